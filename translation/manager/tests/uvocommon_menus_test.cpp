/*
 * Tests the menu helpers: building items, clearing a sub-menu down to a placeholder, and deciding
 * whether a menu deserves to be enabled. The fixture builds a form, a main menu on it and one
 * sub-menu, and the tests add to that sub-menu, clear it and read back its captions. Clearing
 * disables the item, and asking whether to enable it is the step that goes with later additions.
 */
#include <gtest/gtest.h>

#include <vector>

#include "testing/answerer.h"
#include "translation/manager/tests/uvostartedunits.h"
#include "translation/manager/uvocommon.h"

namespace uvobase {
namespace {

using namespace pantil;

// A main menu with a "Recent" sub-menu, owned by a form.
class UvocommonMenusTest : public ::testing::Test {
 protected:
  // The body runs after app and units_ are built, so Application and the menu helpers are ready.
  // CreateForm fills in form through its parameter.
  UvocommonMenusTest() {
    Application->CreateForm(form);
    menu = new TMainMenu(form);
    recent = UVONewMenuItem(form, menu->Items(), u"&Recent", 0, false, true, nullptr, 0, u"Recent", 0, maParent);
  }

  TMenuItem* Add(const String& caption) {
    return UVONewMenuItem(form, recent, caption, 0, false, true, nullptr, 0, u"", 0, maAutomatic);
  }
  std::vector<String> Captions() const {
    std::vector<String> captions;
    for (Integer i = 0; i < recent->Count(); ++i) captions.push_back(recent->Items(i)->Caption());
    return captions;
  }

  testing::ApplicationScope app;
  TStartedUnits units_{"Uvocommon"};
  TForm* form = nullptr;
  TMainMenu* menu = nullptr;
  TMenuItem* recent = nullptr;
};

TEST_F(UvocommonMenusTest, NewItemsTakeTheirPropertiesAndAppend) {
  int clicks = 0;
  TMenuItem* item = UVONewMenuItem(
      form, recent, u"&Open", ShortCut(u'O', {ssCtrl}), true, false, [&clicks](TObject*) { ++clicks; }, 7101,
      u"OpenItem", 12, maManual);
  Add(u"Close");
  EXPECT_EQ(Captions(), (std::vector<String>{u"&Open", u"Close"}));
  EXPECT_EQ(item->Owner(), form);
  EXPECT_EQ(item->ShortCut(), ShortCut(u'O', {ssCtrl}));
  EXPECT_TRUE(item->Checked());
  EXPECT_FALSE(item->Enabled());
  EXPECT_EQ(item->HelpContext(), 7101);
  EXPECT_EQ(item->Name(), u"OpenItem");
  EXPECT_EQ(item->Tag(), 12);
  EXPECT_EQ(item->AutoHotkeys(), maManual);
  // Calls the stored handler directly, with no menu shown.
  item->OnClick(item);
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(menu->Items()->Items(0), recent);
}

TEST_F(UvocommonMenusTest, ClearingFromTheStartKeepsAPlaceholderUntilTheNextItem) {
  Add(u"a.txt");
  Add(u"b.txt");
  // Emptying a sub-menu leaves one "<Dummy>" item in it and disables its parent.
  UVOClearMenuItems(recent, 0);
  ASSERT_EQ(recent->Count(), 1);
  TMenuItem* placeholder = recent->Items(0);
  EXPECT_EQ(placeholder->Caption(), u"<Dummy>");
  EXPECT_TRUE(UVOIsDummyComponent(placeholder));
  EXPECT_FALSE(recent->Enabled());
  EXPECT_FALSE(UVORequestToEnableMenuItem(recent));

  UVOClearMenuItems(recent, 0);
  EXPECT_EQ(recent->Items(0), placeholder) << "an existing placeholder stays";
  // The first real item added drives the placeholder out, so "c.txt" stands alone.
  Add(u"c.txt");
  EXPECT_EQ(Captions(), (std::vector<String>{u"c.txt"}));
  EXPECT_TRUE(UVORequestToEnableMenuItem(recent));
  EXPECT_TRUE(recent->Enabled());
}

TEST_F(UvocommonMenusTest, ClearingFromAnIndexKeepsTheItemsBeforeIt) {
  for (const char16_t* caption : {u"a", u"b", u"c", u"d"}) Add(caption);
  // Removes c and d. Items remain, so no placeholder is added, yet the parent is disabled just the
  // same.
  UVOClearMenuItems(recent, 2);
  EXPECT_EQ(Captions(), (std::vector<String>{u"a", u"b"}));
  EXPECT_FALSE(recent->Enabled());

  TMenuItem* empty = UVONewMenuItem(form, recent, u"Empty", 0, false, true, nullptr, 0, u"", 0, maParent);
  UVOClearMenuItems(empty, 0);
  EXPECT_EQ(empty->Count(), 0) << "an item without sub-items gets no placeholder";
  EXPECT_FALSE(empty->Enabled());

  // Given a whole menu, the call clears its top-level items. The sub-menu in recent goes with
  // them, and the test does not use it afterwards.
  UVOClearMenuItems(menu, 0);
  ASSERT_EQ(menu->Items()->Count(), 1);
  EXPECT_TRUE(UVOIsDummyComponent(menu->Items()->Items(0)));
  EXPECT_FALSE(UVORequestToEnableMenuItem(menu));
}

TEST_F(UvocommonMenusTest, AMenuIsWorthEnablingWithOneVisibleRealItem) {
  EXPECT_FALSE(UVORequestToEnableMenuItem(recent)) << "no sub-items";
  TMenuItem* hidden = Add(u"hidden");
  // A hidden item does not count, just as a placeholder does not.
  hidden->SetVisible(false);
  EXPECT_FALSE(UVORequestToEnableMenuItem(recent));
  Add(u"shown");
  EXPECT_TRUE(UVORequestToEnableMenuItem(recent));
  // For the menu the top-level items count, and recent is a visible one.
  EXPECT_TRUE(UVORequestToEnableMenuItem(menu));
}

TEST_F(UvocommonMenusTest, OnlyThePlaceholdersOwnNameMarksAPlaceholder) {
  TMenuItem* item = Add(u"DummyComp");
  item->SetName(u"DummyComp");
  EXPECT_FALSE(UVOIsDummyComponent(item));
  // MakeComponentName adds the address of the item to the text. The mark is therefore tied to this
  // one object, and the bare text "DummyComp" is not taken for it.
  item->SetName(MakeComponentName(item, u"DummyComp"));
  EXPECT_TRUE(UVOIsDummyComponent(item));
  EXPECT_FALSE(UVOIsDummyComponent(nullptr));
}

}  // namespace
}  // namespace uvobase
