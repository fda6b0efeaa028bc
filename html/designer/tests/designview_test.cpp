// The Design view in an editor window, with the real host parts: two pages
// shown in turn in one window, the shared command updater following the
// frame shown, read-only buffers, hiding and closing the view, the toolbars
// and the tag editor's dock sites.
#include <gtest/gtest.h>

#include "html/designer/htmldesignerupdater.h"
#include "html/designer/htmlpalettecontexts.h"
#include "html/designer/htmltageditorform.h"
#include "html/designer/htmlutil.h"
#include "html/designer/htmlviewframe.h"
#include "html/designer/options/htmldesigneroptions.h"
#include "html/designer/tests/designertesting.h"
#include "platform/browser/browseractions.h"
#include "platform/browser/selection.h"
#include "platform/browser/style.h"
#include "platform/pantil/clipbrd.h"
#include "platform/pantil/clipbrd_html.h"
#include "platform/pantil/controls_dockdrag.h"
#include "platform/rtl/scopeguard.h"
#include "platform/rtl/utf8.h"

namespace markdesk {
namespace {

using designertest::TDesignerHost;
using designertest::TDesignerSettingsRegistered;
using designertest::TDesignViewHost;

const std::string kViewPageA = "<html><body>\n<div id=a style=\"width:20px;height:20px\">A</div>\n</body></html>\n";
const std::string kViewPageB =
    "<html><body>\n<div id=b style=\"width:30px;height:30px\">B</div>\n"
    "<div id=box style=\"position:absolute;left:0;top:50px;width:300px;height:200px\">"
    "<div id=inner style=\"left:10px;top:-4px;width:20px;height:20px\">i</div></div>\n</body></html>\n";

// The frame's own actions: viewing the source is left to the code tab, so
// it stays disabled and cannot be run.
TEST(DesignView, TheFramesActionsAreADisabledViewSourceAndProperties) {
  TDesignViewHost host;
  THTMLBaseFrameWindow& frame = TDesignerHost::Design(host.Open(u"page.html", kViewPageA));
  ASSERT_EQ(frame.FindComponent(u"ActionList1"), frame.ActionList1);
  const struct {
    const char16_t* name;
    const String& caption;
    bool enabled;
  } cases[] = {{u"ViewSource", sViewSourceCaption, false}, {u"PropertiesAction", sPropertiesCaption, true}};
  for (const auto& c : cases) {
    auto* action = dynamic_cast<pantil::TAction*>(frame.FindComponent(c.name));
    ASSERT_NE(action, nullptr) << rtl::StringToUtf8(c.name);
    EXPECT_EQ(action->ActionList(), frame.ActionList1);
    EXPECT_EQ(action->Caption(), c.caption);
    EXPECT_EQ(action->Enabled(), c.enabled);
  }
  EXPECT_FALSE(frame.ViewSource->Execute());
}

TEST(DesignView, TwoPagesInOneWindowTheUpdaterAndEveryActionFollowTheFrameShown) {
  TDesignViewHost host;
  hostkit::TDocModule& a = host.Open(u"a.html", kViewPageA);
  hostkit::TDocModule& b = host.Open(u"b.html", kViewPageB);
  // The module's frame is made by the view's display, not by asking.
  EXPECT_EQ(TDesignViewHost::FrameOf(a), nullptr);

  ASSERT_TRUE(host.Show(a));
  THTMLViewFrame* view = host.View();
  ASSERT_NE(view, nullptr);
  THTMLEditorFrame* frameA = TDesignViewHost::FrameOf(a);
  ASSERT_NE(frameA, nullptr);
  EXPECT_EQ(view->ActiveHTMLFrame(), frameA);
  EXPECT_EQ(frameA->Parent(), view->EditorPanel);
  EXPECT_EQ(DesignerBoundBrowser(), frameA->WebBrowserEx1);
  EXPECT_TRUE(host.host.Palette().HasToolPaletteContext(sHTMLDesignerViewFrameShowingContext));

  ASSERT_TRUE(host.Show(b));
  EXPECT_EQ(host.View(), view);
  THTMLEditorFrame* frameB = TDesignViewHost::FrameOf(b);
  EXPECT_EQ(view->ActiveHTMLFrame(), frameB);
  EXPECT_EQ(DesignerBoundBrowser(), frameB->WebBrowserEx1);
  EXPECT_FALSE(frameA->Visible());
  EXPECT_TRUE(frameB->Visible());

  // An action of the designer works on the page shown.
  browser::TWebBrowserAbsolutePosition absolute(nullptr);
  absolute.SetCommandUpdater(&DesignerCommandUpdater());
  browser::Element& divB = TDesignViewHost::ViewElement(*frameB, u"b");
  TDesignerHost::Page(*frameB).SelectControls({&divB});
  TDesignerHost::Page(*frameA).SelectControls({&TDesignViewHost::ViewElement(*frameA, u"a")});
  ASSERT_TRUE(absolute.Execute());
  EXPECT_EQ(browser::HTMLStyle(divB).position(), u"absolute");
  EXPECT_EQ(browser::HTMLStyle(TDesignViewHost::ViewElement(*frameA, u"a")).position(), u"");
  // So do the host's edit commands.
  EXPECT_TRUE(view->EditAction(hostkit::eaUndo));
  EXPECT_EQ(browser::HTMLStyle(divB).position(), u"");
  EXPECT_TRUE(view->EditAction(hostkit::eaRedo));
  EXPECT_TRUE(b.Modified());
  EXPECT_FALSE(a.Modified());

  ASSERT_TRUE(b.Save());
  EXPECT_NE(host.FileBytes(b).find("position: absolute"), std::string::npos) << host.FileBytes(b);
  EXPECT_EQ(host.FileBytes(a), kViewPageA);

  ASSERT_TRUE(host.Show(a));
  EXPECT_EQ(DesignerBoundBrowser(), frameA->WebBrowserEx1);
  // The page's module closes while it is shown: nothing of the updater
  // points at its frame any more.
  host.host.Modules().CloseModule(a.FileName());
  EXPECT_EQ(host.View()->ActiveHTMLFrame(), nullptr);
  EXPECT_EQ(DesignerBoundBrowser(), nullptr);
  EXPECT_FALSE(DesignerCommandUpdater().OnAfterExecuteCommand);
}

// Positioning a control absolutely puts it where it stood in its container
// (a place left of the container's edge at the edge).
TEST(DesignView, AnElementPositionedAbsolutelyKeepsItsPlaceInItsContainer) {
  TDesignViewHost host;
  hostkit::TDocModule& b = host.Open(u"b.html", kViewPageB);
  ASSERT_TRUE(host.Show(b));
  THTMLEditorFrame& frame = *TDesignViewHost::FrameOf(b);
  browser::Element& inner = TDesignViewHost::ViewElement(frame, u"inner");
  TDesignerHost::Page(frame).SelectControls({&inner});
  browser::TWebBrowserAbsolutePosition absolute(nullptr);
  absolute.SetCommandUpdater(&DesignerCommandUpdater());
  ASSERT_TRUE(absolute.Execute());
  browser::HTMLStyle style(inner);
  EXPECT_EQ(style.position(), u"absolute");
  EXPECT_EQ(style.pixelTop(), 0);
  Integer x = 0;
  Integer y = 0;
  CalcElementAbsoluteOffset(&inner, &TDesignViewHost::ViewElement(frame, u"box"), x, y);
  EXPECT_EQ(style.pixelLeft(), x);
}

// The host's paste command pastes as the designer does, in its one undo unit.
TEST(DesignView, TheHostsPasteIsTheDesignersPaste) {
  TDesignViewHost host;
  hostkit::TDocModule& a = host.Open(u"a.html", kViewPageA);
  ASSERT_TRUE(host.Show(a));
  THTMLEditorFrame& frame = *TDesignViewHost::FrameOf(a);
  browser::Document& page = TDesignerHost::Page(frame);
  browser::MarkupPointer end(page);
  end.MoveAdjacentToElement(TDesignViewHost::ViewElement(frame, u"a"), browser::Adjacency::BeforeEnd);
  page.Selection().SetSelectionType(browser::SelectionType::Text, nullptr);
  page.Selection().AddSegment(end, end);
  designertest::CopyHTML("<b>x</b>");
  const rtl::TScopeExit clear([] { pantil::Clipboard().Clear(); });
  EXPECT_TRUE(host.View()->EditAction(hostkit::eaPaste));
  ASSERT_GT(page.UndoCount(), 0u);
  EXPECT_EQ(page.UndoTitle(page.UndoCount() - 1), u"PasteFromClipboard");
  EXPECT_EQ(TDesignViewHost::ViewElement(frame, u"a").innerHTML(), u"A<b>x</b>");
}

TEST(DesignView, AReadOnlyBufferShowsWithoutTheUpdaterAndEditCommandsDoNothing) {
  TDesignViewHost host;
  hostkit::TDocModule& a = host.Open(u"a.html", kViewPageA);
  hostkit::TDocModule& b = host.Open(u"b.html", kViewPageB);
  ASSERT_TRUE(host.Show(b));
  a.SetReadOnly(true);
  ASSERT_TRUE(host.Show(a));
  THTMLEditorFrame& frameA = *TDesignViewHost::FrameOf(a);
  EXPECT_EQ(DesignerBoundBrowser(), nullptr);
  EXPECT_TRUE(frameA.WebBrowserEx1->UserMode());
  const String before = TDesignerHost::Page(frameA).Body()->innerHTML();
  TDesignerHost::Page(frameA).SelectControls({&TDesignViewHost::ViewElement(frameA, u"a")});
  EXPECT_TRUE(host.View()->EditAction(hostkit::eaDelete));
  EXPECT_EQ(TDesignerHost::Page(frameA).Body()->innerHTML(), before);
  const hostkit::TEditState passed{hostkit::esCanUndo, hostkit::esCanElide};
  EXPECT_EQ(host.View()->GetEditState(passed), passed);
  EXPECT_FALSE(host.View()->CommandEnabled(u"Align"));

  ASSERT_TRUE(host.Show(b));
  EXPECT_EQ(DesignerBoundBrowser(), TDesignViewHost::FrameOf(b)->WebBrowserEx1);
  EXPECT_TRUE(host.View()->CommandEnabled(u"Align"));
  EXPECT_FALSE(host.View()->CommandEnabled(u"Scale"));
}

TEST(DesignView, TheCodeTabDetachesTheUpdaterAndWritesThePageBackOnce) {
  TDesignViewHost host;
  hostkit::TDocModule& b = host.Open(u"b.html", kViewPageB);
  ASSERT_TRUE(host.Show(b));
  THTMLEditorFrame& frame = *TDesignViewHost::FrameOf(b);
  TDesignerHost::TypeAt(frame, TDesignViewHost::ViewElement(frame, u"b"), u"the ");
  hostkit::ShowEditorCode(*host.window);
  EXPECT_EQ(DesignerBoundBrowser(), nullptr);
  EXPECT_FALSE(host.host.Palette().HasToolPaletteContext(sHTMLDesignerActiveContext));
  EXPECT_NE(b.Text().find(">the B<"), std::string::npos) << b.Text();
  EXPECT_EQ(b.UndoCount(), 1);
  EXPECT_FALSE(frame.WebBrowserEx1->Modified());

  // Shown again and closed without a change: nothing more to write.
  ASSERT_TRUE(host.Show(b));
  hostkit::CloseEditorSubView(*host.window, TDesignerHost::Context(TDesignerHost::Handler(b)));
  EXPECT_EQ(b.UndoCount(), 1);
  EXPECT_EQ(DesignerBoundBrowser(), nullptr);
}

// The editor window's status bar marks the page modified once it changed in
// the browser, and from the start when its buffer was modified before the
// view showed it.
TEST(DesignView, TheStatusBarMarksThePageModified) {
  TDesignViewHost host;
  hostkit::TDocModule& b = host.Open(u"b.html", kViewPageB);
  hostkit::TEditorStatusBar& status = *host.window->StatusBar();
  ASSERT_TRUE(host.Show(b));
  EXPECT_FALSE(status.Modified());
  THTMLEditorFrame& frame = *TDesignViewHost::FrameOf(b);
  TDesignerHost::TypeAt(frame, TDesignViewHost::ViewElement(frame, u"b"), u"the ");
  EXPECT_TRUE(status.Modified());

  // The mark is the page's shown.
  hostkit::TDocModule& a = host.Open(u"a.html", kViewPageA);
  ASSERT_TRUE(host.Show(a));
  EXPECT_FALSE(status.Modified());
  hostkit::TDocModule& c = host.Open(u"c.html", kViewPageA);
  c.ApplyEdit(kViewPageA + "\n");
  ASSERT_TRUE(host.Show(c));
  EXPECT_FALSE(TDesignViewHost::FrameOf(c)->WebBrowserEx1->Modified());
  EXPECT_TRUE(status.Modified());
}

// The page's outside viewer is the Design view of the window that has a tab
// for it; a page no window holds, or a host without the Design view, has
// none to show.
TEST(DesignView, ThePagesOutsideViewerIsTheDesignViewOfItsWindow) {
  TDesignViewHost host;
  hostkit::TDocModule& b = host.Open(u"b.html", kViewPageB);
  hostkit::IWQEFormHandler& form = TDesignerHost::Handler(b);
  EXPECT_FALSE(form.ShowExternalViewer());
  EXPECT_EQ(hostkit::ShownEditorSubViewFrame(*host.window), nullptr);

  hostkit::TEditWindow other(nullptr);
  other.AddModuleFile(u"elsewhere.html");
  host.window->AddModuleFile(b.FileName());
  EXPECT_TRUE(form.ShowExternalViewer());
  EXPECT_EQ(hostkit::ShownEditorSubViewFrame(*host.window), host.View());
  ASSERT_NE(TDesignViewHost::FrameOf(b), nullptr);
  EXPECT_EQ(host.View()->ActiveHTMLFrame(), TDesignViewHost::FrameOf(b));
  EXPECT_EQ(hostkit::ShownEditorSubViewFrame(other), nullptr);

  host.window->RemoveModuleFile(b.FileName());
  EXPECT_FALSE(form.ShowExternalViewer());
  host.window->AddModuleFile(b.FileName());
  UnRegisterHTMLEditorView();
  EXPECT_FALSE(form.ShowExternalViewer());
  RegisterHTMLEditorView();
}

// The toolbar names differ in letter case between the view and the command
// form: a toolbar is found by either spelling.
TEST(DesignView, TheToolbarsAreFoundByEitherSpellingAndTheBandHidesWhenNarrow) {
  TDesignViewHost host;
  ASSERT_TRUE(host.Show(host.Open(u"a.html", kViewPageA)));
  THTMLViewFrame& view = *host.View();
  const auto add = [&](const String& Name, Integer Width, Integer Height) {
    auto* toolbar = new pantil::TToolBar(&view);
    toolbar->SetName(Name);
    toolbar->SetBounds(0, 0, Width, Height);
    view.AddToolbar(toolbar);
    return toolbar;
  };
  pantil::TToolBar* align = view.FindToolbar(sAlignToolbarName);
  ASSERT_NE(align, nullptr);
  align->SetWidth(40);
  pantil::TToolBar* design = add(u"HTMLDesignToolbar", 100, 26);
  pantil::TToolBar* format = add(u"HTMLFormatToolbar", 200, 24);
  pantil::TToolBar* table = add(u"HTMLTableToolBar", 60, 24);
  add(sHTMLAlignToolbarName, 10, 10);
  EXPECT_EQ(view.FindToolbar(u"HTMLDesignToolBar"), design);
  EXPECT_EQ(view.FindToolbar(sHTMLAlignToolbarName), nullptr);
  EXPECT_EQ(design->BoundsRect(), pantil::Rect(0, 0, 100, 26));
  EXPECT_EQ(align->Left(), 100);
  EXPECT_EQ(table->Left(), 140);
  EXPECT_EQ(format->BoundsRect(), pantil::Rect(0, 26, 200, 50));

  // The view fills the window's client area.
  host.window->SetClientWidth(250);
  ASSERT_EQ(view.Width(), 250);
  EXPECT_FALSE(view.HTMLControlBar->Visible());
  host.window->SetClientWidth(251);
  EXPECT_TRUE(view.HTMLControlBar->Visible());
}

// Moving the tray's splitter keeps the tray's height in the designer's
// settings at once, and the next tray shown takes it from there.
TEST(DesignView, TheTrayHeightIsSavedInTheSettingsAtOnce) {
  const TDesignerSettingsRegistered settings;
  HTMLDesignerAddInOptions->TrayPanelSplitterPos->SetValue(60);
  TDesignViewHost host;
  ASSERT_TRUE(host.Show(host.Open(u"a.html", kViewPageA)));
  THTMLViewFrame& view = *host.View();
  EXPECT_FALSE(view.TrayPanel->Visible());
  view.ShowTray(true);
  EXPECT_TRUE(view.TrayPanel->Visible());
  EXPECT_TRUE(view.BottomPanelSplitter->Visible());
  EXPECT_EQ(view.TrayPanel->Height(), 60);
  view.TrayPanel->SetHeight(120);
  view.BottomPanelSplitterMoved(nullptr);
  htmldesigneroptions::Finalize();
  htmldesigneroptions::Initialize();
  EXPECT_EQ(HTMLDesignerAddInOptions->TrayPanelSplitterPos->Value(), 120);
  view.ShowTray(true);
  EXPECT_EQ(view.TrayPanel->Height(), 120);
}

// A designer frame with a tray, as frames of other packages have.
class TTrayFrame : public THTMLEditorFrame, public IHTMLTray {
 public:
  using THTMLEditorFrame::THTMLEditorFrame;
  bool GetShowTray() override { return true; }
};

TEST(DesignView, TheTrayShowsUnderAFrameThatHasOne) {
  TDesignViewHost host;
  hostkit::TDocModule& a = host.Open(u"a.html", kViewPageA);
  ASSERT_TRUE(host.Show(a));
  THTMLViewFrame& view = *host.View();
  {
    TTrayFrame frame(nullptr);
    view.SetActiveFrame(&frame);
    EXPECT_TRUE(view.TrayPanel->Visible());
    EXPECT_FALSE(TDesignViewHost::FrameOf(a)->Visible());
  }
  EXPECT_EQ(view.ActiveHTMLFrame(), nullptr);
  ASSERT_TRUE(host.Show(a));
  EXPECT_FALSE(view.TrayPanel->Visible());
  EXPECT_TRUE(TDesignViewHost::FrameOf(a)->Visible());
}

// Entries a designer frame adds to the local menu last one popup: the next
// one starts from the view's own entries.
TEST(DesignView, TheLocalMenuDropsTheEntriesFramesAddedBeforeItPopsUp) {
  TDesignViewHost host;
  ASSERT_TRUE(host.Show(host.Open(u"a.html", kViewPageA)));
  THTMLViewFrame& view = *host.View();
  pantil::TMenuItem& items = *view.LocalMenu->Items();
  const Integer own = items.Count();
  pantil::TAction action(nullptr);
  action.SetCaption(u"Frame's own");
  view.AddLocalMenuAction(&action);
  view.AddLocalMenuAction(nullptr);
  ASSERT_EQ(items.Count(), own + 2);
  EXPECT_EQ(items.Items(own)->Caption(), u"Frame's own");
  EXPECT_EQ(items.Items(own + 1)->Caption(), u"-");
  view.LocalMenu->Popup(10, 10);
  EXPECT_EQ(items.Count(), own);
  EXPECT_EQ(items.Items(own - 1)->Name(), u"AddToRepository");
}

TEST(DesignView, TheTagEditorDocksAtTheBottomAndItsTabSetOpensAndCollapses) {
  TDesignViewHost host;
  ASSERT_TRUE(host.Show(host.Open(u"a.html", kViewPageA)));
  THTMLViewFrame& view = *host.View();
  ASSERT_NE(TagEditorFrm, nullptr);
  EXPECT_TRUE(view.TagEditorClosedByUser());
  EXPECT_EQ(view.BottomDockTabSet->Height(), 0);
  EXPECT_EQ(view.DockBottomPanel->Height(), 0);

  view.ShowTagEditor();
  EXPECT_FALSE(view.TagEditorClosedByUser());
  EXPECT_EQ(hostkit::HostDockSite(TagEditorFrm), view.DockBottomPanel);
  EXPECT_EQ(view.BottomDockTabSet->Height(), 23);
  EXPECT_EQ(TagEditorFrm->ActiveTagEditor(), view.ActiveHTMLFrame()->TagEditorPanel());
  // Only the tag editor docks here, and it leaves only toward a new place.
  pantil::TForm other(nullptr);
  EXPECT_FALSE(view.DockLeftPanel->DockClient(&other));
  EXPECT_FALSE(view.DockBottomPanel->UnDockClient(TagEditorFrm, nullptr));
  EXPECT_TRUE(view.DockBottomPanel->UnDockClient(TagEditorFrm, view.DockRightPanel));
  EXPECT_EQ(view.BottomDockTabSet->Height(), 0);
}

// Dragged by the mouse, the tag editor docks into another panel of the view:
// the new tab set opens, the old one collapses. Other windows find no
// place there.
TEST(DesignView, TheTagEditorIsDraggedFromPanelToPanel) {
  TDesignViewHost host;
  ASSERT_TRUE(host.Show(host.Open(u"a.html", kViewPageA)));
  THTMLViewFrame& view = *host.View();
  view.ShowTagEditor();
  ASSERT_EQ(hostkit::HostDockSite(TagEditorFrm), view.DockBottomPanel);
  {
    pantil::TDockDrag drag(*TagEditorFrm);
    drag.MoveTo(view.DockLeftPanel, view.DockLeftPanel->ClientOrigin());
    EXPECT_EQ(drag.DragObject().DragTarget(), view.DockLeftPanel);
    drag.Release();
    EXPECT_TRUE(drag.DragObject().Dropped());
  }
  EXPECT_EQ(hostkit::HostDockSite(TagEditorFrm), view.DockLeftPanel);
  EXPECT_EQ(TagEditorFrm->Parent(), view.DockLeftPanel);
  EXPECT_EQ(view.LeftDockTabSet->Width(), 23);
  EXPECT_EQ(view.BottomDockTabSet->TabCount(), 0);
  EXPECT_EQ(view.BottomDockTabSet->Height(), 0);

  pantil::TForm other(nullptr);
  pantil::TDockDrag drag(other);
  drag.MoveTo(view.DockRightPanel, view.DockRightPanel->ClientOrigin());
  EXPECT_EQ(drag.DragObject().DragTarget(), nullptr);
}

// Dragged onto a tab set, the tag editor goes into the tab set's panel,
// but only onto a tab set that holds a tab already; nothing else goes there.
TEST(DesignView, TheTagEditorDroppedOnATabSetThatHoldsATabDocksBesideIt) {
  TDesignViewHost host;
  ASSERT_TRUE(host.Show(host.Open(u"a.html", kViewPageA)));
  THTMLViewFrame& view = *host.View();
  view.ShowTagEditor();
  ASSERT_TRUE(view.DockBottomPanel->UnDockClient(TagEditorFrm, view.DockLeftPanel));
  ASSERT_EQ(view.LeftDockTabSet->TabCount(), 1);
  const auto dropOn = [](pantil::TControl& Client, hostkit::TIDEDockTabSet& TabSet) {
    pantil::TDockDrag drag(Client);
    drag.MoveTo(&TabSet, TabSet.ClientOrigin());
    const bool taken = drag.DragObject().DragTarget() == &TabSet;
    drag.Release();
    return taken;
  };
  EXPECT_FALSE(dropOn(*TagEditorFrm, *view.BottomDockTabSet));
  EXPECT_EQ(hostkit::HostDockSite(TagEditorFrm), view.DockLeftPanel);
  pantil::TForm other(nullptr);
  EXPECT_FALSE(dropOn(other, *view.LeftDockTabSet));
  ASSERT_TRUE(dropOn(*TagEditorFrm, *view.LeftDockTabSet));
  EXPECT_EQ(hostkit::HostDockSite(TagEditorFrm), view.DockLeftPanel);
  EXPECT_EQ(TagEditorFrm->Parent(), view.DockLeftPanel);
  EXPECT_TRUE(TagEditorFrm->Visible());
  EXPECT_EQ(view.LeftDockTabSet->TabCount(), 1);
}

// The tab sets the tag editor may dock beside write their tabs in a shade of
// the grey text colour; the top one keeps its colour.
TEST(DesignView, TheSideTabSetsWriteInAShadeOfGreyText) {
  TDesignViewHost host;
  ASSERT_TRUE(host.Show(host.Open(u"a.html", kViewPageA)));
  THTMLViewFrame& view = *host.View();
  for (const hostkit::TIDEDockTabSet* tabSet : {view.BottomDockTabSet, view.LeftDockTabSet, view.RightTabDock})
    EXPECT_EQ(tabSet->Font()->Color(), pantil::GetShadowColor(pantil::clGrayText, -50));
  EXPECT_EQ(view.TopDockTabSet->Font()->Color(), pantil::TFont().Color());
}

// With the tray of a frame that has one, the bottom dock site grows only as
// far as leaves the tray and its splitter their room; the tray's splitter is
// drawn flat, a line along its top and a short grip.
TEST(DesignView, TheTrayKeepsItsRoomAndItsSplitterIsFlat) {
  TDesignViewHost host;
  ASSERT_TRUE(host.Show(host.Open(u"a.html", kViewPageA)));
  THTMLViewFrame& view = *host.View();
  view.ShowTagEditor();
  // The bottom dock site's splitter asks before it resizes.
  pantil::TSplitter& splitter = *view.DockBottomSplitter;
  const auto accepts = [&](Integer Size) {
    bool accept = true;
    splitter.OnCanResize(&splitter, Size, accept);
    return accept;
  };
  EXPECT_TRUE(accepts(view.Height())) << "without the tray the site may take the view";
  view.ShowTray(true);
  const Integer room =
      view.Height() - view.HTMLControlBar->Height() - view.TrayPanel->Height() - view.BottomPanelSplitter->MinSize();
  EXPECT_TRUE(accepts(room));
  EXPECT_FALSE(accepts(room + 1));

  pantil::TSplitter& tray = *view.BottomPanelSplitter;
  tray.Canvas()->ClearRecords();
  tray.Repaint();
  const auto& r = tray.Canvas()->Records();
  ASSERT_EQ(r.size(), 3u);
  EXPECT_EQ(r[1].Call, pantil::ccLineTo);
  EXPECT_EQ(r[1].Points, (std::vector<pantil::TPoint>{{0, 0}, {tray.Width(), 0}}));
  EXPECT_EQ(r[1].Pen.Color, pantil::clBtnFace);
  EXPECT_EQ(r[2].Call, pantil::ccPolyline);
  EXPECT_EQ(r[2].Pen.Color, pantil::clWindow);
}

TEST(DesignView, ACollapsedDockPanelOffersTheClientsSizeAlongItsEdge) {
  TDesignViewHost host;
  ASSERT_TRUE(host.Show(host.Open(u"a.html", kViewPageA)));
  THTMLViewFrame& view = *host.View();
  TagEditorFrm->SetBounds(0, 0, 120, 80);
  const struct {
    hostkit::TEditorDockPanel* Panel;
    pantil::TRect Expected;
  } cases[] = {
      {view.DockTopPanel, pantil::Rect(0, 0, view.DockTopPanel->Width(), 80)},
      {view.DockBottomPanel, pantil::Rect(0, -80, view.DockBottomPanel->Width(), 0)},
      {view.DockLeftPanel, pantil::Rect(0, 0, 120, view.DockLeftPanel->Height())},
      {view.DockRightPanel, pantil::Rect(-120, 0, 0, view.DockRightPanel->Height())},
  };
  for (const auto& c : cases)
    EXPECT_EQ(c.Panel->SiteInfo(TagEditorFrm), c.Expected) << rtl::StringToUtf8(c.Panel->Name());
}

// A page holds a server control when a tag, closed or closing itself, has a
// prefixed name; comments, end tags and, in a server page, server script
// hold none. The file name says whether server markup is read.
TEST(DesignView, ContainsASPTagFindsServerControlTags) {
  TDesignViewHost host;
  hostkit::TDocModule& b = host.Open(u"b.html", kViewPageB);
  ASSERT_TRUE(host.Show(b));
  const struct {
    const char16_t* Text;
    const char16_t* FileName;
    bool Expected;
  } cases[] = {
      {u"<html><body><p>x</p><asp:Label runat=server>y</asp:Label></body></html>", u"a.aspx", true},
      {u"<form><asp:Button id=b runat=\"server\" /></form>", u"a.aspx", true},
      {u"<html><body><p>plain</p></body></html>", u"a.html", false},
      {u"<!-- <asp:Label> --></asp:Label>", u"a.aspx", false},
      {u"<% s = \"<asp:Label>\" %><p>", u"a.aspx", false},
      {u"<% s = \"<asp:Label>\" %><p>", u"a.html", true},
      {u"", u"a.aspx", false},
  };
  for (const auto& c : cases)
    EXPECT_EQ(host.View()->ContainsASPTag(c.Text, c.FileName), c.Expected) << rtl::StringToUtf8(c.Text);
}

}  // namespace
}  // namespace markdesk
