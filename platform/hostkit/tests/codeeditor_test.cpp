/*
 * Tests the code editor control together with the document buffer it edits: options by file type,
 * undo and redo, block and clipboard commands, error marks, and hiding an editor when a view is
 * selected. The tests act through the control and then check the buffer's text, so they cover the
 * path from command to buffer. Tests that make controls open an ApplicationScope first.
 */
#include "platform/hostkit/ide/codeeditor.h"

#include <gtest/gtest.h>

#include "platform/hostkit/core/moduleevents.h"
#include "platform/hostkit/ide/editwindow.h"
#include "platform/pantil/clipbrd.h"
#include "testing/answerer.h"

namespace hostkit {
namespace {

// The type is matched without regard to letter case. Angle brackets pair up for HTML alone, and a
// type without a highlighter still gets the other pairs and some editor modes.
TEST(CodeEditor, EditorOptionsFollowTheFileType) {
  struct Case {
    const char16_t* type;
    const char16_t* highlighter;
    const char16_t* brackets;
  } cases[] = {
      {u"HIGHLITE.HTML", u"HTML", u"<>()[]{}"},
      {u"highlite.html", u"HTML", u"<>()[]{}"},
      {u"HIGHLITE.PASCAL", u"Pascal", u"()[]{}"},
      {u"HIGHLITE.NONE", u"", u"()[]{}"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(rtl::StringToUtf8(c.type));
    const TEditorOptions options = EditorOptionsForFileType(c.type);
    EXPECT_EQ(options.Highlighter, c.highlighter);
    EXPECT_EQ(options.BracketPairs, c.brackets);
    EXPECT_NE(options.EditorModes, 0u);
  }
}

TEST(CodeEditor, TheUsersEditsGoIntoTheBuffersUndoUnlessItIsReadOnly) {
  testing::ApplicationScope app;
  const auto buffer = rtl::MakeInterfaced<TDocument>(u"inner.htm", "<p>");
  TCustomEditControl control(nullptr);
  // A control without a buffer has nothing to edit and reports itself read-only.
  EXPECT_TRUE(control.ReadOnly());
  control.SetEditBuffer(buffer.get());
  int changes = 0;
  control.OnChange = [&](rtl::TObject*) { ++changes; };
  int caretLines = 0;
  const THostEvent<void(const String&)>::THandler onLine = [&](const String& Name) {
    if (Name == u"inner.htm") ++caretLines;
  };
  // The event outlives this test while the handler refers to a local counter, so it has to be
  // removed before the test ends.
  EvEditBufferCaretLineChange.Add(onLine);
  control.UserEdit("<p>a");
  control.SetCaret({4, 2});
  control.SetCaret({5, 2});
  EvEditBufferCaretLineChange.Remove(onLine);
  EXPECT_EQ(caretLines, 1);
  control.SetReadOnly(true);
  control.UserEdit("<p>b");
  // Read-only blocks undo as well as typing; the edit stays on the undo list and is taken back
  // once the control is writable again.
  EXPECT_FALSE(control.Undo());
  EXPECT_EQ(buffer->Text(), "<p>a");
  control.SetReadOnly(false);
  EXPECT_TRUE(control.Undo());
  EXPECT_EQ(buffer->Text(), "<p>");
  // The first edit and its undo count as changes; the edit and the undo refused while read-only do
  // not.
  EXPECT_EQ(changes, 2);
  // Undoing back to the first text does not clear the modified state.
  EXPECT_TRUE(control.Modified());
}

// The host's edit commands work on the buffer's block (or the cursor),
// through the clipboard, as edits the undo takes back and redo makes again;
// the edit state offers what would do something.
TEST(CodeEditor, TheEditCommandsWorkOnTheBlockAndTheClipboard) {
  testing::ApplicationScope app;
  // The clipboard is emptied so that paste is not offered in the first check below.
  pantil::Clipboard().Clear();
  const auto buffer = rtl::MakeInterfaced<TDocument>(u"inner.htm", "<p>äbc</p>");
  TCustomEditControl control(nullptr);
  control.SetEditBuffer(buffer.get());
  int changes = 0;
  control.OnChange = [&](rtl::TObject*) { ++changes; };
  // With no block there is nothing to cut or copy, and with no edits yet nothing to undo or redo.
  EXPECT_EQ(control.EditCommands(), TEditState({esCanDelete, esCanSelectAll}));

  // "äb" selected: copied, then cut.
  buffer->SetBlock({3, 1}, {5, 1});
  // Block columns count characters from 0 and the end is exclusive: in "<p>äbc</p>" columns 3 to 5
  // hold "äb", although ä takes two bytes in UTF-8.
  EXPECT_TRUE(control.EditCommands().Contains(esCanCut));
  control.CopyToClipboard();
  EXPECT_EQ(pantil::Clipboard().AsText(), u"\u00E4b");
  EXPECT_EQ(changes, 0);
  control.CutToClipboard();
  EXPECT_EQ(buffer->Text(), "<p>c</p>");
  // Cursor columns count from 1, unlike block columns, so the place where the block began at 3 is
  // cursor column 4.
  EXPECT_EQ(buffer->CursorPos(), (TWQEEditPos{4, 1}));
  // Pasted at the cursor, twice.
  control.PasteFromClipboard();
  control.PasteFromClipboard();
  EXPECT_EQ(buffer->Text(), "<p>äbäbc</p>");
  // Delete takes the character at the cursor, a whole one.
  control.SetCaret({4, 1});
  control.Delete();
  EXPECT_EQ(buffer->Text(), "<p>bäbc</p>");
  // The cut, two pastes and the delete make four; the copy made none.
  EXPECT_EQ(changes, 4);

  // The two undos take back the delete and then the second paste, leaving the text after the first
  // paste. The redo below makes that second paste again.
  EXPECT_TRUE(control.Undo());
  EXPECT_TRUE(control.Undo());
  EXPECT_EQ(buffer->Text(), "<p>äbc</p>");
  EXPECT_TRUE(control.EditCommands().Contains(esCanRedo));
  EXPECT_TRUE(control.Redo());
  EXPECT_EQ(buffer->Text(), "<p>äbäbc</p>");
  // A new edit forgets what was taken back.
  control.SelectAll();
  control.Delete();
  EXPECT_EQ(buffer->Text(), "");
  // The delete that was undone earlier could have been redone until SelectAll and Delete made a
  // new edit.
  EXPECT_FALSE(control.Redo());

  // Read-only, the text is only copied.
  control.UserEdit("<b>x</b>");
  control.SelectAll();
  control.SetReadOnly(true);
  // The clipboard still holds text and there are edits to undo, yet read-only withholds paste and
  // undo along with cut and delete.
  EXPECT_EQ(control.EditCommands(), TEditState({esCanCopy, esCanSelectAll}));
  control.CutToClipboard();
  control.PasteFromClipboard();
  control.Delete();
  EXPECT_EQ(buffer->Text(), "<b>x</b>");
}

// The last argument chooses between replacing and adding: the calls leave one mark, then two, then
// none, as an empty list with true clears them.
TEST(CodeEditor, ErrorMarksAreReplacedOrAdded) {
  TDocument buffer(u"inner.htm");
  const TWQEError first{u"one", {1, 1}, {3, 1}};
  const TWQEError second{u"two", {0, 2}, {4, 2}};
  UpdateErrorMarks(buffer, {first}, true);
  UpdateErrorMarks(buffer, {second}, false);
  ASSERT_EQ(buffer.ErrorMarks().size(), 2u);
  EXPECT_EQ(buffer.ErrorMarks()[1].Text, u"two");
  UpdateErrorMarks(buffer, {}, true);
  EXPECT_TRUE(buffer.ErrorMarks().empty());
}

// Selecting a view reaches the edit control through the registered handler. Once the handler is
// removed, selecting the same view again leaves the control visible.
TEST(CodeEditor, AViewShownHidesTheEditorsOfTheWindowsHandlers) {
  testing::ApplicationScope app;
  TEditWindow window(nullptr);
  EXPECT_EQ(window.StatusBar()->Name(), u"Status");
  auto* control = new TCustomEditControl(&window);
  control->SetParent(&window);
  TEditEventHandler handler(&window);
  handler.SetEditControl(control);
  window.AddCustomEditEventHandler(&handler);
  TCustomEditView* view = window.AddView(std::make_unique<TCustomEditView>(&window, nullptr, nullptr));
  window.SelectView(view);
  EXPECT_FALSE(control->Visible());
  window.RemoveCustomEditEventHandler(&handler);
  control->SetVisible(true);
  window.SelectView(view);
  EXPECT_TRUE(control->Visible());
}

}  // namespace
}  // namespace hostkit
