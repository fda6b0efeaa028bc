// The expression editor's structural commands as the user drives them,
// opened from the link's context menu in the host: text typed for one
// expression is never saved into another, whether its expression is
// deleted here or elsewhere.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "bindings/bindcompexpredit.h"
#include "bindings/tests/bindingsroad_fixture.h"
#include "platform/pantil/comctrls_toolbar.h"
#include "platform/rtl/utf8.h"
#include "testing/hostdriver.h"

namespace wirebench {
namespace {

// The control-side texts of a collection of expression items, in order.
std::vector<std::string> ExprRoadControlTexts(TCollection& Items) {
  std::vector<std::string> texts;
  for (Integer i = 0; i < Items.Count(); ++i)
    texts.push_back(rtl::StringToUtf8(static_cast<skarrow::TExpressionItem&>(*Items.Items(i)).ControlExpression));
  return texts;
}

void ExprRoadAddItems(skarrow::TExpressions& Items, std::initializer_list<const char16_t*> ControlTexts) {
  for (const char16_t* text : ControlTexts) Items.AddExpression()->ControlExpression = text;
}

// The editor of the form's link, opened through its verb, with three format
// expressions "First", "Second" and "Third".
TBindCompExprDesigner& ExprRoadOpenOnThree(RoadBindingForm& Form) {
  Form.link->FormatExpressions.Clear();
  ExprRoadAddItems(Form.link->FormatExpressions, {u"First", u"Second", u"Third"});
  EXPECT_TRUE(::testing::ComponentVerb(Form.designer, *Form.link, u"表达式(E)..."));
  return *OpenExprDesigners().at(0);
}

void ExprRoadType(pantil::TMemo& Memo, const char16_t* Text) {
  Memo.SetFocus();
  for (const char16_t* c = Text; *c; ++c) Memo.SimulateKeyPress(*c);
}

pantil::TToolButton& ExprRoadButtonOf(pantil::TToolBar& Bar, pantil::TBasicAction* Action) {
  for (Integer i = 0; i < Bar.ButtonCount(); ++i)
    if (Bar.Buttons(i)->Action() == Action) return *Bar.Buttons(i);
  throw std::logic_error("no button for the action");
}

// Lets the actions update as they do when the application is idle, then
// clicks the control side's apply button.
void ExprRoadClickApply(TBindCompExprDesigner& Window) {
  pantil::Application->HandleMessage();
  Window.ToolBar4->Buttons(0)->SimulateClick();
}

TEST(ExprEditorRoad, DeletingAnExpressionDropsTheTextTypedForIt) {
  ::testing::THostDriver driver({WirebenchPackage()});
  RoadBindingForm form;
  TBindCompExprDesigner& window = ExprRoadOpenOnThree(form);
  RoadClickRow(*window.ListView1, 0);
  ExprRoadType(*window.MemoControl, u"Typed");

  ::testing::ModalAnswerer yes({pantil::mrYes});
  pantil::Application->HandleMessage();
  ExprRoadButtonOf(*window.ToolBar1, window.DeleteExprCmd).SimulateClick();
  ASSERT_EQ(yes.Questions().size(), 1u);
  EXPECT_EQ(window.MemoControl->Text(), u"Second");

  // Showing another row saves pending text: there is none left.
  RoadClickRow(*window.ListView1, 1);
  ExprRoadClickApply(window);
  EXPECT_EQ(ExprRoadControlTexts(form.link->FormatExpressions), (std::vector<std::string>{"Second", "Third"}));
}

// The shown expression is freed by another editor, which then tells the
// host: whichever row the editor shows next, the text typed for the freed
// one reaches no expression.
TEST(ExprEditorRoad, TextTypedForAnExpressionDeletedElsewhereIsNotAppliedToAnother) {
  struct Case {
    Integer Shown;
    std::vector<std::string> Left;
    std::u16string ShownNext;
  };
  for (const Case& c : {Case{2, {"First", "Second"}, u"First"}, Case{1, {"First", "Third"}, u"Third"}}) {
    SCOPED_TRACE(c.Shown);
    ::testing::THostDriver driver({WirebenchPackage()});
    RoadBindingForm form;
    TBindCompExprDesigner& window = ExprRoadOpenOnThree(form);
    RoadClickRow(*window.ListView1, c.Shown);
    ExprRoadType(*window.MemoControl, u"Typed");

    delete form.link->FormatExpressions.Items(c.Shown);
    form.designer->Modified();
    EXPECT_EQ(window.MemoControl->Text(), c.ShownNext);
    ExprRoadClickApply(window);
    RoadClickRow(*window.ListView1, 0);
    EXPECT_EQ(ExprRoadControlTexts(form.link->FormatExpressions), c.Left);
  }
}

}  // namespace
}  // namespace wirebench
