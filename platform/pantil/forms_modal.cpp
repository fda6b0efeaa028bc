// Modal runs: the answering hook that stands in for the user, and the log
// that records what nobody answered.
#include <iostream>

#include "platform/pantil/consts.h"
#include "platform/pantil/forms.h"

namespace pantil {

namespace {

TModalAnswerer answerer;
TLogSink logSink;

// A form that keeps refusing to close would otherwise be asked forever.
constexpr int kMaxAnswers = 10;

String ModalResultName(TModalResult Result) {
  static const char16_t* const names[] = {u"mrNone", u"mrOk", u"mrCancel", u"mrAbort",   u"mrRetry",    u"mrIgnore",
                                          u"mrYes",  u"mrNo", u"mrAll",    u"mrNoToAll", u"mrYesToAll", u"mrClose"};
  if (Result >= 0 && Result < static_cast<TModalResult>(std::size(names))) return names[Result];
  return rtl::ToString(std::to_string(Result));
}

// The answer to one round of a modal run: the answerer's, or the default
// (on the first round, then Cancel), logged.
TModalResult Ask(TCustomForm& Form, int Round) {
  if (answerer) {
    // A copy, so an answerer that replaces itself stays alive until it returns.
    const TModalAnswerer current = answerer;
    return current(Form);
  }
  const TModalResult answer = Round == 0 ? Form.DefaultModalResult() : mrCancel;
  LogLine(u"Unanswered: " + Form.ModalQuestion() + u" -> " + ModalResultName(answer));
  return answer;
}

}  // namespace

TModalAnswerer SetModalAnswerer(TModalAnswerer Answerer) {
  return std::exchange(answerer, std::move(Answerer));
}

TLogSink SetLogSink(TLogSink Sink) {
  return std::exchange(logSink, std::move(Sink));
}

void LogLine(const String& Line) {
  if (logSink) {
    logSink(Line);
  } else {
    std::cerr << rtl::StringToUtf8(Line) << '\n';
  }
}

TModalResult TCustomForm::ShowModal() {
  if (Visible()) throw rtl::EInvalidOperation(SCannotShowModal);
  modal_ = true;
  modalResult_ = mrNone;
  try {
    Show();
    for (int round = 0;; ++round) {
      // What the form posted to itself while showing runs first, as a modal
      // loop would handle it before the user acts.
      if (Application) Application->ProcessMessages();
      const TModalResult result = CloseModal(Ask(*this, round));
      if (result != mrNone) break;
      if (round + 1 == kMaxAnswers) throw rtl::EInvalidOperation(SModalRefused, {ModalQuestion(), kMaxAnswers});
    }
  } catch (...) {
    modal_ = false;
    Hide();
    throw;
  }
  modal_ = false;
  Hide();
  return modalResult_;
}

TModalResult TCustomForm::CloseModal(TModalResult Answer) {
  if (Answer != mrNone) modalResult_ = Answer;
  // A run that ends without any result was closed by the window's close box.
  if (modalResult_ == mrNone) modalResult_ = mrCancel;
  TCloseAction action = caNone;
  if (CloseQuery()) {
    action = caHide;
    DoClose(action);
  }
  switch (action) {
    case caNone:
      modalResult_ = mrNone;
      break;
    case caFree:
      Release();
      break;
    default:
      break;
  }
  return modalResult_;
}

}  // namespace pantil
