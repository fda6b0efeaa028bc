/*
 * Checks the combo box that serves as the grid's in-place editor and the one that keeps a history
 * in the registry. The first group covers the width of the open list, its close-up event, the
 * read-only state and how keys are shared with a grid. The second enters texts, then reads the
 * registry values directly or loads them into another box, so that writing and reading are checked
 * apart. History lies under RootKey and KeyPath as a Count and values Item0, Item1 and so on,
 * newest first.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "platform/pantil/forms.h"
#include "platform/win/registry.h"
#include "testing/answerer.h"
#include "testing/processortime.h"
#include "translation/manager/tests/uvostartedunits.h"
#include "translation/manager/uvocommon.h"
#include "translation/manager/uvocontrols_grid.h"
#include "translation/manager/uvocontrols_small.h"

namespace uvobase {
namespace {

using namespace pantil;

class UVOComboBoxTest : public ::testing::Test {
 protected:
  UVOComboBoxTest() {
    // The form gets a large font before the box joins it, as the list's width is measured in the
    // form's font.
    form->Font()->SetHeight(-22);
    box->SetParent(form.get());
  }

  Integer DroppedWidth() { return static_cast<Integer>(box->Perform(CB_GETDROPPEDWIDTH, 0, 0)); }

  testing::ApplicationScope app;
  std::unique_ptr<TForm> form = std::make_unique<TForm>(nullptr);
  TUVOComboBox* box = new TUVOComboBox(form.get());
};

TEST_F(UVOComboBoxTest, TheOpenListIsAsWideAsItsItemsInTheFormsFont) {
  EXPECT_EQ(box->MaxHistory(), 20);
  EXPECT_EQ(box->GridControl(), nullptr);
  const String wide = u"An entry much wider than the box";
  box->Items().SetText(u"short\n" + wide);
  int dropped = 0;
  box->OnDropDown = [&dropped](TObject*) { ++dropped; };
  box->SetDroppedDown(true);
  // Without the adjustment the list keeps the width of the box, however long its items are.
  EXPECT_EQ(DroppedWidth(), box->Width());
  box->SetDroppedDown(false);

  box->SetAdjustDroppedWidth(true);
  box->SetDroppedDown(true);
  // The widest text plus 2 and 4 pixels, since PPI96(4, 96) stays 4 on this screen.
  const Integer fitted = MeasureText(*form->Font(), wide).cx + 2 + PPI96(4, 96);
  EXPECT_EQ(DroppedWidth(), fitted);
  box->SetDroppedDown(false);
  // More items than the list shows at once need room for the scroll bar.
  for (int i = 0; i < 7; ++i) box->Items().Add(u"x");
  box->SetDroppedDown(true);
  EXPECT_EQ(DroppedWidth(), fitted + GetSystemMetrics(SM_CXVSCROLL));
  EXPECT_EQ(dropped, 3);
}

TEST_F(UVOComboBoxTest, ClosingTheListReportsItsOwnCloseUp) {
  box->Items().SetText(u"one\ntwo");
  int own = 0;
  int library = 0;
  box->OnCloseUp = [&own](TObject*) { ++own; };
  // The derived box declares an OnCloseUp of its own that hides the base's, so the cast is needed
  // to reach the library's event. Just the box's own one may fire.
  static_cast<TComboBox*>(box)->OnCloseUp = [&library](TObject*) { ++library; };
  box->SetDroppedDown(true);
  box->SimulateSelect(1);
  EXPECT_EQ(box->Text(), u"two");
  EXPECT_EQ(own, 1);
  EXPECT_EQ(library, 0);
}

TEST_F(UVOComboBoxTest, ReadOnlyReachesTheWindowOnceItExists) {
  // Set before the window exists, the state has no effect on typing, so the "a" gets in. It is set
  // again after HandleNeeded, and from then on it holds keys back.
  box->SetReadOnly(true);
  box->SimulateKeyPress(u'a');
  EXPECT_EQ(box->Text(), u"a");
  box->SetReadOnly(false);
  box->HandleNeeded();
  box->SetReadOnly(true);
  EXPECT_TRUE(box->ReadOnly());
  box->SimulateKeyPress(u'b');
  EXPECT_EQ(box->Text(), u"a");
  box->SetReadOnly(false);
  box->SimulateKeyPress(u'b');
  EXPECT_EQ(box->Text(), u"ab");
}

// The in-place combo box beside the translation grid it serves, with the
// units the grid paints with started.
class UVOComboBoxGridTest : public UVOComboBoxTest {
 protected:
  UVOComboBoxGridTest() { grid = new TUVOGrid(form.get()); }
  // The grid goes here, before the units it paints with and the form that owns it are destroyed. A
  // test that deletes it earlier must set the pointer to null.
  ~UVOComboBoxGridTest() override { delete grid; }

  TStartedUnits units{"Uvogridfonts"};
  TUVOGrid* grid = nullptr;
};

TEST_F(UVOComboBoxGridTest, KeysThatMoveBetweenCellsGoToTheGrid) {
  box->SetGridControl(grid);
  box->Items().SetText(u"one\ntwo\nthree");
  box->SetItemIndex(0);
  std::vector<String> log;
  // Each entry records whether ComboKeyForwarding was set at that moment, so the log shows which
  // events run inside the forwarding.
  const auto note = [&log](const String& What) { log.push_back(What + (ComboKeyForwarding ? u" forwarded" : u"")); };
  grid->OnKeyDown = [&](TObject*, Word& Key, TShiftState) { note(u"grid down " + IntToStr(Key)); };
  grid->OnKeyPress = [&](TObject*, Char& Key) { note(u"grid press " + String(1, Key)); };
  grid->OnKeyUp = [&](TObject*, Word& Key, TShiftState) { note(u"grid up " + IntToStr(Key)); };
  box->OnKeyDown = [&](TObject*, Word& Key, TShiftState) { note(u"box down " + IntToStr(Key)); };

  box->SimulateKey(VK_TAB);
  // Tab skips the box's own key-down handler. The flag is up just while the grid handles the key
  // going down; the press and the release arrive after it has been cleared.
  EXPECT_EQ(log, (std::vector<String>{u"grid down 9 forwarded", u"grid press \t", u"grid up 9"}));
  EXPECT_FALSE(ComboKeyForwarding);
  log.clear();
  box->SimulateKey(VK_F4);
  box->SimulateKey(VK_DOWN, {ssAlt});
  // F4 (115) and Alt+Down (40) work the list, so their key-down stays with the box, though the
  // grid still hears of the release.
  EXPECT_EQ(log, (std::vector<String>{u"box down 115", u"grid up 115", u"box down 40", u"grid up 40"}));
  EXPECT_EQ(box->ItemIndex(), 0);
  log.clear();
  box->SetDroppedDown(true);
  // While the list is open a plain Down belongs to it and moves the choice from 0 to 1, where a
  // closed box would hand it to the grid.
  box->SimulateKey(VK_DOWN);
  EXPECT_EQ(log, (std::vector<String>{u"box down 40", u"grid up 40"}));
  EXPECT_EQ(box->ItemIndex(), 1);

  // Deleting the grid must clear the box's reference to it. After that Down moves the choice in
  // the closed box again, from 1 to 2.
  delete grid;
  grid = nullptr;
  EXPECT_EQ(box->GridControl(), nullptr);
  box->SetDroppedDown(false);
  box->SimulateKey(VK_DOWN);
  EXPECT_EQ(box->ItemIndex(), 2);
}

class HistoryComboBoxTest : public ::testing::Test {
 protected:
  HistoryComboBoxTest() {
    box->SetRootKey(u"\\Software\\Tests");
    box->SetKeyPath(u"History Lists\\hlSearch");
  }

  // Enters the texts in turn.
  void Enter(std::initializer_list<String> Texts) {
    for (const String& text : Texts) {
      box->SetText(text);
      box->UpdateHistory();
    }
  }
  std::unique_ptr<win::TRegistry> Key() {
    auto reg = std::make_unique<win::TRegistry>();
    // Opens the key and creates it if missing, so a test must check KeyExists before its first
    // call here.
    EXPECT_TRUE(reg->OpenKey(u"\\Software\\Tests\\History Lists\\hlSearch", true));
    return reg;
  }

  testing::ApplicationScope app;
  std::unique_ptr<TUVOHistoryComboBox> box = std::make_unique<TUVOHistoryComboBox>(nullptr);
};

TEST_F(HistoryComboBoxTest, TheNewestTextComesFirstAndTheOldestGoes) {
  EXPECT_EQ(box->MaxHistory(), 20);
  // An empty text is not worth an entry, and not even the key is created for it.
  Enter({u""});
  EXPECT_FALSE(win::TRegistry().KeyExists(u"\\Software\\Tests\\History Lists\\hlSearch"));
  // Twenty-one texts go into a history of twenty, so text0 falls off the end.
  for (Integer i = 0; i <= 20; ++i) Enter({u"text" + IntToStr(i)});
  ASSERT_EQ(box->Items().Count(), 20);
  EXPECT_EQ(box->Items().Strings(0), u"text20");
  EXPECT_EQ(box->Items().Strings(19), u"text1");

  // A text already in the list moves to the front instead of appearing twice, so the count stays
  // at 20.
  Enter({u"text5"});
  EXPECT_EQ(box->Items().Count(), 20);
  EXPECT_EQ(box->Items().Strings(0), u"text5");
  EXPECT_EQ(box->ItemIndex(), 0);
  EXPECT_EQ(box->Items().Strings(1), u"text20");
  // Texts are compared with case, so this is a new entry beside text5 and pushes text1 out.
  Enter({u"TEXT5"});
  EXPECT_EQ(box->Items().Strings(0), u"TEXT5");
  EXPECT_EQ(box->Items().Strings(1), u"text5");
  EXPECT_EQ(box->Items().Strings(19), u"text2");

  std::unique_ptr<win::TRegistry> reg = Key();
  EXPECT_EQ(reg->ReadInteger(u"Count"), 20);
  EXPECT_EQ(reg->ReadString(u"Item0"), u"TEXT5");
  EXPECT_EQ(reg->ReadString(u"Item19"), u"text2");
  reg.reset();

  // A shorter history leaves the values beyond it in place.
  box->SetMaxHistory(3);
  Enter({u"last"});
  reg = Key();
  EXPECT_EQ(reg->ReadInteger(u"Count"), 3);
  EXPECT_EQ(reg->ReadString(u"Item2"), u"text5");
  EXPECT_EQ(reg->ReadString(u"Item3"), u"text19");
  reg.reset();

  TUVOHistoryComboBox other(nullptr);
  other.SetRootKey(box->RootKey());
  other.SetKeyPath(box->KeyPath());
  // Loading goes by the Count of 3, so the leftover Item3 does not come back.
  other.LoadHistory();
  EXPECT_EQ(other.Items().Text(), u"last\r\nTEXT5\r\ntext5\r\n");
  other.FillTextBox();
  EXPECT_EQ(other.Text(), u"last");
  other.Items().Clear();
  other.SetText(u"typed");
  // With no items to take the first from, the box is emptied and the typed text is lost.
  other.FillTextBox();
  EXPECT_EQ(other.Text(), u"");
}

TEST_F(HistoryComboBoxTest, LoadingSkipsMissingItemsAndRefusesOtherTypes) {
  box->Items().Add(u"stale");
  box->LoadHistory();
  EXPECT_EQ(box->Items().Count(), 0);
  {
    std::unique_ptr<win::TRegistry> reg = Key();
    // A Count of the wrong type is taken as no history, without an exception; an item of the wrong
    // type, further down, raises one.
    reg->WriteString(u"Count", u"2");
    reg->WriteString(u"Item0", u"zero");
  }
  box->LoadHistory();
  EXPECT_EQ(box->Items().Count(), 0);
  {
    std::unique_ptr<win::TRegistry> reg = Key();
    reg->WriteInteger(u"Count", 3);
    reg->WriteString(u"Item2", u"two");
  }
  box->LoadHistory();
  // Item1 is missing and leaves no gap: Item0, still there from the block before, is followed
  // directly by Item2.
  EXPECT_EQ(box->Items().Text(), u"zero\r\ntwo\r\n");
  Key()->WriteInteger(u"Item1", 1);
  try {
    box->LoadHistory();
    ADD_FAILURE() << "no exception";
  } catch (const win::ERegistryException& e) {
    EXPECT_EQ(e.Message, u"Invalid data type for 'Item1'");
  }
}

// The items there are are read, whatever the count says: a damaged count
// of thousands costs no more than the right one.
TEST_F(HistoryComboBoxTest, ADamagedCountCostsNoMoreThanTheItemsThereAre) {
  Key()->WriteString(u"Item0", u"zero");
  Key()->WriteString(u"Item1", u"one");
  const auto loadWithCount = [&](Integer Count) {
    Key()->WriteInteger(u"Count", Count);
    return testing::ThreadProcessorTime([&] { box->LoadHistory(); }, 3);
  };
  const std::int64_t right = loadWithCount(2);
  // The count is 50000 times too high, so a loop that tried every index up to it would break the
  // limit below. Comparing with the time for the right count keeps the check independent of the
  // machine's speed.
  const std::int64_t damaged = loadWithCount(100000);
  EXPECT_EQ(box->Items().Text(), u"zero\r\none\r\n");
  EXPECT_LT(damaged, testing::kTenfoldLinearGrowth * right);
}

}  // namespace
}  // namespace uvobase
