#include "platform/rtl/slotlist.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

namespace rtl {
namespace {

// The list against a plain vector through a long random run of appends,
// removals from anywhere, moves and position queries, so that every hole
// pattern, the squeezes and the trimmed tail are crossed.
TEST(SlotListTest, KeepsOrderAndPositionsAsAPlainListDoes) {
  std::vector<int> items(600);
  TSlotList<int> list;
  std::vector<int*> expected;
  std::mt19937 random(7);
  std::size_t next = 0;
  for (int step = 0; step < 6000; ++step) {
    const unsigned op = random() % 8;
    if ((op < 3 || expected.empty()) && next < items.size()) {
      list.Add(&items[next]);
      expected.push_back(&items[next++]);
    } else if (op < 6 && !expected.empty()) {
      const std::size_t at = random() % expected.size();
      ASSERT_TRUE(list.Remove(expected[at]));
      ASSERT_FALSE(list.Remove(expected[at]));
      expected.erase(expected.begin() + static_cast<std::ptrdiff_t>(at));
    } else if (!expected.empty()) {
      const std::size_t from = random() % expected.size();
      const std::size_t to = random() % expected.size();
      int* moved = expected[from];
      list.Move(moved, to);
      expected.erase(expected.begin() + static_cast<std::ptrdiff_t>(from));
      expected.insert(expected.begin() + static_cast<std::ptrdiff_t>(to), moved);
    }
    ASSERT_EQ(list.Count(), expected.size());
    if (step % 50 != 0) continue;
    for (std::size_t i = 0; i < expected.size(); ++i) {
      ASSERT_EQ(list.At(i), expected[i]) << "step " << step << " index " << i;
      ASSERT_EQ(list.IndexOf(expected[i]), i);
    }
    std::vector<int*> walked;
    list.ForEach([&walked](int* item) { walked.push_back(item); });
    ASSERT_EQ(walked, expected);
  }
  EXPECT_EQ(list.IndexOf(&items[0]) == TSlotList<int>::npos, !list.Contains(&items[0]));
}

// A walk whose visits add and remove entries: the removed are skipped if
// their turn has not come, the added wait for the next walk, and nothing is
// visited twice, however many holes the removals leave.
TEST(SlotListTest, AWalkSeesEachEntryOnceWhileTheListChanges) {
  std::vector<int> items(40);
  TSlotList<int> list;
  for (int i = 0; i < 30; ++i) list.Add(&items[static_cast<std::size_t>(i)]);
  std::vector<int*> visited;
  list.ForEachBackward([&](int* item) {
    visited.push_back(item);
    if (item == &items[29])
      for (int i = 0; i < 25; ++i) list.Remove(&items[static_cast<std::size_t>(i)]);
    if (item == &items[27]) list.Add(&items[35]);
  });
  const std::vector<int*> expected{&items[29], &items[28], &items[27], &items[26], &items[25]};
  EXPECT_EQ(visited, expected);
  EXPECT_EQ(list.Count(), 6u);
  EXPECT_EQ(list.At(5), &items[35]);
  EXPECT_EQ(list.IndexOf(&items[25]), 0u);
}

}  // namespace
}  // namespace rtl
