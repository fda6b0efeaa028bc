/*
 * Drives the expression editor window through its controls and checks what comes back in the
 * binding, the window and the host designer. Open shows the editor for a binding and returns its
 * window; the tests then select, type, click or drag and read the result. A link shows its
 * collections as a list and a grid link as a tree, so the tree tests use TBindGridLink. Button
 * states follow their actions, which are updated when the application is idle or when a test asks
 * for it, so a state must not be read straight after a change.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "bindcompexpredit_fixture.h"
#include "bindings/bindcompexpreditconst.h"
#include "platform/pantil/controls_drag.h"
#include "platform/pantil/menus.h"
#include "platform/skarrow/bindgrids.h"
#include "platform/skarrow/bindhooks.h"

namespace wirebench::testing {

namespace {

// Climbs from the node to its root and puts each parent's text in front, as in
// "列/TColumnLinkExpressionItem". A null node gives an empty path.
std::string ExprEditNodePath(const pantil::TTreeNode* Node) {
  std::string path;
  for (; Node; Node = Node->Parent()) path = StringToUtf8(Node->Text()) + (path.empty() ? "" : "/") + path;
  return path;
}

// One line per node: its path, "+" when expanded, "*" when selected, "^"
// when it is the top one.
std::vector<std::string> ExprEditTreeShape(const pantil::TTreeView& Tree) {
  // Lines follow the tree's own node order, so two shapes are equal only if order, expansion,
  // selection and top node all match.
  std::vector<std::string> shape;
  for (pantil::TTreeNode* node = Tree.Items().GetFirstNode(); node; node = node->GetNext())
    shape.push_back(ExprEditNodePath(node) + (node->Expanded() ? "+" : "") + (node->Selected() ? "*" : "") +
                    (Tree.TopItem() == node ? "^" : ""));
  return shape;
}

// Returns the first match, so among siblings with the same text the later ones cannot be reached.
// A missing path throws, which lets callers use the result without a null check.
pantil::TTreeNode* ExprEditFindNode(const pantil::TTreeView& Tree, const std::string& Path) {
  for (pantil::TTreeNode* node = Tree.Items().GetFirstNode(); node; node = node->GetNext())
    if (ExprEditNodePath(node) == Path) return node;
  throw std::runtime_error("no node " + Path);
}

TEST_F(BindCompExprEditTest, ButtonsToolBarsAndTheMenuFollowTheirActions) {
  TBindLink& link = MakeBinding<TBindLink>();
  TBindCompExprDesigner& window = Open(link);
  pantil::TToolBar& bar = *window.ToolBar1;
  // The buttons are fetched by position below, so a different count stops the test. Positions 0 to
  // 4 are the collection buttons and their separator, 5 to 8 the expression buttons; the
  // visibility loop relies on this split.
  ASSERT_EQ(bar.ButtonCount(), 9);
  EXPECT_EQ(bar.Buttons(0)->Action(), window.AddCollectionCmd);
  EXPECT_EQ(bar.Buttons(4), window.ToolButtonMoveSep);
  EXPECT_EQ(bar.Buttons(5)->Action(), window.AddExprCmd);
  EXPECT_EQ(bar.Buttons(8)->ImageIndex(), 3);
  // Collections are a list here: their buttons are hidden with their actions.
  for (Integer i = 0; i < bar.ButtonCount(); ++i) EXPECT_EQ(bar.Buttons(i)->Visible(), i > 4) << i;

  std::vector<std::string> menu;
  for (Integer i = 0; i < window.PopupMenu1->Items()->Count(); ++i)
    menu.push_back(StringToUtf8(window.PopupMenu1->Items()->Items(i)->Caption()));
  EXPECT_EQ(menu, (std::vector<std::string>{"添加", "-", "剪切", "复制", "粘贴", "删除", "-", "描述面板(&E)",
                                            "多行表达式(&M)"}));
  window.SetDescriptionsVisible(false);
  // Entry 7 is the descriptions panel in the menu list above, counting separators.
  EXPECT_FALSE(window.PopupMenu1->Items()->Items(7)->Checked());

  struct TBottomCase {
    pantil::TButton* Button;
    const char16_t* Caption;
    const String& Hint;
    bool Enabled;
  };
  // The first row formats: the control takes the source's value.
  for (const TBottomCase& c : {TBottomCase{window.ButtonEvalControl, u"计算控件(&L)", sButtonEvalControlHint, true},
                               {window.ButtonEvalSource, u"计算源(&V)", sButtonEvalSourceHint, true},
                               {window.ButtonAssignToControl, u"指定控件(&C)", sButtonAssignToControlHint, true},
                               {window.ButtonAssignToSource, u"指定来源(&S)", sButtonAssignToSourceHint, false}}) {
    SCOPED_TRACE(StringToUtf8(c.Caption));
    EXPECT_EQ(c.Button->Caption(), c.Caption);
    EXPECT_EQ(c.Button->Hint(), c.Hint);
    // Updates the action by hand, because no idle time has passed in which the button could have
    // taken over its state.
    c.Button->Action()->Update();
    EXPECT_EQ(c.Button->Enabled(), c.Enabled);
  }

  // Typing makes the control side's apply and cancel buttons usable once the
  // application is idle; apply saves.
  pantil::TToolButton& apply = *window.ToolBar4->Buttons(0);
  pantil::TToolButton& cancel = *window.ToolBar4->Buttons(1);
  EXPECT_EQ(apply.ImageIndex(), 4);
  EXPECT_EQ(cancel.ImageIndex(), 5);
  EXPECT_EQ(window.ToolBarSource->Buttons(0)->Action(), window.actApplySource);
  // Gives the application an idle turn first, so that the disabled state is a computed one and not
  // just the initial one.
  pantil::Application->HandleMessage();
  EXPECT_FALSE(apply.Enabled());
  // The typed text has to replace the old one, or the saved expression would be a mix of both.
  window.MemoControl->SelectAll();
  ExprEditType(*window.MemoControl, u"Typed");
  pantil::Application->HandleMessage();
  EXPECT_TRUE(apply.Enabled());
  EXPECT_TRUE(cancel.Enabled());
  apply.SimulateClick();
  EXPECT_EQ(static_cast<skarrow::TExpressionItem&>(*link.FormatExpressions.Items(0)).ControlExpression, u"Typed");

  // Evaluating shows its result in a modal dialog, which the answerer closes with OK. The recorder
  // is cleared after the earlier steps, so exactly one call may remain.
  Recorder.Answer = skarrow::MakeValue(TValue::From(u"answer"));
  ::testing::ModalAnswerer answers({pantil::mrOk});
  Recorder.Clear();
  window.ButtonEvalSource->SimulateClick();
  ASSERT_EQ(Recorder.Calls(link).size(), 1u);
  EXPECT_EQ(Recorder.Calls(link)[0].Operation, u"EvaluateSourceExpression");

  // Multi-line mode keeps the source side's bar beside its text box and the
  // buttons at the bottom.
  const Integer barTop = window.ToolBarSource->Top() - window.MemoSource->Top();
  // Distances are compared instead of positions, since the text boxes may move and grow when the
  // mode changes.
  const Integer buttonGap = window.MemosPanel->Height() - window.ButtonEvalControl->Top();
  window.SetMultilineExpressions(true);
  EXPECT_EQ(window.ToolBarSource->Top() - window.MemoSource->Top(), barTop);
  EXPECT_EQ(window.MemosPanel->Height() - window.ButtonAssignToSource->Top(), buttonGap);

  // A grid link has nested collections that can be edited, so the five buttons hidden for the link
  // must show here.
  TBindCompExprDesigner& tree = Open(MakeBinding<TBindGridLink>());
  for (Integer i = 0; i < tree.ToolBar1->ButtonCount(); ++i) EXPECT_TRUE(tree.ToolBar1->Buttons(i)->Visible()) << i;
}

// Brings the tree into a state unlike the one it opens with, triggers a refresh through the host's
// Modified, and expects the same shape again.
TEST_F(BindCompExprEditTest, TheTreeKeepsItsShapeAcrossARefresh) {
  TBindGridLink& grid = MakeBinding<TBindGridLink>();
  TBindCompExprDesigner& window = Open(grid);
  pantil::TTreeView& tree = *window.TreeViewCollections;
  ExprEditFindNode(tree, "列/TColumnLinkExpressionItem")->Collapse(false);
  tree.SetSelected(ExprEditFindNode(tree, "控件清除"));
  tree.SetTopItem(ExprEditFindNode(tree, "列"));
  const std::vector<std::string> shape = ExprEditTreeShape(tree);
  // Confirms that the collapse and the selection took effect: the first line must lack "+" and the
  // second must end in "*". Without this, a tree that ignored both would pass the comparison
  // below.
  ASSERT_NE(std::find(shape.begin(), shape.end(), "列/TColumnLinkExpressionItem"), shape.end()) << "collapsed";
  ASSERT_NE(std::find(shape.begin(), shape.end(), "控件清除*"), shape.end());

  designer_->Modified();
  EXPECT_EQ(ExprEditTreeShape(tree), shape);
  EXPECT_EQ(ExprEditRows(window).size(), 1u) << "the selected collection's expressions";
}

// The grid link's designer, but with the items of ReadOnlyItems read-only.
class TExprEditReadOnlyDesigner : public TBindGridLinkDesigner {
 public:
  using TBindGridLinkDesigner::IsReadOnly;
  // Replaces the inherited answer for items entirely. The using declaration above keeps the record
  // overload visible, which this override would otherwise hide.
  bool IsReadOnly(TContainedBindComponent*, TCollectionItem* Item) override { return ReadOnlyItems.contains(Item); }
  std::set<TCollectionItem*> ReadOnlyItems;
};

// What the host is given to select: the row's item, else the chosen
// collection item or the item owning the chosen collection (with the
// collections focused), each only when not read-only; else the binding.
TEST_F(BindCompExprEditTest, TheSelectionFallsBackPastReadOnlyItemsToTheBinding) {
  // The ComPtr passed to the registration takes ownership; the raw pointer is kept to change
  // ReadOnlyItems between rows. Registration has to come before Open, so that the window finds
  // this designer.
  auto* designer = new TExprEditReadOnlyDesigner;
  skarrow::RegisterBindCompDesigner(skarrow::BindClassOf<TBindGridLink>(), ComPtr<IBindCompDesigner>(designer));
  TBindGridLink& grid = MakeBinding<TBindGridLink>();
  TCollectionItem* column = grid.ColumnExpressions.Items(0);
  TCollectionItem* format =
      static_cast<skarrow::TColumnFormatExpressionItem&>(*column).FormatColumnExpressions.Items(0);
  TBindCompExprDesigner& window = Open(grid);
  pantil::TTreeView& tree = *window.TreeViewCollections;
  const std::string columnNode = "列/TColumnLinkExpressionItem";
  const std::string formatNode = columnNode + "/列格式";
  struct TSelectionCase {
    std::string Node;
    bool TreeFocused;
    std::set<TCollectionItem*> ReadOnly;
    TPersistent* Expected;
  };
  // Trace of the format node: with the list focused its row's item is selected, or the grid if
  // that item is read-only. With the tree focused the column is selected, since it owns the chosen
  // collection, and again the grid if the column is read-only.
  const TSelectionCase cases[] = {
      {formatNode, false, {}, format},     {formatNode, false, {format}, &grid}, {formatNode, true, {}, column},
      {formatNode, true, {column}, &grid}, {columnNode, true, {}, column},       {columnNode, true, {column}, &grid},
  };
  for (const TSelectionCase& c : cases) {
    SCOPED_TRACE(c.Node + (c.TreeFocused ? " focused" : ""));
    designer->ReadOnlyItems = c.ReadOnly;
    // Focus is set before the node is chosen, because the selection pushed to the host depends on
    // which control has it.
    if (c.TreeFocused)
      tree.SetFocus();
    else
      window.ListView1->SetFocus();
    // Neighbouring rows use the same node, and choosing it again would be no change. Clearing
    // first makes the window push a selection for every row.
    tree.SetSelected(nullptr);
    tree.SetSelected(ExprEditFindNode(tree, c.Node));
    EXPECT_EQ(designer_->GetSelections(), std::vector<TPersistent*>{c.Expected});
  }
}

TEST_F(BindCompExprEditTest, ActivatingTheWindowActivatesItsDesignerAndPushesItsSelection) {
  TBindLink& link = MakeBinding<TBindLink>();
  Open(link);
  TBindExpression& expression = MakeBinding<TBindExpression>();
  Open(expression);
  EXPECT_EQ(designer_->GetSelections(), std::vector<TPersistent*>{&expression});
  // Taken after both windows were opened, so that only the return to the link's window is counted.
  const Integer activations = hostDesigner_->Activations();
  Open(link);
  EXPECT_EQ(hostDesigner_->Activations(), activations + 1);
  // The window comes forward with its collections list focused: the host
  // selects the binding.
  EXPECT_EQ(designer_->GetSelections(), std::vector<TPersistent*>{&link});
}

TEST_F(BindCompExprEditTest, ADraggedRowCarriesTheBindingsDragObject) {
  TBindCompExprDesigner& window = Open(MakeBinding<TBindLink>());
  bool fromTheEditor = false;
  // The drag source is examined while the row is over the text box. Accept must be set for the
  // drop to succeed, so the two expectations below separate a refused drag from a wrong drag
  // object.
  window.MemoSource->OnDragOver = [&](TObject*, TObject* Source, Integer, Integer, pantil::TDragState, bool& Accept) {
    fromTheEditor = dynamic_cast<TDataBindingDragObject*>(Source) != nullptr;
    Accept = true;
  };
  EXPECT_TRUE(pantil::SimulateDrag(*window.ListView1, *window.MemoSource, 5, 5));
  EXPECT_TRUE(fromTheEditor);
}

}  // namespace

}  // namespace wirebench::testing
