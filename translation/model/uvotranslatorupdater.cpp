/*
 * Brings translation files up to date with their sources and with translated files that were
 * edited by hand. Execute chooses between a run over the sources (UpdateFromOrig, then
 * UpdateSource for each file) and one over a single translated file (UpdateFromXlat). Both load
 * strings into FCurrStrings and let UpdateFile merge them into FNewNotesFile. FUpdateFromOrig
 * tells the shared steps which text is being compared and replaced. A source run may nest a
 * translated-file run on the same object, so the FCurr... members, FInExecute and FNotesChanged
 * carry state between them and are set in a fixed order.
 */
#include "translation/model/uvotranslatorupdater.h"

#include <unistd.h>

#include <cstdlib>
#include <utility>

#include "platform/hostkit/core/modules.h"
#include "platform/hostkit/core/services.h"
#include "platform/rtl/atomicfile.h"
#include "platform/rtl/clock.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/fileutils.h"
#include "platform/rtl/format.h"
#include "platform/rtl/scopeguard.h"
#include "platform/rtl/sysutils.h"
#include "translation/model/uvocommon_env.h"
#include "translation/model/uvocommon_repository.h"
#include "translation/model/uvoconst.h"
#include "translation/model/uvointlutils.h"
#include "translation/model/uvointoptionprop.h"
#include "translation/model/uvostrs.h"
#include "translation/model/uvoutils_files.h"

namespace uvobase {

namespace {

// The host's project module of AProjName tells its personality; outside the
// host, or with no such project open, there is none.
bool IsTarnwickProject(const String& AProjName) {
  // The tests run from left to right and stop at the first failure, so modules and project are
  // used only after Supports has filled them.
  ComPtr<hostkit::IWQEModuleServices> modules;
  ComPtr<hostkit::IWQEProject> project;
  return Supports(hostkit::QuorvanIDEServices, &modules) && Supports(modules->FindModule(AProjName), &project) &&
         project->GetPersonality() == u"Tarnwick.Personality";
}

}  // namespace

// Makes a temporary copy of the map in another encoding. The caller owns the file and has to
// delete it, as UpdateFromOrig does at the end of each pass.
String ConvertMapFile(const String& FileName) {
  const String text = Utf8ToString(ReadFileBytes(FileName));
  std::string path = StringToUtf8(GetTempDir()) + "XXXXXX";
  // mkstemp overwrites the six X characters in place and creates the file, which reserves the
  // name; the descriptor itself is not needed.
  const int fd = mkstemp(path.data());
  if (fd < 0) throw FileCreateError(Utf8ToString(path), errno);
  close(fd);
  const String name = Utf8ToString(path);
  {
    // If writing fails the caller never learns the name, so the file has to be removed here.
    rtl::TScopeFail cleanUp([&] { DeleteFile(name); });
    WriteFileAtomically(name, WideStringToStringCP(0, text));
  }
  return name;
}

// --- TUVOTranslatorUpdater ---

void TUVOTranslatorUpdater::AddString(const ComPtr<IUVONotesItem>& Item) {
  // During a merge new entries are held back in FMerged, so the indexes into the old list stay
  // valid until EndMerge rebuilds it. Outside a merge the item goes straight into the file.
  if (FMerging)
    FMerged.push_back(Item);
  else
    FNewNotesFile->GetItems()->Add(Item);
}

void TUVOTranslatorUpdater::AddUnusedString(const ComPtr<IUVONotesItem>& Item) {
  AddString(Item);
}

// Finishes an item that the derived class has already filled with ID, texts and status. Adding
// comes last, so the list receives a complete item.
void TUVOTranslatorUpdater::NewString(const ComPtr<IUVONotesItem>& Item) {
  Item->SetCreated(NowUTC());
  // Reading the creation time back makes both times equal; a second NowUTC() could differ.
  Item->SetModified(Item->GetCreated());
  if (Item->GetPrevCount() > 0) {
    Item->SetPrevOrigText(0, String());
    Item->SetPrevXlatText(0, String());
  }
  Item->SetComment(String());
  AddString(Item);
}

String TUVOTranslatorUpdater::GetXlatFileName(const String& AFileName, const String& AXlatPath, const String& ABaseDir,
                                              TObject*) {
  return uvobase::GetXlatFileName(AFileName, AXlatPath, ABaseDir);
}

void TUVOTranslatorUpdater::AfterSave(const String&) {}

void TUVOTranslatorUpdater::UnusedString(const ComPtr<IUVONotesItem>& Item) {
  Item->SetModified(NowUTC());
  Item->SetStatus(rsUnused);
  AddUnusedString(Item);
}

// On false the item is left as it was, so callers first give it the untranslated state and then
// ask. S carries the raw source text in and the raw translation out.
bool TUVOTranslatorUpdater::QueryRepository(const ComPtr<IUVONotesItem>& Item) {
  if (!UVOINTOptionProps->AutomaticallyQueryRepository->Value()) return false;
  String S = _ConvertToRawString(Item->GetOrigText());
  if (!GetTranslation(FOrigLCID, FXlatLCID, S)) return false;
  Item->SetXlatText(_ConvertFromRawString(S));
  Item->SetStatus(rsAutoTranslated);
  return true;
}

void TUVOTranslatorUpdater::UpdateString(const ComPtr<IUVONotesItem>& Item) {
  Item->SetModified(NowUTC());
  if (FUpdateFromOrig) {
    // Has to come before the texts are replaced, otherwise the old pair would be lost. An
    // untranslated item has no translation worth keeping.
    if (Item->GetStatus() != rsUnTranslated) Item->MoveCurrentToHistory(String());
    Item->SetOrigText(FNewText);
    // An item still to be translated shows its source text as translation. If "Open" becomes "Open
    // file", both texts read "Open file" until QueryRepository or a translator supplies something
    // else.
    Item->SetXlatText(FNewText);
    Item->SetStatus(rsUnTranslated);
    QueryRepository(Item);
  } else {
    // In a run over the translated file only the translation is new; the source text stays as
    // recorded.
    Item->SetXlatText(FNewText);
    Item->SetStatus(TranslatedStatus);
  }
  AddString(Item);
}

TUVOTranslatorUpdater::TDataLook TUVOTranslatorUpdater::LookAtData(bool Orig) {
  const String& name = Orig ? FCurrName : FCurrXlatName;
  if (!FNewNotesFile) {
    // Without a translation file there is no recorded date to compare with, so data that exists
    // counts as changed.
    const bool exists = FileExists(name);
    return {.Exists = exists, .Changed = exists};
  }
  const auto stats = FNewNotesFile->GetStats();
  const TFileDateLook look = LookAtFileDate(name, Orig ? stats->GetOrigDateTime() : stats->GetXlatDateTime());
  return {.Exists = look.Exists, .Changed = look.DateDiffers};
}

Integer TUVOTranslatorUpdater::GetTranslatorCount(Integer Count) {
  // Reads and sets in one: -1 leaves the counter alone, any other value, 0 included, replaces it
  // before it is returned.
  if (Count != -1) FTranslatorCount = Count;
  return FTranslatorCount;
}

// --- TUVOCustomUpdater ---

TUVOCustomUpdater::TUVOCustomUpdater(const TUVOTranslatorMgrClass& AMgrClass) : FMgrClass(AMgrClass) {}

String TUVOCustomUpdater::_ConvertFromRawString(const String& S) {
  return FMgrClass.ConvertFromRawString(S);
}
String TUVOCustomUpdater::_ConvertToRawString(const String& S) {
  return FMgrClass.ConvertToRawString(S);
}
String TUVOCustomUpdater::GetNotesFileName(const String& AFileName) {
  return FMgrClass.FileNameToNoteName(AFileName);
}
bool TUVOCustomUpdater::CanUpdateFromXlat() {
  return true;
}
String TUVOCustomUpdater::GetString(Integer Index) {
  // Index is an offset from the string being merged, so GetString(0) is the current one.
  return FCurrStrings.Get2(FCurrIndex + Index);
}
// True means that the translation data has a file of its own; false, that it is kept inside the
// translated file. UpdateSource and SaveNotes take different paths for the two.
bool TUVOCustomUpdater::IsSeparatedNotes(bool, bool) {
  return true;
}
bool TUVOCustomUpdater::MarkDeletedItemAsUnused() {
  return true;
}
bool TUVOCustomUpdater::GenerateXlat() {
  return true;
}
String TUVOCustomUpdater::GetDefaultNotesVersion() {
  return UVODefaultNotesVersion;
}

void TUVOCustomUpdater::NewString(const ComPtr<IUVONotesItem>& Item) {
  Item->SetID(FCurrStrings.Strings(FCurrIndex));
  Item->SetResName(FCurrStrings.GetResName(FCurrIndex));
  const String text = GetString(0);
  if (FUpdateFromOrig) {
    Item->SetOrigText(text);
    Item->SetXlatText(text);
    Item->SetStatus(rsUnTranslated);
    QueryRepository(Item);
  } else {
    // A translated file does not tell the source text, so it stays empty here.
    Item->SetOrigText(String());
    Item->SetXlatText(text);
    Item->SetStatus(TranslatedStatus);
  }
  TUVOTranslatorUpdater::NewString(Item);
}

// Matches by ID, then compares the text that this kind of run can change. An old item marked
// rsUnused whose string is back gets raUpdate even with the same text, so that UpdateString gives
// it a live status again.
TResAction TUVOCustomUpdater::ActionForString() {
  FCurrItem = nullptr;
  if (!TakeOldItem(FCurrStrings.Strings(FCurrIndex))) return raNew;
  FNewText = GetString(0);
  const String old = FUpdateFromOrig ? FCurrItem->GetOrigText() : FCurrItem->GetXlatText();
  if (old == FNewText && FCurrItem->GetStatus() != rsUnused) return raUnchanged;
  return raUpdate;
}

// Finds the next untaken old item with this ID in one pass over the old list. Old items A, B, A
// and requests B, A, A: B passes over item 0 and takes 1, the first A takes 0 from FPassedOver,
// the second scans on and takes 2. Equal IDs are thus used up in file order, and a source in
// unchanged order needs no searching back.
bool TUVOCustomUpdater::TakeOldItem(const String& ID) {
  const auto items = FNewNotesFile->GetItems();
  Integer index = -1;
  if (const auto passed = FPassedOver.find(ID); passed != FPassedOver.end()) {
    index = passed->second.First;
    FCurrItem = items->GetI(index);
    // The last of the chain is taken, so the ID is dropped from the map; a later request for it
    // goes on with the scan.
    if (index == passed->second.Last)
      FPassedOver.erase(passed);
    else
      passed->second.First = FNextSameID[static_cast<std::size_t>(index)];
  } else {
    while (index < 0 && FNextOld < FOldCount) {
      const Integer at = FNextOld++;
      ComPtr<IUVONotesItem> item = items->GetI(at);
      String id = item->GetID();
      if (id == ID) {
        index = at;
        FCurrItem = std::move(item);
      } else {
        PassOver(at, std::move(id));
      }
    }
  }
  if (index < 0) return false;
  BeginRule(index);
  // FNotesCount is the number of old items not yet taken; Merge uses it to know when nothing is
  // left over.
  --FNotesCount;
  return true;
}

bool TUVOCustomUpdater::IsTaken(Integer Index) const {
  // An index beyond the table counts as not taken, which also covers the time after EndMerge has
  // cleared it.
  return Index < static_cast<Integer>(FTaken.size()) && FTaken[static_cast<std::size_t>(Index)];
}

// Marks the item as taken and remembers it as pending, with the length of FMerged at that moment.
// If the rule fails, EndMerge can tell from these whether the item had been added.
void TUVOCustomUpdater::BeginRule(Integer Index) {
  FTaken[static_cast<std::size_t>(Index)] = true;
  FPending = Index;
  FPendingFrom = FMerged.size();
}

// Chains items of equal ID through FNextSameID. For one ID at 0, 4 and 7 the map holds First 0 and
// Last 7, and the links are 0 to 4, 4 to 7 and 7 to -1.
void TUVOCustomUpdater::PassOver(Integer Index, String ID) {
  FNextSameID[static_cast<std::size_t>(Index)] = -1;
  const auto [passed, added] = FPassedOver.try_emplace(std::move(ID), TPassedOver{Index, Index});
  // For a new ID the entry already names this index as first and last; only a repeated ID needs
  // linking.
  if (added) return;
  FNextSameID[static_cast<std::size_t>(passed->second.Last)] = Index;
  passed->second.Last = Index;
}

// Runs through the strings of the source, applies one rule to each, and then deals with the old
// items that no string claimed. The file's own list is exchanged only in EndMerge.
void TUVOCustomUpdater::Merge(TStats& AStats) {
  const auto items = FNewNotesFile->GetItems();
  // FOldCount stays fixed as the end of the scan, while FNotesCount goes down as items are taken.
  FOldCount = items->GetCount();
  FNotesCount = FOldCount;
  FNextOld = 0;
  FNextSameID.resize(static_cast<std::size_t>(FOldCount));
  FTaken.assign(static_cast<std::size_t>(FOldCount), false);
  FPending = -1;
  // Room for the merged items: the source's strings and the old items at
  // most.
  FMerged.clear();
  FMerged.reserve(static_cast<std::size_t>(FOldCount + FCurrStrings.Count()));
  FMerging = true;
  for (FCurrIndex = 0; FCurrIndex < FCurrStrings.Count(); ++FCurrIndex) {
    switch (ActionForString()) {
      case raNew:
        ++AStats.NewCount;
        NewString(FNewNotesFile->CreateNotesItem());
        break;
      case raUpdate:
        ++AStats.ChangedCount;
        UpdateString(FCurrItem);
        break;
      case raUnchanged:
        ++AStats.UnchangedCount;
        AddString(FCurrItem);
        break;
      case raUnused:
        break;
    }
    // The rule ended without an exception, so its item no longer has to be checked by EndMerge.
    FPending = -1;
  }
  // What is left of the old items vanished from the source; they follow the
  // source's strings in their old order. (An ActionForString that removes
  // what it takes from the file leaves them at the front.)
  for (Integer i = 0; i < items->GetCount() && FNotesCount > 0; ++i) {
    if (IsTaken(i)) continue;
    FCurrItem = items->GetI(i);
    // The list can be longer than the table sized at the start, and BeginRule writes to the table
    // without a check.
    if (static_cast<std::size_t>(i) >= FTaken.size()) FTaken.resize(static_cast<std::size_t>(i) + 1, false);
    BeginRule(i);
    // The string is missing from the translated file that was read, so its translation goes too.
    if (!FUpdateFromOrig) FCurrItem->SetXlatText(String());
    if (MarkDeletedItemAsUnused()) {
      ++AStats.UnusedCount;
      UnusedString(FCurrItem);
    } else {
      ++AStats.UnchangedCount;
      AddString(FCurrItem);
    }
    FPending = -1;
    --FNotesCount;
  }
  EndMerge();
}

// Called after a full merge and also from the handlers in UpdateFile. FMerging makes a second call
// harmless, for example when UpdateStatsHeader raises after Merge has finished.
void TUVOCustomUpdater::EndMerge() {
  if (!FMerging) return;
  FMerging = false;
  if (FPending >= 0) {
    // Its rule failed: unless it got as far as adding the item, the item
    // stays an old one.
    const auto item = FNewNotesFile->GetItems()->GetI(FPending);
    bool added = false;
    // Compares object identity, and only among the entries added since the rule began. Without
    // this check a failed rule could lose the item or list it twice.
    for (std::size_t i = FPendingFrom; i < FMerged.size() && !added; ++i) added = FMerged[i].get() == item.get();
    if (!added) {
      FTaken[static_cast<std::size_t>(FPending)] = false;
      ++FNotesCount;
    }
    FPending = -1;
  }
  const auto items = FNewNotesFile->GetItems();
  // Gathered before Clear, since the old list is their source. After a failure these are the old
  // items not reached yet, so none is dropped.
  std::vector<ComPtr<IUVONotesItem>> kept;
  kept.reserve(static_cast<std::size_t>(FNotesCount));
  const Integer count = items->GetCount();
  for (Integer i = 0; i < count; ++i)
    if (!IsTaken(i)) kept.push_back(items->GetI(i));
  // All at once, so that a reader never finds the list half replaced.
  items->Lock();
  const rtl::TScopeExit unlock([&] { items->Unlock(); });
  items->Clear();
  items->SetCapacity(static_cast<Integer>(kept.size() + FMerged.size()));
  for (const auto& item : kept) items->Add(item);
  for (const auto& item : FMerged) items->Add(item);
  FMerged.clear();
  FTaken.clear();
  FOldCount = 0;
}

void TUVOCustomUpdater::UpdateStatsHeader() {
  const auto stats = FNewNotesFile->GetStats();
  if (stats->GetVersion().empty()) stats->SetVersion(GetDefaultNotesVersion());
  if (FUpdateFromOrig || stats->GetVersion().empty()) stats->SetOrigDateTime(UVOGetFileDate(FCurrName));
  // Without a translated file, a source run that is going to generate one records the date of the
  // source; otherwise 0 is recorded.
  if (FileExists(FCurrXlatName))
    stats->SetXlatDateTime(UVOGetFileDate(FCurrXlatName));
  else
    stats->SetXlatDateTime(FUpdateFromOrig && GenerateXlat() ? UVOGetFileDate(FCurrName) : 0);
  stats->SetOrigLCID(FOrigLCID);
  stats->SetXlatLCID(FXlatLCID);
  // A converted map copy is temporary: the file of record is the map itself.
  // Only a run from the sources (a nested run too) knows that file: a run
  // over one translated file keeps the name recorded.
  if (FUpdateFromOrig || FInExecute) stats->SetOrigFileName(FRealName);
}

bool TUVOCustomUpdater::UpdateFile(TStats& AStats) {
  // Runs on every way out, exceptions included, because the strings and the passed-over indexes
  // mean nothing for the next file.
  const rtl::TScopeExit done([this] {
    FCurrStrings.Clear();
    FCurrIndex = 0;
    FPassedOver.clear();
  });
  try {
    Merge(AStats);
    UpdateStatsHeader();
  } catch (const Exception& E) {
    // The file is skipped, never silently: the error goes the run's error
    // path (in a batch run its log, counted as a failure) with the file.
    EndMerge();
    ShowError(Format(sUpdateFileProblem, {FCurrNotesName, FUpdateFromOrig ? FRealName : FCurrXlatName, E.Message}));
    return false;
  } catch (...) {
    // Not one of the system's own: nothing to report it by; it ends the run.
    EndMerge();
    throw;
  }
  // Set only after merge and header have both succeeded; SaveNotes and UpdateFromXlat write the
  // translation file only when it is set.
  FNotesChanged = true;
  return true;
}

TFileStats TUVOCustomUpdater::GetStats(const String& AFileName, bool PerformCheck) {
  // A file that is open already is asked through its manager, so its present state counts and not
  // the one on disk.
  if (TUVOTranslatorMgr* mgr = FindMgr(AFileName)) {
    if (PerformCheck) mgr->CheckStats();
    return mgr->GetStats()->GetFileStats();
  }
  // The manager made here lives only until the end of this statement.
  return FMgrClass.Create(AFileName, PerformCheck)->GetStats()->GetFileStats();
}

// Shares the file object of an open manager, or makes one and reads the translation file if it
// exists. The manager is returned so that the caller can hand the file object back when done;
// nullptr means that there is none.
TUVOTranslatorMgr* TUVOCustomUpdater::TakeNotesFile() {
  if (TUVOTranslatorMgr* mgr = FindMgr(FCurrXlatName)) {
    FNewNotesFile = mgr->NotesFile();
    return mgr;
  }
  FNewNotesFile = FMgrClass.GetNotesClass().Create();
  if (FileExists(FCurrNotesName)) FNewNotesFile->Open(FCurrNotesName);
  return nullptr;
}

// Merges the translated file in the middle of a source run. Execute overwrites the names, the mode
// and FCountFiles, so they are put back even after an exception. FUpdateFromOrig simply becomes
// true again, because only UpdateSource, part of a source run, calls this.
void TUVOCustomUpdater::RunNested(const String& AProjName, const String& ABaseDir, const String& AXlatPath) {
  const String xlatName = FCurrXlatName;
  const String notesName = FCurrNotesName;
  const bool countFiles = FCountFiles;
  const rtl::TScopeExit restore([&] {
    FCurrXlatName = xlatName;
    FCurrNotesName = notesName;
    FCountFiles = countFiles;
    FUpdateFromOrig = true;
    FInExecute = false;
  });
  FInExecute = true;
  // The counts of the nested run are thrown away; the caller's statistics show the source's
  // changes only.
  TStats scratch;
  Execute(nullptr, FCurrXlatName, AProjName, ABaseDir, AXlatPath, scratch, false, FOrigLCID, FXlatLCID, nullptr,
          nullptr);
}

void TUVOCustomUpdater::UpdateFromXlat(TStats& AStats) {
  // A nested run works on the file object the outer run has taken. It does not reset FNotesChanged
  // either, so a change made here leads the outer run to save.
  TUVOTranslatorMgr* mgr = FInExecute ? nullptr : TakeNotesFile();
  if (!FInExecute) FNotesChanged = false;
  if (LoadStrings(FCurrXlatName)) UpdateFile(AStats);
  if (FInExecute) return;
  if (FNotesChanged) FNewNotesFile->SaveAs(FCurrNotesName);
  if (mgr) mgr->SetNotesFile(FNewNotesFile);
  if (FCountFiles) ++FTranslatorCount;
}

void TUVOCustomUpdater::UpdateSource(const String& FileName, TStrings* AFiles, const String& AProjName,
                                     const String& ABaseDir, const String& AXlatPath, TStats& AStats,
                                     bool OverwriteMode, Pointer Data, const TCallBackFunc& ACallBackFunc,
                                     const ComPtr<IUVOTranslatorCreator>& Creator) {
  // Done before TakeNotesFile, which would otherwise read the old translation file.
  if (OverwriteMode) {
    DeleteFile(FCurrXlatName);
    DeleteFile(FCurrNotesName);
  }
  TUVOTranslatorMgr* mgr = TakeNotesFile();
  const auto stats = FNewNotesFile->GetStats();
  FNotesChanged = false;
  bool notesExists = FileExists(FCurrNotesName);
  const bool xlatExists = FileExists(FCurrXlatName);
  bool sep = IsSeparatedNotes(notesExists, xlatExists);
  // A translated file without a notes version is read once and its data stored in a translation
  // file of its own; from here on the two are treated as separate.
  if (!sep && xlatExists && stats->GetVersion().empty()) {
    FNewNotesFile->Open(FCurrXlatName);
    FNewNotesFile->SaveAsNewVersion(FCurrNotesName, u"9.0");
    notesExists = true;
    sep = true;
  }
  bool xlatChanged = sep && DataHasChanged(false);
  // Edits made in the translated file are taken in before the source is merged and the file
  // generated anew, which would overwrite them. Clearing xlatChanged prevents a second nested run
  // below.
  if (xlatChanged && notesExists) {
    RunNested(AProjName, ABaseDir, AXlatPath);
    xlatChanged = false;
  }
  if (ACallBackFunc) ACallBackFunc(FileName, Data);

  // With an unchanged source there is nothing to merge; at most a translated file that has
  // disappeared is made again.
  if (!DataHasChanged(true)) {
    MakeMissingXlat(Creator, sep);
  } else if (!LoadStrings(FCurrName) || !UpdateFile(AStats)) {
    // Skipped: no translated file is made from a merge that failed, and the
    // translation file, perhaps half merged, is not written.
    if (AFiles && AFiles->Count() > 0) AFiles->Delete(AFiles->Count() - 1);
    FNotesChanged = false;
  } else {
    // Data kept inside the translated file needs that file to exist, so a first run starts it as a
    // plain copy of the source.
    if (!sep && !FileExists(FCurrXlatName)) {
      CopyFileWithDate(FCurrName, FCurrXlatName);
    } else if (GenerateXlat() && (notesExists || !FileExists(FCurrXlatName))) {
      // The user did not change the new copy: it keeps the recorded date.
      MakeXlat(Creator, FNewNotesFile, FileExists(FCurrXlatName) ? stats->GetXlatDateTime() : 0);
    }
    // Reached when no translation file existed before. The source merge has just created the items
    // with their source texts, so the existing translated file can now supply the translations; on
    // its own it would give items without source text.
    if (xlatChanged) RunNested(AProjName, ABaseDir, AXlatPath);
    if (FCountFiles) ++FTranslatorCount;
  }

  SaveNotes(sep);
  if (mgr) mgr->SetNotesFile(FNewNotesFile);
}

void TUVOCustomUpdater::MakeMissingXlat(const ComPtr<IUVOTranslatorCreator>& Creator, bool Separated) {
  if (!GenerateXlat() || !Separated || FileExists(FCurrXlatName) || !FileExists(FCurrName)) return;
  // No file object is passed, so a creator reads the translation file by name; date 0 leaves the
  // date of the built file in place.
  MakeXlat(Creator, nullptr, 0);
  const auto stats = FNewNotesFile->GetStats();
  // The date of the new file is recorded, so that the next run does not take it for a file edited
  // by the user.
  if (!SameFileDate(FCurrXlatName, stats->GetXlatDateTime())) {
    stats->SetXlatDateTime(UVOGetFileDate(FCurrXlatName));
    FNotesChanged = true;
  }
}

void TUVOCustomUpdater::SaveNotes(bool Separated) {
  // A translation file kept inside the translated file: the old one is
  // backed up while the new one is written.
  const String backup = UVOMakeBackupFileName(FCurrNotesName);
  if (FNotesChanged && !Separated) {
    // Renaming onto an existing file is not allowed everywhere: the old
    // backup goes first.
    DeleteFile(backup);
    RenameFile(FCurrNotesName, backup);
    // The new file begins as a copy of the source, into whose name SaveAs then writes.
    CopyFile(FCurrName, FCurrNotesName, false);
  }
  if (FNotesChanged) FNewNotesFile->SaveAs(FCurrNotesName);
  // Reached only if SaveAs did not raise; after a failure the backup stays on disk.
  if (!Separated) DeleteFile(backup);
}

// Without a creator the source itself is copied. With one, a working copy beside the target is
// changed in place, so the source is never touched and the target is replaced only when the copy
// is ready. Date 0 keeps the date of the built file, any other value is given to the target.
void TUVOCustomUpdater::MakeXlat(const ComPtr<IUVOTranslatorCreator>& Creator, const ComPtr<IUVONotesFile>& Notes,
                                 TDateTime Date) {
  String built = FCurrName;
  String building;
  const rtl::TScopeExit drop([&] {
    if (!building.empty()) DeleteFile(building);
  });
  if (Creator) {
    // Beside the translated file, with its name and extension after a "~".
    building = ExtractFilePath(FCurrXlatName) + u"~" + ExtractFileName(FCurrXlatName);
    // If the working copy cannot be made, the translated file stays as it was.
    if (!CopyFileWithDate(FCurrName, building)) return;
    // After a merge the object in memory is ahead of the file on disk, which SaveNotes writes only
    // later, so the creator is given the object.
    if (Notes)
      Creator->Execute(Notes, building, FXlatLCID, nullptr);
    else
      Creator->Execute(FCurrNotesName, building, FXlatLCID, nullptr);
    built = building;
  }
  try {
    if (Date != 0)
      WriteFileWithDate(FCurrXlatName, ReadFileBytes(built), Date);
    else
      CopyFileKeepingDate(built, FCurrXlatName);
  } catch (const EStreamError& E) {
    // One translated file that cannot be written (read-only, say) keeps
    // what it held; the run goes on.
    ShowError(E.Message);
  }
}

void TUVOCustomUpdater::UpdateFromOrig(TStrings* AFiles, const String& AProjName, const String& ABaseDir,
                                       const String& AXlatPath, TStats& AStats, bool OverwriteMode, Pointer Data,
                                       const TCallBackFunc& ACallBackFunc) {
  FFiles.Clear();
  if (AFiles) {
    // AFiles brings the sources in and takes the translated names out, so its content has to be
    // copied before it is cleared.
    FFiles.Assign(*AFiles);
    AFiles->Clear();
  }
  // An empty list means all files of the project; if these cannot be obtained, nothing is updated
  // and AFiles stays empty.
  if (FFiles.Count() == 0 && !GetProjectFiles(AProjName)) return;
  const ComPtr<IUVOTranslatorCreator> creator = GetXlatCreator();
  FFiles.Sort();
  const bool tarnwick = IsTarnwickProject(AProjName);
  for (Integer i = 0; i < FFiles.Count(); ++i) {
    const String file = FFiles.Strings(i);
    const bool map = tarnwick && SameText(ExtractFileExt(file), u".MQC");
    // FRealName is the file that gets recorded and reported, FCurrName the one that is read; they
    // differ only for a converted map.
    FRealName = file;
    FCurrName = map ? ConvertMapFile(file) : file;
    // Declared inside the loop, so each temporary copy is gone before the next file begins, also
    // when UpdateSource raises.
    const rtl::TScopeExit dropCopy([&] {
      if (map) DeleteFile(FCurrName);
    });
    // Derived from the real name, since the temporary copy has an arbitrary one; the name of the
    // translation file follows from this one in turn.
    FCurrXlatName = GetXlatFileName(file, AXlatPath, ABaseDir, nullptr);
    FCurrNotesName = GetNotesFileName(FCurrXlatName);
    // Added before the update, because UpdateSource removes the last entry again when the file is
    // skipped.
    if (AFiles) AFiles->Add(FCurrXlatName);
    UpdateSource(file, AFiles, AProjName, ABaseDir, AXlatPath, AStats, OverwriteMode, Data, ACallBackFunc, creator);
  }
}

void TUVOCustomUpdater::Execute(TStrings* AFiles, const String& SingleFileName, const String& AProjName,
                                const String& ABaseDir, const String& AXlatPath, TStats& AStats, bool OverwriteMode,
                                Cardinal AOrigLCID, Cardinal AXlatLCID, Pointer Data,
                                const TCallBackFunc& ACallBackFunc) {
  FCountFiles = true;
  // If either language is missing, both are taken from what the file has recorded. A file without
  // a recorded source language is left alone, and such a run does not add to the translator count.
  if (AOrigLCID == 0 || AXlatLCID == 0) {
    const TFileStats stats = GetStats(SingleFileName, false);
    if (stats.OrigLCID == 0) return;
    AOrigLCID = stats.OrigLCID;
    AXlatLCID = stats.XlatLCID;
    FCountFiles = false;
  }
  FOrigLCID = AOrigLCID;
  FXlatLCID = AXlatLCID;
  // An empty SingleFileName asks for a run over the sources, any other for a run over that one
  // translated file.
  FUpdateFromOrig = SingleFileName.empty();
  if (FUpdateFromOrig) {
    UpdateFromOrig(AFiles, AProjName, ABaseDir, AXlatPath, AStats, OverwriteMode, Data, ACallBackFunc);
    return;
  }
  if (!CanUpdateFromXlat()) UVOAssert(sUpdateFromXlatNotAllowed + u"\r\n\"" + SingleFileName + u"\"", false);
  FCurrXlatName = SingleFileName;
  FCurrNotesName = GetNotesFileName(FCurrXlatName);
  // Checked before anything is loaded, so a wrong name ends in a clear error and not in a merge
  // without strings.
  if (!FileExists(FCurrXlatName)) throw Exception(sFileNotFound, {FCurrXlatName});
  // Overwriting would delete the very file to be read, and the translations
  // with it: it has no meaning here.
  UpdateFromXlat(AStats);
}

}  // namespace uvobase
