// The small controls the translation environment's windows are built from:
// list controls that show cut-off texts as hints, the grid's in-place combo
// box, a combo box that keeps its history in the registry, a collapsible tool
// bar of toggle buttons, a button that collapses another control, and a
// label that lights up under the mouse.
#pragma once

#include "platform/pantil/buttons.h"
#include "platform/pantil/comctrls.h"
#include "platform/pantil/extctrls.h"
#include "platform/pantil/stdctrls.h"
#include "platform/rtl/events.h"
#include "platform/rtl/system.h"
#include "translation/manager/uvocontrols_unit.h"

namespace pantil {
class TStringGrid;
}  // namespace pantil

namespace uvobase {

using namespace rtl;

class TUVOGrid;

// A label that takes the highlight colour while the mouse is over it (with
// AutoHiLight) and reports the mouse entering and leaving.
class TUVOLabel : public pantil::TLabel {
 public:
  using pantil::TLabel::TLabel;

  bool AutoHiLight() const { return FAutoHiLight; }
  void SetAutoHiLight(bool Value) { FAutoHiLight = Value; }

  // Mouse enter: with AutoHiLight the font takes the highlight colour, then
  // OnMouseEnter. Mouse leave: the font takes the window-text colour
  // (whatever AutoHiLight says), then OnMouseLeave.
  void WndProc(pantil::TMessage& Message) override;

  TNotifyEvent OnMouseEnter;
  TNotifyEvent OnMouseLeave;

 private:
  bool FAutoHiLight = false;
};

enum TOrientation { oVertical, oHorizontal };

// A flat button that collapses its target control to MinSize and expands it
// to the size it had, along its orientation (vertical: the height). Its
// caption is an arrow of the Marlett symbol font.
class TResizeButton : public pantil::TSpeedButton {
 public:
  // Expanded, vertical, the owner (when a control) as target, 17 pixels
  // high, flat.
  explicit TResizeButton(TComponent* AOwner);

  // Writing it acts only with a target, whatever the value was: expanding
  // gives the target back the size it had, collapsing remembers its size
  // and gives it MinSize. A button collapsing its own parent with MinSize 0
  // takes its own size as MinSize first.
  bool Expanded() const { return FExpanded; }
  void SetExpanded(bool Value);
  // Not owned.
  pantil::TControl* TargetControl() const { return FTargetControl; }
  void SetTargetControl(pantil::TControl* Value);
  // Also shows the caption of the current state: horizontal "4" expanded,
  // "3" collapsed; vertical "5" expanded, "v" collapsed.
  TOrientation Orientation() const { return FOrientation; }
  void SetOrientation(TOrientation Value);
  Integer MinSize() const { return FMinSize; }
  void SetMinSize(Integer Value) { FMinSize = Value; }

  // Toggles Expanded, then the button's click (OnClick).
  void Click() override;

 protected:
  void Notification(TComponent* AComponent, TOperation Operation) override;

 private:
  void ShowStateCaption();

  bool FExpanded = true;
  // The target's size before it collapsed.
  Integer FSaveSize = 0;
  pantil::TControl* FTargetControl = nullptr;
  TOrientation FOrientation = oVertical;
  // The target's size while collapsed.
  Integer FMinSize = 0;
  // The captions while expanded (a click minimizes) and collapsed.
  Char FMinimizeChar = 0;
  Char FMaximizeChar = 0;
};

using TGetHintEvent = TEvent<void(TObject* Sender, pantil::TListItem* Item, Integer ACol, String& AHint)>;

// A list view that shows hints over the cells of chosen columns, reports
// scrolling and switches the system's info tips.
class TUVOListView : public pantil::TListView {
 public:
  using pantil::TListView::TListView;

  // Column indexes separated by ";": the columns whose cells show hints.
  const String& HintCols() const { return FHintCols; }
  void SetHintCols(const String& Value) { FHintCols = Value; }

  // The item at client point (X, Y) when the point lies in column ACol:
  // the top item's index plus Y over the top item's height, less one for
  // the header row; the column the first whose running width from column 0
  // exceeds X plus the horizontal scroll position. Null when there are no
  // items below the top one, the item does not exist or the column differs.
  pantil::TListItem* ColSelected(Integer X, Integer Y, Integer ACol);

  // Sets or clears the Style bits of the extended list-view style, when the
  // window exists.
  void SetExtendedListViewStyle(Cardinal Style, bool On);
  // The info-tip bit (LVS_EX_INFOTIP). Reading it before the window exists
  // raises EInvalidOperation "Handle not allocated for TUVOListView." and
  // the control's name.
  bool InfoTips();
  void SetInfoTips(bool Value) { SetExtendedListViewStyle(pantil::LVS_EX_INFOTIP, Value); }

  // Scrolling runs OnHScroll or OnVScroll after the list view scrolled. A
  // hint with HintCols set covers the cell under the mouse in the first
  // listed column that has one, with OnGetHint's text (the control's hint
  // unless changed), and stays until the mouse leaves the cell; the next
  // cell's hint then follows at once.
  void WndProc(pantil::TMessage& Message) override;

  TNotifyEvent OnHScroll;
  TNotifyEvent OnVScroll;
  TGetHintEvent OnGetHint;

 private:
  void HintShow(pantil::THintInfo& HintInfo);

  String FHintCols;
};

// A list box that shows the full text of a cut-off item as a hint over it.
class THintListBox : public pantil::TListBox {
 public:
  // Hints on, the hint pause 0.
  explicit THintListBox(TComponent* AOwner);

  void WndProc(pantil::TMessage& Message) override;
};

// A status bar that shows its full text as a hint over it when the text is
// cut off.
class THintStatusBar : public pantil::TStatusBar {
 public:
  // Hints on, the hint pause 0.
  explicit THintStatusBar(TComponent* AOwner);

  // The full text the owner puts into the bar.
  const String& OriginalText() const { return FOrig; }
  void SetOriginalText(const String& Value) { FOrig = Value; }

  void WndProc(pantil::TMessage& Message) override;

 private:
  String FOrig;
};

// Index: the clicked button's tag. A handler may clear ClickAllButtons to
// hear of the select-all button's press only once.
using TUVOToolButtonClick = TEvent<void(TObject* Sender, Integer Index, bool& ClickAllButtons)>;

// A panel aligned to the top of its parent with a caption row (an expand
// button and the caption) above a page scroller holding a strip of check
// buttons; clicking the button or the caption collapses the strip to the
// caption row and expands it again. One button may select all others
// (AllOfTheAbove), and at least MinButtonsDown stay pressed.
class TUVOToolBar : public pantil::TPanel {
 public:
  // Placed in its owner (when a control), 38 pixels high plus the border,
  // expanded, no select-all button, in its parent's colour.
  explicit TUVOToolBar(TComponent* AOwner);

  // -1 for none. A value not below the button count sets -1 and raises
  // TUVOException SIndexOutOfRange.
  Integer AllOfTheAbove() const { return FAllOfTheAbove; }
  void SetAllOfTheAbove(Integer Value);
  // The caption label's text; setting it sizes the label to the text plus
  // 5 pixels at 96 dots per inch, right-aligned.
  String Caption() const;
  void SetCaption(const String& Value);
  // The string grid whose header follows the button captions with
  // SyncWithGrid; not owned.
  pantil::TStringGrid* Grid() const { return FGrid; }
  void SetGrid(pantil::TStringGrid* Value);
  bool SyncWithGrid() const { return FSyncWithGrid; }
  void SetSyncWithGrid(bool Value) { FSyncWithGrid = Value; }
  // A value above the button count sets 0 and raises TUVOException
  // SCountOutOfRange.
  Integer MinButtonsDown() const { return FMinButtonsDown; }
  void SetMinButtonsDown(Integer Value);
  // Writing another value toggles: expanding shows the strip and restores
  // the height, collapsing hides it and keeps the caption row.
  bool Expanded() const { return FExpanded; }
  void SetExpanded(bool Value);

  // The button whose tag is Index; null when none.
  pantil::TToolButton* Button(Integer Index) const;
  // The caption of the button at position Index; writing also writes the
  // header cell (Index, 0) of Grid with SyncWithGrid.
  String BtnCaption(Integer Index) const;
  void SetBtnCaption(Integer Index, const String& Value);
  Integer ButtonCount() const;
  Integer ButtonDownCount() const;
  Integer ButtonUpCount() const;

  // A check button at the right end whose tag is its index; answers it.
  Integer AddButton(const String& Caption);
  // Frees the buttons from the last to the first.
  void ClearButtons();
  // The button at FromIndex goes to ToIndex, those between shifting by one
  // place; every button's tag becomes its position.
  void MoveButton(Integer FromIndex, Integer ToIndex);
  // The room the panel's bevels and border take on each side.
  Integer ClientOffset() const;

  // The inner controls, owned by the tool bar.
  pantil::TPanel* ControlPanel() const { return FControlPanel; }
  pantil::TSpeedButton* ResizeButton() const { return FResizeButton; }
  TUVOLabel* CaptionLabel() const { return FCaptionLabel; }
  pantil::TPageScroller* PageScroller() const { return FPageScroller; }
  pantil::TToolBar* ToolBar() const { return FToolBar; }

  TUVOToolButtonClick OnButtonClick;
  TNotifyEvent OnCollapsed;
  TNotifyEvent OnExpanded;

 protected:
  void Notification(TComponent* AComponent, TOperation Operation) override;

 private:
  void Toggle(TObject* Sender);
  void ToolButtonClick(TObject* Sender);
  void PageScrollerResize(TObject* Sender);
  void PageScrollerScroll(TObject* Sender, pantil::TShiftState Shift, Integer X, Integer Y,
                          pantil::TPageScrollerOrientation Orientation, Integer& Delta);
  // Raises OnButtonClick for the button tagged Index; answers the
  // ClickAllButtons the handler leaves.
  bool ButtonClicked(Integer Index, bool ClickAllButtons);
  // Presses every button but the select-all one, each reported while the
  // handler keeps ClickAllButtons.
  void ClickAllOthers(pantil::TToolButton* SelectAll);
  // The select-all button shows pressed exactly when all others are.
  void SyncAllOfTheAbove();

  Integer FAllOfTheAbove = -1;
  pantil::TPanel* FControlPanel = nullptr;
  pantil::TSpeedButton* FResizeButton = nullptr;
  TUVOLabel* FCaptionLabel = nullptr;
  bool FExpanded = true;
  Integer FMinButtonsDown = 0;
  Integer FMinHeight = 38;
  pantil::TPageScroller* FPageScroller = nullptr;
  Integer FSavedHeight = 0;
  pantil::TToolBar* FToolBar = nullptr;
  pantil::TStringGrid* FGrid = nullptr;
  bool FSyncWithGrid = false;
};

// The translation grid's in-place chooser: the grid places it over a cell,
// and keys that move between cells go to the grid while its list is closed.
// The list, when opened, is as wide as its widest item (AdjustDroppedWidth).
class TUVOComboBox : public pantil::TComboBox {
 public:
  // MaxHistory 20, no grid.
  explicit TUVOComboBox(TComponent* AOwner);

  // The grid cell the box is placed on, and the cell it covers while
  // shown; the grid keeps them.
  Integer Col() const { return FCol; }
  void SetCol(Integer Value) { FCol = Value; }
  Integer Row() const { return FRow; }
  void SetRow(Integer Value) { FRow = Value; }
  pantil::TPoint Coord() const { return FCoord; }
  void SetCoord(pantil::TPoint Value) { FCoord = Value; }
  // Not used by this class.
  Integer MaxHistory() const { return FMaxHistory; }
  void SetMaxHistory(Integer Value) { FMaxHistory = Value; }
  bool AdjustDroppedWidth() const { return FAdjustDroppedWidth; }
  void SetAdjustDroppedWidth(bool Value) { FAdjustDroppedWidth = Value; }
  // A change is sent to the window (EM_SETREADONLY) once it exists.
  bool ReadOnly() const { return FReadOnly; }
  void SetReadOnly(bool Value);
  // Not owned.
  TUVOGrid* GridControl() const { return FGridControl; }
  void SetGridControl(TUVOGrid* Value);

  // The list closing raises this OnCloseUp instead of the combo box's; the
  // list opening fits its width to the items.
  void WndProc(pantil::TMessage& Message) override;

  TNotifyEvent OnCloseUp;

 protected:
  // With a grid: Tab, Enter, Escape, Page Up, Page Down, End, Home and the
  // arrows, while the list is closed and Alt is not held, go to the grid's
  // key handling (with ComboKeyForwarding set) and stop there.
  void KeyDown(Word& Key, pantil::TShiftState Shift) override;
  // With a grid: typed characters and key releases go to the grid instead.
  void KeyPress(Char& Key) override;
  void KeyUp(Word& Key, pantil::TShiftState Shift) override;
  void Notification(TComponent* AComponent, TOperation Operation) override;

 private:
  void FitDroppedWidth();

  Integer FCol = 0;
  Integer FRow = 0;
  pantil::TPoint FCoord;
  Integer FMaxHistory = 20;
  bool FAdjustDroppedWidth = false;
  bool FReadOnly = false;
  TUVOGrid* FGridControl = nullptr;
};

// A combo box that keeps the texts entered in it, newest first, under the
// current user's key RootKey + "\" + KeyPath: "Count" (an integer) and
// "Item0", "Item1"... (strings).
class TUVOHistoryComboBox : public pantil::TComboBox {
 public:
  // MaxHistory 20.
  explicit TUVOHistoryComboBox(TComponent* AOwner);

  const String& KeyPath() const { return FKeyPath; }
  void SetKeyPath(const String& Value) { FKeyPath = Value; }
  const String& RootKey() const { return FRootKey; }
  void SetRootKey(const String& Value) { FRootKey = Value; }
  Integer MaxHistory() const { return FMaxHistory; }
  void SetMaxHistory(Integer Value) { FMaxHistory = Value; }

  // Replaces the items by the stored history; nothing is loaded when the
  // key cannot be opened or "Count" is no integer. An item of another data
  // type or a failed read raises ERegistryException naming the value.
  void LoadHistory();
  // Stores the items (values beyond them stay); nothing when the key cannot
  // be opened; a failed write raises ERegistryException.
  void SaveHistory();
  // Puts a non-empty Text at the top of the history (moving an equal item,
  // compared with case, and choosing it), keeps at most MaxHistory items
  // and saves.
  void UpdateHistory();
  // Text becomes the newest item (empty without items).
  void FillTextBox();

 private:
  String KeyName() const;

  String FKeyPath;
  String FRootKey;
  Integer FMaxHistory = 20;
};

}  // namespace uvobase
