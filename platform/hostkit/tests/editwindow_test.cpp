/*
 * Drives edit windows under a test application, checking that selecting a view shows its editor
 * and hides the previous one, and that the global window list follows creation and deletion. The
 * view under test builds its panel on first selection and touches it again in its destructor, so a
 * window has to destroy its views before their panels.
 */
#include "platform/hostkit/ide/editwindow.h"

#include <gtest/gtest.h>

#include "testing/answerer.h"

namespace hostkit {
namespace {

// A view whose editor is a panel of the window, and which still reaches
// that panel when it is closed.
class TPanelView : public TCustomEditView {
 public:
  TPanelView(TEditWindow* AOwner, const String& Caption)
      : TCustomEditView(AOwner, nullptr, nullptr), caption_(Caption) {}
  ~TPanelView() override {
    // The panel belongs to the window and isn't deleted here; the check covers a view closed
    // before it was ever selected.
    if (CurrentEditor()) CurrentEditor()->SetVisible(false);
  }
  String GetCaption() override { return caption_; }
  TCustomEditView* SelectView(Integer) override {
    // Later selections reuse the panel made by the first.
    if (!CurrentEditor()) {
      auto* panel = new pantil::TPanel(EditWindow());
      panel->SetParent(EditWindow()->ViewArea());
      SetCurrentEditor(panel);
    }
    return this;
  }

 private:
  const String caption_;
};

TEST(EditWindowTest, ASelectedViewShowsOnlyItsEditorAndTheWindowsAreListedInOrder) {
  testing::ApplicationScope app;
  EXPECT_EQ(FirstEditWindow(), nullptr);
  auto* first = pantil::CreateForm<TEditWindow>(pantil::Application);
  auto* second = pantil::CreateForm<TEditWindow>(pantil::Application);
  ASSERT_EQ(EditWindowCount(), 2);
  EXPECT_EQ(EditWindows(1), second);
  EXPECT_EQ(FirstEditWindow(), first);

  TCustomEditView* code = first->AddView(std::make_unique<TPanelView>(first, u"Code"));
  TCustomEditView* design = first->AddView(std::make_unique<TPanelView>(first, u"Design"));
  first->SelectView(code);
  first->SelectView(design);
  EXPECT_EQ(first->ActiveView(), design);
  EXPECT_FALSE(code->CurrentEditor()->Visible());
  EXPECT_TRUE(design->CurrentEditor()->Visible());
  rtl::TStringList tabs;
  design->GetViewTabNames(tabs);
  ASSERT_EQ(tabs.Count(), 1);
  EXPECT_EQ(tabs.Strings(0), u"Design");

  first->CloseView(design);
  EXPECT_EQ(first->ViewCount(), 1);
  // Closing the active view leaves none active; the window doesn't fall back to Code.
  EXPECT_EQ(first->ActiveView(), nullptr);
  delete second;
  EXPECT_EQ(EditWindowCount(), 1);
  // The remaining view still reaches its editor while the window closes.
  delete first;
  EXPECT_EQ(FirstEditWindow(), nullptr);
}

}  // namespace
}  // namespace hostkit
