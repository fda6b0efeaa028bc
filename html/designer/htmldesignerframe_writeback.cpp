// Writing the browser document back into the code editor: the page's text
// before <html> and after </html> as written, the markup between formatted
// in the user's layout, the editor caret where the browser caret was.
#include <limits>
#include <optional>

#include "html/designer/htmlcommandform.h"
#include "html/designer/htmldesignerframe.h"
#include "html/designer/htmldesignermodule.h"
#include "html/designer/htmlformatmarkup.h"
#include "html/designer/htmlutil.h"
#include "html/designer/htmlutil_editor.h"
#include "platform/browser/serialize.h"
#include "platform/hostkit/core/services.h"
#include "platform/hostkit/ide/editorservices.h"
#include "platform/pantil/dialogs.h"
#include "platform/rtl/scopeguard.h"
#include "platform/rtl/sysutils.h"
#include "platform/rtl/utf8.h"

namespace markdesk {

namespace {

// The address the URL fix-up rewrites on a link or an image.
std::optional<String> AddressOf(const browser::Element& E) {
  if (E.IsTag(u"a")) return E.RawAttribute(u"href");
  if (E.IsTag(u"img")) return E.RawAttribute(u"src");
  return std::nullopt;
}

std::string TrimTrailingBlanks(std::string Text) {
  while (!Text.empty() && static_cast<unsigned char>(Text.back()) <= ' ') Text.pop_back();
  return Text;
}

}  // namespace

// A loaded page holds its addresses as its author wrote them; the browser
// makes absolute only the addresses it is given relative afterwards.
void THTMLBaseFrameWindow::RecordWrittenAddresses() {
  FWrittenAddresses.clear();
  browser::Document* document = WebBrowserEx1->GetActiveDocument();
  if (!FIsValidHTML || !document || !document->Body()) return;
  for (const browser::Element* e : document->Body()->all())
    if (std::optional<String> address = AddressOf(*e)) FWrittenAddresses.insert(std::move(*address));
}

// What the author wrote goes back byte for byte ("/", "../", another
// server's), also where a link was moved or copied within the page; an
// address the browser made absolute goes back relative to the page when it
// lies under the page's base.
void THTMLBaseFrameWindow::WriteBackAddresses(browser::Document& Document) {
  const TFixAbsoluteUrlPathsFilterProc madeByTheBrowser = [this](Element* E) {
    return !FWrittenAddresses.contains(AddressOf(*E).value_or(String()));
  };
  browser::UndoUnitScope unit(Document, u"FixAbsoluteUrlPaths");
  TFixAbsoluteUrlPaths::FixAbsoluteUrlPaths(WebBrowserEx1->BaseURL(), Document, madeByTheBrowser);
}

void InsertCaretMarker(std::string& Html, std::size_t At) {
  const std::string marker = rtl::StringToUtf8(sCaretMarker);
  if (Html.capacity() >= Html.size() + marker.size()) {
    Html.insert(At, marker);
    return;
  }
  std::string marked;
  marked.reserve(Html.size() + marker.size());
  const std::string_view html(Html);
  marked.append(html.substr(0, At)).append(marker).append(html.substr(At));
  Html = std::move(marked);
}

// The marker is written into the markup, not put into the page: a change
// of the page would be an edit the user could undo, and would make the
// browser forget what the user undid. It goes where new content may, after
// a textarea, style or script the caret is in: their text is taken as it
// stands, and a marker within would stay in it.
std::string THTMLBaseFrameWindow::BrowserHTMLWithCaret(browser::Document& Document, bool Fragment) {
  browser::MarkupPlace caret;
  try {
    const std::unique_ptr<browser::MarkupPointer> place = WebBrowserEx1->GetMarkupServices().CreateMarkupPointer();
    WebBrowserEx1->GetCaret().MoveMarkupPointerToCaret(*place);
    if (place->IsPositioned() && (Fragment ? Document.Body() : Document.DocumentElement())) {
      browser::ValidateInsertablePosition(*WebBrowserEx1, *place);
      caret.Container = place->Container();
      caret.Offset = place->Offset();
    }
  } catch (const rtl::Exception&) {
    // Without the marker the editor caret stays where it is.
  }
  // The caret's place is found as the markup is written, in its bytes.
  std::string html = GetBrowserHTML(Fragment, caret.Container ? &caret : nullptr);
  if (caret.At) InsertCaretMarker(html, *caret.At);
  return html;
}

std::string THTMLBaseFrameWindow::SaveWebBrowserToText(const std::string& Prefix, bool Fragment, const String& FileName,
                                                       Integer& CaretOffset) {
  browser::Document* document = WebBrowserEx1->GetActiveDocument();
  if (!document) throw browser::EWebBrowserNotAssigned(browser::sWebBrowserNotAssigned);
  WriteBackAddresses(*document);
  return Prefix + FormatMarkup(FileName, BrowserHTMLWithCaret(*document, Fragment), Fragment, CaretOffset,
                               document->Body());
}

bool THTMLBaseFrameWindow::LoadHTMLIntoCodeEditor(IHtmUpdater& Page, bool Force, Cardinal Offset) {
  if (!FIsValidHTML || !(Force || WebBrowserEx1->Modified())) return true;
  try {
    const ComPtr<hostkit::IWQESourceEditor> editor = Page.GetSourceEditor();
    if (!editor) return true;
    const String fileName = editor->GetFileName();
    if (Page.GetReadOnly()) {
      if (pantil::MessageDlg(rtl::Format(hostkit::sBufferReadOnlyConfirm, {fileName}), pantil::mtConfirmation,
                             {pantil::mbYes, pantil::mbNo}, 0) != pantil::mrYes)
        throw rtl::Exception(hostkit::sNoFileWriter, {fileName});
      if (hostkit::TDocModule* buffer = hostkit::FindDocModule(fileName)) buffer->SetReadOnly(false);
    }
    const bool fragment = IsDocumentFragment(editor);
    std::string prefix;
    if (FHTMLTagOffset != 0)
      prefix = TrimTrailingBlanks(ReadHTMLFromCodeEditor(Page, static_cast<Integer>(FHTMLTagOffset), true));
    else if (Offset > 0)
      prefix = ReadHTMLFromCodeEditor(Page, static_cast<Integer>(Offset), true);
    const std::string suffix =
        FHTMLEndOffset != 0 ? ReadHTMLFromCodeEditor(Page, static_cast<Integer>(FHTMLEndOffset), false) : "";
    // The whole new text first: the buffer changes only once it exists.
    Integer caretOffset = -1;
    const std::string text = SaveWebBrowserToText(prefix, fragment, fileName, caretOffset) + suffix;
    {
      const ComPtr<hostkit::IWQEEditWriter> writer = editor->CreateUndoableWriter();
      if (!writer) throw rtl::Exception(hostkit::sNoFileWriter, {fileName});
      writer->DeleteTo(std::numeric_limits<Integer>::max());
      writer->Insert(text);
    }
    SetEditorCaretPos(fileName, static_cast<Integer>(prefix.size()) + caretOffset + 1);
    if (IHTMLCommandForm* form = HTMLCommandForm()) form->EditorCaretPosChange(TopEditViewOf(fileName));
  } catch (const rtl::Exception& E) {
    pantil::Application->ShowException(E);
    return false;
  }
  return true;
}

void THTMLBaseFrameWindow::SetEditorCaretPos(const String& FileName, Integer Offset) {
  const rtl::TScopeExit counted([&] {
    ++FUpdateCount;
    FViewDisplayed = false;
  });
  if (!FViewDisplayed || FUpdateCount <= 0) return;
  ComPtr<hostkit::IWQEModuleServices> services;
  if (!rtl::Supports(hostkit::QuorvanIDEServices, &services)) return;
  const ComPtr<hostkit::IWQEModule> module = services->FindModule(FileName);
  const auto editor = module ? module->GetModuleFileEditor(0).Query<hostkit::IWQESourceEditor>() : nullptr;
  if (!editor || editor->GetEditViewCount() < 1) return;
  const ComPtr<hostkit::IWQEEditView> view = editor->GetEditView(0);
  // The offset counts bytes of the UTF-8 text: the view says which
  // character they end at.
  hostkit::TWQECharPos charPos = view->PosToCharPos(Offset - 1);
  hostkit::TWQEEditPos editPos;
  view->ConvertPos(false, editPos, charPos);
  if (view->GetLastColumn(editPos.Line) < editPos.Col) editPos.Col = 1;
  view->SetCursorPos(editPos);
  view->MoveViewToCursor();
}

}  // namespace markdesk
