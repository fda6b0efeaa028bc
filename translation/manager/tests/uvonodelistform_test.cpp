/*
 * Checks the two report pages, project status and file list, on a small tree built in memory.
 * LoadListView fills a page from the children of a node, taking the counts from the TNodeInfo each
 * child carries, and the status page writes the sums back into the parent's record. The way back
 * runs through GlobalParentTreeView: keys and double clicks in a list select the matching node
 * there. The tree and the two sort directions are globals, so the fixture sets them before a test
 * makes its page.
 */
#include "translation/manager/uvonodelistform.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

#include "testing/answerer.h"
#include "testing/pinnedsettings.h"
#include "translation/manager/uvoexplorer.h"
#include "translation/manager/uvoprojectstatusform.h"

namespace uvobase {
namespace {

using namespace pantil;

// What a child node is made from. Counts of -1 mean that the file could not be counted, and the
// pages show them as unknown.
struct TChild {
  const char16_t* Text;
  const char16_t* Path;
  Integer XCount;
  Integer UnXCount;
};

// A workspace tree published as the main window's, with one parent node
// whose children carry the given records; both report pages on it.
class NodeListTest : public ::testing::Test {
 protected:
  // The tree has no owner component, so the unique pointer alone is responsible for deleting it.
  NodeListTest() : tree_(new TTreeView(nullptr)) {
    GlobalParentTreeView = tree_.get();
    parent_ = tree_->Items().AddObject(nullptr, u"Project", &parentInfo_);
    // The directions are globals and outlast a page and a test. Setting them back to 1, ascending,
    // keeps one test's sorting out of the next.
    UVOProjectStatusSortDirection = 1;
    UVOExplorerSortDirection = 1;
  }
  // The global is cleared before the members are destroyed, so it never points to a deleted tree.
  ~NodeListTest() override { GlobalParentTreeView = nullptr; }

  void AddChildren(std::initializer_list<TChild> Children) {
    for (const TChild& child : Children) {
      // The nodes keep plain pointers to these records. Each record is allocated on its own, so
      // its address stays valid when the vector grows.
      infos_.push_back(
          std::make_unique<TNodeInfo>(TNodeInfo{false, child.Path, nullptr, child.XCount, child.UnXCount}));
      tree_->Items().AddChildObject(parent_, child.Text, infos_.back().get());
    }
  }

  static std::vector<String> Column(const TListView& list, Integer column) {
    std::vector<String> texts;
    for (Integer i = 0; i < list.Items().Count(); ++i) {
      const TListItem& item = *list.Items()[i];
      // Column 0 is the caption of the item, and column n is entry n - 1 of its sub items.
      texts.push_back(column == 0 ? item.Caption() : item.SubItems().Strings(column - 1));
    }
    return texts;
  }
  static std::vector<String> Panels(const TStatusBar& bar) {
    std::vector<String> texts;
    for (Integer i = 0; i < bar.Panels().Count(); ++i) texts.push_back(bar.Panels().Items(i)->Text());
    return texts;
  }

  testing::ApplicationScope app_;
  testing::PinnedSettings settings_;
  std::unique_ptr<TTreeView> tree_;
  TNodeInfo parentInfo_;
  TTreeNode* parent_;
  std::vector<std::unique_ptr<TNodeInfo>> infos_;
};

TEST_F(NodeListTest, TheStatusPageListsTheChildrenAndWritesTheSumsBack) {
  AddChildren({{u"Forms", u"/p/a.mfm", 3, 1}, {u"Strings", u"/p/b.rc", -1, -1}, {u"Empty", u"/p/c.rc", 0, 0}});
  std::vector<std::pair<TForm*, bool>> configured;
  // Notes each call of the hook with its flag. The lambda refers to a local vector, which is why
  // the hook is emptied again before the test ends.
  GlobalConfigureChildForm = [&](TForm* Form, bool Resizing) { configured.emplace_back(Form, Resizing); };
  TfrmUVOProjectStatus page(nullptr);
  page.LoadListView(parent_, false);
  page.ChangeSize();
  GlobalConfigureChildForm = nullptr;
  ASSERT_EQ(configured.size(), 2u);
  EXPECT_FALSE(configured[0].second);
  EXPECT_TRUE(configured[1].second);

  EXPECT_EQ(page.ListView1->Columns().Items(0)->Caption(), u"文件类型");
  EXPECT_EQ(page.ListView1->Columns().Items(4)->Caption(), u"% 完成");
  // The rows come out sorted by their text, not in the order in which the children were added.
  EXPECT_EQ(Column(*page.ListView1, 0), (std::vector<String>{u"Empty", u"Forms", u"Strings"}));
  EXPECT_EQ(Column(*page.ListView1, 1), (std::vector<String>{u"0", u"3", u"<未知>"}));
  EXPECT_EQ(Column(*page.ListView1, 3), (std::vector<String>{u"0", u"4", u"<未知>"}));
  // Forms has 3 of 3 + 1 done, which is 75.00. Empty has nothing to translate and counts as
  // finished, and unknown counts give no percentage.
  EXPECT_EQ(Column(*page.ListView1, 4), (std::vector<String>{u"100.00", u"75.00", u"<未知>"}));
  EXPECT_EQ(page.ListView1->ItemFocused(), page.ListView1->Items()[0]);
  // The unknown child is skipped in the sums: 3 + 0 and 1 + 0. Adding its -1 would give 2 and 0.
  EXPECT_EQ(parentInfo_.XCount, 3);
  EXPECT_EQ(parentInfo_.UnXCount, 1);
  EXPECT_EQ(Panels(*page.StatusBar1),
            (std::vector<String>{u"已翻译: 3", u"未翻译: 1", u"合计: 4", u"% 完成: 75.00", u""}));
}

TEST_F(NodeListTest, AllEmptyChildrenAreDone) {
  AddChildren({{u"A", u"/p/a.rc", 0, 0}});
  TfrmUVOExplorer page(nullptr);
  page.LoadListView(parent_, false);
  // With a total of 0 there is nothing to divide by, so the share is set to 100.00, in the row as
  // well as in the status bar.
  EXPECT_EQ(Column(*page.ListView1, 5), std::vector<String>{u"100.00"});
  EXPECT_EQ(page.StatusBar1->Panels().Items(3)->Text(), u"% 完成: 100.00");
}

TEST_F(NodeListTest, TheFileListShowsNamesAndFolders) {
  AddChildren({{u"a", u"/p/de/main.mfm", 1, 2}});
  TfrmUVOExplorer page(nullptr);
  page.LoadListView(parent_, false);
  // The name is taken from the path without its folder and extension; the node's own text "a" is
  // not used.
  EXPECT_EQ(Column(*page.ListView1, 0), std::vector<String>{u"main"});
  EXPECT_EQ(Column(*page.ListView1, 1), std::vector<String>{u"/p/de"});
  EXPECT_EQ(page.ListView1->Columns().Items(1)->Caption(), u"路径");
  EXPECT_EQ(page.UVOLabel1->Parent(), page.StatusBar1);
  EXPECT_FALSE(page.UVOLabel1->Visible());
}

// The ascending order of each column of each page: texts ordinal, counts as
// integers with unknown as -1, the percentage as a number.
TEST_F(NodeListTest, EachColumnSortsAscendingThenReversed) {
  // Chosen so that wrong comparisons show. As texts "10" sorts before "2" and "100.00" before
  // "22.22", and an ordinal comparison puts "B" before "a". The node B has the file c.rc, so the
  // file list calls it c.
  AddChildren({{u"b", u"/p/y/b.rc", 10, 0}, {u"B", u"/p/x/c.rc", 2, 7}, {u"a", u"/p/z/a.rc", -1, -1}});
  struct TCase {
    bool Explorer;
    Integer Column;
    std::vector<String> Order;  // column 0 of the rows
  };
  // For example, the totals in status column 3 are -1 for a, 2 + 7 = 9 for B and 10 + 0 = 10 for
  // b, which gives a, B, b. File list column 1 sorts by folder: x holds c, y holds b and z holds
  // a.
  const TCase cases[] = {
      {false, 0, {u"B", u"a", u"b"}}, {false, 1, {u"a", u"B", u"b"}}, {false, 2, {u"a", u"b", u"B"}},
      {false, 3, {u"a", u"B", u"b"}}, {false, 4, {u"a", u"B", u"b"}}, {true, 0, {u"a", u"b", u"c"}},
      {true, 1, {u"c", u"b", u"a"}},  {true, 2, {u"a", u"c", u"b"}},  {true, 5, {u"a", u"c", u"b"}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(testing::Message() << (c.Explorer ? "explorer " : "status ") << c.Column);
    // The two branches have different pointer types, so one is cast to the common base to give the
    // conditional a single type.
    std::unique_ptr<TUVONodeListForm> page(c.Explorer ? static_cast<TUVONodeListForm*>(new TfrmUVOExplorer(nullptr))
                                                      : new TfrmUVOProjectStatus(nullptr));
    page->LoadListView(parent_, true);
    // Start from column 0 ascending, whatever the last case left.
    page->ProcessSort(c.Column == 0 ? 1 : 0, false);
    page->ListView1ColumnClick(page->ListView1, page->ListView1->Columns().Items(c.Column));
    EXPECT_EQ(Column(*page->ListView1, 0), c.Order);
    page->ListView1ColumnClick(page->ListView1, page->ListView1->Columns().Items(c.Column));
    // No case has two equal values in its column, so the second click must give the exact reverse.
    EXPECT_EQ(Column(*page->ListView1, 0), std::vector<String>(c.Order.rbegin(), c.Order.rend()));
  }
}

TEST_F(NodeListTest, RefreshSortsByTheFirstColumnKeepingTheDirection) {
  AddChildren({{u"a", u"/p/a.rc", 1, 0}, {u"b", u"/p/b.rc", 0, 1}});
  TfrmUVOProjectStatus page(nullptr);
  page.LoadListView(parent_, false);
  // Column 0 is already the sort column after loading, so sorting by it again turns the order
  // round.
  page.ProcessSort(0, true);
  EXPECT_EQ(Column(*page.ListView1, 0), (std::vector<String>{u"b", u"a"}));
  // Moving to another column starts ascending again. The refresh goes back to column 0 and keeps
  // that direction, hence a before b.
  page.ProcessSort(1, true);
  page.tbRefresh->Click();
  EXPECT_EQ(page.LastSortCol(), 0);
  EXPECT_EQ(Column(*page.ListView1, 0), (std::vector<String>{u"a", u"b"}));
  // Now the direction is turned on column 0 itself, and the refresh has to leave it descending.
  page.ProcessSort(0, true);
  page.tbRefresh->Click();
  EXPECT_EQ(Column(*page.ListView1, 0), (std::vector<String>{u"b", u"a"}));
}

TEST_F(NodeListTest, TheSameNodeIsListedAgainOnlyWhenChangedOrForced) {
  AddChildren({{u"a", u"/p/a.rc", 1, 0}});
  TfrmUVOProjectStatus status(nullptr);
  TfrmUVOExplorer files(nullptr);
  // The order matters for the checks after the loop: both pages share the parent's record, and the
  // file list, which clears its mark, comes last.
  for (TUVONodeListForm* page : {static_cast<TUVONodeListForm*>(&status), static_cast<TUVONodeListForm*>(&files)}) {
    page->LoadListView(parent_, false);
    // The changed caption serves as a marker: as long as it is there, the list has not been filled
    // again.
    page->ListView1->Items()[0]->SetCaption(u"stale");
    page->LoadListView(parent_, false);
    EXPECT_EQ(page->ListView1->Items()[0]->Caption(), u"stale");
    parentInfo_.Modified = true;
    page->LoadListView(parent_, false);
    EXPECT_NE(page->ListView1->Items()[0]->Caption(), u"stale");
  }
  // The file list clears the mark as it lists; the status page leaves it.
  EXPECT_FALSE(parentInfo_.Modified);
  parentInfo_.Modified = true;
  status.LoadListView(parent_, false);
  EXPECT_TRUE(parentInfo_.Modified);
}

TEST_F(NodeListTest, KeysAndDoubleClicksLeadBackToTheTree) {
  AddChildren({{u"a", u"/p/a.rc", 1, 0}, {u"b", u"/p/b.rc", 0, 1}});
  TfrmUVOProjectStatus status(nullptr);
  status.LoadListView(parent_, false);
  status.ListView1->SetSelected(status.ListView1->Items()[1]);
  Char key = u'x';
  // On the status page any key leads to the tree, here a plain letter. Row 1 is b, the second
  // child.
  status.ListView1KeyPress(status.ListView1, key);
  EXPECT_EQ(tree_->Selected(), parent_->Item(1));

  TfrmUVOExplorer files(nullptr);
  files.LoadListView(parent_, false);
  files.ListView1->SetSelected(files.ListView1->Items()[0]);
  // The file list ignores the same letter, so the selection stays on the node the status page
  // chose. Only Enter moves it.
  files.ListView1KeyPress(files.ListView1, key);
  EXPECT_EQ(tree_->Selected(), parent_->Item(1));
  key = u'\r';
  files.ListView1KeyPress(files.ListView1, key);
  EXPECT_EQ(tree_->Selected(), parent_->Item(0));
  // Cleared first; otherwise the node selected by Enter would still be there and the double click
  // would prove nothing.
  tree_->SetSelected(nullptr);
  files.ListView1DblClick(files.ListView1);
  EXPECT_EQ(tree_->Selected(), parent_->Item(0));
}

TEST_F(NodeListTest, TextLabelsWidenTheButtonsAndSwitchHintsOff) {
  TfrmUVOExplorer page(nullptr);
  page.TextLabelsItemClick(page.TextLabelsItem);
  EXPECT_TRUE(page.ToolBar1->ShowCaptions());
  // With captions on, a button is as wide as its measured caption plus 4 pixels. Switching them
  // off brings back the fixed 24 by 24.
  EXPECT_EQ(page.ToolBar1->ButtonWidth(), MeasureText(*page.ToolBar1->Font(), u"刷新").cx + 4);
  EXPECT_FALSE(page.ToolBar1->ShowHint());
  page.TextLabelsItemClick(page.TextLabelsItem);
  EXPECT_FALSE(page.ToolBar1->ShowCaptions());
  EXPECT_EQ(page.ToolBar1->ButtonHeight(), 24);
  EXPECT_EQ(page.ToolBar1->ButtonWidth(), 24);
  EXPECT_TRUE(page.ToolBar1->ShowHint());
}

}  // namespace
}  // namespace uvobase
