#include "html/designer/htmltageditor.h"

#include "html/designer/htmlcommandform.h"
#include "html/designer/htmlformatmarkup.h"
#include "html/designer/htmlregions.h"
#include "html/designer/htmlutil_editor.h"
#include "html/designer/markup/htmlwriter.h"
#include "html/designer/options/htmldesigneroptions.h"
#include "platform/browser/display.h"
#include "platform/browser/editable.h"
#include "platform/browser/markupservices.h"
#include "platform/browser/selection.h"
#include "platform/browser/style.h"
#include "platform/hostkit/core/moduleevents.h"
#include "platform/hostkit/ide/markuplangmanager.h"
#include "platform/rtl/fileutils.h"
#include "platform/rtl/scopeguard.h"
#include "platform/rtl/sysutils.h"
#include "platform/rtl/utf8.h"

namespace markdesk {

namespace {

bool IsTagOf(const browser::Element& E, std::initializer_list<const char16_t*> Tags) {
  for (const char16_t* t : Tags) {
    if (E.IsTag(t)) return true;
  }
  return false;
}

bool IsTableColumn(const browser::Element& E) {
  return IsTagOf(E, {u"col", u"colgroup"});
}

bool IsRebuiltTablePart(const browser::Element& E) {
  return IsTagOf(E, {u"td", u"th", u"tr", u"thead", u"tbody", u"tfoot", u"caption"});
}

// Whether a parsed node stands for the edited table part: a cell for a
// cell, a row for a row; comments go along.
bool IsTablePartLike(const browser::Node& Node, const browser::Element& Edited) {
  if (Node.Kind() == browser::NodeKind::Comment) return true;
  const browser::Element* e = Node.AsElement();
  if (e == nullptr) return false;
  if (IsTagOf(Edited, {u"td", u"th"})) return IsTagOf(*e, {u"td", u"th"});
  return e->IsTag(Edited.TagName());
}

bool HasServerTag(const browser::Element& Element) {
  if (Element.TagName().find(u':') != String::npos) return true;
  for (const browser::Element* e : Element.all()) {
    if (e->TagName().find(u':') != String::npos) return true;
  }
  return false;
}

bool IsBlank(StringView Text) {
  return Text.find_first_not_of(u" \t\r\n\f") == StringView::npos;
}

}  // namespace

bool CanUpdateOuterHTML(const browser::Element& Element) {
  return !IsTagOf(Element, {u"html", u"body"}) && !IsTableColumn(Element);
}

String GetTagEditorMarkup(const browser::Element& Element) {
  if (!CanUpdateOuterHTML(Element)) return Element.innerHTML();
  String outer = Element.outerHTML();
  if (!Element.IsTag(u"textarea")) return outer;
  // The text of a textarea is written as the page writes it, so that a
  // "</textarea>" or "&" in it reads back as the same text.
  outer.resize(outer.find(u'>') + 1);
  return outer + EscapeMarkupText(Element.innerText()) + u"</textarea>";
}

TTagEditorPanel::TTagEditorPanel(browser::TWebBrowserEx& Browser, const String& FileName)
    : pantil::TCustomPanel(nullptr),
      browser_(Browser),
      editBuffer_(rtl::MakeInterfaced<hostkit::TDocument>(sTagEditorBufferName)),
      errorTimer_(std::make_unique<pantil::TTimer>(nullptr)) {
  SetAlign(pantil::alClient);
  postEditDOM_.DOMEncoding = deEncode;
  errorTimer_->SetEnabled(false);
  errorTimer_->SetInterval(kErrorParserInterval);
  errorTimer_->OnTimer = [this](rtl::TObject* Sender) { ErrorParserTimerTimer(Sender); };
  MakeTagEditor();
  SetFileName(FileName);
}

void TTagEditorPanel::MakeTagEditor() {
  tagEditor_ = new TTagEditorEditControl(this, browser_);
  tagEditor_->SetName(sTagEditorControlName);
  tagEditor_->SetParent(this);
  tagEditor_->SetVisible(true);
  tagEditor_->SetAlign(pantil::alClient);
  tagEditor_->SetTabStop(true);
  tagEditor_->SetModifiedLineMarks(false);
  // The buffer is the tag editor's own: it is never one of the host's open
  // files, and its text starts read-only until an element is shown.
  editBuffer_->SetReadOnly(true);
  tagEditor_->SetEditBuffer(editBuffer_.get());
  hostkit::TEditorOptions options = hostkit::EditorOptionsForFileType(sTagEditorFileType);
  options.EditorModes |= kTagEditorEditorMode;
  tagEditor_->SetEditorOptions(options);
  tagEditor_->OnKeyPress = [this](rtl::TObject*, Char&) { RestartErrorParser(); };
  tagEditor_->OnNavigate = [this](rtl::TObject*, bool Forward) { Forward ? ZoomIn() : ZoomOut(); };
  tagEditor_->OnChange = rtl::TNotifyEvent(this, &TTagEditorPanel::TagEditorChanged);
  tagEditor_->OnCodeCompletion = [this](rtl::TObject*) { CodeCompletionEvent(); };
  tagEditor_->OnEnter = [this](rtl::TObject*) { TagEditorEnter(); };
  tagEditor_->OnExit = [this](rtl::TObject*) { TagEditorExit(); };
}

void TTagEditorPanel::Setup() {
  if (setUp_) return;
  setUp_ = true;
  hostkit::EvEditBufferCaretColumnChange.Add({this, &TTagEditorPanel::EditBufferCaretMoved});
  hostkit::EvEditBufferCaretLineChange.Add({this, &TTagEditorPanel::EditBufferCaretMoved});
}

TTagEditorPanel::~TTagEditorPanel() {
  if (setUp_) {
    hostkit::EvEditBufferCaretColumnChange.Remove({this, &TTagEditorPanel::EditBufferCaretMoved});
    hostkit::EvEditBufferCaretLineChange.Remove({this, &TTagEditorPanel::EditBufferCaretMoved});
  }
  RestoreStatus();
  TagEditorExit();
}

void TTagEditorPanel::EditBufferCaretMoved(const String& FileName) {
  if (FileName == editBuffer_->FileName()) RestartErrorParser();
}

namespace {

// A window that is closing has left the host's list of editor windows; its
// handlers and status bar go with it.
bool EditWindowOpen(const hostkit::TEditWindow* Window) {
  for (Integer i = 0; i < hostkit::EditWindowCount(); ++i)
    if (hostkit::EditWindows(i) == Window) return true;
  return false;
}

}  // namespace

void TTagEditorPanel::HookEditWindow(hostkit::TEditWindow* Window) {
  RestoreStatus();
  if (Window == nullptr) return;
  tagEditEventHandler_ = std::make_unique<TTagEditEventHandler>(Window);
  tagEditEventHandler_->SetEditControl(tagEditor_);
  Window->AddCustomEditEventHandler(tagEditEventHandler_.get());
  hostkit::TEditorStatusBar* status = Window->StatusBar();
  oldEditControl_ = status->EditControl();
  status->SetEditControl(tagEditor_);
}

void TTagEditorPanel::RestoreStatus() {
  if (!tagEditEventHandler_) return;
  hostkit::TEditWindow* window = tagEditEventHandler_->EditWindow();
  if (EditWindowOpen(window)) {
    window->RemoveCustomEditEventHandler(tagEditEventHandler_.get());
    if (window->StatusBar()->EditControl() == tagEditor_) window->StatusBar()->SetEditControl(oldEditControl_);
  }
  oldEditControl_ = nullptr;
  tagEditEventHandler_.reset();
}

void TTagEditorPanel::HighlightActiveElement(browser::Element* Element, bool Highlight, bool Error) {
  const THTMLDesignerAddInOptions* options = HTMLDesignerAddInOptions;
  if (Element == nullptr || options == nullptr) return;
  if (!options->DesignerHighlightTagEditorTag->Value() && !(options->DesignerUseErrorHighlight->Value() && Error))
    return;
  if (IsTagOf(*Element, {u"body", u"html"})) return;
  browser::HTMLRuntimeStyle style(*Element);
  if (Highlight && tagEditor_->Focused()) {
    style.setBackgroundColor(Error ? options->DesignerHighlightErrorColor->Value()
                                   : options->DesignerHighlightColor->Value());
  } else {
    style.setBackgroundColor(u"");
  }
}

void TTagEditorPanel::TagEditorEnter() {
  if (CommandHooks.StopSelectionTimer) CommandHooks.StopSelectionTimer();
  if (!AllowTagEditing() || undoDocument_ != nullptr) return;
  undoDocument_ = browser_.GetActiveDocument();
  if (undoDocument_ != nullptr) undoDocument_->BeginUndoUnit(sTagEditorUndoTitle);
  if (browser::Element* active = GetActiveElement()) {
    SetPointersAround(*active);
    HighlightActiveElement(active, true);
  }
}

void TTagEditorPanel::TagEditorExit() {
  HighlightActiveElement(GetActiveElement(), false);
  if (undoDocument_ == nullptr) return;
  undoDocument_->EndUndoUnit();
  undoDocument_ = nullptr;
}

void TTagEditorPanel::SetFileName(const String& FileName) {
  fileName_ = FileName;
  // The buffer's name carries the module's, whose extension says how the
  // text is formatted and checked.
  editBuffer_->Rename(FileName.empty() ? sTagEditorBufferName
                                       : sTagEditorBufferPrefix + rtl::ExtractFileName(FileName));
}

void TTagEditorPanel::DesignerChanged(browser::Element* Element) {
  zoomStack_.clear();
  UpdateTagEditor(Element);
}

void TTagEditorPanel::SetPointersAround(browser::Element& Element) {
  browser::MarkupServices& services = browser_.GetMarkupServices();
  if (!start_) start_ = services.CreateMarkupPointer();
  if (!end_) end_ = services.CreateMarkupPointer();
  // What arrives between the two stays between them.
  start_->SetGravity(browser::Gravity::Left);
  end_->SetGravity(browser::Gravity::Right);
  start_->MoveAdjacentToElement(Element, browser::Adjacency::BeforeBegin);
  end_->MoveAdjacentToElement(Element, browser::Adjacency::AfterEnd);
}

void TTagEditorPanel::UpdateTagEditor(browser::Element* Element) {
  if (browser_.GetActiveDocument() == nullptr || Element == nullptr) {
    caption_ = sTagEditorCaption;
    return;
  }
  errorTimer_->SetEnabled(false);
  allowTagEditing_ = AllowTagEditing();
  // A page loaded since the last element was shown took the zoomed-out
  // elements with it, and its body no longer holds the outlined text.
  if (start_ && !start_->IsPositioned()) {
    zoomStack_.clear();
    outline_.Clear();
  }
  std::string text;
  const String markup = allowTagEditing_ ? GetTagEditorMarkup(*Element) : String();
  if (!markup.empty()) {
    Integer caret = -1;
    text = FormatMarkup(editBuffer_->FileName(), markup, !Element->IsTag(u"html"), caret, nullptr);
  }
  editBuffer_->ClearUndo();
  editBuffer_->SetCursorPos({1, 1});
  editBuffer_->SetText(std::move(text));
  editBuffer_->SetReadOnly(!allowTagEditing_ || MarkReadOnly(*Element));
  editBuffer_->SetModified(false);
  message_.clear();
  if (allowTagEditing_) SetPointersAround(*Element);
  // The last check read the element shown before, built as that element's
  // text is: the body's text with its layout recorded, another's without.
  checked_ = false;
  if (allowTagEditing_ && Element == browser_.GetActiveDocument()->Body())
    OutlineShownBody(*browser_.GetActiveDocument(), markup);
  // The caption names the context of the text: the body's content is the
  // body's own, any other element stands in its parent.
  const browser::Element* parent = Element->Parent() != nullptr ? Element->Parent()->AsElement() : nullptr;
  const browser::Element* context = parent != nullptr && parent->IsTag(u"html") ? Element : parent;
  caption_ = context != nullptr
                 ? rtl::Format(u"%s - %s <%s>", {sTagEditorCaption, sTagEditorContext, context->TagName()})
                 : sTagEditorCaption;
  RestartErrorParser();
}

bool TTagEditorPanel::MarkReadOnly(const browser::Element& Element) const {
  if (browser_.UserMode()) return true;
  if (AllowEditingServerTags) return false;
  return HasServerTag(Element);
}

browser::Element* TTagEditorPanel::GetActiveElement() const {
  if (!start_ || !start_->IsPositioned()) return nullptr;
  const browser::PointerContext right = start_->Right();
  if ((right.Context == browser::MarkupContext::EnterScope || right.Context == browser::MarkupContext::NoScope) &&
      right.E != nullptr) {
    return right.E;
  }
  return start_->CurrentScope();
}

rtl::Word TTagEditorPanel::Build(std::string_view Source, std::vector<TCheckedError>& Errors,
                                 std::vector<TFoundID>& IDs) {
  // The designer's symbol manager lives as long as the package is loaded;
  // the panel borrows it for one build at a time.
  postEditDOM_.SetMLSymbolManager(&LocalMLSymbolManager());
  postEditDOM_.SetGenerateWarnings(true);
  // The body's text goes into the page as a load puts a page there, its
  // layout recorded, so that the saved file keeps it as the tag editor shows
  // it rather than laid out anew. An element's own text lacks the white
  // space before it, which its layout would lose, and the parts of a table
  // are read in their row or table, where a page's reading does not fit.
  const browser::Element* active = GetActiveElement();
  postEditDOM_.PreserveFormatting = active != nullptr && active->IsTag(u"body");
  Errors.clear();
  IDs.clear();
  postEditDOM_.OnError = [&Errors](TMLDOMBuilder*, const String& Error, IDOMNode* Node) {
    TCheckedError found{Error, std::nullopt};
    if (Node != nullptr)
      found.Place = std::pair{Node->Get_OffsetStart(), static_cast<Integer>(Node->Get_Name().size())};
    Errors.push_back(std::move(found));
  };
  postEditDOM_.OnID = [&IDs](IDOMNode* Node, const String& ID) { IDs.push_back({Node->Get_OffsetStart(), ID}); };
  const rtl::TScopeExit detach([&] {
    postEditDOM_.OnError = nullptr;
    postEditDOM_.OnID = nullptr;
    postEditDOM_.SetGenerateWarnings(false);
    postEditDOM_.SetMLSymbolManager(nullptr);
  });
  return postEditDOM_.BuildDOM(rtl::Utf8ToString(Source), sTagEditorBufferName);
}

rtl::Word TTagEditorPanel::BuildPostEditDOM(const std::string& Source) {
  checked_ = false;
  outline_.Clear();
  checkedStatus_ = Build(Source, checkedErrors_, checkedIDs_);
  checkedText_ = Source;
  checked_ = true;
  return checkedStatus_;
}

bool TTagEditorPanel::PrepareText(const std::string& Source, String& PageText) {
  const bool built = BuildPostEditDOM(Source) == markup::msParsed;
  if (!built || (postEditDOM_.Errors() & kRefusingErrors) != 0) return false;
  // White space alone clears the element: no layout of it goes in.
  if (Source.find_first_not_of(" \t\r\n\f") == std::string::npos) {
    PageText.clear();
    return true;
  }
  THTMLWriter writer(&postEditDOM_.DOM());
  PageText = rtl::Utf8ToString(writer.GetOutputText());
  return true;
}

void TTagEditorPanel::TagEditorChange(const std::string& NewText) {
  tagEditor_->UserEdit(NewText);
  RestartErrorParser();
}

void TTagEditorPanel::TagEditorChanged(rtl::TObject*) {
  const rtl::TScopeExit restart([&] { RestartErrorParser(); });
  // The user is still picking a completion: the text is not what they mean
  // yet.
  if (CompletionListShowing()) return;
  zoomStack_.clear();
  message_.clear();
  if (!AllowTagEditing()) return;
  browser::Element* element = GetActiveElement();
  browser::Document* document = browser_.GetActiveDocument();
  if (element == nullptr || document == nullptr) return;
  const std::uint64_t changes = document->ChangeCount();
  if (element != document->Body() || !ApplyInsideOnePart(*document)) ApplyWholeText(*element, *document);
  if (document->ChangeCount() != changes) PageChanged();
}

void TTagEditorPanel::ApplyWholeText(browser::Element& Element, browser::Document& Document) {
  String pageText;
  if (!PrepareText(Text(), pageText)) {
    message_ = sTagEditorRefused;
    HighlightActiveElement(&Element, true, true);
    return;
  }
  try {
    browser::UndoUnitScope undo(Document, sTagEditorUndoTitle);
    if (CanUpdateOuterHTML(Element))
      UpdateOuterHTML(Element, pageText);
    else
      UpdateInnerHTML(Element, pageText);
  } catch (const rtl::Exception& e) {
    // The user goes on typing; the page keeps what it had.
    message_ = e.Message;
    HighlightActiveElement(GetActiveElement(), true, true);
    return;
  }
  if (&Element == Document.Body()) KeepOutline(Document);
}

bool TTagEditorPanel::BeginUpdate() {
  HighlightActiveElement(GetActiveElement(), false);
  return true;
}

void TTagEditorPanel::EndUpdate() {
  HighlightActiveElement(GetActiveElement(), true, !message_.empty());
}

void TTagEditorPanel::PageChanged() {
  // The page tells of its changes once the undo unit the focus opened
  // closes; the module learns of each edit now, so that a save while the
  // text has the focus writes it.
  if (browser_.OnChange) browser_.OnChange(&browser_);
}

void TTagEditorPanel::UpdateOuterHTML(browser::Element& Element, const String& Text) {
  if (!BeginUpdate()) return;
  const rtl::TScopeExit end([&] { EndUpdate(); });
  if (IsRebuiltTablePart(Element) || IsTableColumn(Element)) {
    if (!IsTableColumn(Element)) UpdateTableTags(Element, Text);
    return;
  }
  browser::Element* parent = Element.Parent() != nullptr ? Element.Parent()->AsElement() : nullptr;
  browser::MarkupServices& services = browser_.GetMarkupServices();
  if (IsBlank(Text)) {
    BeforeReplaceElement();
    services.Remove(*start_, *end_);
    AfterReplaceElement();
    if (parent != nullptr) {
      UpdateTagEditor(parent);
      if (CommandHooks.StartSelectionTimer) CommandHooks.StartSelectionTimer();
    }
    return;
  }
  // The new markup is parsed apart from the page first: the old element
  // goes only once there is something to put in its place.
  browser::TMarkupServices parsed(browser_);
  parsed.ParseStringOnly(Text);
  if (parsed.StartPointer().Offset() == parsed.FinishPointer().Offset()) {
    message_ = sTagEditorRefused;
    return;
  }
  BeforeReplaceElement();
  services.Remove(*start_, *end_);
  parsed.InsertPointer().MoveToPointer(*start_);
  parsed.Move();
  AfterReplaceElement();
  SelectReplacement();
  if (CommandHooks.StartSelectionTimer) CommandHooks.StartSelectionTimer();
}

// The page selects what the text became, the element it ends with, where
// that can be selected as an object; otherwise nothing stays selected, not
// the element that went.
void TTagEditorPanel::SelectReplacement() {
  browser::Document& document = *browser_.GetActiveDocument();
  const browser::PointerContext left = end_->Left();
  // Left of the end pointer: the last element put in, whole (its end tag,
  // or the element itself when it holds nothing).
  browser::Element* element = nullptr;
  if (left.Context == browser::MarkupContext::EnterScope || left.Context == browser::MarkupContext::NoScope)
    element = left.E;
  if (element && browser::GetIsEditableElement(*element, {browser::efSelectableControl}))
    document.SelectControls({element});
  else
    document.Selection().Empty();
}

void TTagEditorPanel::UpdateInnerHTML(browser::Element& Element, const String& Text) {
  if (!BeginUpdate()) return;
  const rtl::TScopeExit end([&] { EndUpdate(); });
  BeforeReplaceElement();
  if (IsTagOf(Element, {u"pre", u"textarea"}))
    Element.setInnerText(Text);
  else
    Element.setInnerHTML(Text);
  AfterReplaceElement();
}

// The browser takes no new markup for the parts of a table: the text is
// parsed where the part stands (a cell inside its row, a row inside its
// section) and the parts of the same kind it yields, with the comments
// between them, take the old part's place.
void TTagEditorPanel::UpdateTableTags(browser::Element& Element, const String& Text) {
  browser::Document& document = *browser_.GetActiveDocument();
  browser::Element* parent = Element.Parent()->AsElement();
  browser::Element* container = document.ParseIntoContainer(*parent, Text);
  std::vector<browser::Node*> parts;
  for (std::size_t i = 0; i < container->ChildCount(); ++i) {
    if (IsTablePartLike(*container->Child(i), Element)) parts.push_back(container->Child(i));
  }
  if (parts.empty() && !IsBlank(Text)) {
    message_ = sTagEditorRefused;
    return;
  }
  std::size_t at = Element.IndexInParent();
  browser_.GetMarkupServices().Remove(*start_, *end_);
  for (browser::Node* part : parts) document.MoveNode(*part, *parent, at++);
  if (parts.empty()) UpdateTagEditor(parent);
  if (CommandHooks.StartSelectionTimer) CommandHooks.StartSelectionTimer();
}

String TTagEditorPanel::GetActiveTagName() const {
  const browser::Element* active = GetActiveElement();
  if (active == nullptr) return String();
  // The text holds the element itself: what may be typed is what its
  // parent may hold.
  if (CanUpdateOuterHTML(*active) && active->Parent() != nullptr && active->Parent()->AsElement() != nullptr)
    active = active->Parent()->AsElement();
  return active->TagName();
}

void TTagEditorPanel::CodeCompletionEvent() {
  if (GetActiveElement() == nullptr) return;
  hostkit::TMarkupLanguageManager& manager = hostkit::MarkupLanguageManager();
  manager.SetCurrentTag(manager.GetTagFromName(GetActiveTagName()));
}

bool TTagEditorPanel::CanZoomOut() const {
  const browser::Element* active = GetActiveElement();
  return active != nullptr && !IsTagOf(*active, {u"body", u"html"}) && active->Parent() != nullptr &&
         active->Parent()->AsElement() != nullptr;
}

void TTagEditorPanel::ZoomOut() {
  if (!CanZoomOut()) return;
  browser::Element* active = GetActiveElement();
  zoomStack_.push_back(active);
  if (tagEditor_->CanFocus()) tagEditor_->SetFocus();
  HighlightActiveElement(active, false);
  // The page's caret stands where the element zoomed out of begins.
  browser::Document& page = *browser_.GetActiveDocument();
  browser::DisplayPointer place(page);
  place.MoveToMarkupPointer(*start_);
  browser::DisplayCaret(page).MoveCaretToPointer(place, browser::CaretDirection::Same);
  UpdateTagEditor(active->Parent()->AsElement());
}

void TTagEditorPanel::ZoomIn() {
  if (zoomStack_.empty()) return;
  if (!start_->IsPositioned()) {
    zoomStack_.clear();
    return;
  }
  HighlightActiveElement(GetActiveElement(), false);
  browser::Element* back = zoomStack_.back();
  zoomStack_.pop_back();
  // The page may have lost the element meanwhile (an undo in the browser).
  if (browser::Document* document = browser_.GetActiveDocument(); document && back->IsWithin(document)) {
    UpdateTagEditor(back);
  } else {
    zoomStack_.clear();
  }
}

void TTagEditorPanel::RestartErrorParser() {
  errorTimer_->SetEnabled(false);
  errorTimer_->SetEnabled(true);
}

void TTagEditorPanel::ErrorParserTimerTimer(rtl::TObject*) {
  // One check per pause in typing.
  errorTimer_->SetEnabled(false);
  ++errorParseCount_;
  // The text a key applied to the page was checked then: a page's worth of
  // text is not built a second time.
  if (!checked_ || checkedText_ != Text()) BuildPostEditDOM(Text());
  TCharPosCursor charPos(Text());
  hostkit::TWQEErrors errors;
  for (const TCheckedError& found : checkedErrors_) {
    hostkit::TWQEError error;
    error.Text = found.Text;
    if (found.Place) {
      error.Start = charPos.CharPosOf(found.Place->first);
      error.Stop = error.Start;
      error.Stop.CharIndex += found.Place->second + 1;
    }
    errors.push_back(std::move(error));
  }
  const rtl::Word status = checkedStatus_;
  if (status & (markup::msUnterminatedString | markup::msIncompleteTag)) {
    hostkit::TWQEError error;
    error.Text = status & markup::msUnterminatedString ? sUnterminatedStringError : sIncompleteTagError;
    errors.push_back(std::move(error));
  }
  hostkit::UpdateErrorMarks(*editBuffer_, errors, true);
  tagEditor_->Repaint();
}

}  // namespace markdesk
