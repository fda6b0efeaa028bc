/*
 * Checks actions and the list that holds them: finding an action by shortcut, the order of update
 * and execute handlers, checked states, and what happens when either side is freed. Handlers
 * append to a shared log, so the tests can compare which ones ran and in what order. The fixture's
 * form owns the components, while membership in the list is set separately.
 */
#include "platform/pantil/actnlist.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace pantil {
namespace {

class ActionListTest : public ::testing::Test {
 protected:
  TAction* NewAction(const char* name, TShortCut shortcut = 0) {
    auto* action = new TAction(&form);
    action->SetActionList(&list);
    action->SetShortCut(shortcut);
    // The handler keeps the pointer, not a copy of the characters, so name must outlive the
    // action; the tests pass string literals.
    action->OnExecute = [this, name](rtl::TObject*) { log.push_back(std::string("execute ") + name); };
    return action;
  }
  // Declared before list so that it is destroyed after it: list is a member, and must have left
  // its owner before form frees what it still owns.
  rtl::TComponent form{nullptr};
  TActionList list{&form};
  std::vector<std::string> log;
};

TEST_F(ActionListTest, IsShortCutExecutesTheMatchingAction) {
  NewAction("open", ShortCut('O', {ssCtrl}));
  TAction* find = NewAction("find", ShortCut(VK_F3, {}));
  find->SecondaryShortCuts().Add(u"Ctrl+F");
  EXPECT_TRUE(list.IsShortCut('F', {ssCtrl}));
  EXPECT_TRUE(list.IsShortCut(VK_F3, {}));
  EXPECT_TRUE(list.IsShortCut('O', {ssCtrl}));
  EXPECT_FALSE(list.IsShortCut('O', {}));
  // The shift state must match exactly; an extra Shift is a miss just as a missing Ctrl is.
  EXPECT_FALSE(list.IsShortCut('O', {ssCtrl, ssShift}));
  EXPECT_EQ(log, (std::vector<std::string>{"execute find", "execute find", "execute open"}));

  // A disabled action swallows its shortcut without running.
  find->SetEnabled(false);
  EXPECT_FALSE(list.IsShortCut(VK_F3, {}));
  EXPECT_EQ(log.size(), 3u);
}

TEST_F(ActionListTest, ExecuteUpdatesFirstAndTheListMayHandleBoth) {
  TAction* save = NewAction("save");
  save->OnUpdate = [&](rtl::TObject*) {
    log.push_back("update save");
    save->SetEnabled(false);
  };
  // The update handler disables save during Execute itself, so the execute handler is never
  // reached and the log holds the update alone.
  EXPECT_FALSE(save->Execute());
  EXPECT_EQ(log, (std::vector<std::string>{"update save"}));

  log.clear();
  // Once the list reports the update as handled, save's own OnUpdate is skipped. Had it run, it
  // would have disabled save again and Execute would fail.
  list.OnUpdate = [&](TBasicAction* action, bool& handled) {
    EXPECT_EQ(action, save);
    log.push_back("list update");
    handled = true;
  };
  list.OnExecute = [&](TBasicAction*, bool& handled) {
    log.push_back("list execute");
    handled = true;
  };
  save->SetEnabled(true);
  EXPECT_TRUE(save->Execute());
  EXPECT_EQ(log, (std::vector<std::string>{"list update", "list execute"}));

  TAction lone(nullptr);
  EXPECT_FALSE(lone.Execute());  // nothing handles it
}

TEST_F(ActionListTest, AutoCheckAndGroupsKeepOneActionChecked) {
  TAction* left = NewAction("left");
  TAction* right = NewAction("right");
  for (auto* action : {left, right}) {
    action->SetAutoCheck(true);
    action->SetGroupIndex(3);
  }
  left->Execute();
  EXPECT_TRUE(left->Checked());
  left->Execute();  // stays checked within a group
  EXPECT_TRUE(left->Checked());
  right->Execute();
  EXPECT_TRUE(right->Checked());
  EXPECT_FALSE(left->Checked());

  TAction* wrap = NewAction("wrap");
  wrap->SetAutoCheck(true);
  // Without a group, AutoCheck toggles: the first run checks wrap and the second unchecks it.
  wrap->Execute();
  wrap->Execute();
  EXPECT_FALSE(wrap->Checked());
}

TEST_F(ActionListTest, ActionsJoinAndLeaveTheList) {
  TAction* a = NewAction("a");
  TAction* b = NewAction("b");
  EXPECT_EQ(list.ActionCount(), 2);
  EXPECT_EQ(list.Actions(1), b);
  EXPECT_EQ(b->Index(), 1);
  EXPECT_THROW(list.Actions(2), rtl::EListError);
  delete a;
  EXPECT_EQ(list.ActionCount(), 1);
  EXPECT_EQ(b->Index(), 0);
  // Leaving the list does not change ownership: b still belongs to form, which the component count
  // below relies on.
  b->SetActionList(nullptr);
  EXPECT_EQ(list.ActionCount(), 0);
  EXPECT_EQ(b->Index(), -1);

  auto* other = new TActionList(&form);
  TAction* c = new TAction(&form);
  c->SetActionList(other);
  delete other;                         // a list frees its actions
  // Before the delete form owned list, b, other and c; freeing other took c with it.
  EXPECT_EQ(form.ComponentCount(), 2);  // the list and b

  auto* images = new TImageList(&form);
  list.SetImages(images);
  delete images;
  EXPECT_EQ(list.Images(), nullptr);
}

}  // namespace
}  // namespace pantil
