#include "platform/browser/webbrowser.h"

#include "platform/browser/serialize.h"
#include "platform/pantil/dialogs.h"
#include "platform/rtl/format.h"

namespace browser {

TWebBrowserEx::TWebBrowserEx(rtl::TComponent* AOwner)
    : rtl::TComponent(AOwner),
      document_(std::make_unique<Document>()),
      services_(std::make_unique<MarkupServices>(*document_)),
      caret_(std::make_unique<HTMLCaret>(*document_)) {}

TWebBrowserEx::~TWebBrowserEx() = default;

void TWebBrowserEx::LoadFromString(StringView Html) {
  document_->Load(Html);
  loaded_ = true;
}

String TWebBrowserEx::SaveToString() const {
  return DocumentHTML(*document_);
}

void TWebBrowserEx::RequireLoaded() const {
  if (!loaded_) throw EMarkupError(u"The browser holds no document");
}

MarkupServices& TWebBrowserEx::GetMarkupServices() {
  RequireLoaded();
  return *services_;
}

HTMLCaret& TWebBrowserEx::GetCaret() {
  RequireLoaded();
  return *caret_;
}

bool TWebBrowserEx::Undo() {
  return loaded_ && document_->Undo();
}

namespace {

bool TakesRawText(const Element& E) {
  for (const char16_t* tag :
       {u"script", u"style", u"xmp", u"textarea", u"title", u"iframe", u"noembed", u"noframes", u"plaintext"}) {
    if (E.IsTag(tag)) return true;
  }
  return false;
}

}  // namespace

void ValidateInsertablePosition(TWebBrowserEx& Browser, MarkupPointer& Pointer) {
  Document* doc = Browser.GetActiveDocument();
  Element* body = doc != nullptr ? doc->Body() : nullptr;
  if (body == nullptr) throw EMarkupError(u"The document has no body");
  if (!Pointer.IsPositioned() || !Pointer.Container()->IsWithin(body)) {
    Pointer.MoveAdjacentToElement(*body, Adjacency::BeforeEnd);
    return;
  }
  // The outermost element that takes its text as it stands.
  Element* raw = nullptr;
  for (Node* n = Pointer.Container(); n != body; n = n->Parent()) {
    Element* e = n->AsElement();
    if (e != nullptr && TakesRawText(*e)) raw = e;
  }
  if (raw != nullptr) Pointer.MoveAdjacentToElement(*raw, Adjacency::AfterEnd);
}

void ShowElementCreateError(StringView Tag, StringView Message) {
  pantil::MessageDlg(rtl::Format(sElementCreateError, {String(Tag), String(Message)}), pantil::mtError, {pantil::mbOK},
                     0);
}

}  // namespace browser
