// A project run's merge writing its new notes and its translated form as it
// goes: each item's unit is spooled and its form text written the moment the
// item is final, the notes are put together from the spools at the end.
#include "translation/forms/uvomfmupdater_output.h"

#include <atomic>

#include "platform/rtl/exceptions.h"
#include "platform/rtl/fileutils.h"
#include "platform/rtl/scopeguard.h"
#include "platform/rtl/sysutils.h"
#include "platform/rtl/tempfolder.h"
#include "platform/xml/xmldom.h"

namespace mfm160 {

using namespace uvobase;

namespace {

// The unused items' units are read back in blocks of about this size.
constexpr Int64 kReadBackBlock = 1 << 20;

}  // namespace

void TMFMUpdater::BeginStreamedOutput(const ComPtr<TUVOFormNotesFile>& Notes) {
  try {
    FStreamed = std::make_unique<TStreamedOutput>();
    FStreamed->Notes = Notes;
    Notes->BeginUnits(FOrigLCID, FXlatLCID);
  } catch (const Exception&) {
    // Locales no notes can name: the notes are built in memory, and their
    // save tells what is wrong.
    FStreamed.reset();
  }
}

void TMFMUpdater::StreamItem(const ComPtr<IUVONotesItem>& Item, bool Unused) {
  TStreamedOutput& out = *FStreamed;
  const auto formItem = Item.As<IUVOFormNotesItem>();
  const bool inForm = !Unused && formItem->GetOrder() != -1;
  if (inForm) formItem->SetOrder(out.NextOrder++);
  out.Unit.clear();
  try {
    out.Notes->WriteUnit(Item, out.Unit);
  } catch (const xml::EXMLDOMError& E) {
    // In front, the last one written stands first.
    if (Unused)
      out.FrontFailure = E.Message;
    else if (!out.BodyFailure)
      out.BodyFailure = E.Message;
  }
  if (Unused) {
    out.Front.Append(out.Unit);
    out.FrontEnds.push_back(out.Front.Size());
    return;
  }
  out.Body.Append(out.Unit);
  if (inForm && Item->GetStatus() != rsUnused) out.Text->Item(*formItem);
}

bool TMFMUpdater::BuildStreamedForm(Pointer Request) {
  TMemoryStream text;
  text.SetCapacity(FStreamed->FormText.Size());
  FStreamed->FormText.CopyTo(text, 0, FStreamed->FormText.Size());
  return static_cast<TUVOCreator&>(*Creator).ExecuteText(text, FCurrXlatName, FXlatLCID, Request);
}

void TMFMUpdater::SaveStreamedNotes() {
  TStreamedOutput& out = *FStreamed;
  if (const auto& failure = out.FrontFailure ? out.FrontFailure : out.BodyFailure) throw xml::EXMLDOMError(*failure);
  const auto writeUnits = [&out](TStream& Content) {
    // The unused items' units are read back a block at a time from the end,
    // each block's units written last first: a changed form leaves
    // hundreds of thousands of them.
    const auto start = [&out](std::size_t Unit) { return Unit > 0 ? out.FrontEnds[Unit - 1] : 0; };
    std::string block;
    for (std::size_t end = out.FrontEnds.size(); end > 0;) {
      const Int64 to = out.FrontEnds[end - 1];
      std::size_t begin = end - 1;
      while (begin > 0 && to - start(begin - 1) <= kReadBackBlock) --begin;
      const Int64 from = start(begin);
      out.Front.Read(from, to, block);
      for (std::size_t unit = end; unit-- > begin;)
        Content.WriteBuffer(block.data() + (start(unit) - from),
                            static_cast<Integer>(out.FrontEnds[unit] - start(unit)));
      end = begin;
    }
    out.Body.CopyTo(Content, 0, out.Body.Size());
  };
  if (!out.Notes->UnitsMayShareIdentifiers()) {
    out.Notes->SaveUnits(FCurrNotesName, writeUnits);
    return;
  }
  // Items that may share an identifier share a unit, which only the whole
  // list's save makes: the units are read back as notes and saved so.
  static std::atomic<Integer> spooled{0};
  const String name = rtl::PrivateTempDir() + u"notes-" + IntToStr(++spooled) + ExtractFileExt(FCurrNotesName);
  const rtl::TScopeExit remove([&name] { DeleteFile(name); });
  out.Notes->SaveUnits(name, writeUnits);
  const auto again = MakeInterfaced<TUVOFormNotesFile>();
  again->ReadItemsOnly();
  again->Open(name);
  again->SaveAs(FCurrNotesName);
}

}  // namespace mfm160
