/*
 * Provides the Design tab of the code editor window: a factory registered with the host makes the
 * view frames, and a frame shows the page editor of the module the host displays. Control comes in
 * through the host's events, wired in the constructor. Display brings the module's frame to the
 * front, sets the shared command updater's browser, starts the selection timer and merges the
 * designer's menus; hide stops the timer, returns the menus and detaches the updater. Menus and
 * updater are shared by the views, so a view gives them back only while it still holds them.
 */
#include "html/designer/htmlviewframe.h"

#include "html/designer/htmlcommandform.h"
#include "html/designer/htmldesignerupdater.h"
#include "html/designer/htmlformatmarkup.h"
#include "html/designer/htmlframedrop.h"
#include "html/designer/htmlinspector.h"
#include "html/designer/htmlmodule.h"
#include "html/designer/htmlpalettecontexts.h"
#include "html/designer/htmltageditorform.h"
#include "html/designer/htmlutil.h"
#include "html/designer/htmlutil_editor.h"
#include "html/designer/options/htmldesigneroptions.h"
#include "platform/hostkit/core/modules.h"
#include "platform/hostkit/core/services.h"
#include "platform/hostkit/core/toolpalette.h"
#include "platform/hostkit/ide/codetab.h"
#include "platform/hostkit/ide/editortabs.h"
#include "platform/pantil/actnlist.h"
#include "platform/pantil/controls_dockdrag.h"
#include "platform/rtl/fileutils.h"
#include "platform/rtl/scopeguard.h"
#include "platform/rtl/sysutils.h"

namespace markdesk {

namespace {

// The index the host answered the Design view's registration with; -1.
Integer GDesignerViewIndex = -1;

// The view whose display merged the command form's menus into the host's.
THTMLViewFrame* GMenusMergedBy = nullptr;

pantil::TMenuItem* HostViewMenu(const pantil::TMainMenu& Menu) {
  for (Integer i = 0; i < Menu.Items()->Count(); ++i) {
    pantil::TMenuItem* item = Menu.Items()->Items(i);
    if (rtl::SameText(item->Name(), sHostViewsMenuName) || rtl::SameText(item->Name(), sHostViewMenuName)) return item;
  }
  return nullptr;
}

// Empty when the host offers no palette services; callers test it before use.
ComPtr<hostkit::IWQEToolPaletteServices> Palette() {
  ComPtr<hostkit::IWQEToolPaletteServices> palette;
  rtl::Supports(hostkit::QuorvanIDEServices, &palette);
  return palette;
}

// The host's action of that component name; none. The host's actions are
// its action list's, whoever owns them.
pantil::TBasicAction* FindHostAction(const pantil::TCustomActionList& Actions, const String& Name) {
  for (Integer i = 0; i < Actions.ActionCount(); ++i)
    if (rtl::SameText(Actions.Actions(i)->Name(), Name)) return Actions.Actions(i);
  return nullptr;
}

// Hears the parser's tags until one is a server control's: its name has a
// prefix ("asp:Label"), whether it closes itself or not.
class TASPTagFinder : public rtl::TInterfaced<markup::IWQEMLElementCallback> {
 public:
  TASPTagFinder(const markup::TMLParser& Parser, bool& Found) : parser_(Parser), found_(Found) {}
  void OnElement(rtl::TObject*, rtl::IInterface*, markup::TTagType Kind, Integer, Integer, bool& Stop) override {
    // A closing tag is not looked at, and once a match has been found later tags cannot undo it.
    // "asp:Label" has a colon and stops the parse; "div" has none and lets it go on.
    if (found_ || (Kind != markup::ttOpenTag && Kind != markup::ttSingleTag)) return;
    found_ = parser_.GetCurrentTagName().find(u':') != String::npos;
    Stop = found_;
  }
  void InvalidateElements() override { found_ = false; }

 private:
  const markup::TMLParser& parser_;
  bool& found_;
};

}  // namespace

bool TDesignerView::Handles(const ComPtr<rtl::IInterface>& Context) {
  const auto module = Context ? Context.Query<IHTMLDesignerModule>() : nullptr;
  return module && module->GetShowTab();
}

hostkit::TViewFrame* TDesignerView::CreateFrame(rtl::TComponent* Owner) {
  return new THTMLViewFrame(Owner);
}

THTMLViewFrame::THTMLViewFrame(rtl::TComponent* AOwner) : hostkit::TViewFrame(AOwner) {
  SetName(u"HTMLViewFrame");
  SetBounds(0, 0, 681, 424);
  HTMLControlBar = new pantil::TControlBar(this);
  HTMLControlBar->SetName(u"HTMLControlBar");
  HTMLControlBar->SetParent(this);
  HTMLControlBar->SetAlign(pantil::alTop);
  HTMLControlBar->SetAutoSize(true);
  HTMLControlBar->OnBandPaint = [](rtl::TObject*, pantil::TControl*, pantil::TCanvas*, pantil::TRect&,
                                   pantil::TBandPaintOptions& Options) { Options.Exclude(pantil::bpoFrame); };
  MakeDockSites();
  MakeEditorPanel();
  MakeLocalMenu();
  WireViewEvents();

  SetVisible(false);
  TrayPanel->SetVisible(false);
  BottomPanelSplitter->SetVisible(false);
  // Starts as if the user had closed it, so that ViewFrameDisplay does not open the tag editor
  // unasked.
  FTagEditorClosedByUser = true;
  InitToolbars(HTMLControlBar, {sAlignToolbarName});
  // The view's own copies of the command form's toolbars.
  if (IHTMLCommandForm* commands = HTMLCommandForm())
    for (pantil::TToolBar* toolbar : commands->CopyToolbars(this)) AddToolbar(toolbar);
}

// The host asks the view through its events.
void THTMLViewFrame::WireViewEvents() {
  OnResize = rtl::TNotifyEvent(this, &THTMLViewFrame::ViewFrameResize);
  OnInitialDisplay = rtl::TNotifyEvent(this, &THTMLViewFrame::ViewFrameInitialDisplay);
  OnDisplay = TViewEvent(this, &THTMLViewFrame::ViewFrameDisplay);
  OnHide = TViewEvent(this, &THTMLViewFrame::ViewFrameHide);
  OnViewClosed = TViewEvent(this, &THTMLViewFrame::ViewFrameViewClosed);
  OnEditAction = TEditActionEvent(this, &THTMLViewFrame::ViewFrameEditAction);
  OnEditValidCommands = TEditStateEvent(this, &THTMLViewFrame::ViewFrameEditValidCommands);
  OnCommandEnabled = TCommandEvent(this, &THTMLViewFrame::ViewFrameCommandEnabled);
  OnGetActive = TBooleanEvent(this, &THTMLViewFrame::ViewFrameGetActive);
  OnDesignerType = TTextEvent(this, &THTMLViewFrame::ViewFrameDesignerType);
  OnAlign = TAffectEvent(this, &THTMLViewFrame::ViewFrameAlign);
  OnAlignAffectState = TAffectStateEvent(this, &THTMLViewFrame::ViewFrameAlignAffectState);
  OnSize = TAffectEvent(this, &THTMLViewFrame::ViewFrameSize);
  OnSizeAffectState = TAffectStateEvent(this, &THTMLViewFrame::ViewFrameSizeAffectState);
  OnSearchValidCommands = TSearchStateEvent(this, &THTMLViewFrame::ViewFrameSearchValidCommands);
  OnSearchFind = rtl::TNotifyEvent(this, &THTMLViewFrame::ViewFrameSearchFind);
}

THTMLViewFrame::~THTMLViewFrame() {
  // Comes first, while the page frames are still controls of EditorPanel: it finds the shown
  // selection by walking them.
  ReleaseInspectorRows();
  UnmergeDesignerMenus();
  if (FActiveHTMLFrame) FActiveHTMLFrame->RemoveFreeNotification(this);
  // The handler is one for all views and belongs to the one displayed last, so it is cleared only
  // if it is still this view's; otherwise another view would lose its command.
  if (IHTMLCommandForm* commands = HTMLCommandForm();
      commands && commands->Parts().InsertUserControl.OnExecute ==
                      rtl::TNotifyEvent(this, &THTMLViewFrame::HTMLInsertUserControlActionExecute))
    commands->Parts().InsertUserControl.OnExecute = nullptr;
  ReleaseTagEditor();
}

void THTMLViewFrame::Notification(rtl::TComponent* AComponent, rtl::TOperation Operation) {
  hostkit::TViewFrame::Notification(AComponent, Operation);
  if (Operation != rtl::opRemove) return;
  // The active frame and the merged items can be freed by others; forgetting them here keeps
  // SetActiveFrame and UnmergeDesignerMenus from touching a freed component.
  if (AComponent == FActiveHTMLFrame) FActiveHTMLFrame = nullptr;
  std::erase(FMergedItems, AComponent);
}

// Lays the toolbars out in two rows: design, align and table side by side, format below. Each one
// starts where the one before it ends, so table is placed only when align exists, and nothing is
// placed without design. Widths of 200 and 120 put align at 200 and table at 320.
void THTMLViewFrame::PositionToolbars() {
  pantil::TToolBar* design = FindToolbar(sHTMLDesignToolbarName);
  pantil::TToolBar* align = FindToolbar(sAlignToolbarName);
  pantil::TToolBar* table = FindToolbar(sHTMLTableToolbarName);
  pantil::TToolBar* format = FindToolbar(sHTMLFormatToolbarName);
  if (design) {
    design->SetBounds(0, 0, design->Width(), design->Height());
    design->SetVisible(true);
    if (align) {
      align->SetBounds(design->Left() + design->Width(), design->Top(), align->Width(), align->Height());
      align->SetVisible(true);
      if (table) {
        table->SetBounds(align->Left() + align->Width(), align->Top(), table->Width(), table->Height());
        table->SetVisible(true);
      }
    }
    if (format) {
      format->SetBounds(0, design->Height(), format->Width(), format->Height());
      format->SetVisible(true);
    }
  }
}

bool THTMLViewFrame::AcceptableToolbar(pantil::TToolBar* Toolbar) {
  return !rtl::SameText(Toolbar->Name(), sHTMLAlignToolbarName);
}

void THTMLViewFrame::ViewFrameResize(rtl::TObject*) {
  // The child controls may be gone already while the frame is being destroyed.
  if (ComponentState().Contains(rtl::csDestroying)) return;
  HTMLControlBar->SetVisible(Width() > 250);
  const Integer tray = TrayPanel->Visible() ? TrayPanel->Height() : 0;
  // The tray counts only while it shows, the control bar even when hidden. A tray of 50, a bar of
  // 60 and closed docks give 50 + 60 + 100 = 210.
  Constraints().SetMinHeight(tray + DockBottomPanel->Height() + HTMLControlBar->Height() + DockTopPanel->Height() +
                             100);
  Constraints().SetMinWidth(DockRightPanel->Width() + DockLeftPanel->Width() + 175);
}

void THTMLViewFrame::ViewFrameInitialDisplay(rtl::TObject*) {
  for (hostkit::TEditorDockPanel* panel : {DockTopPanel, DockBottomPanel, DockLeftPanel, DockRightPanel}) {
    // Side panels lose their width, top and bottom ones their height; the other measure is kept.
    // The tab sets are collapsed the same way.
    panel->SetWidth(panel->Align() == pantil::alLeft || panel->Align() == pantil::alRight ? 0 : panel->Width());
    panel->SetHeight(panel->Align() == pantil::alTop || panel->Align() == pantil::alBottom ? 0 : panel->Height());
    panel->Splitter()->SetVisible(false);
    hostkit::TIDEDockTabSet* tabSet = panel->TabSet();
    tabSet->SetWidth(panel->Align() == pantil::alLeft || panel->Align() == pantil::alRight ? 0 : tabSet->Width());
    tabSet->SetHeight(panel->Align() == pantil::alTop || panel->Align() == pantil::alBottom ? 0 : tabSet->Height());
  }
  for (hostkit::TIDEDockTabSet* tabSet : {BottomDockTabSet, LeftDockTabSet, RightTabDock})
    tabSet->Font()->SetColor(pantil::GetShadowColor(pantil::clGrayText, -50));
  ComPtr<hostkit::IWJEServices> native;
  if (rtl::Supports(hostkit::QuorvanIDEServices, &native))
    if (pantil::TCustomActionList* actions = native->GetActionList())
      for (pantil::TMenuItem* item : {CutItem, CopyItem, PasteItem, DeleteItem, SelectAllItem})
        if (pantil::TBasicAction* action = FindHostAction(*actions, item->Caption())) item->SetAction(action);
  // Select All Controls joins the host's Edit menu beside Select All.
  IHTMLCommandForm* commands = HTMLCommandForm();
  // The item is kept after the first time, so a further initial display does not insert it twice.
  if (native && commands && !FSelectAllControls) {
    FSelectAllControls = new pantil::TMenuItem(this);
    FSelectAllControls->SetName(u"HTMLSelectAllControlsItem");
    try {
      native->InsertMenuItem(sHostSelectAllItemName, &commands->Parts().SelectAllControls, FSelectAllControls, true,
                             false);
    } catch (const pantil::EMenuError&) {
      // A host without Select All has no place for it.
      delete FSelectAllControls;
      // Null makes ViewFrameDisplay and ViewFrameHide skip the item.
      FSelectAllControls = nullptr;
    }
  }
  FillToolbarMenu(*CustomizeToolbarsItem);
  InitializeTagEditor();
  // The collapsed dock sites leave the frame its room.
  ViewFrameResize(this);
}

void THTMLViewFrame::MergeDesignerMenus() {
  ComPtr<hostkit::IWJEServices> native;
  IHTMLCommandForm* commands = HTMLCommandForm();
  if (!commands || !rtl::Supports(hostkit::QuorvanIDEServices, &native) || !native->GetMainMenu()) return;
  // The command form has one set of menu items, so the view that holds them has to give them back
  // before this one can take them.
  if (GMenusMergedBy && GMenusMergedBy != this) GMenusMergedBy->UnmergeDesignerMenus();
  // Set before the View menu is looked up: the main menu is merged even without one, and
  // UnmergeDesignerMenus acts only for the view named here.
  GMenusMergedBy = this;
  const THTMLCommandParts parts = commands->Parts();
  native->GetMainMenu()->Merge(&parts.MainMenu);
  const pantil::TMenuItem* viewMenu = HostViewMenu(*native->GetMainMenu());
  if (!viewMenu) return;
  pantil::TMenuItem* items = parts.ViewMenuItems.Items();
  // Index 0 each time, since InsertMenuItem is relied on to move the item out of this list; were
  // it to stay, the loop would not end.
  while (items->Count() > 0) {
    pantil::TMenuItem* item = items->Items(0);
    native->InsertMenuItem(viewMenu->Name(), nullptr, item, false, true);
    item->FreeNotification(this);
    FMergedItems.push_back(item);
  }
}

void THTMLViewFrame::UnmergeDesignerMenus() {
  // A view that does not hold the menus leaves them alone, so calls from hiding and from the
  // destructor may follow each other.
  if (GMenusMergedBy != this) return;
  GMenusMergedBy = nullptr;
  IHTMLCommandForm* commands = HTMLCommandForm();
  ComPtr<hostkit::IWJEServices> native;
  if (commands && rtl::Supports(hostkit::QuorvanIDEServices, &native) && native->GetMainMenu())
    native->GetMainMenu()->Unmerge(&commands->Parts().MainMenu);
  // Items freed meanwhile have left the list (Notification).
  for (pantil::TMenuItem* item : FMergedItems) {
    item->RemoveFreeNotification(this);
    // Taken out of the host's menu before it goes back to the command form. The list keeps the
    // order of taking, so the next merge finds the items as they were. Without a command form they
    // are only taken out.
    if (item->Parent()) item->Parent()->Remove(item);
    if (commands) commands->Parts().ViewMenuItems.Items()->Add(item);
  }
  FMergedItems.clear();
}

bool THTMLViewFrame::ContainsASPTag(const String& Text, const String& FileName) {
  // Reset first: the finder writes straight into this field and ignores every tag once it is true.
  FFoundASPTag = false;
  markup::TMLSymbolManager& manager = LocalMLSymbolManager();
  const bool aspEnabled = manager.GetIsASPEnabled();
  const ComPtr<TASPTagFinder> finder = rtl::MakeInterfaced<TASPTagFinder>(manager.Parser(), FFoundASPTag);
  manager.SetIsASPEnabled(IsASPMarkupFileExt(rtl::ExtractFileExt(FileName)));
  manager.Parser().AddCallback(finder.get());
  // Runs on an exception too. The finder is made before the guard and so outlives it: the parser
  // lets go of it before it can be freed.
  const rtl::TScopeExit restore([&] {
    manager.Parser().RemoveCallback(finder.get());
    manager.SetIsASPEnabled(aspEnabled);
  });
  manager.Parser().Parse(markup::kParseToEnd, markup::TMLBufferProducer(Text, FileName));
  return FFoundASPTag;
}

void THTMLViewFrame::InitializeParserDocType(const ComPtr<hostkit::IWQESourceEditor>& Editor) {
  markup::TMLSymbolManager& manager = LocalMLSymbolManager();
  // The parse starts from the default schema, and the public id that the schema has afterwards is
  // then set as the schema file. Without an editor the default stays.
  manager.SetSchemaFile(markup::TMLSchema::DefaultPublicId);
  const ComPtr<markup::IMLSourceEditor> source = MLSourceEditor(Editor);
  if (!source) return;
  manager.Parser().Parse(markup::kParseToEnd, markup::TMLBufferProducer(*source, 0));
  manager.SetSchemaFile(manager.Schema().PublicId());
}

void THTMLViewFrame::ReleaseInspectorRows() {
  IHTMLCommandForm* commands = HTMLCommandForm();
  if (!commands) return;
  // The selection kept for the next update may stand on them too.
  commands->SetHTMLSelectionManager(nullptr);
  const ComPtr<hostkit::IWQEPropInspServices>& services = commands->PropInspServices();
  // Null also when the inspector shows something other than a page selection; there is then
  // nothing to clear.
  const auto* shown = services ? dynamic_cast<THTMLSelection*>(services->GetSelection().get()) : nullptr;
  if (!shown || !shown->Browser()) return;
  // Clears the inspector only if the shown browser belongs to a frame of this view; a selection
  // from another view stays.
  for (Integer i = 0; i < EditorPanel->ControlCount(); ++i)
    if (const auto* frame = dynamic_cast<const THTMLBaseFrameWindow*>(EditorPanel->Controls(i));
        frame && frame->WebBrowserEx1 == shown->Browser()) {
      services->ClearSelection();
      return;
    }
}

void THTMLViewFrame::SetActiveFrame(THTMLBaseFrameWindow* Frame) {
  // Displaying the same frame again changes neither visibility nor notifications. Null is allowed
  // and leaves no frame in front, no tray and no user control command.
  if (Frame == FActiveHTMLFrame) return;
  // Without a z-order of windows, the frame in front is the one visible.
  if (FActiveHTMLFrame) {
    FActiveHTMLFrame->RemoveFreeNotification(this);
    FActiveHTMLFrame->SetVisible(false);
  }
  FActiveHTMLFrame = Frame;
  if (Frame) {
    Frame->SetVisible(true);
    Frame->FreeNotification(this);
  }
  // Only frames of other packages have a tray, or take user controls.
  auto* tray = dynamic_cast<IHTMLTray*>(Frame);
  ShowTray(tray && tray->GetShowTray());
  if (IHTMLCommandForm* commands = HTMLCommandForm())
    commands->Parts().InsertUserControl.SetVisible(dynamic_cast<IInsertUserControl*>(Frame) != nullptr);
}

void THTMLViewFrame::HTMLInsertUserControlActionExecute(rtl::TObject*) {
  if (auto* frame = dynamic_cast<IInsertUserControl*>(FActiveHTMLFrame)) frame->InsertUserControl();
}

void THTMLViewFrame::ViewFrameDisplay(rtl::TObject* Sender, const ComPtr<rtl::IInterface>& Context,
                                      rtl::TObject* ViewObject) {
  if (const auto palette = Palette()) {
    palette->AddToolPaletteContext(sHTMLDesignerActiveContext);
    palette->AddToolPaletteContext(sHTMLDesignerViewFrameShowingContext);
  }
  if (IHTMLCommandForm* commands = HTMLCommandForm()) {
    // The selection of the page shown before is dropped and the timer rests while page and browser
    // change; it starts again below once the new frame is set up.
    commands->SetHTMLSelectionManager(nullptr);
    commands->StopSelectionTimer();
  }
  if (const auto module = Context ? Context.Query<IHTMLDesignerModule>() : nullptr) {
    THTMLBaseFrameWindow* frame = module->GetHTMLEditor();
    SetActiveFrame(frame);
    // Off until the updater below says that the module can be written; FWebBrowserOwner is taken
    // over only then.
    FBrowserAttached = false;
    if (const auto updater = Context.Query<IHtmUpdater>()) {
      const ComPtr<hostkit::IWQESourceEditor> editor = updater->GetSourceEditor();
      const String fileName = editor ? editor->GetFileName() : String();
      InitializeParserDocType(editor);
      if (TagEditorFrm) {
        if (frame->AllowTagEditor()) {
          if (!FTagEditorClosedByUser) ShowTagEditor();
        } else if (TagEditorFrm->Visible()) {
          TagEditorFrm->Close();
          // Set after Close, so that this closing does not count as the user's: the next frame
          // that allows the tag editor gets it shown again.
          FTagEditorClosedByUser = false;
        }
        TagEditorFrm->SetFileName(fileName);
      }
      FBrowserAttached = !updater->GetReadOnly();
      if (FBrowserAttached) FWebBrowserOwner = Context;
      DesignerCommandUpdater().SetBrowser(CommandBrowser());
      if (IHTMLCommandForm* form = HTMLCommandForm()) form->UpdateHTMLPalette();
      const hostkit::TDocModule* buffer = hostkit::FindDocModule(fileName);
      FModuleModified = buffer && buffer->Modified();
    }
    // A right click in the page pops the view's menu up.
    frame->WebBrowserEx1->SetPopupMenu(LocalMenu);
    if (IHTMLCommandForm* form = HTMLCommandForm()) form->StartSelectionTimer();
  }
  // Set at every display, so that the command goes to the view displayed last.
  if (IHTMLCommandForm* commands = HTMLCommandForm())
    commands->Parts().InsertUserControl.OnExecute =
        rtl::TNotifyEvent(this, &THTMLViewFrame::HTMLInsertUserControlActionExecute);
  if (FSelectAllControls) FSelectAllControls->SetVisible(true);
  MergeDesignerMenus();
  // Last, when the updater, the timer and the menus already stand for this page.
  if (FActiveHTMLFrame) FActiveHTMLFrame->Display(Sender, Context, ViewObject);
}

void THTMLViewFrame::WindowActivated() {
  if (!FActiveHTMLFrame) return;
  // The view displayed last may have taken the menus away to its code tab.
  if (GMenusMergedBy != this) MergeDesignerMenus();
  browser::TWebBrowserCommandUpdater& updater = DesignerCommandUpdater();
  // The menus come before this test, since they can be away even when the updater still has this
  // page.
  if (updater.Browser() == CommandBrowser()) return;
  IHTMLCommandForm* commands = HTMLCommandForm();
  // The selection the inspector shows was the other page's.
  if (commands) commands->SetHTMLSelectionManager(nullptr);
  updater.SetBrowser(CommandBrowser());
  // The tag editor takes this page's panel, which reads its text as this
  // module's file reads.
  if (const auto source = FBrowserAttached ? FWebBrowserOwner.Query<IHtmUpdater>() : nullptr; source && TagEditorFrm)
    if (const ComPtr<hostkit::IWQESourceEditor> editor = source->GetSourceEditor())
      TagEditorFrm->SetFileName(editor->GetFileName());
  FActiveHTMLFrame->TakeDesignerCommands();
  if (commands) commands->StartSelectionTimer();
}

void THTMLViewFrame::ViewFrameHide(rtl::TObject*, const ComPtr<rtl::IInterface>& Context, rtl::TObject*) {
  // Clears the selection and stops the timer before the updater loses its browser and the frame is
  // hidden, so that no selection update comes from a page on its way out.
  if (IHTMLCommandForm* commands = HTMLCommandForm()) {
    commands->SetHTMLSelectionManager(nullptr);
    commands->StopSelectionTimer();
  }
  if (FSelectAllControls) FSelectAllControls->SetVisible(false);
  UnmergeDesignerMenus();
  if (const auto palette = Palette())
    for (const String& context :
         {sHTMLDesignerActiveContext, sHTMLDesignerReadOnlyContext, sHTMLDesignerViewFrameShowingContext})
      palette->RemoveToolPaletteContext(context);
  DetachCommandUpdater();
  // The tag editor may show another window's page by now.
  if (TagEditorFrm && Context.get() == FWebBrowserOwner.get() && FActiveHTMLFrame &&
      TagEditorFrm->ActiveTagEditor() == FActiveHTMLFrame->TagEditorPanel())
    TagEditorFrm->SetActiveTagEditor(nullptr);
  if (FActiveHTMLFrame) FActiveHTMLFrame->HideFrame();
}

void THTMLViewFrame::ViewFrameViewClosed(rtl::TObject* Sender, const ComPtr<rtl::IInterface>& Context,
                                         rtl::TObject* ViewObject) {
  // An rtl::Exception is shown and goes no further, so that the host can carry on closing.
  try {
    if (FActiveHTMLFrame) FActiveHTMLFrame->ViewClosed(Sender, Context, ViewObject);
    // A closing module that is not the attached one leaves the updater alone.
    if (Context.get() == FWebBrowserOwner.get()) DetachCommandUpdater();
  } catch (const rtl::Exception& E) {
    pantil::Application->ShowException(E);
  }
}

void THTMLViewFrame::DetachCommandUpdater() {
  browser::TWebBrowserCommandUpdater& updater = DesignerCommandUpdater();
  // The updater may have gone over to another window's page by now; only this view's own browser
  // is taken off it.
  if (FActiveHTMLFrame && updater.Browser() == FActiveHTMLFrame->WebBrowserEx1) updater.SetBrowser(nullptr);
}

void THTMLViewFrame::CustomizeToolbarsItemClick(rtl::TObject*) {
  FillToolbarMenu(*CustomizeToolbarsItem);
}

THTMLViewFrame* FindViewFrame(const pantil::TControl* Frame) {
  return dynamic_cast<THTMLViewFrame*>(FindDesignView(Frame));
}

THTMLViewFrame* FindViewFrame(const browser::TWebBrowserEx* Browser) {
  return dynamic_cast<THTMLViewFrame*>(FindDesignView(Browser));
}

void RegisterHTMLEditorView() {
  // The index is kept because UnRegisterHTMLEditorView needs it to take the view out again.
  GDesignerViewIndex = hostkit::RegisterEditorSubView(rtl::MakeInterfaced<TDesignerView>());
}

void CloseHTMLViewFrames() {
  for (Integer i = 0; i < hostkit::EditWindowCount(); ++i) {
    hostkit::TEditWindow& window = *hostkit::EditWindows(i);
    hostkit::TViewFrame* frame = hostkit::EditorSubViewFrame(window, sHTMLDesignerViewName);
    if (!frame) continue;
    // A frame on display is closed first and the window goes to its code tab, so that the window
    // does not go on showing a frame that is deleted below.
    if (hostkit::ShownEditorSubViewFrame(window) == frame) {
      hostkit::CloseShownEditorSubView(window);
      if (hostkit::TCodeEditView* code = hostkit::ShownCodeEditView(window))
        hostkit::SelectEditorTab(window, code->GetCaption());
    }
    // The destructor gives the menus back and lets go of the inspector and the tag editor.
    delete frame;
  }
}

void UnRegisterHTMLEditorView() {
  // -1 means not registered; setting it again makes a second call skip the host.
  if (GDesignerViewIndex >= 0) hostkit::UnregisterEditorSubView(GDesignerViewIndex);
  GDesignerViewIndex = -1;
  FreeFormatMarkup();
}

}  // namespace markdesk
