// The help bridge's ties to the host: the help namespace and context-id
// prefix, the documentation filter of the current help personality, the
// settings in the "Help" section of the host's settings file, and tracing.
#pragma once

#include <initializer_list>

#include "platform/rtl/format.h"
#include "platform/rtl/system.h"

namespace helpideshim {

using rtl::String;

inline const String sHelpSection = u"Help";
inline const String sHtmlHelp2Debug = u"HtmlHelp2Debug";
inline const String sHtmlHelp2Message = u"HtmlHelp2Message";
inline const String sHtmlHelp2DefaultKeyword = u"HtmlHelp2DefaultKeyword";
// Offered to callers; nothing here reads them.
inline const String sHtmlHelp2NameSpace = u"HtmlHelp2NameSpace";
inline const String sHtmlHelp2ContentsKeyword = u"HtmlHelp2ContentsKeyword";
inline const String sHtmlHelp2IsDefaultTopic = u"HtmlHelp2IsDefaultTopic";

inline const String sMaroskPersonality = u"Marosk.Personality";
inline const String sMaroskDotNetPersonality = u"MaroskDotNet.Personality";
inline const String sTarnwickPersonality = u"Tarnwick.Personality";
inline const String sCSharpPersonality = u"CSharp.Personality";

inline const String sHelpNamespace = u"ondrelle.rs_tq7";
inline const String sContextIDPrefix = u"kvw5";

String GetHelpIntroPage();
String GetHelpNamespace();
String GetContextIDPrefix();
// The documentation filter for a help personality; empty for none.
String GetFilterFromPersonality(const String& Personality);
String GetHelpPersonality();

String ReadRegString(const String& Section, const String& Name, const String& Default);
bool ReadRegBool(const String& Section, const String& Name, bool Default);
void WriteRegString(const String& Section, const String& Name, const String& Value);

// "HELP2: " and the message to the debugger's output when "HtmlHelp2Debug"
// is on.
void Trace(const String& Format, std::initializer_list<rtl::TVarRec> Args = {});

// Reads the trace settings and installs the intro page.
void RegisterHelpShim();
void UnregisterHelpShim();

}  // namespace helpideshim
