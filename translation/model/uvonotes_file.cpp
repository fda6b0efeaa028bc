#include "translation/model/uvonotes_file.h"

#include "platform/rtl/atomicfile.h"
#include "platform/rtl/clock.h"
#include "platform/rtl/dateutils.h"
#include "platform/rtl/fileutils.h"
#include "platform/rtl/scopeguard.h"
#include "platform/rtl/sysutils.h"
#include "translation/model/uvointlutils.h"
#include "translation/model/uvoutils_files.h"

namespace uvobase {

bool UVONotesFormattedXML = true;

namespace {

// The version of the old text form, and what a save writes instead of a
// version it cannot keep.
constexpr StringView kOldNotesVersion = u"5.0";
constexpr StringView kCurrentNotesVersion = u"9.0";

// The current local time in the two-second resolution of file dates.
TDateTime FileDateNow() {
  return FileDateToDateTime(DateTimeToFileDate(Now()));
}

}  // namespace

TUVOCustomNotesFile::TUVOCustomNotesFile()
    : FStats(MakeInterfaced<TUVONotesStats>()),
      FItems(MakeInterfaced<TUVONotesItems>()),
      FFormatted(UVONotesFormattedXML) {}

std::pair<Integer, Integer> TUVOCustomNotesFile::ItemCodePages() {
  return {static_cast<Integer>(LCIDToCodePage(FStats->GetOrigLCID())),
          static_cast<Integer>(LCIDToCodePage(FStats->GetXlatLCID()))};
}

ComPtr<IUVONotesItem> TUVOCustomNotesFile::CreateNotesItem() {
  const auto [OrigCodePage, XlatCodePage] = FReadCodePages ? *FReadCodePages : ItemCodePages();
  return MakeInterfaced<TUVONotesItem>(OrigCodePage, XlatCodePage);
}

void TUVOCustomNotesFile::ReadCustomProp(const xml::TXMLElement&, const ComPtr<IUVONotesItem>&) {}

void TUVOCustomNotesFile::WriteCustomProp(const xml::TXMLElement&, const ComPtr<IUVONotesItem>&) {}

String TUVOCustomNotesFile::ConvertFromRaw(const String& S) {
  return S;
}

String TUVOCustomNotesFile::ConvertToRaw(const String& S) {
  return S;
}

AnsiString TUVOCustomNotesFile::GetCommentBegin() {
  return "/*";
}

AnsiString TUVOCustomNotesFile::GetCommentEnd() {
  return "*/";
}

void TUVOCustomNotesFile::Open(const String& AFileName) {
  TFileStream Stream(AFileName, fmOpenRead | fmShareDenyWrite);
  const String OldFileName = FFileName;
  const ComPtr<TUVONotesItems> OldItems = FItems;
  const bool OldBodyNotLoaded = FBodyNotLoaded;
  FFileName = AFileName;
  FItems = MakeInterfaced<TUVONotesItems>();
  FBodyNotLoaded = false;
  rtl::TScopeFail cleanUp([&] {
    FFileName = OldFileName;
    FItems = OldItems;
    FBodyNotLoaded = OldBodyNotLoaded;
  });
  // The old text form starts with a comment holding "UVO:"; anything else
  // is taken for XLIFF.
  const AnsiString Marker = GetCommentBegin() + "UVO:";
  AnsiString Start(Marker.size(), '\0');
  Stream.ReadBuffer(Start.data(), static_cast<Integer>(Start.size()));
  Stream.SetPosition(0);
  if (Start == Marker)
    LoadOldNotesHeader(Stream);
  else
    LoadNewNotesHeader(Stream);
}

void TUVOCustomNotesFile::LoadNotesBody() {
  TFileStream Stream(FFileName, fmOpenRead | fmShareDenyWrite);
  FBodyNotLoaded = false;
  // The items of a file are read at one instant.
  const TUVOItemCreationTime CreatedNow;
  if (FStats->GetVersion() == kOldNotesVersion) {
    LoadOldNotes(Stream);
  } else {
    LoadNewNotes(Stream);
    // Items read whole: nothing of the document is needed any more.
    if (FItemsOnly) {
      FXLIFF = {};
      FDoc = {};
      FInPieces = false;
    }
  }
}

ComPtr<IUVONotesItems> TUVOCustomNotesFile::GetItems() {
  if (FBodyNotLoaded) LoadNotesBody();
  return FItems;
}

void CountForStats(IUVONotesItem& Item, Integer& Translated, Integer& UnTranslated) {
  if (const auto Localized = ComPtr<IUVONotesItem>(&Item).Query<IUVONotesItemWithLocalize>();
      Localized && !Localized->GetLocalize())
    return;
  switch (Item.GetStatus()) {
    case rsTranslated:
    case rsAutoTranslated:
    case rsNewlyTranslated:
    case rsDoNotTranslate:
      ++Translated;
      break;
    case rsUnTranslated:
    case rsHold:
      ++UnTranslated;
      break;
    case rsUnused:
    case rsEgged:
      break;
  }
}

void TUVOCustomNotesFile::ReCalcStats() {
  const ComPtr<IUVONotesItems> Items = GetItems();
  Integer Translated = 0;
  Integer UnTranslated = 0;
  for (Integer i = 0, Count = Items->GetCount(); i < Count; ++i)
    CountForStats(*Items->GetI(i), Translated, UnTranslated);
  FStats->SetTranslated(Translated);
  FStats->SetUnTranslated(UnTranslated);
}

void TUVOCustomNotesFile::PrepareSave(const String& NewVersion, Integer Translated, Integer UnTranslated) {
  FStats->SetVersion(Pos(u".", NewVersion) == 0 ? String(kCurrentNotesVersion) : NewVersion);
  FStats->SetTranslated(Translated);
  FStats->SetUnTranslated(UnTranslated);
  FStats->SetSelfDateTime(FileDateNow());
  const String Version = FStats->GetVersion();
  if (StrToInt(Copy(Version, 1, Pos(u".", Version) - 1)) == 5) FStats->SetVersion(String(kCurrentNotesVersion));
}

void TUVOCustomNotesFile::Save() {
  SaveAs(FFileName);
}

void TUVOCustomNotesFile::SaveAs(const String& AFileName) {
  SaveAsNewVersion(AFileName, FStats->GetVersion());
}

void TUVOCustomNotesFile::SaveAsNewVersion(const String& AFileName, const String& NewVersion) {
  if (FBodyNotLoaded) LoadNotesBody();
  // A file that may not be written (read-only, say) is refused before
  // anything changes, although it would be replaced rather than written.
  CheckReplaceable(AFileName);

  ReCalcStats();
  PrepareSave(NewVersion, FStats->GetTranslated(), FStats->GetUnTranslated());

  // The content goes to a temporary file as it is made, then replaces the
  // file at once, bearing its recorded date; a large file is never held in
  // memory whole.
  WriteFileWithDate(
      AFileName, [this](TStream& Content) { SaveNewNotes(Content); }, FStats->GetSelfDateTime());
  FFileName = AFileName;
}

}  // namespace uvobase
