/*
 * Checks the images a TComboBoxEx keeps for its items, and how a TControlBar sizes itself and
 * paints its bands. The combo box ties an image index to a place and the text there, and drops its
 * image list when that list is destroyed. The control bar takes its height from its visible
 * children and lets OnBandPaint change the options of each band before they are recorded.
 */
#include "platform/pantil/comctrls_comboboxex.h"

#include <gtest/gtest.h>

#include "platform/pantil/extctrls_controlbar.h"

namespace pantil {
namespace {

// An item's image stays with its place while the place holds the same
// text; filling the items anew starts them without images.
TEST(ComboBoxExTest, AnItemsImageHoldsWhileItsPlaceKeepsItsText) {
  TComboBoxEx combo(nullptr);
  combo.Items().Add(u"Arial");
  combo.Items().Add(u"Tahoma");
  // An image index of -1 means that the item has none.
  EXPECT_EQ(combo.ItemImageIndex(1), -1);
  combo.SetItemImageIndex(1, 4);
  EXPECT_EQ(combo.ItemImageIndex(1), 4);
  EXPECT_EQ(combo.ItemImageIndex(0), -1);
  // Reading past the last item gives -1 as well, while setting an image there throws, as shown
  // below.
  EXPECT_EQ(combo.ItemImageIndex(2), -1);
  combo.Items().Clear();
  combo.Items().Add(u"Segoe UI");
  combo.Items().Add(u"SimSun");
  EXPECT_EQ(combo.ItemImageIndex(1), -1);
  EXPECT_THROW(combo.SetItemImageIndex(2, 0), rtl::Exception);

  auto* images = new TImageList(nullptr);
  combo.SetImages(images);
  EXPECT_EQ(combo.Images(), images);
  delete images;
  EXPECT_EQ(combo.Images(), nullptr);
}

TEST(ControlBarTest, BandsDrawWithoutTheFramesTheirHandlerTakesAwayAndSizeTheBar) {
  TControlBar bar(nullptr);
  EXPECT_FALSE(bar.DockSite());
  auto* first = new TPanel(&bar);
  first->SetParent(&bar);
  first->SetBounds(0, 0, 50, 26);
  auto* second = new TPanel(&bar);
  second->SetParent(&bar);
  second->SetBounds(0, 26, 80, 24);
  bar.SetAutoSize(true);
  // The bands lie one below the other, so the height is 26 + 24 = 50; with the second one hidden
  // only the first 26 count.
  EXPECT_EQ(bar.Height(), 50);
  second->SetVisible(false);
  bar.AdjustSize();
  EXPECT_EQ(bar.Height(), 26);
  second->SetVisible(true);

  bar.OnBandPaint = [&](TObject*, TControl* Band, TCanvas*, TRect&, TBandPaintOptions& Options) {
    if (Band == second) Options.Exclude(bpoFrame);
  };
  bar.Repaint();
  ASSERT_EQ(bar.PaintedBands().size(), 2u);
  EXPECT_TRUE(bar.PaintedBands()[0].Contains(bpoFrame));
  EXPECT_FALSE(bar.PaintedBands()[1].Contains(bpoFrame));
}

}  // namespace
}  // namespace pantil
