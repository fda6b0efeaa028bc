#include "platform/pantil/buttons.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "platform/pantil/forms.h"
#include "testing/answerer.h"

namespace {

using namespace pantil;

bool Framed(TSpeedButton& button) {
  button.Canvas()->ClearRecords();
  button.Repaint();
  const auto& records = button.Canvas()->Records();
  return std::any_of(records.begin(), records.end(), [](const TCanvasRecord& r) { return r.Call == ccFrameRect; });
}

TEST(SpeedButtonTest, AFlatButtonShowsItsFrameOnlyUnderTheMouse) {
  testing::ApplicationScope app;
  auto form = std::make_unique<TForm>(nullptr);
  auto* button = new TSpeedButton(form.get());
  button->SetParent(form.get());
  EXPECT_EQ(button->BoundsRect(), Bounds(0, 0, 23, 22));
  EXPECT_TRUE(Framed(*button));
  button->SetFlat(true);
  EXPECT_FALSE(Framed(*button));
  button->SimulateMouseEnter();
  EXPECT_TRUE(button->MouseInControl());
  EXPECT_TRUE(Framed(*button));
  button->SimulateMouseLeave();
  EXPECT_FALSE(button->MouseInControl());
  EXPECT_FALSE(Framed(*button));

  int clicks = 0;
  button->OnClick = [&clicks](rtl::TObject*) { ++clicks; };
  button->SimulateClick();
  button->Click();
  EXPECT_EQ(clicks, 2);
}

}  // namespace
