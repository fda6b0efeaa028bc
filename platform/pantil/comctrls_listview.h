// List views: items with sub-items shown in columns under a header (the
// report style), selected, sorted, scrolled and drawn by their owner.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "platform/pantil/controls.h"
#include "platform/pantil/graphics.h"
#include "platform/pantil/ownerdraw.h"
#include "platform/rtl/stringlist.h"

namespace pantil {

class TListView;
class TListItems;

// The list view's messages and extended styles, with the Windows values.
inline constexpr UINT LVM_FIRST = 0x1000;
// WParam: the bits to change (0: all), LParam: their new values; answers
// the previous style.
inline constexpr UINT LVM_SETEXTENDEDLISTVIEWSTYLE = LVM_FIRST + 54;
inline constexpr UINT LVM_GETEXTENDEDLISTVIEWSTYLE = LVM_FIRST + 55;
inline constexpr Cardinal LVS_EX_GRIDLINES = 0x00000001;
inline constexpr Cardinal LVS_EX_CHECKBOXES = 0x00000004;
inline constexpr Cardinal LVS_EX_FULLROWSELECT = 0x00000020;
inline constexpr Cardinal LVS_EX_INFOTIP = 0x00000400;
// Column widths that fit the column to its texts, without and with the
// header's caption.
inline constexpr Integer LVSCW_AUTOSIZE = -1;
inline constexpr Integer LVSCW_AUTOSIZE_USEHEADER = -2;

enum TViewStyle { vsIcon, vsSmallIcon, vsList, vsReport };
enum TSortType { stNone, stData, stText, stBoth };
enum TDisplayCode { drBounds, drIcon, drLabel, drSelectBounds };
// What changed of an item: OnChange reports ctState for its selection and
// its check mark.
enum TItemChange { ctText, ctImage, ctState };
// The stages at which a list view asks whether to draw an item itself.
enum TCustomDrawTarget { dtControl, dtItem, dtSubItem };
enum TCustomDrawStage { cdPrePaint, cdPostPaint, cdPreErase, cdPostErase };

class TListColumn : public rtl::TPersistent {
 public:
  explicit TListColumn(TListView& ListView) : listView_(ListView) {}

  const String& Caption() const { return caption_; }
  void SetCaption(const String& Value);
  // 50 pixels unless set. LVSCW_AUTOSIZE makes it the widest of the
  // column's texts plus 12 pixels of margin; LVSCW_AUTOSIZE_USEHEADER also
  // counts the caption.
  Integer Width() const { return width_; }
  void SetWidth(Integer Value);
  // The position among the columns.
  Integer Index() const;

 private:
  TListView& listView_;
  String caption_;
  Integer width_ = 50;
};

class TListColumns : public rtl::TPersistent {
 public:
  explicit TListColumns(TListView& ListView) : listView_(ListView) {}
  ~TListColumns() override;

  Integer Count() const { return static_cast<Integer>(columns_.size()); }
  // Raises EListError "List index out of bounds (<Index>)" outside 0..Count-1.
  TListColumn* Items(Integer Index) const;
  TListColumn* Add();
  void Delete(Integer Index);
  void Clear();

 private:
  friend class TListColumn;
  friend class TListView;
  TListView& listView_;
  std::vector<std::unique_ptr<TListColumn>> columns_;
};

class TListItem : public rtl::TPersistent {
 public:
  explicit TListItem(TListItems& Owner);
  ~TListItem() override;

  // With a sort type by text, a new caption moves the item to its place.
  const String& Caption() const { return caption_; }
  void SetCaption(const String& Value);
  // The texts of columns 1, 2... with an object each.
  rtl::TStrings& SubItems() { return *subItems_; }
  const rtl::TStrings& SubItems() const { return *subItems_; }
  // The caller's pointer; the item does not own it.
  void* Data() const { return data_; }
  void SetData(void* Value) { data_ = Value; }
  Integer ImageIndex() const { return imageIndex_; }
  void SetImageIndex(Integer Value) { imageIndex_ = Value; }

  // Selecting an item of a list view without MultiSelect deselects the
  // others; each change runs OnSelectItem.
  bool Selected() const { return selected_; }
  void SetSelected(bool Value);
  // The item's check box, shown when the list view has check boxes; a
  // change runs OnChange (ctState).
  bool Checked() const { return checked_; }
  void SetChecked(bool Value);
  bool Focused() const;
  void SetFocused(bool Value);

  Integer Index() const;
  TListView& ListView() const;
  // Scrolls the list view so that the item's row is in view.
  void MakeVisible(bool PartialOK);
  // The item's row in the list view's client coordinates: drBounds and
  // drSelectBounds across all columns, drLabel the first column without the
  // icon, drIcon the icon's square at the row's start.
  TRect DisplayRect(TDisplayCode Code) const;

 private:
  TListItems& owner_;
  String caption_;
  std::unique_ptr<rtl::TStringList> subItems_;
  void* data_ = nullptr;
  Integer imageIndex_ = -1;
  bool selected_ = false;
  bool checked_ = false;
};

// The items of a list view, which owns them.
class TListItems : public rtl::TPersistent {
 public:
  explicit TListItems(TListView& ListView) : listView_(ListView) {}
  ~TListItems() override;

  Integer Count() const { return static_cast<Integer>(items_.size()); }
  // Raises EListError "List index out of bounds (<Index>)" outside 0..Count-1.
  TListItem* Item(Integer Index) const;
  TListItem* operator[](Integer Index) const { return Item(Index); }
  // A new item at the end (in its sorted place with a sort type by text).
  TListItem* Add();
  // A new item at Index (0..Count).
  TListItem* Insert(Integer Index);
  void Delete(Integer Index);
  void Clear();
  // -1 when Item is not one of these.
  Integer IndexOf(const TListItem* Item) const;
  // Brackets a batch of changes: the list view repaints once at the end.
  void BeginUpdate();
  void EndUpdate();
  TListView& Owner() const { return listView_; }

 private:
  friend class TListView;
  friend class TListItem;
  TListView& listView_;
  std::vector<std::unique_ptr<TListItem>> items_;
  Integer updateCount_ = 0;
};

using TLVColumnClickEvent = rtl::TEvent<void(TObject* Sender, TListColumn* Column)>;
using TLVCompareEvent =
    rtl::TEvent<void(TObject* Sender, TListItem* Item1, TListItem* Item2, Integer Data, Integer& Compare)>;
using TLVDrawItemEvent =
    rtl::TEvent<void(TListView* Sender, TListItem* Item, const TRect& Rect, TOwnerDrawState State)>;
using TLVSelectItemEvent = rtl::TEvent<void(TObject* Sender, TListItem* Item, bool Selected)>;
using TLVChangeEvent = rtl::TEvent<void(TObject* Sender, TListItem* Item, TItemChange Change)>;
// InfoTip comes empty: the hint the mouse resting on Item shows.
using TLVInfoTipEvent = rtl::TEvent<void(TObject* Sender, TListItem* Item, String& InfoTip)>;
// < 0, 0 or > 0 for the order of two items; Data is CustomSort's.
using TLVCompare = std::function<Integer(TListItem* Item1, TListItem* Item2, LPARAM Data)>;

// All view styles lay the items out as rows; the report style adds the
// header, a row as high as an item. A row is the font's line height plus 4
// pixels. The vertical scroll position counts rows (the index of the top
// item), the horizontal one pixels; WM_VSCROLL and WM_HSCROLL move them (a
// line: one row, or 8 pixels; a page: the rows that fit, or the client
// width) within the list's extent.
class TListView : public TCustomControl {
 public:
  // 250 x 150, icon style, column clicks on, selection hidden when the
  // control has no focus.
  explicit TListView(TComponent* AOwner);
  ~TListView() override;

  TListColumns& Columns() { return *columns_; }
  const TListColumns& Columns() const { return *columns_; }
  TListItems& Items() { return *items_; }
  const TListItems& Items() const { return *items_; }

  TViewStyle ViewStyle() const { return viewStyle_; }
  void SetViewStyle(TViewStyle Value);
  bool MultiSelect() const { return multiSelect_; }
  void SetMultiSelect(bool Value) { multiSelect_ = Value; }
  // Whether the user may edit captions; kept for the callers that set it.
  bool ReadOnly() const { return readOnly_; }
  void SetReadOnly(bool Value) { readOnly_ = Value; }
  // The whole row highlights (LVS_EX_FULLROWSELECT of the extended style).
  bool RowSelect() const { return (extendedStyle_ & LVS_EX_FULLROWSELECT) != 0; }
  void SetRowSelect(bool Value);
  // Each row starts with a check box (LVS_EX_CHECKBOXES), a square as wide
  // as the row is high; a left click in it toggles the item's check mark.
  bool Checkboxes() const { return (extendedStyle_ & LVS_EX_CHECKBOXES) != 0; }
  void SetCheckboxes(bool Value);
  bool HideSelection() const { return hideSelection_; }
  void SetHideSelection(bool Value) { hideSelection_ = Value; }
  // Whether the report style shows the header above the rows.
  bool ShowColumnHeaders() const { return showColumnHeaders_; }
  void SetShowColumnHeaders(bool Value) { showColumnHeaders_ = Value; }
  // Clicking a column's header runs OnColumnClick.
  bool ColumnClick() const { return columnClick_; }
  void SetColumnClick(bool Value) { columnClick_ = Value; }
  // Items are painted by OnDrawItem.
  bool OwnerDraw() const { return ownerDraw_; }
  void SetOwnerDraw(bool Value) { ownerDraw_ = Value; }
  // stText and stBoth keep the items sorted by caption (AlphaSort); setting
  // them sorts at once.
  TSortType SortType() const { return sortType_; }
  void SetSortType(TSortType Value);

  // The first selected item; null when none. Setting selects only Value.
  TListItem* Selected() const;
  void SetSelected(TListItem* Value);
  TListItem* ItemFocused() const { return focused_; }
  void SetItemFocused(TListItem* Value);
  Integer SelCount() const;
  // Selects every item (with MultiSelect), or none.
  void SelectAll();
  void ClearSelection();

  // The item at the top of the client area; null without items.
  TListItem* TopItem() const;
  // The item whose row holds the client point; null where there is none.
  TListItem* GetItemAt(Integer X, Integer Y) const;
  // The column at client X (the scroll position counted); -1 beyond the
  // columns.
  Integer GetColumnAt(Integer X) const;
  // SB_HORZ: pixels scrolled to the left; SB_VERT: the top item's index.
  Integer ScrollPos(int Bar) const { return Bar == SB_HORZ ? scrollX_ : topIndex_; }
  // Scrolls by DX pixels and DY rows, within the list's extent.
  void Scroll(Integer DX, Integer DY);

  // Sorts the items, equal ones keeping their order, by SortProc; without
  // one by OnCompare, else by caption. True when sorted.
  bool CustomSort(const TLVCompare& SortProc, LPARAM Data);
  bool AlphaSort() { return CustomSort(nullptr, 0); }

  void WndProc(TMessage& Message) override;

  TLVColumnClickEvent OnColumnClick;
  TLVCompareEvent OnCompare;
  TLVDrawItemEvent OnDrawItem;
  TLVSelectItemEvent OnSelectItem;
  TLVChangeEvent OnChange;
  // With ShowHint, the hint over a row is the item's info tip when the
  // handler gives one.
  TLVInfoTipEvent OnInfoTip;

 protected:
  // A left click on the header runs OnColumnClick; on an item, selects it
  // (Ctrl toggles it with MultiSelect).
  void MouseDown(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) override;
  // Up, Down, Home and End select the item above, below, first and last.
  void KeyDown(Word& Key, TShiftState Shift) override;
  // The header's captions, then each visible item: by OnDrawItem with
  // OwnerDraw, else its caption and sub-items in their columns, a selected
  // one in the highlight colours.
  void Paint() override;
  // Whether CustomDrawItem is called for Target at Stage; false here.
  virtual bool IsCustomDrawn(TCustomDrawTarget Target, TCustomDrawStage Stage);
  // Draws Item at Stage on the canvas; false at the pre-paint stage skips
  // the default drawing of the item.
  virtual bool CustomDrawItem(TListItem* Item, TOwnerDrawState State, TCustomDrawStage Stage);
  // Runs OnSelectItem.
  virtual void SelectItem(TListItem* Item, bool Selected);

 private:
  friend class TListItem;
  friend class TListItems;
  friend class TListColumn;
  friend class TListColumns;
  // An item's default drawing: its caption, or its texts in their columns.
  void PaintItem(const TListItem& Item, const TRect& Bounds, TOwnerDrawState State, bool Columns);
  Integer RowHeight() const;
  Integer HeaderHeight() const;
  // The rows that fit below the header; at least 1.
  Integer VisibleRows() const;
  Integer ColumnsWidth() const;
  // Brings both scroll positions within the list's extent.
  void ClampScroll();
  void ScrollMessage(TMessage& Message, int Bar);
  // Keeps the item in caption order when the items are sorted by text.
  void ItemCaptionChanged(TListItem* Item);
  void ItemSelectionChanged(TListItem* Item);
  void ItemChanged(TListItem* Item, TItemChange Change);
  void HintShow(THintInfo& Info);
  void ItemRemoved(const TListItem* Item);
  void Changed();
  Integer CompareItems(TListItem* Item1, TListItem* Item2, const TLVCompare& SortProc, LPARAM Data);

  std::unique_ptr<TListColumns> columns_;
  std::unique_ptr<TListItems> items_;
  TViewStyle viewStyle_ = vsIcon;
  bool multiSelect_ = false;
  bool readOnly_ = false;
  bool hideSelection_ = true;
  bool columnClick_ = true;
  bool ownerDraw_ = false;
  TSortType sortType_ = stNone;
  Cardinal extendedStyle_ = 0;
  bool showColumnHeaders_ = true;
  TListItem* focused_ = nullptr;
  Integer topIndex_ = 0;
  Integer scrollX_ = 0;
};

}  // namespace pantil
