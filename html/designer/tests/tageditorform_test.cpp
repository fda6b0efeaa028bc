// The tag editor window in a Design view: the host's edit commands on its
// text reaching the page, the host's window command handed to the editor
// window around it, and dragging it while docked.
#include <gtest/gtest.h>

#include "html/designer/htmltageditorform.h"
#include "html/designer/tests/designertesting.h"
#include "platform/pantil/clipbrd.h"
#include "platform/pantil/controls_dockdrag.h"

namespace markdesk {
namespace {

using designertest::TDesignViewHost;

const std::string kTagEditorFormPage = "<html><body><p id=p>abc</p><div id=d>x</div></body></html>";

// The page of a Design view, its tag editor shown and docked, editing P.
class TagEditorWindow : public ::testing::Test {
 protected:
  void ShowTagEditor() {
    doc_ = &host_.Open(u"page.html", kTagEditorFormPage);
    ASSERT_TRUE(host_.Show(*doc_));
    view_ = host_.View();
    view_->ShowTagEditor();
    ASSERT_NE(TagEditorFrm, nullptr);
    panel_ = TagEditorFrm->ActiveTagEditor();
    ASSERT_NE(panel_, nullptr);
    panel_->DesignerChanged(&Element(u"p"));
  }
  browser::Element& Element(rtl::StringView Id) {
    return TDesignViewHost::ViewElement(*TDesignViewHost::FrameOf(*doc_), Id);
  }
  bool PageHas(rtl::StringView Id) {
    for (browser::Element* e : TDesignViewHost::Page(*TDesignViewHost::FrameOf(*doc_)).all())
      if (e->RawAttribute(u"id") == String(Id)) return true;
    return false;
  }

  TDesignViewHost host_;
  hostkit::TDocModule* doc_ = nullptr;
  THTMLViewFrame* view_ = nullptr;
  TTagEditorPanel* panel_ = nullptr;
};

// Cut, undo, redo and paste in the tag editor change its text as the
// host's commands do, and every change reaches the page; the edit state
// says what can be done. Select all and cut empty the text, which takes the
// element out of the page.
TEST_F(TagEditorWindow, TheHostsEditCommandsWorkOnTheTextAndReachThePage) {
  ShowTagEditor();
  pantil::Clipboard().Clear();
  ASSERT_EQ(panel_->Text(), "<p id=\"p\">abc</p>");
  EXPECT_FALSE(TagEditorFrm->GetEditState().Contains(hostkit::esCanCut));
  panel_->EditBuffer().SetBlock({10, 1}, {13, 1});
  EXPECT_TRUE(TagEditorFrm->GetEditState().Contains(hostkit::esCanCut));

  const rtl::Integer paints = panel_->TagEditor()->PaintCount();
  EXPECT_TRUE(TagEditorFrm->EditAction(hostkit::eaCut));
  EXPECT_EQ(panel_->TagEditor()->PaintCount(), paints + 1);
  EXPECT_EQ(pantil::Clipboard().AsText(), u"abc");
  EXPECT_EQ(Element(u"p").innerText(), u"");

  EXPECT_TRUE(TagEditorFrm->GetEditState().Contains(hostkit::esCanUndo));
  EXPECT_TRUE(TagEditorFrm->EditAction(hostkit::eaUndo));
  EXPECT_EQ(Element(u"p").innerText(), u"abc");
  EXPECT_TRUE(TagEditorFrm->EditAction(hostkit::eaRedo));
  EXPECT_EQ(Element(u"p").innerText(), u"");
  EXPECT_TRUE(TagEditorFrm->EditAction(hostkit::eaPaste));
  EXPECT_TRUE(TagEditorFrm->EditAction(hostkit::eaPaste));
  EXPECT_EQ(Element(u"p").innerText(), u"abcabc");

  EXPECT_TRUE(TagEditorFrm->EditAction(hostkit::eaSelectAll));
  EXPECT_TRUE(TagEditorFrm->EditAction(hostkit::eaDelete));
  EXPECT_FALSE(PageHas(u"p"));
  EXPECT_TRUE(PageHas(u"d"));

  // Eliding folds nothing in a text without folded regions; printing is
  // not the tag editor's; without a panel nothing is.
  EXPECT_TRUE(TagEditorFrm->EditAction(hostkit::eaElide));
  EXPECT_FALSE(TagEditorFrm->EditAction(hostkit::eaPrint));
  TagEditorFrm->SetActiveTagEditor(nullptr);
  EXPECT_FALSE(TagEditorFrm->EditAction(hostkit::eaSelectAll));
  EXPECT_EQ(TagEditorFrm->GetEditState(), hostkit::TEditState());
}

// Closed by hand, the tag editor stays closed when the page shows again,
// until the command shows it.
TEST_F(TagEditorWindow, ClosedByHandItStaysClosedUntilShownThroughTheCommand) {
  ShowTagEditor();
  TagEditorFrm->Close();
  EXPECT_FALSE(TagEditorFrm->Visible());
  EXPECT_TRUE(view_->TagEditorClosedByUser());
  ASSERT_TRUE(host_.Show(*doc_));
  EXPECT_FALSE(TagEditorFrm->Visible());
  view_->ShowTagEditor();
  EXPECT_TRUE(TagEditorFrm->Visible());
  EXPECT_FALSE(view_->TagEditorClosedByUser());
}

// The host's window command reaches the editor window the tag editor is
// docked in, with its parameters and its answer; docked outside any editor
// window (the view's panels let it go only toward a new place), it reaches
// none.
TEST_F(TagEditorWindow, TheHostsWindowCommandGoesToTheEditorWindowAround) {
  struct TRecordingWindow : hostkit::TEditWindow {
    using hostkit::TEditWindow::TEditWindow;
    void WndProc(pantil::TMessage& Message) override {
      if (Message.Msg != hostkit::kEditWindowCommandMessage) return hostkit::TEditWindow::WndProc(Message);
      Received.push_back({Message.WParam, Message.LParam});
      Message.Result = 42;
    }
    std::vector<std::pair<pantil::WPARAM, pantil::LPARAM>> Received;
  };
  auto* window = new TRecordingWindow(nullptr);
  host_.window.reset(window);
  ShowTagEditor();
  EXPECT_EQ(TagEditorFrm->Perform(hostkit::kEditWindowCommandMessage, 7, 9), 42);
  EXPECT_EQ(window->Received, (std::vector<std::pair<pantil::WPARAM, pantil::LPARAM>>{{7, 9}}));

  EXPECT_FALSE(TagEditorFrm->ManualFloat(pantil::Bounds(10, 10, 200, 100)));
  hostkit::TDockableToolbarForm elsewhere(nullptr);
  ASSERT_TRUE(TagEditorFrm->ManualDock(&elsewhere));
  EXPECT_EQ(TagEditorFrm->Perform(hostkit::kEditWindowCommandMessage, 1, 2), 0);
  EXPECT_EQ(window->Received.size(), 1U);
}

// Dragged while docked, the window keeps the cursor inside its place until
// the drag ends; released where nothing takes it, it stays docked. No
// window docks onto it, where the host's tool windows take others.
TEST_F(TagEditorWindow, DraggedWhileDockedItKeepsTheCursorAndItsPlace) {
  ShowTagEditor();
  view_->HTMLControlBar->SetHeight(26);
  const pantil::TPoint origin = TagEditorFrm->ClientOrigin();
  {
    pantil::TDockDrag drag(*TagEditorFrm);
    EXPECT_NE(dynamic_cast<TTagEditorDragObject*>(&drag.DragObject()), nullptr);
    ASSERT_NE(pantil::ClipCursorRect(), nullptr);
    EXPECT_EQ(*pantil::ClipCursorRect(),
              pantil::Rect(origin.X + 5, origin.Y, origin.X + TagEditorFrm->ClientWidth() - 5,
                           origin.Y + TagEditorFrm->ClientHeight() + view_->HTMLControlBar->Height()));
    drag.MoveTo(nullptr, {origin.X + 20, origin.Y + 20});
    drag.Release();
    EXPECT_TRUE(drag.DragObject().Ended());
    EXPECT_FALSE(drag.DragObject().Dropped());
    EXPECT_EQ(pantil::ClipCursorRect(), nullptr);
  }
  EXPECT_EQ(hostkit::HostDockSite(TagEditorFrm), view_->DockBottomPanel);

  hostkit::TDockableToolbarForm tool(nullptr);
  {
    pantil::TDockDrag drag(tool);
    drag.MoveTo(TagEditorFrm, origin);
    EXPECT_EQ(drag.DragObject().DragTarget(), nullptr);
  }
  hostkit::TDockableToolbarForm other(nullptr);
  pantil::TDockDrag drag(tool);
  drag.MoveTo(&other, {0, 0});
  EXPECT_EQ(drag.DragObject().DragTarget(), &other);
}

// A saved desktop finds the window under the section its class is
// registered with.
TEST(TagEditorWindowDesktop, TheWindowTakesTheSectionItsClassIsRegisteredWith) {
  testing::ApplicationScope app;
  hostkit::RegisterDesktopFormClass<TTagEditorFrm>(u"HTMLTagEditor", u"TagEditorFrm");
  {
    TTagEditorFrm window(nullptr);
    EXPECT_EQ(window.DeskSection(), u"HTMLTagEditor");
  }
  hostkit::UnregisterDesktopFormClass(u"HTMLTagEditor");
}

}  // namespace
}  // namespace markdesk
