/*
 * Exercises TMemo, whose Lines are a view of its text split at line breaks. Changing either one
 * changes the other, and the tests compare them after each step. Simulated keys and clipboard
 * commands edit as a user would, setting Modified and respecting read-only, while changes made by
 * code work regardless of read-only. The tests that type or use the clipboard place the memo on a
 * form within an application scope.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "platform/pantil/clipbrd.h"
#include "platform/pantil/forms.h"
#include "platform/pantil/stdctrls.h"
#include "testing/answerer.h"

namespace {

using namespace pantil;
using rtl::String;

// Copies the lines out so that a failed comparison can print whole lists.
std::vector<String> LinesOf(const TMemo& memo) {
  std::vector<String> lines;
  for (rtl::Integer i = 0; i < memo.Lines().Count(); ++i) lines.push_back(memo.Lines().Strings(i));
  return lines;
}

TEST(MemoTest, TheLinesAreTheTextBetweenLineBreaks) {
  TMemo memo(nullptr);
  EXPECT_EQ(memo.BoundsRect(), Bounds(0, 0, 185, 89));
  EXPECT_TRUE(memo.WordWrap());
  EXPECT_EQ(memo.ScrollBars(), ssNone);
  struct Case {
    String Text;
    std::vector<String> Lines;
  };
  // A final line break ends its line and does not start another, so "a\r\n" has one line and
  // "a\r\n\r\n" has two. A line feed by itself does not split the text.
  for (const Case& c : {Case{u"", {}}, Case{u"a", {u"a"}}, Case{u"a\r\n", {u"a"}}, Case{u"a\r\nb", {u"a", u"b"}},
                        Case{u"a\r\n\r\n", {u"a", u""}}, Case{u"a\nb", {u"a\nb"}}}) {
    memo.SetText(c.Text);
    EXPECT_EQ(LinesOf(memo), c.Lines) << rtl::StringToUtf8(c.Text);
  }
}

TEST(MemoTest, ChangingTheLinesRewritesTheText) {
  TMemo memo(nullptr);
  memo.Lines().Add(u"one");
  memo.Lines().Add(u"two");
  EXPECT_EQ(memo.Text(), u"one\r\ntwo\r\n");
  memo.Lines().Insert(1, u"between");
  memo.Lines().Put(0, u"first");
  EXPECT_EQ(memo.Text(), u"first\r\nbetween\r\ntwo\r\n");
  memo.Lines().Delete(2);
  EXPECT_EQ(memo.Text(), u"first\r\nbetween\r\n");
  // Two lines are left, so index 2 is already past the end.
  EXPECT_THROW(memo.Lines().Delete(2), rtl::EStringListError);
  EXPECT_THROW(memo.Lines().Insert(3, u"x"), rtl::EStringListError);

  // Without a final line break a new last line goes behind one, and the
  // last line goes with the break before it.
  memo.SetText(u"a\r\nb");
  memo.Lines().Add(u"c");
  EXPECT_EQ(memo.Text(), u"a\r\nb\r\nc");
  memo.Lines().Delete(2);
  EXPECT_EQ(memo.Text(), u"a\r\nb");
  // Here a single line feed or carriage return does split the input, and the text is written back
  // with full line breaks between lines and none at the end.
  memo.Lines().SetText(u"x\ny\rz");
  EXPECT_EQ(memo.Text(), u"x\r\ny\r\nz");
  memo.Lines().Clear();
  EXPECT_EQ(memo.Text(), u"");
}

TEST(MemoTest, TypingMarksTheMemoModifiedAndReturnStartsALine) {
  testing::ApplicationScope app;
  auto form = std::make_unique<TForm>(nullptr);
  auto* memo = new TMemo(form.get());
  memo->SetParent(form.get());
  auto* ok = new TButton(form.get());
  ok->SetParent(form.get());
  // A default button with a modal result would close the form on Return, so the mrNone check below
  // shows that the memo kept the key for itself.
  ok->SetDefault(true);
  ok->SetModalResult(mrOk);

  memo->SetText(u"ab");
  EXPECT_FALSE(memo->Modified());
  memo->SetSelStart(1);
  memo->SimulateKey(VK_RETURN);
  EXPECT_EQ(memo->Text(), u"a\r\nb");
  // The line break is two characters long, so the caret moves from 1 to 3.
  EXPECT_EQ(memo->SelStart(), 3);
  EXPECT_TRUE(memo->Modified());
  EXPECT_EQ(form->ModalResult(), mrNone);
  // The key code is the capital letter, but without Shift it types a small one.
  memo->SimulateKey('C');
  EXPECT_EQ(memo->Text(), u"a\r\ncb");

  memo->Lines().Add(u"more");
  // Adding a line from code also clears the mark that typing had set.
  EXPECT_FALSE(memo->Modified());
  // Code could still change the text, but the keys below add nothing and leave Modified unset.
  memo->SetReadOnly(true);
  memo->SimulateKey(VK_RETURN);
  memo->SimulateKey('X');
  EXPECT_EQ(memo->Text(), u"a\r\ncb\r\nmore");
  EXPECT_FALSE(memo->Modified());
}

TEST(MemoTest, ClipboardCommandsEditAsTypingDoesUnlessReadOnly) {
  testing::ApplicationScope app;
  auto form = std::make_unique<TForm>(nullptr);
  auto* memo = new TMemo(form.get());
  memo->SetParent(form.get());
  Clipboard().SetAsText(u"kept");
  memo->SetText(u"abc");
  // Copying without a selection must leave the old clipboard text in place.
  memo->CopyToClipboard();  // nothing selected
  EXPECT_EQ(Clipboard().AsText(), u"kept");
  memo->SetSelStart(1);
  // The selection is "b", which the cut moves to the clipboard and the later paste puts behind
  // "xy".
  memo->SetSelLength(1);
  memo->CutToClipboard();
  EXPECT_EQ(memo->Text(), u"ac");
  EXPECT_EQ(Clipboard().AsText(), u"b");
  EXPECT_TRUE(memo->Modified());
  memo->SetText(u"xy");
  memo->SetSelStart(2);
  memo->PasteFromClipboard();
  EXPECT_EQ(memo->Text(), u"xyb");
  EXPECT_TRUE(memo->Modified());
  // Selecting the whole text gives each of the three commands something to remove or replace, so
  // the unchanged text is due to read-only.
  memo->SelectAll();
  memo->SetReadOnly(true);
  memo->CutToClipboard();
  memo->PasteFromClipboard();
  memo->ClearSelection();
  EXPECT_EQ(memo->Text(), u"xyb");
}

}  // namespace
