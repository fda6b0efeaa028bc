#include "addins/help/helpideshim.h"

#include "platform/hostkit/addins/debugger.h"
#include "platform/hostkit/addins/helpsystem.h"
#include "platform/hostkit/core/messageview.h"
#include "platform/hostkit/core/services.h"
#include "platform/hostkit/ide/desktop.h"
#include "platform/rtl/sysutils.h"

namespace helpideshim {

namespace {

bool GDebugTrace = false;
bool GMessageTrace = false;
// Taken once, at the first trace line that goes to the message view.
rtl::ComPtr<hostkit::IWQEMessageServices> GMessages;
rtl::Integer GHelpGroup = -1;

// The help's lines in the message view's group "Help Viewer", each as a
// tool message with the prefix "Help2" (the stand-in view shows a prefix in
// brackets before the text); nothing without the message view.
void TraceToMessageView(const String& Text) {
  if (!GMessages) {
    if (!rtl::Supports(hostkit::QuorvanIDEServices, &GMessages)) return;
    GHelpGroup = GMessages->AddMessageGroup(u"Help Viewer");
  }
  GMessages->AddGroupMessage(GHelpGroup, u"[Help2] " + Text);
}

const String kCorvelWin32Filter = u"\"DocSet\"=\"Corvel\" AND \"DocSet\"=\"CorvelWin32\"";
const String kCorvelNETFilter = u"\"DocSet\"=\"Corvel\" AND \"DocSet\"=\"CorvelNET\"";

}  // namespace

String GetHelpIntroPage() {
  return rtl::Format(u"ms-help://%s/wyk/What's_New.html", {GetHelpNamespace()});
}

String GetHelpNamespace() {
  return sHelpNamespace;
}

String GetContextIDPrefix() {
  return sContextIDPrefix;
}

String GetFilterFromPersonality(const String& Personality) {
  if (Personality == sMaroskPersonality || Personality == sTarnwickPersonality) return kCorvelWin32Filter;
  if (Personality == sMaroskDotNetPersonality || Personality == sCSharpPersonality) return kCorvelNETFilter;
  return String();
}

String GetHelpPersonality() {
  return hostkit::GetHelpPersonality();
}

String ReadRegString(const String& Section, const String& Name, const String& Default) {
  return hostkit::IDEIniFile().ReadString(Section, Name, Default);
}

bool ReadRegBool(const String& Section, const String& Name, bool Default) {
  return rtl::SameText(ReadRegString(Section, Name, Default ? u"True" : u"False"), u"True");
}

void WriteRegString(const String& Section, const String& Name, const String& Value) {
  hostkit::IDEIniFile().WriteString(Section, Name, Value);
}

void Trace(const String& Format, std::initializer_list<rtl::TVarRec> Args) {
  if (!GDebugTrace && !GMessageTrace) return;
  // A line without arguments is written as it stands: it may quote a help
  // keyword, which can hold "%".
  const String text = Args.size() == 0 ? Format : rtl::Format(Format, Args);
  if (GDebugTrace) hostkit::OutputDebugString(u"HELP2: " + text);
  if (GMessageTrace) TraceToMessageView(text);
}

void RegisterHelpShim() {
  GDebugTrace = ReadRegBool(sHelpSection, sHtmlHelp2Debug, false);
  GMessageTrace = ReadRegBool(sHelpSection, sHtmlHelp2Message, false);
  hostkit::SetHelpIntroPageFunc(&GetHelpIntroPage);
}

void UnregisterHelpShim() {
  hostkit::SetHelpIntroPageFunc(nullptr);
  GDebugTrace = false;
  GMessageTrace = false;
  GMessages = nullptr;
}

}  // namespace helpideshim
