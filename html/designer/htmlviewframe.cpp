#include "html/designer/htmlviewframe.h"

#include <span>

#include "html/designer/htmlcommandform.h"
#include "html/designer/htmldesignerupdater.h"
#include "html/designer/htmlframedrop.h"
#include "html/designer/htmlinspector.h"
#include "html/designer/htmlmodule.h"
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

TTagEditorFrm* TagEditorFrm = nullptr;

namespace {

// The index the host answered the Design view's registration with; -1.
Integer GDesignerViewIndex = -1;

constexpr Integer kDockTabSetSize = 23;
// Half the length of the grip drawn on the tray's splitter.
constexpr Integer kTrayGripHalfWidth = 8;

// The view whose display merged the command form's menus into the host's.
THTMLViewFrame* GMenusMergedBy = nullptr;

pantil::TMenuItem* HostViewMenu(const pantil::TMainMenu& Menu) {
  for (Integer i = 0; i < Menu.Items()->Count(); ++i) {
    pantil::TMenuItem* item = Menu.Items()->Items(i);
    if (rtl::SameText(item->Name(), sHostViewsMenuName) || rtl::SameText(item->Name(), sHostViewMenuName)) return item;
  }
  return nullptr;
}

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

// The edit state each MSHTML command sets, by the state's index.
constexpr std::pair<hostkit::TEditStateItem, rtl::Cardinal> kEditStateCommands[] = {
    {hostkit::esCanUndo, browser::IDM_UNDO},   {hostkit::esCanRedo, browser::IDM_REDO},
    {hostkit::esCanCut, browser::IDM_CUT},     {hostkit::esCanCopy, browser::IDM_COPY},
    {hostkit::esCanPaste, browser::IDM_PASTE}, {hostkit::esCanDelete, browser::IDM_DELETE},
    {hostkit::esCanPrint, browser::IDM_PRINT}, {hostkit::esCanSelectAll, browser::IDM_SELECTALL}};

// Hears the parser's tags until one is a server control's: its name has a
// prefix ("asp:Label"), whether it closes itself or not.
class TASPTagFinder : public rtl::TInterfaced<markup::IWQEMLElementCallback> {
 public:
  TASPTagFinder(const markup::TMLParser& Parser, bool& Found) : parser_(Parser), found_(Found) {}
  void OnElement(rtl::TObject*, rtl::IInterface*, markup::TTagType Kind, Integer, Integer, bool& Stop) override {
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

hostkit::TIDEDockTabSet* THTMLViewFrame::MakeDockSite(const String& Side, pantil::TAlign Align,
                                                      hostkit::TTabPosition TabPosition,
                                                      hostkit::TEditorDockPanel*& Panel, pantil::TSplitter*& Splitter,
                                                      Integer SplitterMinSize) {
  auto* tabSet = new hostkit::TIDEDockTabSet(this);
  tabSet->SetName(Side == u"Right" ? String(u"RightTabDock") : Side + u"DockTabSet");
  tabSet->SetParent(this);
  tabSet->SetAlign(Align);
  tabSet->SetTabPosition(TabPosition);
  tabSet->SetShrinkToFit(true);
  tabSet->SetStartMargin(2);
  tabSet->Font()->SetName(u"Tahoma");
  tabSet->Font()->SetHeight(-11);
  tabSet->OnTabAdded = rtl::TNotifyEvent(this, &THTMLViewFrame::DockTabAdded);
  tabSet->OnTabRemoved = rtl::TNotifyEvent(this, &THTMLViewFrame::DockTabRemoved);
  tabSet->OnDockDrop = pantil::TDockDropEvent(this, &THTMLViewFrame::BottomDockTabSetDockDrop);
  tabSet->OnGetSiteInfo = rtl::TEvent<void(rtl::TObject*, pantil::TControl*, pantil::TRect&, bool&)>(
      this, &THTMLViewFrame::BottomDockTabSetGetSiteInfo);
  Panel = new hostkit::TEditorDockPanel(this);
  Panel->SetName(u"Dock" + Side + u"Panel");
  Panel->SetParent(this);
  Panel->SetAlign(Align);
  Panel->SetDockSite(true);
  Panel->SetTabSet(tabSet);
  Panel->OnDockOver = pantil::TDockOverEvent(this, &THTMLViewFrame::DockPanelDockOver);
  Panel->OnGetSiteInfo = rtl::TEvent<void(rtl::TObject*, pantil::TControl*, pantil::TRect&, bool&)>(
      this, &THTMLViewFrame::DockPanelGetSiteInfo);
  Panel->OnUnDock = pantil::TUnDockEvent(this, &THTMLViewFrame::DockPanelUnDock);
  tabSet->SetDestinationDockSite(Panel);
  Splitter = new pantil::TSplitter(this);
  Splitter->SetParent(this);
  Splitter->SetAlign(Align);
  Splitter->SetMinSize(SplitterMinSize);
  Panel->SetSplitter(Splitter);
  return tabSet;
}

pantil::TMenuItem* THTMLViewFrame::AddMenuItem(const String& Name, const String& Caption, bool Visible) {
  auto* item = new pantil::TMenuItem(this);
  item->SetName(Name);
  item->SetCaption(Caption);
  item->SetVisible(Visible);
  LocalMenu->Items()->Add(item);
  return item;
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
  TopDockTabSet = MakeDockSite(u"Top", pantil::alTop, hostkit::tpTop, DockTopPanel, EditorDockTopSplitter, 100);
  EditorDockTopSplitter->SetName(u"EditorDockTopSplitter");
  BottomDockTabSet =
      MakeDockSite(u"Bottom", pantil::alBottom, hostkit::tpTop, DockBottomPanel, DockBottomSplitter, 100);
  DockBottomSplitter->SetName(u"DockBottomSplitter");
  DockBottomSplitter->OnCanResize =
      rtl::TEvent<void(rtl::TObject*, Integer&, bool&)>(this, &THTMLViewFrame::DockBottomSplitterCanResize);
  LeftDockTabSet = MakeDockSite(u"Left", pantil::alLeft, hostkit::tpRight, DockLeftPanel, DockLeftSplitter, 150);
  DockLeftSplitter->SetName(u"DockLeftSplitter");
  RightTabDock = MakeDockSite(u"Right", pantil::alRight, hostkit::tpLeft, DockRightPanel, DockRightSplitter, 150);
  DockRightSplitter->SetName(u"DockRightSplitter");
  EditorPanel = new pantil::TPanel(this);
  EditorPanel->SetName(u"EditorPanel");
  EditorPanel->SetParent(this);
  EditorPanel->SetAlign(pantil::alClient);
  EditorPanel->SetBevelOuter(pantil::bvNone);
  TrayPanel = new pantil::TPanel(EditorPanel);
  TrayPanel->SetName(u"TrayPanel");
  TrayPanel->SetParent(EditorPanel);
  TrayPanel->SetAlign(pantil::alBottom);
  TrayPanel->SetHeight(88);
  TrayPanel->Constraints().SetMinHeight(30);
  BottomPanelSplitter = new pantil::TSplitter(EditorPanel);
  BottomPanelSplitter->SetName(u"BottomPanelSplitter");
  BottomPanelSplitter->SetParent(EditorPanel);
  BottomPanelSplitter->SetAlign(pantil::alBottom);
  BottomPanelSplitter->SetMinSize(TrayPanel->Constraints().MinHeight());
  BottomPanelSplitter->OnMoved = rtl::TNotifyEvent(this, &THTMLViewFrame::BottomPanelSplitterMoved);
  BottomPanelSplitter->OnPaint = rtl::TNotifyEvent(this, &THTMLViewFrame::BottomPanelSplitterPaint);
  LocalMenu = new pantil::TPopupMenu(this);
  LocalMenu->SetName(u"LocalMenu");
  LocalMenu->OnPopup = rtl::TNotifyEvent(this, &THTMLViewFrame::LocalMenuPopup);
  AddMenuItem(u"ShowMarkupEditor", String(), false);
  AddMenuItem(u"N1", u"-");
  CutItem = AddMenuItem(u"CutItem", u"EditCutCommand");
  CopyItem = AddMenuItem(u"CopyItem", u"EditCopyCommand");
  PasteItem = AddMenuItem(u"PasteItem", u"EditPasteCommand");
  DeleteItem = AddMenuItem(u"DeleteItem", u"EditDeleteCommand");
  SelectAllItem = AddMenuItem(u"SelectAllItem", u"EditSelectAllCommand");
  AddMenuItem(u"N3", u"-");
  CustomizeToolbarsItem = AddMenuItem(u"CustomizeToolbarsItem", sCustomizeToolbarsCaption);
  CustomizeToolbarsItem->OnClick = rtl::TNotifyEvent(this, &THTMLViewFrame::CustomizeToolbarsItemClick);
  AddMenuItem(u"N2", u"-");
  AddMenuItem(u"Properties1", sPropertiesCaption, false);
  AddMenuItem(u"ViewinBrowser", String(), false);
  AddMenuItem(u"BrowseWith", String(), false);
  AddMenuItem(u"AddToRepository", String(), false);
  SetPopupMenu(LocalMenu);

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

  SetVisible(false);
  TrayPanel->SetVisible(false);
  BottomPanelSplitter->SetVisible(false);
  FTagEditorClosedByUser = true;
  InitToolbars(HTMLControlBar, {sAlignToolbarName});
  // The view's own copies of the command form's toolbars.
  if (IHTMLCommandForm* commands = HTMLCommandForm())
    for (pantil::TToolBar* toolbar : commands->CopyToolbars(this)) AddToolbar(toolbar);
}

THTMLViewFrame::~THTMLViewFrame() {
  ReleaseInspectorRows();
  UnmergeDesignerMenus();
  if (FActiveHTMLFrame) FActiveHTMLFrame->RemoveFreeNotification(this);
  if (IHTMLCommandForm* commands = HTMLCommandForm();
      commands && commands->Parts().InsertUserControl.OnExecute ==
                      rtl::TNotifyEvent(this, &THTMLViewFrame::HTMLInsertUserControlActionExecute))
    commands->Parts().InsertUserControl.OnExecute = nullptr;
  ReleaseTagEditor();
}

void THTMLViewFrame::Notification(rtl::TComponent* AComponent, rtl::TOperation Operation) {
  hostkit::TViewFrame::Notification(AComponent, Operation);
  if (Operation != rtl::opRemove) return;
  if (AComponent == FActiveHTMLFrame) FActiveHTMLFrame = nullptr;
  std::erase(FMergedItems, AComponent);
}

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
  if (ComponentState().Contains(rtl::csDestroying)) return;
  HTMLControlBar->SetVisible(Width() > 250);
  const Integer tray = TrayPanel->Visible() ? TrayPanel->Height() : 0;
  Constraints().SetMinHeight(tray + DockBottomPanel->Height() + HTMLControlBar->Height() + DockTopPanel->Height() +
                             100);
  Constraints().SetMinWidth(DockRightPanel->Width() + DockLeftPanel->Width() + 175);
}

void THTMLViewFrame::ViewFrameInitialDisplay(rtl::TObject*) {
  for (hostkit::TEditorDockPanel* panel : {DockTopPanel, DockBottomPanel, DockLeftPanel, DockRightPanel}) {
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
  if (native && commands && !FSelectAllControls) {
    FSelectAllControls = new pantil::TMenuItem(this);
    FSelectAllControls->SetName(u"HTMLSelectAllControlsItem");
    try {
      native->InsertMenuItem(sHostSelectAllItemName, &commands->Parts().SelectAllControls, FSelectAllControls, true,
                             false);
    } catch (const pantil::EMenuError&) {
      // A host without Select All has no place for it.
      delete FSelectAllControls;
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
  if (GMenusMergedBy && GMenusMergedBy != this) GMenusMergedBy->UnmergeDesignerMenus();
  GMenusMergedBy = this;
  const THTMLCommandParts parts = commands->Parts();
  native->GetMainMenu()->Merge(&parts.MainMenu);
  const pantil::TMenuItem* viewMenu = HostViewMenu(*native->GetMainMenu());
  if (!viewMenu) return;
  pantil::TMenuItem* items = parts.ViewMenuItems.Items();
  while (items->Count() > 0) {
    pantil::TMenuItem* item = items->Items(0);
    native->InsertMenuItem(viewMenu->Name(), nullptr, item, false, true);
    item->FreeNotification(this);
    FMergedItems.push_back(item);
  }
}

void THTMLViewFrame::UnmergeDesignerMenus() {
  if (GMenusMergedBy != this) return;
  GMenusMergedBy = nullptr;
  IHTMLCommandForm* commands = HTMLCommandForm();
  ComPtr<hostkit::IWJEServices> native;
  if (commands && rtl::Supports(hostkit::QuorvanIDEServices, &native) && native->GetMainMenu())
    native->GetMainMenu()->Unmerge(&commands->Parts().MainMenu);
  // Items freed meanwhile have left the list (Notification).
  for (pantil::TMenuItem* item : FMergedItems) {
    item->RemoveFreeNotification(this);
    if (item->Parent()) item->Parent()->Remove(item);
    if (commands) commands->Parts().ViewMenuItems.Items()->Add(item);
  }
  FMergedItems.clear();
}

bool THTMLViewFrame::ContainsASPTag(const String& Text, const String& FileName) {
  FFoundASPTag = false;
  markup::TMLSymbolManager& manager = LocalMLSymbolManager();
  const bool aspEnabled = manager.GetIsASPEnabled();
  const ComPtr<TASPTagFinder> finder = rtl::MakeInterfaced<TASPTagFinder>(manager.Parser(), FFoundASPTag);
  manager.SetIsASPEnabled(IsASPMarkupFileExt(rtl::ExtractFileExt(FileName)));
  manager.Parser().AddCallback(finder.get());
  const rtl::TScopeExit restore([&] {
    manager.Parser().RemoveCallback(finder.get());
    manager.SetIsASPEnabled(aspEnabled);
  });
  manager.Parser().Parse(markup::kParseToEnd, markup::TMLBufferProducer(Text, FileName));
  return FFoundASPTag;
}

void THTMLViewFrame::InitializeParserDocType(const ComPtr<hostkit::IWQESourceEditor>& Editor) {
  markup::TMLSymbolManager& manager = LocalMLSymbolManager();
  manager.SetSchemaFile(markup::TMLSchema::DefaultPublicId);
  const ComPtr<markup::IMLSourceEditor> source = MLSourceEditor(Editor);
  if (!source) return;
  manager.Parser().Parse(markup::kParseToEnd, markup::TMLBufferProducer(*source, 0));
  manager.SetSchemaFile(manager.Schema().PublicId());
}

void THTMLViewFrame::InitializeTagEditor() {
  // One window for the whole host, whichever view made it: it outlives the
  // editor window of that view, for the views of the others.
  if (!TagEditorFrm) TagEditorFrm = new TTagEditorFrm(pantil::Application);
}

void THTMLViewFrame::ReleaseInspectorRows() {
  IHTMLCommandForm* commands = HTMLCommandForm();
  if (!commands) return;
  // The selection kept for the next update may stand on them too.
  commands->SetHTMLSelectionManager(nullptr);
  const ComPtr<hostkit::IWQEPropInspServices>& services = commands->PropInspServices();
  const auto* shown = services ? dynamic_cast<THTMLSelection*>(services->GetSelection().get()) : nullptr;
  if (!shown || !shown->Browser()) return;
  for (Integer i = 0; i < EditorPanel->ControlCount(); ++i)
    if (const auto* frame = dynamic_cast<const THTMLBaseFrameWindow*>(EditorPanel->Controls(i));
        frame && frame->WebBrowserEx1 == shown->Browser()) {
      services->ClearSelection();
      return;
    }
}

void THTMLViewFrame::ReleaseTagEditor() {
  hostkit::TEditorDockPanel* site = TagEditorFrm ? hostkit::HostDockSite(TagEditorFrm) : nullptr;
  if (!site || !ContainsControl(site)) return;
  // Freed with its dock site otherwise. The view's own rule keeps a docked
  // window from floating; the view goes, so the window leaves, hidden, until
  // another view docks it.
  site->OnUnDock = nullptr;
  TagEditorFrm->SetVisible(false);
  site->UnDockClient(TagEditorFrm, nullptr);
}

void THTMLViewFrame::SetActiveFrame(THTMLBaseFrameWindow* Frame) {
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

void THTMLViewFrame::ShowTray(bool Visible) {
  if (HTMLDesignerAddInOptions) TrayPanel->SetHeight(HTMLDesignerAddInOptions->TrayPanelSplitterPos->Value());
  BottomPanelSplitter->SetVisible(Visible);
  TrayPanel->SetVisible(Visible);
  if (Visible) BottomPanelSplitter->SetTop(TrayPanel->Top() - BottomPanelSplitter->Height());
}

void THTMLViewFrame::BottomPanelSplitterMoved(rtl::TObject*) {
  if (!HTMLDesignerAddInOptions) return;
  HTMLDesignerAddInOptions->TrayPanelSplitterPos->SetValue(TrayPanel->Height());
  HTMLDesignerAddInOptions->SaveOptions();
}

void THTMLViewFrame::ViewFrameDisplay(rtl::TObject* Sender, const ComPtr<rtl::IInterface>& Context,
                                      rtl::TObject* ViewObject) {
  if (const auto palette = Palette()) {
    palette->AddToolPaletteContext(sHTMLDesignerActiveContext);
    palette->AddToolPaletteContext(sHTMLDesignerViewFrameShowingContext);
  }
  if (IHTMLCommandForm* commands = HTMLCommandForm()) {
    commands->SetHTMLSelectionManager(nullptr);
    commands->StopSelectionTimer();
  }
  if (const auto module = Context ? Context.Query<IHTMLDesignerModule>() : nullptr) {
    THTMLBaseFrameWindow* frame = module->GetHTMLEditor();
    SetActiveFrame(frame);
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
          FTagEditorClosedByUser = false;
        }
        TagEditorFrm->SetFileName(fileName);
      }
      FBrowserAttached = !updater->GetReadOnly();
      if (FBrowserAttached) {
        FWebBrowserOwner = Context;
        DesignerCommandUpdater().SetBrowser(frame->WebBrowserEx1);
      } else {
        DesignerCommandUpdater().SetBrowser(nullptr);
      }
      if (IHTMLCommandForm* form = HTMLCommandForm()) form->UpdateHTMLPalette();
      const hostkit::TDocModule* buffer = hostkit::FindDocModule(fileName);
      FModuleModified = buffer && buffer->Modified();
    }
    // A right click in the page pops the view's menu up.
    frame->WebBrowserEx1->SetPopupMenu(LocalMenu);
    if (IHTMLCommandForm* form = HTMLCommandForm()) form->StartSelectionTimer();
  }
  if (IHTMLCommandForm* commands = HTMLCommandForm())
    commands->Parts().InsertUserControl.OnExecute =
        rtl::TNotifyEvent(this, &THTMLViewFrame::HTMLInsertUserControlActionExecute);
  if (FSelectAllControls) FSelectAllControls->SetVisible(true);
  MergeDesignerMenus();
  if (FActiveHTMLFrame) FActiveHTMLFrame->Display(Sender, Context, ViewObject);
}

void THTMLViewFrame::ViewFrameHide(rtl::TObject*, const ComPtr<rtl::IInterface>& Context, rtl::TObject*) {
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
  try {
    if (FActiveHTMLFrame) FActiveHTMLFrame->ViewClosed(Sender, Context, ViewObject);
    if (Context.get() == FWebBrowserOwner.get()) DetachCommandUpdater();
  } catch (const rtl::Exception& E) {
    pantil::Application->ShowException(E);
  }
}

void THTMLViewFrame::UpdateAllowTagEditing() {
  TTagEditorPanel* panel = FActiveHTMLFrame ? FActiveHTMLFrame->TagEditorPanel() : nullptr;
  IHTMLCommandForm* commands = HTMLCommandForm();
  if (!panel || panel->TagEditor()->Focused() || !commands) return;
  if (FActiveHTMLFrame->WebBrowserEx1->ReadyState() != 1)
    panel->UpdateTagEditor(commands->GetCurrentElement());
  else
    commands->StartSelectionTimer();
}

void THTMLViewFrame::DetachCommandUpdater() {
  browser::TWebBrowserCommandUpdater& updater = DesignerCommandUpdater();
  if (FActiveHTMLFrame && updater.Browser() == FActiveHTMLFrame->WebBrowserEx1) updater.SetBrowser(nullptr);
}

browser::TWebBrowserEx* THTMLViewFrame::CommandBrowser() const {
  return FActiveHTMLFrame && FBrowserAttached ? FActiveHTMLFrame->WebBrowserEx1 : nullptr;
}

bool THTMLViewFrame::ViewFrameEditAction(rtl::TObject*, hostkit::TEditAction Action) {
  if (!FActiveHTMLFrame) return false;
  if (FActiveHTMLFrame->HandleEditAction(FWebBrowserOwner, Action)) return true;
  browser::TWebBrowserEx* browser = CommandBrowser();
  if (!browser || !browser->GetActiveDocument()) return true;
  switch (Action) {
    case hostkit::eaUndo:
      browser->Undo();
      break;
    case hostkit::eaRedo:
      browser->Redo();
      break;
    case hostkit::eaCut:
      browser->CommandTarget().Exec(browser::IDM_CUT);
      break;
    case hostkit::eaCopy:
      browser->CommandTarget().Exec(browser::IDM_COPY);
      break;
    case hostkit::eaPaste:
      // The designer's paste: HTML is placed as the page's layout wants it.
      FActiveHTMLFrame->DropAccess().PasteFromClipboard();
      break;
    case hostkit::eaDelete:
      browser->CommandTarget().Exec(browser::IDM_DELETE);
      break;
    case hostkit::eaSelectAll:
      browser->CommandTarget().Exec(browser::IDM_SELECTALL);
      break;
    case hostkit::eaPrint:
      browser->CommandTarget().Exec(browser::IDM_PRINT);
      break;
    case hostkit::eaElide:
      // A page in the browser has no folded regions.
      break;
  }
  return true;
}

void THTMLViewFrame::ViewFrameEditValidCommands(rtl::TObject*, hostkit::TEditState& State) {
  browser::TWebBrowserEx* browser = CommandBrowser();
  if (!browser) return;
  State = {};
  for (const auto& [state, command] : kEditStateCommands)
    if (browser->CommandState(command) & browser::OLECMDF_ENABLED) State.Include(state);
}

namespace {

// The tag editor's text has the keyboard: the search commands are its own,
// and its code editor has none.
bool TagEditorFocused() {
  const TTagEditorPanel* panel = TagEditorFrm ? TagEditorFrm->ActiveTagEditor() : nullptr;
  return panel && panel->TagEditor()->Focused();
}

}  // namespace

void THTMLViewFrame::ViewFrameSearchValidCommands(rtl::TObject*, hostkit::TSearchState& State) {
  browser::TWebBrowserEx* browser = CommandBrowser();
  if (!browser) return;
  State = {};
  if (!TagEditorFocused() && (browser->CommandState(browser::IDM_FIND) & browser::OLECMDF_ENABLED))
    State.Include(hostkit::ssCanFind);
}

void THTMLViewFrame::ViewFrameSearchFind(rtl::TObject*) {
  browser::TWebBrowserEx* browser = CommandBrowser();
  if (browser && browser->GetActiveDocument() && !TagEditorFocused())
    browser->CommandTarget().Exec(browser::IDM_FIND, browser::OLECMDEXECOPT_PROMPTUSER);
}

bool THTMLViewFrame::ViewFrameCommandEnabled(rtl::TObject*, const String& Command) {
  if (!CommandBrowser()) return false;
  if (Command == u"Align") return true;
  // The browser has no window of its own here: the view's page stands for
  // the one with the focus.
  return Command == u"Size" || Command == u"LockControls";
}

String THTMLViewFrame::ViewFrameDesignerType(rtl::TObject*) {
  return FActiveHTMLFrame ? FActiveHTMLFrame->GetDesignerType() : String();
}

namespace {

// The designer's action for the host's align or size affect value; none
// without a page shown or for a value the designer does not take.
pantil::TCustomAction* AffectAction(bool Active, bool Size, Integer Affect) {
  IHTMLCommandForm* commands = HTMLCommandForm();
  if (!Active || !commands) return nullptr;
  static constexpr std::pair<Integer, const char16_t*> kAlign[] = {{1, u"WebBrowserAlignControlsTop1"},
                                                                   {2, u"WebBrowserAlignControlsLeft1"},
                                                                   {3, u"WebBrowserAlignControlsBottom1"},
                                                                   {4, u"WebBrowserAlignControlsRight1"},
                                                                   {5, u"WebBrowserAlignHorizontalCenters1"},
                                                                   {6, u"WebBrowserAlignVerticalCenters1"},
                                                                   {17, u"HTMLSnapToGridActn"},
                                                                   {18, u"HTMLSnapToGridActn"},
                                                                   {19, u"WebBrowserSendToBack1"},
                                                                   {20, u"WebBrowserBringToFront1"}};
  static constexpr std::pair<Integer, const char16_t*> kSize[] = {
      {7, u"WebBrowserMakeSameWidth1"}, {8, u"WebBrowserMakeSameHeight1"}, {9, u"WebBrowserMakeSameSize1"}};
  using TAffects = std::span<const std::pair<Integer, const char16_t*>>;
  for (const auto& [affect, name] : Size ? TAffects(kSize) : TAffects(kAlign))
    if (affect == Affect) return commands->FindAction(name);
  return nullptr;
}

void RunAffect(pantil::TCustomAction* Action) {
  if (Action) Action->Execute();
}

Integer AffectState(pantil::TCustomAction* Action) {
  if (!Action) return 0;
  Action->Update();
  return (Action->Enabled() ? 1 : 0) | (Action->Checked() ? 2 : 0);
}

}  // namespace

void THTMLViewFrame::ViewFrameAlign(rtl::TObject*, Integer Affect) {
  RunAffect(AffectAction(FActiveHTMLFrame != nullptr, false, Affect));
}

Integer THTMLViewFrame::ViewFrameAlignAffectState(rtl::TObject*, Integer Affect) {
  return AffectState(AffectAction(FActiveHTMLFrame != nullptr, false, Affect));
}

void THTMLViewFrame::ViewFrameSize(rtl::TObject*, Integer Affect) {
  RunAffect(AffectAction(FActiveHTMLFrame != nullptr, true, Affect));
}

Integer THTMLViewFrame::ViewFrameSizeAffectState(rtl::TObject*, Integer Affect) {
  return AffectState(AffectAction(FActiveHTMLFrame != nullptr, true, Affect));
}

void THTMLViewFrame::AddLocalMenuAction(pantil::TBasicAction* Action) {
  auto* item = new TLocalMenuItem(this);
  if (Action)
    item->SetAction(Action);
  else
    item->SetCaption(u"-");
  LocalMenu->Items()->Add(item);
}

void THTMLViewFrame::ClearLocalMenuItems() {
  pantil::TMenuItem* items = LocalMenu->Items();
  for (Integer i = items->Count() - 1; i >= 0; --i) {
    if (auto* item = dynamic_cast<TLocalMenuItem*>(items->Items(i))) {
      items->Delete(i);
      delete item;
    }
  }
}

void THTMLViewFrame::LocalMenuPopup(rtl::TObject*) {
  if (IHTMLCommandForm* commands = HTMLCommandForm()) {
    const THTMLLocalMenuActions actions = commands->LocalMenuActions();
    const auto item = [this](const char16_t* Name) { return dynamic_cast<pantil::TMenuItem*>(FindComponent(Name)); };
    item(u"Properties1")->SetAction(actions.Properties);
    item(u"Properties1")->SetVisible(actions.Properties != nullptr);
    item(u"ShowMarkupEditor")->SetAction(actions.ShowMarkupEditor);
    item(u"ViewinBrowser")->SetAction(actions.ViewInBrowser);
    item(u"BrowseWith")->SetAction(actions.BrowseWith);
    item(u"AddToRepository")->SetAction(actions.AddToRepository);
  }
  ClearLocalMenuItems();
  const Integer count = LocalMenu->Items()->Count();
  if (FActiveHTMLFrame) FActiveHTMLFrame->CustomizeLocalMenu();
  if (LocalMenu->Items()->Count() == count) return;
  auto* separator = new TLocalMenuItem(this);
  separator->SetCaption(u"-");
  LocalMenu->Items()->Insert(count, separator);
}

void THTMLViewFrame::DockPanelDockOver(rtl::TObject*, pantil::TDragDockObject* Source, Integer, Integer,
                                       pantil::TDragState, bool& Accept) {
  Accept = dynamic_cast<TTagEditorFrm*>(Source->Control()) != nullptr;
}

void THTMLViewFrame::DockPanelGetSiteInfo(rtl::TObject* Sender, pantil::TControl* Client, pantil::TRect& InfluenceRect,
                                          bool& CanDock) {
  auto* panel = dynamic_cast<hostkit::TEditorDockPanel*>(Sender);
  CanDock = dynamic_cast<TTagEditorFrm*>(Client) != nullptr;
  if (!panel || !CanDock || (panel->Width() != 0 && panel->Height() != 0)) return;
  const Integer w = Client->Width();
  const Integer h = Client->Height();
  switch (panel->Align()) {
    case pantil::alTop:
      InfluenceRect = pantil::TRect{0, 0, panel->Width(), h};
      break;
    case pantil::alBottom:
      InfluenceRect = pantil::TRect{0, -h, panel->Width(), 0};
      break;
    case pantil::alLeft:
      InfluenceRect = pantil::TRect{0, 0, w, panel->Height()};
      break;
    case pantil::alRight:
      InfluenceRect = pantil::TRect{-w, 0, 0, panel->Height()};
      break;
    default:
      break;
  }
}

void THTMLViewFrame::DockPanelUnDock(rtl::TObject*, pantil::TControl*, pantil::TWinControl* NewTarget, bool& Allow) {
  Allow = NewTarget != nullptr;
}

void THTMLViewFrame::DockTabAdded(rtl::TObject* Sender) {
  auto* tabSet = dynamic_cast<hostkit::TIDEDockTabSet*>(Sender);
  if (!tabSet || tabSet->TabCount() != 1) return;
  if (tabSet->Align() == pantil::alLeft || tabSet->Align() == pantil::alRight)
    tabSet->SetWidth(kDockTabSetSize);
  else
    tabSet->SetHeight(kDockTabSetSize);
}

void THTMLViewFrame::DockTabRemoved(rtl::TObject* Sender) {
  auto* tabSet = dynamic_cast<hostkit::TIDEDockTabSet*>(Sender);
  if (!tabSet || tabSet->TabCount() != 0) return;
  if (tabSet->Align() == pantil::alLeft || tabSet->Align() == pantil::alRight)
    tabSet->SetWidth(0);
  else
    tabSet->SetHeight(0);
}

void THTMLViewFrame::BottomDockTabSetGetSiteInfo(rtl::TObject* Sender, pantil::TControl* Client, pantil::TRect&,
                                                 bool& CanDock) {
  const auto* tabSet = dynamic_cast<hostkit::TIDEDockTabSet*>(Sender);
  CanDock = dynamic_cast<TTagEditorFrm*>(Client) != nullptr && tabSet && tabSet->TabCount() > 0;
}

void THTMLViewFrame::BottomDockTabSetDockDrop(rtl::TObject* Sender, pantil::TControl* Source, Integer, Integer) {
  if (auto* tabSet = dynamic_cast<hostkit::TIDEDockTabSet*>(Sender); tabSet && Source->Visible())
    tabSet->ShowDockClient(Source);
}

void THTMLViewFrame::DockBottomSplitterCanResize(rtl::TObject*, Integer& NewSize, bool& Accept) {
  if (TrayPanel->Visible())
    Accept = Height() - HTMLControlBar->Height() - TrayPanel->Height() - BottomPanelSplitter->MinSize() >= NewSize;
}

void THTMLViewFrame::BottomPanelSplitterPaint(rtl::TObject*) {
  pantil::TCanvas& canvas = *BottomPanelSplitter->Canvas();
  const Integer width = BottomPanelSplitter->Width();
  canvas.Pen().SetColor(pantil::clBtnFace);
  canvas.MoveTo(0, 0);
  canvas.LineTo(width, 0);
  // A short grip in the middle of the bar.
  const Integer middle = width / 2;
  const Integer y = BottomPanelSplitter->Height() / 2;
  canvas.Pen().SetColor(pantil::clWindow);
  canvas.Polyline({{middle - kTrayGripHalfWidth, y}, {middle + kTrayGripHalfWidth, y}});
}

void THTMLViewFrame::CustomizeToolbarsItemClick(rtl::TObject*) {
  FillToolbarMenu(*CustomizeToolbarsItem);
}

void THTMLViewFrame::ShowTagEditor() {
  InitializeTagEditor();
  FTagEditorClosedByUser = false;
  TagEditorFrm->SetActiveTagEditor(FActiveHTMLFrame ? FActiveHTMLFrame->TagEditorPanel() : nullptr);
  // Docked in the view of another editor window, it comes to this one.
  if (hostkit::TEditorDockPanel* elsewhere = hostkit::HostDockSite(TagEditorFrm);
      elsewhere && !ContainsControl(elsewhere))
    elsewhere->UnDockClient(TagEditorFrm, DockBottomPanel);
  hostkit::TEditorDockPanel* site = hostkit::HostDockSite(TagEditorFrm);
  (site ? site : DockBottomPanel)->DockClient(TagEditorFrm);
  DockBottomSplitter->SetVisible(true);
  TagEditorFrm->SetVisible(true);
}

void THTMLViewFrame::ViewTagEditor() {
  ShowTagEditor();
  // The selection is handed on anew, to the tag editor too.
  if (IHTMLCommandForm* commands = HTMLCommandForm()) commands->StartSelectionTimer();
}

bool THTMLViewFrame::CanViewTagEditor() const {
  return FActiveHTMLFrame && FActiveHTMLFrame->AllowTagEditor();
}

THTMLViewFrame* FindViewFrame(const pantil::TControl* Frame) {
  for (const pantil::TControl* control = Frame ? Frame->Parent() : nullptr; control; control = control->Parent())
    if (auto* view = dynamic_cast<const THTMLViewFrame*>(control)) return const_cast<THTMLViewFrame*>(view);
  return nullptr;
}

THTMLViewFrame* FindViewFrame(const browser::TWebBrowserEx* Browser) {
  return Browser ? FindViewFrame(dynamic_cast<const THTMLBaseFrameWindow*>(Browser->Owner())) : nullptr;
}

void RegisterHTMLEditorView() {
  GDesignerViewIndex = hostkit::RegisterEditorSubView(rtl::MakeInterfaced<TDesignerView>());
}

void CloseHTMLViewFrames() {
  for (Integer i = 0; i < hostkit::EditWindowCount(); ++i) {
    hostkit::TEditWindow& window = *hostkit::EditWindows(i);
    hostkit::TViewFrame* frame = hostkit::EditorSubViewFrame(window, sHTMLDesignerViewName);
    if (!frame) continue;
    if (hostkit::ShownEditorSubViewFrame(window) == frame) {
      hostkit::CloseShownEditorSubView(window);
      if (hostkit::TCodeEditView* code = hostkit::ShownCodeEditView(window))
        hostkit::SelectEditorTab(window, code->GetCaption());
    }
    delete frame;
  }
}

void UnRegisterHTMLEditorView() {
  if (GDesignerViewIndex >= 0) hostkit::UnregisterEditorSubView(GDesignerViewIndex);
  GDesignerViewIndex = -1;
  FreeFormatMarkup();
  FreeDesignerCommandUpdater();
}

}  // namespace markdesk
