// The dock sites around the Design view's page and the tray below it: which
// windows they take and at what size, and the tag editor window docked there.
#include "html/designer/htmlcommandform.h"
#include "html/designer/htmltageditorform.h"
#include "html/designer/htmlviewframe.h"
#include "html/designer/options/htmldesigneroptions.h"
#include "platform/pantil/controls_dockdrag.h"

namespace markdesk {

namespace {

// Thickness of a tab strip that holds tabs: its width on the left and right, its height at the top
// and bottom. DockTabAdded sets it and DockTabRemoved takes it back to 0.
constexpr Integer kDockTabSetSize = 23;
// Half the length of the grip drawn on the tray's splitter.
constexpr Integer kTrayGripHalfWidth = 8;

}  // namespace

// The last argument is the splitter's minimum size: 100 for the sites that grow in height, 150 for
// those that grow in width. The splitters are named here and not in MakeDockSite, since the top
// one's name does not follow the pattern of the other three.
void THTMLViewFrame::MakeDockSites() {
  TopDockTabSet = MakeDockSite(u"Top", pantil::alTop, hostkit::tpTop, DockTopPanel, EditorDockTopSplitter, 100);
  EditorDockTopSplitter->SetName(u"EditorDockTopSplitter");
  BottomDockTabSet =
      MakeDockSite(u"Bottom", pantil::alBottom, hostkit::tpTop, DockBottomPanel, DockBottomSplitter, 100);
  DockBottomSplitter->SetName(u"DockBottomSplitter");
  // The bottom site alone gets this check, as it shares the frame's height with the tray.
  DockBottomSplitter->OnCanResize =
      rtl::TEvent<void(rtl::TObject*, Integer&, bool&)>(this, &THTMLViewFrame::DockBottomSplitterCanResize);
  LeftDockTabSet = MakeDockSite(u"Left", pantil::alLeft, hostkit::tpRight, DockLeftPanel, DockLeftSplitter, 150);
  DockLeftSplitter->SetName(u"DockLeftSplitter");
  RightTabDock = MakeDockSite(u"Right", pantil::alRight, hostkit::tpLeft, DockRightPanel, DockRightSplitter, 150);
  DockRightSplitter->SetName(u"DockRightSplitter");
}

// The page's panel, with the tray of the frames that have one below it.
void THTMLViewFrame::MakeEditorPanel() {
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
  // Set before the splitter is made, which takes its own minimum size from this constraint, so
  // that the 30 is written once.
  TrayPanel->Constraints().SetMinHeight(30);
  BottomPanelSplitter = new pantil::TSplitter(EditorPanel);
  BottomPanelSplitter->SetName(u"BottomPanelSplitter");
  BottomPanelSplitter->SetParent(EditorPanel);
  BottomPanelSplitter->SetAlign(pantil::alBottom);
  BottomPanelSplitter->SetMinSize(TrayPanel->Constraints().MinHeight());
  BottomPanelSplitter->OnMoved = rtl::TNotifyEvent(this, &THTMLViewFrame::BottomPanelSplitterMoved);
  BottomPanelSplitter->OnPaint = rtl::TNotifyEvent(this, &THTMLViewFrame::BottomPanelSplitterPaint);
}

// Builds one side's tab strip, panel and splitter, all with the same alignment, and ties them
// together: the panel knows its tab set and splitter, the tab set the panel its windows dock in.
// The tab set is returned; the other two come back through the reference parameters, which must be
// the frame's own fields, as the handlers use them later.
hostkit::TIDEDockTabSet* THTMLViewFrame::MakeDockSite(const String& Side, pantil::TAlign Align,
                                                      hostkit::TTabPosition TabPosition,
                                                      hostkit::TEditorDockPanel*& Panel, pantil::TSplitter*& Splitter,
                                                      Integer SplitterMinSize) {
  auto* tabSet = new hostkit::TIDEDockTabSet(this);
  // Three names are the side plus "DockTabSet"; the right one is called after its field,
  // RightTabDock.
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
  // This handler and the one for OnGetSiteInfo serve all four tab sets in spite of their names, so
  // they must go by Sender and not by BottomDockTabSet.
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

void THTMLViewFrame::ShowTray(bool Visible) {
  // The saved height is applied when hiding too. Without the options the tray keeps the height it
  // has, 88 at first.
  if (HTMLDesignerAddInOptions) TrayPanel->SetHeight(HTMLDesignerAddInOptions->TrayPanelSplitterPos->Value());
  BottomPanelSplitter->SetVisible(Visible);
  TrayPanel->SetVisible(Visible);
  // Both are aligned to the bottom, so the splitter is put right above the tray to end up between
  // it and the page: with the tray's top at 500 and a splitter 5 high, at 495.
  if (Visible) BottomPanelSplitter->SetTop(TrayPanel->Top() - BottomPanelSplitter->Height());
}

// Stores the height the user dragged the tray to, which ShowTray reads back, and saves it at once.
void THTMLViewFrame::BottomPanelSplitterMoved(rtl::TObject*) {
  if (!HTMLDesignerAddInOptions) return;
  HTMLDesignerAddInOptions->TrayPanelSplitterPos->SetValue(TrayPanel->Height());
  HTMLDesignerAddInOptions->SaveOptions();
}

// Takes the tag editor window and refuses any other control, whatever Accept held before.
void THTMLViewFrame::DockPanelDockOver(rtl::TObject*, pantil::TDragDockObject* Source, Integer, Integer,
                                       pantil::TDragState, bool& Accept) {
  Accept = dynamic_cast<TTagEditorFrm*>(Source->Control()) != nullptr;
}

void THTMLViewFrame::DockPanelGetSiteInfo(rtl::TObject* Sender, pantil::TControl* Client, pantil::TRect& InfluenceRect,
                                          bool& CanDock) {
  auto* panel = dynamic_cast<hostkit::TEditorDockPanel*>(Sender);
  CanDock = dynamic_cast<TTagEditorFrm*>(Client) != nullptr;
  // A panel with a size in both directions keeps the rectangle passed in. A collapsed one gets a
  // strip as deep as the window being dragged: for a bottom panel 800 wide and 0 high and a window
  // 200 high, {0, -200, 800, 0}.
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

// No new target means the window would float, which is refused; a move to another dock site is
// allowed.
void THTMLViewFrame::DockPanelUnDock(rtl::TObject*, pantil::TControl*, pantil::TWinControl* NewTarget, bool& Allow) {
  Allow = NewTarget != nullptr;
}

void THTMLViewFrame::DockTabAdded(rtl::TObject* Sender) {
  auto* tabSet = dynamic_cast<hostkit::TIDEDockTabSet*>(Sender);
  // Only the first tab opens the strip; later ones find it at its size.
  if (!tabSet || tabSet->TabCount() != 1) return;
  if (tabSet->Align() == pantil::alLeft || tabSet->Align() == pantil::alRight)
    tabSet->SetWidth(kDockTabSetSize);
  else
    tabSet->SetHeight(kDockTabSetSize);
}

void THTMLViewFrame::DockTabRemoved(rtl::TObject* Sender) {
  auto* tabSet = dynamic_cast<hostkit::TIDEDockTabSet*>(Sender);
  // The strip collapses when its last tab has gone, not before.
  if (!tabSet || tabSet->TabCount() != 0) return;
  if (tabSet->Align() == pantil::alLeft || tabSet->Align() == pantil::alRight)
    tabSet->SetWidth(0);
  else
    tabSet->SetHeight(0);
}

void THTMLViewFrame::BottomDockTabSetGetSiteInfo(rtl::TObject* Sender, pantil::TControl* Client, pantil::TRect&,
                                                 bool& CanDock) {
  const auto* tabSet = dynamic_cast<hostkit::TIDEDockTabSet*>(Sender);
  // An empty strip takes no drop: the first window of a side has to come in through the panel.
  CanDock = dynamic_cast<TTagEditorFrm*>(Client) != nullptr && tabSet && tabSet->TabCount() > 0;
}

void THTMLViewFrame::BottomDockTabSetDockDrop(rtl::TObject* Sender, pantil::TControl* Source, Integer, Integer) {
  if (auto* tabSet = dynamic_cast<hostkit::TIDEDockTabSet*>(Sender); tabSet && Source->Visible())
    tabSet->ShowDockClient(Source);
}

void THTMLViewFrame::DockBottomSplitterCanResize(rtl::TObject*, Integer& NewSize, bool& Accept) {
  // With a frame 600 high, a control bar of 30, a tray of 88 and the splitter's minimum of 30,
  // sizes up to 452 are accepted. While the tray is hidden, Accept stays as it came.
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
  // In a bar 400 wide the grip runs from 192 to 208, halfway down.
  const Integer y = BottomPanelSplitter->Height() / 2;
  canvas.Pen().SetColor(pantil::clWindow);
  canvas.Polyline({{middle - kTrayGripHalfWidth, y}, {middle + kTrayGripHalfWidth, y}});
}

void THTMLViewFrame::InitializeTagEditor() {
  // One window for the whole host, whichever view made it: it outlives the
  // editor window of that view, for the views of the others.
  if (!TagEditorFrm) TagEditorFrm = new TTagEditorFrm(pantil::Application);
}

// Does nothing when the window is undocked or docked in another view, so closing one view leaves
// the tag editor of another alone.
void THTMLViewFrame::ReleaseTagEditor() {
  hostkit::TEditorDockPanel* site = TagEditorFrm ? hostkit::HostDockSite(TagEditorFrm) : nullptr;
  if (!site || !ContainsControl(site)) return;
  // Freed with its dock site otherwise. The view's own rule keeps a docked
  // window from floating; the view goes, so the window leaves, hidden, until
  // another view docks it.
  site->OnUnDock = nullptr;
  // Hidden before it is undocked, since without a target it would otherwise show as a floating
  // window.
  TagEditorFrm->SetVisible(false);
  site->UnDockClient(TagEditorFrm, nullptr);
}

void THTMLViewFrame::UpdateAllowTagEditing() {
  TTagEditorPanel* panel = FActiveHTMLFrame ? FActiveHTMLFrame->TagEditorPanel() : nullptr;
  IHTMLCommandForm* commands = HTMLCommandForm();
  // A null panel also covers a missing active frame, which the code below uses unchecked. While
  // the tag editor has the focus it is not refilled, so that typing there is not overwritten.
  if (!panel || panel->TagEditor()->Focused() || !commands) return;
  // In ready state 1 the current element is not asked for; the selection timer is started instead.
  if (FActiveHTMLFrame->WebBrowserEx1->ReadyState() != 1)
    panel->UpdateTagEditor(commands->GetCurrentElement());
  else
    commands->StartSelectionTimer();
}

void THTMLViewFrame::ShowTagEditor() {
  InitializeTagEditor();
  FTagEditorClosedByUser = false;
  TagEditorFrm->SetActiveTagEditor(FActiveHTMLFrame ? FActiveHTMLFrame->TagEditorPanel() : nullptr);
  // Docked in the view of another editor window, it comes to this one.
  if (hostkit::TEditorDockPanel* elsewhere = hostkit::HostDockSite(TagEditorFrm);
      elsewhere && !ContainsControl(elsewhere))
    elsewhere->UnDockClient(TagEditorFrm, DockBottomPanel);
  // Asked again, as the undocking above may have changed the answer. A window docked in this view
  // stays on its side; one docked nowhere goes to the bottom.
  hostkit::TEditorDockPanel* site = hostkit::HostDockSite(TagEditorFrm);
  (site ? site : DockBottomPanel)->DockClient(TagEditorFrm);
  DockBottomSplitter->SetVisible(true);
  TagEditorFrm->SetVisible(true);
}

// The window is shown first, so that it has its active panel when the selection arrives. Without a
// command form it is only shown.
void THTMLViewFrame::ViewTagEditor() {
  ShowTagEditor();
  // The selection is handed on anew, to the tag editor too.
  if (IHTMLCommandForm* commands = HTMLCommandForm()) commands->StartSelectionTimer();
}

bool THTMLViewFrame::CanViewTagEditor() const {
  return FActiveHTMLFrame && FActiveHTMLFrame->AllowTagEditor();
}

}  // namespace markdesk
