// Grids: the in-place editors a grid opens over its current cell, a plain
// text box and one with an ellipsis button or a drop-down pick list.
#pragma once

#include "platform/pantil/grids_types.h"
#include "platform/pantil/stdctrls.h"

namespace pantil {

class TCustomGrid;

// The text box a grid opens over its current cell. The grid creates it
// (CreateEditor), fills it from GetEditText when it opens on a cell
// (UpdateContents, with the whole text selected), hands each change to
// SetEditText through a WM_COMMAND with EN_CHANGE, and hands the text to
// SetEditText once more when it closes. Up, Down, Page Up, Page Down,
// Escape, Insert and Tab (without Alt) go to the grid's KeyDown; with
// goAlwaysShowEditor so do Left and Home at the start of the text, Right and
// End at its end, and Ctrl with any of them. Typed characters first go to
// the grid's KeyPress, which closes the editor on Return.
class TInplaceEdit : public TEdit {
 public:
  explicit TInplaceEdit(TComponent* AOwner);
  ~TInplaceEdit() override;

  // The grid this editor works for; null until the grid adopts it.
  TCustomGrid* Grid() const { return grid_; }

  // Shows the editor at Loc (grid client coordinates); an empty Loc hides it.
  void Move(const TRect& Loc);
  // The caret to the end of the text, nothing selected.
  void Deselect();
  // Undoes the user's changes since the editor was filled (or since the
  // last Undo, which an Undo therefore redoes), as an edit control's single
  // undo level does. Text set by code cannot be undone.
  void Undo();
  bool CanUndo() const { return canUndo_; }
  // Places the selected text on the clipboard.
  void CopyToClipboard() const;

  // The editor has the focus while it shows over a grid that has it.
  bool Focused() const override;

 protected:
  // Fills the editor from the grid's current cell: GetEditText, once.
  virtual void UpdateContents();
  // Hands the change to the grid (WM_COMMAND with EN_CHANGE), then OnChange.
  void Change() override;
  void TextChanged() override;
  void KeyDown(Word& Key, TShiftState Shift) override;
  void KeyPress(Char& Key) override;
  void KeyUp(Word& Key, TShiftState Shift) override;
  // A double click in the editor is the grid's.
  void DblClick() override;

  // The grid's own handling of a key, for keys the editor passes on.
  void GridKeyDown(Word& Key, TShiftState Shift);
  // The grid's OnKeyDown alone, as the editor reports keys it keeps.
  void GridKeyDownEvent(Word& Key, TShiftState Shift);

 private:
  friend class TCustomGrid;

  TCustomGrid* grid_ = nullptr;
  // The text the next Undo restores, valid while canUndo_.
  String undoText_;
  bool canUndo_ = false;
  // The text is being changed by typing or by Undo, not by code.
  bool userEdit_ = false;
  // Typing since the last fill or Undo: undoText_ holds the text before it.
  bool runOpen_ = false;
};

// The editor with a button: an ellipsis button (esEllipsis) whose click runs
// OnEditButtonClick, or a drop-down pick list (esPickList) whose items
// OnGetPickListItems fills when it first opens on a cell. The style comes
// from the grid's GetEditStyle each time the editor is filled. The button
// is the ButtonWidth pixels at the editor's right edge; a click on it opens
// or closes the list (or clicks the ellipsis button when released on it).
// Alt+Down and F4 open or close the list, Ctrl+Return clicks the ellipsis;
// while the list is open, Up and Down choose the previous or next item,
// Return closes it taking the chosen item, Escape closes it keeping the text.
class TInplaceEditList : public TInplaceEdit {
 public:
  explicit TInplaceEditList(TComponent* AOwner);
  ~TInplaceEditList() override;

  TEditStyle EditStyle() const { return editStyle_; }
  // The width of the button; 17 pixels, a scroll bar's width, by default.
  Integer ButtonWidth() const { return buttonWidth_; }
  void SetButtonWidth(Integer Value) { buttonWidth_ = Value; }
  // The button's rectangle in the editor's client coordinates; empty for
  // esSimple.
  TRect ButtonRect() const;
  // The most rows the open list shows.
  Integer DropDownRows() const { return dropDownRows_; }
  void SetDropDownRows(Integer Value) { dropDownRows_ = Value; }

  // The list of choices, created with the editor; never placed on a form.
  TListBox* PickList() const { return pickList_; }
  bool PickListLoaded() const { return pickListLoaded_; }
  void SetPickListLoaded(bool Value) { pickListLoaded_ = Value; }
  bool ListVisible() const { return listVisible_; }
  // Opens the list (esPickList), loading its items first and choosing the
  // item equal to the text.
  void DropDown();
  // Closes the list; with Accept the chosen item becomes the text, all of
  // it selected.
  void CloseUp(bool Accept);
  // A user picks item Index of the list (opening it first): CloseUp(true).
  void SimulatePickListSelect(Integer Index);

  TNotifyEvent OnEditButtonClick;
  TOnGetPickListItems OnGetPickListItems;

 protected:
  // Runs OnEditButtonClick with the grid as sender.
  virtual void DoEditButtonClick();
  // Runs OnGetPickListItems for the grid's current cell unless the items
  // are loaded.
  virtual void DoGetPickListItems();
  // Takes the edit style from the grid and forgets loaded items.
  void UpdateContents() override;
  void KeyDown(Word& Key, TShiftState Shift) override;
  // Drops the character of a key the list or the button took.
  void KeyPress(Char& Key) override;
  void MouseDown(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) override;
  void MouseUp(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) override;

 private:
  bool OverButton(Integer X, Integer Y) const;

  TEditStyle editStyle_ = esSimple;
  Integer buttonWidth_ = 17;
  Integer dropDownRows_ = 7;
  TListBox* pickList_ = nullptr;
  bool pickListLoaded_ = false;
  bool listVisible_ = false;
  bool buttonPressed_ = false;
  // The key just taken types no character.
  bool killChar_ = false;
};

}  // namespace pantil
