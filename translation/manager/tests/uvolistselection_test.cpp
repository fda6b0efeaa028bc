/*
 * Tests a shared form on which the user picks one string from a sorted list. SetData fills the
 * form, ShowModal lets the user choose, and GetData returns the selected string after closing.
 * Because the same form object is used again, each SetData has to replace what the call before it
 * left behind.
 */
#include "translation/manager/uvolistselection.h"

#include <gtest/gtest.h>

#include "testing/answerer.h"
#include "translation/manager/tests/uvostartedunits.h"
#include "translation/model/uvointlutils.h"

namespace uvobase {
namespace {

using namespace pantil;

class UvolistselectionTest : public ::testing::Test {
 protected:
  testing::ApplicationScope app;
  TStartedUnits units_{"UVOListSelection"};
};

TEST_F(UvolistselectionTest, TheUserPicksOneStringOfTheSortedList) {
  // The first call makes the form and later calls return the same one. AfrmList holds it, so the
  // pointer here must not be deleted.
  TfrmList* form = frmList();
  EXPECT_EQ(frmList(), form);
  EXPECT_EQ(AfrmList.get(), form);
  EXPECT_EQ(form->Caption(), u"选择");
  EXPECT_EQ(form->Width(), 282);
  // Asks for less than the form allows. The size is raised to the minimum of 250 by 300.
  form->SetBounds(0, 0, 100, 100);
  EXPECT_EQ(form->BoundsRect(), Bounds(0, 0, 250, 300));

  TStringList list;
  list.SetText(u"Haus\nAuto\nBaum");
  form->SetData(u"house", 0x0409, 0x0407, &list);
  EXPECT_EQ(form->lblOrigText->Caption(), u"语言文字： " + LCIDToLangName(0x0409));
  EXPECT_EQ(form->lblXlatText->Caption(), u"语言文字： " + LCIDToLangName(0x0407));
  EXPECT_EQ(form->ebOrigText->Text(), u"house");
  EXPECT_TRUE(form->ebOrigText->ReadOnly());
  // The source order was Haus, Auto, Baum. The sorting happens in the form.
  EXPECT_EQ(form->lbItems->Items().Text(), u"Auto\r\nBaum\r\nHaus\r\n");

  testing::ModalAnswerer answerer([](TCustomForm& shown) {
    auto& listForm = dynamic_cast<TfrmList&>(shown);
    EXPECT_EQ(listForm.lbItems->ItemIndex(), 0);
    EXPECT_EQ(listForm.ActiveControl(), listForm.lbItems);
    // End moves from the first item to the last, "Haus", so the result cannot be the preselected
    // "Auto".
    listForm.lbItems->SimulateKey(VK_END);
    return mrOk;
  });
  EXPECT_EQ(form->ShowModal(), mrOk);
  EXPECT_EQ(form->GetData(), u"Haus");
}

TEST_F(UvolistselectionTest, AnEmptyListAnswersEmptyText) {
  TfrmList* form = frmList();
  TStringList list;
  // Fills the form once so that the second SetData, with a null list, has an old entry to clear. A
  // leftover "stale" would come back from GetData.
  list.Add(u"stale");
  form->SetData(u"x", 0x0409, 0x0407, &list);
  form->SetData(u"x", 0x0409, 0x0407, nullptr);
  testing::ModalAnswerer answerer([](TCustomForm& shown) {
    // With no items, the list must not get the focus.
    EXPECT_NE(shown.ActiveControl(), dynamic_cast<TfrmList&>(shown).lbItems);
    return mrOk;
  });
  form->ShowModal();
  EXPECT_EQ(form->GetData(), u"");
}

}  // namespace
}  // namespace uvobase
