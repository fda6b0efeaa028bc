// Behaviours attached to and detached from elements, the grid they paint,
// the edit host's snapping to that grid, and the glyph table's text.
#include "platform/browser/behaviors.h"

#include <gtest/gtest.h>

#include "platform/browser/edithost.h"
#include "platform/browser/glyphtable.h"
#include "platform/browser/webbrowser.h"
#include "platform/pantil/graphics_images.h"

namespace browser {
namespace {

// Joins a wrapper and an edit host through the wrapper's events: the host learns of a grid when it
// is created and forgets it when it is destroyed. The order of those events is kept in heard_.
class BehaviorsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    browser_.LoadFromString(u"<p>abc</p>");
    wrapper_.BehaviorClass = [] { return std::make_unique<TBodyGridBehavior>(); };
    wrapper_.OnBehaviorCreated = [this](rtl::TObject*, TElementBehavior* B) {
      heard_.push_back("created");
      // The cast holds because BehaviorClass above makes nothing but grids.
      host_.SetGridBehavior(static_cast<TBodyGridBehavior*>(B));
    };
    wrapper_.OnBehaviorDestroyed = [this](rtl::TObject*, TElementBehavior* B) {
      heard_.push_back("destroyed");
      // Only the grid the host holds is cleared, so the host keeps no pointer to a destroyed
      // behaviour and does not lose another one.
      if (B == host_.GetGridBehavior()) host_.SetGridBehavior(nullptr);
    };
    // As the designer does: a second request reuses the grid the host holds.
    wrapper_.OnCreateBehavior = [this](rtl::TObject*, TElementBehavior*& B) { B = host_.GetGridBehavior(); };
  }
  Element& Body() { return *browser_.GetActiveDocument()->Body(); }

  TWebBrowserEx browser_{nullptr};
  TBehaviorWrapper wrapper_{nullptr};
  THTMLEditHost host_{nullptr};
  std::vector<std::string> heard_;
};

TEST_F(BehaviorsTest, AGridIsAttachedOnceDrawsItsDotsAndIsDetached) {
  // The two sizes differ so that mixed-up axes would show in the painted dots. They are set before
  // the grid exists, which proves that the host hands them on when it gets the grid.
  host_.SetGridSizeX(10);
  host_.SetGridSizeY(20);
  TElementBehavior* grid = wrapper_.AddBehavior(Body());
  ASSERT_NE(grid, nullptr);
  EXPECT_EQ(grid->GetElement(), &Body());
  EXPECT_EQ(host_.GetGridBehavior(), grid);
  EXPECT_EQ(host_.GetGridBehavior()->GridSizeX(), 10);
  // Showing the grid again leaves one behaviour.
  EXPECT_EQ(wrapper_.AddBehavior(Body()), grid);
  EXPECT_EQ(wrapper_.Behaviors().size(), 1u);

  pantil::TBitmap bitmap;
  bitmap.SetSize(40, 50);
  // The background is filled first because every pixel that is not a dot is compared with white;
  // the dots take the pen's colour.
  bitmap.Canvas().Brush().SetColor(pantil::clWhite);
  bitmap.Canvas().FillRect({0, 0, 40, 50});
  bitmap.Canvas().Pen().SetColor(pantil::clBlack);
  host_.GetGridBehavior()->SetShowGrid(true);
  host_.GetGridBehavior()->Paint(bitmap.Canvas());
  for (rtl::Integer y = 0; y < 50; ++y) {
    for (rtl::Integer x = 0; x < 40; ++x) {
      // On 40 by 50 pixels the dots fall at x 0, 10, 20, 30 and y 0, 20, 40, twelve in all.
      const bool dot = x % 10 == 0 && y % 20 == 0;
      ASSERT_EQ(bitmap.Canvas().Pixels(x, y), dot ? pantil::clBlack : pantil::clWhite) << x << "," << y;
    }
  }

  wrapper_.RemoveBehavior(grid);
  EXPECT_TRUE(wrapper_.Behaviors().empty());
  EXPECT_EQ(host_.GetGridBehavior(), nullptr);
  // One "created" for two AddBehavior calls: reusing the grid is not announced as a creation.
  EXPECT_EQ(heard_, (std::vector<std::string>{"created", "destroyed"}));
  // Removing it again, or none, is nothing.
  wrapper_.RemoveBehavior(grid);
  wrapper_.RemoveBehavior(nullptr);
  EXPECT_EQ(heard_.size(), 2u);
}

TEST_F(BehaviorsTest, TheWrapperDropsItsBehavioursWhenFreed) {
  {
    // The inner block ends the wrapper's life before the check. Its two behaviours sit on the body
    // and on the paragraph, and each must be reported.
    TBehaviorWrapper focus(nullptr);
    focus.BehaviorClass = [] { return std::make_unique<TFocusBehavior>(); };
    focus.OnBehaviorDestroyed = [this](rtl::TObject*, TElementBehavior*) { heard_.push_back("focus gone"); };
    focus.AddBehavior(Body());
    focus.AddBehavior(*Body().children().front());
  }
  EXPECT_EQ(heard_, (std::vector<std::string>{"focus gone", "focus gone"}));
}

TEST_F(BehaviorsTest, TheFactoryAsksOncePerNamespace) {
  TElementBehaviorFactory factory(nullptr);
  int asked = 0;
  factory.OnResolve = [&](rtl::TObject*, StringView, StringView Tag, TNamespaceObject& Object, StringView) {
    // Three calls lead to two questions: "Label" finds the "asp" object that "Button" had made,
    // and "uc" needs its own.
    ++asked;
    Object.AddTag(Tag, 0);
  };
  EXPECT_EQ(factory.Resolve(u"asp", u"Button", u"").Tags().front().Name, u"Button");
  factory.Resolve(u"asp", u"Label", u"");
  factory.Resolve(u"uc", u"Menu", u"");
  EXPECT_EQ(asked, 2);
}

TEST(EditHostTest, SnapsToTheNearestGridLineOnlyWhenAsked) {
  THTMLEditHost host(nullptr);
  host.SetGridSizeX(8);
  host.SetGridSizeY(10);
  // The grid sizes are set but snapping is still off, so the point stays.
  EXPECT_EQ(host.SnapPoint({3, 6}), (pantil::TPoint{3, 6}));
  host.SetSnapToGrid(true);
  struct Case {
    pantil::TPoint in, out;
  };
  // Columns are 8 apart and rows 10. A place halfway goes to the greater line, below zero too: 4
  // gives 8, -4 gives 0 and -15 gives -10. In the last case the nearest lines, 2147483648 and
  // -2147483650, do not fit the integer, so the next ones inward are expected.
  const Case cases[] = {
      {{3, 4}, {0, 0}},
      {{4, 5}, {8, 10}},
      {{12, 16}, {16, 20}},
      {{16, 20}, {16, 20}},
      {{-3, -4}, {0, 0}},
      {{-4, -6}, {0, -10}},
      {{-5, -15}, {-8, -10}},
      // At the ends of the places, the nearest grid line within them.
      {{2147483647, -2147483648}, {2147483640, -2147483640}},
  };
  for (const Case& c : cases) EXPECT_EQ(host.SnapPoint(c.in), c.out) << c.in.X << "," << c.in.Y;
  // Each edge snaps by itself, so the size may change: from 3 to 29 becomes from 0 to 32.
  EXPECT_EQ(host.SnapRect({3, 4, 29, 37}), (pantil::TRect{0, 0, 32, 40}));
  // A grid of no size snaps to every pixel rather than dividing by zero.
  host.SetGridSizeX(0);
  EXPECT_EQ(host.SnapPoint({7, 4}).X, 7);
}

TEST(GlyphTableTest, TextListsEveryEntryInOrder) {
  TGlyphTable table;
  EXPECT_EQ(table.Text(), u"");
  table.Add({u"a", u"res://x.bpl/GIFS/ANCHOR", kGlyphTagOpen, 3, 3, 0, 20, 15});
  table.Add({u"div", u"res://x.bpl/GIFS/DIVEND", kGlyphTagClose, 3, 3, 0, 43, 15});
  // Each field stands between "%%" and "^^", and "**" ends an entry. An opening tag is written as
  // 0, a closing one as 1.
  EXPECT_EQ(table.Text(),
            u"%%a^^%%res://x.bpl/GIFS/ANCHOR^^%%0^^%%3^^%%3^^%%0^^%%20^^%%15^^**"
            u"%%div^^%%res://x.bpl/GIFS/DIVEND^^%%1^^%%3^^%%3^^%%0^^%%43^^%%15^^**");
}

}  // namespace
}  // namespace browser
