/*
 * Connects the host's source modules to the HTML designer. The gauntlet handlers look at a
 * module's file name and attach handler objects, which the module then keeps; the base handler
 * passes the host-wide events of its own file to the command form, and THtmModuleHandler adds a
 * Design view frame made on first use. Text goes from the source editor into that frame in
 * DesignerActivating and ReloadFile, and back in FlushDesigner, which runs before a save.
 * Destroyed has to run while the module is still there, because it takes back the handler's
 * registrations through it.
 */
#include "html/designer/htmlmodule.h"

#include <array>

#include "html/designer/htmlcommandform.h"
#include "html/designer/htmldesignerframe.h"
#include "html/designer/htmlerrorlist.h"
#include "html/designer/htmlframedrop.h"
#include "html/designer/htmlinspector.h"
#include "html/designer/htmlpalettecontexts.h"
#include "html/designer/htmlregions.h"
#include "html/designer/htmlstructure.h"
#include "html/designer/htmlutil_editor.h"
#include "html/designer/options/htmldesigneroptions.h"
#include "platform/hostkit/core/host.h"
#include "platform/hostkit/core/moduleevents.h"
#include "platform/hostkit/core/services.h"
#include "platform/hostkit/core/toolpalette.h"
#include "platform/hostkit/ide/designerevents.h"
#include "platform/hostkit/ide/editorservices.h"
#include "platform/hostkit/ide/editorsubviews.h"
#include "platform/hostkit/ide/markuplangmanager.h"
#include "platform/rtl/fileutils.h"

namespace markdesk {

namespace {

const std::array<const char16_t*, 4> kImageFileExts = {u".jpg", u".gif", u".png", u".bmp"};

bool HasExtension(const String& FileName, const auto& Extensions) {
  const String ext = rtl::ExtractFileExt(FileName);
  for (const char16_t* candidate : Extensions)
    if (rtl::SameFileName(ext, candidate)) return true;
  return false;
}

hostkit::TSourceModule* AsSourceModule(const ComPtr<hostkit::IWQEModule>& Module) {
  return dynamic_cast<hostkit::TSourceModule*>(Module.get());
}

// The project's own add operation, once per file.
void AddFileToProject(rtl::IInterface* Project, const String& FileName, const String& Text) {
  // A file already in the project is left alone, so a caller may ask again for the same file; a
  // null project or one of another class does nothing.
  auto* project = dynamic_cast<hostkit::TCustomProject*>(Project);
  if (project && !project->FileInProject(FileName)) project->AddModule(FileName, Text);
}

// Owns the handlers while the host works with raw pointers to them, so they must be taken off the
// host's lists before this is emptied. A set html member also means that registration has been
// done.
struct TRegistration {
  std::unique_ptr<THtmGauntletHandler> html;
  std::unique_ptr<TBaseHtmGauntletHandler> markup;
  std::unique_ptr<TWebFilesOpenHandler> open;
};

TRegistration& Registration() {
  static TRegistration registration;
  return registration;
}

}  // namespace

bool IsImageFile(const String& FileName) {
  return HasExtension(FileName, kImageFileExts);
}

bool IsHTMLFileName(const String& FileName) {
  return HasExtension(FileName, std::array<const char16_t*, 2>{u".htm", u".html"});
}

// The base handler.

template <typename... Is>
TBaseHtmlModuleHandlerOf<Is...>::TBaseHtmlModuleHandlerOf(const ComPtr<hostkit::IWQEModule>& SourceModule)
    : FSourceModule(AsSourceModule(SourceModule)) {
  if (!FSourceModule) return;
  // The events are host-wide and keep this pointer, so every Add here needs its matching Remove in
  // Unsubscribe. Column and line changes share one method.
  hostkit::EvModuleModified.Add({this, &TBaseHtmlModuleHandlerOf::OnModuleModified});
  hostkit::EvEditBufferCaretColumnChange.Add({this, &TBaseHtmlModuleHandlerOf::OnCaretPosChange});
  hostkit::EvEditBufferCaretLineChange.Add({this, &TBaseHtmlModuleHandlerOf::OnCaretPosChange});
  hostkit::EvEditorSwitchViews.Add({this, &TBaseHtmlModuleHandlerOf::OnSwitchViews});
  subscribed_ = true;
  // A file opened for a module that wants it in the project (a new page of
  // a project's) joins the active project.
  const auto test = FSourceModule->OwningModule().template Query<hostkit::IWQEProjectFileTest>();
  hostkit::TProjectGroup* group = hostkit::MainProjectGroup();
  if (test && test->Test() && group) AddFileToProject(group->GetActiveProject().get(), FileName(), String());
}

template <typename... Is>
TBaseHtmlModuleHandlerOf<Is...>::~TBaseHtmlModuleHandlerOf() {
  // Covers a handler that goes without Destroyed; after Destroyed, subscribed_ is already false
  // and this does nothing.
  Unsubscribe();
}

template <typename... Is>
void TBaseHtmlModuleHandlerOf<Is...>::Unsubscribe() {
  if (!subscribed_) return;
  hostkit::EvModuleModified.Remove({this, &TBaseHtmlModuleHandlerOf::OnModuleModified});
  hostkit::EvEditBufferCaretColumnChange.Remove({this, &TBaseHtmlModuleHandlerOf::OnCaretPosChange});
  hostkit::EvEditBufferCaretLineChange.Remove({this, &TBaseHtmlModuleHandlerOf::OnCaretPosChange});
  hostkit::EvEditorSwitchViews.Remove({this, &TBaseHtmlModuleHandlerOf::OnSwitchViews});
  subscribed_ = false;
}

template <typename... Is>
void TBaseHtmlModuleHandlerOf<Is...>::Destroyed() {
  // Unsubscribing comes first, so that no event reaches a handler whose source module is already
  // null.
  Unsubscribe();
  FSourceModule = nullptr;
  // The inspector lets go of the designer's rows (another designer's stay).
  if (IHTMLCommandForm* commands = HTMLCommandForm();
      commands && commands->PropInspServices() &&
      dynamic_cast<THTMLSelection*>(commands->PropInspServices()->GetSelection().get()))
    commands->GetHTMLSelectionManager()->ClearPropertyInspector(commands->PropInspServices());
  // The markup errors shown were this module's or stale.
  ClearHTMLErrorMgr();
}

// The module's events reach the designer commands for this module only,
// with the code editor's view as their sender when that view is on top
// (the host's events carry the file name).

template <typename... Is>
void TBaseHtmlModuleHandlerOf<Is...>::OnModuleModified(const String& Name) {
  // A change made in the Design view comes this way too: DoModified fires the event with this
  // module's file name.
  if (IHTMLCommandForm* form = HTMLCommandForm(); form && rtl::SameFileName(Name, FileName()))
    form->ModuleChanged(TopEditViewOf(Name), Name);
}

template <typename... Is>
void TBaseHtmlModuleHandlerOf<Is...>::OnCaretPosChange(const String& Name) {
  if (IHTMLCommandForm* form = HTMLCommandForm(); form && rtl::SameFileName(Name, FileName()))
    form->EditorCaretPosChange(TopEditViewOf(Name));
}

template <typename... Is>
void TBaseHtmlModuleHandlerOf<Is...>::OnSwitchViews(const String& Name) {
  if (IHTMLCommandForm* form = HTMLCommandForm(); form && rtl::SameFileName(Name, FileName()))
    form->SwitchViews(TopEditViewOf(Name));
}

// Folding regions, when the user wants them, and error marks come from the
// region parser.
template <typename... Is>
hostkit::TWQERegions TBaseHtmlModuleHandlerOf<Is...>::GetRegions(const String& Name) {
  if (!HTMLDesignerAddInOptions || !HTMLDesignerAddInOptions->DesignerCodeFolding->Value()) return {};
  return HtmlRegionParser().GetRegions(Name);
}

template <typename... Is>
hostkit::TWQEErrors TBaseHtmlModuleHandlerOf<Is...>::GetErrors(const String& Name) {
  return HtmlRegionParser().GetErrors(Name);
}

// The template's members are defined in this source file, so each list of interfaces used
// elsewhere needs its instantiation here, or the program does not link.
template class TBaseHtmlModuleHandlerOf<hostkit::ide::IWQENotifier>;
template class TBaseHtmlModuleHandlerOf<hostkit::ide::IWQEModuleNotifier, IHTMLDesignerModule, IHtmUpdater,
                                        IViewInBrowserModule, IAddToRepositoryModule>;

// The HTML handler.

THtmModuleHandler::THtmModuleHandler(const ComPtr<hostkit::IWQEModule>& SourceModule)
    : TBaseHtmlModuleHandlerOf(SourceModule) {
  if (FSourceModule) {
    // The same pointer goes on two lists. The handler list keeps the object alive after
    // THtmGauntletHandler drops its own pointer; the notifier list returns the index that
    // Destroyed needs to take it off again.
    const ComPtr<rtl::IInterface> self(static_cast<hostkit::ide::IWQEModuleNotifier*>(this));
    FSourceModule->AddModuleHandler(self);
    FNotifierIndex = FSourceModule->AddModuleNotifier(self);
  }
  // The first activation has to load the page, as the frame starts without it.
  FDesignerReloadNeeded = true;
}

THtmModuleHandler::~THtmModuleHandler() = default;

void THtmModuleHandler::Destroyed() {
  ComPtr<hostkit::IWQEToolPaletteServices> palette;
  if (rtl::Supports(hostkit::QuorvanIDEServices, &palette)) palette->RemoveToolPaletteContext(sHTMLEditorActiveContext);
  // This needs FSourceModule, which the base class's Destroyed sets to null, so the base call
  // comes last. The index becomes -1 so that a second run removes nothing.
  if (FNotifierIndex >= 0 && FSourceModule) FSourceModule->RemoveModuleNotifier(FNotifierIndex);
  FNotifierIndex = -1;
  // reset clears the pointer before it deletes the frame, so FOnFrameDestroy finds no match and
  // does not release anything.
  FHTMLDesignerFrame.reset();
  TBaseHtmlModuleHandlerOf::Destroyed();
}

THTMLEditorFrame* THtmModuleHandler::GetHTMLEditor() {
  if (!FHTMLDesignerFrame) {
    FHTMLDesignerFrame = std::make_unique<THTMLEditorFrame>(nullptr);
    // A frame freed by someone else is forgotten; the handler's own reset
    // has let go of it already.
    FHTMLDesignerFrame->FOnFrameDestroy = [this](rtl::TObject* Frame) {
      // release gives up ownership without deleting: the frame is already being destroyed, and
      // reset would delete it a second time.
      if (FHTMLDesignerFrame.get() == Frame) (void)FHTMLDesignerFrame.release();
    };
    FHTMLDesignerFrame->FOnModified = [this](rtl::TObject*) { DoModified(); };
  }
  return FHTMLDesignerFrame.get();
}

void THtmModuleHandler::DesignerActivating() {
  // The page's designer is now the active one, of no component root.
  hostkit::EvRootActivated.Fire(static_cast<IHTMLDesignerModule*>(this), nullptr);
  if (FSourceModule) FSourceModule->MarkActive(true);
  THTMLEditorFrame* frame = GetHTMLEditor();
  // User mode has to equal the module's read-only state. When a module has become read-only since
  // the last activation, ReadOnly is true and UserMode false: the mode is switched to true first,
  // and the page is then loaded under it.
  if (FSourceModule && FSourceModule->ReadOnly() != frame->WebBrowserEx1->UserMode()) {
    FDesignerReloadNeeded = true;
    frame->WebBrowserEx1->SetUserMode(FSourceModule->ReadOnly());
  }
  if (FDesignerReloadNeeded) {
    frame->LoadHTMLIntoDesigner(GetSourceEditor(), 0);
    // Cleared after the load, so a load that throws leaves the flag set and the next activation
    // tries again.
    FDesignerReloadNeeded = false;
  }
}

void THtmModuleHandler::DoModified() {
  // The flag is put back after the event, whatever its listeners do to it. An edit made in the
  // designer therefore does not make the designer reload its own page, while a reload that was
  // already due stays due.
  const bool reloadNeeded = FDesignerReloadNeeded;
  if (FSourceModule) {
    FSourceModule->SetModified(true);
    hostkit::EvModuleModified.Fire(FSourceModule->FileName());
  }
  FDesignerReloadNeeded = reloadNeeded;
}

bool THtmModuleHandler::FlushDesigner() {
  if (!FHTMLDesignerFrame) return true;
  // On failure the frame keeps its modified state, and BeforeSave aborts the save on the false
  // result.
  if (!FHTMLDesignerFrame->LoadHTMLIntoCodeEditor(*this, false, FHTMLDesignerFrame->WriteOffset())) return false;
  FHTMLDesignerFrame->ClearModified();
  return true;
}

// A page the buffer does not hold stops the save (the failure was shown):
// the file is not written and the module stays modified.
void THtmModuleHandler::BeforeSave() {
  if (!FlushDesigner()) rtl::Abort();
}

void THtmModuleHandler::AfterSave() {
  if (FHTMLDesignerFrame) FHTMLDesignerFrame->ClearModified();
}

void THtmModuleHandler::ReloadFile() {
  // Loads at once, without waiting for the next activation. With no frame made yet, the first
  // activation loads the text anyway.
  if (FHTMLDesignerFrame) FHTMLDesignerFrame->LoadHTMLIntoDesigner(GetSourceEditor(), 0);
}

ComPtr<hostkit::IWQEEditReader> THtmModuleHandler::CreateReader() {
  const ComPtr<hostkit::IWQESourceEditor> editor = GetSourceEditor();
  return editor ? editor->CreateReader() : nullptr;
}

ComPtr<hostkit::IWQEEditWriter> THtmModuleHandler::CreateWriter() {
  const ComPtr<hostkit::IWQESourceEditor> editor = GetSourceEditor();
  return editor ? editor->CreateUndoableWriter() : nullptr;
}

ComPtr<hostkit::IWQESourceEditor> THtmModuleHandler::GetSourceEditor() {
  if (!FSourceModule) return nullptr;
  // Null when the module's first file editor is not a source editor; CreateReader and CreateWriter
  // pass that null on to their callers.
  return FSourceModule->GetModuleFileEditor(0).Query<hostkit::IWQESourceEditor>();
}

String THtmModuleHandler::GetDefaultEditViewName(const String&) {
  if (!HTMLDesignerAddInOptions) return String();
  // A true option selects the code view, which goes by the file's name; a false one selects the
  // Design view.
  return HTMLDesignerAddInOptions->GetDefaultEditorView() ? FileName() : sHTMLDesignerViewName;
}

void THtmModuleHandler::ExecutePaletteItem(const ComPtr<hostkit::IWJEPaletteItem>& Item) {
  if (FHTMLDesignerFrame) FHTMLDesignerFrame->ExecutePaletteItem(Item);
}

ComPtr<hostkit::IWQEModuleExplorer> THtmModuleHandler::GetExplorerController() {
  return ComPtr<hostkit::IWQEModuleExplorer>(&HTMLModuleExplor());
}

hostkit::TDocModule* THtmModuleHandler::GetEditBuffer() {
  return FSourceModule ? hostkit::FindDocModule(FileName()) : nullptr;
}

void THtmModuleHandler::AddToProject(const ComPtr<hostkit::ICustomProject>& Project, const String& Text) {
  if (FSourceModule) AddFileToProject(Project.get(), FileName(), Text);
}

// The page's outside viewer is the Design view of the window that shows
// it.
bool THtmModuleHandler::ShowExternalViewer() {
  hostkit::TEditWindow* window = FSourceModule ? hostkit::ModuleEditWindow(FileName()) : nullptr;
  return window && hostkit::ShowEditorSubView(*window, Context(), sHTMLDesignerViewName);
}

ComPtr<IViewInBrowserProject> THtmModuleHandler::BrowserProject() {
  // The count is checked before owner 0 is asked for. Only that first owner decides: a page
  // without an owner makes CanViewInBrowser and CanViewWith answer false, and ViewInBrowser and
  // ViewWith do nothing.
  if (!FSourceModule || FSourceModule->GetOwnerModuleCount() == 0) return nullptr;
  return FSourceModule->GetOwnerModule(0).Query<IViewInBrowserProject>();
}

bool THtmModuleHandler::CanViewInBrowser() {
  bool busy = false;
  const auto project = BrowserProject();
  return project && project->CanViewInBrowser(FileName(), busy);
}

void THtmModuleHandler::ViewInBrowser() {
  if (const auto project = BrowserProject()) project->ViewInBrowser(FileName());
}

bool THtmModuleHandler::CanViewWith() {
  bool busy = false;
  const auto project = BrowserProject();
  return project && project->CanViewWith(FileName(), busy);
}

void THtmModuleHandler::ViewWith() {
  if (const auto project = BrowserProject()) project->ViewWith(FileName());
}

bool THtmModuleHandler::CanAddToRepository() {
  if (!FSourceModule || FSourceModule->GetOwnerModuleCount() == 0) return false;
  const auto project = FSourceModule->GetOwnerModule(0).Query<IAddToRepositoryProject>();
  return project && project->CanAddToRepository(ComPtr<hostkit::IWQEModule>(FSourceModule.get()));
}

void THtmModuleHandler::AddToRepository() {
  if (!FSourceModule || FSourceModule->GetOwnerModuleCount() == 0) return;
  if (const auto project = FSourceModule->GetOwnerModule(0).Query<IAddToRepositoryProject>())
    project->AddToRepository(ComPtr<hostkit::IWQEModule>(FSourceModule.get()));
}

// The errors handler.

THTMLModuleErrors::THTMLModuleErrors(const ComPtr<hostkit::IWQEModule>& SourceModule) : FModule(SourceModule) {
  // Joining the module's handler list keeps this object alive; without a source module nothing
  // here takes hold of it.
  if (hostkit::TSourceModule* module = AsSourceModule(SourceModule))
    module->AddModuleHandler(ComPtr<rtl::IInterface>(static_cast<hostkit::ide::IWQENotifier*>(this)));
}

hostkit::TWQEErrors THTMLModuleErrors::GetErrors(const String& FileName) {
  return HtmlRegionParser().GetErrors(FileName);
}

// Opening and attaching.

bool TWebFilesOpenHandler::CanOpen(const String&, const String& FileName) {
  return IsHTMLFileName(FileName);
}

ComPtr<hostkit::IWQEModule> TWebFilesOpenHandler::FileOpen(const String&, const String& FileName,
                                                           const ComPtr<hostkit::IWQEModule>& Owner, bool Show) {
  ComPtr<hostkit::IWQEModuleServices> services;
  if (!rtl::Supports(hostkit::QuorvanIDEServices, &services)) return nullptr;
  // A file that is already open is found by name and returned as it is, so one file does not get
  // two modules; Owner matters just for a module opened here.
  ComPtr<hostkit::IWQEModule> module = services->FindModule(FileName);
  if (!module) module = hostkit::OpenSourceModule(FileName, Owner);
  if (module && Show) module->Show();
  return module;
}

void TWebFilesOpenHandler::GetFilters(rtl::TStrings& List, bool ProjectOnly) {
  if (!ProjectOnly) List.AddObject(sWebOpenFilter, nullptr);
}

void THtmGauntletHandler::AttachHandler(const ComPtr<hostkit::IWQEModule>& Module) {
  if (!IsHTMLFileName(Module->GetFileName()) || !AsSourceModule(Module)) return;
  // The module keeps both: they live as long as it does.
  rtl::MakeInterfaced<THtmModuleHandler>(Module);
  rtl::MakeInterfaced<THTMLModuleErrors>(Module);
}

// The name test mirrors THtmGauntletHandler's: page.htm is left to that handler, so no module gets
// both kinds.
void TBaseHtmGauntletHandler::AttachHandler(const ComPtr<hostkit::IWQEModule>& Module) {
  // The other markup files are those the host reads as markup.
  if (IsHTMLFileName(Module->GetFileName()) || !AsSourceModule(Module)) return;
  if (!hostkit::MarkupLanguageManager().AcceptsFileName(Module->GetFileName())) return;
  // Not on the module's handler list: the module owns it as a handler so
  // that it lives, and takes back its subscriptions, with the module.
  const auto handler = rtl::MakeInterfaced<TBaseHtmlModuleHandler>(Module);
  AsSourceModule(Module)->AddModuleHandler(
      ComPtr<rtl::IInterface>(static_cast<hostkit::ide::IWQENotifier*>(handler.get())));
}

void RegisterHtmlModuleHandlers() {
  TRegistration& registration = Registration();
  if (registration.html) return;
  registration.html = std::make_unique<THtmGauntletHandler>();
  registration.markup = std::make_unique<TBaseHtmGauntletHandler>();
  hostkit::ModuleHandlerGauntlet().Add(registration.html.get(), 1000);
  hostkit::ModuleHandlerGauntlet().Add(registration.markup.get(), 1000);
  registration.open = std::make_unique<TWebFilesOpenHandler>();
  hostkit::RegisterFileOpenHandler(registration.open.get());
}

namespace {

// Lets Handler of Doc go when it is of class T: it takes back what it holds
// and leaves the module.
template <class T>
bool DetachHandler(hostkit::TDocModule& Doc, const ComPtr<rtl::IInterface>& Handler) {
  T* handler = dynamic_cast<T*>(Handler.get());
  if (handler == nullptr) return false;
  // Destroyed comes before removal because it still works on the module: THtmModuleHandler takes
  // its notifier off there.
  handler->Destroyed();
  Doc.RemoveModuleHandler(Handler.get());
  return true;
}

// The handlers that open modules got from the designer go with its code;
// the modules stay open as text.
void DetachOpenModuleHandlers() {
  const auto services = hostkit::QuorvanIDEServices.Query<hostkit::IWQEModuleServices>();
  if (!services) return;
  for (Integer i = 0; i < services->GetModuleCount(); ++i) {
    hostkit::TDocModule* doc = hostkit::FindDocModule(services->GetModule(i)->GetFileName());
    if (doc == nullptr) continue;
    // The list is copied because RemoveModuleHandler changes it during the walk; the copy's
    // references also keep each handler alive until its Destroyed and removal are done.
    const std::vector<ComPtr<rtl::IInterface>> handlers = doc->ModuleHandlers();
    for (const ComPtr<rtl::IInterface>& handler : handlers) {
      if (DetachHandler<THtmModuleHandler>(*doc, handler)) continue;
      if (DetachHandler<TBaseHtmlModuleHandler>(*doc, handler)) continue;
      DetachHandler<THTMLModuleErrors>(*doc, handler);
    }
  }
}

}  // namespace

void UnRegisterHtmlModuleHandlers() {
  TRegistration& registration = Registration();
  if (!registration.html) return;
  // New modules must stop getting handlers before the open ones lose theirs, so the host's lists
  // are cleared first.
  hostkit::UnregisterFileOpenHandler(registration.open.get());
  hostkit::ModuleHandlerGauntlet().Remove(registration.markup.get());
  hostkit::ModuleHandlerGauntlet().Remove(registration.html.get());
  // Assigning an empty registration deletes the handlers, which the host no longer points to, and
  // clears html so that RegisterHtmlModuleHandlers can run again.
  registration = TRegistration();
  DetachOpenModuleHandlers();
}

}  // namespace markdesk
