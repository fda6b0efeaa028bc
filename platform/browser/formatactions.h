// The formatting actions: each runs its formatting command (formatting.h)
// on the bound browser, enabled and checked by that command's state there.
#pragma once

#include "platform/browser/browseractions.h"

namespace browser {

// Takes its caption, hint and shortcut from the command it runs.
class TWebBrowserFormatAction : public TWebBrowserCommandAction {
 public:
  TWebBrowserFormatAction(rtl::TComponent* AOwner, rtl::Cardinal CmdID);
};

#define KVW_FORMAT_ACTION(Name, CmdID)                                                 \
  class Name : public TWebBrowserFormatAction {                                        \
   public:                                                                             \
    explicit Name(rtl::TComponent* AOwner) : TWebBrowserFormatAction(AOwner, CmdID) {} \
  };
KVW_FORMAT_ACTION(TWebBrowserBold, IDM_BOLD)
KVW_FORMAT_ACTION(TWebBrowserItalic, IDM_ITALIC)
KVW_FORMAT_ACTION(TWebBrowserUnderLine, IDM_UNDERLINE)
KVW_FORMAT_ACTION(TWebBrowserAlignLeft, IDM_JUSTIFYLEFT)
KVW_FORMAT_ACTION(TWebBrowserAlignRight, IDM_JUSTIFYRIGHT)
KVW_FORMAT_ACTION(TWebBrowserAlignCenter, IDM_JUSTIFYCENTER)
KVW_FORMAT_ACTION(TWebBrowserAlignFull, IDM_JUSTIFYFULL)
KVW_FORMAT_ACTION(TWebBrowserIndent, IDM_INDENT)
KVW_FORMAT_ACTION(TWebBrowserUnindent, IDM_OUTDENT)
KVW_FORMAT_ACTION(TWebBrowserOrderedList, IDM_ORDERLIST)
KVW_FORMAT_ACTION(TWebBrowserUnorderedList, IDM_UNORDERLIST)
KVW_FORMAT_ACTION(TWebBrowserSuperscript, IDM_SUPERSCRIPT)
KVW_FORMAT_ACTION(TWebBrowserSubscript, IDM_SUBSCRIPT)
KVW_FORMAT_ACTION(TWebBrowserRemoveURL, IDM_UNLINK)
#undef KVW_FORMAT_ACTION

// Asks for the address (the link command, prompting) and links the selected
// text or objects to it.
class TWebBrowserCreateURL : public TWebBrowserFormatAction {
 public:
  explicit TWebBrowserCreateURL(rtl::TComponent* AOwner) : TWebBrowserFormatAction(AOwner, IDM_HYPERLINK) {}

 protected:
  void Run(TWebBrowserEx& Browser, Document& Doc) override;
};

}  // namespace browser
