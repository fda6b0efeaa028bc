/*
 * Swaps the screen cursor for the hourglass and drives one small window whose fixed controls are
 * built once, hidden, and later found by name. ProgressBar and BulletMess switch that window
 * between its two views, each removing the loose labels and hiding the other's controls; they come
 * before SetProgress and SetCurrBullet, which only update the view. The work runs on the caller's
 * thread, so these methods process messages themselves to keep the window alive. Button clicks
 * merely set flags, which the caller polls and ProgressDone waits on. Without a window the display
 * methods return at once.
 */
#include "translation/manager/uvowaitcursor.h"

#include <algorithm>

#include "platform/pantil/comctrls_progressbar.h"
#include "platform/pantil/consts.h"
#include "platform/pantil/stdctrls_lists.h"
#include "platform/rtl/clock.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/format.h"
#include "platform/rtl/sysutils.h"

namespace uvobase {

using pantil::Application;
using pantil::Screen;
using rtl::Integer;
using rtl::String;

namespace {

const String SWaitCaption = u"正在处理";
const String SStopButton = u"停止";
const String SDoneButton = u"完成(&D)";

// The two tags tell the labels made by CreateLabel from the window's fixed controls, so
// RemoveLabels deletes only the former.
constexpr std::intptr_t kMarkerTag = 1;
constexpr std::intptr_t kMessageTag = 2;

// The constructor comes through here first, so the class's other methods use Screen without a
// check.
pantil::TScreen& TheScreen() {
  if (!Screen) throw rtl::EInvalidOperation(pantil::SNotStarted);
  return *Screen;
}

std::int64_t TickCount() {
  return static_cast<std::int64_t>(rtl::GetTickCount());
}

Integer VerticalMargin() {
  return ScaleToScreen(20);
}
Integer HorizontalMargin() {
  return ScaleToScreen(50);
}

// The form becomes both owner and parent: ownership lets FindComponent find the control by Name
// later and frees it with the form.
template <typename T>
T* Place(pantil::TForm& Form, const String& Name) {
  auto* Control = new T(&Form);
  Control->SetParent(&Form);
  Control->SetName(Name);
  return Control;
}

}  // namespace

Integer ScaleToScreen(Integer v) {
  const std::int64_t Scaled = static_cast<std::int64_t>(v) * TheScreen().PixelsPerInch();
  // Half the divisor, with the sign of the value, rounds to the nearest pixel instead of cutting
  // off: 15 at 120 pixels per inch gives (1800 + 48) / 96 = 19, and -15 gives -19. The product is
  // 64 bits wide so that it cannot overflow.
  const std::int64_t Half = Scaled >= 0 ? 48 : -48;
  return static_cast<Integer>((Scaled + Half) / 96);
}

// Needs a window, so callers check FForm first. A missing name and a control of another type both
// raise.
template <typename T>
T& TWaitCursor::Control(const String& Name) const {
  auto* Found = dynamic_cast<T*>(FForm->FindComponent(Name));
  if (Found == nullptr) throw rtl::Exception(u"The wait window has no control \"%s\"", {Name});
  return *Found;
}

TWaitCursor::TWaitCursor(bool CreateWaitWindow) {
  FSaveCursor = TheScreen().Cursor();
  Screen->SetCursor(pantil::crHourGlass);
  if (!CreateWaitWindow) return;

  FForm = new pantil::TForm(nullptr);
  FForm->SetBorderStyle(pantil::bsDialog);
  FForm->SetBorderIcons({});
  FForm->SetPosition(pantil::poScreenCenter);
  FForm->SetCaption(SWaitCaption);
  FForm->SetFormStyle(pantil::fsStayOnTop);

  auto* TopSpacer = Place<pantil::TLabel>(*FForm, u"TopSpacer");
  TopSpacer->SetAutoSize(false);
  TopSpacer->SetAlign(pantil::alTop);
  TopSpacer->SetHeight(VerticalMargin());
  TopSpacer->SetCaption(String());
  auto* ListBox = Place<pantil::TListBox>(*FForm, u"ListBox");
  ListBox->SetAlign(pantil::alClient);
  ListBox->Hide();
  auto* Bar = Place<pantil::TProgressBar>(*FForm, u"ProgressBar");
  Bar->SetBounds(ScaleToScreen(30), ScaleToScreen(30), ScaleToScreen(340), ScaleToScreen(20));
  Bar->Hide();
  auto* Button = Place<pantil::TButton>(*FForm, u"Button");
  Button->SetBounds(ScaleToScreen(148), ScaleToScreen(30 + 20 + 15), ScaleToScreen(100), Button->Height());
  Button->Hide();

  // The row 0 labels made here give the height for one line of text. They stay until ProgressBar
  // or BulletMess removes them.
  FForm->SetClientHeight(CreateLabel(0, rtl::taCenter)->Height() + 2 * VerticalMargin());
  FForm->SetClientWidth(ScaleToScreen(300));
}

TWaitCursor::~TWaitCursor() {
  CloseDialog();
  Screen->SetCursor(FSaveCursor);
}

void TWaitCursor::RemoveLabels() {
  // Counts down because each delete takes the component out of the form's list and moves the later
  // ones forward.
  for (Integer i = FForm->ComponentCount() - 1; i >= 0; --i) {
    auto* Component = FForm->Components(i);
    if (Component->Tag() == kMarkerTag || Component->Tag() == kMessageTag) delete Component;
  }
}

void TWaitCursor::ProgressBar(Integer AMin, Integer AMax, Integer APosition, bool WithCancel,
                              bool UpdateCaptionWithProgress, const String& ACaption, std::int64_t AProgressDelay) {
  if (FForm == nullptr) return;
  if (AMax < AMin) AMax = AMin;
  if (APosition < AMin) APosition = AMin;
  FUpdateCaptionWithProgress = UpdateCaptionWithProgress;
  FProgressDelay = AProgressDelay;
  RemoveLabels();
  if (!ACaption.empty())
    FForm->SetCaption(UpdateCaptionWithProgress ? rtl::Format(u"%s [%d/%d]", {ACaption, AMin, AMax}) : ACaption);

  Control<pantil::TLabel>(u"TopSpacer").Hide();
  Control<pantil::TListBox>(u"ListBox").Hide();
  auto& Bar = Control<pantil::TProgressBar>(u"ProgressBar");
  Bar.SetMin(AMin);
  Bar.SetMax(AMax);
  Bar.SetPosition(APosition);
  Bar.Show();
  // A stop or done from an earlier bar must not end this one.
  FCancelled = false;
  FDone = false;

  auto& Button = Control<pantil::TButton>(u"Button");
  Integer Height = 0;
  if (WithCancel) {
    Button.SetCaption(SStopButton);
    Button.SetCancel(true);
    Button.OnClick = [this](rtl::TObject* Sender) { CancelButtonClick1(Sender); };
    Button.Show();
    Height = Button.Top() + Button.Height() + 20;
  } else {
    Button.Hide();
    Height = Bar.Top() + Bar.Height() + 20;
  }
  ResizeForm(ScaleToScreen(400), Height);
  Application->ProcessMessages();
  rtl::Sleep(100);
  // Taken after the pause, so the full delay still lies ahead: at tick 10000 with a delay of 500,
  // SetProgress drops values up to tick 10500 and draws from 10501 on.
  FTickCtr = TickCount() + FProgressDelay;
}

void TWaitCursor::SetProgress(Integer Value) {
  if (FForm == nullptr) return;
  // -1 switches the delay off. A dropped value is not kept for later, and no messages are
  // processed for it, so a click on stop is noticed here only with an update that is drawn.
  if (FTickCtr != -1 && TickCount() <= FTickCtr) return;
  auto& Bar = Control<pantil::TProgressBar>(u"ProgressBar");
  Bar.SetPosition(Value);
  if (FUpdateCaptionWithProgress) {
    const String Caption = FForm->Caption();
    // Cuts the old counter off before the new one is added: "Copy [3/10]" gives "Copy", then "Copy
    // [4/10]". The cut is at the first bracket, so the caption's own text must not contain one.
    const String Text = rtl::Trim(Caption.substr(0, Caption.find(u'[')));
    FForm->SetCaption(rtl::Format(u"%s [%d/%d]", {Text, Value, Bar.Max()}));
  }
  FTickCtr = TickCount() + FProgressDelay;
  Application->ProcessMessages();
}

void TWaitCursor::ProgressDone(bool WaitForButtonPress) {
  if (FForm == nullptr) return;
  auto& Button = Control<pantil::TButton>(u"Button");
  Button.SetCaption(SDoneButton);
  // Lets the final position through even if the last update was a moment ago.
  FTickCtr = -1;
  SetProgress(Control<pantil::TProgressBar>(u"ProgressBar").Max());
  // Set after SetProgress, which processes messages: a click arriving there still counts as stop,
  // and that ends the wait below as well.
  Button.OnClick = [this](rtl::TObject* Sender) { CancelButtonClick2(Sender); };
  // Without the button nobody could end the wait.
  if (!WaitForButtonPress || !Button.Visible()) return;
  // The user is now expected to click, so the normal cursor returns for the wait; it is not
  // changed back to the hourglass afterwards.
  Screen->SetCursor(FSaveCursor);
  while (!FCancelled && !FDone) Application->HandleMessage();
}

void TWaitCursor::BulletMess(const rtl::TStrings& SL, const String& ACaption) {
  if (FForm == nullptr) return;
  RemoveLabels();
  if (!ACaption.empty()) FForm->SetCaption(ACaption);
  Control<pantil::TLabel>(u"TopSpacer").Hide();
  Control<pantil::TProgressBar>(u"ProgressBar").Hide();
  Control<pantil::TButton>(u"Button").Hide();

  auto& ListBox = Control<pantil::TListBox>(u"ListBox");
  Integer Widest = 0;
  ListBox.Items().BeginUpdate();
  ListBox.Items().Clear();
  for (Integer i = 0; i < SL.Count(); ++i) {
    ListBox.Items().Add(SL.Strings(i));
    Widest = std::max(Widest, pantil::MeasureText(*FForm->Font(), SL.Strings(i)).cx);
  }
  ListBox.Items().EndUpdate();
  ListBox.SetTopIndex(0);
  ListBox.Show();
  const Integer RowHeight = pantil::MeasureText(*FForm->Font(), u"X").cy + 3;
  // With four texts, the widest 200, a row height of 16 and 96 pixels per inch, this asks for 2 *
  // 50 + 200 = 300 by 4 * 16 + 2 * 20 = 104.
  ResizeForm(2 * HorizontalMargin() + Widest, RowHeight * SL.Count() + 2 * VerticalMargin());
  FCurrBullet = -1;
}

void TWaitCursor::SetCurrBullet(Integer Index) {
  if (FForm == nullptr) return;
  auto& ListBox = Control<pantil::TListBox>(u"ListBox");
  ListBox.SetItemIndex(Index);
  // Scrolls one row per call once the step's lower edge passes the visible area: with rows of 16
  // in a height of 60, index 2 ends at 48 and stays, index 3 ends at 64 and scrolls. This follows
  // steps given one after another, not jumps.
  if (static_cast<std::int64_t>(ListBox.ItemHeight()) * (Index + 1) > ListBox.ClientHeight())
    ListBox.SetTopIndex(ListBox.TopIndex() + 1);
  ListBox.Repaint();
  Application->ProcessMessages();
}

// The form owns both labels. The returned pointer is valid only until the next ProgressBar,
// BulletMess or CloseDialog, which free them.
pantil::TLabel* TWaitCursor::CreateLabel(Integer Index, rtl::TAlignment Alignment) {
  if (FForm == nullptr) return nullptr;
  const String Number = rtl::IntToStr(Index);
  auto* Marker = Place<pantil::TLabel>(*FForm, u"Curr" + Number);
  Marker->SetTag(kMarkerTag);
  Marker->SetCaption(String());
  Marker->Font()->SetName(u"Marlett");
  Marker->Font()->SetSize(10);
  Marker->SetAutoSize(false);
  Marker->SetLeft(10);
  Marker->SetWidth(10);
  Marker->SetTop((Marker->Height() + 3) * (Index + 1));
  auto* Message = Place<pantil::TLabel>(*FForm, u"Message" + Number);
  Message->SetTag(kMessageTag);
  Message->SetCaption(String());
  Message->SetLeft(20);
  Message->SetAlignment(Alignment);
  // Row 0 starts one row down: with a label height of 13 the tops are 16, 32, 48.
  Message->SetTop((Message->Height() + 3) * (Index + 1));
  return Message;
}

void TWaitCursor::ResizeForm(Integer Width, Integer Height) {
  if (FForm == nullptr) return;
  FForm->Hide();
  FForm->SetClientWidth(Width);
  // The 150 leaves room around the client area: on a screen 1080 high, 900 is kept (1050), while
  // 1000 (1150) becomes 360.
  FForm->SetClientHeight(Height + 150 > Screen->Height() ? Screen->Height() / 3 : Height);
  FForm->SetLeft((Screen->Width() - FForm->Width()) / 2);
  FForm->SetTop((Screen->Height() - FForm->Height()) / 2);
  // Centred only after the client width is set: at 400 wide, a bar of 340 gets left 30.
  for (const String& Name : {String(u"ProgressBar"), String(u"Button")}) {
    auto& Control = *dynamic_cast<pantil::TControl*>(FForm->FindComponent(Name));
    if (Control.Visible()) Control.SetLeft((FForm->ClientWidth() - Control.Width()) / 2);
  }
  FForm->Show();
  FForm->OnDeactivate = [this](rtl::TObject* Sender) { FormDeactivate(Sender); };
  Application->ProcessMessages();
}

void TWaitCursor::CloseDialog() {
  if (FForm == nullptr) return;
  // Detached before hiding, or losing the activation would make FormDeactivate ask for the focus
  // again.
  FForm->OnDeactivate = nullptr;
  FForm->Hide();
  FForm->Release();
  // Makes a second call harmless, such as the destructor's after an explicit close.
  FForm = nullptr;
}

void TWaitCursor::FormDeactivate(rtl::TObject*) {
  try {
    FForm->SetFocus();
  } catch (const rtl::Exception&) {
    // The window may not take the focus (hidden meanwhile); it then simply
    // stays behind.
  }
}

void TWaitCursor::CancelButtonClick1(rtl::TObject*) {
  // Nothing is interrupted here; the running operation has to ask Cancelled() and stop by itself.
  FCancelled = true;
}

void TWaitCursor::CancelButtonClick2(rtl::TObject*) {
  // Kept apart from FCancelled, so after the wait Cancelled() still tells a stop from a normal
  // end.
  FDone = true;
}

}  // namespace uvobase
