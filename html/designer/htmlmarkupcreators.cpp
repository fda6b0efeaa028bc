/*
 * Turns web file templates into open modules of the host. A chosen item asks GetCreator for a
 * creator, and CreateSourceModule takes the file name and the expanded text from it, opens a
 * source module and enters the file in the creator's project. The template engine and its folder
 * are set up together by the first expansion and dropped by Finalize. Gallery items and container
 * creators are registered and taken back in pairs of functions, so both halves have to name the
 * same identifiers and objects.
 */
#include "html/designer/htmlmarkupcreators.h"

#include <utility>

#include "html/designer/htmlcontainer.h"
#include "platform/hostkit/core/defaultview.h"
#include "platform/hostkit/core/filefilters.h"
#include "platform/hostkit/core/host.h"
#include "platform/hostkit/core/hostpaths.h"
#include "platform/hostkit/core/sourcemodule.h"
#include "platform/rtl/cmdline.h"
#include "platform/rtl/fileutils.h"
#include "platform/rtl/format.h"
#include "platform/rtl/sysutils.h"
#include "platform/rtl/utf8.h"

namespace markdesk {

namespace {

ComPtr<hostkit::IWQETemplateExpander> GExpertFilter;
String GMarkupFolder;
ComPtr<hostkit::IContainerCreator> GHTMLTool;
ComPtr<hostkit::IContainerCreator> GWebFilesTool;

// Caption is a reference into the header's inline strings, so a row built on a temporary string
// would be left dangling once the table is copied.
struct TGalleryEntry {
  const String& Caption;
  const char16_t* Description;
  const char16_t* Identifier;
  hostkit::TNewTemplateClass ItemClass;
};

// Each call builds a new table: registering moves the item classes out of its copy, and
// unregistering needs the identifiers alone.
std::vector<TGalleryEntry> GalleryTable() {
  return {
      {sHTMLPageCaption, u"NewHTMLPage", u"NewHTMLPage", hostkit::NewTemplateClass<TNewHTMLPage>()},
      {sStyleSheetCaption, u"NewCSS", u"StyleSheet", hostkit::NewTemplateClass<TNewStyleSheet>()},
      {sXMLCaption, u"NewXML", u"XMLPage", hostkit::NewTemplateClass<TNewXML>()},
      {sSchemaCaption, u"NewSchema", u"XMLSchema", hostkit::NewTemplateClass<TNewSchema>()},
      {sXSLTCaption, u"NewXSLT", u"XSLT", hostkit::NewTemplateClass<TNewXSLT>()},
      {sJavaScriptCaption, u"NewJS", u"JavaScript", hostkit::NewTemplateClass<TNewJavaScript>()},
      {sXSLCaption, u"NewXSL", u"XSLStylesheet", hostkit::NewTemplateClass<TNewXSL>()},
      {sWMLCaption, u"NewWML", u"NewWML", hostkit::NewTemplateClass<TNewWML>()},
  };
}

ComPtr<hostkit::IWQEModule> CurrentModule() {
  const auto modules = hostkit::QuorvanIDEServices.Query<hostkit::IWQEModuleServices>();
  return modules ? modules->CurrentModule() : nullptr;
}

// The new file as a source module of the host, as a file the user opens is
// one: the module handlers of source modules take it (a page gets its
// Design view). Owner is the module it was made for; the creator's project
// gets the file.
ComPtr<hostkit::IWQEModule> CreateSourceModule(const ComPtr<hostkit::IWQEModuleCreator>& Creator,
                                               const ComPtr<hostkit::IWQEModule>& Owner) {
  hostkit::THost* host = hostkit::RunningHost();
  if (!host) throw rtl::Exception(u"No host to create the module in");
  const String fileName = Creator->GetImplFileName();
  // The suggested name goes without folder and extension, 无标题1.htm as 无标题1; TMarkupSourceCreator
  // ignores it. A template that fails to expand throws here, before a module exists or the project
  // is touched.
  const ComPtr<hostkit::IWQEFile> source =
      Creator->NewImplSource(rtl::ChangeFileExt(rtl::ExtractFileName(fileName), u""), String(), String());
  const auto module = rtl::MakeInterfaced<hostkit::TSourceModule>(
      fileName, source ? rtl::StringToUtf8(source->GetSource()) : std::string());
  // The owner is set before the module is opened because the HTML module handler's constructor
  // reads OwningModule to decide whether the file joins the active project.
  module->SetOwningModule(Owner);
  host->Modules().OpenModule(ComPtr<hostkit::IWQEModule>(module.get()));
  // With no owner, or one that is not a TCustomProject, the module is opened and no project gets
  // the file.
  if (const auto owner = Creator->GetOwner())
    if (auto* project = dynamic_cast<hostkit::TCustomProject*>(owner.Query<hostkit::IWQEProject>().get()))
      project->AddModule(fileName, String());
  return ComPtr<hostkit::IWQEModule>(module.get());
}

}  // namespace

String ExpandMarkupTemplate(const String& TemplateName, const std::vector<TMarkupParameter>& Parameters) {
  if (!GExpertFilter) {
    GExpertFilter = hostkit::CreateTemplateExpander();
    const auto services = hostkit::QuorvanIDEServices.Query<hostkit::IWQEServices>();
    // Without the host's services the folder of the running program stands in. A bin directory
    // C:\Host\Bin gives C:\Host\Bin\Markup\, ready to have a template name appended.
    const String bin = services ? services->GetBinDirectory() : rtl::ExtractFileDir(rtl::ExeName());
    GMarkupFolder = rtl::IncludeTrailingPathDelimiter(rtl::IncludeTrailingPathDelimiter(bin) + sMarkupFolder);
  } else {
    GExpertFilter->Reset();
  }
  // Values are set after the reset, so that ProductName of an HTML page is not carried into the
  // next template.
  for (const TMarkupParameter& parameter : Parameters) GExpertFilter->SetValue(parameter.Name, parameter.Value);
  String text;
  if (GExpertFilter->Expand(GMarkupFolder, TemplateName, text) != rtl::S_OK)
    throw rtl::Exception(sMarkupTemplateNotFound, {GMarkupFolder + TemplateName});
  return text;
}

TMarkupSourceCreator::TMarkupSourceCreator(const String& AFileName, const ComPtr<hostkit::IWQEModule>& AProject,
                                           String ATemplate, std::vector<TMarkupParameter> AParameters)
    : FFileName(AFileName), FProject(AProject), FTemplate(std::move(ATemplate)), FParameters(std::move(AParameters)) {}

ComPtr<hostkit::IWQEFile> TMarkupSourceCreator::NewImplSource(const String&, const String&, const String&) {
  return rtl::MakeInterfaced<hostkit::TStringFile>(FFileName, ExpandMarkupTemplate(FTemplate, FParameters));
}

THTMLPageSourceCreator::THTMLPageSourceCreator(const String& AFileName, const ComPtr<hostkit::IWQEModule>& AProject)
    : TMarkupSourceCreator(AFileName, AProject, u"HTMLPageTemplate.htm",
                           {{u"ProductName", sMarkdeskProductName}, {u"ProductVersion", sMarkdeskProductVersion}}) {}

ComPtr<hostkit::IWQEModule> ActiveMarkupProject() {
  hostkit::TProjectGroup* group = hostkit::MainProjectGroup();
  return group ? ComPtr<hostkit::IWQEModule>(group->GetActiveProject()) : nullptr;
}

String NewFileFolder() {
  if (const auto project = ActiveMarkupProject()) return rtl::ExtractFilePath(project->GetFileName());
  return hostkit::StartupDir();
}

String UniqueNewFileName(const String& Pattern) {
  const String folder = NewFileFolder();
  for (Integer n = 1;; ++n) {
    // The folder is added after formatting, so a percent sign in its path is not taken for a
    // placeholder.
    const String name = folder + rtl::Format(Pattern, {n});
    // An unsaved module has no file yet, so the disk check alone could hand out its name twice.
    // With 无标题1.htm on disk and 无标题2.htm open but unsaved, the result is 无标题3.htm.
    if (!rtl::FileExists(hostkit::MapHostPath(name)) && hostkit::FindDocModule(name) == nullptr) return name;
  }
}

void TMarkupTemplateItem::Selected(bool) {
  // FDocModule has to be set before GetCreator runs, since TNewHTMLPage::GetCreator takes the
  // project from it.
  FDocModule = CurrentModule();
  CreateSourceModule(GetCreator(), FDocModule);
}

ComPtr<hostkit::IWQEModuleCreator> TNewHTMLPage::GetCreator() {
  // A page made while a project is current joins that project.
  ComPtr<hostkit::IWQEModule> project = FDocModule.Query<hostkit::IWQEProject>();
  // When the current module is no project itself, the main group's active project takes the page;
  // it may be null, and then no project gets it.
  if (!project) project = ActiveMarkupProject();
  return rtl::MakeInterfaced<THTMLPageSourceCreator>(FileName(), project);
}

ComPtr<hostkit::IWQEModuleCreator> TNewXHTMLPage::GetCreator() {
  return rtl::MakeInterfaced<TXHTMLPageSourceCreator>(FileName(), ActiveMarkupProject());
}

void TNewSimpleMarkupPage::Selected(bool) {
  const ComPtr<hostkit::IWQEModule> module = CreateSourceModule(GetCreator(), CurrentModule());
  // Created runs between opening and showing, so TNewUTF8MarkupPage has set the file filter by the
  // time the default view appears.
  Created(module);
  hostkit::ShowEditorDefaultView(module, false);
}

void TNewUTF8MarkupPage::Created(const ComPtr<hostkit::IWQEModule>& Module) {
  hostkit::TDocModule* doc = hostkit::FindDocModule(Module->GetFileName());
  if (doc == nullptr) return;
  ComPtr<hostkit::IWQEFileFilter> utf8;
  // The search ends at the first filter with the UTF-8 ID; when none has it, the document is given
  // a null filter.
  if (const auto filters = hostkit::QuorvanIDEServices.Query<hostkit::IWQEFileFilterServices>())
    for (Integer i = 0; i < filters->GetFilterCount() && !utf8; ++i)
      if (rtl::SameText(filters->GetFilter(i)->GetIDString(), hostkit::sUTF8FileFilterID)) utf8 = filters->GetFilter(i);
  doc->SetFileFilter(utf8);
}

bool THTMLTool::CanHandle(const String& FileName) {
  const String ext = rtl::ExtractFileExt(FileName);
  return rtl::SameFileName(ext, u".htm") || rtl::SameFileName(ext, u".html");
}

void THTMLTool::DefaultFor(std::vector<String>& List) {
  List.insert(List.end(), {u".htm", u".html"});
}

ComPtr<hostkit::IItemContainer> THTMLTool::CreateContainer(const String& FileName, const String&,
                                                           const ComPtr<hostkit::IProjectItemCreator>& ItemCreator,
                                                           hostkit::TStdContainer* GraphLocation, bool&) {
  if (!ItemCreator) return nullptr;
  return rtl::MakeInterfaced<THTMLContainer>(FileName, GetContainerId(), GraphLocation, ItemCreator.get());
}

void TWebFilesTool::DefaultFor(std::vector<String>& List) {
  List.insert(List.end(), {u".css", u".js", u".xslt", u".xml", u".wml", u".xsd"});
}

void RegisterMarkupGalleryItems() {
  const auto categories = hostkit::GalleryCategoryManager();
  if (!categories) return;
  hostkit::TGalleryCategory* category = categories->AddCategory(sMarkupCategoryID, sMarkupCategoryCaption, nullptr);
  for (TGalleryEntry& entry : GalleryTable())
    hostkit::RegisterNewHandler(category, entry.Caption, entry.Description, entry.Identifier,
                                std::move(entry.ItemClass), true);
}

void UnRegisterMarkupGalleryItems() {
  for (const TGalleryEntry& entry : GalleryTable()) hostkit::UnregisterNewHandler(entry.Identifier);
}

void RegisterMarkupContainers() {
  GHTMLTool = rtl::MakeInterfaced<THTMLTool>();
  GWebFilesTool = rtl::MakeInterfaced<TWebFilesTool>();
  hostkit::ContainerManager().RegisterContainerCreator(GHTMLTool);
  hostkit::ContainerManager().RegisterContainerCreator(GWebFilesTool);
}

void UnRegisterMarkupContainers() {
  // Exchanging with null empties the global before the call, so a second run finds nothing to
  // unregister.
  for (ComPtr<hostkit::IContainerCreator>* tool : {&GHTMLTool, &GWebFilesTool})
    if (*tool) hostkit::ContainerManager().UnregisterContainerCreator(std::exchange(*tool, nullptr));
}

namespace htmlmarkupcreators {

void Finalize() {
  // The engine pointer is what ExpandMarkupTemplate tests, so a later expansion makes a new engine
  // and works out the folder again.
  GExpertFilter = nullptr;
  GMarkupFolder.clear();
}

}  // namespace htmlmarkupcreators

}  // namespace markdesk
