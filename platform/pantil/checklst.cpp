#include "platform/pantil/checklst.h"

#include <algorithm>

#include "platform/rtl/sysutils.h"

namespace pantil {

// --- TCheckListBoxStrings ---

void TCheckListBoxStrings::CheckIndex(Integer Index, bool Last) const {
  if (Index < 0 || Index > Count() || (Index == Count() && !Last))
    throw rtl::EStringListError(u"List index out of bounds (%d)", {Index});
}

Integer TCheckListBoxStrings::SortedIndex(const String& S) const {
  const auto place = std::upper_bound(items_.begin(), items_.end(), S, [this](const String& s, const Item& item) {
    return CompareStrings(s, item.S) < 0;
  });
  return static_cast<Integer>(place - items_.begin());
}

void TCheckListBoxStrings::Sort() {
  std::stable_sort(items_.begin(), items_.end(),
                   [this](const Item& a, const Item& b) { return CompareStrings(a.S, b.S) < 0; });
}

String TCheckListBoxStrings::Get(Integer Index) const {
  CheckIndex(Index);
  return items_[static_cast<std::size_t>(Index)].S;
}

TObject* TCheckListBoxStrings::GetObject(Integer Index) const {
  CheckIndex(Index);
  return items_[static_cast<std::size_t>(Index)].Obj;
}

Integer TCheckListBoxStrings::Add(const String& S) {
  return AddObject(S, nullptr);
}

Integer TCheckListBoxStrings::AddObject(const String& S, TObject* AObject) {
  const Integer index = list_box_.sorted_ ? SortedIndex(S) : Count();
  InsertObject(index, S, AObject);
  return index;
}

void TCheckListBoxStrings::Put(Integer Index, const String& S) {
  CheckIndex(Index);
  items_[static_cast<std::size_t>(Index)].S = S;
  list_box_.Invalidate();
}

void TCheckListBoxStrings::PutObject(Integer Index, TObject* AObject) {
  CheckIndex(Index);
  items_[static_cast<std::size_t>(Index)].Obj = AObject;
}

void TCheckListBoxStrings::Insert(Integer Index, const String& S) {
  InsertObject(Index, S, nullptr);
}

void TCheckListBoxStrings::InsertObject(Integer Index, const String& S, TObject* AObject) {
  CheckIndex(Index, true);
  items_.insert(items_.begin() + Index, Item{S, AObject});
  list_box_.ItemInserted(Index);
}

void TCheckListBoxStrings::Delete(Integer Index) {
  CheckIndex(Index);
  items_.erase(items_.begin() + Index);
  list_box_.ItemDeleted(Index);
}

void TCheckListBoxStrings::Clear() {
  items_.clear();
  list_box_.item_index_ = -1;
  list_box_.Invalidate();
}

void TCheckListBoxStrings::Exchange(Integer Index1, Integer Index2) {
  CheckIndex(Index1);
  CheckIndex(Index2);
  std::swap(items_[static_cast<std::size_t>(Index1)], items_[static_cast<std::size_t>(Index2)]);
  list_box_.Invalidate();
}

void TCheckListBoxStrings::Move(Integer CurIndex, Integer NewIndex) {
  if (CurIndex == NewIndex) return;
  CheckIndex(CurIndex);
  CheckIndex(NewIndex);
  Item item = std::move(items_[static_cast<std::size_t>(CurIndex)]);
  items_.erase(items_.begin() + CurIndex);
  items_.insert(items_.begin() + NewIndex, std::move(item));
  list_box_.Invalidate();
}

// --- TCheckListBox ---

TCheckListBox::TCheckListBox(TComponent* AOwner) : TCustomControl(AOwner), items_(*this) {
  SetBounds(0, 0, 121, 97);
  SetColor(clWindow);
  SetTabStop(true);
}

TCheckListBox::~TCheckListBox() = default;

TCheckBoxState TCheckListBox::State(Integer Index) const {
  items_.CheckIndex(Index);
  return items_.items_[static_cast<std::size_t>(Index)].State;
}

void TCheckListBox::SetState(Integer Index, TCheckBoxState Value) {
  items_.CheckIndex(Index);
  items_.items_[static_cast<std::size_t>(Index)].State = Value;
  Invalidate();
}

bool TCheckListBox::ItemEnabled(Integer Index) const {
  items_.CheckIndex(Index);
  return items_.items_[static_cast<std::size_t>(Index)].Enabled;
}

void TCheckListBox::SetItemEnabled(Integer Index, bool Value) {
  items_.CheckIndex(Index);
  items_.items_[static_cast<std::size_t>(Index)].Enabled = Value;
  Invalidate();
}

void TCheckListBox::SetItemIndex(Integer Value) {
  item_index_ = Value >= 0 && Value < items_.Count() ? Value : -1;
  Invalidate();
}

void TCheckListBox::SetSorted(bool Value) {
  if (sorted_ == Value) return;
  sorted_ = Value;
  if (sorted_) items_.Sort();
  Invalidate();
}

void TCheckListBox::ItemInserted(Integer Index) {
  if (item_index_ >= Index) ++item_index_;
  Invalidate();
}

void TCheckListBox::ItemDeleted(Integer Index) {
  if (item_index_ == Index)
    item_index_ = -1;
  else if (item_index_ > Index)
    --item_index_;
  Invalidate();
}

Integer TCheckListBox::ItemHeight() const {
  return MeasureText(*Font(), u"0").cy;
}

Integer TCheckListBox::ItemAtPos(TPoint Pos) const {
  if (Pos.Y < 0) return -1;
  const Integer index = Pos.Y / ItemHeight();
  return index < items_.Count() ? index : -1;
}

void TCheckListBox::ToggleClickCheck(Integer Index) {
  if (!ItemEnabled(Index)) return;
  TCheckBoxState next = cbChecked;
  switch (State(Index)) {
    case cbUnchecked:
      next = allow_grayed_ ? cbGrayed : cbChecked;
      break;
    case cbGrayed:
      next = cbChecked;
      break;
    case cbChecked:
      next = cbUnchecked;
      break;
  }
  SetState(Index, next);
  if (OnClickCheck) OnClickCheck(this);
}

void TCheckListBox::MouseDown(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) {
  TCustomControl::MouseDown(Button, Shift, X, Y);
  if (Button != mbLeft) return;
  const Integer index = ItemAtPos({X, Y});
  if (index < 0) return;
  SetItemIndex(index);
  Click();
  if (X < CheckWidth) ToggleClickCheck(index);
}

void TCheckListBox::KeyPress(Char& Key) {
  TCustomControl::KeyPress(Key);
  if (Key == u' ' && item_index_ >= 0) ToggleClickCheck(item_index_);
}

void TCheckListBox::Paint() {
  TCanvas& canvas = *Canvas();
  canvas.Brush().SetColor(Color());
  canvas.FillRect(ClientRect());
  const Integer height = ItemHeight();
  for (Integer i = 0; i < items_.Count(); ++i) {
    const auto& item = items_.items_[static_cast<std::size_t>(i)];
    const Integer top = i * height;
    const TRect box{2, top + 1, CheckWidth - 2, top + height - 1};
    canvas.Brush().SetColor(item.State == cbChecked ? clWindowText : item.State == cbGrayed ? clBtnFace : clWindow);
    canvas.FillRect(box);
    canvas.Brush().SetColor(clWindowText);
    canvas.FrameRect(box);
    canvas.Brush().SetColor(i == item_index_ ? clHighlight : Color());
    canvas.Font().SetColor(!item.Enabled ? clGrayText : i == item_index_ ? clHighlightText : Font()->Color());
    canvas.TextRect({CheckWidth, top, ClientWidth(), top + height}, CheckWidth + 2, top, item.S);
  }
}

}  // namespace pantil
