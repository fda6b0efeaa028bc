/*
 * Exercises the drop-down list of a combo box: the events for opening, choosing and closing, and
 * the window messages for its width and read-only edit part. Simulated choices stand for the
 * user's, and a log keeps the order of events.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/pantil/stdctrls.h"

namespace {

using namespace pantil;
using rtl::String;

TEST(ComboDropDownTest, TheListReportsOpeningAndClosingAfterAChoice) {
  TComboBox box(nullptr);
  box.Items().SetText(u"red\ngreen");
  std::vector<String> log;
  box.OnDropDown = [&log](rtl::TObject*) { log.push_back(u"drop"); };
  box.OnCloseUp = [&log](rtl::TObject*) { log.push_back(u"close"); };
  box.OnSelect = [&log, &box](rtl::TObject*) { log.push_back(u"select " + box.Text()); };
  box.SetDroppedDown(true);
  // The list is already open, so this logs no second "drop".
  box.SetDroppedDown(true);
  EXPECT_TRUE(box.DroppedDown());
  box.SimulateSelect(1);
  EXPECT_FALSE(box.DroppedDown());
  // The list is closed by now, so the choice logs "select red" without another "close".
  box.SimulateSelect(0);
  EXPECT_EQ(log, (std::vector<String>{u"drop", u"select green", u"close", u"select red"}));
}

TEST(ComboDropDownTest, TheWindowKeepsTheDroppedWidthAndTheReadOnlyEditPart) {
  TComboBox box(nullptr);
  EXPECT_EQ(box.Perform(CB_GETDROPPEDWIDTH, 0, 0), 145);
  EXPECT_EQ(box.Perform(CB_SETDROPPEDWIDTH, 300, 0), 300);
  EXPECT_EQ(box.Perform(CB_GETDROPPEDWIDTH, 0, 0), 300);
  // The list is never narrower than the box, so 10 gives 145, the box's own width.
  box.Perform(CB_SETDROPPEDWIDTH, 10, 0);
  EXPECT_EQ(box.Perform(CB_GETDROPPEDWIDTH, 0, 0), 145);

  box.Items().SetText(u"one\ntwo");
  // Read-only stops typing but not choosing from the list.
  box.Perform(EM_SETREADONLY, 1, 0);
  box.SimulateKeyPress(u'x');
  EXPECT_EQ(box.Text(), u"");
  box.SimulateSelect(1);
  EXPECT_EQ(box.Text(), u"two");
  box.Perform(EM_SETREADONLY, 0, 0);
  box.SimulateKeyPress(u'x');
  EXPECT_EQ(box.Text(), u"twox");
}

}  // namespace
