// The HTML error manager.
#include "html/designer/htmlerrorlist.h"

#include "platform/hostkit/core/services.h"
#include "platform/rtl/sysutils.h"

namespace markdesk {

namespace {

// The result is null when the host doesn't offer the service, so each caller tests it before use.
rtl::ComPtr<hostkit::IWQEMessageGroupServices> MessageGroups() {
  rtl::ComPtr<hostkit::IWQEMessageGroupServices> services;
  rtl::Supports(hostkit::QuorvanIDEServices, &services);
  return services;
}

rtl::ComPtr<THTMLErrorMgr>& ErrorMgrInstance() {
  static rtl::ComPtr<THTMLErrorMgr> instance;
  return instance;
}

}  // namespace

THTMLErrorMgr::THTMLErrorMgr() {
  if (const auto services = MessageGroups())
    FNotifierIndex = services->AddMessageNotifier(rtl::ComPtr<hostkit::IWQEMessageNotifier>(this));
}

THTMLErrorMgr::~THTMLErrorMgr() = default;

void THTMLErrorMgr::AddToolMessage(const String& FileName, const String& MessageStr, const String& PrefixStr,
                                   Integer LineNumber, Integer ColumnNumber) {
  // Set before the service is looked up, so HasErrors reports the error even when there is no
  // message view to show it.
  FHasErrors = true;
  const auto services = MessageGroups();
  if (!services) return;
  rtl::ComPtr<hostkit::IWQEMessageServices> messages;
  // The group is made only while its number is negative: on the first message, or on the next one
  // after MessageGroupDeleted has reset it.
  if (FMsgGroup < 0 && rtl::Supports(hostkit::QuorvanIDEServices, &messages))
    FMsgGroup = messages->AddMessageGroup(sHTMLViewErrors);
  services->ShowMessageView(FMsgGroup);
  services->AddToolMessage(FileName, rtl::Trim(MessageStr), PrefixStr, LineNumber, ColumnNumber, FMsgGroup);
}

void THTMLErrorMgr::AddFormatterError(const String& FileName, const String& Prefix, Integer Line, Integer Col,
                                      const String& Msg) {
  FFormatterErrors.push_back({FileName, Prefix, Line, Col, Msg});
}

void THTMLErrorMgr::PostFormatterErrors() {
  std::vector<TFormatterError> pending;
  // The list is emptied before posting, so each error is shown once, and one added meanwhile waits
  // for the next call instead of changing the vector being walked.
  pending.swap(FFormatterErrors);
  for (const TFormatterError& e : pending) AddToolMessage(e.FileName, e.Msg, e.Prefix, e.Line, e.Col);
}

void THTMLErrorMgr::ClearErrors() {
  FFormatterErrors.clear();
  FHasErrors = false;
  if (FMsgGroup < 0) return;
  if (const auto services = MessageGroups()) services->ClearMessageGroup(FMsgGroup);
}

void THTMLErrorMgr::CloseErrorTab() {
  if (FMsgGroup < 0) return;
  // FMsgGroup is not reset here but in MessageGroupDeleted, which the view calls through the
  // notifier. That is why FreeHTMLErrorMgr closes the tab before it calls Destroyed.
  if (const auto services = MessageGroups()) services->RemoveMessageGroup(FMsgGroup);
}

void THTMLErrorMgr::Destroyed() {
  if (FNotifierIndex < 0) return;
  if (const auto services = MessageGroups()) services->RemoveMessageNotifier(FNotifierIndex);
  // Back to -1, so a second call returns early and the notifier is removed only once.
  FNotifierIndex = -1;
}

void THTMLErrorMgr::MessageGroupDeleted(Integer Group) {
  if (Group == FMsgGroup) FMsgGroup = -1;
}

THTMLErrorMgr& HTMLErrorMgr() {
  // Bound by reference, so the new manager is stored in the shared pointer itself; after
  // FreeHTMLErrorMgr has emptied it, the next call makes another.
  auto& instance = ErrorMgrInstance();
  if (!instance) instance = rtl::MakeInterfaced<THTMLErrorMgr>();
  return *instance;
}

void ClearHTMLErrorMgr() {
  if (const auto& instance = ErrorMgrInstance()) instance->ClearErrors();
}

// The manager leaves the message view: its group goes, and the view stops
// telling it of groups (which also lets go of the view's hold on it).
void FreeHTMLErrorMgr() {
  auto& instance = ErrorMgrInstance();
  if (!instance) return;
  instance->ClearErrors();
  instance->CloseErrorTab();
  instance->Destroyed();
  instance = nullptr;
}

}  // namespace markdesk
