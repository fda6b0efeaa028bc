// List views: columns, items, selection, sorting, scrolling and painting.
#include "platform/pantil/comctrls_listview.h"

#include <algorithm>

#include "platform/pantil/consts.h"
#include "platform/rtl/sysutils.h"

namespace pantil {

namespace {

// The margin around a text in its column, split between both sides.
constexpr Integer kTextMargin = 12;
// A line of horizontal scrolling.
constexpr Integer kScrollLine = 8;

void CheckIndex(Integer Index, Integer Count) {
  if (Index < 0 || Index >= Count) throw rtl::EListError(SListIndexError, {Index});
}

// Finds an element by its address, in time linear in the list, or gives -1. Columns and items
// derive their Index from it instead of storing one, so inserting, deleting and sorting have no
// numbers to update.
template <class T>
Integer IndexIn(const std::vector<std::unique_ptr<T>>& List, const T* Item) {
  const auto found =
      std::find_if(List.begin(), List.end(), [Item](const std::unique_ptr<T>& p) { return p.get() == Item; });
  return found == List.end() ? -1 : static_cast<Integer>(found - List.begin());
}

bool SortsByText(TSortType Type) {
  return Type == stText || Type == stBoth;
}

// What an item shows in column Column: its caption, then its sub-items.
String ColumnText(const TListItem& Item, Integer Column) {
  const rtl::TStrings& sub = Item.SubItems();
  if (Column == 0) return Item.Caption();
  // Column 1 shows sub-item 0. An item with one sub-item shows nothing in column 2.
  return Column <= sub.Count() ? sub.Strings(Column - 1) : String();
}

}  // namespace

// --- Columns ---

void TListColumn::SetCaption(const String& Value) {
  caption_ = Value;
  listView_.Changed();
}

void TListColumn::SetWidth(Integer Value) {
  // Autosizing measures once and stores the result; later changes to items or font do not adjust
  // it. A widest text of 80 gives a width of 92, and without items only the margin, plus the
  // caption for the header variant, remains.
  if (Value == LVSCW_AUTOSIZE || Value == LVSCW_AUTOSIZE_USEHEADER) {
    const TFont& font = *listView_.Font();
    const Integer index = Index();
    Integer widest = Value == LVSCW_AUTOSIZE_USEHEADER ? MeasureText(font, caption_).cx : 0;
    for (Integer i = 0; i < listView_.Items().Count(); ++i)
      widest = std::max(widest, MeasureText(font, ColumnText(*listView_.Items()[i], index)).cx);
    Value = widest + kTextMargin;
  }
  width_ = Value;
  // A narrower column can leave scrollX_ beyond the new right end.
  listView_.ClampScroll();
  listView_.Changed();
}

Integer TListColumn::Index() const {
  return IndexIn(listView_.Columns().columns_, this);
}

TListColumns::~TListColumns() = default;

TListColumn* TListColumns::Items(Integer Index) const {
  CheckIndex(Index, Count());
  return columns_[static_cast<size_t>(Index)].get();
}

TListColumn* TListColumns::Add() {
  columns_.push_back(std::make_unique<TListColumn>(listView_));
  listView_.Changed();
  return columns_.back().get();
}

void TListColumns::Delete(Integer Index) {
  CheckIndex(Index, Count());
  columns_.erase(columns_.begin() + Index);
  listView_.ClampScroll();
  listView_.Changed();
}

void TListColumns::Clear() {
  columns_.clear();
  listView_.ClampScroll();
  listView_.Changed();
}

// --- Items ---

TListItem::TListItem(TListItems& Owner) : owner_(Owner), subItems_(std::make_unique<rtl::TStringList>()) {
  // The handler captures this, so an item must stay at its address. It does: the list holds
  // pointers, and sorting moves those, not the items.
  subItems_->OnChange = [this](TObject*) { ListView().Changed(); };
}

TListItem::~TListItem() = default;

TListView& TListItem::ListView() const {
  return owner_.Owner();
}

void TListItem::SetCaption(const String& Value) {
  caption_ = Value;
  // In a sorted view this can move the item, so an index taken earlier may no longer be its own.
  ListView().ItemCaptionChanged(this);
}

void TListItem::SetChecked(bool Value) {
  // Setting the same state again raises no OnChange and asks for no repaint.
  if (checked_ == Value) return;
  checked_ = Value;
  ListView().ItemChanged(this, ctState);
}

void TListItem::MakeVisible(bool) {
  TListView& view = ListView();
  const Integer index = Index();
  // Scrolls by the smallest distance that shows the row. With top row 0 and 5 visible rows, item
  // 12 scrolls by 12 - 0 - 5 + 1 = 8, so rows 8 to 12 show.
  if (index < view.topIndex_)
    view.Scroll(0, index - view.topIndex_);
  else if (index >= view.topIndex_ + view.VisibleRows())
    view.Scroll(0, index - view.topIndex_ - view.VisibleRows() + 1);
}

void TListItem::SetSelected(bool Value) {
  // Stops here when nothing changes, so deselecting a whole list raises events only for the items
  // that were selected.
  if (selected_ == Value) return;
  selected_ = Value;
  ListView().ItemSelectionChanged(this);
}

bool TListItem::Focused() const {
  return ListView().focused_ == this;
}

void TListItem::SetFocused(bool Value) {
  if (Value) {
    ListView().SetItemFocused(this);
  } else if (Focused()) {
    ListView().SetItemFocused(nullptr);
  }
}

Integer TListItem::Index() const {
  return owner_.IndexOf(this);
}

TRect TListItem::DisplayRect(TDisplayCode Code) const {
  const TListView& view = ListView();
  const Integer height = view.RowHeight();
  // In client coordinates, so a row scrolled out above gets a smaller top than the header's lower
  // edge. With header and rows 20 high and top row 3, item 5 starts at 20 + 2 * 20 = 60.
  const Integer top = view.HeaderHeight() + (Index() - view.topIndex_) * height;
  const Integer left = -view.scrollX_;
  switch (Code) {
    case drIcon:
      // No image list: the icon takes no room.
      return Rect(left, top, left, top + height);
    case drLabel: {
      // In a report with columns the label is the first column; in other cases it spans the full
      // width.
      const bool columns = view.ViewStyle() == vsReport && view.Columns().Count() > 0;
      const Integer width = columns ? view.Columns().Items(0)->Width() : view.ColumnsWidth();
      return Rect(left, top, left + width, top + height);
    }
    default:
      return Rect(left, top, left + view.ColumnsWidth(), top + height);
  }
}

TListItems::~TListItems() = default;

TListItem* TListItems::Item(Integer Index) const {
  CheckIndex(Index, Count());
  return items_[static_cast<size_t>(Index)].get();
}

TListItem* TListItems::Add() {
  TListItem* item = Insert(Count());
  // The new item still has an empty caption and is placed by that; setting its caption later
  // places it again. Insert leaves the item at the index asked for, even in a sorted view.
  if (SortsByText(listView_.SortType())) listView_.ItemCaptionChanged(item);
  return item;
}

TListItem* TListItems::Insert(Integer Index) {
  // Index may equal Count, which appends, so CheckIndex would be too strict here.
  if (Index < 0 || Index > Count()) throw rtl::EListError(SListIndexError, {Index});
  auto item = std::make_unique<TListItem>(*this);
  TListItem* result = item.get();
  items_.insert(items_.begin() + Index, std::move(item));
  listView_.Changed();
  return result;
}

void TListItems::Delete(Integer Index) {
  CheckIndex(Index, Count());
  // Must come before the erase, which destroys the item: focused_ would otherwise point at freed
  // memory.
  listView_.ItemRemoved(items_[static_cast<size_t>(Index)].get());
  items_.erase(items_.begin() + Index);
  listView_.ClampScroll();
  listView_.Changed();
}

void TListItems::Clear() {
  // All items go, so the focus is simply dropped instead of being compared item by item.
  listView_.focused_ = nullptr;
  items_.clear();
  listView_.ClampScroll();
  listView_.Changed();
}

Integer TListItems::IndexOf(const TListItem* Item) const {
  return IndexIn(items_, Item);
}

void TListItems::BeginUpdate() {
  ++updateCount_;
}

void TListItems::EndUpdate() {
  // Updates nest, and only the last EndUpdate repaints. A surplus call does nothing, so the count
  // cannot go below zero.
  if (updateCount_ > 0 && --updateCount_ == 0) listView_.Changed();
}

// --- The list view ---

TListView::TListView(TComponent* AOwner)
    : TCustomControl(AOwner),
      columns_(std::make_unique<TListColumns>(*this)),
      items_(std::make_unique<TListItems>(*this)) {
  SetBounds(0, 0, 250, 150);
  SetColor(clWindow);
  SetTabStop(true);
}

TListView::~TListView() = default;

void TListView::Changed() {
  // items_ is still null while the base class and the columns are being constructed, and calls
  // made then are ignored. Between BeginUpdate and EndUpdate the repaint is held back as well.
  if (items_ && items_->updateCount_ == 0) Invalidate();
}

Integer TListView::RowHeight() const {
  // The font's line height plus 4; the painting code starts texts 2 below the top of the row.
  return MeasureText(*Font(), u"").cy + 4;
}

Integer TListView::HeaderHeight() const {
  return viewStyle_ == vsReport && showColumnHeaders_ ? RowHeight() : 0;
}

Integer TListView::VisibleRows() const {
  // Counts whole rows only: a client height of 150 with a header and rows of 20 gives 130 / 20 =
  // 6. At least 1 is returned, so that paging moves even in a tiny view.
  return std::max(1, (ClientHeight() - HeaderHeight()) / RowHeight());
}

Integer TListView::ColumnsWidth() const {
  // Without report columns the content is exactly as wide as the client area, so ClampScroll holds
  // scrollX_ at 0.
  if (viewStyle_ != vsReport || columns_->Count() == 0) return ClientWidth();
  Integer width = 0;
  for (const auto& column : columns_->columns_) width += column->Width();
  return width;
}

void TListView::ClampScroll() {
  // With 10 items and 6 visible rows the top row is at most 4. The inner max matters for short
  // lists: 3 - 6 would put the upper bound below 0, and std::clamp requires ordered bounds.
  topIndex_ = std::clamp(topIndex_, 0, std::max(0, items_->Count() - VisibleRows()));
  scrollX_ = std::clamp(scrollX_, 0, std::max(0, ColumnsWidth() - ClientWidth()));
}

void TListView::SetViewStyle(TViewStyle Value) {
  viewStyle_ = Value;
  ClampScroll();
  Changed();
}

void TListView::SetRowSelect(bool Value) {
  extendedStyle_ = Value ? extendedStyle_ | LVS_EX_FULLROWSELECT : extendedStyle_ & ~LVS_EX_FULLROWSELECT;
  Changed();
}

void TListView::SetCheckboxes(bool Value) {
  extendedStyle_ = Value ? extendedStyle_ | LVS_EX_CHECKBOXES : extendedStyle_ & ~LVS_EX_CHECKBOXES;
  Changed();
}

void TListView::SetSortType(TSortType Value) {
  sortType_ = Value;
  // Sorts what is there now; from then on Add and caption changes put single items in their place.
  if (SortsByText(Value)) AlphaSort();
}

TListItem* TListView::Selected() const {
  // With several items selected this gives the one highest in the list.
  for (const auto& item : items_->items_) {
    if (item->Selected()) return item.get();
  }
  return nullptr;
}

void TListView::SetSelected(TListItem* Value) {
  // With MultiSelect an item is added to the selection; otherwise ItemSelectionChanged deselects
  // the others. Null deselects every item.
  if (Value) {
    Value->SetSelected(true);
    return;
  }
  for (const auto& item : items_->items_) item->SetSelected(false);
}

void TListView::SetItemFocused(TListItem* Value) {
  focused_ = Value;
  Changed();
}

Integer TListView::SelCount() const {
  return static_cast<Integer>(std::count_if(items_->items_.begin(), items_->items_.end(),
                                            [](const std::unique_ptr<TListItem>& item) { return item->Selected(); }));
}

void TListView::SelectAll() {
  if (!multiSelect_) return;
  for (const auto& item : items_->items_) item->SetSelected(true);
}

void TListView::ClearSelection() {
  for (const auto& item : items_->items_) item->SetSelected(false);
}

TListItem* TListView::TopItem() const {
  return topIndex_ < items_->Count() ? items_->Item(topIndex_) : nullptr;
}

TListItem* TListView::GetItemAt(Integer X, Integer Y) const {
  // The header test also keeps the division below from seeing a negative number. With top row 4
  // and header and rows of 20, Y = 65 gives 4 + 45 / 20 = 6.
  if (Y < HeaderHeight() || X < -scrollX_ || X >= ColumnsWidth() - scrollX_) return nullptr;
  const Integer index = topIndex_ + (Y - HeaderHeight()) / RowHeight();
  return index < items_->Count() ? items_->Item(index) : nullptr;
}

Integer TListView::GetColumnAt(Integer X) const {
  // Carries the right edge of each column along. For widths 50 and 70 scrolled by 10 the edges are
  // 40 and 110, so X = 45 is column 1 and X = 110 is none.
  Integer right = -scrollX_;
  for (Integer i = 0; i < columns_->Count(); ++i) {
    right += columns_->Items(i)->Width();
    if (X < right) return X >= right - columns_->Items(i)->Width() ? i : -1;
  }
  return -1;
}

void TListView::Scroll(Integer DX, Integer DY) {
  scrollX_ += DX;
  topIndex_ += DY;
  ClampScroll();
  Changed();
}

Integer TListView::CompareItems(TListItem* Item1, TListItem* Item2, const TLVCompare& SortProc, LPARAM Data) {
  // A procedure passed in wins over the OnCompare event, which wins over the captions. A negative
  // result puts Item1 first.
  if (SortProc) return SortProc(Item1, Item2, Data);
  if (OnCompare) {
    Integer compare = 0;
    OnCompare(this, Item1, Item2, static_cast<Integer>(Data), compare);
    return compare;
  }
  return rtl::AnsiCompareStr(Item1->Caption(), Item2->Caption());
}

bool TListView::CustomSort(const TLVCompare& SortProc, LPARAM Data) {
  // Stable, so items that compare equal keep their order. Only the owning pointers move, so focus
  // and selection stay with their items. The comparison must be consistent and must not change the
  // list, or look up an item's index, while the sort is shuffling it.
  std::stable_sort(items_->items_.begin(), items_->items_.end(),
                   [&](const std::unique_ptr<TListItem>& a, const std::unique_ptr<TListItem>& b) {
                     return CompareItems(a.get(), b.get(), SortProc, Data) < 0;
                   });
  Changed();
  return true;
}

void TListView::ItemCaptionChanged(TListItem* Item) {
  if (SortsByText(sortType_)) {
    auto& items = items_->items_;
    const auto at = items.begin() + items_->IndexOf(Item);
    // Held here so that erasing the empty slot does not destroy the item. While it is out of the
    // list, its Index is -1 for a comparison handler that asks.
    std::unique_ptr<TListItem> moving = std::move(*at);
    items.erase(at);
    // Assumes the remaining items are in order. The item goes before the first one it precedes,
    // hence behind its equals: C put into A, C, D lands between C and D.
    const auto place = std::find_if(items.begin(), items.end(), [&](const std::unique_ptr<TListItem>& other) {
      return CompareItems(Item, other.get(), nullptr, 0) < 0;
    });
    items.insert(place, std::move(moving));
  }
  Changed();
}

void TListView::ItemSelectionChanged(TListItem* Item) {
  // The others are deselected first, so their events arrive before this item's. Each of those
  // calls comes back here with Selected false and goes no deeper.
  if (Item->Selected() && !multiSelect_) {
    for (const auto& other : items_->items_) {
      if (other.get() != Item) other->SetSelected(false);
    }
  }
  SelectItem(Item, Item->Selected());
  ItemChanged(Item, ctState);
}

void TListView::ItemChanged(TListItem* Item, TItemChange Change) {
  if (OnChange) OnChange(this, Item, Change);
  Changed();
}

void TListView::HintShow(THintInfo& Info) {
  TListItem* item = GetItemAt(Info.CursorPos.X, Info.CursorPos.Y);
  if (!item || !OnInfoTip) return;
  String tip;
  OnInfoTip(this, item, tip);
  if (tip.empty()) return;
  Info.HintStr = tip;
  // Another row asks for its own tip.
  Info.CursorRect = item->DisplayRect(drBounds);
}

void TListView::ItemRemoved(const TListItem* Item) {
  if (focused_ == Item) focused_ = nullptr;
}

void TListView::SelectItem(TListItem* Item, bool Selected) {
  if (OnSelectItem) OnSelectItem(this, Item, Selected);
}

void TListView::WndProc(TMessage& Message) {
  switch (Message.Msg) {
    case WM_HSCROLL:
      ScrollMessage(Message, SB_HORZ);
      break;
    case WM_VSCROLL:
      ScrollMessage(Message, SB_VERT);
      break;
    case CM_HINTSHOW:
      // The inherited handling runs first, so a tip from OnInfoTip replaces the hint text it may
      // have set.
      TCustomControl::WndProc(Message);
      HintShow(*reinterpret_cast<THintInfo*>(Message.LParam));
      break;
    case LVM_GETEXTENDEDLISTVIEWSTYLE:
      Message.Result = extendedStyle_;
      break;
    case LVM_SETEXTENDEDLISTVIEWSTYLE: {
      // A zero mask stands for all style bits. With a mask of LVS_EX_CHECKBOXES alone, full-row
      // selection keeps its state. The result is the style before the change.
      const Cardinal mask = Message.WParam ? static_cast<Cardinal>(Message.WParam) : ~Cardinal{0};
      Message.Result = extendedStyle_;
      extendedStyle_ = (extendedStyle_ & ~mask) | (static_cast<Cardinal>(Message.LParam) & mask);
      Changed();
      break;
    }
    default:
      TCustomControl::WndProc(Message);
      break;
  }
}

void TListView::ScrollMessage(TMessage& Message, int Bar) {
  const bool vertical = Bar == SB_VERT;
  const Integer line = vertical ? 1 : kScrollLine;
  const Integer page = vertical ? VisibleRows() : ClientWidth();
  // A reference, so the cases change topIndex_ (in rows) or scrollX_ (in pixels) directly. They
  // may overshoot either end, since ClampScroll below brings the value back; SB_BOTTOM counts on
  // that to reach the last page.
  Integer& position = vertical ? topIndex_ : scrollX_;
  switch (LoWord(Message.WParam)) {
    case SB_LINEUP:
      position -= line;
      break;
    case SB_LINEDOWN:
      position += line;
      break;
    case SB_PAGEUP:
      position -= page;
      break;
    case SB_PAGEDOWN:
      position += page;
      break;
    case SB_THUMBPOSITION:
    case SB_THUMBTRACK:
      position = HiWord(Message.WParam);
      break;
    case SB_TOP:
      position = 0;
      break;
    case SB_BOTTOM:
      position = vertical ? items_->Count() : ColumnsWidth();
      break;
    default:
      return;
  }
  ClampScroll();
  Changed();
}

void TListView::MouseDown(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) {
  TCustomControl::MouseDown(Button, Shift, X, Y);
  // The second press of a double click is ignored here, or it would toggle a check box back and
  // report a column click twice.
  if (Button != mbLeft || Shift.Contains(ssDouble)) return;
  if (Y < HeaderHeight()) {
    const Integer column = GetColumnAt(X);
    if (column >= 0 && columnClick_ && OnColumnClick) OnColumnClick(this, columns_->Items(column));
    return;
  }
  TListItem* item = GetItemAt(X, Y);
  // The check box zone is as wide as a row is high and scrolls with the content. A click in it
  // leaves selection and focus alone.
  if (item && Checkboxes() && X + scrollX_ < RowHeight()) {
    item->SetChecked(!item->Checked());
    return;
  }
  if (multiSelect_ && Shift.Contains(ssCtrl)) {
    if (item) item->SetSelected(!item->Selected());
  } else {
    // A click on empty space has no item, so everything is deselected. The clicked item itself is
    // skipped, which spares an already selected one a needless pair of events.
    for (const auto& other : items_->items_) {
      if (other.get() != item) other->SetSelected(false);
    }
    if (item) item->SetSelected(true);
  }
  if (item) SetItemFocused(item);
}

void TListView::KeyDown(Word& Key, TShiftState Shift) {
  TCustomControl::KeyDown(Key, Shift);
  const Integer count = items_->Count();
  // Starts from the focused item, else from the first selected one. With neither, index is -1, and
  // Up as well as Down goes to the first item.
  const TListItem* current = focused_ ? focused_ : Selected();
  const Integer index = current ? current->Index() : -1;
  Integer target = 0;
  switch (Key) {
    case VK_UP:
      target = std::max(index - 1, 0);
      break;
    case VK_DOWN:
      target = std::min(index + 1, count - 1);
      break;
    case VK_HOME:
      target = 0;
      break;
    case VK_END:
      target = count - 1;
      break;
    default:
      return;
  }
  // Marks the key as handled, also for an empty list. The count test has to follow before target
  // is used, since Down and End give -1 there.
  Key = 0;
  if (count == 0) return;
  TListItem* item = items_->Item(target);
  // Deselects the target as well if it was selected, so pressing Up on the first row raises a
  // deselect and a select event.
  SetSelected(nullptr);
  item->SetSelected(true);
  SetItemFocused(item);
  // The new item scrolls into view.
  if (target < topIndex_) topIndex_ = target;
  // Puts the target on the last whole row: target 12 with 5 visible rows gives top row 8.
  // SetItemFocused has already asked for the repaint.
  if (target >= topIndex_ + VisibleRows()) topIndex_ = target - VisibleRows() + 1;
  ClampScroll();
}

void TListView::Paint() {
  TCanvas& canvas = *Canvas();
  canvas.Brush().SetColor(Color());
  canvas.FillRect(ClientRect());
  const bool columns = viewStyle_ == vsReport && columns_->Count() > 0;
  const Integer height = RowHeight();
  if (HeaderHeight() > 0) {
    Integer left = -scrollX_;
    canvas.Brush().SetColor(clBtnFace);
    for (const auto& column : columns_->columns_) {
      const TRect cell = Rect(left, 0, left + column->Width(), height);
      canvas.TextRect(cell, cell.Left + kTextMargin / 2, 2, column->Caption());
      left = cell.Right;
    }
  }
  // With HideSelection the highlight is left out while the view lacks the focus; the items stay
  // selected.
  const bool showSelection = !hideSelection_ || Focused();
  for (Integer i = topIndex_; i < items_->Count(); ++i) {
    TListItem* item = items_->Item(i);
    const TRect bounds = item->DisplayRect(drBounds);
    // Rows below the client area are not drawn, while a row cut off by its lower edge still is.
    if (bounds.Top >= ClientHeight()) break;
    TOwnerDrawState state;
    if (item->Selected() && showSelection) state.Include(odSelected);
    if (item == focused_) state.Include(odFocused);
    // Owner drawing replaces the rest of the loop for the item, custom drawing included.
    if (ownerDraw_ && OnDrawItem) {
      OnDrawItem(this, item, bounds, state);
      continue;
    }
    // A false result from CustomDrawItem suppresses the default painting and the cdPostPaint call
    // with it.
    if (IsCustomDrawn(dtItem, cdPrePaint) && !CustomDrawItem(item, state, cdPrePaint)) continue;
    PaintItem(*item, bounds, state, columns);
    if (IsCustomDrawn(dtItem, cdPostPaint)) CustomDrawItem(item, state, cdPostPaint);
  }
}

bool TListView::IsCustomDrawn(TCustomDrawTarget, TCustomDrawStage) {
  // With this answer Paint never calls CustomDrawItem and paints each item itself.
  return false;
}

bool TListView::CustomDrawItem(TListItem*, TOwnerDrawState, TCustomDrawStage) {
  return true;
}

void TListView::PaintItem(const TListItem& Item, const TRect& Bounds, TOwnerDrawState State, bool Columns) {
  TCanvas& canvas = *Canvas();
  // Set for every item, since the canvas keeps the colors of the one painted before.
  canvas.Brush().SetColor(State.Contains(odSelected) ? clHighlight : Color());
  canvas.Font().SetColor(State.Contains(odSelected) ? clHighlightText : Font()->Color());
  if (!Columns) {
    canvas.TextRect(Bounds, Bounds.Left + kTextMargin / 2, Bounds.Top + 2, Item.Caption());
    return;
  }
  Integer left = Bounds.Left;
  // Columns decide how much is drawn: sub-items beyond the last column stay invisible, and a
  // column without a sub-item is painted with empty text.
  for (Integer c = 0; c < columns_->Count(); ++c) {
    const TRect cell = Rect(left, Bounds.Top, left + columns_->Items(c)->Width(), Bounds.Bottom);
    canvas.TextRect(cell, cell.Left + kTextMargin / 2, cell.Top + 2, ColumnText(Item, c));
    left = cell.Right;
  }
}

}  // namespace pantil
