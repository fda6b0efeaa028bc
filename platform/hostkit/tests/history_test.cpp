/*
 * Exercises lists of recent texts that a manager keeps by name and saves below a registry key, one
 * subkey per list with a Count and numbered Item values. The tests cover ordering and cutting in
 * memory, a save read back by a second manager, and loading from damaged values.
 */
#include "platform/hostkit/core/history.h"

#include <gtest/gtest.h>

#include "platform/win/registry.h"

namespace hostkit {
namespace {

const String kHistoryKey = u"\\Software\\Test\\History Lists";

class HistoryTest : public ::testing::Test {
 protected:
  HistoryTest() { manager.SetKeyPath(kHistoryKey); }

  THistoryManager manager{nullptr};
};

TEST_F(HistoryTest, NewestEntriesComeFirstAndTheListIsCut) {
  manager.SetMaxHistory(3);
  // With room for three, c b a becomes d c b when d arrives, and the repeated b moves to the
  // front: b d c.
  for (const char16_t* text : {u"a", u"b", u"c", u"", u"d", u"b"}) manager.UpdateHistoryList(u"hlFiles", text);
  EXPECT_EQ(manager.GetHistoryList(u"HLFILES").Text(), u"b\r\nd\r\nc\r\n");
  // Entries compare exactly.
  manager.UpdateHistoryList(u"hlFiles", u"B");
  EXPECT_EQ(manager.GetHistoryList(u"hlFiles").Strings(0), u"B");
  // hlFiles and HLFILES named one list, which keeps the spelling it was first given.
  EXPECT_EQ(manager.HistoryListCount(), 1);
  EXPECT_EQ(manager.HistoryListNames(0), u"hlFiles");
}

TEST_F(HistoryTest, ListsRoundTripAsCountAndItems) {
  manager.GetHistoryList(u"hlFiles").SetText(u"new.tmx\nold.tmx");
  manager.GetHistoryList(u"hlEmpty");
  manager.SaveHistory();
  win::TRegistry registry;
  ASSERT_TRUE(registry.OpenKeyReadOnly(kHistoryKey + u"\\hlFiles"));
  EXPECT_EQ(registry.ReadInteger(u"Count"), 2);
  EXPECT_EQ(registry.ReadString(u"Item0"), u"new.tmx");
  EXPECT_EQ(registry.ReadString(u"Item1"), u"old.tmx");

  THistoryManager other(nullptr);
  other.SetKeyPath(kHistoryKey);
  // Loading replaces what a list held: the saved list loses its stale entry, and one without a
  // saved key ends up empty.
  other.GetHistoryList(u"hlFiles").Add(u"stale");
  other.GetHistoryList(u"hlMissing").Add(u"stale");
  other.LoadHistory();
  EXPECT_EQ(other.GetHistoryList(u"hlFiles").Text(), u"new.tmx\r\nold.tmx\r\n");
  EXPECT_EQ(other.GetHistoryList(u"hlMissing").Count(), 0);
}

TEST_F(HistoryTest, DamagedListsLoadWhatIsUsable) {
  {
    win::TRegistry registry;
    ASSERT_TRUE(registry.OpenKey(kHistoryKey + u"\\hlFiles", true));
    // The count is far beyond the items present; Item1 has the wrong type and Item2 is absent, so
    // loading skips both yet still reaches Item3.
    registry.WriteInteger(u"Count", 2000000000);
    registry.WriteString(u"Item0", u"first");
    registry.WriteInteger(u"Item1", 5);
    registry.WriteString(u"Item3", u"third");
    ASSERT_TRUE(registry.OpenKey(kHistoryKey + u"\\hlText", true));
    // A Count that isn't an integer leaves the list empty, even with a readable Item0.
    registry.WriteString(u"Count", u"2");
    registry.WriteString(u"Item0", u"ignored");
  }
  manager.GetHistoryList(u"hlFiles");
  manager.GetHistoryList(u"hlText");
  manager.LoadHistory();
  EXPECT_EQ(manager.GetHistoryList(u"hlFiles").Text(), u"first\r\nthird\r\n");
  EXPECT_EQ(manager.GetHistoryList(u"hlText").Count(), 0);
}

}  // namespace
}  // namespace hostkit
