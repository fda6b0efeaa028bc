// The insert and edit dialogs of the designer's command form: one table,
// image or input element made or edited through a modal tag dialog, with
// the history of the texts typed into the dialogs' file boxes; and the first
// contents of new DIV and SPAN elements.
#pragma once

#include "platform/browser/markupservices.h"
#include "platform/browser/webbrowser.h"
#include "platform/hostkit/core/history.h"
#include "platform/pantil/actnlist.h"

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
  // The form's markup services: a new SPAN's text lies between their start
  // and finish pointers.
  browser::TMarkupServices* MarkupServices1 = nullptr;

  // A new table, image or input through its dialog; then the inspector and
  // the tag editor follow the page.
  void HTMLInsertTableActionExecute();
  void HTMLInsertImageActionExecute();
  void HTMLInsertInputActionExecute();
  // Enabled on a page being edited that holds no frames, when a control can
  // go where the caret stands.
  void HTMLInsertTableActionUpdate(pantil::TCustomAction& Action) { UpdateInsertAction(Action, true); }
  void HTMLInsertImageActionUpdate(pantil::TCustomAction& Action) { UpdateInsertAction(Action, true); }
  void HTMLInsertInputActionUpdate(pantil::TCustomAction& Action) { UpdateInsertAction(Action, true); }
  // The same, frames or not.
  void HTMLInsertUserControlActionUpdate(pantil::TCustomAction& Action) { UpdateInsertAction(Action, false); }
  // Every change a dialog makes to its element: the inspector and the tag
  // editor follow it.
  void WebInsertDialogChange(rtl::TObject* Sender);

  // Edit Element in the matching dialog, or make a new element when there
  // is none. Each dialog lives for one modal run.
  void ExecuteInsertTableDialog(browser::Element* Element);
  void ExecuteInsertImageDialog(browser::Element* Element);
  void ExecuteInsertInputDialog(browser::Element* Element);
  // New elements go where a flow-layout page takes them.
  void GetTagDlgInsertionPoint(rtl::TObject* Sender, browser::MarkupPointer& StartPos, bool& Handled);
  // The element the property action found, edited in its dialog; nothing
  // without one (a dialog given no element would make a new one).
  void HTMLTablePropertiesActionExecute(browser::Element* Table);
  void HTMLImageActionExecute(browser::Element* Image);
  void HTMLInputActionExecute(browser::Element* Input);
  // The table around Cell, edited; nothing without one.
  void HTMLTableCellActionExecute(browser::Element* Cell);
  void WebBrowserInsertDIVTagElementCreated(browser::Element& E);
  void WebBrowserInsertSPANTagElementCreated(browser::Element& E);

 private:
  // The folder of the current module's file, with its trailing separator.
  static String ModuleFolder();
  void UpdateInsertAction(pantil::TCustomAction& Action, bool NoFrames) const;
};

}  // namespace markdesk
