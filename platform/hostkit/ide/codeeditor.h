// The host's code editor as a control a package can place in its own
// window: it shows an edit buffer (a document of the host that need not be
// open in the host's list of buffers), takes the user's edits into the
// buffer's undo, moves the caret through the buffer (whose caret events
// follow), marks the buffer's errors, and is set up with the editor options
// of a file type. Edit-event handlers tie such a control into an editor
// window's edit and search commands; the window's status bar shows the state
// of one control at a time.
#pragma once

#include <algorithm>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/hostkit/core/modules.h"
#include "platform/hostkit/ide/editstate.h"
#include "platform/pantil/controls.h"
#include "platform/rtl/events.h"

namespace hostkit {

// The editor's settings for a kind of file.
struct TEditorOptions {
  // Bits of the editor's modes (auto-indent, smart tabs, ...).
  rtl::Cardinal EditorModes = 0;
  // The name of the syntax highlighter; empty: none.
  String Highlighter;
  // The characters that open and close bracket pairs, pairwise.
  String BracketPairs;
};

// The palette's context while a code editor has the focus.
inline const String sCodeEditorActiveContext = u"CodeEditorActive";

// The options of the file type (the host's names: "HIGHLITE.HTML",
// "HIGHLITE.PASCAL", ...; letter case ignored); the plain-text options for
// a type the host does not know.
TEditorOptions EditorOptionsForFileType(const String& FileType);

// The identifier of the editor options a file is edited with, by its
// extension: "Quorvan.EditOptions.HTML" for markup pages, else
// "Quorvan.EditOptions.Default".
String EditorOptionsIDForFile(const String& FileName);

// The user types into the control (characters replace the block or go in at
// the cursor; Backspace and Delete take the block or one character; Return
// breaks the line), moves the cursor with Home, End, Left, Right and
// Ctrl+Home, Ctrl+End, and clicks a place in its text: lines are
// kLineHeight pixels high and every character kCharWidth wide.
class TCustomEditControl : public pantil::TWinControl {
 public:
  static constexpr Integer kLineHeight = 16;
  static constexpr Integer kCharWidth = 8;

  explicit TCustomEditControl(rtl::TComponent* AOwner);

  // The buffer shown; not owned. None: the control is empty and read-only.
  TDocModule* EditBuffer() const { return buffer_; }
  void SetEditBuffer(TDocModule* Buffer) { buffer_ = Buffer; }
  const TEditorOptions& EditorOptions() const { return options_; }
  void SetEditorOptions(const TEditorOptions& Value) { options_ = Value; }

  bool ReadOnly() const { return buffer_ == nullptr || buffer_->ReadOnly(); }
  void SetReadOnly(bool Value);
  // Whether the text differs from what was saved or shown last.
  virtual bool Modified() const { return buffer_ != nullptr && buffer_->Modified(); }
  // Typing inserts (true) or overwrites.
  virtual bool InsertMode() const { return insertMode_; }
  void SetInsertMode(bool Value) { insertMode_ = Value; }
  // Marks of changed lines in the gutter.
  bool ModifiedLineMarks() const { return modifiedLineMarks_; }
  void SetModifiedLineMarks(bool Value) { modifiedLineMarks_ = Value; }

  // The user's edit: the buffer's text becomes Text as one step of its undo,
  // and OnChange fires; nothing happens while the control is read-only.
  void UserEdit(std::string Text);
  // The edit commands of the host on the buffer, each an edit as the user's
  // (none while read-only). The selection is the buffer's block; Cut, Copy
  // and Paste go through the clipboard's text; Delete takes the block, or
  // the character at the cursor without one; after a change the cursor
  // stands behind what was put in, with nothing selected.
  bool Undo();
  bool Redo();
  void CutToClipboard();
  void CopyToClipboard();
  void PasteFromClipboard();
  void Delete();
  // The whole text becomes the block.
  void SelectAll();
  // The commands that would do something now.
  TEditState EditCommands() const;
  // Moves the caret; the buffer's caret events fire for what changed.
  void SetCaret(const TWQEEditPos& Pos);
  // The user asks for code completion (OnCodeCompletion) or navigates
  // (Alt+Right forward, Alt+Left back: OnNavigate).
  void CodeCompletion();
  void Navigate(bool Forward);
  // Inserts Lines at the cursor as a code template, joined by the buffer's
  // line break ("\r\n" when its text holds one, else "\n"), as the user's
  // edit; the cursor stands behind it.
  void InsertTemplate(const std::vector<String>& Lines);

  // The lines and columns the control shows (1-based, first and last):
  // the text from its start, as many as its client area holds.
  Integer TopLine() const { return 1; }
  Integer BottomLine() const { return std::max<Integer>(1, ClientHeight() / kLineHeight); }
  Integer LeftColumn() const { return 1; }
  Integer RightColumn() const { return std::max<Integer>(1, ClientWidth() / kCharWidth); }
  // Something is dragged over the control: it shows where it would go.
  bool DragOverState() const { return dragOver_; }
  void SetDragOverState(bool Value) { dragOver_ = Value; }

  // Paints the text again (with its error marks).
  void Repaint() { ++paintCount_; }
  rtl::Integer PaintCount() const { return paintCount_; }

  rtl::TNotifyEvent OnChange;
  rtl::TNotifyEvent OnCodeCompletion;
  rtl::TEvent<void(rtl::TObject* Sender, bool Forward)> OnNavigate;

 protected:
  // While the control has the focus the palette's context "CodeEditorActive"
  // is set; taking the focus, the control tells the host's event of editor
  // controls that got it.
  void DoEnter() override;
  void DoExit() override;
  void KeyDown(pantil::Word& Key, pantil::TShiftState Shift) override;
  void KeyPress(pantil::Char& Key) override;
  void MouseDown(pantil::TMouseButton Button, pantil::TShiftState Shift, Integer X, Integer Y) override;

 private:
  // The cursor to the byte offset Byte of the text, nothing selected.
  void MoveCursorToByte(std::size_t Byte);
  // Takes the block, else the character before (Backward) or at the cursor.
  void DeleteBackOrForward(bool Backward);
  // The block as byte offsets of the text; equal when nothing is selected.
  std::pair<std::size_t, std::size_t> BlockBytes() const;
  std::size_t CursorByte() const;
  // Text in place of the bytes From to To, as the user's edit.
  void ReplaceBytes(std::size_t From, std::size_t To, std::string_view Text);

  TDocModule* buffer_ = nullptr;
  TEditorOptions options_;
  bool insertMode_ = true;
  bool modifiedLineMarks_ = true;
  bool dragOver_ = false;
  rtl::Integer paintCount_ = 0;
};

// Offered by a palette item that can be dragged into a code editor: told
// the control as the drag enters it, moves over it (the client point),
// leaves it and drops on it. Enter, move and leave answer whether the item
// can go into the control.
struct IWJEPaletteEditorDragItem : rtl::IInterface {
  static constexpr rtl::TGUID IID = rtl::GUID("{A7C31E52-4D08-4B9F-8E63-0F2D91B5C47A}");
  using Inherited = rtl::IInterface;

  virtual bool EditorDragEnter(TCustomEditControl& Editor) = 0;
  virtual bool EditorDragOver(TCustomEditControl& Editor, Integer X, Integer Y) = 0;
  virtual bool EditorDragLeave(TCustomEditControl& Editor) = 0;
  virtual void EditorDragDrop(TCustomEditControl& Editor) = 0;

 protected:
  ~IWJEPaletteEditorDragItem() = default;
};

// Puts Errors on the buffer's error marks: in place of the old ones
// (Replace), or after them.
void UpdateErrorMarks(TDocModule& Buffer, const TWQEErrors& Errors, bool Replace);

}  // namespace hostkit
