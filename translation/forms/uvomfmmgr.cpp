/*
 * Keeps the translation notes of one form file: opens them, compares recorded dates with the
 * files, filters and changes items, and writes them back. Most changes end in Save, which sorts
 * and checks the items, builds the translated form through Creator if asked, records that form's
 * date and only then writes the notes. The free functions take apart item ids, which hold an
 * object path, a dot and a property path, and the class texts stored with the items.
 */
#include "translation/forms/uvomfmmgr.h"

#include <algorithm>
#include <unordered_set>

#include "platform/rtl/format.h"
#include "platform/rtl/sysutils.h"
#include "translation/forms/uvoformnotes.h"
#include "translation/model/uvocommon_env.h"
#include "translation/model/uvoeggsupport.h"
#include "translation/model/uvointlutils.h"
#include "translation/model/uvostrs.h"
#include "translation/model/uvoutils_files.h"
#include "translation/model/uvoutils_literals.h"

namespace mfm160 {

using namespace uvobase;

namespace {

// Where the object path of an item path ends: the first "." after its last
// ":", or npos.
std::size_t ObjectPathEnd(const String& S) {
  // Dots before the last colon belong to the path: in "A.X:B.Caption" the colon is at 3, so the
  // result is 5 and not 1.
  const std::size_t Colon = S.rfind(u':');
  return S.find(u'.', Colon == String::npos ? 0 : Colon);
}

// The text as one CSV field.
String CsvField(const String& S) {
  // Quotes inside are doubled and the whole is quoted, so commas and line breaks in a text stay in
  // one field: a"b becomes "a""b".
  return u'"' + StringReplace(S, u"\"", u"\"\"", {TReplaceFlag::rfReplaceAll}) + u'"';
}

}  // namespace

TMFMMgr::TMFMMgr(const String& AFileName, bool) : TUVOTranslatorMgr(TranslatorMgrClass<TMFMMgr>()) {
  FNotesFile->Open(FileNameToNoteName(AFileName));
  // Must be set before CheckStats, which derives the notes name from it and compares the form's
  // date.
  FFileName = AFileName;
  CheckStats();
}

ComPtr<IUVOFormNotesItem> TMFMMgr::FormItem(Integer Index) {
  return GetItems()->GetI(Index).As<IUVOFormNotesItem>();
}

TColInfo TMFMMgr::GetColInfo(Integer Index) {
  // An index out of range throws; a negative one becomes a huge unsigned value and throws too.
  return UVOColInfo.at(static_cast<std::size_t>(Index));
}

// Reads the Localize flag as it stands, without the length test of CanLocalize, so counting
// changes no item.
Integer TMFMMgr::GetItemCount(TResStatuses Statuses) {
  const auto Items = GetItems();
  Integer Count = 0;
  for (Integer i = 0; i < Items->GetCount(); ++i) {
    const auto Item = Items->GetI(i).As<IUVOFormNotesItem>();
    if ((bShowAllProperties || Item->GetLocalize()) && Statuses.Contains(Item->GetStatus())) ++Count;
  }
  return Count;
}

// A recorded date of -1 means there is none, and that comparison is skipped. A differing date of
// either the notes or the form leads to a save that also rebuilds the form.
void TMFMMgr::CheckStats() {
  const auto Stats = GetStats();
  // Dates are compared as they are stored: as text.
  bool Changed = false;
  if (Stats->GetSelfDateTime() != -1)
    Changed = UVOFloatToStr(Stats->GetSelfDateTime()) != UVOFloatToStr(DateOfFile(FileNameToNoteName(FFileName)));
  if (Stats->GetXlatDateTime() != -1 && !SameFileDate(FFileName, Stats->GetXlatDateTime())) {
    Changed = true;
    // In no-merge mode, or without an updater, the form's changes are not taken in, yet the save
    // below still takes place.
    if (!IsNoMergeMode() && Updater) {
      TStats Local{};
      Updater->Execute(nullptr, FFileName, String(), String(), String(), Local, false, 0, 0, nullptr, {});
    }
  }
  if (Changed) Save(true, 0, 0, true);
}

// Not a pure test: an item whose translation is longer than the limit loses its Localize flag and
// is marked translated, so later calls stop at the first check. A text of exactly the limit still
// passes.
bool TMFMMgr::CanLocalize(Integer Index) {
  const auto Item = FormItem(Index);
  if (!Item->GetLocalize()) return false;
  if (Item->GetXlatText().size() <= kMaxLocalizedLength) return true;
  Item->SetLocalize(false);
  Item->SetStatus(rsTranslated);
  return false;
}

bool TMFMMgr::IsLineVisible(Integer Index) {
  // CanLocalize comes first so that its change to overlong items also happens when all properties
  // are shown; the other order would skip it.
  return CanLocalize(Index) || bShowAllProperties;
}

bool TMFMMgr::IsStorable(Integer Index) {
  return IsStringType(Index);
}

// An index outside the list gives false instead of fetching an item. Both the original and the
// translation must be valid Pascal string literals.
bool TMFMMgr::IsStringType(Integer Index) {
  if (Index < 0 || Index >= GetCount()) return false;
  const auto Item = GetItems()->GetI(Index);
  return IsValidPasString(Item->GetOrigText()) && IsValidPasString(Item->GetXlatText());
}

// Sorts the items, then checks that the records of one object stand together. Paths A, A, B pass;
// A, B, A are reported at record 3.
void TMFMMgr::SaveStringList() {
  const auto Items = GetItems();
  QuickSortReOrder(*Items, 0, Items->GetCount() - 1);
  const String NotesName = FileNameToNoteName(FFileName);
  std::vector<String> Paths;
  std::unordered_set<String> Seen;
  // Declared outside the try so that the handler can name the id or path that was being worked on.
  String AtHand;
  try {
    for (Integer i = 0; i < Items->GetCount(); ++i) {
      const auto Item = Items->GetI(i).As<IUVOFormNotesItem>();
      AtHand = Item->GetID();
      if (Item->GetOrder() == -1) continue;
      // Without a dot the whole id is the path. The path is empty for an empty id, or for one
      // without a colon that starts with a dot.
      const String Path = AtHand.substr(0, ObjectPathEnd(AtHand));
      AtHand = Path;
      if (Path.empty()) {
        ShowError(Format(sDamagedFile, {NotesName, Format(sInvalidRecordNoObject, {i + 1, Path})}));
        return;
      }
      if (Seen.insert(Path).second) {
        // A new path opens a group. One seen before must equal the latest group's path; Paths
        // cannot be empty then, so back() is valid.
        Paths.push_back(Path);
      } else if (Paths.back() != Path) {
        ShowError(Format(sDamagedFile, {NotesName, Format(sInvalidRecordOutOfStep, {i + 1, Path})}));
        return;
      }
    }
  } catch (const Exception&) {
    ShowError(Format(sInvalidRecord, {AtHand}));
  }
}

void TMFMMgr::Build() {
  if (!Creator) return;
  const auto Stats = GetStats();
  // Building writes to the translated form's file, so it is refused when that file is the source
  // form itself.
  if (IsSourceForm(FFileName, Stats->GetOrigFileName())) {
    ShowError(Format(SXlatIsSourceForm, {LCIDToLangName(Stats->GetXlatLCID()), FFileName}));
    return;
  }
  TUVOFormCreatorData Data{false, bFormAsText ? iffFormattedText : iffBinary};
  Creator->Execute(FNotesFile, FFileName, Stats->GetXlatLCID(), &Data);
}

void TMFMMgr::Save(bool CreateXlat, Cardinal AOrigLCID, Cardinal AXlatLCID, bool IgnoreOrigDateOfFile) {
  SaveStringList();
  const auto Stats = GetStats();
  // A pending file name is used once, and has to reach the stats before the original's date is
  // read through them below.
  if (!FOrigFileName.empty()) {
    Stats->SetOrigFileName(FOrigFileName);
    FOrigFileName.clear();
  }
  Stats->SetVersion(UVODefaultNotesVersion);
  // Recorded as the updater records them, which compares them.
  if (!IgnoreOrigDateOfFile) Stats->SetOrigDateTime(UVOGetFileDate(Stats->GetOrigFileName()));
  // Zero keeps the language already recorded.
  if (AOrigLCID != 0) Stats->SetOrigLCID(AOrigLCID);
  if (AXlatLCID != 0) Stats->SetXlatLCID(AXlatLCID);
  // The translated form is built from the notes in memory, which are those
  // about to be saved, and its date recorded as the build left it: a
  // rebuild never looks like an outside edit of the form next time.
  if (CreateXlat) Build();
  Stats->SetXlatDateTime(UVOGetFileDate(FFileName));
  // Comes last so that the file holds the dates and languages set above.
  FNotesFile->SaveAs(FileNameToNoteName(FFileName));
}

// Builds without going through Save, so no form date is recorded and no notes are written here.
void TMFMMgr::RecreateXlat() {
  Build();
}

void TMFMMgr::Purge() {
  const auto Items = GetItems();
  // Rebuilt in one pass rather than deleted one by one.
  std::vector<ComPtr<IInterface>> Kept;
  Kept.reserve(static_cast<std::size_t>(Items->GetCount()));
  for (Integer i = 0; i < Items->GetCount(); ++i) {
    const auto Item = Items->GetI(i).As<IUVOFormNotesItem>();
    // Kept holds a reference to each item, which keeps it alive when the list is cleared. Items
    // that are unused or have order -1 are dropped.
    if (Item->GetStatus() != rsUnused && Item->GetOrder() != -1) Kept.emplace_back(Items->Get(i));
  }
  Items->Clear();
  for (const auto& Item : Kept) Items->Add(Item);
  // The form is not rebuilt; only its present date is recorded with the shortened notes.
  Save(false, 0, 0, true);
}

void TMFMMgr::EggBuild() {
  const auto Items = GetItems();
  for (Integer i = 0; i < Items->GetCount(); ++i) {
    const auto Item = Items->GetI(i).As<IUVOFormNotesItem>();
    // Pos counts from 1 and gives 0 when nothing is found, so any id containing "Font.Name" is
    // passed over.
    if (!Item->GetLocalize() || Pos(u"Font.Name", Item->GetID()) != 0) continue;
    const String Orig = Item->GetOrigText();
    // Only texts that start like a Pascal string, with a quote or a # character code, are handled;
    // numbers and identifiers are left alone.
    if (Orig.empty() || (Orig[0] != u'\'' && Orig[0] != u'#')) continue;
    String Egg;
    if (!GetEggString(Item->GetStatus(), u"MFM", ConvertToRawString(Orig), ConvertToRawString(Item->GetXlatText()),
                      Egg))
      continue;
    Item->SetXlatText(ConvertFromRawString(Egg));
    // The status changes last, because both the new text and the new status are derived from the
    // old one.
    Item->SetStatus(GetEggStatus(Item->GetStatus(), u"MFM"));
  }
  Save(true, 0, 0, true);
}

// Adds one CSV row per item: form file, id, original, translation. The texts keep their Pascal
// quoting, and originals that do not start with a quote are left out.
void TMFMMgr::MakeDictionary(TStrings& SL) {
  const auto Items = GetItems();
  for (Integer i = 0; i < Items->GetCount(); ++i) {
    const auto Item = Items->GetI(i);
    const String Orig = Item->GetOrigText();
    if (Orig.empty() || Orig[0] != u'\'') continue;
    SL.Add(CsvField(FFileName) + u',' + CsvField(Item->GetID()) + u',' + CsvField(Orig) + u',' +
           CsvField(Item->GetXlatText()));
  }
}

String TMFMMgr::ConvertFromRawString(const String& S) {
  return RawToPasString(S);
}

String TMFMMgr::ConvertToRawString(const String& S) {
  return PasStringToRaw(S);
}

String TMFMMgr::FileNameToNoteName(const String& AFileName) {
  // The qualification matters: the bare name would find this method and call it without end.
  return mfm160::FileNameToNoteName(AFileName);
}

TUVOBaseNotesFileClass TMFMMgr::GetNotesClass() {
  return NotesFileClass<TUVOFormNotesFile>();
}

// "A:B.Caption" gives "B"; without a dot, everything after the last colon is taken.
String GetObjectName(const String& S) {
  const std::size_t Colon = S.rfind(u':');
  const std::size_t Start = Colon == String::npos ? 0 : Colon + 1;
  const std::size_t End = S.find(u'.', Start);
  return S.substr(Start, End == String::npos ? String::npos : End - Start);
}

String GetFullObjectName(const String& S) {
  const std::size_t End = ObjectPathEnd(S);
  // The closing dot is kept, unlike in the paths of SaveStringList: "A:B.Caption" gives "A:B.".
  return End == String::npos ? S.substr(0, 1) : S.substr(0, End + 1);
}

// Gives only the first step of the property path, without an index: "A:B.Font.Name" gives "Font"
// and "A:B.Items[0].Text" gives "Items". An id without a dot after its object has no property and
// gives an empty text.
String GetPropName(const String& S) {
  const std::size_t End = ObjectPathEnd(S);
  if (End == String::npos) return String();
  const std::size_t Next = S.find(u'.', End + 1);
  String Name = S.substr(End + 1, Next == String::npos ? String::npos : Next - End - 1);
  if (const std::size_t Bracket = Name.find(u'['); Bracket != String::npos) Name = Trim(Name.substr(0, Bracket));
  return Name;
}

// "C:TButton [2]" becomes "TButton". The design class replaces a root class only when it is asked
// for and FormInfo is given.
String GetClassName(const String& ClassText, bool DesignClass, const TFormInfo* FormInfo) {
  String Name = Trim(ClassText.substr(0, ClassText.find(u'[')));
  if (Name.starts_with(u"C:")) Name.erase(0, 2);
  if (DesignClass && FormInfo && UVOIsRootBaseClass(Name, FormInfo)) return FormInfo->DesignClass;
  return Name;
}

TFileStats GetStats(const String& AFileName, bool PerformCheck) {
  // A manager already open on the file answers from its notes in memory. Otherwise a temporary one
  // is opened, whose constructor compares the dates and may save.
  if (TUVOTranslatorMgr* Open = FindMgr(AFileName)) {
    if (PerformCheck) Open->CheckStats();
    return Open->GetStats()->GetFileStats();
  }
  TMFMMgr Mgr(AFileName, PerformCheck);
  return Mgr.GetStats()->GetFileStats();
}

bool UVOIsRootBaseClass(const String& ClassName, const TFormInfo* FormInfo) {
  // With FormInfo only its own form class counts, and the list below is not consulted.
  if (FormInfo) return SameText(ClassName, FormInfo->FormClass);
  static constexpr StringView kRootClasses[] = {u"TForm",
                                                u"TDataModule",
                                                u"TFrame",
                                                u"TAppletModule",
                                                u"TWebModule",
                                                u"TPropertySheet",
                                                u"TService",
                                                u"TActiveForm",
                                                u"TPropertyPage",
                                                u"TCRemoteDataModule",
                                                u"TRemoteDataModule",
                                                u"TMtsDataModule",
                                                u"TCorbaDataModule",
                                                u"TQuickRep",
                                                u"TWinControl"};
  return std::any_of(std::begin(kRootClasses), std::end(kRootClasses),
                     [&](StringView root) { return SameText(ClassName, root); });
}

}  // namespace mfm160
