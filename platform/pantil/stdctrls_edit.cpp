// One-line edits: typing, the caret and selection, and a height that follows
// the font.
#include "platform/pantil/stdctrls.h"
#include "platform/rtl/scopeguard.h"

namespace pantil {

Integer EditHeight(const TFont& Font) {
  // An empty string still measures one line high, so a line of 13 pixels gives a box of 21.
  return MeasureText(Font, u"").cy + 8;
}

TEdit::TEdit(TComponent* AOwner) : TWinControl(AOwner) {
  SetTabStop(true);
  SetBounds(0, 0, 121, EditHeight(*Font()));
}

void TEdit::SetAutoSize(bool Value) {
  if (autoSize_ == Value) return;
  autoSize_ = Value;
  AdjustHeight();
}

void TEdit::AdjustHeight() {
  if (autoSize_) SetHeight(EditHeight(*Font()));
}

void TEdit::FontChanged() {
  AdjustHeight();
}

void TEdit::SetSelStart(Integer Value) {
  editing_.Select(Text(), Value, 0);
}

void TEdit::SetSelLength(Integer Value) {
  editing_.Select(Text(), editing_.SelStart(), Value);
}

void TEdit::SelectAll() {
  editing_.Select(Text(), 0, static_cast<Integer>(Text().size()));
}

// Replace works on a copy of the text and places the caret; EditText then stores the copy. Neither
// readOnly_ nor maxLength_ is consulted, as they limit only typing.
void TEdit::SetSelText(const String& Value) {
  String text = Text();
  editing_.Replace(text, Value);
  EditText(text);
}

void TEdit::EditText(const String& Value) {
  // Keeps TextChanged from moving the caret that editing_ has just placed.
  keepCaret_ = true;
  rtl::TScopeExit cleanUp([&] { keepCaret_ = false; });
  SetText(Value);
}

void TEdit::TextChanged() {
  if (!keepCaret_) editing_.CaretToEnd(Text());
  Change();
}

void TEdit::Change() {
  if (OnChange) OnChange(this);
}

void TEdit::KeyPress(Char& Key) {
  // The base class sees the character first and can drop it by setting Key to 0. Change needs no
  // call here, since TextChanged makes it.
  TWinControl::KeyPress(Key);
  if (readOnly_ || Key == 0) return;
  String text = Text();
  if (editing_.Type(text, Key, maxLength_)) EditText(text);
}

}  // namespace pantil
