/*
 * Exercises TEdit's selection, typing, length limit and automatic height. Simulated keys act on
 * the selection or at the caret as a user's would, while the Set methods change the text directly
 * and pass over the limits on typing.
 */
#include <gtest/gtest.h>

#include "platform/pantil/stdctrls.h"

namespace pantil {
namespace {

TEST(EditTest, TypingReplacesTheSelectionAtTheCaret) {
  TEdit edit(nullptr);
  int changes = 0;
  edit.OnChange = [&](TObject*) { ++changes; };
  edit.SetText(u"hello");
  // Setting the text puts the caret behind it.
  EXPECT_EQ(edit.SelStart(), 5);
  edit.SetSelStart(1);
  edit.SetSelLength(3);
  EXPECT_EQ(edit.SelText(), u"ell");
  edit.SimulateKeyPress(u'a');
  EXPECT_EQ(edit.Text(), u"hao");
  EXPECT_EQ(edit.SelStart(), 2);
  EXPECT_EQ(edit.SelLength(), 0);
  edit.SimulateKey(VK_BACK);
  edit.SimulateKey(VK_BACK);
  EXPECT_EQ(edit.Text(), u"o");
  edit.SimulateKey(VK_BACK);
  EXPECT_EQ(edit.Text(), u"o");
  edit.SelectAll();
  edit.SetSelText(u"名前");
  EXPECT_EQ(edit.Text(), u"名前");
  EXPECT_EQ(edit.SelStart(), 2);
  // SetText, the typed letter, two backspaces and SetSelText make five. The third backspace, at
  // the start of the text, changes nothing and is not counted.
  EXPECT_EQ(changes, 5);
}

TEST(EditTest, SelectionStaysWithinTheTextAndBackspaceTakesSurrogatePairsWhole) {
  TEdit edit(nullptr);
  // The emoji takes two UTF-16 units, so the text is 3 long and one backspace removes both units.
  edit.SetText(u"a\U0001F600");
  edit.SetSelStart(-4);
  edit.SetSelLength(99);
  EXPECT_EQ(edit.SelStart(), 0);
  EXPECT_EQ(edit.SelLength(), 3);
  edit.SetSelStart(3);
  edit.SimulateKey(VK_BACK);
  EXPECT_EQ(edit.Text(), u"a");
}

TEST(EditTest, MaxLengthAndReadOnlyLimitOnlyTheUser) {
  TEdit edit(nullptr);
  edit.SetMaxLength(3);
  for (Char c : rtl::StringView(u"abcd")) edit.SimulateKeyPress(c);
  EXPECT_EQ(edit.Text(), u"abc");
  edit.SetSelStart(1);
  edit.SetSelLength(1);
  // The limit is already reached, but the letter replaces a selected one and the length stays 3.
  edit.SimulateKeyPress(u'X');
  EXPECT_EQ(edit.Text(), u"aXc");
  edit.SetText(u"longer than three");
  EXPECT_EQ(edit.Text(), u"longer than three");
  edit.SetReadOnly(true);
  edit.SimulateKeyPress(u'!');
  edit.SimulateKey(VK_BACK);
  EXPECT_EQ(edit.Text(), u"longer than three");
  edit.SetSelText(u"!");
  EXPECT_EQ(edit.Text(), u"longer than three!");
}

TEST(EditTest, HeightFollowsTheFontUnlessAutoSizeIsOff) {
  TEdit edit(nullptr);
  EXPECT_EQ(edit.Height(), 21);
  edit.Font()->SetHeight(-20);
  const Integer tall = edit.Height();
  EXPECT_EQ(tall, EditHeight(*edit.Font()));
  EXPECT_GT(tall, 21);
  edit.SetAutoSize(false);
  // With automatic size off, the smaller font leaves the height as it was.
  edit.Font()->SetHeight(-11);
  EXPECT_EQ(edit.Height(), tall);
}

}  // namespace
}  // namespace pantil
