#include "translation/forms/uvomfmcreator.h"

#include <algorithm>
#include <optional>

#include "platform/pantil/classes_convert.h"
#include "platform/rtl/fileutils.h"
#include "platform/rtl/format.h"
#include "platform/rtl/streams.h"
#include "platform/rtl/sysutils.h"
#include "translation/forms/uvoformnotes.h"
#include "translation/forms/uvoformutils.h"
#include "translation/model/uvocommon_env.h"
#include "translation/model/uvoreloadque.h"
#include "translation/model/uvostrs.h"
#include "translation/model/uvoutils_files.h"

namespace mfm160 {

using namespace uvobase;

namespace {

// The items that have a place in the form and are in use, by their order.
// The notes keep theirs: a caller may still show or save them.
std::vector<ComPtr<IUVOFormNotesItem>> FormItems(IUVONotesItems& Items) {
  std::vector<ComPtr<IUVOFormNotesItem>> Used;
  Used.reserve(static_cast<std::size_t>(Items.GetCount()));
  for (Integer i = 0, Count = Items.GetCount(); i < Count; ++i) {
    auto Item = Items.GetI(i).As<IUVOFormNotesItem>();
    if (Item->GetOrder() != -1 && Item->GetStatus() != rsUnused) Used.push_back(std::move(Item));
  }
  std::stable_sort(Used.begin(), Used.end(),
                   [](const auto& A, const auto& B) { return A->GetOrder() < B->GetOrder(); });
  return Used;
}

}  // namespace

bool TUVOCreator::Execute(const String& ANotesName, const String& AXlatName, Cardinal ALCID, Pointer Data) {
  const auto Notes = MakeInterfaced<TUVOFormNotesFile>();
  Notes->Open(ANotesName);
  return Execute(ComPtr<IUVONotesFile>(Notes), AXlatName, ALCID, Data);
}

bool TUVOCreator::Execute(const ComPtr<IUVONotesFile>& ANotesFile, const String& AXlatName, Cardinal ALCID,
                          Pointer Data) {
  TMemoryStream TextStream;
  return Build(ANotesFile.get(), TextStream, AXlatName, ALCID, Data);
}

bool TUVOCreator::ExecuteText(TMemoryStream& Text, const String& AXlatName, Cardinal ALCID, Pointer Data) {
  return Build(nullptr, Text, AXlatName, ALCID, Data);
}

bool TUVOCreator::Build(IUVONotesFile* Notes, TMemoryStream& TextStream, const String& AXlatName, Cardinal ALCID,
                        Pointer Data) {
  FLastError.clear();
  std::optional<TDateTime> KeptDate;
  if (bKeepFormTimeStamp && FileExists(AXlatName)) {
    // A target that cannot be written is reported before anything is built.
    { TFileStream Writable(AXlatName, fmOpenReadWrite); }
    KeptDate = UVOGetFileDate(AXlatName);
  }
  try {
    TUVOFormCreatorData Request{false, iffFormattedText};
    if (Data) Request = *static_cast<PUVOFormCreatorData>(Data);

    if (Notes) WriteFormText(FormItems(*Notes->GetItems()), Request.Original, TextStream);
    TextStream.SetPosition(0);
    // The formatted form is made from the binary form alone: a resource
    // around it would be another copy of a large form's binary.
    const bool Formatted = Request.Format == iffFormattedText;
    TMemoryStream Converted;
    try {
      if (Formatted)
        UVOObjectTextToBinary(TextStream, Converted, ALCID);
      else
        UVOObjectTextToResource(TextStream, Converted, ALCID);
    } catch (const Exception& E) {
      // The target keeps what it held: only a complete form replaces it.
      const String Failure = ChangeFileExt(AXlatName, u".ERR_MFM");
      TextStream.SaveToFile(Failure);
      FLastError = Format(sObjectTextToResourceFailed, {E.Message, Failure});
      ShowError(FLastError);
      return false;
    }

    // The form replaces the target with its date already set: no stop on
    // the way leaves it under the time of writing.
    if (Request.FileDate != 0) KeptDate = Request.FileDate;
    const auto Save = [&](TMemoryStream& Form) {
      if (KeptDate)
        WriteFileWithDate(AXlatName, Form.Bytes(), *KeptDate);
      else
        Form.SaveToFile(AXlatName);
    };
    // Only the unformatted form still needs the text: its memory, as much
    // as the form's again, goes back before the form is written.
    const Int64 TextSize = TextStream.Size();
    if (Request.Format != iffUnformattedText) TextStream.Clear();
    switch (Request.Format) {
      case iffUnformattedText:
        Save(TextStream);
        break;
      case iffFormattedText: {
        Converted.SetPosition(0);
        TMemoryStream Layout;
        // The class library's layout is about as long as the text written
        // here: taken at once, the memory is not moved and mapped anew at
        // every step as the form grows.
        Layout.SetCapacity(TextSize + TextSize / 8);
        pantil::ObjectBinaryToText(Converted, Layout);
        Save(Layout);
        break;
      }
      default:
        Save(Converted);
        break;
    }
    if (InIDE && ReloadQue) ReloadQue->Push(AXlatName);
    return true;
  } catch (const Exception& E) {
    // Any other failure (the form that cannot be written, say) is told as
    // well: a build that failed never passes for one that worked.
    FLastError = E.Message;
    ShowError(FLastError);
    return false;
  }
}

namespace uvomfmcreator {

void Initialize() {
  Creator = MakeInterfaced<TUVOCreator>();
}

void Finalize() {
  Creator = nullptr;
}

}  // namespace uvomfmcreator
}  // namespace mfm160
