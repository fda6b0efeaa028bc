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

// The date an existing target keeps when forms keep their dates. A target
// that cannot be written is reported before anything is built.
std::optional<TDateTime> KeptTargetDate(const String& AXlatName) {
  if (!bKeepFormTimeStamp || !FileExists(AXlatName)) return std::nullopt;
  { TFileStream Writable(AXlatName, fmOpenReadWrite); }
  return UVOGetFileDate(AXlatName);
}

// Hands the form text to the class library: the formatted form is made from
// the binary form alone (a resource around it would be another copy of a
// large form's binary), the others from the resource. Answers the message
// of a text the class library refuses, which is then kept beside the target;
// the target keeps what it held, as only a complete form replaces it.
String ConvertFormText(TMemoryStream& Text, TMemoryStream& Converted, TUVOFormFormat Kind,
                       const String& AXlatName, Cardinal ALCID) {
  try {
    if (Kind == iffFormattedText)
      UVOObjectTextToBinary(Text, Converted, ALCID);
    else
      UVOObjectTextToResource(Text, Converted, ALCID);
    return {};
  } catch (const Exception& E) {
    const String Failure = ChangeFileExt(AXlatName, u".ERR_MFM");
    Text.SaveToFile(Failure);
    return Format(sObjectTextToResourceFailed, {E.Message, Failure});
  }
}

// Writes the form in the storage form asked for. The form replaces the
// target with its date already set: no stop on the way leaves it under the
// time of writing. Only the unformatted form still needs the text: its
// memory, as much as the form's again, goes back before the form is written.
void SaveForm(TUVOFormFormat Format, TMemoryStream& Text, TMemoryStream& Converted, const String& AXlatName,
              const std::optional<TDateTime>& KeptDate) {
  const auto Save = [&](TMemoryStream& Form) {
    if (KeptDate)
      WriteFileWithDate(AXlatName, Form.Bytes(), *KeptDate);
    else
      Form.SaveToFile(AXlatName);
  };
  const Int64 TextSize = Text.Size();
  if (Format != iffUnformattedText) Text.Clear();
  switch (Format) {
    case iffUnformattedText:
      Save(Text);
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
  std::optional<TDateTime> KeptDate = KeptTargetDate(AXlatName);
  try {
    TUVOFormCreatorData Request{false, iffFormattedText};
    if (Data) Request = *static_cast<PUVOFormCreatorData>(Data);

    if (Notes) WriteFormText(FormItems(*Notes->GetItems()), Request.Original, TextStream);
    TextStream.SetPosition(0);
    TMemoryStream Converted;
    FLastError = ConvertFormText(TextStream, Converted, Request.Format, AXlatName, ALCID);
    if (!FLastError.empty()) {
      ShowError(FLastError);
      return false;
    }
    if (Request.FileDate != 0) KeptDate = Request.FileDate;
    SaveForm(Request.Format, TextStream, Converted, AXlatName, KeptDate);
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
