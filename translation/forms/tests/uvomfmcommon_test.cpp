/*
 * Checks that QuickSortReOrder sorts a range of a notes list in place by the items' order numbers,
 * also on inputs that are hard for a quicksort. Items builds a list from plain numbers, and Orders
 * reads the numbers back after the sort. The list counts its exchanges, so a test can limit the
 * work as well as check the result.
 */
#include "translation/forms/uvomfmcommon.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <random>
#include <vector>

#include "translation/model/uvonotes_items.h"

namespace mfm160 {
namespace {

using namespace uvobase;

// A form item that carries only its order, and counts the list's exchanges.
class TOrderItem : public TUVONotesItemImpl<IUVOFormNotesItem> {
 public:
  explicit TOrderItem(Integer Order) : TUVONotesItemImpl(0, 0), order_(Order) {}
  bool GetLocalize() override { return true; }
  void SetLocalize(bool) override {}
  Integer GetOrder() override { return order_; }
  String GetClassType() override { return {}; }
  String GetOpen() override { return {}; }
  String GetClose() override { return {}; }
  void SetOrder(Integer Value) override { order_ = Value; }
  void SetClassType(const String&) override {}
  void SetOpen(const String&) override {}
  void SetClose(const String&) override {}

 private:
  Integer order_;
};

class TCountingItems : public TUVONotesItems {
 public:
  // The count depends on the sort swapping items through this virtual method.
  void Exchange(Integer Index1, Integer Index2) override {
    ++Exchanges;
    TUVONotesItems::Exchange(Index1, Index2);
  }
  long Exchanges = 0;
};

std::vector<Integer> Orders(IUVONotesItems& Items) {
  std::vector<Integer> orders;
  for (Integer i = 0; i < Items.GetCount(); ++i) {
    ComPtr<IUVOFormNotesItem> item;
    // The result is not tested, so the list may hold nothing but form items, as Items makes them.
    Supports(Items.GetI(i), &item);
    orders.push_back(item->GetOrder());
  }
  return orders;
}

ComPtr<TCountingItems> Items(const std::vector<Integer>& Orders) {
  auto items = MakeInterfaced<TCountingItems>();
  for (Integer order : Orders) items->Add(ComPtr<IInterface>(MakeInterfaced<TOrderItem>(order)));
  return items;
}

TEST(QuickSortReOrderTest, SortsARangeByOrderAndLeavesTheRestAlone) {
  auto items = Items({9, 5, 3, 8, 1, 0});
  // Both bounds are inclusive: positions 1 to 4 hold 5, 3, 8, 1 and become 1, 3, 5, 8, while the 9
  // and the 0 outside stay put.
  QuickSortReOrder(*items, 1, 4);
  EXPECT_EQ(Orders(*items), (std::vector<Integer>{9, 1, 3, 5, 8, 0}));
  QuickSortReOrder(*items, 0, -1);  // an empty list's range
  EXPECT_EQ(Orders(*items), (std::vector<Integer>{9, 1, 3, 5, 8, 0}));
}

TEST(QuickSortReOrderTest, AdversarialOrdersStayFastAndShallow) {
  // Orders that drive a middle-pivot quicksort to n*n/4 steps and a
  // recursion n/2 deep (organ pipe, many equal keys, sorted and reversed):
  // with 200000 items that would overflow the stack and take minutes.
  constexpr Integer n = 200000;
  std::vector<std::vector<Integer>> inputs(4, std::vector<Integer>(n));
  for (Integer i = 0; i < n; ++i) {
    // Rises to 100000 in the middle and falls to 1 at the end, so nearly every value occurs twice.
    inputs[0][i] = i < n / 2 ? i : n - i;
    inputs[1][i] = i % 2;
    inputs[2][i] = i;
    inputs[3][i] = n - i;
  }
  for (const auto& input : inputs) {
    auto items = Items(input);
    QuickSortReOrder(*items, 0, n - 1);
    const auto sorted = Orders(*items);
    EXPECT_TRUE(std::is_sorted(sorted.begin(), sorted.end()));
    // Allows less than one exchange per item, which a sort that keeps swapping equal keys would
    // exceed on the input of zeros and ones.
    EXPECT_LT(items->Exchanges, n);
  }
  std::vector<Integer> shuffled(1000);
  std::iota(shuffled.begin(), shuffled.end(), 0);
  // The fixed seed gives the same shuffle on each run, so a failure can be repeated.
  std::shuffle(shuffled.begin(), shuffled.end(), std::mt19937(7));
  auto items = Items(shuffled);
  QuickSortReOrder(*items, 0, 999);
  EXPECT_EQ(Orders(*items), [] {
    std::vector<Integer> expected(1000);
    std::iota(expected.begin(), expected.end(), 0);
    return expected;
  }());
}

}  // namespace
}  // namespace mfm160
