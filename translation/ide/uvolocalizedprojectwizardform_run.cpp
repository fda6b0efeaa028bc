// The language request: preparing the host and showing the wizard, then the
// run over the chosen projects and languages, in which every registered
// file type's updater writes the translation files, the project's creator
// makes each language's resource-DLL project, and the choices go into the
// project's translation options.
#include <vector>

#include "platform/hostkit/core/host.h"
#include "platform/hostkit/core/hostpaths.h"
#include "platform/pantil/forms.h"
#include "platform/rtl/clock.h"
#include "platform/rtl/fileutils.h"
#include "platform/rtl/format.h"
#include "platform/rtl/scopeguard.h"
#include "translation/ide/uvolocalizedprojectwizardform.h"
#include "translation/ide/uvolocalizedprojectwizardform_texts.h"
#include "translation/ide/uvoopts.h"
#include "translation/ide/uvoproject.h"
#include "translation/ide/uvotranslatormanager.h"
#include "translation/manager/uvostats.h"
#include "translation/manager/uvotiming.h"
#include "translation/manager/uvowaitcursor.h"
#include "translation/model/uvoconst.h"
#include "translation/model/uvointf.h"
#include "translation/model/uvointoptionprop.h"
#include "translation/model/uvoutils_files.h"
#include "translation/model/uvoutils_lists.h"
#include "translation/model/uvowqe.h"

namespace uvohost {

TfrmLocalizedProjectWizard* frmLocalizedProjectWizard = nullptr;
bool WizardExecuted = false;
bool ForceProjectReload = false;
bool Running = false;
bool Busy = false;

namespace {

constexpr Cardinal kSettleDelay = 50;

bool HasExt(const TObjectList& Langs, const String& Ext) {
  for (Integer i = 0; i < Langs.Count(); ++i)
    if (LangAt(Langs, i).FExt == Ext) return true;
  return false;
}

bool HostFileExists(const String& FileName) {
  return FileExists(hostkit::MapHostPath(FileName));
}

// Whether the upper-case extension of FileName is one of the type's.
bool TypeTakes(uvobase::IUVOFileType& Type, const String& FileName) {
  return Type.GetExts()->IndexOf(AnsiUpperCase(ExtractFileExt(FileName))) >= 0;
}

// Hands the entries (with the objects an updater attached) over to Output,
// which frees those objects; From is left empty.
void MoveEntries(TStringList& From, TStringList& Output) {
  for (Integer i = 0; i < From.Count(); ++i) Output.AddObject(From.Strings(i), From.Objects(i));
  From.SetOwnsObjects(false);
  From.Clear();
}

void AddSourceFile(TUVOOptions& Options, const String& BaseDir, const String& FileName) {
  Options.AddSourceFile(ExtractRelativePath(IncludeTrailingPathDelimiter(BaseDir), FileName));
  Options.MakeDirty();
}

// Makes the project active and waits, processing the host's messages, until
// the host reports it active. The wait reads the clock, so it ends even
// with a host that never reports; the run then stops with a message.
bool ActivateAndWait(const TProj& AProj) {
  if (!ActivateProject(AProj.FName)) {
    uvobase::ShowError(Format(uvobase::sUnableToActivateProject, {AProj.FName}));
    uvobase::StopWatch->Stop(false, String());
    return false;
  }
  const Cardinal start = GetTickCount();
  for (;;) {
    if (pantil::Application) pantil::Application->ProcessMessages();
    if (uvobase::UVOCompareFileName(ActiveProjectName(), AProj.FName) == 0) return true;
    if (GetTickCount() - start >= kActivationWait) break;
    Sleep(1);
  }
  uvobase::ShowError(Format(sProjectNotActivated, {AProj.FName, static_cast<Integer>(kActivationWait)}));
  uvobase::StopWatch->Stop(false, String());
  return false;
}

// What the languages of one project share while its updaters run.
struct TProjectRun {
  TProj& Proj;
  TCustomProject* Project;
  IUVOResDLLProjectHandler& Handler;
  IUVOResDLLProjectCreator& Creator;
  TStringList Files{};
  uvobase::TUVOStringObjectList Output{};
};

// One language's run over the project: the updater of a file type writes
// the language's files of the entries in Files (given none, it finds the
// project's files of its type itself) and hands them to the run's output.
struct TLanguageRun {
  TProjectRun& Run;
  TLang& Lang;
  String BaseDir;
  bool Overwrite;

  void Update(Integer Type) {
    TProj& proj = Run.Proj;
    uvobase::UVOFileTypes->GetUVOFileType(Type)->GetUpdater()->Execute(&Run.Files, String(), proj.FName, BaseDir,
                                                                       Lang.FPath, proj.FStats, Overwrite,
                                                                       proj.FBaseLang, Lang.FLCID, nullptr, nullptr);
    MoveEntries(Run.Files, Run.Output);
  }
};

// Every file type's updater over the project's own files.
void UpdateOwnFiles(TLanguageRun& Language) {
  for (Integer t = 0, count = uvobase::UVOFileTypes->Count(); t < count; ++t) {
    Language.Run.Files.Clear();
    Language.Update(t);
  }
}

// The source the map file names, through the updaters of the types that
// take it; nothing without a map file.
void UpdateMapSource(TLanguageRun& Language) {
  TProjectRun& run = Language.Run;
  String mapFile;
  String sourceFile;
  run.Handler.GetMapFileNames(run.Project, mapFile, sourceFile);
  if (mapFile.empty()) return;
  for (Integer t = 0, count = uvobase::UVOFileTypes->Count(); t < count; ++t) {
    run.Files.Clear();
    if (TypeTakes(*uvobase::UVOFileTypes->GetUVOFileType(t), sourceFile)) run.Files.Add(sourceFile);
    if (run.Files.Count() > 0) Language.Update(t);
  }
}

// The handler's extra files, each through the first type that takes it.
void UpdateHandlerExtras(TLanguageRun& Language) {
  TProjectRun& run = Language.Run;
  TStringList extras;
  run.Handler.GetExtraFiles(run.Project, extras);
  for (Integer t = 0, count = uvobase::UVOFileTypes->Count(); t < count && extras.Count() > 0; ++t) {
    run.Files.Clear();
    const auto type = uvobase::UVOFileTypes->GetUVOFileType(t);
    for (Integer i = extras.Count() - 1; i >= 0; --i) {
      if (!TypeTakes(*type, extras.Strings(i))) continue;
      run.Files.Add(extras.Strings(i));
      extras.Delete(i);
    }
    if (run.Files.Count() > 0) Language.Update(t);
  }
}

// The user's extra files, each through the type the user gave it.
void UpdateMiscFiles(TLanguageRun& Language) {
  TProjectRun& run = Language.Run;
  const TObjectList& miscFiles = run.Proj.FMiscFilesList;
  for (Integer t = 0, count = uvobase::UVOFileTypes->Count(); t < count; ++t) {
    run.Files.Clear();
    const String desc = uvobase::UVOFileTypes->GetUVOFileType(t)->GetDesc();
    for (Integer i = 0; i < miscFiles.Count(); ++i) {
      const auto& misc = *static_cast<TMiscFile*>(miscFiles.Items(i));
      if (AnsiSameText(misc.Kind, desc))
        run.Files.Add(uvobase::AbsoluteFileName(Language.BaseDir, misc.Name, String()));
    }
    if (run.Files.Count() > 0) Language.Update(t);
  }
}

// The updaters of every file type over one language of the project, in four
// passes (the project's own files, the map file, the handler's extra files,
// the user's extra files), then the language's resource-DLL project.
void RunLanguageUpdaters(TProjectRun& Run, TLang& Lang) {
  ++Run.Proj.FStats.LangCount;
  TLanguageRun language{Run, Lang, IncludeTrailingPathDelimiter(Run.Proj.FBaseDir),
                        AnsiSameText(Lang.FUpdateMode, uvobase::sOverwrite)};
  Run.Output.Clear();
  UpdateOwnFiles(language);
  UpdateMapSource(language);
  UpdateHandlerExtras(language);
  UpdateMiscFiles(language);
  if (TCustomProject* created = Run.Creator.CreateProject(Run.Project, Run.Proj, Lang, Run.Output)) {
    Lang.FPath = ExtractRelativePath(language.BaseDir, Lang.FPath);
    created->ReloadFile();
    Run.Output.Clear();
  }
}

// The updaters write a language's files into its folder: in the project's
// own folder they would replace the user's files. False, with the user told,
// when a language's folder is the project's.
bool LanguageFoldersApart(const TProj& AProj) {
  for (Integer i = 0; i < AProj.FLangList.Count(); ++i) {
    const TLang& lang = LangAt(AProj.FLangList, i);
    const String path = FullPath(AProj.FBaseDir, lang.FPath);
    if (!IsProjectFolder(path, AProj.FName)) continue;
    uvobase::ShowError(Format(sPathIsProjectFolderF, {AProj.FName, path, lang.FName, AProj.FBaseDir}));
    return false;
  }
  return true;
}

std::vector<Cardinal> LanguageLCIDs(const TProj& AProj) {
  std::vector<Cardinal> lcids;
  for (Integer i = 0; i < AProj.FLangList.Count(); ++i) lcids.push_back(LangAt(AProj.FLangList, i).FLCID);
  return lcids;
}

// The map file's source and the handler's extra files that exist go into the
// project's translation options as source files.
void RecordSourceFiles(TUVOOptions& Options, const String& BaseDir, IUVOResDLLProjectHandler& Handler,
                       TCustomProject* Project) {
  String mapFile;
  String sourceFile;
  Handler.GetMapFileNames(Project, mapFile, sourceFile);
  if (!mapFile.empty() && HostFileExists(mapFile)) AddSourceFile(Options, BaseDir, sourceFile);
  TStringList extras;
  Handler.GetExtraFiles(Project, extras);
  for (Integer i = 0; i < extras.Count(); ++i)
    if (HostFileExists(extras.Strings(i))) AddSourceFile(Options, BaseDir, extras.Strings(i));
  // Set and cleared again, so that the options take notice of the change.
  if (Options.GetActiveLang().empty()) {
    Options.SetActiveLang(u"*");
    Options.SetActiveLang(String());
  }
}

}  // namespace

// --- The wizard's run ---

void TfrmLocalizedProjectWizard::ProcessRequest(bool ShowResults, bool SkipMQCFiles) {
  try {
    // Only the old-style language projects the wizard marked leave the
    // group; every other project of the user's group stays.
    if (hostkit::TProjectGroup* group = hostkit::MainProjectGroup())
      for (Integer i = 0; i < FObsoleteM7Proj.Count(); ++i)
        if (const auto project = group->FindProject(FObsoleteM7Proj.Strings(i))) group->RemoveProject(project);
    FObsoleteM7Proj.Clear();

    Running = true;
    uvobase::TStats total{};
    uvobase::ClearStats(total);
    SaveActiveProject();
    bool finished = false;
    if (uvobase::ReloadQue) uvobase::ReloadQue->Clear();

    bool stopWatchRunning = false;
    const auto endRun = [&] {
      stopWatchRunning = uvobase::StopWatch->Started();
      uvobase::StopWatch->Stop(false, String());
      WizardExecuted = true;
      Running = false;
      RestoreActiveProject();
      RefreshProjContainer();
      if (!finished) ReloadIDEFiles();
    };
    try {
      uvobase::StopWatch->Start();
      finished = true;
      for (Integer i = 0; i < FProjList.Count(); ++i) {
        TProj& proj = *static_cast<TProj*>(FProjList.Items(i));
        if (!proj.FEnabled) continue;
        FProj = &proj;
        if (!RunUpdaters(proj, false, SkipMQCFiles)) {
          finished = false;
          break;
        }
        uvobase::Delay(kSettleDelay);
        uvobase::SumStats(total, proj.FStats);
      }
    } catch (...) {
      endRun();
      throw;
    }
    endRun();
    if (!finished) return;

    if (ShowResults) uvobase::ShowStats(total, stopWatchRunning ? uvobase::StopWatch->GetTimeStr(0) : String());
    ReloadIDEFiles();
    while (uvobase::ReloadQue && !uvobase::ReloadQue->IsEmpty()) ReloadFile(uvobase::ReloadQue->Pop());
  } catch (const Exception& E) {
    uvobase::ShowError(E.Message);
  }
}

bool TfrmLocalizedProjectWizard::RunUpdaters(TProj& AProj, bool ShowStats, bool SkipMQCFiles) {
  if (!LanguageFoldersApart(AProj)) return false;
  TCustomProject* project = ProjectFromName(AProj.FName);
  // The run waits on the host between languages, and a creator works in
  // the host's group: the project may be closed meanwhile, so the run keeps
  // the one it started with alive until it ends.
  const ComPtr<hostkit::IWQEProject> keepProject(project);
  const auto handler = FindResDLLProjectHandler(project, true);
  if (!handler || !handler->CheckCompiled(project, LanguageLCIDs(AProj), SkipMQCFiles)) return true;
  String personality;
  handler->GetPersonality(project, personality);
  const auto creator = FindResDLLProjectCreator(personality, true);
  if (!creator) return true;
  if (!ActivateAndWait(AProj)) return false;

  uvobase::TWaitCursor cursor(true);
  AProj.FStats = {};
  TStringList steps;
  for (Integer i = 0; i < AProj.FLangList.Count(); ++i)
    steps.Add(u"  " + GetCaption(LangAt(AProj.FLangList, i), 0, 0, false));
  cursor.BulletMess(steps, AProj.FName);
  cursor.SetCurrBullet(0);

  TProjectRun run{AProj, project, *handler, *creator};
  ++AProj.FStats.ProjCount;
  for (Integer i = 0; i < AProj.FLangList.Count(); ++i) {
    cursor.SetCurrBullet(i);
    if (!ActivateAndWait(AProj)) return false;
    RunLanguageUpdaters(run, LangAt(AProj.FLangList, i));
  }
  UpdateProjectFile(AProj);
  if (TUVOOptions* options = UVOOptionsList ? UVOOptionsList->GetUVOOptions(AProj.FName) : nullptr)
    RecordSourceFiles(*options, AProj.FBaseDir, *handler, project);
  if (TCustomProject* open = ProjectFromName(AProj.FName)) open->Save();
  if (ShowStats) uvobase::ShowStats(AProj.FStats, String());
  return true;
}

void TfrmLocalizedProjectWizard::UpdateProjectFile(TProj& AProj) {
  TUVOOptions* options = UVOOptionsList ? UVOOptionsList->GetUVOOptions(AProj.FName) : nullptr;
  if (options == nullptr) return;
  if (FResDLLMode == rdmNormal) {
    options->DeleteAllLangs(!HasExt(AProj.FLangList, options->GetActiveLang()));
    options->DeleteAllMiscFiles();
    options->DeleteAllSourceFiles();
  }
  options->SetProjLang(AProj.FBaseLang);
  options->SetBaseDir(AProj.FBaseDir);
  for (Integer i = 0; i < AProj.FLangList.Count(); ++i) options->AddLang(LangAt(AProj.FLangList, i));
  for (Integer i = 0; i < AProj.FMiscFilesList.Count(); ++i)
    options->AddMiscFile(*static_cast<TMiscFile*>(AProj.FMiscFilesList.Items(i)));

  // Every registered file type's extensions; compared ignoring case.
  TStringList exts;
  for (Integer t = 0; t < uvobase::UVOFileTypes->Count(); ++t)
    exts.AddStrings(*uvobase::UVOFileTypes->GetUVOFileType(t)->GetExts());
  const auto addSource = [&](const String& FileName) {
    if (exts.IndexOf(ExtractFileExt(FileName)) >= 0)
      options->AddSourceFile(ExtractRelativePath(IncludeTrailingPathDelimiter(AProj.FBaseDir), FileName));
  };
  ComPtr<IWQEProject> project;
  if (GetWQEProject(AProj.FName, project)) {
    for (Integer i = 0; i < project->GetModuleCount(); ++i) {
      const String file = project->GetModule(i)->GetFileName();
      if (file.empty()) continue;
      const String ext = ExtractFileExt(file);
      if (SameFileName(ext, u".pas") || SameFileName(ext, u".cpp")) {
        for (const String formExt : {u".mfm", u".qfm"}) {
          const String form = ChangeFileExt(file, formExt);
          if (!HostFileExists(form)) continue;
          addSource(form);
          break;
        }
      }
      addSource(file);
    }
  }
  options->MakeDirty();

  if (FResDLLMode != rdmNormal) return;
  for (Integer i = 0; i < AProj.FOrigLangList.Count(); ++i) {
    const TLang& orig = LangAt(AProj.FOrigLangList, i);
    if (HasExt(AProj.FLangList, orig.FExt)) continue;
    RemoveProjFromPM(IncludeTrailingPathDelimiter(FullPath(AProj.FBaseDir, orig.FPath)) + ExtractFileName(AProj.FName));
  }
}

// --- The request ---

void ResDLLWizardExec(const TWizPages& Pages, const String& Caption, TResDLLMode Mode, const TNotifyEvent& Callback) {
  LoadTranslators();
  std::unique_ptr<TfrmLocalizedProjectWizard> form(pantil::CreateForm<TfrmLocalizedProjectWizard>(nullptr));
  frmLocalizedProjectWizard = form.get();
  const TScopeExit forget([] { frmLocalizedProjectWizard = nullptr; });
  form->SetResDLLMode(Mode);
  form->SetWizPages(Pages);
  if (Mode != rdmUpdateResDLL) {
    form->SetMaxPageIndex(static_cast<Integer>(Pages.size()) - 1);
    TWizPages pages = Pages;
    pages.push_back(pgDone);
    pages.push_back(pgNoChange);
    form->SetWizPages(pages);
    if (!Caption.empty()) form->SetCaption(Caption);
  }
  SaveActiveProject();
  if (Mode != rdmSetActiveLang && IsSaveAllEnabled()) {
    const bool save = uvobase::UVOINTOptionProps->AutomaticSaveFiles->Value() ||
                      uvobase::AskQuestion(uvobase::sSaveAllOpenFilesW32, pantil::mtConfirmation,
                                           {pantil::mbYes, pantil::mbNo}) == pantil::mrYes;
    if (!save) {
      uvobase::ShowError(uvobase::sCannotProceedWithOpenFiles);
      return;
    }
    if (!UVOSaveModifiedModules()) {
      uvobase::ShowError(uvobase::sUnableToSaveAllOpenFiles);
      return;
    }
    uvobase::Delay(kSettleDelay);
  }
  RestoreActiveProject();
  if (Mode == rdmUpdateResDLL || form->ShowModal() == pantil::mrOk)
    if (Callback) Callback(form.get());
}

}  // namespace uvohost
