/*
 * Keeps a list of texts with check boxes and draws every row itself. Changes to the strings come
 * back from items_ through the callbacks ItemInserted, ItemDeleted and ItemsCleared, which adjust
 * itemIndex_. Mouse and keyboard input meet in ToggleClickCheck, the one place that runs
 * OnClickCheck. The setters here store a value and call Invalidate, leaving Paint to draw from the
 * stored state.
 */
#include "platform/pantil/checklst.h"

namespace pantil {

TCheckListBox::TCheckListBox(TComponent* AOwner) : TCustomControl(AOwner), items_(*this) {
  SetBounds(0, 0, 121, 97);
  SetColor(clWindow);
  SetTabStop(true);
}

TCheckListBox::~TCheckListBox() = default;

TCheckBoxState TCheckListBox::State(Integer Index) const {
  return items_.Item(Index).State;
}

void TCheckListBox::SetState(Integer Index, TCheckBoxState Value) {
  items_.Item(Index).State = Value;
  Invalidate();
}

bool TCheckListBox::ItemEnabled(Integer Index) const {
  return items_.Item(Index).Enabled;
}

void TCheckListBox::SetItemEnabled(Integer Index, bool Value) {
  items_.Item(Index).Enabled = Value;
  Invalidate();
}

void TCheckListBox::SetItemIndex(Integer Value) {
  // With three items, both 3 and -5 end as -1.
  itemIndex_ = Value >= 0 && Value < items_.Count() ? Value : -1;
  Invalidate();
}

void TCheckListBox::SetSorted(bool Value) {
  if (sorted_ == Value) return;
  sorted_ = Value;
  if (sorted_) items_.Sort();
  Invalidate();
}

void TCheckListBox::ItemInserted(Integer Index) {
  // An insert at the current index pushes the current item down as well: 2 becomes 3 for Index 2.
  // The -1 for none is below any valid Index and stays.
  if (itemIndex_ >= Index) ++itemIndex_;
  Invalidate();
}

void TCheckListBox::ItemDeleted(Integer Index) {
  if (itemIndex_ == Index)
    itemIndex_ = -1;
  else if (itemIndex_ > Index)
    --itemIndex_;
  Invalidate();
}

void TCheckListBox::ItemsCleared() {
  itemIndex_ = -1;
  Invalidate();
}

Integer TCheckListBox::ItemHeight() const {
  return MeasureText(*Font(), u"0").cy;
}

Integer TCheckListBox::ItemAtPos(TPoint Pos) const {
  // Integer division rounds toward zero, so without this test Y = -5 would hit item 0.
  if (Pos.Y < 0) return -1;
  const Integer index = Pos.Y / ItemHeight();
  return index < items_.Count() ? index : -1;
}

void TCheckListBox::ToggleClickCheck(Integer Index) {
  if (!ItemEnabled(Index)) return;
  TCheckBoxState next = cbChecked;
  switch (State(Index)) {
    case cbUnchecked:
      next = allowGrayed_ ? cbGrayed : cbChecked;
      break;
    case cbGrayed:
      next = cbChecked;
      break;
    case cbChecked:
      next = cbUnchecked;
      break;
  }
  // Stored before the event runs, so a handler that reads State sees the new value.
  SetState(Index, next);
  if (OnClickCheck) OnClickCheck(this);
}

void TCheckListBox::MouseDown(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) {
  TCustomControl::MouseDown(Button, Shift, X, Y);
  if (Button != mbLeft) return;
  const Integer index = ItemAtPos({X, Y});
  if (index < 0) return;
  // Made current before Click, so a click handler already finds the new ItemIndex.
  SetItemIndex(index);
  Click();
  if (X < CheckWidth) ToggleClickCheck(index);
}

void TCheckListBox::KeyPress(Char& Key) {
  TCustomControl::KeyPress(Key);
  if (Key == u' ' && itemIndex_ >= 0) ToggleClickCheck(itemIndex_);
}

void TCheckListBox::Paint() {
  TCanvas& canvas = *Canvas();
  canvas.Brush().SetColor(Color());
  canvas.FillRect(ClientRect());
  const Integer height = ItemHeight();
  for (Integer i = 0; i < items_.Count(); ++i) {
    const TCheckListItem& item = items_.Item(i);
    const Integer top = i * height;
    // With a height of 16, item 2 has top 32 and a box from (2, 33) to (13, 47).
    const TRect box{2, top + 1, CheckWidth - 2, top + height - 1};
    canvas.Brush().SetColor(item.State == cbChecked ? clWindowText : item.State == cbGrayed ? clBtnFace : clWindow);
    canvas.FillRect(box);
    canvas.Brush().SetColor(clWindowText);
    canvas.FrameRect(box);
    canvas.Brush().SetColor(i == itemIndex_ ? clHighlight : Color());
    // Disabled is tested first, so a disabled current item keeps grey text on the highlight.
    canvas.Font().SetColor(!item.Enabled ? clGrayText : i == itemIndex_ ? clHighlightText : Font()->Color());
    canvas.TextRect({CheckWidth, top, ClientWidth(), top + height}, CheckWidth + 2, top, item.S);
  }
}

}  // namespace pantil
