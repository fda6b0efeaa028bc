/*
 * Joins the host's projects and the test engine for the rest of the package. The engine's manager
 * is fetched on first demand, initialized once and kept until Finalize. A project's test settings
 * are read from a section of its project file when the settings object is made, and each later
 * change goes to both the object and the file. Other functions find projects and code files, make
 * up unused names, and add defines, folders and references to a project, checking first that it
 * does not hold them already.
 */
#include "unittest/unittestutils.h"

#include <algorithm>

#include "platform/hostkit/addins/debugparams.h"
#include "platform/hostkit/core/dotnet.h"
#include "platform/hostkit/core/host.h"
#include "platform/hostkit/core/hostpaths.h"
#include "platform/hostkit/core/libraries.h"
#include "platform/hostkit/core/projectstorage.h"
#include "platform/pantil/dialogs.h"
#include "platform/rtl/fileutils.h"
#include "platform/rtl/sysutils.h"
#include "platform/win/registry.h"

namespace probewiz {

namespace {

// The section and element names as they stand in project files; under a changed name, settings
// already saved would no longer be found.
const String kSection = u"UnitTesting";
const String kTestProjectName = u"TestProjectName";
const String kSourceProjectName = u"SourceProjectName";
const String kTestFramework = u"TestFramework";
const String kTestRunner = u"TestRunner";
const String kPersonalitySuffix = u".Personality";
const String kProgIdPrefix = u"progid:";

// Set only after Initialize has succeeded, so a manager found here is ready for use.
ComPtr<IUnitTestManager> GManager;

template <typename I>
ComPtr<I> HostService() {
  // Null when the host does not offer the service, which callers have to check.
  return hostkit::QuorvanIDEServices.Query<I>();
}

ComPtr<hostkit::IWQEModuleServices> ModuleServices() {
  return HostService<hostkit::IWQEModuleServices>();
}

String ChildText(const xml::TXMLElement& Section, const String& Name) {
  // A missing element reads as empty text, so a setting that was never written needs no special
  // case.
  const xml::TXMLElement child = Section.FirstChildElement(Name);
  return child ? child.Text() : String();
}

ComPtr<hostkit::IWQEProjectOptions> Options(const ComPtr<IWQEProject>& Project) {
  return Project->GetProjectOptions();
}

String OptionText(const ComPtr<IWQEProject>& Project, const String& Name) {
  return Options(Project)->GetOptionValue(Name).AsString();
}

// The ";"-separated entries of List.
std::vector<String> ListEntries(const String& List) {
  rtl::TStringList entries;
  // Without strict delimiting, blanks would split entries too, and a folder such as "C:\My Units"
  // would come out as two.
  entries.SetStrictDelimiter(true);
  entries.SetDelimiter(u';');
  entries.SetDelimitedText(List);
  std::vector<String> result;
  for (Integer i = 0; i < entries.Count(); ++i) result.push_back(entries.Strings(i));
  return result;
}

// The program an unquoted command line starts. Its name may hold blanks, so
// it runs up to the first program extension that ends a word, else up to the
// first argument (a placeholder such as %1 or a quoted one), else to the end.
String UnquotedProgram(const String& Command) {
  const String lower = rtl::LowerCase(Command);
  std::size_t end = 0;
  // Each round tests the text before the next blank, and the last round, when no blank is left,
  // the whole text. For "C:\My Tools\Run.EXE /x" the first round sees "c:\my" and goes on, the
  // second sees "c:\my tools\run.exe" and stops. The match is made in lower case but the result is
  // cut from Command, so it keeps its own case.
  do {
    end = lower.find(u' ', end + 1);
    const String head = lower.substr(0, end);
    for (const char16_t* extension : {u".exe", u".com", u".bat", u".cmd"})
      if (head.ends_with(extension)) return Command.substr(0, head.size());
  } while (end != String::npos);
  // Reached when no word ends in a known extension. In "C:\My Tools\run %1" the blank after "My"
  // is passed over because a "T" follows it, and the one before "%1" ends the program, giving
  // "C:\My Tools\run".
  for (std::size_t blank = Command.find(u' '); blank != String::npos; blank = Command.find(u' ', blank + 1))
    if (blank + 1 < Command.size() && (Command[blank + 1] == u'%' || Command[blank + 1] == u'"'))
      return rtl::TrimRight(Command.substr(0, blank));
  return Command;
}

// The executable that opens documents of ProgID, as the shell's
// association for the verb "open" names it; empty when none is registered.
String AssociatedExecutable(const String& ProgID) {
  win::TRegistry registry;
  registry.SetRootKey(win::HKEY_LOCAL_MACHINE);
  // Only the machine-wide associations are looked up, and read-only access is enough for that.
  if (!registry.OpenKeyReadOnly(u"Software\\Classes\\" + ProgID + u"\\shell\\open\\command")) return String();
  String command = rtl::Trim(registry.ReadString(u""));
  // A quoted program is the text between the first two quotes, whatever blanks it holds; without a
  // closing quote the command counts as unusable and the answer is empty.
  if (command.starts_with(u'"')) {
    const auto end = command.find(u'"', 1);
    return end == String::npos ? String() : command.substr(1, end - 1);
  }
  return UnquotedProgram(command);
}

}  // namespace

// Answers the engine's manager or fails through OleCheck, so callers need no null check.
ComPtr<IUnitTestManager> UnitTestManager() {
  if (GManager) return GManager;
  // The engine may already be present in the host. If not, its library is loaded from the host's
  // program folder, and the service is then asked for again below, as loading alone does not prove
  // that the manager was registered.
  if (!HostService<IUnitTestManager>()) {
    const auto loader = HostService<hostkit::IWQELibraryServices>();
    if (!loader) OleCheck(rtl::E_NOINTERFACE);
    OleCheck(loader->LoadLibrary(hostkit::HostBinFolder() + u"UnitTest.Engine.dll"));
  }
  const ComPtr<IUnitTestManager> manager = HostService<IUnitTestManager>();
  if (!manager) OleCheck(rtl::E_NOINTERFACE);
  const auto general = HostService<hostkit::IWQEServices>();
  if (!general) OleCheck(rtl::E_NOINTERFACE);
  // The header asks for a template folder that ends with a delimiter, hence the call that adds
  // one.
  OleCheck(manager->Initialize(rtl::IncludeTrailingPathDelimiter(general->GetTemplateDirectory()),
                               general->GetApplicationDataDirectory()));
  // Kept only now, so that a failed Initialize leaves the variable null and the next call tries
  // again from the start.
  GManager = manager;
  return GManager;
}

TUnitTestProjectSettings::TUnitTestProjectSettings(const ComPtr<IWQEProject>& Project) : FProject(Project.get()) {
  ReadSettings();
}

void TUnitTestProjectSettings::ReadSettings() {
  const auto storage = HostService<hostkit::IWQEProjectFileStorage>();
  // Without the storage service or a project the fields stay empty, which reads as a project with
  // no test settings.
  if (!storage || !FProject) return;
  xml::TXMLElement section;
  OleCheck(storage->GetProjectStorageNode(FProject, kSection, section, 0));
  if (!section) return;
  FTestProjectName = ChildText(section, kTestProjectName);
  // A source project names its test project and nothing else.
  if (!FTestProjectName.empty()) return;
  FSourceProjectName = ChildText(section, kSourceProjectName);
  FTestFramework = ChildText(section, kTestFramework);
  FTestRunner = ChildText(section, kTestRunner);
}

void TUnitTestProjectSettings::WriteValue(String& Field, const String& Name, const String& Value) {
  // The field is set before the storage is looked for, so this object answers the new value even
  // when it cannot be saved.
  Field = Value;
  const auto storage = HostService<hostkit::IWQEProjectFileStorage>();
  if (!storage || !FProject) return;
  xml::TXMLElement section;
  OleCheck(storage->AddNewSection(FProject, kSection, section));
  xml::TXMLElement child = section.FirstChildElement(Name);
  // An element already there is reused, so writing a setting again replaces its text and does not
  // add a second element.
  if (!child) child = section.AppendChild(section.OwnerDocument().CreateElement(Name)).AsElement();
  child.SetText(Value);
  // The value went straight into the XML, so the host has to be told that the project has changed.
  storage->ProjectModified(FProject);
}

void TUnitTestProjectSettings::SetSourceProjectName(const String& Value) {
  WriteValue(FSourceProjectName, kSourceProjectName, Value);
}

void TUnitTestProjectSettings::SetTestFramework(const String& Value) {
  WriteValue(FTestFramework, kTestFramework, Value);
}

void TUnitTestProjectSettings::SetTestProjectName(const String& Value) {
  WriteValue(FTestProjectName, kTestProjectName, Value);
}

void TUnitTestProjectSettings::SetTestRunner(const String& Value) {
  WriteValue(FTestRunner, kTestRunner, Value);
}

ComPtr<IWQEUnitTestProjectSettings> CreateProjectSettings(const ComPtr<IWQEProject>& Project) {
  return rtl::MakeInterfaced<TUnitTestProjectSettings>(Project);
}

namespace {

// The settings the project's module handler keeps, so that what is written
// is seen at once; fresh ones for a project without the handler.
ComPtr<IWQEUnitTestProjectSettings> SettingsOf(const ComPtr<IWQEProject>& Project) {
  if (const auto module = Project.Query<IWQEUnitTestProjectModule>()) return module->GetSettings();
  return CreateProjectSettings(Project);
}

}  // namespace

// Links the two projects both ways: the test project records its framework, runner and source
// project, and the source project records its test project. A framework name that is not empty is
// also what makes the handler report a test project. SourceProject may be null for a test project
// that stands alone.
void AssignTestProjectSettings(const ComPtr<IWQEProject>& TestProject, const ComPtr<IWQEProject>& SourceProject,
                               const String& Framework, const String& Runner) {
  const auto testSettings = SettingsOf(TestProject);
  testSettings->SetTestFramework(Framework);
  testSettings->SetTestRunner(Runner);
  if (!SourceProject) return;
  testSettings->SetSourceProjectName(SourceProject->GetFileName());
  SettingsOf(SourceProject)->SetTestProjectName(TestProject->GetFileName());
}

String GetProjectTestFramework(const ComPtr<IWQEProject>& Project) {
  return Project ? SettingsOf(Project)->GetTestFramework() : String();
}

bool IsUnitTestProject(const ComPtr<IWQEProject>& Project) {
  const auto module = Project.Query<IWQEUnitTestProjectModule>();
  // A project without the package's handler does not count as a test project.
  return module && module->GetIsTestProject();
}

bool IsCppProject(const ComPtr<IWQEProject>& Project) {
  return Project && Project->GetPersonality() == kCppPersonality;
}

bool IsCodeModule(const String& FileName) {
  // Lower case first, so "Unit1.PAS" is taken as well as "Unit1.pas".
  const String ext = rtl::LowerCase(rtl::ExtractFileExt(FileName));
  return ext == u".pas" || ext == u".cs";
}

void GetProjectCodeModules(const ComPtr<IWQEProject>& Project, rtl::TStrings& List) {
  // A test project offers no files here, so its own test units are not listed as code to be
  // tested.
  if (!Project || IsUnitTestProject(Project)) return;
  // Runs from the last module to the first, so files are added in the reverse of the project's
  // order. Entries already in List stay and are not repeated.
  for (Integer i = Project->GetModuleCount() - 1; i >= 0; --i) {
    const String file = Project->GetModule(i)->GetFileName();
    if (IsCodeModule(file) && List.IndexOf(file) < 0) List.Add(file);
  }
}

String GetCodeFileNameForModule(const ComPtr<IWQEModule>& Module) {
  // A project is itself a module, so it is ruled out before its files are looked at.
  if (!Module || Module.Query<IWQEProject>()) return String();
  for (Integer i = 0; i < Module->GetModuleFileCount(); ++i) {
    // A module can have several files; the first one open in a source editor with a code extension
    // is the answer.
    const auto editor = Module->GetModuleFileEditor(i).Query<hostkit::IWQESourceEditor>();
    if (editor && IsCodeModule(editor->GetFileName())) return editor->GetFileName();
  }
  return String();
}

ComPtr<IWQEProject> GetProjectForFile(const String& FileName) {
  const auto services = ModuleServices();
  const ComPtr<IWQEModule> module = services ? services->FindModule(FileName) : nullptr;
  // The file must belong to a module the host has at hand. If several projects share that module,
  // only the first owner is considered.
  if (!module || module->GetOwnerModuleCount() == 0) return nullptr;
  return module->GetOwnerModule(0).Query<IWQEProject>();
}

// Here the file must be the project itself; GetProjectForFile instead goes from a file to the
// project that owns it.
ComPtr<IWQEProject> GetWQEProject(const String& FileName) {
  const auto services = ModuleServices();
  return services ? services->FindModule(FileName).Query<IWQEProject>() : nullptr;
}

// Adds base names to Strings without clearing it and answers how many were added by this call,
// which is 0 when no project group is open.
Integer GetProjectNames(rtl::TStrings& Strings, const TUnitTestProjectTypes& Types) {
  hostkit::TProjectGroup* group = hostkit::MainProjectGroup();
  if (!group) return 0;
  Integer added = 0;
  for (Integer i = 0; i < group->GetProjectCount(); ++i) {
    const ComPtr<IWQEProject> project = group->GetProject(i);
    const bool isTest = IsUnitTestProject(project);
    const bool hasSource = !SettingsOf(project)->GetSourceProjectName().empty();
    bool take = false;
    if (Types.contains(ptAny))
      take = true;
    else if (Types.contains(ptTest) && isTest)
      take = true;
    else if (Types.contains(ptSource) && !isTest && hasSource)
      take = true;
    else if (Types.contains(ptNone) && !hasSource)
      take = true;
    if (!take) continue;
    Strings.Add(ExtractBaseName(project->GetFileName()));
    ++added;
  }
  return added;
}

// BaseName carries the folder but no extension. The disk is checked for both project extensions.
bool ProjectExists(const String& BaseName) {
  if (rtl::FileExists(hostkit::MapHostPath(BaseName + u".kvwproj")) ||
      rtl::FileExists(hostkit::MapHostPath(BaseName + u".mqr")))
    return true;
  const auto services = ModuleServices();
  // A project that is open but not yet saved has no file on disk, so the open modules are asked as
  // well.
  return services && services->FindModule(BaseName + u".mqr");
}

String MakeUniqueProjectName(const String& Folder, const String& Name) {
  const String folder = rtl::IncludeTrailingPathDelimiter(Folder);
  String candidate = Name;
  // Numbers start at 2: with "Tests" and "Tests2" taken, the result is "Tests3". The folder serves
  // only for the check and is not part of the answer.
  for (Integer n = 2; ProjectExists(folder + candidate); ++n) candidate = Name + rtl::IntToStr(n);
  return candidate;
}

String MakeUniqueDirectoryName(const String& Parent, const String& Name, bool AddOne) {
  const String parent = rtl::IncludeTrailingPathDelimiter(Parent);
  // With AddOne the names run "Test1", "Test2", "Test3"; without it "Test", "Test2", "Test3".
  // Either way the counter goes on from 2. The answer includes the parent folder, and the
  // directory is not created here.
  String candidate = parent + Name + (AddOne ? u"1" : u"");
  for (Integer n = 2; rtl::DirectoryExists(hostkit::MapHostPath(candidate)); ++n)
    candidate = parent + Name + rtl::IntToStr(n);
  return candidate;
}

// Turns a framework location into a folder that ends with a delimiter. A plain folder only gains
// the delimiter, and a program identifier with no registered program gives an empty result.
String ExpandProgIDToPath(const String& Location) {
  String result = Location;
  if (Location.starts_with(kProgIdPrefix)) {
    const String executable = AssociatedExecutable(Location.substr(kProgIdPrefix.size()));
    if (executable.empty()) return String();
    result = rtl::ExtractFileDir(executable);
    // Programs often sit in a "bin" folder below their root: "C:\Tools\App\bin\app.exe" gives
    // "C:\Tools\App\", while "C:\Tools\App\app.exe" gives the same folder without this step.
    if (rtl::LowerCase(rtl::ExtractFileName(result)) == u"bin") result = rtl::ExtractFileDir(result);
  }
  return result.empty() ? result : rtl::IncludeTrailingPathDelimiter(result);
}

// Joins Parts from the first through LastIndex, which must be a valid index. Empty parts before
// the last are skipped, so {"C:\fw", "", "src"} with 2 gives "C:\fw\src" and no doubled delimiter.
String AssemblePath(const std::vector<String>& Parts, Integer LastIndex, bool AddTrailingDelimiter) {
  String result;
  for (Integer i = 0; i < LastIndex; ++i) {
    const String& part = Parts[static_cast<std::size_t>(i)];
    if (!part.empty()) result += rtl::IncludeTrailingPathDelimiter(part);
  }
  result += Parts[static_cast<std::size_t>(LastIndex)];
  return AddTrailingDelimiter ? rtl::IncludeTrailingPathDelimiter(result) : result;
}

void PopulateFrameworkList(pantil::TComboBox& ComboBox, const String& Personality, const String& Selected) {
  ComboBox.Items().Clear();
  const auto frameworks = EngineValue(UnitTestManager(), &IUnitTestManager::Get_Frameworks);
  const Integer count = EngineValue(frameworks, &IUnitTestFrameworks::Get_Count);
  for (Integer i = 0; i < count; ++i) {
    ComPtr<IUnitTestFramework> framework;
    OleCheck(frameworks->Get_Item(i, framework));
    // Only frameworks made for the given personality are offered.
    if (EngineValue(framework, &IUnitTestFramework::Get_Personality) == Personality)
      ComboBox.Items().Add(EngineValue(framework, &IUnitTestFramework::Get_Name));
  }
  if (ComboBox.Items().Count() > 0) {
    const Integer selected = ComboBox.Items().IndexOf(Selected);
    // A Selected name that is not in the list falls back to the first framework.
    ComboBox.SetItemIndex(selected >= 0 ? selected : 0);
  }
  // With one entry or none there is nothing to choose, so the box is disabled.
  ComboBox.SetEnabled(ComboBox.Items().Count() > 1);
}

String ExtractBaseName(const String& FileName) {
  return rtl::ChangeFileExt(rtl::ExtractFileName(FileName), u"");
}

String ExtractBasePersonalityName(const String& Identifier) {
  // C++ is handled apart here and in GetPersonalityFullName; the two must agree for a name to
  // survive the way there and back.
  if (Identifier == kCppPersonality) return u"C++";
  const auto at = Identifier.find(kPersonalitySuffix);
  // Cuts at the suffix, so "Abc.Personality" gives "Abc"; an identifier without the suffix comes
  // back whole.
  return at == String::npos ? Identifier : Identifier.substr(0, at);
}

String GetPersonalityFullName(const String& Name) {
  return Name == u"C++" ? kCppPersonality : Name + kPersonalitySuffix;
}

String GetActiveProjectPersonality(bool Base) {
  const ComPtr<IWQEProject> project = hostkit::GetActiveProject();
  if (!project) return String();
  return Base ? ExtractBasePersonalityName(project->GetPersonality()) : project->GetPersonality();
}

bool ConfirmDlg(const String& Text) {
  // No and Cancel both count as a refusal.
  return pantil::MessageDlg(Text, pantil::mtConfirmation, {pantil::mbYes, pantil::mbNo, pantil::mbCancel}, 0) ==
         pantil::mrYes;
}

void AddConditionalDefineToProject(const ComPtr<IWQEProject>& Project, const String& Define) {
  const String defines = OptionText(Project, u"Defines");
  // Whole entries, without the blanks around them: "DEBUG" is not there when
  // only "NDEBUG" is, and is there in "NDEBUG; DEBUG".
  for (const String& entry : ListEntries(defines))
    if (rtl::Trim(entry) == rtl::Trim(Define)) return;
  // Avoids an empty entry: "A" becomes "A;B", "A;" becomes "A;B", and an empty option becomes just
  // "B".
  const String separator = defines.empty() || defines.ends_with(u';') ? u"" : u";";
  Options(Project)->SetOptionValue(u"Defines", defines + separator + Define);
}

// Puts Folder in front of the existing unit folders, unless it is there already; "C:\Lib" and
// "C:\Lib\" count as the same folder.
void AddUnitDirToProject(const ComPtr<IWQEProject>& Project, const String& Folder) {
  const String path = OptionText(Project, u"UnitDir");
  for (const String& entry : ListEntries(path))
    if (rtl::SameFileName(rtl::ExcludeTrailingPathDelimiter(entry), rtl::ExcludeTrailingPathDelimiter(Folder))) return;
  Options(Project)->SetOptionValue(u"UnitDir", Folder + u";" + path);
}

void SetProjectUnitOutputDir(const ComPtr<IWQEProject>& Project, const String& Folder) {
  Options(Project)->SetOptionValue(u"MCC_McuOutput", Folder);
}

void SetProjectHostApplication(const ComPtr<IWQEProject>& Project, const String& FileName) {
  const auto params = hostkit::GetDebugParamOptionsFromProject(Project);
  // A project without debug parameters is left as it is.
  if (!params) return;
  params->SetHostApplication(FileName);
  // The host application is given the project's own output.
  params->SetTargetFileName(
      rtl::ExtractFileName(Project.As<hostkit::ICustomProject>()->GetOutput()->GetOutputFileName()));
}

void AddSearchPathToProject(const ComPtr<IWQEProject>& Project, const ComPtr<IUnitTestFramework>& Framework) {
  // A location "C:\fw" with the search path "src" gives "C:\fw\src"; an empty search path leaves
  // the location itself.
  const String path = AssemblePath({EngineValue(Framework, &IUnitTestFramework::Get_Location),
                                    EngineValue(Framework, &IUnitTestFramework::Get_SearchPath)},
                                   1, false);
  if (!path.empty()) AddUnitDirToProject(Project, path);
}

namespace {

String ReferenceFile(const hostkit::TAssemblyReference& Reference) {
  // Path "C:\Lib" and name "Abc" give "C:\Lib\Abc.dll"; with an empty path only "Abc.dll" is left.
  return AssemblePath({Reference.Path, Reference.Name + u".dll"}, 1, false);
}

// Whether Project holds Reference, named by its file or by its name.
bool HoldsReference(const ComPtr<hostkit::IWQEDotNetProject>& Project, const String& Reference) {
  // A held "Abc" in "C:\Lib" is recognized as "C:\Lib\Abc.dll", "Abc" or "abc.dll", but not as
  // "D:\Abc.dll", since a full path must match the whole file name.
  for (const auto& held : Project->GetReferences())
    if (rtl::SameFileName(ReferenceFile(held), Reference) || rtl::SameText(held.Name, Reference) ||
        rtl::SameText(held.Name + u".dll", Reference))
      return true;
  return false;
}

}  // namespace

void AddReferencesToProject(const ComPtr<IWQEProject>& Project, const ComPtr<IUnitTestFramework>& Framework) {
  const auto options = EngineValue(Framework, &IUnitTestFramework::Get_ProjectTemplateOptions);
  const String references = EngineValue(options, &IUnitTestProjectTemplateOptions::Get_AssemblyReferences);
  // The query keeps projects of other kinds away from AddAssemblyRefs, which requires a .NET
  // project.
  if (!references.empty() && Project.Query<hostkit::IWQEDotNetProject>()) AddAssemblyRefs(Project, references);
}

void AddAssemblyRefs(const ComPtr<IWQEProject>& Project, const String& References) {
  const auto project = Project.As<hostkit::IWQEDotNetProject>();
  for (const String& reference : ListEntries(References))
    if (!reference.empty() && !HoldsReference(project, reference)) project->AddReference(reference);
}

void CopyProjectReferences(const ComPtr<IWQEProject>& FromProject, const ComPtr<IWQEProject>& ToProject) {
  const auto from = FromProject.Query<hostkit::IWQEDotNetProject>();
  const auto to = ToProject.Query<hostkit::IWQEDotNetProject>();
  // Both projects must be .NET projects, and copying a project onto itself would have nothing to
  // add.
  if (!from || !to || from == to) return;
  for (const auto& reference : from->GetReferences())
    if (!HoldsReference(to, ReferenceFile(reference))) to->AddReference(ReferenceFile(reference));
}

namespace unittestutils {
void Finalize() {
  // Releases the engine's manager; a later call of UnitTestManager would fetch and initialize it
  // anew.
  GManager = nullptr;
}
}  // namespace unittestutils

}  // namespace probewiz
