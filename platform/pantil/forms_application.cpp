/*
 * Holds the global Screen and Application objects and the application object's handling of errors,
 * help requests and message boxes. An exception caught while a message is delivered or the loop
 * runs goes to HandleException, which offers it to OnException, or without one to the application
 * event dispatch, and falls back to ShowException. That shows a MessageBox, which is itself a
 * modal form run through ShowModal. Terminate does not stop anything directly but posts WM_QUIT
 * for the message loop to find.
 */
#include <exception>
#include <utility>

#include "platform/pantil/appevnts.h"
#include "platform/pantil/dialogs.h"
#include "platform/pantil/forms.h"
#include "platform/pantil/graphics_images.h"
#include "platform/rtl/cmdline.h"
#include "platform/rtl/fileutils.h"

namespace pantil {

TApplication* Application = nullptr;
TScreen* Screen = nullptr;

void InitializeForms() {
  Screen = new TScreen(nullptr);
  Application = new TApplication(nullptr);
}

// Each global is already null while its object is destroyed, so the free PostMessage, SendMessage
// and IsWindow return false or 0 during Application's teardown.
void FinalizeForms() {
  // Application's forms leave Screen as they go, so Screen goes last.
  delete std::exchange(Application, nullptr);
  delete std::exchange(Screen, nullptr);
}

TApplication::TApplication(TComponent* AOwner)
    : TComponent(AOwner),
      title_(rtl::ChangeFileExt(rtl::ExtractFileName(rtl::ExeName()), u"")),
      tickSource_(&rtl::CurrentClock()),
      lastTick_(rtl::GetTickCount()),
      icon_(std::make_unique<TIcon>()) {}

TApplication::~TApplication() {
  // The owned forms and timers unregister their windows and timers here,
  // while the queue and timer list still exist.
  Destroying();
  while (ComponentCount() > 0) delete Components(ComponentCount() - 1);
}

void TApplication::SetIcon(const TIcon& Value) {
  icon_->Assign(Value);
}

String TApplication::ExeName() const {
  return rtl::ExeName();
}

// The free notification brings a call to Notification when the form is destroyed, which clears
// mainForm_ so that Run cannot show a deleted form.
void TApplication::SetMainForm(TCustomForm* Value) {
  if (mainForm_ == Value) return;
  if (mainForm_) RemoveFreeNotification(mainForm_);
  mainForm_ = Value;
  if (Value) FreeNotification(Value);
}

void TApplication::Notification(TComponent* AComponent, rtl::TOperation Operation) {
  TComponent::Notification(AComponent, Operation);
  if (Operation == rtl::opRemove && AComponent == mainForm_) mainForm_ = nullptr;
}

bool TApplication::HelpContext(std::intptr_t Context) {
  return HelpCommand(HELP_CONTEXT, Context);
}

// Records the request together with the help file set at that moment; without a help file nothing
// is recorded and the result is false.
bool TApplication::HelpCommand(Word Command, std::intptr_t Data) {
  if (helpFile_.empty()) return false;
  helpRequests_.push_back({helpFile_, Command, Data});
  return true;
}

void TApplication::HandleException(TObject* Sender) {
  // The exception comes from the runtime, not from a parameter, so this works only when called
  // from within a catch block; elsewhere it returns without effect.
  const std::exception_ptr current = std::current_exception();
  if (!current) return;
  const auto report = [&](rtl::Exception& E) {
    if (OnException) {
      OnException(Sender ? Sender : this, &E);
    } else if (!DispatchApplicationException(Sender ? Sender : this, E)) {
      ShowException(E);
    }
  };
  // Rethrowing sorts the exception by type. The first matching handler wins, so EAbort stands
  // before rtl::Exception and ends silently, while foreign exceptions are wrapped so that report
  // always receives an rtl::Exception.
  try {
    std::rethrow_exception(current);
  } catch (const rtl::EAbort&) {
  } catch (rtl::Exception& E) {
    report(E);
  } catch (const std::exception& E) {
    rtl::Exception wrapped(rtl::ToString(E.what()));
    report(wrapped);
  } catch (...) {
    rtl::Exception wrapped(u"Unknown exception");
    report(wrapped);
  }
}

void TApplication::ShowException(const rtl::Exception& E) {
  String message = E.Message;
  // Compares character codes: "Failed" ends in a letter, above the period, and becomes "Failed.",
  // while "Failed!" and text already ending in a period stay unchanged.
  if (!message.empty() && message.back() > u'.') message += u'.';
  LogLine(u"Exception: " + message);
  MessageBox(message, title_, MB_OK | MB_ICONSTOP);
}

namespace {

// The buttons of a message box in the order the flags' MB_DEFBUTTONn count them.
std::vector<TMsgDlgBtn> ButtonsOfFlags(Cardinal Flags) {
  // The low four bits select the button set; a value not listed gives a lone OK button, so the
  // result is never empty and MessageBox can index it.
  switch (Flags & 0x0F) {
    case MB_OKCANCEL:
      return {mbOK, mbCancel};
    case MB_ABORTRETRYIGNORE:
      return {mbAbort, mbRetry, mbIgnore};
    case MB_YESNOCANCEL:
      return {mbYes, mbNo, mbCancel};
    case MB_YESNO:
      return {mbYes, mbNo};
    case MB_RETRYCANCEL:
      return {mbRetry, mbCancel};
    default:
      return {mbOK};
  }
}

TMsgDlgType TypeOfFlags(Cardinal Flags) {
  switch (Flags & 0xF0) {
    case MB_ICONHAND:
      return mtError;
    case MB_ICONQUESTION:
      return mtConfirmation;
    case MB_ICONEXCLAMATION:
      return mtWarning;
    case MB_ICONASTERISK:
      return mtInformation;
    default:
      return mtCustom;
  }
}

}  // namespace

Integer TApplication::MessageBox(const String& Text, const String& Caption, Cardinal Flags) {
  const std::vector<TMsgDlgBtn> order = ButtonsOfFlags(Flags);
  TMsgDlgButtons buttons;
  for (TMsgDlgBtn b : order) buttons.Include(b);
  // Bits 8 to 11 hold a zero-based index. With MB_YESNO, 0x100 gives 1 and picks mbNo; 0x300 gives
  // 3, past the two buttons, and falls back to mbYes.
  const size_t defaultIndex = (Flags >> 8) & 0x0F;
  const TMsgDlgBtn defaultButton = order[defaultIndex < order.size() ? defaultIndex : 0];
  std::unique_ptr<TMessageForm> box(CreateMessageDialog(Text, TypeOfFlags(Flags), buttons, defaultButton));
  box->SetCaption(Caption.empty() ? title_ : Caption);
  // The modal results of the buttons a box can have are the box's IDs.
  return box->ShowModal();
}

void TApplication::Terminate() {
  // WM_QUIT joins the end of the queue, so messages posted earlier are still handled before the
  // loop ends.
  PostMessage(0, WM_QUIT, 0, 0);
}

}  // namespace pantil
