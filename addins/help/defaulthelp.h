// Help traits of the host's default personality: keyword help through the
// host's help service.
#pragma once

#include "platform/hostkit/addins/helpsystem.h"

namespace defaulthelp {

using rtl::String;

inline const String sDefaultPersonality = u"Default.Personality";
inline const String sEditOptionsCSharp = u"Quorvan.EditOptions.C#";
inline constexpr rtl::TGUID kHelpTraitWithEditOptions = rtl::GUID("{DEE36173-1597-498A-A85A-C90BFCAE9B74}");
inline constexpr rtl::TGUID kHelpTraits[] = {rtl::GUID("{914E82DB-4123-4AA8-91D9-DB105E1FEC64}"),
                                             rtl::GUID("{58CFBDD9-D6B1-46BC-BB13-E5A4E0FE6A26}")};

class TDefaultHelpTraits : public hostkit::IHelpTraits {
 public:
  bool IsHelpInstalled() override;
  rtl::HResult ShowEditorHelp(const String& Token) override { return ShowKeywordHelp(Token); }
  rtl::HResult ShowKeywordHelp(const String& Keyword) override;
  rtl::HResult UnderstandsKeyword(const String& Keyword, bool& Answer) override;
};

// Called by the host when it loads the package.
void IDERegister();
void Finalize();

}  // namespace defaulthelp
