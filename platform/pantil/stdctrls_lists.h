// List boxes and combo boxes: controls that offer a list of strings.
#pragma once

#include "platform/pantil/controls.h"
#include "platform/pantil/ownerdraw.h"
#include "platform/pantil/stdctrls_items.h"
#include "platform/pantil/stdctrls_textedit.h"

namespace pantil {

enum TComboBoxStyle { csDropDown, csSimple, csDropDownList, csOwnerDrawFixed, csOwnerDrawVariable };

// A one-line text box with a list to choose from. A drop-down list
// (csDropDownList) shows only the chosen item; the other styles let the user
// type too (and behave as csDropDown). The height follows the font (as an
// edit's) whatever the bounds ask.
//
// Events follow the user: choosing an item (SimulateSelect, or Up and Down)
// runs OnClick and then OnSelect, or OnChange when there is no OnSelect;
// typing runs OnChange. Setting Text or ItemIndex in code runs neither.
//
// The window answers CB_GETDROPPEDWIDTH and CB_SETDROPPEDWIDTH (the open
// list is at least as wide as the box) and EM_SETREADONLY (WParam not 0:
// typing changes nothing, choosing still does).
class TComboBox : public TWinControl, private TListItemsOwner {
 public:
  // 145 pixels wide, style csDropDown, DropDownCount 8.
  explicit TComboBox(TComponent* AOwner);
  ~TComboBox() override;

  TComboBoxStyle Style() const { return style_; }
  void SetStyle(TComboBoxStyle Value);
  rtl::TStrings& Items() { return items_; }
  const rtl::TStrings& Items() const { return items_; }
  void SetItems(const rtl::TStrings& Value) { items_.Assign(Value); }
  // Switching it on sorts the items (letter case ignored); then Add puts
  // each new item in its place.
  bool Sorted() const { return sorted_; }
  void SetSorted(bool Value);

  // The chosen item; -1 for none. Setting it shows the item's text (no text
  // for -1); an index outside the items chooses none. In a drop-down list
  // Text is always the chosen item's; in the other styles new Text chooses
  // the first item equal to it (letter case ignored), else none.
  Integer ItemIndex() const { return itemIndex_; }
  void SetItemIndex(Integer Value);
  // The number of items the open list shows at most.
  Integer DropDownCount() const { return dropDownCount_; }
  void SetDropDownCount(Integer Value) { dropDownCount_ = Value; }
  // The most characters a user may type; 0 for no limit.
  Integer MaxLength() const { return maxLength_; }
  void SetMaxLength(Integer Value) { maxLength_ = Value; }

  // The selection in the text, as in an edit.
  Integer SelStart() const { return editing_.SelStart(); }
  void SetSelStart(Integer Value);
  Integer SelLength() const { return editing_.SelLength(); }
  void SetSelLength(Integer Value);
  String SelText() const { return editing_.SelText(Text()); }
  void SelectAll();

  void SetBounds(Integer ALeft, Integer ATop, Integer AWidth, Integer AHeight) override;

  // Whether the list is open. Opening and closing it notify the control
  // (CN_COMMAND with CBN_DROPDOWN, CBN_CLOSEUP): DropDown, CloseUp.
  bool DroppedDown() const { return droppedDown_; }
  void SetDroppedDown(bool Value);

  // A user picks item Index from the open list, which then closes.
  void SimulateSelect(Integer Index);

  void WndProc(TMessage& Message) override;

  TNotifyEvent OnChange;
  TNotifyEvent OnSelect;
  TNotifyEvent OnDropDown;
  TNotifyEvent OnCloseUp;

 protected:
  // Runs OnChange.
  virtual void Change();
  // Runs OnSelect, or Change when OnSelect is not set.
  virtual void Select();
  // Run OnDropDown and OnCloseUp.
  virtual void DropDown();
  virtual void CloseUp();
  void TextChanged() override;
  void FontChanged() override;
  // Up and Down choose the previous and next item.
  void KeyDown(Word& Key, TShiftState Shift) override;
  // Typing edits the text, except in a drop-down list.
  void KeyPress(Char& Key) override;

 private:
  bool ItemsSorted() const override { return sorted_; }
  void ItemInserted(Integer Index) override;
  void ItemDeleted(Integer Index) override;
  void ItemsCleared() override;
  void ItemsChanged() override;
  // Sets ItemIndex and shows its item's text without looking the text up.
  void ChooseItem(Integer Index);
  // Sets Text without choosing an item by it, the caret placed by the caller.
  void ShowText(const String& Value, bool KeepCaret);
  // A user's choice: the item, then OnClick and Select.
  void UserSelect(Integer Index);

  TListControlItems<TListControlItem> items_;
  TComboBoxStyle style_ = csDropDown;
  bool sorted_ = false;
  Integer itemIndex_ = -1;
  Integer dropDownCount_ = 8;
  Integer maxLength_ = 0;
  TTextEditing editing_;
  // Text is being set by the control itself, which settles ItemIndex.
  bool showing_ = false;
  bool keepCaret_ = false;
  bool droppedDown_ = false;
  Integer droppedWidth_ = 0;
  bool editReadOnly_ = false;
};

// An item of a list box: its selection mark moves with its string.
struct TListBoxItem : TListControlItem {
  bool Selected = false;
  // The height measured when an item of a variable owner-drawn box came in.
  Integer Height = 0;
};

// lbStandard paints the texts; lbOwnerDrawFixed lets OnDrawItem paint each
// item at ItemHeight; lbOwnerDrawVariable also asks OnMeasureItem for each
// item's height when the item comes in.
enum TListBoxStyle { lbStandard, lbOwnerDrawFixed, lbOwnerDrawVariable };
using TMeasureItemEvent = rtl::TEvent<void(TWinControl* Control, Integer Index, Integer& Height)>;
using TDrawItemEvent = rtl::TEvent<void(TWinControl* Control, Integer Index, const TRect& Rect, TOwnerDrawState State)>;

// A list of strings the user chooses from. In a single-selection box the
// chosen item is ItemIndex; with MultiSelect every item has its own
// selection mark and ItemIndex is the item with the focus rectangle.
// OnClick runs when the user chooses (a click on an item, Up, Down, Home or
// End), never for changes made in code.
class TListBox : public TCustomControl, private TListItemsOwner {
 public:
  // 121 x 97 pixels.
  explicit TListBox(TComponent* AOwner);
  ~TListBox() override;

  rtl::TStrings& Items() { return items_; }
  const rtl::TStrings& Items() const { return items_; }
  void SetItems(const rtl::TStrings& Value) { items_.Assign(Value); }
  // Switching it on sorts the items (letter case ignored); then Add puts
  // each new item in its place.
  bool Sorted() const { return sorted_; }
  void SetSorted(bool Value);

  // -1 for none; an index outside the items sets none. ItemIndex follows its
  // item when items come and go; deleting it leaves none.
  Integer ItemIndex() const { return itemIndex_; }
  void SetItemIndex(Integer Value);
  // Switching it off keeps only ItemIndex selected.
  bool MultiSelect() const { return multiSelect_; }
  void SetMultiSelect(bool Value);
  // Whether item Index is selected; a bad index raises EStringListError
  // "List index out of bounds (<Index>)". In a single-selection box,
  // selecting an item makes it ItemIndex and deselecting ItemIndex leaves
  // none.
  bool Selected(Integer Index) const;
  void SetSelected(Integer Index, bool Value);
  // The number of selected items; -1 in a single-selection box, as the list
  // control answers there.
  Integer SelCount() const;
  void ClearSelection();
  void Clear() { items_.Clear(); }

  // The height of an item: the line height of the font.
  Integer ItemHeight() const;
  // The item at client position Pos; -1 where there is none.
  Integer ItemAtPos(TPoint Pos) const;
  // Item Index's row across the client area (Index need not exist); rows
  // above TopIndex lie above the client area.
  TRect ItemRect(Integer Index) const;
  // The item shown in the top row, kept between 0 and the last item; a
  // choice made by the user scrolls the chosen item into view.
  Integer TopIndex() const { return topIndex_; }
  void SetTopIndex(Integer Value);

  TListBoxStyle Style() const { return style_; }
  void SetStyle(TListBoxStyle Value);
  // The owner-drawn styles' item height (0: the font's line height), and
  // the height the measure handler starts from.
  void SetItemHeight(Integer Value) { itemHeight_ = Value; }

  TMeasureItemEvent OnMeasureItem;
  TDrawItemEvent OnDrawItem;

 protected:
  // Run OnMeasureItem and OnDrawItem.
  virtual void MeasureItem(Integer Index, Integer& Height);
  virtual void DrawItem(Integer Index, const TRect& Rect, TOwnerDrawState State);
  // A left click on an item chooses it: in a multi-selection box Ctrl
  // toggles its mark, Shift selects the range from the last item clicked
  // alone, a plain click selects it alone.
  void MouseDown(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) override;
  // The click itself was handled with the button press.
  void UserClick() override {}
  void KeyDown(Word& Key, TShiftState Shift) override;
  // Each item's text, the selected ones in the highlight colours.
  void Paint() override;

 private:
  bool ItemsSorted() const override { return sorted_; }
  void ItemInserted(Integer Index) override;
  void ItemDeleted(Integer Index) override;
  void ItemsCleared() override;
  void ItemsChanged() override { Invalidate(); }
  // A user's choice of item Index (plain: selected alone).
  void UserChoose(Integer Index, TShiftState Shift);
  void ScrollIntoView(Integer Index);

  TListControlItems<TListBoxItem> items_;
  bool sorted_ = false;
  bool multiSelect_ = false;
  Integer itemIndex_ = -1;
  Integer topIndex_ = 0;
  // Where a Shift-click range starts.
  Integer anchor_ = -1;
  TListBoxStyle style_ = lbStandard;
  Integer itemHeight_ = 0;
  // The height of item Index as it is laid out.
  Integer RowHeight(Integer Index) const;
};

}  // namespace pantil
