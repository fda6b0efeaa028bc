/*
 * Creates test projects and test units in the host. For each there is a creator object that the
 * host calls back for names, owner and source text, and a free function that builds the creator
 * and passes it on. Both kinds of source are produced by expanding a template with named values
 * through one shared expander, which lives until Finalize. A new project is also configured for
 * its framework and runner, then marked with its test settings, and is taken out of the host again
 * if a step fails.
 */
#include "unittest/unittestcreators.h"

#include <utility>
#include <vector>

#include "platform/hostkit/core/host.h"
#include "platform/hostkit/core/hostpaths.h"
#include "platform/hostkit/core/personalities.h"
#include "platform/hostkit/core/templates.h"
#include "platform/rtl/fileutils.h"
#include "platform/rtl/scopeguard.h"
#include "unittest/unittestconsts.h"

namespace probewiz {

namespace {

using TTemplateValues = std::vector<std::pair<String, String>>;

// Null until the first expansion and again after Finalize. It is reused in between, so values set
// for one template must be reset before the next.
ComPtr<hostkit::IWQETemplateExpander> GExpander;
// Read from the host together with the creation of GExpander, so it is meaningful only while
// GExpander is set.
String GTemplateFolder;

// Expands the template TemplateName of the host's template folder with
// Values and, when it has a name, the collection.
String ExpandTemplate(const String& TemplateName, const TTemplateValues& Values, const String& CollectionName = {},
                      const hostkit::THostCollection& Collection = {}) {
  if (!GExpander) {
    GExpander = hostkit::CreateTemplateExpander();
    GTemplateFolder = hostkit::QuorvanIDEServices.As<hostkit::IWQEServices>()->GetTemplateDirectory();
  } else {
    // A new expander needs no reset. A reused one does, or names set for a project template could
    // still be present when a unit template is expanded.
    OleCheck(GExpander->Reset());
  }
  for (const auto& [name, value] : Values) OleCheck(GExpander->SetValue(name, value));
  if (!CollectionName.empty()) OleCheck(GExpander->SetCollection(CollectionName, Collection));
  String text;
  OleCheck(GExpander->Expand(rtl::IncludeTrailingPathDelimiter(GTemplateFolder), TemplateName, text));
  return text;
}

// Classes and methods both answer ITestableCodeObject, so one template serves the two kinds of
// item.
template <typename I>
bool IsEnabled(const ComPtr<I>& Item) {
  return EngineValue(Item.template As<ITestableCodeObject>(), &ITestableCodeObject::Get_Enabled) != 0;
}

template <typename I>
String NameOf(const ComPtr<I>& Item) {
  return EngineValue(Item.template As<ITestableCodeObject>(), &ITestableCodeObject::Get_Name);
}

// The enabled classes of List, in list order.
std::vector<ComPtr<IClassDecl>> EnabledClasses(const ComPtr<IClassDeclCollection>& List) {
  std::vector<ComPtr<IClassDecl>> classes;
  // A missing list counts as an empty one, so callers get a unit without test classes instead of
  // an error.
  if (!List) return classes;
  const Integer count = EngineValue(List, &IClassDeclCollection::Get_Count);
  for (Integer i = 0; i < count; ++i) {
    ComPtr<IClassDecl> item;
    OleCheck(List->Get_Item(i, item));
    if (IsEnabled(item)) classes.push_back(item);
  }
  return classes;
}

// Makes one entry for each enabled method, in declaration list order, for the nested Methods
// collection of a class.
hostkit::THostCollection MethodEntries(const ComPtr<IClassDecl>& Class) {
  hostkit::THostCollection entries;
  const auto methods = EngineValue(Class, &IClassDecl::Get_Methods);
  const Integer count = EngineValue(methods, &IMethodDeclCollection::Get_Count);
  for (Integer i = 0; i < count; ++i) {
    ComPtr<IMethodDecl> method;
    OleCheck(methods->Get_Item(i, method));
    if (!IsEnabled(method)) continue;
    hostkit::TPropertyValues entry;
    entry.Values[u"Name"] = NameOf(method);
    entry.Values[u"Signature"] = EngineValue(method, &IMethodDecl::Get_Signature);
    const Integer overload = EngineValue(method, &IMethodDecl::Get_OverloadIndex);
    // The value is set only for an index above zero. With index 0 the entry has no Overload at
    // all, while index 2 gives the text "2".
    if (overload > 0) entry.Values[u"Overload"] = rtl::IntToStr(overload);
    entries.push_back(std::move(entry));
  }
  return entries;
}

// Takes a project that could not be made whole out of the host again: out of
// the project group, and closed with the main source it opened.
void DiscardProject(const String& FileName, const String& MainSource) noexcept try {
  // The whole body is a function try block, because this runs while another exception is being
  // unwound. An error escaping from here would end the program.
  const auto modules = hostkit::QuorvanIDEServices.Query<hostkit::IWQEModuleServices>();
  if (!modules) return;
  for (Integer i = 0; i < modules->GetModuleCount(); ++i)
    if (const auto group = modules->GetModule(i).Query<hostkit::IWQEProjectGroup>())
      if (const auto project = group->FindProject(FileName)) group->RemoveProject(project);
  // Closing comes after removal from the group. Either module may not have been opened yet,
  // depending on how far creation got, so each is looked up first.
  for (const String& name : {FileName, MainSource})
    if (const auto module = modules->FindModule(name)) module->CloseModule(true);
} catch (...) {
  // The creation's own error is the one the user sees.
}

}  // namespace

// Empty text becomes a null file, which lets the template functions report "no source" simply by
// returning an empty string.
ComPtr<hostkit::IWQEFile> StringToIWQEFile(const String& Text, const String& FileName) {
  return Text.empty() ? nullptr : hostkit::MakeHostFile(FileName, Text);
}

TUnitTestProjectCreator::TUnitTestProjectCreator(const String& ProjectFileName,
                                                 const ComPtr<IUnitTestFramework>& Framework,
                                                 const String& TestRunnerName)
    : FProjectFileName(ProjectFileName), FTestRunnerName(TestRunnerName), FTestFramework(Framework) {}

String TUnitTestProjectCreator::GetPersonality() {
  return EngineValue(FTestFramework, &IUnitTestFramework::Get_Personality);
}

// The framework is tested first because GetPersonality reads from it. C++ projects do not show
// their source.
bool TUnitTestProjectCreator::GetShowSource() {
  return FTestFramework && GetPersonality() != kCppPersonality;
}

String TUnitTestProjectCreator::GetMainSourceTemplate() {
  const auto options = EngineValue(FTestFramework, &IUnitTestFramework::Get_ProjectTemplateOptions);
  return EngineValue(options, &IUnitTestProjectTemplateOptions::Get_MainSourceTemplate);
}

// Returns null when the framework names no main source template. The runner and framework names go
// in as values, so one template can serve several runners.
ComPtr<hostkit::IWQEFile> TUnitTestProjectCreator::GetSource() {
  const String templateName = GetMainSourceTemplate();
  if (templateName.empty()) return nullptr;
  const String text =
      ExpandTemplate(templateName, {{u"ProjectName", GetBaseName()},
                                    {u"ProjectType", FProjectType},
                                    {u"TestRunner", FTestRunnerName},
                                    {u"TestFramework", EngineValue(FTestFramework, &IUnitTestFramework::Get_Name)}});
  // The project's main source is its ".mqr" module.
  return hostkit::MakeHostFile(rtl::ChangeFileExt(FProjectFileName, u".mqr"), text);
}

// Applies the framework's needs to the project: references, search path and output folder first,
// then the optional personality setup, and last what the chosen runner asks for.
void TUnitTestProjectCreator::CreateMainSource(const ComPtr<IWQEProject>& Project) {
  const String dir = ExpandProgIDToPath(EngineValue(FTestFramework, &IUnitTestFramework::Get_Location));
  AddReferencesToProject(Project, FTestFramework);
  AddSearchPathToProject(Project, FTestFramework);
  SetProjectUnitOutputDir(Project, u".");
  const auto options = EngineValue(FTestFramework, &IUnitTestFramework::Get_ProjectTemplateOptions);
  // Setup runs only if the framework wants it, the host has personality services and the
  // personality has the setup trait. If one of these is absent the step is skipped without an
  // error.
  if (EngineValue(options, &IUnitTestProjectTemplateOptions::Get_NeedsPersonalitySetup))
    if (const auto personalities = hostkit::QuorvanIDEServices.Query<hostkit::IWQEPersonalityServices>())
      if (const auto trait = personalities->GetPersonalityTrait(GetPersonality(), hostkit::IWQEProjectSetupTrait::IID)
                                 .Query<hostkit::IWQEProjectSetupTrait>())
        trait->SetupProject(Project.get());
  ComPtr<IUnitTestRunner> runner;
  OleCheck(FTestFramework->FindRunner(FTestRunnerName, runner));
  // An unknown runner is not an error. The project keeps the framework settings made above and
  // simply gets no runner settings.
  if (!runner) return;
  const String application = EngineValue(runner, &IUnitTestRunner::Get_HostApplication);
  // Each of the runner's three settings is optional, and an empty string leaves the project as it
  // is.
  if (!application.empty())
    SetProjectHostApplication(
        Project,
        AssemblePath({dir, EngineValue(FTestFramework, &IUnitTestFramework::Get_RunnerDir), application}, 2, false));
  const String define = EngineValue(runner, &IUnitTestRunner::Get_ConditionalDefine);
  if (!define.empty()) AddConditionalDefineToProject(Project, define);
  const String unitDir = EngineValue(runner, &IUnitTestRunner::Get_UnitDir);
  // The two parts are joined as they are, so the delimiter between them has to come from one of
  // them.
  if (!unitDir.empty()) AddUnitDirToProject(Project, dir + unitDir);
}

// Checks the name, creates the project through a creator and records the test settings. It throws
// on a taken name or a failed step, and the caller shows the error.
void CreateUnitTestProject(const ComPtr<IWQEProject>& SourceProject, const String& ProjectName, const String& Folder,
                           bool AddToProjectGroup, const ComPtr<IUnitTestFramework>& Framework,
                           const String& RunnerName) {
  const String name = rtl::IncludeTrailingPathDelimiter(Folder) + ProjectName;
  // The check uses the path without an extension, for example Test\AppTests, and comes before the
  // folder is made, so a refused name leaves no trace.
  if (ProjectExists(name)) throw rtl::Exception(SProjectExists, {name});
  const auto options = EngineValue(Framework, &IUnitTestFramework::Get_ProjectTemplateOptions);
  String extension = EngineValue(options, &IUnitTestProjectTemplateOptions::Get_ProjectFileExtension);
  // A framework that gives no extension gets .kvwproj, so AppTests becomes AppTests.kvwproj.
  if (extension.empty()) extension = u".kvwproj";
  const String projectFile = name + extension;
  rtl::ForceDirectories(hostkit::MapHostPath(Folder));
  ComPtr<hostkit::IWQEProjectCreator> creator(
      rtl::MakeInterfaced<TUnitTestProjectCreator>(projectFile, Framework, RunnerName));
  const String personality = EngineValue(Framework, &IUnitTestFramework::Get_Personality);
  const auto service = hostkit::QuorvanIDEServices.Query<hostkit::IWQETestProjectService>();
  // The host's service may replace the creator by a wrapper around it, but not for C++. The second
  // argument is false for the GUI runner and true for other names, such as Console.
  if (personality != kCppPersonality && service) {
    ComPtr<hostkit::IWQEProjectCreator> wrapped;
    OleCheck(
        service->WrapProjectCreator(creator, RunnerName != u"GUI", 0, 0, u"$(KVW)\\source\\testkit\\src", wrapped));
    creator = wrapped;
  }
  // Nothing of a creation that fails half way stays behind, so the user can
  // try again under the same name.
  const rtl::TScopeFail discard([&] { DiscardProject(projectFile, rtl::ChangeFileExt(projectFile, u".mqr")); });
  // The choice is handed to the host separately from the creator, so it has to be set before the
  // project is created.
  hostkit::SetNewProjectJoinsGroup(AddToProjectGroup);
  const ComPtr<IWQEProject> project = hostkit::CreateMSBProject(
      creator, personality, EngineValue(options, &IUnitTestProjectTemplateOptions::Get_ProjectTemplate), false);
  // A C++ test project is a plain program, built on no class library.
  if (personality == kCppPersonality)
    if (const auto custom = project.Query<hostkit::ICustomProject>()) custom->SetFrameworkType(u"None");
  // This still lies within the scope of the discard guard, so a project whose settings cannot be
  // written is removed too. Until this call the project does not carry its source project,
  // framework and runner as settings.
  AssignTestProjectSettings(project, SourceProject, EngineValue(Framework, &IUnitTestFramework::Get_Name), RunnerName);
}

// The test project is looked up once, here, from the file name in the properties. The lookup uses
// the parameter and not the member, so it does not depend on the order in which members are
// initialized.
TUnitTestModuleCreator::TUnitTestModuleCreator(const ComPtr<IUnitTestProperties>& TestProperties,
                                               const ComPtr<IClassDeclCollection>& ClassDeclList)
    : FProject(GetWQEProject(EngineValue(TestProperties, &IUnitTestProperties::Get_TestProject))),
      FTestProperties(TestProperties),
      FClassDeclList(ClassDeclList) {}

String TUnitTestModuleCreator::GetImplFileName() {
  return EngineValue(FTestProperties, &IUnitTestProperties::Get_TestUnitFileName);
}

// The test project is given as owner, which is how the new unit is placed in it.
ComPtr<IWQEModule> TUnitTestModuleCreator::GetOwner() {
  return FProject;
}

// Only the module name is used. Without a usable framework the text is empty and the host receives
// a null file.
ComPtr<hostkit::IWQEFile> TUnitTestModuleCreator::NewImplSource(const String& ModuleIdent, const String&,
                                                                const String&) {
  return StringToIWQEFile(NewImplSourceAsString(ModuleIdent));
}

// Formats one registration per enabled class, with the framework's prefix and suffix around the
// class name. As an example, the format Reg(%s); with prefix Test and classes A and B gives
// Reg(TestA); and Reg(TestB); on two lines.
String TUnitTestModuleCreator::GetTestRegisterCode(const ComPtr<IUnitTestFramework>& Framework) {
  const String format = EngineValue(Framework, &IUnitTestFramework::Get_RegisterFormat);
  if (format.empty()) return String();
  const String prefix = EngineValue(Framework, &IUnitTestFramework::Get_TestCasePrefix);
  const String suffix = EngineValue(Framework, &IUnitTestFramework::Get_TestCaseSuffix);
  String code;
  for (const auto& item : EnabledClasses(FClassDeclList)) {
    // The break goes between entries only. The first entry takes its indentation from the place in
    // the template where the code is inserted, and later ones get two spaces.
    if (!code.empty()) code += u"\r\n  ";
    code += rtl::Format(format, {prefix + NameOf(item) + suffix});
  }
  return code;
}

String TUnitTestModuleCreator::NewImplSourceAsString(const String& ModuleIdent) {
  const auto& props = FTestProperties;
  const auto framework = EngineValue(props, &IUnitTestProperties::Get_FrameworkObject);
  // A unit's template is found under the framework's own name, unlike a project's main source,
  // whose template name comes from the options.
  const String templateName = framework ? EngineValue(framework, &IUnitTestFramework::Get_Name) : String();
  if (templateName.empty()) return String();
  const String unitUnderTest = EngineValue(props, &IUnitTestProperties::Get_UnitUnderTest);
  const String personality = EngineValue(props, &IUnitTestProperties::Get_OutputPersonality);
  // Values are text, so the flag is passed as true or false. UnitName and Namespace both receive
  // the module name, leaving each template to use the one that suits its language.
  const TTemplateValues values = {
      {u"GenerateHeaderComment",
       EngineValue(props, &IUnitTestProperties::Get_GenerateHeaderComment) ? u"true" : u"false"},
      {u"DefaultExtension", EngineValue(props, &IUnitTestProperties::Get_DefaultExtension)},
      {u"FileName", EngineValue(props, &IUnitTestProperties::Get_TestUnitFileName)},
      {u"TestFramework", EngineValue(props, &IUnitTestProperties::Get_TestFramework)},
      {u"OutputPersonality", personality},
      {u"TestProject", EngineValue(props, &IUnitTestProperties::Get_TestProject)},
      {u"UnitUnderTest", unitUnderTest},
      {u"NameOfUnitUnderTest", rtl::ExtractFileName(unitUnderTest)},
      {u"TestCaseBaseClass", EngineValue(framework, &IUnitTestFramework::Get_TestCaseBaseClass)},
      {u"TestCasePrefix", EngineValue(framework, &IUnitTestFramework::Get_TestCasePrefix)},
      {u"TestCaseSuffix", EngineValue(framework, &IUnitTestFramework::Get_TestCaseSuffix)},
      {u"UnitName", ModuleIdent},
      {u"Namespace", ModuleIdent},
      {u"RegisterCode", GetTestRegisterCode(framework)},
  };
  // C++ units are expanded from the plain values alone, without the class collection. RegisterCode
  // is still among those values.
  if (personality == kCppPersonality) return ExpandTemplate(templateName, values);
  hostkit::THostCollection classes;
  for (const auto& item : EnabledClasses(FClassDeclList)) {
    hostkit::TPropertyValues entry;
    entry.Values[u"Name"] = NameOf(item);
    // Methods nest inside their class entry, so the template can loop over classes and, within
    // each, over methods. Disabled classes are left out together with their methods, whatever
    // state those are in.
    entry.Collections[u"Methods"] = MethodEntries(item);
    classes.push_back(std::move(entry));
  }
  return ExpandTemplate(templateName, values, u"TestClasses", classes);
}

ComPtr<IWQEModule> CreateUnitTestCaseModule(const ComPtr<IUnitTestProperties>& TestProperties,
                                            const ComPtr<IClassDeclCollection>& Classes) {
  return hostkit::CreateModule(rtl::MakeInterfaced<TUnitTestModuleCreator>(TestProperties, Classes));
}

namespace unittestcreators {
// Releases the shared expander and its folder. A later expansion would create the expander anew
// and ask the host for the folder again.
void Finalize() {
  GExpander = nullptr;
  GTemplateFolder.clear();
}
}  // namespace unittestcreators

}  // namespace probewiz
