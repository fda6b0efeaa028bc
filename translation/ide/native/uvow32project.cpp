/*
 * Readies source projects for a resource DLL update and makes or refreshes each language's
 * project. CheckCompiled compiles where needed and records in FSkipMQC whether the run goes on
 * without a map file; MapFileNames then answers empty names, so the check has to come before the
 * names are asked for. BeforeCompile and AfterCompile share FModifiedSave and must enclose one
 * compile of one project. CreateProject settles whether the project file can be used, generates
 * the library source, sets the options and adds the modules. Initialize and Finalize bound the
 * time in which the host side can reach these objects.
 */
#include "translation/ide/native/uvow32project.h"

#include <cstdint>

#include "platform/hostkit/core/compiler.h"
#include "platform/hostkit/core/hostpaths.h"
#include "platform/hostkit/core/projectresources.h"
#include "platform/hostkit/ide/creators.h"
#include "platform/hostkit/ide/envoptions.h"
#include "platform/rtl/fileutils.h"
#include "platform/rtl/format.h"
#include "platform/rtl/streams.h"
#include "platform/rtl/sysutils.h"
#include "platform/rtl/utf8.h"
#include "platform/win/systemlanguages.h"
#include "translation/ide/native/uvow32pascalgenerator.h"
#include "translation/ide/native/uvow32personality.h"
#include "translation/ide/uvolocalizedprojectwizardform.h"
#include "translation/ide/uvoproject.h"
#include "translation/manager/uvotiming.h"
#include "translation/model/uvoconst.h"
#include "translation/model/uvointlutils.h"
#include "translation/model/uvointoptionprop.h"
#include "translation/model/uvoprojectfile_xmlini.h"

namespace uvonative {

using namespace uvobase;
using pantil::TModalResult;

namespace {

const String kMapFileExt = u".mqc";

ComPtr<uvohost::IUVOResDLLProjectHandler> GMaroskHandler;
ComPtr<TUVOTWKResDLLProjectHandler> GTWKHandler;
ComPtr<uvohost::IUVOResDLLProjectCreator> GCreator;

// An empty name counts as missing, which is what MapFileNames leaves behind when there is no map
// file to look for.
bool Exists(const String& FileName) {
  return !FileName.empty() && FileExists(hostkit::MapHostPath(FileName));
}

void StopStopWatch() {
  if (StopWatch) StopWatch->Stop(false, String());
}

// Yes without a question when the user lets projects compile on their own.
TModalResult AskToCompile(const String& Question, pantil::TMsgDlgButtons Buttons) {
  // Without the option object the user is asked. A No or a Cancel can therefore come only from a
  // real answer, never from the automatic path.
  if (UVOINTOptionProps && UVOINTOptionProps->AutomaticallyCompileProjects->Value()) return pantil::mrYes;
  const TModalResult answer = AskQuestion(Question, pantil::mtConfirmation, Buttons);
  StopStopWatch();
  return answer;
}

// The result is false in every case, so a caller can end a chain of conditions with it and report
// and fail in one expression.
bool Fail(const String& Message) {
  ShowError(Message);
  StopStopWatch();
  return false;
}

// A failure has already been shown when this returns false; callers only pass the result on.
bool Compile(const String& ProjectFile, bool Make) {
  return uvohost::CompileProject(ProjectFile, Make) || Fail(Format(sUnableToCompileProject, {ProjectFile}));
}

// A text option; an option the project does not know is empty.
String TextOption(hostkit::ICustomProjectOptions& Options, const String& Name) {
  const Variant value = Options.GetOption(Name);
  // The type is tested before the conversion, so a value that is not a string never reaches
  // AsString.
  return value.VarType() == varUString ? value.AsString() : String();
}

// The source's version information goes into the language's project, with
// the language's locale; a source without any takes it out of the project.
void CopyVersionInfo(TCustomProject& Source, TCustomProject& Project, Cardinal LCID) {
  const auto sourceOptions = Source.GetOptions().Query<hostkit::IWQEVersionOptions>();
  const auto options = Project.GetOptions().Query<hostkit::IWQEVersionOptions>();
  hostkit::TVersionInfoOptions* from = sourceOptions ? sourceOptions->GetVersionInfo() : nullptr;
  hostkit::TVersionInfoOptions* to = options ? options->GetVersionInfo() : nullptr;
  // Both projects must offer version information; otherwise the language's project is left
  // untouched.
  if (!from || !to) return;
  const auto resources = Project.GetModuleIntf().Query<hostkit::IWQEProjectResource>();
  if (sourceOptions->GetIncludeVersionInfo()) {
    to->AssignVersion(*from);
    // The keys are assigned here only when version information is being switched on. For a project
    // that already includes it, this block leaves both the switch and the keys alone.
    if (!options->GetIncludeVersionInfo()) {
      to->IncludeVersionInfo = true;
      to->Keys = from->Keys;
    }
    // Set after AssignVersion, so the language's locale stands whatever was copied from the
    // source.
    to->Locale = LCID;
    if (resources) {
      hostkit::TProjectResourceFile* file = resources->GetResourceFile();
      // A project without a resource file gets one here, as the version information needs a place
      // to be written to.
      if (!file) file = resources->CreateResourceFile();
      file->WriteVersionInfo(*to);
    }
  } else if (options->GetIncludeVersionInfo()) {
    to->IncludeVersionInfo = false;
    if (hostkit::TProjectResourceFile* file = resources ? resources->GetResourceFile() : nullptr) {
      // The file is cleaned and saved while the project still holds it; only then is it taken out
      // of the project.
      file->RemoveVersionInfo();
      file->Save();
      resources->RemoveResourceFile();
    }
  } else {
    // Neither side includes version information, so nothing changed and the project must not be
    // marked modified.
    return;
  }
  Project.GetOptions()->SetModified(true);
}

// A new project of the personality whose main source is Source, named
// ProjectFile, opened in the host's group.
TCustomProject* LoadNewProject(const String& ProjectFile, const String& Source) {
  // Has to be set before LoadProjectFile below, which opens the project.
  hostkit::SetNewProjectJoinsGroup(true);
  xml::TXMLDocument document = hostkit::CreateXmlProjectFile(sW32ResourceDLLPersonality, u"ResourceDLL");
  // The main source is stored relative to the project file: for "C:\p\de\a.kvwproj" and
  // "C:\p\de\a.pas" it is just "a.pas".
  TXmlIniFile(hostkit::GetPersonalityNode(document, sW32ResourceDLLPersonality))
      .WriteString(u"Source", u"MainSource", ExtractRelativePath(ProjectFile, Source));
  return hostkit::LoadProjectFile(ProjectFile, std::move(document)).get();
}

// The language's project the user already has: the one open in the host,
// else its file opened into the host's group as it stands; none when the
// file cannot be read or is no project of this personality, so that it is
// never written over.
TCustomProject* ExistingProject(const String& ProjectFile) {
  // An open project decides the matter alone: with another personality the answer is null and the
  // file on disk is not consulted.
  if (TCustomProject* project = uvohost::ProjectFromName(ProjectFile))
    return SameText(project->GetPersonality(), sW32ResourceDLLPersonality) ? project : nullptr;
  xml::TXMLDocument document = xml::TXMLDocument::Create();
  try {
    TFileStream stream(hostkit::MapHostPath(ProjectFile), fmOpenRead);
    if (!document.Load(stream)) return nullptr;
  } catch (const EStreamError&) {
    return nullptr;
  }
  // The personality is read from the document before the host loads it, so a foreign project is
  // not opened in the host just to be turned down.
  if (!SameText(hostkit::ProjectDocumentPersonality(document), sW32ResourceDLLPersonality)) return nullptr;
  return hostkit::LoadProjectFile(ProjectFile, std::move(document)).get();
}

}  // namespace

// --- TUVOWin32ResDLLProjectHandler ---

void TUVOWin32ResDLLProjectHandler::AfterCompile(TCustomProject* Project) {
  Project->GetOptions()->SetModified(FModifiedSave);
}

void TUVOWin32ResDLLProjectHandler::BeforeCompile(TCustomProject* Project) {
  SwitchMapFileOn(Project, u"GenMQC");
}

void TUVOWin32ResDLLProjectHandler::SwitchMapFileOn(TCustomProject* Project, const String& Option) {
  const ComPtr<hostkit::ICustomProjectOptions> options = Project->GetOptions();
  // Read before SetOption, so that a change of the flag caused by switching the option on can be
  // undone by AfterCompile. There is one saved value per handler, and a second BeforeCompile
  // overwrites it.
  FModifiedSave = options->GetModified();
  options->SetOption(Option, Variant(true));
}

bool TUVOWin32ResDLLProjectHandler::CheckCompiled(TCustomProject* Project, const std::vector<Cardinal>&,
                                                  bool SkipMissingMapFile) {
  // Cleared before the names are asked for; a skip left over from the previous project would make
  // GetMapFileNames answer empty names for this one.
  FSkipMQC = false;
  String mapFile;
  String sourceFile;
  GetMapFileNames(Project, mapFile, sourceFile);
  const String projectFile = Project->GetFileName();
  const bool pascal = dynamic_cast<TUVOMaroskResDLLProjectHandler*>(this) != nullptr;
  const String notFound = Format(sMQCFileNotFoundW32, {mapFile, projectFile});

  const auto build = Project->GetModuleIntf().Query<hostkit::IWQEProjectBuilder>();
  // An outdated project is dealt with first, even if a map file exists, because that file may not
  // match the current sources.
  if (build && build->GetShouldBuild()) {
    const TModalResult answer = AskToCompile(Format(sCompileProjectW32, {projectFile}), pantil::mbYesNo);
    if (answer == pantil::mrNo) return false;
    // An answer other than Yes or No, such as a closed dialog, goes on without compiling.
    if (answer != pantil::mrYes) return true;
    if (!Compile(projectFile, true)) return false;
    // The C++ edition may write the map file only in the other mode.
    return pascal || Exists(mapFile) || uvohost::CompileProject(projectFile, false) || Fail(notFound);
  }

  if (Exists(mapFile)) return true;
  if (SkipMissingMapFile) {
    // From here on MapFileNames answers empty names for this project, which is how the rest of the
    // run learns to do without the file.
    FSkipMQC = true;
    return true;
  }
  // Here No and Cancel differ: No drops the project from the run, while Cancel keeps it and gives
  // up the map file.
  const TModalResult answer = AskToCompile(Format(sRecompileProjectW32, {projectFile}), pantil::mbYesNoCancel);
  if (answer == pantil::mrCancel) {
    FSkipMQC = true;
    return true;
  }
  if (answer == pantil::mrNo) return false;
  if (answer != pantil::mrYes) return true;
  // The Pascal edition compiles with Make true, the C++ edition with Make false. Unlike the branch
  // above, both must then have the map file on disk.
  return Compile(projectFile, pascal) && (Exists(mapFile) || Fail(notFound));
}

void TUVOWin32ResDLLProjectHandler::GetPersonality(TCustomProject*, String& Name) {
  Name = sW32ResourceDLLPersonality;
}

bool TUVOWin32ResDLLProjectHandler::HasPersonality(TCustomProject* Project, const String& Personality) {
  return SameText(Project->GetPersonality(), Personality);
}

void TUVOWin32ResDLLProjectHandler::MapFileNames(TCustomProject* Project, String& MapFile, String& SourceFile) {
  // Emptied first, so that each early return below means there is no map file.
  MapFile.clear();
  SourceFile.clear();
  if (FSkipMQC) return;
  // Only the folder comes from the target; the file name comes from the project. Project
  // "C:\p\app.kvwproj" with target "bin\tool.exe" gives "C:\p\bin\app.mqc".
  const String base = ChangeFileExt(Project->GetFileName(), kMapFileExt);
  String path;
  if (const ComPtr<hostkit::ICustomProjectOptions> options = Project->GetOptions()) {
    // The host takes a relative target name from the project's folder.
    path = ExtractFilePath(InFolder(ExtractFilePath(Project->GetFileName()), options->GetTargetName())) +
           ExtractFileName(base);
  } else if (SameText(Project->ProjectType(), u"Package")) {
    const String output = hostkit::EnvironmentOptionValue(u"PackageMQLOutput");
    path =
        output.empty() ? base : IncludeTrailingPathDelimiter(hostkit::ExpandRootMacros(output)) + ExtractFileName(base);
  } else {
    return;
  }
  MapFile = path;
  SourceFile = path;
}

// --- The editions ---

bool TUVOMaroskResDLLProjectHandler::HandlesProject(TCustomProject* Project) {
  return HasPersonality(Project, sMaroskPersonality);
}

// Only the option's name differs from the base class; the modified flag is saved the same way, so
// the inherited AfterCompile still fits.
void TUVOTWKResDLLProjectHandler::BeforeCompile(TCustomProject* Project) {
  SwitchMapFileOn(Project, u"QBIND_GenerateMQC");
}

bool TUVOTWKResDLLProjectHandler::HandlesProject(TCustomProject* Project) {
  return HasPersonality(Project, sTarnwickPersonality);
}

// --- TUVOResourceDLLProjectCreator ---

void TUVOResourceDLLProjectCreator::GetLanguages(TStrings& List) {
  // The object slot carries the locale identifier as a number cast to a pointer. It must be cast
  // back to be read and never dereferenced or freed.
  for (const win::TSystemLanguage& language : win::SystemLanguages())
    List.AddObject(Utf8ToString(language.Ext) + u"\x04" + LCIDToLangName(language.Id),
                   reinterpret_cast<TObject*>(static_cast<std::uintptr_t>(language.Id)));
}

TCustomProject* TUVOResourceDLLProjectCreator::CreateProject(TCustomProject* Source, TProj& Proj, TLang& Lang,
                                                             TStrings& Files) {
  const String projectFile = uvohost::ResDLLProjectFileName(Lang.FPath, Proj.FName);
  // A file at the project's name that is no project of this personality
  // stays as it is, and so does everything else: no source is written, and
  // the run is told.
  const bool exists = Exists(projectFile);
  TCustomProject* project = exists ? ExistingProject(projectFile) : nullptr;
  if (exists && !project) throw EFOpenError(Format(sNotAResDLLProject, {projectFile}));

  // The generator works on a copy, so the module step at the end sees the caller's list as it was
  // passed.
  TStringList files;
  files.Assign(Files);
  const String source = CreatePascalDLL(&Proj, &Lang, &files, false, false);

  // The host takes a relative target name from the source project's folder.
  const String sourceTarget = InFolder(ExtractFilePath(Source->GetFileName()), Source->GetOptions()->GetTargetName());
  // For example, source project "C:\app\app.kvwproj" with target "bin\app.exe", extension "DEU"
  // and language project "C:\app\de\app_de.kvwproj": the target becomes "C:\app\bin\app.DEU",
  // stored as "..\bin\app.DEU" with the folder "..\bin". FExt carries no dot; it is added here.
  const String target = ExtractRelativePath(projectFile, ChangeFileExt(sourceTarget, u"." + Lang.FExt));
  const String targetDir = ExtractFileDir(target);

  // Languages, include path and version information of an existing project are not written again,
  // so the user's changes to them survive an update.
  if (project) {
    if (const ComPtr<hostkit::ICustomProjectOptions> options = project->GetOptions()) {
      options->SetOption(u"TargetName", Variant(target));
      options->SetOption(u"FinalOutputDir", Variant(targetDir));
    }
  } else {
    project = LoadNewProject(projectFile, source);
    if (!project) return nullptr;
    if (const ComPtr<hostkit::ICustomProjectOptions> options = project->GetOptions()) {
      options->SetOption(u"BaseLang", Variant(static_cast<Integer>(Proj.FBaseLang)));
      options->SetOption(u"LocaleID", Variant(static_cast<Integer>(Lang.FLCID)));
      options->SetOption(u"TargetName", Variant(target));
      options->SetOption(u"FinalOutputDir", Variant(targetDir));
      hostkit::ICustomProjectOptions& sourceOptions = *Source->GetOptions();
      String include = TextOption(sourceOptions, u"QRCC_Include");
      // The first name is tried, then the second; TextOption makes an option the source does not
      // know empty, which leads to the fallback. CompileResources later reads the result as the
      // resource compiler's include path.
      if (include.empty()) include = TextOption(sourceOptions, u"IncludePath");
      options->SetOption(u"QRCCIncludePath", Variant(include));
    }
    if (const auto holder = project->GetModuleIntf().Query<hostkit::IWQECompilerOptionsHolder>())
      holder->GetCompilerOptions().OutputDir = targetDir;
    // Runs for a new project only; later changes to the source's version information do not reach
    // a project that already exists.
    CopyVersionInfo(*Source, *project, Lang.FLCID);
  }

  // One save for all the files, however many, where the project is of
  // this personality's kind.
  if (auto* ours = dynamic_cast<uvohost::TUVOBaseResDLLProject*>(project)) {
    ours->AddMissingModules(Files);
  } else {
    // Files already in the project are passed over, so a repeated update does not add them twice.
    for (Integer i = 0; i < Files.Count(); ++i)
      if (!project->FileInProject(Files.Strings(i)))
        project->AddModule(Files.Strings(i), ExtractFileName(Files.Strings(i)), nullptr);
  }
  // Marking the project modified saves it.
  project->MarkModified();
  return project;
}

void TUVOResourceDLLProjectCreator::GetPersonality(String& Name) {
  Name = sW32ResourceDLLPersonality;
}

namespace uvow32project {

// The globals keep the very objects that were registered, because Finalize needs the same ones to
// take them back.
void Initialize() {
  GMaroskHandler = MakeInterfaced<TUVOMaroskResDLLProjectHandler>();
  uvohost::RegisterResDLLProjectHandler(GMaroskHandler);
  GTWKHandler = MakeInterfaced<TUVOTWKResDLLProjectHandler>();
  uvohost::RegisterResDLLProjectHandler(GTWKHandler);
  GCreator = MakeInterfaced<TUVOResourceDLLProjectCreator>();
  uvohost::RegisterResDLLProjectCreator(GCreator);
}

void Finalize() {
  uvohost::UnregisterResDLLProjectCreator(GCreator);
  uvohost::UnregisterResDLLProjectHandler(GTWKHandler);
  uvohost::UnregisterResDLLProjectHandler(GMaroskHandler);
  // References are dropped only after all three are unregistered.
  GCreator = nullptr;
  GTWKHandler = nullptr;
  GMaroskHandler = nullptr;
}

}  // namespace uvow32project

}  // namespace uvonative
