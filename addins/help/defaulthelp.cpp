/*
 * Registers one help trait object with the host for the default personality and passes its keyword
 * questions on to the host's help service, which is looked up anew for each call.
 */
#include "addins/help/defaulthelp.h"

#include "addins/help/htmlhelp2viewer.h"
#include "platform/hostkit/core/services.h"

namespace defaulthelp {

namespace {

// Runs Call on the host's help service; a missing service or a failure is
// the answer's error code.
template <class Call>
rtl::HResult WithHelpServices(Call call) {
  rtl::ComPtr<hostkit::IWQEHelpServices> services;
  if (!rtl::Supports(hostkit::QuorvanIDEServices, &services)) return rtl::E_NOINTERFACE;
  try {
    call(*services);
    return rtl::S_OK;
  } catch (const rtl::Exception&) {
    return rtl::E_FAIL;
  }
}

}  // namespace

bool TDefaultHelpTraits::IsHelpInstalled() {
  return htmlhelp2viewer::IsHelpInstalled();
}

rtl::HResult TDefaultHelpTraits::ShowKeywordHelp(const String& Keyword) {
  return WithHelpServices([&](hostkit::IWQEHelpServices& S) { S.ShowKeywordHelp(Keyword); });
}

// Answer is written only when the service replies; after E_NOINTERFACE or E_FAIL it still holds
// the caller's value, so test the result first.
rtl::HResult TDefaultHelpTraits::UnderstandsKeyword(const String& Keyword, bool& Answer) {
  return WithHelpServices([&](hostkit::IWQEHelpServices& S) { Answer = S.UnderstandsKeyword(Keyword); });
}

void IDERegister() {
  const auto traits = std::make_shared<TDefaultHelpTraits>();
  // The three registrations share one object, which works because it keeps no state of its own.
  hostkit::AddPersonalityTrait({sDefaultPersonality, kHelpTraitWithEditOptions, sEditOptionsCSharp, traits});
  for (const rtl::TGUID& trait : kHelpTraits) hostkit::AddPersonalityTrait({sDefaultPersonality, trait, u"", traits});
}

void Finalize() {
  hostkit::RemovePersonalityTraits(sDefaultPersonality);
}

}  // namespace defaulthelp
