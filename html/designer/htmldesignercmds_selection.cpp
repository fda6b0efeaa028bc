// The command form's selection and caret tracking: bursts of selection
// changes in the Design view, and of caret moves and typing in the code
// editor of a page, reach the property inspector and the tag editor once,
// a timer's interval after the last of them.
#include "html/designer/htmlcurrentmodule.h"
#include "html/designer/htmldesignercmds.h"
#include "html/designer/htmldesignermodule.h"
#include "html/designer/htmltageditor.h"
#include "html/designer/htmltageditorform.h"
#include "html/designer/htmlutil_editor.h"
#include "html/designer/htmlviewframe.h"
#include "platform/browser/selection.h"
#include "platform/browser/textrange.h"
#include "platform/hostkit/ide/editorservices.h"
#include "platform/hostkit/ide/markuplangmanager.h"
#include "platform/rtl/fileutils.h"

namespace markdesk {

namespace {

// The identifier of the editor options of the code editor on top; empty
// without one.
String TopEditOptionsID() {
  ComPtr<hostkit::IWQEEditorServices> editors;
  if (!rtl::Supports(hostkit::QuorvanIDEServices, &editors) || !editors->GetTopView()) return String();
  return editors->GetEditOptionsIDString(editors->GetTopBufferFileName());
}

bool IsEditView(rtl::TObject* Sender) {
  return dynamic_cast<hostkit::TEditView*>(Sender) != nullptr;
}

bool HasModuleServices() {
  ComPtr<hostkit::IWQEModuleServices> services;
  return rtl::Supports(hostkit::QuorvanIDEServices, &services);
}

}  // namespace

// Switching the timer off first makes its interval begin anew with each call. While the selection
// manager allows no updates the timer stays off, and a tick that was pending is dropped as well.
void THTMLDesignerCommands::StartSelectionTimer() {
  StopSelectionTimer();
  if (GetHTMLSelectionManager()->GetAllowUpdates()) SelectionTimer->SetEnabled(true);
}

void THTMLDesignerCommands::StopSelectionTimer() {
  SelectionTimer->SetEnabled(false);
}

// Sender decides whether the inspector is fed: a THTMLProperty brings only the tag editor up to
// date, another sender both.
void THTMLDesignerCommands::SelectionTimerTimer(rtl::TObject* Sender) {
  // A change made through the inspector is shown there already.
  FollowSelection(!dynamic_cast<THTMLProperty*>(Sender));
}

// Selections made by GetHTMLSelectionManager call this through their change callback.
void THTMLDesignerCommands::PropertyChanged() {
  FollowSelection(false);
}

void THTMLDesignerCommands::FollowSelection(bool FeedInspector) {
  // This update covers whatever a pending tick would have reported, so the tick is cancelled and
  // the work is not done twice.
  StopSelectionTimer();
  TTagEditorPanel* panel = TagEditorFrm ? TagEditorFrm->ActiveTagEditor() : nullptr;
  // The tag editor follows the Design view only, and not while it has the focus itself, so the
  // user's work in it is not disturbed.
  if (!FShowingHTMLEditView && BoundBrowser() && panel && !panel->TagEditor()->Focused())
    panel->DesignerChanged(GetCurrentElement());
  if (FeedInspector) GetHTMLSelectionManager()->UpdatePropertyInspector(FPropInspServices);
}

// Gives null until the page has loaded completely, so callers must be ready for no element even
// when a browser is bound.
browser::Element* THTMLDesignerCommands::GetCurrentElement() const {
  browser::TWebBrowserEx* browser = BoundBrowser();
  if (!browser || !browser->GetActiveDocument() || browser->ReadyState() != READYSTATE_COMPLETE) return nullptr;
  return browser->CurrentElement();
}

// The manager is made on first use and kept until SwitchViews drops it. Its factory looks at the
// form's state when it runs: with no bound browser, or with the HTML editor showing, the selection
// works on the top editor's buffer, otherwise on the browser. The factory uses the form directly,
// so it may run only while the form lives.
ComPtr<IHTMLSelectionManager> THTMLDesignerCommands::GetHTMLSelectionManager() {
  if (!FHTMLSelectionManager)
    FHTMLSelectionManager = rtl::MakeInterfaced<THTMLSelectionManager>([this]() -> ComPtr<THTMLSelection> {
      // The selection may outlive the form (the inspector holds it): it
      // reaches the form through the unit's variable.
      const auto changed = [] {
        if (THTMLDesignerCommands* form = HTMLDesignerCommands) form->PropertyChanged();
      };
      browser::TWebBrowserEx* browser = BoundBrowser();
      if (!browser || FShowingHTMLEditView)
        return rtl::MakeInterfaced<THTMLSelection>(
            []() -> hostkit::TDocModule* {
              hostkit::TEditView* view = hostkit::GetTopEditView();
              return view ? &view->Buffer() : nullptr;
            },
            changed);
      return rtl::MakeInterfaced<THTMLSelection>(
          *browser,
          [browser]() -> browser::Element* {
            THTMLDesignerCommands* form = HTMLDesignerCommands;
            // The captured browser is merely compared here. Once the form is bound to another
            // browser, an older selection gets null instead of an element from the wrong page.
            return form && form->BoundBrowser() == browser ? form->GetCurrentElement() : nullptr;
          },
          changed,
          [] {
            if (THTMLDesignerCommands* form = HTMLDesignerCommands) form->SelectDocument();
          });
    });
  return FHTMLSelectionManager;
}

// Clears the selection and puts the caret at the very start of the body. Without a document or a
// body nothing changes.
void THTMLDesignerCommands::SelectDocument() {
  browser::TWebBrowserEx* browser = BoundBrowser();
  browser::Document* document = browser ? browser->GetActiveDocument() : nullptr;
  if (!document || !document->Body()) return;
  document->Selection().Empty();
  const std::unique_ptr<browser::HTMLTxtRange> range = browser::HTMLTxtRange::Create(*document->Body());
  const std::unique_ptr<browser::MarkupPointer> start = browser->GetMarkupServices().CreateMarkupPointer();
  // For a body holding one paragraph, this point lies after the body's start tag and before the
  // paragraph's.
  start->MoveAdjacentToElement(*document->Body(), browser::Adjacency::AfterBegin);
  const std::unique_ptr<browser::DisplayPointer> place = DisplayServices1->CreateDisplayPointer();
  place->SetDisplayGravity(browser::DisplayGravity::NextLine);
  place->MoveToMarkupPointer(*start);
  DisplayServices1->GetCaret().MoveCaretToPointer(*place, browser::CaretDirection::Same);
  // The selection handler is called by hand only where no text range could be made for the body.
  if (!range && browser->OnSelectionChange) browser->OnSelectionChange(browser);
}

void THTMLDesignerCommands::EditorCaretPosChange(rtl::TObject* Sender) {
  // Stopped before the checks, so that a caret move which fails one of them leaves no earlier tick
  // to fire.
  CaretPosChangeTimer->SetEnabled(false);
  // The user is choosing a completion.
  if (CompletionListShowing()) return;
  // The caret timer starts the selection timer again once the text is parsed; a tick before then
  // would report the tag the caret has left.
  StopSelectionTimer();
  if (!IsEditView(Sender) || !FShowingHTMLEditView) return;
  if (HasModuleServices() && CurrentModuleAs<IHTMLDesignerModule>() &&
      TopEditOptionsID() == hostkit::sHTMLEditOptionsID)
    CaretPosChangeTimer->SetEnabled(true);
}

// Only typing in the focused editor counts; a buffer changed while the focus is elsewhere starts
// nothing. Off and on again restarts the interval.
void THTMLDesignerCommands::ModuleChanged(rtl::TObject*, const String&) {
  const hostkit::TEditView* view = hostkit::GetTopEditView();
  if (FShowingHTMLEditView && view && view->EditControl() && view->EditControl()->Focused()) {
    CaretPosChangeTimer->SetEnabled(false);
    CaretPosChangeTimer->SetEnabled(true);
  }
}

void THTMLDesignerCommands::CaretPosChangeTimerTimer(rtl::TObject*) {
  CaretPosChangeTimer->SetEnabled(false);
  hostkit::TMarkupLanguageManager& manager = hostkit::MarkupLanguageManager();
  if (hostkit::TEditView* view = hostkit::GetTopEditView(); view && !CompletionListShowing()) {
    const String ext = rtl::ExtractFileExt(view->Buffer().FileName());
    // The parser has to know about server markup before it reads the buffer, so this comes ahead
    // of ParseFromCursor: a file ending in .aspx turns it on, one ending in .html turns it off.
    manager.SymbolManager().SetIsASPEnabled(rtl::SameFileName(ext, u".ascx") || rtl::SameFileName(ext, u".aspx") ||
                                            rtl::SameFileName(ext, u".master"));
    manager.ParseFromCursor(view->Buffer());
  }
  // With a tag at the caret the inspector is updated one selection interval later; without one it
  // is cleared at once. If no parse took place above, the tag of the last parse decides.
  if (manager.HasCurrentTag())
    StartSelectionTimer();
  else
    GetHTMLSelectionManager()->ClearPropertyInspector(FPropInspServices);
}

void THTMLDesignerCommands::SwitchViews(rtl::TObject* Sender) {
  // Assumed false until the sender proves to be an HTML code editor. When the sender is no edit
  // view, the flag stays false and a pending selection tick is left to run.
  FShowingHTMLEditView = false;
  CaretPosChangeTimer->SetEnabled(false);
  const String editOptions = TopEditOptionsID();
  const bool htmlEditor = editOptions == hostkit::sHTMLEditOptionsID;
  if (htmlEditor && IsEditView(Sender)) {
    FShowingHTMLEditView = true;
    FGetDesignMsgInfoEvent = nullptr;
    StopSelectionTimer();
    // Dropping the manager makes the next request build a new one, now that the flag selects the
    // editor's buffer.
    SetHTMLSelectionManager(nullptr);
    // Needs FShowingHTMLEditView set already, since it returns early otherwise. It starts the
    // caret timer, so the tag under the caret is picked up without the user moving it.
    EditorCaretPosChange(Sender);
  } else if (IsEditView(Sender)) {
    StopSelectionTimer();
  }
  // The inspector keeps no HTML attributes for a file of another kind.
  if (FPropInspServices && dynamic_cast<THTMLSelection*>(FPropInspServices->GetSelection().get()) && !htmlEditor &&
      !BoundBrowser())
    GetHTMLSelectionManager()->ClearPropertyInspector(FPropInspServices);
}

}  // namespace markdesk
