// The insert and edit dialogs of the designer's command form: one table,
// image or input element made or edited through a modal tag dialog, with
// the history of the texts typed into the dialogs' file boxes; and the first
// contents of new DIV and SPAN elements.
#pragma once

#include "platform/browser/webbrowser.h"
#include "platform/hostkit/core/history.h"

namespace markdesk {

using rtl::String;

inline const String sHTMLTableInsertDlgBackground = u"HTMLTableInsertDlg.background";
inline const String sHTMLImageInsertDlgSrc = u"HTMLImageInsertDlg.src";
inline const String sHTMLImageInsertDlgUsemap = u"HTMLImageInsertDlg.usemap";

class THTMLInsertCommands {
 public:
  // The browser the form's command updater is bound to.
  browser::TWebBrowserEx* BoundBrowser = nullptr;
  // The environment options' history; none: nothing is remembered.
  hostkit::THistoryManager* History = nullptr;
  // Owns the dialogs while they run.
  rtl::TComponent* Owner = nullptr;

  // Edit Element in the matching dialog, or make a new element when there
  // is none. Each dialog lives for one modal run.
  void ExecuteInsertTableDialog(browser::Element* Element);
  void ExecuteInsertImageDialog(browser::Element* Element);
  void ExecuteInsertInputDialog(browser::Element* Element);
  // New elements go where a flow-layout page takes them.
  void GetTagDlgInsertionPoint(rtl::TObject* Sender, browser::MarkupPointer& StartPos, bool& Handled);
  // The table around Cell, edited; nothing without one.
  void HTMLTableCellActionExecute(browser::Element* Cell);
  void WebBrowserInsertDIVTagElementCreated(browser::Element& E);
  void WebBrowserInsertSPANTagElementCreated(browser::Element& E);

 private:
  // The folder of the current module's file, with its trailing separator.
  static String ModuleFolder();
};

}  // namespace markdesk
