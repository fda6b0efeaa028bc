// Standard controls: labels, push buttons, check boxes, radio buttons, group
// boxes and one-line edits; list boxes and combo boxes (stdctrls_lists.h).
#pragma once

#include <vector>

#include "platform/pantil/controls.h"
#include "platform/pantil/graphics_fonts.h"
#include "platform/pantil/stdctrls_lists.h"
#include "platform/pantil/stdctrls_textedit.h"

namespace pantil {

// The lines Text takes in Font, as a label or message box shows it: broken
// at its line breaks and, when MaxWidth is positive, wrapped at the
// line-break opportunities (spaces, between East Asian characters) so that
// each line fits MaxWidth; a word wider than MaxWidth keeps a line of its
// own. Spaces at a wrap are dropped.
std::vector<String> WrapText(const TFontData& Font, rtl::StringView Text, Integer MaxWidth);
// The extent of those lines: the widest line's width, the line height times
// the number of lines.
TSize TextBlockExtent(const TFontData& Font, rtl::StringView Text, Integer MaxWidth);

class TLabel : public TGraphicControl {
 public:
  explicit TLabel(TComponent* AOwner);

  // With AutoSize the label takes the size of its caption in its font
  // (wrapped at its width with WordWrap) whenever either changes.
  bool AutoSize() const { return autoSize_; }
  void SetAutoSize(bool Value);
  bool WordWrap() const { return wordWrap_; }
  void SetWordWrap(bool Value);
  // Where the caption sits across the label's width.
  TAlignment Alignment() const { return alignment_; }
  void SetAlignment(TAlignment Value) { alignment_ = Value; }
  // The control an accelerator in the caption ("&Name") focuses.
  TWinControl* FocusControl() const { return focusControl_; }
  void SetFocusControl(TWinControl* Value);

 protected:
  void Notification(TComponent* AComponent, rtl::TOperation Operation) override;
  void TextChanged() override;
  void FontChanged() override;
  void Resize() override;

 private:
  void AdjustBounds();

  bool autoSize_ = true;
  bool wordWrap_ = false;
  bool adjusting_ = false;
  TAlignment alignment_ = taLeftJustify;
  TWinControl* focusControl_ = nullptr;
};

class TButton : public TWinControl {
 public:
  explicit TButton(TComponent* AOwner);

  // Return on the form clicks its Default button, Escape its Cancel button.
  bool Default() const { return default_; }
  void SetDefault(bool Value) { default_ = Value; }
  bool Cancel() const { return cancel_; }
  void SetCancel(bool Value) { cancel_ = Value; }
  // Clicking a button with a ModalResult sets its form's ModalResult.
  TModalResult ModalResult() const { return modalResult_; }
  void SetModalResult(TModalResult Value) { modalResult_ = Value; }

  void Click() override;
  // Clicks a Default button on Return, a Cancel button on Escape.
  void WndProc(TMessage& Message) override;

 protected:
  // Return and Space click the focused button.
  void KeyDown(Word& Key, TShiftState Shift) override;

 private:
  bool default_ = false;
  bool cancel_ = false;
  TModalResult modalResult_ = mrNone;
};

enum TCheckBoxState { cbUnchecked, cbChecked, cbGrayed };

class TCheckBox : public TWinControl {
 public:
  explicit TCheckBox(TComponent* AOwner);

  bool Checked() const { return state_ == cbChecked; }
  void SetChecked(bool Value) { SetState(Value ? cbChecked : cbUnchecked); }
  // A change of State runs OnClick, whoever makes it.
  TCheckBoxState State() const { return state_; }
  void SetState(TCheckBoxState Value);
  // Whether a click cycles through the grayed state too.
  bool AllowGrayed() const { return allowGrayed_; }
  void SetAllowGrayed(bool Value) { allowGrayed_ = Value; }

  // A user's click (or Space): unchecked becomes grayed with AllowGrayed,
  // else checked; checked becomes unchecked; grayed becomes checked.
  void Toggle();

 protected:
  void UserClick() override { Toggle(); }
  void KeyPress(Char& Key) override;

 private:
  TCheckBoxState state_ = cbUnchecked;
  bool allowGrayed_ = false;
};

// A one-line text field. Typed characters replace the selection at the
// caret and Backspace removes the selection or the character before the
// caret; new Text puts the caret at its end with nothing selected. OnChange
// fires on every change of Text, whoever makes it.
class TEdit : public TWinControl {
 public:
  // 121 pixels wide, as high as its font needs.
  explicit TEdit(TComponent* AOwner);

  // The most characters a user may type; 0 for no limit. Text set in code
  // is not cut.
  Integer MaxLength() const { return maxLength_; }
  void SetMaxLength(Integer Value) { maxLength_ = Value; }
  // A read-only edit ignores typing; code may still change its text.
  bool ReadOnly() const { return readOnly_; }
  void SetReadOnly(bool Value) { readOnly_ = Value; }
  // The character shown for each character of the text; 0 shows the text.
  Char PasswordChar() const { return passwordChar_; }
  void SetPasswordChar(Char Value) { passwordChar_ = Value; }
  // With AutoSize (the default) the height follows the font: its line
  // height plus 8 pixels of border.
  bool AutoSize() const { return autoSize_; }
  void SetAutoSize(bool Value);

  // The selection, in UTF-16 units; setting SelStart moves the caret and
  // selects nothing, SelLength selects from SelStart. Both are brought
  // within the text.
  Integer SelStart() const { return editing_.SelStart(); }
  void SetSelStart(Integer Value);
  Integer SelLength() const { return editing_.SelLength(); }
  void SetSelLength(Integer Value);
  String SelText() const { return editing_.SelText(Text()); }
  // Replaces the selection (inserts at the caret) and puts the caret after it.
  void SetSelText(const String& Value);
  void SelectAll();
  void Clear() { SetText(String()); }

  TNotifyEvent OnChange;

 protected:
  // Runs OnChange.
  virtual void Change();
  void TextChanged() override;
  void FontChanged() override;
  void KeyPress(Char& Key) override;

 private:
  // Sets Text from an edit that placed the caret itself.
  void EditText(const String& Value);
  void AdjustHeight();

  TTextEditing editing_;
  bool keepCaret_ = false;
  Integer maxLength_ = 0;
  bool readOnly_ = false;
  Char passwordChar_ = 0;
  bool autoSize_ = true;
};

// The height of a one-line text box in Font: its line height plus 8 pixels
// of border.
Integer EditHeight(const TFont& Font);

// A radio button: checking one unchecks the other radio buttons of the same
// parent.
class TRadioButton : public TWinControl {
 public:
  explicit TRadioButton(TComponent* AOwner);

  // Becoming checked unchecks the siblings, makes this button the one of
  // its group that Tab reaches, and runs OnClick, whoever checks it.
  bool Checked() const { return checked_; }
  void SetChecked(bool Value);

 protected:
  // A user's click or Space checks the button.
  void UserClick() override { SetChecked(true); }
  void KeyPress(Char& Key) override;

 private:
  bool checked_ = false;
};

// A frame with a caption around a group of controls.
class TGroupBox : public TCustomControl {
 public:
  explicit TGroupBox(TComponent* AOwner);
};

}  // namespace pantil

// Memos build on TEdit, so they come after it.
#include "platform/pantil/stdctrls_memo.h"
