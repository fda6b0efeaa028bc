/*
 * Exercises shortcuts, menu item trees, popup menus, action links and the merging of main menus.
 * Items are created with the fixture's form as owner and then placed under a parent item, so
 * ownership and tree position are separate things. A click runs the item's own handler or else its
 * action, and changes to an action flow on to the items linked to it. A merged menu alters only
 * the list from BarItems, not either tree.
 */
#include "platform/pantil/menus.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace pantil {
namespace {

TEST(ShortCutTest, TextAndValuesConvertBothWays) {
  const struct {
    TShortCut shortcut;
    const char16_t* text;
  } cases[] = {
      {ShortCut('S', {ssCtrl}), u"Ctrl+S"},
      {ShortCut(VK_F3, {}), u"F3"},
      {ShortCut('F', {ssShift, ssCtrl}), u"Shift+Ctrl+F"},
      {ShortCut(VK_DELETE, {ssAlt}), u"Alt+Del"},
      {ShortCut(VK_RETURN, {ssCtrl, ssAlt}), u"Ctrl+Alt+Enter"},
      {ShortCut(VK_INSERT, {ssShift}), u"Shift+Ins"},
      {ShortCut(0x87, {}), u"F24"},
      {ShortCut(0x60, {}), u"Num 0"},
      {ShortCut(0xBD, {ssCtrl}), u"Ctrl+-"},
      {ShortCut(VK_PRIOR, {}), u"PgUp"},
      {ShortCut('1', {ssCtrl}), u"Ctrl+1"},
  };
  // Each row is converted in both directions, so the text must be the exact form that
  // ShortCutToText writes, with Shift before Ctrl and Ctrl before Alt.
  for (const auto& c : cases) {
    EXPECT_EQ(ShortCutToText(c.shortcut), c.text);
    EXPECT_EQ(TextToShortCut(c.text), c.shortcut) << rtl::StringToUtf8(c.text);
  }
  // The key code fills the low byte and the modifiers sit above it: 'S' is 0x53 and Ctrl adds
  // 0x4000, giving 0x4053.
  EXPECT_EQ(ShortCut('S', {ssCtrl}), 0x4053);
  // A key code that does not fit in one byte gives 0, the value for no shortcut.
  EXPECT_EQ(ShortCut(0x1234, {ssCtrl}), 0);
  // Parsing ignores letter case and the order of the modifiers, though the text written back has a
  // fixed order.
  EXPECT_EQ(TextToShortCut(u"ctrl+shift+f"), ShortCut('F', {ssShift, ssCtrl}));
  EXPECT_EQ(TextToShortCut(u"Ctrl+"), 0);
  EXPECT_EQ(TextToShortCut(u"Hyper+S"), 0);
  EXPECT_EQ(TextToShortCut(u""), 0);
  EXPECT_EQ(ShortCutToText(0), u"");
  // A key without a name gives empty text, just as no shortcut does.
  EXPECT_EQ(ShortCutToText(0x07), u"");

  Word key = 0;
  TShiftState shift;
  ShortCutToKey(ShortCut('F', {ssShift, ssAlt}), key, shift);
  EXPECT_EQ(key, 'F');
  EXPECT_EQ(shift, (TShiftState{ssShift, ssAlt}));
}

class MenuTest : public ::testing::Test {
 protected:
  // Items owned by the form, placed in the menu's tree.
  TMenuItem* NewItem(const rtl::String& caption) {
    // The form owns the item from the start, so a test need not free it, even if it never enters a
    // menu.
    auto* item = new TMenuItem(&form);
    item->SetCaption(caption);
    return item;
  }
  rtl::TComponent form{nullptr};
};

TEST_F(MenuTest, BuildsAndSearchesTheTree) {
  TMainMenu menu(&form);
  TMenuItem* file = NewItem(u"&File");
  TMenuItem* open = NewItem(u"&Open...");
  TMenuItem* save = NewItem(u"Save && Close");
  menu.Items()->Add(file);
  file->Add(save);
  // Inserting at 0 pushes save from index 0 to 1, which the MenuIndex check below relies on.
  file->Insert(0, open);
  EXPECT_EQ(file->Count(), 2);
  EXPECT_EQ(file->Items(0), open);
  EXPECT_EQ(save->MenuIndex(), 1);
  EXPECT_EQ(save->Parent(), file);
  EXPECT_EQ(save->GetParentMenu(), &menu);
  // Find compares captions without the hotkey mark and without regard to case, so "file" finds
  // "&File". A doubled ampersand is a literal one and is not a hotkey mark.
  EXPECT_EQ(menu.Items()->Find(u"file"), file);
  EXPECT_EQ(file->Find(u"Open..."), open);
  EXPECT_EQ(file->Find(u"Save && Close"), save);
  EXPECT_EQ(file->Find(u"Close"), nullptr);
  EXPECT_EQ(StripHotkey(u"其他(&O)..."), u"其他(O)...");

  // Moving save to 0 reorders the items under the same parent, so open is now at index 1.
  save->SetMenuIndex(0);
  EXPECT_EQ(file->IndexOf(save), 0);
  // An item that already has a parent cannot be added again, even to that same parent.
  EXPECT_THROW(file->Add(open), EMenuError);
  EXPECT_THROW(file->Insert(5, NewItem(u"x")), EMenuError);
  EXPECT_THROW(file->Items(2), rtl::EListError);

  file->Remove(open);  // taken out, not freed: the form still owns it
  EXPECT_EQ(open->Parent(), nullptr);
  EXPECT_THROW(file->Remove(open), EMenuError);
  delete open;
  EXPECT_THROW(file->Delete(3), EMenuError);
}

TEST_F(MenuTest, FreeingAnItemFreesItsSubItems) {
  // Counts are compared with this starting value, because the form owns the items whatever their
  // depth in the tree.
  const int before = form.ComponentCount();
  TMenuItem* file = NewItem(u"File");
  file->Add(NewItem(u"A"));
  file->Items(0)->Add(NewItem(u"B"));
  EXPECT_EQ(form.ComponentCount(), before + 3);
  // Freeing File takes A and, through A, B with it, so the form's count drops by three.
  delete file;
  EXPECT_EQ(form.ComponentCount(), before);

  TMenuItem* edit = NewItem(u"Edit");
  edit->Add(NewItem(u"Copy"));
  edit->Clear();
  EXPECT_EQ(edit->Count(), 0);
  // Clear frees the sub-items as well as removing them, so only Edit itself is left above the
  // starting count.
  EXPECT_EQ(form.ComponentCount(), before + 1);
}

TEST_F(MenuTest, ClickRunsOnClickOfEnabledItemsAndTogglesAutoCheck) {
  TMenuItem* item = NewItem(u"Wrap");
  int clicks = 0;
  item->OnClick = [&](rtl::TObject* sender) {
    EXPECT_EQ(sender, item);
    ++clicks;
  };
  item->SetAutoCheck(true);
  item->Click();
  EXPECT_EQ(clicks, 1);
  EXPECT_TRUE(item->Checked());
  item->SetEnabled(false);
  // A disabled item neither runs its handler nor toggles, so the count stays 1 and the check mark
  // stays set.
  item->Click();
  EXPECT_EQ(clicks, 1);
  EXPECT_TRUE(item->Checked());
}

TEST_F(MenuTest, CheckingARadioItemUnchecksItsGroup) {
  TMenuItem* parent = NewItem(u"View");
  TMenuItem* a = NewItem(u"A");
  TMenuItem* b = NewItem(u"B");
  TMenuItem* other = NewItem(u"Other group");
  for (auto* item : {a, b, other}) {
    item->SetRadioItem(true);
    parent->Add(item);
  }
  // The group indexes are set only after the items have joined the parent, while none is checked
  // yet. Checking b later clears a, which shares group 1, and leaves the item in group 2 alone.
  a->SetGroupIndex(1);
  b->SetGroupIndex(1);
  other->SetGroupIndex(2);
  a->SetChecked(true);
  other->SetChecked(true);
  b->SetChecked(true);
  EXPECT_FALSE(a->Checked());
  EXPECT_TRUE(b->Checked());
  EXPECT_TRUE(other->Checked());
}

TEST_F(MenuTest, PopupRecordsThePointFiresOnPopupAndUpdatesActions) {
  TPopupMenu popup(&form);
  TAction action(&form);
  int updates = 0;
  action.OnUpdate = [&](rtl::TObject*) { ++updates; };
  TMenuItem* item = NewItem(u"");
  item->SetAction(&action);
  popup.Items()->Add(item);
  std::vector<std::string> events;
  popup.OnPopup = [&](rtl::TObject* sender) {
    EXPECT_EQ(sender, &popup);
    // OnPopup runs before the items' actions are updated, so a handler can still change what those
    // updates will see.
    EXPECT_EQ(updates, 0);
    events.push_back("popup");
  };
  popup.Popup(120, 45);
  EXPECT_EQ(popup.PopupPoint(), Point(120, 45));
  EXPECT_EQ(popup.PopupCount(), 1);
  EXPECT_EQ(events.size(), 1u);
  EXPECT_EQ(updates, 1);

  auto target = std::make_unique<rtl::TComponent>(nullptr);
  popup.SetPopupComponent(target.get());
  EXPECT_EQ(popup.PopupComponent(), target.get());
  // The menu does not own its popup component and must drop the pointer when that component is
  // freed.
  target.reset();
  EXPECT_EQ(popup.PopupComponent(), nullptr);
}

TEST_F(MenuTest, ALinkedItemShowsAndRunsItsAction) {
  TAction action(&form);
  action.SetCaption(u"&Save");
  action.SetShortCut(ShortCut('S', {ssCtrl}));
  action.SetHint(u"Save the file");
  action.SetImageIndex(4);
  int executed = 0;
  action.OnExecute = [&](rtl::TObject* sender) {
    EXPECT_EQ(sender, &action);
    ++executed;
  };
  TMenuItem* item = NewItem(u"old");
  // Linking replaces the caption "old" with the action's, along with its shortcut, hint and image
  // index.
  item->SetAction(&action);
  EXPECT_EQ(item->Action(), &action);
  EXPECT_EQ(item->Caption(), u"&Save");
  EXPECT_EQ(ShortCutToText(item->ShortCut()), u"Ctrl+S");
  EXPECT_EQ(item->Hint(), u"Save the file");
  EXPECT_EQ(item->ImageIndex(), 4);

  item->Click();
  EXPECT_EQ(executed, 1);

  // Changes made after linking reach the item too, one property at a time.
  action.SetEnabled(false);
  action.SetChecked(true);
  action.SetCaption(u"Save &As");
  EXPECT_FALSE(item->Enabled());
  EXPECT_TRUE(item->Checked());
  EXPECT_EQ(item->Caption(), u"Save &As");

  // A caption of the item's own is no longer linked.
  item->SetCaption(u"Mine");
  action.SetCaption(u"Other");
  EXPECT_EQ(item->Caption(), u"Mine");

  // An item's own OnClick wins over the action.
  int own = 0;
  // The action disabled the item above, and a click on a disabled item would run nothing. Enabling
  // the item itself lets the click through.
  item->SetEnabled(true);
  item->OnClick = [&](rtl::TObject*) { ++own; };
  item->Click();
  EXPECT_EQ(own, 1);
  EXPECT_EQ(executed, 1);
}

TEST_F(MenuTest, AnItemForgetsAFreedAction) {
  auto* action = new TAction(&form);
  TMenuItem* item = NewItem(u"x");
  item->SetAction(action);
  delete action;
  EXPECT_EQ(item->Action(), nullptr);
  item->Click();  // nothing to run, no crash
  item->SetAction(nullptr);
  EXPECT_EQ(item->Action(), nullptr);
}

// Merged items take the place of the host's items of their group index, or
// go after the last lower index; unmerging gives the bar back as it was.
TEST_F(MenuTest, MergingJoinsTheBarByGroupIndexAndUnmergingRestoresIt) {
  TMainMenu host(&form);
  TMainMenu joining(&form);
  // The group index is set before the item is added, so each bar is built with its final indexes.
  const auto add = [&](TMainMenu& Menu, const char16_t* Caption, rtl::Byte Group) {
    TMenuItem* item = NewItem(Caption);
    item->SetGroupIndex(Group);
    Menu.Items()->Add(item);
    return item;
  };
  TMenuItem* file = add(host, u"File", 0);
  TMenuItem* edit = add(host, u"Edit", 10);
  TMenuItem* window = add(host, u"Window", 20);
  TMenuItem* help = add(host, u"Help", 90);
  TMenuItem* format = add(joining, u"Format", 45);
  TMenuItem* table = add(joining, u"Table", 45);
  TMenuItem* myEdit = add(joining, u"My Edit", 10);
  TMenuItem* first = add(joining, u"First", 0);
  TMenuItem* last = add(joining, u"Last", 99);
  // The host's own order is kept here to compare with the bar after each unmerge.
  const std::vector<TMenuItem*> own{file, edit, window, help};

  host.Merge(&joining);
  EXPECT_EQ(host.Merged(), &joining);
  // First takes File's place in group 0 and My Edit takes Edit's in group 10. Group 45 has no
  // match, so Format and Table follow Window (20) in their own order. Help (90) stays, and Last
  // (99) goes behind it.
  EXPECT_EQ(host.BarItems(), (std::vector<TMenuItem*>{first, myEdit, window, format, table, help, last}));
  // Neither menu's items moved.
  EXPECT_EQ(host.Items()->Count(), 4);
  EXPECT_EQ(format->Parent(), joining.Items());

  host.Unmerge(&host);  // not the merged one: nothing
  EXPECT_EQ(host.Merged(), &joining);
  host.Unmerge(&joining);
  EXPECT_EQ(host.BarItems(), own);

  // A merged menu that is freed leaves the bar.
  auto* gone = new TMainMenu(&form);
  add(*gone, u"Gone", 45);
  host.Merge(gone);
  // Gone, in group 45, matches no host item and so joins the four as a fifth.
  EXPECT_EQ(host.BarItems().size(), 5U);
  delete gone;
  EXPECT_EQ(host.Merged(), nullptr);
  EXPECT_EQ(host.BarItems(), own);
}

}  // namespace
}  // namespace pantil
