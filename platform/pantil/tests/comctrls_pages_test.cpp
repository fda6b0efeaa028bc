/*
 * Checks how a page control picks, shows and hands on its active page. Changes made by code happen
 * at once and run no events, while tab clicks and SelectNextPage ask OnChanging first and then
 * report OnChange. The fixture builds three sheets owned by the control and logs both events, so a
 * test can tell the two paths apart by the log.
 */
#include "platform/pantil/comctrls_pages.h"

#include <gtest/gtest.h>

#include <vector>

namespace pantil {
namespace {

class PageControlTest : public ::testing::Test {
 protected:
  void SetUp() override {
    for (int i = 0; i < 3; ++i) {
      auto* sheet = new TTabSheet(&pages);
      sheet->SetPageControl(&pages);
      sheets.push_back(sheet);
    }
    pages.OnChanging = [this](TObject*, bool& allow) {
      log.push_back(u"changing");
      // Tests steer the answer through allowChange, which is read at each event.
      allow = allowChange;
    };
    pages.OnChange = [this](TObject*) { log.push_back(u"change"); };
  }

  TPageControl pages{nullptr};
  std::vector<TTabSheet*> sheets;
  std::vector<String> log;
  bool allowChange = true;
};

TEST_F(PageControlTest, OnlyTheActivePageShowsAndCodeRunsNoEvents) {
  ASSERT_EQ(pages.PageCount(), 3);
  // Adding pages activates none of them.
  EXPECT_EQ(pages.ActivePage(), nullptr);
  pages.SetActivePageIndex(1);
  EXPECT_EQ(pages.ActivePage(), sheets[1]);
  EXPECT_TRUE(sheets[1]->Visible());
  EXPECT_FALSE(sheets[0]->Visible());
  EXPECT_EQ(sheets[1]->BoundsRect(), pages.ClientRect());
  pages.SetActivePage(sheets[2]);
  EXPECT_FALSE(sheets[1]->Visible());
  TTabSheet stranger(nullptr);
  // A sheet of no or another control is ignored, and the active page stays. An index out of range
  // behaves differently: it leaves no page active.
  pages.SetActivePage(&stranger);
  EXPECT_EQ(pages.ActivePageIndex(), 2);
  pages.SetActivePageIndex(5);
  EXPECT_EQ(pages.ActivePage(), nullptr);
  EXPECT_TRUE(log.empty());
  EXPECT_THROW(pages.Pages(3), rtl::EListError);
}

TEST_F(PageControlTest, HiddenTabsAreSkippedByTheUserButNotByCode) {
  sheets[1]->SetTabVisible(false);
  EXPECT_EQ(sheets[1]->TabIndex(), -1);
  // TabIndex counts only the tabs that show, so the third page has tab 1 while its page index is
  // still 2.
  EXPECT_EQ(sheets[2]->TabIndex(), 1);
  pages.SetActivePage(sheets[1]);
  EXPECT_TRUE(sheets[1]->Visible());
  // The number is a tab index, which leads to the third page here and not to the hidden second
  // one.
  pages.SimulateTabClick(1);
  EXPECT_EQ(pages.ActivePage(), sheets[2]);
  // From the last page the search wraps round to the first, and the call below wraps back the
  // other way.
  pages.SelectNextPage(true);
  EXPECT_EQ(pages.ActivePage(), sheets[0]);
  pages.SelectNextPage(false);
  EXPECT_EQ(pages.ActivePage(), sheets[2]);
  EXPECT_EQ(log, (std::vector<String>{u"changing", u"change", u"changing", u"change", u"changing", u"change"}));
}

TEST_F(PageControlTest, OnChangingMayRefuseTheUsersChange) {
  pages.SetActivePage(sheets[0]);
  allowChange = false;
  pages.SimulateTabClick(2);
  EXPECT_EQ(pages.ActivePage(), sheets[0]);
  EXPECT_EQ(log, (std::vector<String>{u"changing"}));
}

TEST_F(PageControlTest, PagesMoveAndLeave) {
  // The order is now 2, 0, 1 by the numbers in sheets, so sheets[1] follows the active page when
  // that is deleted.
  sheets[2]->SetPageIndex(0);
  EXPECT_EQ(pages.Pages(0), sheets[2]);
  EXPECT_EQ(sheets[0]->PageIndex(), 1);
  pages.SetActivePage(sheets[0]);
  // The active page leaving hands over to the next page with a tab.
  delete sheets[0];
  EXPECT_EQ(pages.ActivePage(), sheets[1]);
  sheets[1]->SetParent(nullptr);
  EXPECT_EQ(sheets[1]->PageControl(), nullptr);
  EXPECT_EQ(sheets[1]->PageIndex(), -1);
  // The page that left was the last one, so the remaining page before it becomes active.
  EXPECT_EQ(pages.ActivePage(), sheets[2]);
  EXPECT_EQ(pages.PageCount(), 1);
  delete sheets[1];
}

}  // namespace
}  // namespace pantil
