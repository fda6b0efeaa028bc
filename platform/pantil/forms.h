// Forms, the application object and the screen. Application owns the message
// queue and the timers; every modal run (ShowModal, message boxes, input
// boxes, common dialogs) goes through one answering hook instead of waiting
// for a user, so nothing ever blocks.
//
// Application and Screen exist while the pantil package is started
// (pantil_PackageLoad); tests start it per test (testing::ApplicationScope).
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/pantil/controls.h"
#include "platform/pantil/forms_design.h"
#include "platform/rtl/clock.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/stringlist.h"

namespace pantil {

class TIcon;
class TTimer;

enum TCloseAction { caNone, caHide, caFree, caMinimize };
enum TFormStyle { fsNormal, fsMDIChild, fsMDIForm, fsStayOnTop };
enum TPosition {
  poDesigned,
  poDefault,
  poDefaultPosOnly,
  poDefaultSizeOnly,
  poScreenCenter,
  poDesktopCenter,
  poMainFormCenter,
  poOwnerFormCenter
};
enum TBorderIcon { biSystemMenu, biMinimize, biMaximize, biHelp };
using TBorderIcons = rtl::Set<TBorderIcon, 4>;
enum TWindowState { wsNormal, wsMinimized, wsMaximized };

using TCloseEvent = rtl::TEvent<void(TObject* Sender, TCloseAction& Action)>;
using TCloseQueryEvent = rtl::TEvent<void(TObject* Sender, bool& CanClose)>;

class TCustomForm : public TWinControl {
 public:
  // The form starts hidden, registered with Screen. Raises EInvalidOperation
  // when the class library is not started.
  explicit TCustomForm(TComponent* AOwner);
  // Runs OnDestroy first. It runs after a derived form's destructor, so a
  // form's own clean-up belongs in its destructor; OnDestroy is for others.
  ~TCustomForm() override;

  // Runs OnCreate; Application.CreateForm and CreateForm call it once the
  // derived form is fully built.
  void AfterConstruction();

  // Shows the form modally: OnShow, OnActivate, the messages queued so far
  // (what the form posted itself while showing), then the answering hook
  // decides (see SetModalAnswerer). The result is the answerer's when not
  // mrNone, else the ModalResult it left on the form (by clicking a button,
  // say), else mrCancel (the close box). OnCloseQuery and OnClose (caNone)
  // may refuse the result: the form is then asked again, as a user would try
  // again (unanswered: mrCancel the second time); a form that refuses ten
  // answers in a row raises EInvalidOperation rather than hang. Finally the
  // form is hidden (caFree: released). Raises EInvalidOperation "Cannot make
  // a visible window modal" for a visible form.
  virtual TModalResult ShowModal();
  TModalResult ModalResult() const { return modalResult_; }
  void SetModalResult(TModalResult Value) { modalResult_ = Value; }
  // Whether the form is running modally now.
  bool Modal() const { return modal_; }

  // Asks OnCloseQuery, then OnClose with caHide, and carries out the action
  // the handler leaves: caHide hides, caMinimize minimizes, caFree releases,
  // caNone keeps the form. Closing the main form terminates the application
  // instead. A modal form's Close only sets ModalResult to mrCancel.
  void Close();
  virtual bool CloseQuery();
  // Frees the form when the next messages are processed, so a handler of
  // the form may call it. For forms owned by a component or by nobody
  // (never for one held by a std::unique_ptr).
  void Release();

  // Shows the form and makes it the active form.
  void Show();
  // Makes a visible form the active form.
  void BringToFront();
  // Raises EInvalidOperation "Cannot focus a disabled or invisible window"
  // for a hidden or disabled form; else activates it.
  void SetFocus() override;

  // The control with the focus within the form. When the form is activated
  // without one, the first visible and enabled control with TabStop (child
  // order, depth first) takes it. OnExit and OnEnter run as the focus moves
  // while the form is active, and OnEnter for the ActiveControl when the
  // form is activated and the control had not entered yet.
  TWinControl* ActiveControl() const { return activeControl_; }
  // Raises EInvalidOperation "Cannot focus a disabled or invisible window"
  // for a control of another form or one that cannot take the focus.
  void SetActiveControl(TWinControl* Control);
  bool Active() const { return active_; }
  // Ends what the mouse started in the ActiveControl (a drag, a selection),
  // unless that control is Sender, by sending it WM_CANCELMODE.
  void SendCancelMode(TControl* Sender);

  bool KeyPreview() const { return keyPreview_; }
  void SetKeyPreview(bool Value) { keyPreview_ = Value; }
  TFormBorderStyle BorderStyle() const { return borderStyle_; }
  void SetBorderStyle(TFormBorderStyle Value) { borderStyle_ = Value; }
  TBorderIcons BorderIcons() const { return borderIcons_; }
  void SetBorderIcons(TBorderIcons Value) { borderIcons_ = Value; }
  // Applied when the form is shown: the centring positions move it.
  TPosition Position() const { return position_; }
  void SetPosition(TPosition Value) { position_ = Value; }
  TFormStyle FormStyle() const { return formStyle_; }
  void SetFormStyle(TFormStyle Value) { formStyle_ = Value; }
  TWindowState WindowState() const { return windowState_; }
  void SetWindowState(TWindowState Value) { windowState_ = Value; }
  // The help file of the form's help requests; stored only.
  const String& HelpFile() const { return helpFile_; }
  void SetHelpFile(const String& Value) { helpFile_ = Value; }

  // The text logged when a modal run of this form goes unanswered; boxes
  // override it with their kind, text and buttons.
  virtual String ModalQuestion() const;
  // The result an unanswered modal run takes: the ModalResult of the
  // form's default button (TButton with Default), else mrCancel.
  virtual TModalResult DefaultModalResult() const;

  TNotifyEvent OnCreate;
  TNotifyEvent OnDestroy;
  TNotifyEvent OnShow;
  TNotifyEvent OnHide;
  TNotifyEvent OnActivate;
  TNotifyEvent OnDeactivate;
  TCloseEvent OnClose;
  TCloseQueryEvent OnCloseQuery;

  // The designer attached to the form (forms_design.h); null when none.
  IDesignerHook* Designer() const { return designer_.get(); }
  void SetDesigner(const rtl::ComPtr<IDesignerHook>& Value) { designer_ = Value; }
  // The recording canvas the form paints on, in the form's font.
  TCanvas* Canvas();
  // Paints now: OnPaint, then the designer paints over it.
  void Repaint();
  // Marks the form for painting; Repaint clears the mark.
  void Invalidate() { invalid_ = true; }
  bool Invalidated() const { return invalid_; }
  TNotifyEvent OnPaint;
  TSystemMenu& SystemMenu() { return systemMenu_; }
  // A scrolling form keeps its outer size in a form file, another its client
  // size. The scroll positions are where the view of the client area starts.
  bool AutoScroll() const { return autoScroll_; }
  void SetAutoScroll(bool Value) { autoScroll_ = Value; }
  Integer HorzScrollPos() const { return horzScrollPos_; }
  void SetHorzScrollPos(Integer Value) { horzScrollPos_ = Value; }
  Integer VertScrollPos() const { return vertScrollPos_; }
  void SetVertScrollPos(Integer Value) { vertScrollPos_ = Value; }

 protected:
  void VisibleChanged() override;
  void WndProc(TMessage& Message) override;
  virtual void DoClose(TCloseAction& Action);
  virtual void DoShow();
  virtual void DoHide();
  virtual void Activate();
  virtual void Deactivate();

 private:
  friend class TScreen;
  friend class TControl;
  friend class TWinControl;
  void ApplyPosition();
  // Called by Screen when the form gains or loses the activation.
  void SetActive(bool Value);
  // Gives the focus to the ActiveControl, choosing the first control that
  // takes the focus when there is none, and runs its OnEnter once.
  void FocusActiveControl();
  // Control (and its children) left the form: it can no longer be the
  // ActiveControl.
  void ControlRemoved(const TControl* Control);
  // Offers an unhandled Return or Escape to the form's controls (CM_DIALOGKEY).
  bool DialogKey(Word Key);
  // The modal result an answer leaves, after OnCloseQuery and OnClose had
  // their say; mrNone when the form refused to close.
  TModalResult CloseModal(TModalResult Answer);

  TModalResult modalResult_ = mrNone;
  bool modal_ = false;
  bool active_ = false;
  bool keyPreview_ = false;
  TWinControl* activeControl_ = nullptr;
  // The control whose OnEnter ran last.
  TWinControl* entered_ = nullptr;
  TFormBorderStyle borderStyle_ = bsSizeable;
  TBorderIcons borderIcons_{biSystemMenu, biMinimize, biMaximize};
  TPosition position_ = poDesigned;
  TFormStyle formStyle_ = fsNormal;
  TWindowState windowState_ = wsNormal;
  String helpFile_;
  rtl::ComPtr<IDesignerHook> designer_;
  std::unique_ptr<TCanvas> canvas_;
  bool invalid_ = false;
  TSystemMenu systemMenu_;
  bool autoScroll_ = false;
  Integer horzScrollPos_ = 0;
  Integer vertScrollPos_ = 0;
};

class TForm : public TCustomForm {
 public:
  using TCustomForm::TCustomForm;
};

// A reusable group of controls placed on forms (or other frames).
class TFrame : public TWinControl {
 public:
  explicit TFrame(TComponent* AOwner);
};

// Creates a form of class T owned by AOwner and runs its OnCreate.
template <class T, class... Args>
T* CreateForm(TComponent* AOwner, Args&&... args) {
  T* form = new T(AOwner, std::forward<Args>(args)...);
  form->AfterConstruction();
  return form;
}

// The answering hook. An answerer sees every modal run (the form fully built
// and shown), may act on the form (tick a box, type into an edit, click a
// button) and returns the modal result (mrNone: whatever ModalResult the
// form now holds). Returns the previous answerer; an empty one restores the
// default: the form's DefaultModalResult, with the question logged.
using TModalAnswerer = std::function<TModalResult(TCustomForm& Form)>;
TModalAnswerer SetModalAnswerer(TModalAnswerer Answerer);

// Where unanswered questions and shown exceptions are logged, one line each;
// by default standard error. Returns the previous sink; an empty one
// restores standard error.
using TLogSink = std::function<void(const String& Line)>;
TLogSink SetLogSink(TLogSink Sink);
// Writes one line to the log sink.
void LogLine(const String& Line);

using TIdleEvent = rtl::TEvent<void(TObject* Sender, bool& Done)>;
using TExceptionEvent = rtl::TEvent<void(TObject* Sender, rtl::Exception* E)>;

// Help commands, with the Windows values.
inline constexpr Word HELP_CONTEXT = 0x0001;
inline constexpr Word HELP_QUIT = 0x0002;
inline constexpr Word HELP_INDEX = 0x0003;
inline constexpr Word HELP_CONTENTS = 0x0003;
inline constexpr Word HELP_HELPONHELP = 0x0004;
inline constexpr Word HELP_FINDER = 0x000B;
inline constexpr Word HELP_KEY = 0x0101;

// One help request the application made.
struct THelpRequest {
  String HelpFile;
  Word Command = 0;
  std::intptr_t Data = 0;
};

// Message-box flags and results, with the Windows values.
inline constexpr Cardinal MB_OK = 0x00000000;
inline constexpr Cardinal MB_OKCANCEL = 0x00000001;
inline constexpr Cardinal MB_ABORTRETRYIGNORE = 0x00000002;
inline constexpr Cardinal MB_YESNOCANCEL = 0x00000003;
inline constexpr Cardinal MB_YESNO = 0x00000004;
inline constexpr Cardinal MB_RETRYCANCEL = 0x00000005;
inline constexpr Cardinal MB_ICONHAND = 0x00000010;
inline constexpr Cardinal MB_ICONERROR = MB_ICONHAND;
inline constexpr Cardinal MB_ICONSTOP = MB_ICONHAND;
inline constexpr Cardinal MB_ICONQUESTION = 0x00000020;
inline constexpr Cardinal MB_ICONEXCLAMATION = 0x00000030;
inline constexpr Cardinal MB_ICONWARNING = MB_ICONEXCLAMATION;
inline constexpr Cardinal MB_ICONASTERISK = 0x00000040;
inline constexpr Cardinal MB_ICONINFORMATION = MB_ICONASTERISK;
inline constexpr Cardinal MB_DEFBUTTON1 = 0x00000000;
inline constexpr Cardinal MB_DEFBUTTON2 = 0x00000100;
inline constexpr Cardinal MB_DEFBUTTON3 = 0x00000200;
inline constexpr Integer IDOK = 1;
inline constexpr Integer IDCANCEL = 2;
inline constexpr Integer IDABORT = 3;
inline constexpr Integer IDRETRY = 4;
inline constexpr Integer IDIGNORE = 5;
inline constexpr Integer IDYES = 6;
inline constexpr Integer IDNO = 7;

class TApplication : public TComponent {
 public:
  explicit TApplication(TComponent* AOwner);
  ~TApplication() override;

  String ExeName() const;
  // The program's title; by default the executable's name without folder
  // and extension.
  const String& Title() const { return title_; }
  void SetTitle(const String& Value) { title_ = Value; }
  // The first form created with CreateForm, unless set otherwise.
  TCustomForm* MainForm() const { return mainForm_; }
  void SetMainForm(TCustomForm* Value);
  // Creates a form of class T owned by the application, runs its OnCreate,
  // makes it the main form when there is none yet and stores it in Reference.
  template <class T>
  void CreateForm(T*& Reference) {
    Reference = new T(this);
    Reference->AfterConstruction();
    if (!mainForm_) SetMainForm(Reference);
  }

  // Help: requests are recorded in HelpRequests (no help viewer runs).
  // HelpContext is HelpCommand(HELP_CONTEXT, Context). Without a HelpFile
  // nothing is recorded and the result is false.
  const String& HelpFile() const { return helpFile_; }
  void SetHelpFile(const String& Value) { helpFile_ = Value; }
  bool HelpContext(std::intptr_t Context);
  bool HelpCommand(Word Command, std::intptr_t Data);
  const std::vector<THelpRequest>& HelpRequests() const { return helpRequests_; }

  // Inside a catch block: hands the exception being handled to OnException,
  // else to ShowException; EAbort is dropped silently. Exceptions that are
  // no rtl::Exception are shown with their what() text.
  void HandleException(TObject* Sender);
  // The default display: logged, then shown as an error box through the
  // answering hook.
  void ShowException(const rtl::Exception& E);
  // Shows a message box built as a message dialog (see dialogs.h) and returns
  // IDOK, IDCANCEL, IDYES... Flags: one of MB_OK... MB_RETRYCANCEL, an icon,
  // a default button. An empty Caption takes the application's Title.
  Integer MessageBox(const String& Text, const String& Caption, Cardinal Flags = MB_OK);

  // Milliseconds the mouse rests on a control before its hint shows (500),
  // and a hint stays by default (2500).
  Integer HintPause() const { return hintPause_; }
  void SetHintPause(Integer Value) { hintPause_ = Value; }
  Integer HintHidePause() const { return hintHidePause_; }
  void SetHintHidePause(Integer Value) { hintHidePause_ = Value; }

  // The system beeps counted (Beep), as no speaker sounds.
  Integer BeepCount() const { return beepCount_; }

  // Posts WM_QUIT; Terminated turns true when it is processed.
  void Terminate();
  bool Terminated() const { return terminated_; }

  // Handles the messages queued when it starts (a handler that posts again
  // is served by the next call; released forms are freed), then fires the
  // timers due by the tick count.
  void ProcessMessages();
  // Handles one queued message, or when there is none fires due timers and
  // runs OnIdle.
  void HandleMessage();
  // The program's message loop: shows the main form (which activates it),
  // then handles messages until Terminated, resting a little whenever the
  // queue is empty. An exception raised while showing the form or handling
  // a message goes to HandleException and the loop goes on.
  void Run();

  // The timer clock in milliseconds. ProcessMessages and HandleMessage move
  // it by the tick count's progress since they last read it (rtl::Clock; a
  // newly installed clock only gives a first reading) and fire each due
  // timer once (missed intervals coalesce, as timer messages do).
  // AdvanceTime moves it by Milliseconds and fires every due time in order
  // (ties in the timers' creation order), re-arming each timer as it fires.
  // A test that uses both pins the tick count (testing::PinnedClock) so that
  // processing messages does not move the clock by real time.
  rtl::Int64 TimerClock() const { return clock_; }
  void AdvanceTime(rtl::Cardinal Milliseconds);

  TIdleEvent OnIdle;
  TExceptionEvent OnException;

  // The message queue and window handles, for messages.h.
  HWND RegisterWindow(std::function<void(TMessage&)> WndProc);
  void UnregisterWindow(HWND Handle);
  bool PostMessage(HWND Handle, UINT Msg, WPARAM WParam, LPARAM LParam);
  LRESULT SendMessage(HWND Handle, UINT Msg, WPARAM WParam, LPARAM LParam);
  bool IsWindow(HWND Handle) const;

  // For TTimer.
  void RegisterTimer(TTimer* Timer);
  void UnregisterTimer(TTimer* Timer);
  void ArmTimer(TTimer* Timer);

  // The program's icon, which its windows and about box show; empty until
  // the program loads one (there are no icon resources to take it from).
  TIcon* Icon() const { return icon_.get(); }
  void SetIcon(const TIcon& Value);

 protected:
  void Notification(TComponent* AComponent, rtl::TOperation Operation) override;

 private:
  struct TQueuedMessage {
    HWND Handle = 0;
    TMessage Message;
  };
  struct TTimerSlot {
    TTimer* Timer = nullptr;
    rtl::UInt64 Serial = 0;
    rtl::Int64 Due = 0;
    bool Armed = false;
  };
  bool ProcessMessage();
  void Deliver(HWND Handle, TMessage& Message);
  // Moves the timer clock to Target, firing the timers due by then.
  void FireTimersAt(rtl::Int64 Target, bool EveryDueTime);
  void FireTimer(TTimer* Timer);
  // Moves the timer clock by the tick count's progress since the last
  // reading (none after the process's clock was replaced).
  void SyncTickClock();
  TTimerSlot* FindTimer(const TTimer* Timer);
  TTimerSlot* NextDueTimer(rtl::Int64 Limit);

  String title_;
  String helpFile_;
  TCustomForm* mainForm_ = nullptr;
  std::vector<THelpRequest> helpRequests_;
  bool terminated_ = false;
  Integer hintPause_ = 500;
  Integer hintHidePause_ = 2500;
  Integer beepCount_ = 0;
  friend void Beep();

  mutable std::mutex queueLock_;
  std::deque<TQueuedMessage> queue_;
  // Shared, so a window procedure that frees its control (and with it the
  // registration) finishes running.
  std::unordered_map<HWND, std::shared_ptr<std::function<void(TMessage&)>>> windows_;
  HWND nextHandle_ = 0x10000;

  std::vector<TTimerSlot> timers_;
  rtl::UInt64 timerSerial_ = 0;
  rtl::Int64 clock_ = 0;
  const rtl::Clock* tickSource_ = nullptr;
  rtl::Cardinal lastTick_ = 0;
  std::unique_ptr<TIcon> icon_;
};

class TScreen : public TComponent {
 public:
  explicit TScreen(TComponent* AOwner);
  ~TScreen() override;

  // The cursor shown over the whole application; a caller that changes it
  // saves the old value and restores it.
  TCursor Cursor() const { return cursor_; }
  void SetCursor(TCursor Value) { cursor_ = Value; }

  // A fixed screen: 1920 x 1080 at 96 dots per inch, the work area leaving
  // 40 pixels for a task bar at the bottom.
  Integer PixelsPerInch() const { return 96; }
  Integer Width() const { return 1920; }
  Integer Height() const { return 1080; }
  TRect WorkAreaRect() const { return Rect(0, 0, 1920, 1040); }

  // The forms in creation order.
  Integer FormCount() const { return static_cast<Integer>(forms_.size()); }
  // Raises EListError "List index out of bounds (<Index>)" outside 0..FormCount-1.
  TCustomForm* Forms(Integer Index) const;
  // The form shown or activated last that is still visible; null when none.
  TCustomForm* ActiveForm() const { return activeForm_; }
  TWinControl* ActiveControl() const;

  // The names of the installed fonts, sorted.
  rtl::TStrings* Fonts();

  // For TCustomForm.
  void AddForm(TCustomForm* Form);
  void RemoveForm(TCustomForm* Form);
  void SetActiveForm(TCustomForm* Form);
  // The visible form activated most recently, other than Except.
  TCustomForm* LastVisibleForm(const TCustomForm* Except) const;

  // Runs after the control with the focus changed: another control of the
  // active form, or another form activated.
  TNotifyEvent OnActiveControlChange;
  // For TCustomForm: runs OnActiveControlChange when ActiveControl is not
  // the one it last reported.
  void ActiveControlMayHaveChanged();

 private:
  TCursor cursor_ = crDefault;
  std::vector<TCustomForm*> forms_;
  // Forms in activation order, the latest last.
  std::vector<TCustomForm*> activations_;
  TCustomForm* activeForm_ = nullptr;
  std::unique_ptr<rtl::TStringList> fonts_;
  TWinControl* reportedActiveControl_ = nullptr;
};

// Exist while the pantil package is started; null otherwise.
extern TApplication* Application;
extern TScreen* Screen;

// The system beep: counted by Application (nothing without it).
void Beep();

// The system's metrics, as the fixed screen has them: the width of a
// vertical scroll bar, the height of a horizontal one and of a vertical one's
// arrow, 17 pixels; a window border's height, 1 pixel.
inline constexpr Integer SM_CXVSCROLL = 2;
inline constexpr Integer SM_CYHSCROLL = 3;
inline constexpr Integer SM_CYBORDER = 6;
inline constexpr Integer SM_CYVSCROLL = 20;
// The frames and captions of windows: a caption 22 pixels high (a tool
// window's 16), a sizing frame 4 pixels wide and a dialog frame 3. Any other
// index answers 0.
inline constexpr Integer SM_CYCAPTION = 4;
inline constexpr Integer SM_CXDLGFRAME = 7;
inline constexpr Integer SM_CYDLGFRAME = 8;
inline constexpr Integer SM_CXFRAME = 32;
inline constexpr Integer SM_CYFRAME = 33;
inline constexpr Integer SM_CYSMCAPTION = 51;
Integer GetSystemMetrics(Integer Index);

// The unit's start-up (creates Application and Screen) and shutdown (frees
// them, and with Application the forms and components it owns).
void InitializeForms();
void FinalizeForms();

}  // namespace pantil
