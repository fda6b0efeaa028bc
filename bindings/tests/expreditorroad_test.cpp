// The expression editor's structural commands as the user drives them,
// opened from the link's context menu in the host: text typed for one
// expression is never saved into another, whether its expression is
// deleted here or elsewhere, and a move moves the expression the user
// selected.
#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>
#include <stdexcept>
#include <string>
#include <vector>

#include "bindings/bindcompexpredit.h"
#include "bindings/tests/bindingsroad_fixture.h"
#include "platform/pantil/comctrls_toolbar.h"
#include "platform/rtl/sysutils.h"
#include "platform/rtl/utf8.h"
#include "platform/skarrow/bindgrids.h"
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

// How many whole rows the list shows below its header.
Integer ExprRoadRowsInView(pantil::TListView& List) {
  const pantil::TRect first = List.TopItem()->DisplayRect(pantil::drBounds);
  return (List.ClientHeight() - first.Top) / (first.Bottom - first.Top);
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

// With a grid column selected the list shows the expressions of all the
// column's collections, so a row's place in the list is not its item's
// place in its collection.
TEST(ExprEditorRoad, MovingWithAGridColumnSelectedMovesTheSelectedExpression) {
  ::testing::THostDriver driver({WirebenchPackage()});
  RoadBindingForm form;
  auto* grid = new skarrow::TBindGridLink(form.root.get());
  grid->SetName(u"BindGridLink1");
  grid->SetBindingsList(form.list);
  skarrow::TColumnLinkExpressionItem* column = grid->ColumnExpressions.AddExpression();
  ExprRoadAddItems(column->FormatColumnExpressions, {u"C0", u"C1"});
  ExprRoadAddItems(column->FormatCellExpressions, {u"F0", u"F1", u"F2", u"F3"});
  ASSERT_TRUE(::testing::ComponentVerb(form.designer, *grid, u"表达式(E)..."));
  TBindCompExprDesigner& window = *OpenExprDesigners().at(0);
  pantil::TTreeNode* node = window.TreeViewCollections->Items().GetFirstNode();
  while (node && node->Data() != static_cast<TObject*>(column)) node = node->GetNext();
  ASSERT_NE(node, nullptr);
  window.TreeViewCollections->SetSelected(node);

  TCollectionItem* f1 = column->FormatCellExpressions.Items(1);
  const auto rowOf = [&window](TCollectionItem* Item) {
    for (Integer i = 0; i < window.ListView1->Items().Count(); ++i)
      if (window.ListView1->Items().Item(i)->Data() == Item) return i;
    return Integer(-1);
  };
  ASSERT_GT(rowOf(f1), f1->Index());
  RoadClickRow(*window.ListView1, rowOf(f1));
  window.ListView1->SetFocus();

  window.ListView1->SimulateKey(pantil::VK_UP, {pantil::ssCtrl});
  EXPECT_EQ(ExprRoadControlTexts(column->FormatCellExpressions), (std::vector<std::string>{"F1", "F0", "F2", "F3"}));
  EXPECT_EQ(ExprRoadControlTexts(column->FormatColumnExpressions), (std::vector<std::string>{"C0", "C1"}));
  ASSERT_NE(window.ListView1->Selected(), nullptr);
  EXPECT_EQ(window.ListView1->Selected()->Data(), f1);
  EXPECT_EQ(window.MemoControl->Text(), u"F1");

  window.ListView1->SimulateKey(pantil::VK_DOWN, {pantil::ssCtrl});
  window.ListView1->SimulateKey(pantil::VK_DOWN, {pantil::ssCtrl});
  EXPECT_EQ(ExprRoadControlTexts(column->FormatCellExpressions), (std::vector<std::string>{"F0", "F2", "F1", "F3"}));
  EXPECT_EQ(window.ListView1->Selected()->Data(), f1);
}

// The list shows some ten of the forty rows; each refresh starts it again
// at the top. Whatever row the editor selects after an add, a delete, a
// move or a change made elsewhere, the user sees it.
TEST(ExprEditorRoad, TheRowTheEditorSelectsIsScrolledIntoView) {
  struct Case {
    const char* What;
    Integer Clicked;
    std::function<void(TBindCompExprDesigner&, RoadBindingForm&)> Act;
    Integer Selected;
  };
  const Case cases[] = {
      {"add", 39,
       [](TBindCompExprDesigner& Window, RoadBindingForm&) { Window.ListView1->SimulateKey(pantil::VK_INSERT, {}); },
       40},
      {"delete", 39,
       [](TBindCompExprDesigner& Window, RoadBindingForm&) {
         ::testing::ModalAnswerer yes({pantil::mrYes});
         pantil::Application->HandleMessage();
         ExprRoadButtonOf(*Window.ToolBar1, Window.DeleteExprCmd).SimulateClick();
       },
       38},
      {"move up", 30,
       [](TBindCompExprDesigner& Window, RoadBindingForm&) {
         Window.ListView1->SimulateKey(pantil::VK_UP, {pantil::ssCtrl});
       },
       29},
      {"move down", 30,
       [](TBindCompExprDesigner& Window, RoadBindingForm&) {
         Window.ListView1->SimulateKey(pantil::VK_DOWN, {pantil::ssCtrl});
       },
       31},
      {"changed elsewhere", 30,
       [](TBindCompExprDesigner&, RoadBindingForm& Form) {
         Form.link->FormatExpressions.Items(0)->ControlExpression = u"changed";
         Form.designer->Modified();
       },
       30},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.What);
    ::testing::THostDriver driver({WirebenchPackage()});
    RoadBindingForm form;
    form.link->FormatExpressions.Clear();
    for (Integer i = 0; i < 40; ++i)
      form.link->FormatExpressions.AddExpression()->ControlExpression = u"E" + IntToStr(i);
    ASSERT_TRUE(::testing::ComponentVerb(form.designer, *form.link, u"表达式(E)..."));
    TBindCompExprDesigner& window = *OpenExprDesigners().at(0);
    pantil::TListView& list = *window.ListView1;
    list.Scroll(0, c.Clicked);
    RoadClickRow(list, c.Clicked);
    list.SetFocus();
    ASSERT_EQ(list.ScrollPos(pantil::SB_VERT), list.Items().Count() - ExprRoadRowsInView(list));

    c.Act(window, form);
    ASSERT_NE(list.Selected(), nullptr);
    EXPECT_EQ(list.Selected()->Index(), c.Selected);
    EXPECT_GE(c.Selected, list.ScrollPos(pantil::SB_VERT));
    EXPECT_LT(c.Selected, list.ScrollPos(pantil::SB_VERT) + ExprRoadRowsInView(list));
  }
}

}  // namespace
}  // namespace wirebench
