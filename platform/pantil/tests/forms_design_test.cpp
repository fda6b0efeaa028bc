// A form's designer sees the messages of the controls in the designing state
// before they do, and paints after the form; the control that captured the
// mouse hears it even while hidden.
#include "platform/pantil/forms_design.h"

#include <gtest/gtest.h>

#include "platform/pantil/forms.h"
#include "platform/pantil/stdctrls.h"
#include "testing/answerer.h"

namespace pantil {
namespace {

// Consumes the left button's messages and records every message offered.
class TTestHook : public rtl::TInterfaced<IDesignerHook> {
 public:
  explicit TTestHook(TCustomForm* Form) : form_(Form) {}
  TCustomForm* GetForm() override { return form_; }
  bool IsDesignMsg(TControl* Sender, TMessage& Message) override {
    // Noted before the decision, so messages the hook lets through are listed too.
    Offered.push_back({Sender, Message.Msg});
    // True means the message is used up and the control does not get it.
    return Message.Msg == WM_LBUTTONDOWN || Message.Msg == WM_LBUTTONUP;
  }
  void PaintGrid() override { form_->Canvas()->SetPixels(1, 1, clRed); }

  std::vector<std::pair<TControl*, UINT>> Offered;

 private:
  // Not owned: the form must outlive the hook's use of it.
  TCustomForm* form_;
};

TEST(FormDesignTest, ControlsInTheDesigningStateOfferTheirMessagesToTheFormsDesigner) {
  ::testing::ApplicationScope app;
  TForm form(nullptr);
  auto* button = new TButton(&form);
  button->SetParent(&form);
  button->SetBounds(0, 0, 20, 20);
  bool clicked = false;
  button->OnClick = [&](TObject*) { clicked = true; };
  const auto hook = rtl::MakeInterfaced<TTestHook>(&form);
  form.SetDesigner(hook);

  button->SimulateClick();
  EXPECT_TRUE(clicked) << "not designing: the button works";
  EXPECT_TRUE(hook->Offered.empty());

  clicked = false;
  form.SetDesigning(true);
  button->SimulateClick();
  EXPECT_FALSE(clicked) << "the designer took the click";
  // A simulated click is a button press and a release; the hook took both, so OnClick never ran.
  ASSERT_EQ(hook->Offered.size(), 2u);
  EXPECT_EQ(hook->Offered[0], std::make_pair(static_cast<TControl*>(button), WM_LBUTTONDOWN));
  // The form offers its own messages as well, with itself as the sender. This one is recorded but
  // not consumed.
  form.Perform(WM_SYSCOMMAND, 16, 0);
  EXPECT_EQ(hook->Offered.back(), std::make_pair(static_cast<TControl*>(&form), WM_SYSCOMMAND));

  // The second argument keeps the change from spreading to the child controls.
  form.SetDesigning(false, false);
  EXPECT_FALSE(form.ComponentState().Contains(rtl::csDesigning));
  EXPECT_TRUE(button->ComponentState().Contains(rtl::csDesigning)) << "the children keep their state";

  bool painted = false;
  // An empty record list at this moment proves that the grid has not been painted yet.
  form.OnPaint = [&](TObject*) { painted = form.Canvas()->Records().empty(); };
  form.Invalidate();
  form.Repaint();
  EXPECT_TRUE(painted) << "the form paints first";
  EXPECT_FALSE(form.Invalidated());
  // The only record is the hook's red pixel. The designer is still set, so it paints even though
  // the form has left the designing state.
  ASSERT_EQ(form.Canvas()->Records().size(), 1u);
  EXPECT_EQ(form.Canvas()->Records()[0].Color, clRed);
  // The hook points back at the form, so it is detached before the form is destroyed.
  form.SetDesigner(nullptr);
}

TEST(FormDesignTest, TheCapturingControlHearsTheMouseWhileHiddenUntilItIsFreed) {
  ::testing::ApplicationScope app;
  TForm form(nullptr);
  auto* button = new TButton(&form);
  button->SetParent(&form);
  Integer moves = 0;
  button->OnMouseMove = [&](TObject*, TShiftState, Integer, Integer) { ++moves; };
  button->Hide();
  button->SimulateMouseMove({}, 1, 1);
  SetCaptureControl(button);
  button->SimulateMouseMove({}, 2, 2);
  // Only the second move counts: the first reached a hidden button that had no capture.
  EXPECT_EQ(moves, 1);
  delete button;
  // Freeing the control also ends its capture, so no pointer to a deleted control remains.
  EXPECT_EQ(GetCaptureControl(), nullptr);

  TSystemMenu menu;
  menu.AppendSeparator();
  menu.AppendItem(16, u"Test");
  // The item is found by its command, 16, not by its position in a menu of two entries.
  EXPECT_TRUE(menu.CheckItem(16, true));
  EXPECT_FALSE(menu.CheckItem(0, true)) << "a separator is no command";
  EXPECT_TRUE(menu.Items().back().Checked);
}

}  // namespace
}  // namespace pantil
