/*
 * Tests the sub-views an edit window can show and the docking of windows into its panels. A
 * sub-view is registered once under an identifier; a window asks it for a frame, keeps that frame,
 * and moves it from one module's context to the next with hide and display events. Docking runs
 * through a panel whose handler may refuse a window, and a linked tab set shows a tab for each
 * docked window. Registered sub-views are shared state, so the tests unregister them by index.
 */
#include "platform/hostkit/ide/editorsubviews.h"

#include <gtest/gtest.h>

#include "platform/hostkit/ide/docktabsets.h"
#include "platform/pantil/controls_dockdrag.h"
#include "testing/answerer.h"

namespace hostkit {
namespace {

// A sub-view that applies to the contexts it is given, and a log of what its
// frames heard.
class TLoggingSubView : public TCustomEditorFrameView {
 public:
  explicit TLoggingSubView(std::vector<String>& Log) : log_(Log) {}
  bool GetCanCloneView() override { return false; }
  String GetCaption() override { return u"Log"; }
  Integer GetPriority() override { return 0; }
  String GetViewIdentifier() override { return u"Test.LogView"; }
  bool Handles(const ComPtr<rtl::IInterface>& Context) override { return Context != nullptr; }
  TViewFrame* CreateFrame(rtl::TComponent* Owner) override {
    auto* frame = new TViewFrame(Owner);
    // The frame's handlers keep a pointer to this sub-view, so it must outlive the frames. In the
    // tests the windows are declared after it and are destroyed first.
    frame->OnInitialDisplay = [this](rtl::TObject*) { log_.push_back(u"initial"); };
    frame->OnDisplay = [this](rtl::TObject*, const ComPtr<rtl::IInterface>& Context, rtl::TObject*) {
      log_.push_back(u"display " + Name(Context));
    };
    frame->OnHide = [this](rtl::TObject*, const ComPtr<rtl::IInterface>& Context, rtl::TObject*) {
      log_.push_back(u"hide " + Name(Context));
    };
    frame->OnViewClosed = [this](rtl::TObject*, const ComPtr<rtl::IInterface>& Context, rtl::TObject*) {
      log_.push_back(u"closed " + Name(Context));
    };
    ++frames;
    return frame;
  }
  Integer frames = 0;
  // Two bare interface objects stand for two modules; what matters is that they are different,
  // since the log tells them apart by identity.
  ComPtr<rtl::IInterface> first = rtl::MakeInterfaced<rtl::TInterfaced<rtl::IInterface>>();
  ComPtr<rtl::IInterface> second = rtl::MakeInterfaced<rtl::TInterfaced<rtl::IInterface>>();

 private:
  String Name(const ComPtr<rtl::IInterface>& Context) const { return Context == first ? u"first" : u"second"; }
  std::vector<String>& log_;
};

TEST(EditorSubViewsTest, AWindowMakesTheFrameOnceAndShowsOneModuleAtATime) {
  testing::ApplicationScope app;
  std::vector<String> log;
  const auto subView = rtl::MakeInterfaced<TLoggingSubView>(log);
  const Integer index = RegisterEditorSubView(ComPtr<IWQEEditorSubView>(subView.get()));
  TEditWindow window(nullptr);
  // Handles refuses a null context, so nothing is shown and no frame is made. The next call fails
  // on an unknown identifier, and the one after it shows that identifiers match whatever their
  // case.
  EXPECT_FALSE(ShowEditorSubView(window, nullptr, u"Test.LogView"));
  EXPECT_FALSE(ShowEditorSubView(window, subView->first, u"Test.Other"));
  ASSERT_TRUE(ShowEditorSubView(window, subView->first, u"test.logview"));
  TViewFrame* frame = EditorSubViewFrame(window, u"Test.LogView");
  ASSERT_NE(frame, nullptr);
  EXPECT_EQ(frame->Parent(), window.ViewArea());
  EXPECT_EQ(frame->GetEditWindow(), &window);
  // Changing module reuses the frame: it hears hide for the first and display for the second, but
  // not closed, since the first module's view is still open.
  ASSERT_TRUE(ShowEditorSubView(window, subView->second, u"Test.LogView"));
  EXPECT_EQ(subView->frames, 1);
  EXPECT_EQ(ShownEditorSubViewFrame(window), frame);
  // Closing another module's view leaves the one shown.
  CloseEditorSubView(window, subView->first);
  CloseEditorSubView(window, subView->second);
  EXPECT_EQ(ShownEditorSubViewFrame(window), nullptr);
  EXPECT_FALSE(frame->Visible());
  ASSERT_TRUE(ShowEditorSubView(window, subView->first, u"Test.LogView"));
  // The code tab hides the view and closes it there.
  ShowEditorCode(window);
  // The initial event appears once although the view is displayed three times. Closing the first
  // module's view while the second is shown adds nothing, and closing the shown one logs closed
  // without a hide before it. The code tab gives both, hide and then closed.
  EXPECT_EQ(log, (std::vector<String>{u"initial", u"display first", u"hide first", u"display second", u"closed second",
                                      u"display first", u"hide first", u"closed first"}));

  UnregisterEditorSubView(index);
  // The index is no longer valid after the first call, so a repeat raises an error and does not
  // remove some other entry.
  EXPECT_THROW(UnregisterEditorSubView(index), rtl::EListError);
  EXPECT_FALSE(ShowEditorSubView(window, subView->first, u"Test.LogView"));
}

// Frames that log the name of their window each time it becomes active.
class TActivationSubView : public TLoggingSubView {
 public:
  using TLoggingSubView::TLoggingSubView;
  // Replaces the base method completely, so these frames log activations alone and are not counted
  // in frames.
  TViewFrame* CreateFrame(rtl::TComponent* Owner) override { return new TLoggedFrame(Owner, activated); }
  std::vector<String> activated;

 private:
  class TLoggedFrame : public TViewFrame {
   public:
    TLoggedFrame(rtl::TComponent* Owner, std::vector<String>& Log) : TViewFrame(Owner), log_(Log) {}
    // Asks for the edit window at the time of the event, so the frame must already be placed in
    // one.
    void WindowActivated() override { log_.push_back(GetEditWindow()->Name()); }

   private:
    std::vector<String>& log_;
  };
};

// Only the frame a window shows hears the window become active, and only
// when it does.
TEST(EditorSubViewsTest, AWindowBecomingActiveTellsTheFrameItShows) {
  testing::ApplicationScope app;
  std::vector<String> log;
  const auto subView = rtl::MakeInterfaced<TActivationSubView>(log);
  const Integer index = RegisterEditorSubView(ComPtr<IWQEEditorSubView>(subView.get()));
  TEditWindow first(nullptr);
  TEditWindow second(nullptr);
  first.Show();
  second.Show();
  ASSERT_TRUE(ShowEditorSubView(first, subView->first, u"Test.LogView"));
  ASSERT_TRUE(ShowEditorSubView(second, subView->second, u"Test.LogView"));
  first.Show();
  first.Show();
  second.Show();
  ShowEditorCode(first);
  first.Show();
  // Showing the first window twice counts once, as it was already active the second time. The last
  // Show of the first window does make it active, but it shows code by then, so its frame hears
  // nothing.
  EXPECT_EQ(subView->activated, (std::vector<String>{first.Name(), second.Name()}));
  UnregisterEditorSubView(index);
}

TEST(EditorSubViewsTest, ADockPanelTakesWhatItsHandlerAcceptsAndItsTabSetFollows) {
  testing::ApplicationScope app;
  pantil::TForm host(nullptr);
  auto* tabs = new TIDEDockTabSet(&host);
  auto* panel = new TEditorDockPanel(&host);
  panel->SetParent(&host);
  panel->SetTabSet(tabs);
  std::vector<String> heard;
  tabs->OnTabAdded = [&](rtl::TObject*) { heard.push_back(u"added"); };
  tabs->OnTabRemoved = [&](rtl::TObject*) { heard.push_back(u"removed"); };
  pantil::TForm client(nullptr);
  // The panel is not a dock site yet, so it refuses before a handler has a say.
  EXPECT_FALSE(panel->DockClient(&client));
  panel->SetDockSite(true);
  // Accepts by width, so the client is refused at 5 and taken at 50 with nothing else changed.
  panel->OnDockOver = [](rtl::TObject*, pantil::TDragDockObject* Source, Integer, Integer, pantil::TDragState,
                         bool& Accept) { Accept = Source->Control()->Width() > 10; };
  client.SetWidth(5);
  EXPECT_FALSE(panel->DockClient(&client));
  client.SetWidth(50);
  ASSERT_TRUE(panel->DockClient(&client));
  EXPECT_EQ(HostDockSite(&client), panel);
  EXPECT_EQ(tabs->TabCount(), 1);
  EXPECT_TRUE(panel->UnDockClient(&client, nullptr));
  EXPECT_EQ(HostDockSite(&client), nullptr);
  EXPECT_EQ(heard, (std::vector<String>{u"added", u"removed"}));
  EXPECT_EQ(panel->SiteInfo(&client), panel->BoundsRect());
}

// A window dragged onto a tab set goes into the tab set's panel, when the
// tab set's handler lets it; the tab set holds only its tab.
TEST(EditorSubViewsTest, AWindowDroppedOnATabSetDocksIntoItsPanel) {
  testing::ApplicationScope app;
  pantil::TForm host(nullptr);
  auto* tabs = new TIDEDockTabSet(&host);
  tabs->SetParent(&host);
  auto* panel = new TEditorDockPanel(&host);
  panel->SetParent(&host);
  panel->SetDockSite(true);
  panel->SetTabSet(tabs);
  pantil::TForm client(nullptr);
  const auto drop = [&] {
    pantil::TDockDrag drag(client);
    drag.MoveTo(tabs, tabs->ClientOrigin());
    // The target is read before Release, which ends the drag; that the tab set took the window has
    // to be noted while the drag is still on.
    const bool taken = drag.DragObject().DragTarget() == tabs;
    drag.Release();
    return taken;
  };
  EXPECT_FALSE(drop()) << "a tab set without a panel takes nothing";
  tabs->SetDestinationDockSite(panel);
  bool allow = false;
  // The flag is captured by reference, so changing allow later changes the answer without setting
  // a new handler.
  tabs->OnGetSiteInfo = [&](rtl::TObject*, pantil::TControl*, pantil::TRect&, bool& CanDock) { CanDock = allow; };
  std::vector<pantil::TControl*> dropped;
  tabs->OnDockDrop = [&](rtl::TObject*, pantil::TControl* Source, Integer, Integer) { dropped.push_back(Source); };
  EXPECT_FALSE(drop());
  EXPECT_EQ(HostDockSite(&client), nullptr);
  allow = true;
  ASSERT_TRUE(drop());
  // The tab set was the target of the drag, yet the window ends up in the panel set as its
  // destination, and the tab set gains one tab.
  EXPECT_EQ(HostDockSite(&client), panel);
  EXPECT_EQ(client.Parent(), panel);
  EXPECT_EQ(tabs->TabCount(), 1);
  // The drop event fires on the tab set once, for the accepted drop; the two refused ones left no
  // entry.
  EXPECT_EQ(dropped, (std::vector<pantil::TControl*>{&client}));
}

}  // namespace
}  // namespace hostkit
