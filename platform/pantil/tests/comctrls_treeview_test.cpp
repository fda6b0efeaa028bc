/*
 * Checks a tree view's nodes: how they are added, selected, deleted, collapsed and sorted, and
 * which events that runs. The fixture writes all three events into one log, so tests compare not
 * just which events came but their order across selection and deletion. Unlike in the page
 * control, selecting by code runs OnChanging and OnChange, and a refusal holds for code as well.
 * Several tests clear the log after their setup, as the setup itself selects nodes.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/pantil/comctrls.h"

namespace pantil {
namespace {

class TreeViewTest : public ::testing::Test {
 protected:
  TreeViewTest() {
    tree.OnChanging = [this](TObject* sender, TTreeNode* node, bool& allow) {
      EXPECT_EQ(sender, &tree);
      log.push_back("changing " + Name(node));
      allow = allow_change;
    };
    tree.OnChange = [this](TObject*, TTreeNode* node) { log.push_back("change " + Name(node)); };
    tree.OnDeletion = [this](TObject*, TTreeNode* node) { log.push_back("delete " + Name(node)); };
  }
  // The events pass a null node when the selection is being cleared; it is logged as nil.
  static std::string Name(const TTreeNode* node) { return node ? rtl::StringToUtf8(node->Text()) : "nil"; }
  std::vector<std::string> Texts() const {
    std::vector<std::string> texts;
    // GetNext goes down into children before siblings and also into collapsed nodes, so this lists
    // the whole tree from top to bottom.
    for (TTreeNode* n = tree.Items().GetFirstNode(); n != nullptr; n = n->GetNext()) texts.push_back(Name(n));
    return texts;
  }

  TTreeView tree{nullptr};
  std::vector<std::string> log;
  bool allow_change = true;
};

TEST_F(TreeViewTest, BuildsTheTreeWithEveryKindOfAdd) {
  TTreeNodes& items = tree.Items();
  int data = 0;
  TTreeNode* b = items.Add(nullptr, u"b");
  // The node given to AddFirst and AddObject only names the level: a goes to its start and d to
  // its end. Insert below puts c directly before the node it is given.
  TTreeNode* a = items.AddFirst(b, u"a");
  TTreeNode* d = items.AddObject(b, u"d", &data);
  TTreeNode* c = items.Insert(d, u"c");
  TTreeNode* b2 = items.AddChild(b, u"b2");
  items.AddChildFirst(b, u"b1");
  TTreeNode* b21 = items.AddChildObject(b2, u"b21", &data);
  // With no node given, the new one goes to the end of the top level.
  items.InsertObject(nullptr, u"e", nullptr);

  EXPECT_EQ(Texts(), (std::vector<std::string>{"a", "b", "b1", "b2", "b21", "c", "d", "e"}));
  EXPECT_EQ(items.Count(), 8);
  // The tree's Item counts all nodes from the top, while a node's own Item counts its direct
  // children only.
  EXPECT_EQ(items.Item(4), b21);
  EXPECT_THROW(items.Item(8), ETreeViewError);
  EXPECT_EQ(d->Data(), &data);
  EXPECT_EQ(b21->Data(), &data);
  EXPECT_EQ(b21->Level(), 2);
  EXPECT_EQ(b21->Parent(), b2);
  EXPECT_EQ(b->Parent(), nullptr);
  EXPECT_EQ(b->Count(), 2);
  EXPECT_EQ(b->Item(1), b2);
  EXPECT_EQ(b->getFirstChild()->Text(), u"b1");
  // Index is the place among siblings (a, b, c), AbsoluteIndex the place in the whole tree, where
  // the three nodes below b count too.
  EXPECT_EQ(c->Index(), 2);
  EXPECT_EQ(c->AbsoluteIndex(), 5);
  EXPECT_EQ(a->GetNextSibling(), b);
  EXPECT_EQ(a->GetPrevSibling(), nullptr);
  EXPECT_EQ(b21->GetNext(), c);
  EXPECT_THROW(b->Item(2), ETreeViewError);
  EXPECT_TRUE(log.empty());
}

TEST_F(TreeViewTest, SelectingAsksOnChangingThenReportsOnChange) {
  TTreeNode* a = tree.Items().Add(nullptr, u"a");
  TTreeNode* a1 = tree.Items().AddChild(a, u"a1");
  tree.Items().BeginUpdate();
  // The update bracket doesn't hold back the selection events; both are in the log.
  a1->SetSelected(true);
  tree.Items().EndUpdate();
  EXPECT_EQ(tree.Selected(), a1);
  EXPECT_TRUE(a1->Selected());
  EXPECT_TRUE(a->Expanded());  // a selected node is shown
  tree.SetSelected(a1);        // no change, no events
  allow_change = false;
  tree.SetSelected(a);
  EXPECT_EQ(tree.Selected(), a1);
  allow_change = true;
  // Deselecting the selected node sets the selection to none, which also asks first.
  a1->SetSelected(false);
  EXPECT_EQ(tree.Selected(), nullptr);
  // The refused change to a leaves its question in the log but no report.
  EXPECT_EQ(log, (std::vector<std::string>{"changing a1", "change a1", "changing a", "changing nil", "change nil"}));

  TTreeView other(nullptr);
  TTreeNode* stranger = other.Items().Add(nullptr, u"x");
  // A node of another tree is refused with an exception, both for selecting and for deleting.
  EXPECT_THROW(tree.SetSelected(stranger), ETreeViewError);
  EXPECT_THROW(tree.Items().Delete(stranger), ETreeViewError);
}

TEST_F(TreeViewTest, DeletingReportsEveryNodeAndMovesTheSelection) {
  TTreeNode* a = tree.Items().Add(nullptr, u"a");
  TTreeNode* b = tree.Items().Add(nullptr, u"b");
  TTreeNode* c = tree.Items().Add(nullptr, u"c");
  TTreeNode* b1 = tree.Items().AddChild(b, u"b1");
  tree.Items().AddChild(b1, u"b11");
  tree.Items().AddChild(b, u"b2");
  tree.SetSelected(b1);
  log.clear();

  b->Delete();  // the selection was inside: the next sibling takes it
  // A node is reported before its children, and the selection moves only after the whole branch
  // has been reported.
  EXPECT_EQ(log,
            (std::vector<std::string>{"delete b", "delete b1", "delete b11", "delete b2", "changing c", "change c"}));
  EXPECT_EQ(tree.Selected(), c);

  TTreeNode* a1 = tree.Items().AddChild(a, u"a1");
  tree.SetSelected(a1);
  log.clear();
  a1->Delete();  // no sibling: the parent
  EXPECT_EQ(tree.Selected(), a);
  log.clear();
  c->Delete();  // not selected: nothing moves
  EXPECT_EQ(log, (std::vector<std::string>{"delete c"}));
  log.clear();
  a->Delete();  // the last node: no selection, no change events
  EXPECT_EQ(log, (std::vector<std::string>{"delete a"}));
  EXPECT_EQ(tree.Selected(), nullptr);

  TTreeNode* x = tree.Items().Add(nullptr, u"x");
  TTreeNode* y = tree.Items().Add(nullptr, u"y");
  tree.SetSelected(y);
  log.clear();
  y->Delete();  // no next sibling, no parent: the previous sibling
  EXPECT_EQ(tree.Selected(), x);
  log.clear();
  tree.Items().Clear();
  // Clear reports the nodes it deletes, but the loss of the selection runs no change events.
  EXPECT_EQ(log, (std::vector<std::string>{"delete x"}));
  EXPECT_EQ(tree.Selected(), nullptr);
  EXPECT_EQ(tree.Items().Count(), 0);
}

TEST_F(TreeViewTest, CollapsingAroundTheSelectionSelectsTheCollapsedNode) {
  TTreeNode* a = tree.Items().Add(nullptr, u"a");
  TTreeNode* a1 = tree.Items().AddChild(a, u"a1");
  TTreeNode* leaf = tree.Items().Add(nullptr, u"leaf");
  leaf->Expand(false);
  EXPECT_FALSE(leaf->Expanded());  // nothing to expand
  tree.FullExpand();
  EXPECT_TRUE(a->Expanded());
  tree.SetSelected(a1);
  log.clear();
  // The selected node would be hidden, so the selection moves up to the collapsed node with the
  // usual events.
  a->Collapse(false);
  EXPECT_FALSE(a->Expanded());
  EXPECT_EQ(tree.Selected(), a);
  EXPECT_EQ(log, (std::vector<std::string>{"changing a", "change a"}));
  a->SetExpanded(true);
  a->DeleteChildren();
  EXPECT_FALSE(a->HasChildren());
  // A node that loses its children is no longer expanded.
  EXPECT_FALSE(a->Expanded());
}

TEST_F(TreeViewTest, TheTopItemOpensItsParentsAndFallsBackToTheFirstNode) {
  EXPECT_EQ(tree.TopItem(), nullptr);
  TTreeNode* a = tree.Items().Add(nullptr, u"a");
  TTreeNode* b = tree.Items().Add(nullptr, u"b");
  TTreeNode* b1 = tree.Items().AddChild(b, u"b1");
  TTreeNode* b11 = tree.Items().AddChild(b1, u"b11");
  EXPECT_EQ(tree.TopItem(), a);
  // Both ancestors are opened, since a node inside a collapsed parent couldn't stand at the top.
  tree.SetTopItem(b11);
  EXPECT_EQ(tree.TopItem(), b11);
  EXPECT_TRUE(b->Expanded() && b1->Expanded());
  // The top item b11 goes with its parent, so the first node takes over.
  b1->Delete();
  EXPECT_EQ(tree.TopItem(), a);
  tree.SetTopItem(b);
  tree.Items().Clear();
  EXPECT_EQ(tree.TopItem(), nullptr);
}

TEST_F(TreeViewTest, AlphaSortOrdersSiblingsByText) {
  TTreeNode* b = tree.Items().Add(nullptr, u"beta");
  tree.Items().Add(nullptr, u"Alpha");
  tree.Items().Add(nullptr, u"gamma");
  tree.Items().AddChild(b, u"z");
  tree.Items().AddChild(b, u"y");
  // Sorting from a node orders its children only; the top level keeps its order until the tree's
  // own sort below.
  b->AlphaSort();
  EXPECT_EQ(Texts(), (std::vector<std::string>{"beta", "y", "z", "Alpha", "gamma"}));
  tree.AlphaSort(false);
  // Nodes move together with their branch: y and z still follow beta.
  EXPECT_EQ(Texts(), (std::vector<std::string>{"Alpha", "beta", "y", "z", "gamma"}));
}

TEST_F(TreeViewTest, DestroyingTheTreeReportsNothing) {
  auto* doomed = new TTreeView(nullptr);
  bool reported = false;
  doomed->OnDeletion = [&](TObject*, TTreeNode*) { reported = true; };
  doomed->Items().Add(nullptr, u"a");
  doomed->SetSelected(doomed->Items().GetFirstNode());
  // Unlike Clear, the destructor runs no OnDeletion, even for the selected node, so handlers
  // aren't called on a tree that is going away.
  delete doomed;
  EXPECT_FALSE(reported);
}

}  // namespace
}  // namespace pantil
