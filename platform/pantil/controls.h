// Controls: the visual components placed on forms. A TControl has bounds in
// its parent's client coordinates, alignment, visibility, text, font, colour
// and mouse events; a TWinControl can hold child controls, has a window handle
// (an integer, issued on demand) that messages reach, takes the keyboard focus
// and has key events. Nothing is drawn on a screen: sizes and positions are
// numbers tests can read, and input is simulated by the Simulate* calls.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "platform/pantil/graphics_canvas.h"
#include "platform/pantil/graphics_colors.h"
#include "platform/pantil/graphics_fonts.h"
#include "platform/pantil/graphics_geometry.h"
#include "platform/pantil/messages.h"
#include "platform/rtl/classes.h"
#include "platform/rtl/events.h"
#include "platform/rtl/system.h"

namespace pantil {

using rtl::Cardinal;
using rtl::Char;
using rtl::Integer;
using rtl::String;
using rtl::TComponent;
using rtl::TNotifyEvent;
using rtl::TObject;
using rtl::Word;

class TBasicAction;
class TControl;
class TControlActionLink;
class TPopupMenu;
class TWinControl;
class TCustomForm;

enum TAlign { alNone, alTop, alBottom, alLeft, alRight, alClient, alCustom };
enum TDragKind { dkDrag, dkDock };
enum TDragMode { dmManual, dmAutomatic };
enum TFormBorderStyle { bsNone, bsSingle, bsSizeable, bsDialog, bsToolWindow, bsSizeToolWin };
// The border of a control other than a form: bsNone or bsSingle.
using TBorderStyle = TFormBorderStyle;
enum TAnchorKind { akLeft, akTop, akRight, akBottom };
using TAnchors = rtl::Set<TAnchorKind, 4>;

enum TShiftStateItem { ssShift, ssAlt, ssCtrl, ssLeft, ssRight, ssMiddle, ssDouble };
using TShiftState = rtl::Set<TShiftStateItem, 8>;
enum TMouseButton { mbLeft, mbRight, mbMiddle };

// What a hint window shows when the mouse rests on a control. A CM_HINTSHOW
// handler may change any of it (or refuse the hint).
struct THintInfo {
  TControl* HintControl = nullptr;
  // The mouse, in HintControl's client coordinates.
  TPoint CursorPos;
  // The hint stays while the mouse stays within it (HintControl's client
  // coordinates); moving out of it asks for a new hint.
  TRect CursorRect;
  // The hint window's top-left corner on the screen.
  TPoint HintPos;
  // Milliseconds until the hint hides; below 1: not by time, only when the
  // mouse leaves CursorRect.
  rtl::Integer HideTimeout = 0;
  rtl::String HintStr;
};

// The part of a hint before the first "|" (the whole hint when it has none)
// shows in the hint window; the part after it is the long hint, for a
// status bar.
rtl::String GetShortHint(const rtl::String& Hint);
rtl::String GetLongHint(const rtl::String& Hint);

// Which scroll bars a scrolling control (a grid, a memo) shows.
enum TScrollStyle { ssNone, ssHorizontal, ssVertical, ssBoth };

using TCursor = std::int16_t;
inline constexpr TCursor crDefault = 0;
inline constexpr TCursor crNone = -1;
inline constexpr TCursor crArrow = -2;
inline constexpr TCursor crCross = -3;
inline constexpr TCursor crIBeam = -4;
inline constexpr TCursor crSizeNESW = -6;
inline constexpr TCursor crSizeNS = -7;
inline constexpr TCursor crSizeNWSE = -8;
inline constexpr TCursor crSizeWE = -9;
inline constexpr TCursor crUpArrow = -10;
inline constexpr TCursor crHourGlass = -11;
inline constexpr TCursor crDrag = -12;
inline constexpr TCursor crNoDrop = -13;
inline constexpr TCursor crHSplit = -14;
inline constexpr TCursor crVSplit = -15;
inline constexpr TCursor crMultiDrag = -16;
inline constexpr TCursor crSQLWait = -17;
inline constexpr TCursor crNo = -18;
inline constexpr TCursor crAppStart = -19;
inline constexpr TCursor crHelp = -20;
inline constexpr TCursor crHandPoint = -21;
inline constexpr TCursor crSizeAll = -22;

using TModalResult = Integer;
inline constexpr TModalResult mrNone = 0;
inline constexpr TModalResult mrOk = 1;
inline constexpr TModalResult mrCancel = 2;
inline constexpr TModalResult mrAbort = 3;
inline constexpr TModalResult mrRetry = 4;
inline constexpr TModalResult mrIgnore = 5;
inline constexpr TModalResult mrYes = 6;
inline constexpr TModalResult mrNo = 7;
inline constexpr TModalResult mrAll = 8;
inline constexpr TModalResult mrNoToAll = 9;
inline constexpr TModalResult mrYesToAll = 10;
inline constexpr TModalResult mrClose = 11;

// Virtual-key codes, with the Windows values; letters and digits are their
// upper-case ASCII codes.
inline constexpr Word VK_BACK = 8;
inline constexpr Word VK_TAB = 9;
inline constexpr Word VK_RETURN = 13;
inline constexpr Word VK_SHIFT = 16;
inline constexpr Word VK_CONTROL = 17;
inline constexpr Word VK_MENU = 18;
inline constexpr Word VK_ESCAPE = 27;
inline constexpr Word VK_SPACE = 32;
inline constexpr Word VK_PRIOR = 33;
inline constexpr Word VK_NEXT = 34;
inline constexpr Word VK_END = 35;
inline constexpr Word VK_HOME = 36;
inline constexpr Word VK_LEFT = 37;
inline constexpr Word VK_UP = 38;
inline constexpr Word VK_RIGHT = 39;
inline constexpr Word VK_DOWN = 40;
inline constexpr Word VK_INSERT = 45;
inline constexpr Word VK_DELETE = 46;
inline constexpr Word VK_APPS = 93;
inline constexpr Word VK_F1 = 112;
inline constexpr Word VK_F2 = 113;
inline constexpr Word VK_F3 = 114;
inline constexpr Word VK_F4 = 115;
inline constexpr Word VK_F5 = 116;
inline constexpr Word VK_F6 = 117;
inline constexpr Word VK_F7 = 118;
inline constexpr Word VK_F8 = 119;
inline constexpr Word VK_F9 = 120;
inline constexpr Word VK_F10 = 121;
inline constexpr Word VK_F11 = 122;
inline constexpr Word VK_F12 = 123;

using TKeyEvent = rtl::TEvent<void(TObject* Sender, Word& Key, TShiftState Shift)>;
using TKeyPressEvent = rtl::TEvent<void(TObject* Sender, Char& Key)>;
using TMouseEvent = rtl::TEvent<void(TObject* Sender, TMouseButton Button, TShiftState Shift, Integer X, Integer Y)>;
using TMouseMoveEvent = rtl::TEvent<void(TObject* Sender, TShiftState Shift, Integer X, Integer Y)>;
// Docking: Source was dropped on the site at client point (X, Y); Client
// asks to leave the site for NewTarget (null: to float); a docking ended on
// Target (null: floating).
using TDockDropEvent = rtl::TEvent<void(TObject* Sender, TControl* Source, Integer X, Integer Y)>;
using TUnDockEvent = rtl::TEvent<void(TObject* Sender, TControl* Client, TWinControl* NewTarget, bool& Allow)>;
using TEndDragEvent = rtl::TEvent<void(TObject* Sender, TObject* Target, Integer X, Integer Y)>;
// Dragging (controls_drag.h): the source may make its own drag object as the
// drag starts; a control under the mouse says whether it accepts the drag
// object Source and takes its drop.
class TDragObject;
enum TDragState { dsDragEnter, dsDragLeave, dsDragMove };
using TStartDragEvent = rtl::TEvent<void(TObject* Sender, TDragObject*& DragObject)>;
using TDragOverEvent =
    rtl::TEvent<void(TObject* Sender, TObject* Source, Integer X, Integer Y, TDragState State, bool& Accept)>;
using TDragDropEvent = rtl::TEvent<void(TObject* Sender, TObject* Source, Integer X, Integer Y)>;
// Docking by dragging (controls_dockdrag.h): the control may make its own
// dock-drag object as the drag starts; a dock site under the mouse says
// whether it takes the control (Accept starts true).
class TDragDockObject;
using TStartDockEvent = rtl::TEvent<void(TObject* Sender, TDragDockObject*& DragObject)>;
using TDockOverEvent =
    rtl::TEvent<void(TObject* Sender, TDragDockObject* Source, Integer X, Integer Y, TDragState State, bool& Accept)>;

// The limits of a control's size, which every change of its bounds keeps;
// 0 sets no limit. Changing a limit applies it to the control at once.
class TSizeConstraints {
 public:
  explicit TSizeConstraints(TControl& Control) : control_(Control) {}

  Integer MinWidth() const { return minWidth_; }
  Integer MinHeight() const { return minHeight_; }
  Integer MaxWidth() const { return maxWidth_; }
  Integer MaxHeight() const { return maxHeight_; }
  void SetMinWidth(Integer Value);
  void SetMinHeight(Integer Value);
  void SetMaxWidth(Integer Value);
  void SetMaxHeight(Integer Value);

  // Width and Height brought within the limits (a maximum below the
  // minimum yields to it).
  Integer ConstrainWidth(Integer Width) const;
  Integer ConstrainHeight(Integer Height) const;

 private:
  void Apply();

  TControl& control_;
  Integer minWidth_ = 0;
  Integer minHeight_ = 0;
  Integer maxWidth_ = 0;
  Integer maxHeight_ = 0;
};

class TControl : public TComponent {
 public:
  explicit TControl(TComponent* AOwner);
  ~TControl() override;

  // The control this one sits in; null for a form or a control not placed
  // yet. Setting it moves the control to the end of the new parent's list.
  TWinControl* Parent() const { return parent_; }
  virtual void SetParent(TWinControl* AParent);

  Integer Left() const { return left_; }
  Integer Top() const { return top_; }
  Integer Width() const { return width_; }
  Integer Height() const { return height_; }
  void SetLeft(Integer Value);
  void SetTop(Integer Value);
  void SetWidth(Integer Value);
  void SetHeight(Integer Value);
  // Moves and sizes in one step; OnResize fires when the size changed, and
  // the parent realigns its aligned children.
  virtual void SetBounds(Integer ALeft, Integer ATop, Integer AWidth, Integer AHeight);
  TRect BoundsRect() const { return Bounds(left_, top_, width_, height_); }
  void SetBoundsRect(const TRect& Value);

  // Controls have no frame: the client area is the whole control.
  Integer ClientWidth() const { return width_; }
  Integer ClientHeight() const { return height_; }
  void SetClientWidth(Integer Value);
  void SetClientHeight(Integer Value);
  TRect ClientRect() const { return Rect(0, 0, width_, height_); }
  // The screen position of the client area's top-left corner: the sum of the
  // offsets up the parent chain (a form's offsets are screen positions).
  TPoint ClientOrigin() const;
  TPoint ClientToScreen(const TPoint& Point) const;
  TPoint ScreenToClient(const TPoint& Point) const;

  TSizeConstraints& Constraints() { return constraints_; }
  const TSizeConstraints& Constraints() const { return constraints_; }

  TAlign Align() const { return align_; }
  void SetAlign(TAlign Value);
  // Kept for the callers that set them; realignment uses only Align.
  TAnchors Anchors() const { return anchors_; }
  void SetAnchors(TAnchors Value) { anchors_ = Value; }

  bool Visible() const { return visible_; }
  virtual void SetVisible(bool Value);
  void Show() { SetVisible(true); }
  void Hide() { SetVisible(false); }
  // Visible here and in every parent.
  bool Showing() const;

  bool Enabled() const { return enabled_; }
  virtual void SetEnabled(bool Value);

  // Caption and Text are the same text, as a window has one text.
  const String& Caption() const { return text_; }
  void SetCaption(const String& Value) { SetText(Value); }
  const String& Text() const { return text_; }
  void SetText(const String& Value);

  // The control's own font, created with the control; SetFont copies Value.
  TFont* Font() const { return font_.get(); }
  void SetFont(const TFont& Value);
  TColor Color() const { return color_; }
  void SetColor(TColor Value);
  TCursor Cursor() const { return cursor_; }
  void SetCursor(TCursor Value) { cursor_ = Value; }

  const String& Hint() const { return hint_; }
  void SetHint(const String& Value) { hint_ = Value; }
  // With ParentShowHint (the default) a control shows hints exactly when its
  // parent does; setting ShowHint switches ParentShowHint off.
  bool ShowHint() const;
  void SetShowHint(bool Value);
  bool ParentShowHint() const { return parentShowHint_; }
  void SetParentShowHint(bool Value) { parentShowHint_ = Value; }
  Integer HelpContext() const { return helpContext_; }
  void SetHelpContext(Integer Value) { helpContext_ = Value; }
  // The menu the context-menu message (a right click or the menu key) pops
  // up; not owned, forgotten when it is freed.
  TPopupMenu* PopupMenu() const { return popupMenu_; }
  void SetPopupMenu(TPopupMenu* Value);

  // Delivers the message to WndProc at once and returns its result.
  LRESULT Perform(UINT Msg, WPARAM WParam, LPARAM LParam);
  // The message entry point; overrides handle what they know and pass the
  // rest to the inherited WndProc.
  virtual void WndProc(TMessage& Message);

  // The action the control follows: linking gives the control the action's
  // caption, enabled state, visibility and hint, which then follow the
  // action's changes while they equal the action's; a click runs the action
  // when OnClick is not set. Null unlinks.
  TBasicAction* Action() const;
  void SetAction(TBasicAction* Value);

  // Runs the click behaviour (OnClick, else the action; a button also sets
  // its form's ModalResult).
  virtual void Click();
  virtual void DblClick();

  // Simulated input, delivered as a message loop delivers real input: an
  // exception in a handler goes to Application.HandleException, and input to
  // a control that is disabled, or hidden or on a disabled or hidden parent
  // (the form itself need not be shown) does nothing.
  //
  // SimulateClick: a press and release of the left button in the middle of
  // the control (the click runs on the release, before OnMouseUp).
  void SimulateClick();
  void SimulateDblClick();
  // One mouse message at client position X, Y. Moves and releases reach the
  // control that captured the mouse also while it is hidden.
  void SimulateMouseDown(TMouseButton Button, TShiftState Shift, Integer X, Integer Y);
  void SimulateMouseMove(TShiftState Shift, Integer X, Integer Y);
  void SimulateMouseUp(TMouseButton Button, TShiftState Shift, Integer X, Integer Y);
  // A double click of the left button at client position X, Y: press,
  // release, the double-click message and a second release.
  void SimulateMouseDblClick(TShiftState Shift, Integer X, Integer Y);
  // The mouse moves onto the control, or off it (CM_MOUSEENTER, CM_MOUSELEAVE).
  void SimulateMouseEnter();
  void SimulateMouseLeave();
  // The hint that shows when the mouse rests on the control at client
  // position Pos; none when the control refuses it or its text is empty.
  // It is the hint of the nearest control, this one or a parent, that shows
  // hints (none when none does): the hint info starts with that control,
  // the position in its client coordinates, its client rectangle as the
  // cursor rectangle, the hint window 20 pixels (the cursor's height) below
  // the mouse on the screen, Application's HintHidePause, and the first
  // non-empty Hint up the parent chain (its part before "|"), and goes to
  // that control in a CM_HINTSHOW.
  std::optional<THintInfo> SimulateHint(TPoint Pos);

  TNotifyEvent OnClick;
  TNotifyEvent OnDblClick;
  TNotifyEvent OnResize;
  TMouseEvent OnMouseDown;
  TMouseMoveEvent OnMouseMove;
  TMouseEvent OnMouseUp;

  // Docking. A control with DragKind dkDock may be docked into a windowed
  // control that is a dock site: ManualDock makes it a child of the site,
  // aligned as asked (after the site it leaves heard OnUnDock and agreed,
  // and then the new site hears OnDockDrop); ManualFloat takes it out to
  // float at the given screen rectangle. Both end with OnEndDock, whose
  // Target is the new site (null when floating). HostDockSite is the site
  // the control is docked in.
  TDragKind DragKind() const { return dragKind_; }
  void SetDragKind(TDragKind Value) { dragKind_ = Value; }
  TDragMode DragMode() const { return dragMode_; }
  void SetDragMode(TDragMode Value) { dragMode_ = Value; }
  TWinControl* HostDockSite() const { return parent_ == hostDockSite_ ? hostDockSite_ : nullptr; }
  bool ManualDock(TWinControl* NewDockSite, TControl* DropControl = nullptr, TAlign ControlSide = alNone);
  bool ManualFloat(const TRect& ScreenPos);

  TEndDragEvent OnEndDock;
  TStartDockEvent OnStartDock;

  // Dragging (see SimulateDrag): a drag starts with OnStartDrag and ends
  // with OnEndDrag, whose Target is the control that took the drop (null
  // when none did); controls under the mouse hear OnDragOver and, when
  // they accept, OnDragDrop.
  TStartDragEvent OnStartDrag;
  TDragOverEvent OnDragOver;
  TDragDropEvent OnDragDrop;
  TEndDragEvent OnEndDrag;

  // Sets or clears the designing state of the control and, with
  // SetChildren, of the controls it owns and theirs: the messages of a
  // control in that state go to its form's designer first (forms_design.h).
  void SetDesigning(bool Value, bool SetChildren = true);

 protected:
  // The link SetAction makes; a class whose controls show more of an action
  // (a tool button's check and image) makes its own.
  virtual std::unique_ptr<TControlActionLink> CreateActionLink();

  virtual void Resize();
  virtual void MouseDown(TMouseButton Button, TShiftState Shift, Integer X, Integer Y);
  virtual void MouseMove(TShiftState Shift, Integer X, Integer Y);
  virtual void MouseUp(TMouseButton Button, TShiftState Shift, Integer X, Integer Y);
  // What a click of the left button (down and up inside the control) does;
  // Click by default, a check box toggles.
  virtual void UserClick() { Click(); }
  // Called after the property changed.
  virtual void VisibleChanged() {}
  virtual void EnabledChanged() {}
  virtual void TextChanged() {}
  virtual void FontChanged() {}
  // For a constructor of a control that starts hidden (a form).
  void StartHidden() { visible_ = false; }
  void Notification(TComponent* AComponent, rtl::TOperation Operation) override;
  // The context-menu message (sent when the right button is released): pops
  // PopupMenu up at the message's screen point, or at the client area's
  // corner when the keyboard asked (-1, -1); a control without one passes
  // the message to its parent. The result is 1 when a menu showed.
  virtual void WMContextMenu(TMessage& Message);
  // Asks the parent to realign its children after this control's bounds,
  // alignment or visibility changed.
  void RequestAlign();
  // Runs Action as simulated input is delivered (see SimulateClick): not at
  // all when the control does not take input, and an exception goes to
  // Application.HandleException. For the Simulate* calls of controls whose
  // input is more than a mouse click or a key (choosing an item, a tab).
  void SimulateInput(const std::function<void()>& Action);

 private:
  friend class TWinControl;
  // Sets the bounds without asking the parent to realign, as the parent's
  // realignment itself does.
  void UpdateBounds(Integer ALeft, Integer ATop, Integer AWidth, Integer AHeight);
  void MouseMessage(TMessage& Message);
  // Delivers simulated input as the message loop delivers real input: an
  // exception goes to Application.HandleException. False when the control
  // did not survive the message.
  bool Input(UINT Msg, WPARAM WParam, LPARAM LParam);

  TWinControl* parent_ = nullptr;
  Integer left_ = 0;
  Integer top_ = 0;
  Integer width_ = 0;
  Integer height_ = 0;
  TSizeConstraints constraints_{*this};
  TAlign align_ = alNone;
  TAnchors anchors_{akLeft, akTop};
  bool visible_ = true;
  bool enabled_ = true;
  String text_;
  std::unique_ptr<TFont> font_;
  TColor color_;
  TCursor cursor_ = crDefault;
  String hint_;
  bool showHint_ = false;
  bool parentShowHint_ = true;
  Integer helpContext_ = 0;
  TPopupMenu* popupMenu_ = nullptr;
  std::unique_ptr<TControlActionLink> actionLink_;
  // Left button pressed inside the control and not yet released.
  bool clicking_ = false;
  // Expires with the control, so simulated input stops when a handler
  // frees the control it was sent to.
  std::shared_ptr<TControl*> life_;
  TDragKind dragKind_ = dkDrag;
  TDragMode dragMode_ = dmManual;
  TWinControl* hostDockSite_ = nullptr;
  // Asks the site it is docked in to let it go; false when refused.
  bool LeaveDockSite(TWinControl* NewTarget);
};

// A control that holds child controls, has a window handle and takes the
// keyboard focus. Freeing it frees the child controls it still holds, as a
// window takes its child windows with it.
class TWinControl : public TControl {
 public:
  explicit TWinControl(TComponent* AOwner);
  ~TWinControl() override;

  // The child controls in the order they were placed.
  Integer ControlCount() const { return static_cast<Integer>(controls_.size()); }
  // Raises EListError "List index out of bounds (<Index>)" outside 0..ControlCount-1.
  TControl* Controls(Integer Index) const;
  // Places AControl in this control (as AControl->SetParent(this)).
  void InsertControl(TControl* AControl);
  void RemoveControl(TControl* AControl);
  bool ContainsControl(const TControl* AControl) const;

  // The window handle, issued by Application's queue the first time it is
  // needed and withdrawn when the control is freed.
  HWND Handle();
  bool HandleAllocated() const { return handle_ != 0; }
  void HandleNeeded() { Handle(); }

  // Lays out the aligned children again: top, bottom, left and right ones
  // take strips off the client area in that order, then client-aligned ones
  // fill what is left. Within a group the controls stack in the order of
  // their current positions (top ones by Top, bottom ones from the bottom
  // up...), ties in child order; so a control moved above another stays
  // above it. Invisible children take no room.
  void Realign();
  // Brackets a batch of changes so the children are laid out once, at the
  // outermost EnableAlign.
  void DisableAlign();
  void EnableAlign();

  // Whether the control takes part in focus moves (a form's first focus).
  bool TabStop() const { return tabStop_; }
  void SetTabStop(bool Value) { tabStop_ = Value; }
  // Keyboard focus, within the control's form: the form's ActiveControl,
  // focused while the form is active. CanFocus: the control and its parents
  // up to the form are visible and enabled.
  virtual bool CanFocus() const;
  // Virtual for controls that hand their focus to a part of theirs (a
  // grid to its in-place editor).
  virtual bool Focused() const;
  // Raises EInvalidOperation "Cannot focus a disabled or invisible window"
  // when CanFocus is false.
  virtual void SetFocus();

  // Simulated keyboard input to this control (see SimulateClick): key down,
  // then the character the key types (if any: Return, Escape, Backspace,
  // Tab, Space, digits and letters, lower case unless Shift is held), then
  // key up. A form with KeyPreview sees each first. Ctrl and Alt combinations
  // type nothing; Alt sends the system-key messages. A Return or Escape that
  // no handler zeroed goes to the form's Default or Cancel button.
  void SimulateKey(Word Key, TShiftState Shift = {});
  // One typed character (a WM_CHAR alone), for text no key produces.
  void SimulateKeyPress(Char Key);

  void WndProc(TMessage& Message) override;

  TNotifyEvent OnEnter;
  TNotifyEvent OnExit;
  TKeyEvent OnKeyDown;
  TKeyPressEvent OnKeyPress;
  TKeyEvent OnKeyUp;

  // Whether controls may be docked into this one (see TControl::ManualDock).
  bool DockSite() const { return dockSite_; }
  void SetDockSite(bool Value) { dockSite_ = Value; }
  TDockDropEvent OnDockDrop;
  TUnDockEvent OnUnDock;
  TDockOverEvent OnDockOver;

 protected:
  // Key handling: the form's preview first, then the control's event. A
  // handler that sets Key to 0 stops the key.
  virtual void KeyDown(Word& Key, TShiftState Shift);
  virtual void KeyPress(Char& Key);
  virtual void KeyUp(Word& Key, TShiftState Shift);
  // Focus arrived or left (OnEnter/OnExit).
  virtual void DoEnter();
  virtual void DoExit();
  void Resize() override;
  // Lays out the aligned children within Rect, narrowing it as they take
  // room; Realign passes the client rectangle.
  virtual void AlignControls(TRect& Rect);

 private:
  friend class TControl;
  friend class TCustomForm;
  void KeyMessage(TMessage& Message);

  std::vector<TControl*> controls_;
  HWND handle_ = 0;
  bool tabStop_ = false;
  Integer alignDisabled_ = 0;
  bool aligning_ = false;
  bool dockSite_ = false;
};

// A windowed control that paints itself on a canvas.
class TCustomControl : public TWinControl {
 public:
  explicit TCustomControl(TComponent* AOwner);
  ~TCustomControl() override;

  // The recording canvas Paint draws on.
  TCanvas* Canvas();
  // Paints now: Paint on the canvas, which starts in the control's font.
  void Repaint();
  // Marks the control for painting at the next Update.
  void Invalidate() { invalid_ = true; }
  // Paints if invalid.
  void Update();

 protected:
  virtual void Paint() {}

 private:
  std::unique_ptr<TCanvas> canvas_;
  bool invalid_ = false;
};

// A control without a window: labels, shapes, images.
class TGraphicControl : public TControl {
 public:
  explicit TGraphicControl(TComponent* AOwner);
  ~TGraphicControl() override;

  TCanvas* Canvas();
  void Repaint();

 protected:
  virtual void Paint() {}

 private:
  std::unique_ptr<TCanvas> canvas_;
};

// The form the control sits on (itself for a form); null when none.
TCustomForm* GetParentForm(const TControl* Control);

// The control that captured the mouse, as a drag does until the button is
// released; null when none. A freed control gives the capture up.
TControl* GetCaptureControl();
void SetCaptureControl(TControl* Control);
// The Shift, Ctrl and Alt keys held now.
TShiftState GetShiftState();

}  // namespace pantil
