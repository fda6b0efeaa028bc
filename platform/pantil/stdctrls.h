// Standard controls: labels, push buttons, check boxes and one-line edits.
#pragma once

#include <vector>

#include "platform/pantil/controls.h"
#include "platform/pantil/graphics_fonts.h"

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

// A one-line text field. Typed characters are appended to the text and
// Backspace removes the last one; OnChange fires on every change of Text.
class TEdit : public TWinControl {
 public:
  explicit TEdit(TComponent* AOwner);

  TNotifyEvent OnChange;

 protected:
  void TextChanged() override;
  void KeyPress(Char& Key) override;
};

}  // namespace pantil
