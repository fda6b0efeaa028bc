// Memos: text boxes of several lines, with the text also seen as a list of
// lines.
#pragma once

#include <memory>

#include "platform/pantil/controls.h"
#include "platform/pantil/stdctrls.h"
#include "platform/rtl/stringlist.h"

namespace pantil {

// A text box whose text holds lines separated by CR LF; it types, keeps its
// caret and selects as an edit does. Return types a line
// break (and never reaches the form's Default button). Modified tells
// whether the user typed since the text was last set in code.
class TMemo : public TEdit {
 public:
  // 185 x 89 pixels, word wrap on, no scroll bars.
  explicit TMemo(TComponent* AOwner);
  ~TMemo() override;

  // Whether long lines wrap at the memo's width (only how they show; Lines
  // counts the lines between line breaks).
  bool WordWrap() const { return wordWrap_; }
  void SetWordWrap(bool Value) { wordWrap_ = Value; }
  TScrollStyle ScrollBars() const { return scrollBars_; }
  void SetScrollBars(TScrollStyle Value) { scrollBars_ = Value; }

  // The lines of Text: a final line break ends the last line rather than
  // starting an empty one. Changing the lines rewrites Text: a line inserted
  // before line N goes in with its line break, one added after a last line
  // without a line break is put behind one; setting Lines' text turns lone
  // CR and LF into CR LF. A bad index raises EStringListError "List index
  // out of bounds (<Index>)".
  rtl::TStrings& Lines() { return *lines_; }
  const rtl::TStrings& Lines() const { return *lines_; }
  void SetLines(const rtl::TStrings& Value) { lines_->Assign(Value); }

  bool Modified() const { return modified_; }
  void SetModified(bool Value) { modified_ = Value; }

  // The user's clipboard commands: they change the text as typing does (the
  // memo becomes modified) unless the memo is read-only; copying with
  // nothing selected leaves the clipboard alone.
  void CutToClipboard();
  void CopyToClipboard();
  void PasteFromClipboard();
  void ClearSelection();

  // Answers EM_LINEFROMCHAR and EM_LINEINDEX over the lines between line
  // breaks (wrapped lines are not counted, as nothing is laid out).
  void WndProc(TMessage& Message) override;

 protected:
  void TextChanged() override;
  void KeyDown(Word& Key, TShiftState Shift) override;
  void KeyPress(Char& Key) override;

 private:
  // Replaces the selection as the user's typing does.
  void TypeSelText(const String& Value);

  std::unique_ptr<rtl::TStrings> lines_;
  bool wordWrap_ = true;
  TScrollStyle scrollBars_ = ssNone;
  bool modified_ = false;
  // The text is changing by the user's typing.
  bool typing_ = false;
};

}  // namespace pantil
