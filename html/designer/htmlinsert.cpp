// The insert and edit dialogs of the designer's command form.
#include "html/designer/htmlinsert.h"

#include "html/designer/htmlcommandform.h"
#include "html/designer/htmldesignermodule.h"
#include "html/designer/htmlutil.h"
#include "html/dialogs/htmlimagedlg.h"
#include "html/dialogs/htmlinputdlg.h"
#include "html/dialogs/htmltabledlg.h"
#include "platform/browser/elements.h"
#include "platform/browser/insertable.h"
#include "platform/browser/style.h"
#include "platform/browser/textrange.h"
#include "platform/hostkit/core/host.h"
#include "platform/rtl/fileutils.h"
#include "platform/rtl/scopeguard.h"

namespace markdesk {

namespace {

// The dialog's changes are one undo unit, opened when it is given its
// element and closed when it closes. A run that fails before then would
// leave the unit open, and no later change of the page would reach the
// module: the unit is closed, and what the unconfirmed run changed taken
// back as Cancel takes it back.
void CloseUnfinishedRun(markpanels::TBaseHTMLTagDialog& Dialog) {
  browser::TWebBrowserEx* browser = Dialog.WebBrowser();
  if (!browser || !browser->GetActiveDocument()) return;
  if (browser->GetMarkupServices().EndUndoUnit()) browser->Undo();
}

// Makes the dialog into Global for one run, bound to the form's browser;
// Run fills, shows and reads it. The dialog goes, Global is cleared and its
// undo unit closed, however the run ends.
template <typename D, typename F>
void RunTagDialog(THTMLInsertCommands& Commands, D*& Global, browser::Element* Element, const String& NewTag, F&& Run) {
  bool closed = false;
  Global = new D(Commands.Owner);
  const rtl::TScopeExit free([&] {
    delete Global;
    Global = nullptr;
  });
  Global->OnClose = [&closed](rtl::TObject*, pantil::TCloseAction&) { closed = true; };
  Global->OnChange = {&Commands, &THTMLInsertCommands::WebInsertDialogChange};
  Global->SetWebBrowser(Commands.BoundBrowser);
  Global->OnGetInsertionPoint = {&Commands, &THTMLInsertCommands::GetTagDlgInsertionPoint};
  if (Element)
    Global->SetElement(Element);
  else
    Global->SetHTMLTag(NewTag);
  try {
    Run(*Global);
  } catch (...) {
    if (!closed) CloseUnfinishedRun(*Global);
    throw;
  }
}

void LoadHistoryInto(hostkit::THistoryManager* History, const String& Key, pantil::TComboBox& Box) {
  if (!History) return;
  History->GetHistoryList(Key);
  History->LoadHistory();
  Box.Items().Assign(History->GetHistoryList(Key));
}

void StartSelectionTimer() {
  if (IHTMLCommandForm* form = HTMLCommandForm()) form->StartSelectionTimer();
}

}  // namespace

String THTMLInsertCommands::ModuleFolder() {
  const String module = hostkit::ActiveModule();
  return module.empty() ? String() : rtl::IncludeTrailingPathDelimiter(rtl::ExtractFilePath(module));
}

void THTMLInsertCommands::ExecuteInsertTableDialog(browser::Element* Element) {
  using markpanels::HTMLTableDialog;
  RunTagDialog(*this, HTMLTableDialog, Element, u"TABLE", [&](markpanels::THTMLTableDialog& Dialog) {
    Dialog.SetPath(ModuleFolder());
    LoadHistoryInto(History, sHTMLTableInsertDlgBackground, *Dialog._background);
    // Confirmed: the background is recorded even when the list has it.
    if (Dialog.ShowModal() == pantil::mrOk && History) {
      History->UpdateHistoryList(sHTMLTableInsertDlgBackground, Dialog._background->Text());
      History->SaveHistory();
    }
  });
}

void THTMLInsertCommands::ExecuteInsertImageDialog(browser::Element* Element) {
  using markpanels::HTMLImageDialog;
  RunTagDialog(*this, HTMLImageDialog, Element, u"IMG", [&](markpanels::THTMLImageDialog& Dialog) {
    Dialog.SetPath(ModuleFolder());
    LoadHistoryInto(History, sHTMLImageInsertDlgSrc, *Dialog._src);
    LoadHistoryInto(History, sHTMLImageInsertDlgUsemap, *Dialog._usemap);
    if (Dialog.ShowModal() != pantil::mrOk || !History) return;
    // Only texts new to their boxes are recorded.
    for (const auto& [key, box] :
         {std::pair{sHTMLImageInsertDlgSrc, Dialog._src}, std::pair{sHTMLImageInsertDlgUsemap, Dialog._usemap}})
      if (box->Items().IndexOf(box->Text()) < 0) History->UpdateHistoryList(key, box->Text());
    History->SaveHistory();
  });
}

void THTMLInsertCommands::ExecuteInsertInputDialog(browser::Element* Element) {
  using markpanels::HTMLInputDialog;
  RunTagDialog(*this, HTMLInputDialog, Element, u"INPUT",
               [](markpanels::THTMLInputDialog& Dialog) { Dialog.ShowModal(); });
}

void THTMLInsertCommands::HTMLInsertTableActionExecute() {
  ExecuteInsertTableDialog(nullptr);
  StartSelectionTimer();
}

void THTMLInsertCommands::HTMLInsertImageActionExecute() {
  ExecuteInsertImageDialog(nullptr);
  StartSelectionTimer();
}

void THTMLInsertCommands::HTMLInsertInputActionExecute() {
  ExecuteInsertInputDialog(nullptr);
  StartSelectionTimer();
}

void THTMLInsertCommands::UpdateInsertAction(pantil::TCustomAction& Action, bool NoFrames) const {
  const browser::Document* page = BoundBrowser ? BoundBrowser->GetActiveDocument() : nullptr;
  Action.SetEnabled(page && !(NoFrames && browser::FramesLength(*page) > 0) && !browser::IsReadOnly(*BoundBrowser) &&
                    browser::CanInsertControl(*BoundBrowser));
}

void THTMLInsertCommands::WebInsertDialogChange(rtl::TObject*) {
  StartSelectionTimer();
}

void THTMLInsertCommands::GetTagDlgInsertionPoint(rtl::TObject*, browser::MarkupPointer& StartPos, bool& Handled) {
  if (!BoundBrowser) return;
  GetFlowElementInsertionPoint(*BoundBrowser, StartPos);
  Handled = true;
}

void THTMLInsertCommands::HTMLTablePropertiesActionExecute(browser::Element* Table) {
  if (Table) ExecuteInsertTableDialog(Table);
}

void THTMLInsertCommands::HTMLImageActionExecute(browser::Element* Image) {
  if (Image) ExecuteInsertImageDialog(Image);
}

void THTMLInsertCommands::HTMLInputActionExecute(browser::Element* Input) {
  if (Input) ExecuteInsertInputDialog(Input);
}

void THTMLInsertCommands::HTMLTableCellActionExecute(browser::Element* Cell) {
  browser::Element* e = Cell;
  while (e && !browser::HTMLTable::From(e)) e = e->Parent() ? e->Parent()->AsElement() : nullptr;
  if (e) ExecuteInsertTableDialog(e);
}

void THTMLInsertCommands::WebBrowserInsertDIVTagElementCreated(browser::Element& E) {
  browser::HTMLStyle style(E);
  style.setPixelWidth(100);
  style.setPixelHeight(100);
  E.setInnerText(u"Div");
}

void THTMLInsertCommands::WebBrowserInsertSPANTagElementCreated(browser::Element& E) {
  E.setInnerText(u"Span");
  if (MarkupServices1) {
    MarkupServices1->StartPointer().MoveAdjacentToElement(E, browser::Adjacency::AfterBegin);
    MarkupServices1->FinishPointer().MoveAdjacentToElement(E, browser::Adjacency::BeforeEnd);
  }
  browser::Document* document = BoundBrowser ? BoundBrowser->GetActiveDocument() : nullptr;
  if (!document || !document->Body()) return;
  const auto range = browser::HTMLTxtRange::Create(*document->Body());
  range->moveToElementText(E);
  range->select();
}

}  // namespace markdesk
