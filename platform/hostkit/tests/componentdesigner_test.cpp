#include "platform/hostkit/ide/componentdesigner.h"

#include <gtest/gtest.h>

#include <memory>

#include "platform/rtl/sysutils.h"

namespace hostkit {
namespace {

// Components the root loses leave the designer's selection, which keeps the
// order it was given, however many go and whatever their order.
TEST(FormDesignerTest, FreedComponentsLeaveTheSelectionInItsOrder) {
  TComponent root(nullptr);
  std::vector<TComponent*> made;
  for (Integer i = 0; i < 40; ++i) {
    made.push_back(new TComponent(&root));
    made.back()->SetName(u"C" + rtl::IntToStr(i));
  }
  const ComPtr<IDesigner> designer(new TFormDesigner(&root, String()));
  TDesignerSelections chosen;
  for (Integer i = 39; i >= 0; i -= 2) chosen.push_back(made[static_cast<std::size_t>(i)]);
  chosen.push_back(made[0]);
  designer->SetSelections(chosen);

  TDesignerSelections kept;
  for (TPersistent* item : chosen)
    if (item != made[39] && item != made[0] && item != made[19] && item != made[3]) kept.push_back(item);
  for (const std::size_t i : {3, 39, 19, 2}) delete made[i];
  EXPECT_EQ(designer->GetSelections().size(), chosen.size() - 3);
  // The last selected goes too: what is left are the others, in order.
  delete made[0];
  EXPECT_EQ(designer->GetSelections(), kept);
  for (TPersistent* item : kept) delete static_cast<TComponent*>(item);
  EXPECT_TRUE(designer->GetSelections().empty());
}

// A root freed while its designer is open: the components made before the
// designer, which the root frees last, leave the selection as well as those
// made after it, and the designer is left with no root.
TEST(FormDesignerTest, AFreedRootTakesEveryComponentOutOfTheSelection) {
  auto root = std::make_unique<TComponent>(nullptr);
  auto* before = new TComponent(root.get());
  const ComPtr<IDesigner> designer(new TFormDesigner(root.get(), String()));
  auto* after = new TComponent(root.get());
  designer->SetSelections({before, after, root.get()});
  root.reset();
  EXPECT_TRUE(designer->GetSelections().empty());
  EXPECT_EQ(designer->GetRoot(), nullptr);
  EXPECT_EQ(designer->GetComponent(u"anything"), nullptr);
}

}  // namespace
}  // namespace hostkit
