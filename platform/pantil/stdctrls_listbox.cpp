// List boxes: the chosen item or items, and the user's choices by mouse and
// keyboard.
#include <algorithm>

#include "platform/pantil/stdctrls.h"

namespace pantil {

TListBox::TListBox(TComponent* AOwner) : TCustomControl(AOwner), items_(*this) {
  SetBounds(0, 0, 121, 97);
  SetColor(clWindow);
  SetTabStop(true);
}

TListBox::~TListBox() = default;

void TListBox::SetSorted(bool Value) {
  if (sorted_ == Value) return;
  sorted_ = Value;
  if (sorted_) items_.Sort();
}

void TListBox::SetItemIndex(Integer Value) {
  // An index outside the list means no choice. With MultiSelect this moves only the current item
  // and leaves the marks alone.
  itemIndex_ = Value >= 0 && Value < items_.Count() ? Value : -1;
  Invalidate();
}

void TListBox::SetMultiSelect(bool Value) {
  if (multiSelect_ == Value) return;
  multiSelect_ = Value;
  // The marks start from the single choice.
  for (Integer i = 0; i < items_.Count(); ++i) items_.Item(i).Selected = Value && i == itemIndex_;
  anchor_ = itemIndex_;
  Invalidate();
}

bool TListBox::Selected(Integer Index) const {
  // Fetched before the mode is tested, so a bad index raises in single-choice mode too.
  const TListBoxItem& item = items_.Item(Index);
  return multiSelect_ ? item.Selected : Index == itemIndex_;
}

void TListBox::SetSelected(Integer Index, bool Value) {
  TListBoxItem& item = items_.Item(Index);
  if (multiSelect_) {
    item.Selected = Value;
  } else if (Value) {
    itemIndex_ = Index;
  } else if (itemIndex_ == Index) {
    itemIndex_ = -1;
  }
  Invalidate();
}

// Without MultiSelect there are no marks to count, and the answer is -1 even when an item is
// chosen.
Integer TListBox::SelCount() const {
  if (!multiSelect_) return -1;
  Integer count = 0;
  for (Integer i = 0; i < items_.Count(); ++i) count += items_.Item(i).Selected ? 1 : 0;
  return count;
}

void TListBox::ClearSelection() {
  if (multiSelect_) {
    for (Integer i = 0; i < items_.Count(); ++i) items_.Item(i).Selected = false;
  } else {
    itemIndex_ = -1;
  }
  Invalidate();
}

namespace {

// Keeps a position on its item as an item is inserted at Index.
void FollowInsert(Integer& Position, Integer Index) {
  // Position 2 becomes 3 for an insertion at 2, as the old item moves down; -1 stays -1.
  if (Position >= Index) ++Position;
}

// Keeps a position on its item as the item at Index is deleted; -1 when it
// was that item.
void FollowDelete(Integer& Position, Integer Index) {
  if (Position == Index) {
    Position = -1;
  } else if (Position > Index) {
    --Position;
  }
}

}  // namespace

void TListBox::ItemInserted(Integer Index) {
  // The item is already in the list, so a handler can read it by Index. Its height starts at
  // ItemHeight, which stands if no handler changes it, and is stored with the item so that it
  // moves along.
  if (style_ == lbOwnerDrawVariable) {
    Integer height = ItemHeight();
    MeasureItem(Index, height);
    items_.Item(Index).Height = height;
  }
  FollowInsert(itemIndex_, Index);
  FollowInsert(anchor_, Index);
  Invalidate();
}

void TListBox::ItemDeleted(Integer Index) {
  FollowDelete(itemIndex_, Index);
  FollowDelete(anchor_, Index);
  // Clamps the top row again for the shorter list: with row 9 of ten items on top, a deletion
  // leaves nine and the top becomes 8.
  SetTopIndex(topIndex_);
  Invalidate();
}

void TListBox::ItemsCleared() {
  itemIndex_ = -1;
  anchor_ = -1;
  topIndex_ = 0;
  Invalidate();
}

Integer TListBox::ItemHeight() const {
  // A set item height counts only for owner-drawn styles and when positive; otherwise a row is one
  // line of the font.
  return style_ != lbStandard && itemHeight_ > 0 ? itemHeight_ : MeasureText(*Font(), u"").cy;
}

void TListBox::SetStyle(TListBoxStyle Value) {
  style_ = Value;
  Invalidate();
}

Integer TListBox::RowHeight(Integer Index) const {
  // An index outside the list falls through to the common height instead of raising, which lets
  // ItemRect work past the last item.
  if (style_ == lbOwnerDrawVariable && Index >= 0 && Index < items_.Count()) return items_.Item(Index).Height;
  return ItemHeight();
}

void TListBox::MeasureItem(Integer Index, Integer& Height) {
  if (OnMeasureItem) OnMeasureItem(this, Index, Height);
}

void TListBox::DrawItem(Integer Index, const TRect& Rect, TOwnerDrawState State) {
  if (OnDrawItem) OnDrawItem(this, Index, Rect, State);
}

// Adds up row heights from the top row until they pass Pos.Y. With rows of 16, a Y of 15 hits the
// first visible row and 16 the second; a point below the last item gives -1.
Integer TListBox::ItemAtPos(TPoint Pos) const {
  if (Pos.Y < 0) return -1;
  Integer top = 0;
  for (Integer i = topIndex_; i < items_.Count(); ++i) {
    top += RowHeight(i);
    if (Pos.Y < top) return i;
  }
  return -1;
}

TRect TListBox::ItemRect(Integer Index) const {
  // At most one of the loops runs. Rows above the top one get negative positions: with row 3 on
  // top and rows of 16, item 1 starts at -32.
  Integer top = 0;
  for (Integer i = topIndex_; i < Index; ++i) top += RowHeight(i);
  for (Integer i = Index; i < topIndex_; ++i) top -= RowHeight(i);
  return Rect(0, top, ClientWidth(), top + RowHeight(Index));
}

void TListBox::SetTopIndex(Integer Value) {
  // The inner max keeps the upper bound at 0 for an empty list, since std::clamp needs bounds in
  // order.
  const Integer top = std::clamp(Value, 0, std::max(items_.Count() - 1, 0));
  if (top == topIndex_) return;
  topIndex_ = top;
  Invalidate();
}

void TListBox::ScrollIntoView(Integer Index) {
  if (Index < topIndex_) {
    SetTopIndex(Index);
    return;
  }
  // The first top row from which the item's bottom is in view.
  Integer top = Index;
  // Takes in rows above the item while they still fit. With a client height of 48, rows of 16 and
  // row 0 on top, item 5 takes in 4 and 3, so the top becomes 3. An item already in full view does
  // not scroll.
  Integer height = RowHeight(Index);
  while (top > topIndex_ && height + RowHeight(top - 1) <= ClientHeight()) height += RowHeight(--top);
  if (ItemRect(Index).Bottom > ClientHeight()) SetTopIndex(top);
}

void TListBox::MouseDown(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) {
  TCustomControl::MouseDown(Button, Shift, X, Y);
  // The second press of a double click chose nothing new.
  if (Button != mbLeft || Shift.Contains(ssDouble)) return;
  const Integer index = ItemAtPos({X, Y});
  if (index >= 0) UserChoose(index, Shift);
}

void TListBox::KeyDown(Word& Key, TShiftState Shift) {
  TCustomControl::KeyDown(Key, Shift);
  const Integer last = items_.Count() - 1;
  Integer target = -1;
  switch (Key) {
    case VK_UP:
      target = std::max(itemIndex_ - 1, 0);
      break;
    case VK_DOWN:
      target = std::min(itemIndex_ + 1, last);
      break;
    case VK_HOME:
      target = 0;
      break;
    case VK_END:
      target = last;
      break;
    default:
      return;
  }
  Key = 0;
  // The key is taken even from an empty list, where last is -1 and nothing can be chosen. The
  // empty shift state means that arrows choose a single item, whatever keys are held.
  if (last >= 0) UserChoose(target, {});
}

// Ctrl flips one mark and moves the anchor; Shift marks the range from the anchor, which stays
// put. With the anchor at 2, a Shift click on 5 marks 2 to 5, and one on 1 then marks 1 to 2.
// Without either key, or without an anchor, only the item itself is marked and becomes the anchor.
void TListBox::UserChoose(Integer Index, TShiftState Shift) {
  if (multiSelect_) {
    if (Shift.Contains(ssCtrl)) {
      TListBoxItem& item = items_.Item(Index);
      item.Selected = !item.Selected;
      anchor_ = Index;
    } else {
      const Integer from = Shift.Contains(ssShift) && anchor_ >= 0 ? anchor_ : Index;
      for (Integer i = 0; i < items_.Count(); ++i)
        items_.Item(i).Selected = i >= std::min(from, Index) && i <= std::max(from, Index);
      if (!Shift.Contains(ssShift) || anchor_ < 0) anchor_ = Index;
    }
  }
  // The item becomes the current one even when Ctrl has just unmarked it. Click comes last, so
  // handlers see the final choice and scroll position.
  itemIndex_ = Index;
  ScrollIntoView(Index);
  Invalidate();
  Click();
}

void TListBox::Paint() {
  TCanvas& canvas = *Canvas();
  canvas.Brush().SetColor(Color());
  canvas.FillRect(ClientRect());
  Integer top = 0;
  for (Integer i = topIndex_; i < items_.Count() && top < ClientHeight(); ++i) {
    const TRect rect{0, top, ClientWidth(), top + RowHeight(i)};
    // Moved on before drawing, because the owner-drawn branch leaves the loop body early.
    top = rect.Bottom;
    const bool selected = Selected(i);
    canvas.Brush().SetColor(selected ? clHighlight : Color());
    canvas.Font().SetColor(selected ? clHighlightText : Font()->Color());
    if (style_ != lbStandard) {
      TOwnerDrawState state;
      if (selected) state.Include(odSelected);
      if (i == itemIndex_ && Focused()) state.Include(odFocused);
      DrawItem(i, rect, state);
      // Undoes font changes a handler made on the canvas, so they do not carry over to the next
      // row.
      canvas.Font().Assign(*Font());
      continue;
    }
    canvas.TextRect(rect, 2, rect.Top, items_.Strings(i));
  }
}

}  // namespace pantil
