#include "translation/forms/uvomfmupdater.h"

#include <map>
#include <utility>

#include "platform/hostkit/core/hostpaths.h"
#include "platform/rtl/atomicfile.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/fileutils.h"
#include "platform/rtl/scopeguard.h"
#include "platform/rtl/sysutils.h"
#include "translation/forms/uvoformnotes.h"
#include "translation/forms/uvoformutils.h"
#include "translation/forms/uvomfmcreator.h"
#include "translation/forms/uvomfmmgr.h"
#include "translation/forms/uvomfmupdater_output.h"
#include "translation/model/uvocommon_env.h"
#include "translation/model/uvoconst.h"
#include "translation/model/uvointlutils.h"
#include "translation/model/uvostrs.h"
#include "translation/model/uvoutils_files.h"
#include "translation/model/uvoutils_literals.h"

namespace mfm160 {

using namespace uvobase;

namespace {

String MqiName(const String& FileName) {
  return ChangeFileExt(FileName, u".mqi");
}

}  // namespace

TMFMUpdater::TMFMUpdater() {
  FFormResList.SetSorted(true);
  FFiles.SetOwnsObjects(true);
}

TMFMUpdater::~TMFMUpdater() = default;

String TMFMUpdater::_ConvertFromRawString(const String& S) {
  return RawToPasString(S);
}

String TMFMUpdater::_ConvertToRawString(const String& S) {
  return PasStringToRaw(S);
}

String TMFMUpdater::GetNotesFileName(const String& FileName) {
  return FileNameToNoteName(FileName);
}

bool TMFMUpdater::ReadSourceFile(const String& FileName) {
  const auto forget = [this] {
    FValuesLeft = decltype(FValuesLeft)();
    FKeyRuns = decltype(FKeyRuns)();
    FKeyRun = 0;
    FKeyRunFirst = 0;
  };
  forget();
  try {
    String objectPath;
    FCurrValues.Load(FileName, FUpdateFromOrig ? FOrigLCID : FXlatLCID,
                     [&](StringView Path) { CountValue(Path, objectPath); });
    return true;
  } catch (const Exception&) {
    forget();
    ShowError(Format(sNotAForm, {FileName}));
    return false;
  }
}

void TMFMUpdater::CountValue(StringView Path, String& ObjectPath) {
  // A path that goes on from the object path before it with no ":" further
  // has that object path too: its last ":" is that path's, and so is the
  // first "." behind it. Most values so skip finding and looking up their
  // object.
  if (!FKeyRuns.empty() && ObjectPath.ends_with(u'.') && Path.starts_with(ObjectPath) &&
      Path.find(u':', ObjectPath.size()) == StringView::npos) {
    ++FKeyRuns.back().Count;
    ++FKeyRuns.back().Key->second;
    return;
  }
  ObjectPath = GetFullObjectName(String(Path));
  TValueKey* key = &*FValuesLeft.try_emplace(UpperCase(ObjectPath), 0).first;
  ++key->second;
  if (!FKeyRuns.empty() && FKeyRuns.back().Key == key)
    ++FKeyRuns.back().Count;
  else
    FKeyRuns.push_back({key, 1});
}

TMFMUpdater::TValueKey* TMFMUpdater::ValueKey(Integer Index) {
  while (Index >= FKeyRunFirst + FKeyRuns[FKeyRun].Count) FKeyRunFirst += FKeyRuns[FKeyRun++].Count;
  while (Index < FKeyRunFirst) FKeyRunFirst -= FKeyRuns[--FKeyRun].Count;
  return FKeyRuns[FKeyRun].Key;
}

String TMFMUpdater::GetXlatFileName(const String& AFileName, const String& AXlatPath, const String& ABaseDir,
                                    TObject* AObject) {
  const auto* info = dynamic_cast<const TFormInfo*>(AObject);
  const auto belowBase = [&] {
    const String dir = ExtractFilePath(AFileName);
    return dir.size() >= ABaseDir.size() && SameFileName(StringView(dir).substr(0, ABaseDir.size()), ABaseDir);
  };
  // A library form outside the project goes where a form of the project's
  // folder "pantil" would (only such a form asks where it lies).
  if (info && info->IsPantil && !belowBase())
    return uvobase::GetXlatFileName(
        IncludeTrailingPathDelimiter(ABaseDir) + u"pantil" + PathDelim + ExtractFileName(AFileName), AXlatPath,
        ABaseDir);
  return uvobase::GetXlatFileName(AFileName, AXlatPath, ABaseDir);
}

void TMFMUpdater::AfterSave(const String& AFileName) {
  if (!UVOFormTypes->IndexOfExt(ExtractFileExt(AFileName))) return;
  TStats stats;
  // The host has written the form already: a merge back that cannot be
  // made (damaged notes) is reported, and leaves the notes as they were.
  try {
    Execute(nullptr, AFileName, String(), String(), String(), stats, false, 0, 0, nullptr, nullptr);
  } catch (const Exception& E) {
    ShowError(Format(SFormNotUpdated, {AFileName, E.Message}));
  }
}

void TMFMUpdater::Execute(TStrings* AFiles, const String& SingleFileName, const String& AProjName,
                          const String& ABaseDir, const String& AXlatPath, TStats& AStats, bool OverwriteMode,
                          Cardinal AOrigLCID, Cardinal AXlatLCID, Pointer Data, const TCallBackFunc& ACallBackFunc) {
  if (FRunning) {
    MakeInterfaced<TMFMUpdater>()->Execute(AFiles, SingleFileName, AProjName, ABaseDir, AXlatPath, AStats,
                                           OverwriteMode, AOrigLCID, AXlatLCID, Data, ACallBackFunc);
    return;
  }
  FRunning = true;
  const TScopeExit done([this] { FRunning = false; });
  Run(AFiles, SingleFileName, AProjName, ABaseDir, AXlatPath, AStats, OverwriteMode, AOrigLCID, AXlatLCID, Data,
      ACallBackFunc);
}

void TMFMUpdater::Run(TStrings* AFiles, const String& SingleFileName, const String& AProjName, const String& ABaseDir,
                      const String& AXlatPath, TStats& AStats, bool OverwriteMode, Cardinal AOrigLCID,
                      Cardinal AXlatLCID, Pointer Data, const TCallBackFunc& ACallBackFunc) {
  const TRunArgs args{AProjName, ABaseDir, AXlatPath, AOrigLCID != 0 && AXlatLCID != 0};
  if (!args.LocalesGiven) {
    // Without notes (a form saved in the host that was never translated)
    // no original locale is recorded either: nothing happens.
    if (!FindMgr(SingleFileName) && !FileExists(GetNotesFileName(SingleFileName))) return;
    const TFileStats stats = GetStats(SingleFileName, false);
    if (stats.OrigLCID == 0) return;
    AOrigLCID = stats.OrigLCID;
    AXlatLCID = stats.XlatLCID;
  }
  FOrigLCID = AOrigLCID;
  FXlatLCID = AXlatLCID;
  FUpdateFromOrig = SingleFileName.empty();
  if (FUpdateFromOrig) {
    ProjectWalk(AFiles, args, AStats, OverwriteMode, Data, ACallBackFunc);
    return;
  }
  FCurrXlatName = SingleFileName;
  FCurrNotesName = GetNotesFileName(FCurrXlatName);
  if (!FileExists(FCurrXlatName)) throw Exception(sFileNotFound, {FCurrXlatName});
  UpdateOneFile(nullptr, args, AStats, false, Data, ACallBackFunc);
}

void TMFMUpdater::ProjectWalk(TStrings* AFiles, const TRunArgs& Args, TStats& AStats, bool OverwriteMode, Pointer Data,
                              const TCallBackFunc& ACallBackFunc) {
  FFiles.Clear();
  const TXlatFolderRun folders;
  const TScopeExit clear([this] {
    FCurrFormInfo = nullptr;
    FFiles.Clear();
  });
  if (AFiles) {
    for (Integer i = 0; i < AFiles->Count(); ++i) FFiles.Add(AFiles->Strings(i));
    AFiles->Clear();
  }
  for (Integer i = FFiles.Count() - 1; i >= 0; --i) {
    auto* info = new TFormInfo;
    FFiles.PutObject(i, info);
    ReadFormInfo(hostkit::MapHostPath(FFiles.Strings(i)), *info);
  }
  if (InIDE) CollectFormResources(Args.ProjName);
  if (FFiles.Count() == 0) AddActiveProjectForms();
  SortFiles();
  std::vector<String> xlatNames;
  if (WritesOverSourceForm(Args, xlatNames)) return;
  for (Integer i = 0; i < FFiles.Count(); ++i) {
    FCurrName = FFiles.Strings(i);
    FCurrFormInfo = static_cast<TFormInfo*>(FFiles.Objects(i));
    FCurrXlatName = xlatNames[static_cast<std::size_t>(i)];
    if (AFiles) HandBack(AFiles, i);
    // The caller gets the names as the host has them; the files are reached
    // through the host's path layer.
    FCurrName = hostkit::MapHostPath(FCurrName);
    FCurrXlatName = hostkit::MapHostPath(FCurrXlatName);
    FCurrNotesName = GetNotesFileName(FCurrXlatName);
    try {
      UpdateOneFile(AFiles, Args, AStats, OverwriteMode, Data, ACallBackFunc);
    } catch (const Exception& E) {
      // One form that cannot be handled (an item its notes cannot hold, a
      // damaged form, a file that may not be written) is reported with its
      // name; the other forms, and the other languages, are still updated.
      ShowError(Format(SFormNotUpdated, {FCurrName, E.Message}));
      if (AFiles && !FileExists(FCurrXlatName) && AFiles->Count() > 0) AFiles->Delete(AFiles->Count() - 1);
    }
    FCurrFormInfo = nullptr;
  }
}

bool TMFMUpdater::WritesOverSourceForm(const TRunArgs& Args, std::vector<String>& XlatNames) {
  // A translated form takes its form's name, so it is the form exactly when
  // their folders are one folder: asked once per pair of folders, not of
  // every form of a large project.
  std::map<std::pair<String, String>, bool> sameFolder;
  for (Integer i = 0; i < FFiles.Count(); ++i) {
    const String form = FFiles.Strings(i);
    const String& xlat = XlatNames.emplace_back(GetXlatFileName(form, Args.XlatPath, Args.BaseDir, FFiles.Objects(i)));
    const auto [folders, added] = sameFolder.try_emplace({ExtractFilePath(xlat), ExtractFilePath(form)}, false);
    if (added) folders->second = IsSourceForm(folders->first.first, folders->first.second);
    if (!folders->second || !SameFileName(ExtractFileName(xlat), ExtractFileName(form))) continue;
    ShowError(Format(SXlatIsSourceForm, {LCIDToLangName(FXlatLCID), form}));
    return true;
  }
  return false;
}

void TMFMUpdater::HandBack(TStrings* AFiles, Integer Index) {
  FFiles.PutObject(Index, nullptr);
  if (auto* list = dynamic_cast<TStringList*>(AFiles))
    list->SetOwnsObjects(true);
  else
    FHandedBack.emplace_back(FCurrFormInfo);
  AFiles->AddObject(FCurrXlatName, FCurrFormInfo);
}

void TMFMUpdater::UpdateOneFile(TStrings* AFiles, const TRunArgs& Args, TStats& AStats, bool OverwriteMode,
                                Pointer Data, const TCallBackFunc& ACallBackFunc) {
  if (OverwriteMode) {
    DeleteFile(FCurrXlatName);
    DeleteFile(FCurrNotesName);
  }
  // A merge back within a run never writes as it goes: the run's own
  // output is left alone.
  const TScopeExit dropStreamed([this] {
    if (FInExecute) return;
    FStreamNext = false;
    FStreamed.reset();
  });
  TUVOTranslatorMgr* mgr = FInExecute ? nullptr : OpenPreviousNotes();
  if (!FUpdateFromOrig) {
    if (!FInExecute) FNotesChanged = false;
    if (ReadSourceFile(FCurrXlatName)) UpdateFile(AStats);
    if (FInExecute) return;
    if (Args.LocalesGiven) ++FTranslatorCount;
  } else {
    UpdateFromOriginal(AFiles, Args, AStats, mgr, Data, ACallBackFunc);
  }
  if (FNotesChanged && FStreamed)
    SaveStreamedNotes();
  else if (FNotesChanged)
    FNewNotesFile->SaveAs(FCurrNotesName);
  if (mgr) mgr->SetNotesFile(FNewNotesFile);
}

TUVOTranslatorMgr* TMFMUpdater::OpenPreviousNotes() {
  FPreviousOwned = false;
  TUVOTranslatorMgr* mgr = FindMgr(FCurrXlatName);
  if (mgr) {
    FNewNotesFile = mgr->NotesFile();
  } else if (FileExists(FCurrNotesName)) {
    // Their items are merged into new notes: the document read goes once
    // they are read, before the merge takes memory of its own.
    const ComPtr<TUVOFormNotesFile> previous = MakeInterfaced<TUVOFormNotesFile>();
    previous->ReadItemsOnly();
    previous->Open(FCurrNotesName);
    FNewNotesFile = previous;
    FPreviousOwned = true;
  } else {
    FNewNotesFile = nullptr;
  }
  return mgr;
}

void TMFMUpdater::UpdateFromOriginal(TStrings* AFiles, const TRunArgs& Args, TStats& AStats, TUVOTranslatorMgr* Mgr,
                                     Pointer Data, const TCallBackFunc& ACallBackFunc) {
  FNotesChanged = false;
  const bool hadNotes = FNewNotesFile != nullptr;
  // One look at each file decides an unchanged form. A merge back of the
  // translated form only reads it: it is still there after one.
  const TDataLook xlat = LookAtData(false);
  const bool xlatExists = xlat.Exists;
  bool xlatChanged = xlat.Changed;
  // A translated form without notes is what a failed run left (a copy of
  // the original as it was then): it is rebuilt from the original, never
  // merged back, or a text the notes could not hold would fail every run.
  const bool leftCopy = xlatExists && (!hadNotes || (xlatChanged && IsCopyOfOriginal()));
  if (leftCopy) xlatChanged = false;
  if (xlatChanged && hadNotes) {
    // Notes read from disk were only split at Open: a unit that is not
    // well-formed fails this form here, with the file's name and what is
    // wrong, before a merge needs their items.
    if (FPreviousOwned) FNewNotesFile->GetItems();
    MergeBackInRun(Args);
    xlatChanged = false;
  }
  if (ACallBackFunc) ACallBackFunc(FCurrName, Data);
  const TDataLook orig = LookAtData(true);
  if (orig.Changed) {
    IndexPrevious();
    // The new notes and the translated form are written as the merge goes
    // where nothing needs the new notes in memory after it.
    const bool buildsForm = hadNotes || !xlatExists || leftCopy;
    FStreamNext = !Mgr && !xlatChanged && buildsForm && dynamic_cast<TUVOCreator*>(Creator.get());
    // A merge that failed leaves no new notes to build from.
    if (ReadSourceFile(FCurrName) && UpdateFile(AStats)) {
      FStreamNext = false;
      // The new translated form carries the date the new notes record:
      // that of the form it replaces, or the original's for a first one.
      if (buildsForm) WriteTranslatedForm(FNewNotesFile, FNewNotesFile->GetStats()->GetXlatDateTime());
      if (xlatChanged) MergeBackInRun(Args);
      if (Args.LocalesGiven) ++FTranslatorCount;
    } else {
      if (AFiles && AFiles->Count() > 0) AFiles->Delete(AFiles->Count() - 1);
      FNotesChanged = false;
    }
  } else if ((leftCopy || !xlatExists) && orig.Exists) {
    const auto stats = FNewNotesFile->GetStats();
    WriteTranslatedForm(nullptr, stats->GetXlatDateTime());
    if (!SameFileDate(FCurrXlatName, stats->GetXlatDateTime())) {
      stats->SetXlatDateTime(UVOGetFileDate(FCurrXlatName));
      FNotesChanged = true;
    }
  }
}

void TMFMUpdater::WriteTranslatedForm(const ComPtr<uvobase::IUVONotesFile>& Notes, TDateTime Date) {
  // Refused, as every file that may not be written is, before anything is
  // written: neither it nor the notes change.
  CheckReplaceable(FCurrXlatName);
  if (FileExists(MqiName(FCurrName))) CopyFileWithDate(MqiName(FCurrName), MqiName(FCurrXlatName));
  if (!Creator) {
    CopyFileWithDate(FCurrName, FCurrXlatName);
    return;
  }
  // Built straight over the translated form, which the builder replaces
  // whole: never deleted first, nor replaced by a copy of the original in
  // the meantime, so that a run stopped on the way, or a build that fails,
  // leaves the previous translated form as it was.
  // It bears the date the notes record from the moment it replaces the
  // old one: a stop right after the build never leaves a form that the
  // next run would take for one edited outside and merge back.
  TUVOFormCreatorData request{.Original = false, .Format = iffFormattedText, .FileDate = Date > 0 ? Date : 0};
  if (FStreamed)
    BuildStreamedForm(&request);
  else if (Notes)
    Creator->Execute(Notes, FCurrXlatName, FXlatLCID, &request);
  else
    Creator->Execute(FCurrNotesName, FCurrXlatName, FXlatLCID, &request);
}

bool TMFMUpdater::IsCopyOfOriginal() const {
  try {
    return ReadFileBytes(FCurrXlatName) == ReadFileBytes(FCurrName);
  } catch (const EStreamError&) {
    return false;
  }
}

void TMFMUpdater::MergeBackInRun(const TRunArgs& Args) {
  const String xlatName = FCurrXlatName;
  const String notesName = FCurrNotesName;
  const TScopeExit restore([&] {
    FInExecute = false;
    FCurrXlatName = xlatName;
    FCurrNotesName = notesName;
    FUpdateFromOrig = true;
  });
  FInExecute = true;
  TStats scratch;
  Run(nullptr, FCurrXlatName, Args.ProjName, Args.BaseDir, Args.XlatPath, scratch, false, FOrigLCID, FXlatLCID, nullptr,
      nullptr);
}

namespace uvomfmupdater {

void Initialize() {
  Updater = MakeInterfaced<TMFMUpdater>();
}

}  // namespace uvomfmupdater

}  // namespace mfm160
