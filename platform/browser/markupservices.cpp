/*
 * Runs parsed markup through a browser's document: parse into a container apart from the page,
 * inspect it, move it in at the insert pointer, then select it. The start and finish pointers are
 * the shared state; parsing sets them, and the inspecting, moving and selecting methods read the
 * content between them. Parsing must therefore come first, the insert pointer must be placed
 * before a move, and selection needs the content to be in the page.
 */
#include "platform/browser/markupservices.h"

#include "platform/browser/style.h"

namespace browser {

namespace {

Document& LoadedDocument(TWebBrowserEx& Browser) {
  Browser.GetMarkupServices();  // raises without a document
  return *Browser.GetActiveDocument();
}

}  // namespace

// Members are initialised in the order the class declares them, doc_ first, so a browser without a
// document raises before any pointer is made.
TMarkupServices::TMarkupServices(TWebBrowserEx& Browser)
    : doc_(LoadedDocument(Browser)),
      services_(Browser.GetMarkupServices()),
      insert_(services_.CreateMarkupPointer()),
      start_(services_.CreateMarkupPointer()),
      finish_(services_.CreateMarkupPointer()) {}

TMarkupServices::~TMarkupServices() = default;

void TMarkupServices::RequireParsed() const {
  if (!start_->IsPositioned() || !finish_->IsPositioned() || start_->Container() != finish_->Container()) {
    throw EMarkupError(u"No markup has been parsed");
  }
}

void TMarkupServices::ParseStringOnly(StringView Html) {
  services_.ParseString(Html, *start_, *finish_);
}

void TMarkupServices::ParseGlobalOnly(std::string_view Block) {
  services_.ParseGlobal(Block, *start_, *finish_);
}

std::vector<Element*> TMarkupServices::ParsedElements() const {
  RequireParsed();
  std::vector<Element*> elements;
  std::vector<Node*> pending;
  // Pushed last to first, so that the stack yields document order. For a holding c, followed by b,
  // the result is a, c, b.
  for (std::size_t i = finish_->Offset(); i > start_->Offset(); --i)
    pending.push_back(start_->Container()->Child(i - 1));
  while (!pending.empty()) {
    Node* n = pending.back();
    pending.pop_back();
    if (Element* e = n->AsElement()) elements.push_back(e);
    for (std::size_t i = n->ChildCount(); i > 0; --i) pending.push_back(n->Child(i - 1));
  }
  return elements;
}

Element* TMarkupServices::GetParsedElement() const {
  RequireParsed();
  // Looks at the top level only; an element there comes before any it holds.
  for (std::size_t i = start_->Offset(); i < finish_->Offset(); ++i) {
    if (Element* e = start_->Container()->Child(i)->AsElement()) return e;
  }
  return nullptr;
}

unsigned TMarkupServices::CalcMarkupContentFlags() const {
  RequireParsed();
  unsigned flags = 0;
  std::vector<const Node*> pending;
  // Order does not matter here, as flags are only added. Text adds none, so plain text gives 0.
  for (std::size_t i = start_->Offset(); i < finish_->Offset(); ++i) pending.push_back(start_->Container()->Child(i));
  while (!pending.empty()) {
    const Node* n = pending.back();
    pending.pop_back();
    if (n->Kind() == NodeKind::Element) flags |= kMarkupContentElements;
    if (n->Kind() == NodeKind::Comment) flags |= kMarkupContentComments;
    for (std::size_t i = 0; i < n->ChildCount(); ++i) pending.push_back(n->Child(i));
  }
  return flags;
}

void TMarkupServices::Move() {
  RequireParsed();
  insert_->RequirePositioned();
  Node& from = *start_->Container();
  const std::size_t first = start_->Offset();
  const std::size_t count = finish_->Offset() - first;
  // There is no node to find again afterwards, so both pointers are set on the insert pointer. The
  // inner move still makes its checks.
  if (count == 0) {
    services_.Move(*start_, *finish_, *insert_);
    start_->MoveToPointer(*insert_);
    finish_->MoveToPointer(*insert_);
    return;
  }
  // The first and last nodes are remembered by address, since their container and indices change
  // with the move; start and finish are then set around them anew.
  Node& head = *from.Child(first);
  Node& tail = *from.Child(first + count - 1);
  services_.Move(*start_, *finish_, *insert_);
  start_->MoveTo(*head.Parent(), head.IndexInParent());
  finish_->MoveTo(*tail.Parent(), tail.IndexInParent() + 1);
}

void TMarkupServices::MovePosition(rtl::Integer X, rtl::Integer Y, rtl::Integer ZIndex) {
  Move();
  Element* e = GetParsedElement();
  // Text or comments alone are still moved in, but there is nothing to position.
  if (e == nullptr) return;
  HTMLStyle style(*e);
  style.setPosition(u"absolute");
  style.setPixelLeft(X);
  style.setPixelTop(Y);
  style.setZIndex(ZIndex);
}

void TMarkupServices::RequireArrived() const {
  RequireParsed();
  // Parsed content stays in a container outside the page until it is moved, so being within the
  // document shows that it arrived.
  if (!start_->Container()->IsWithin(&doc_)) throw EMarkupError(u"Nothing has arrived in the page to select");
}

void TMarkupServices::SelectLeftElement() {
  RequireArrived();
  Element* e = GetParsedElement();
  if (e == nullptr) throw EMarkupError(u"Nothing has arrived in the page to select");
  doc_.SelectControls({e});
}

void TMarkupServices::SelectLeftToRightElements() {
  RequireArrived();
  std::vector<Element*> elements;
  // Nested elements are left out, since they belong to the ones listed. With no element the list
  // is passed on empty, where SelectLeftElement throws.
  for (std::size_t i = start_->Offset(); i < finish_->Offset(); ++i) {
    if (Element* e = start_->Container()->Child(i)->AsElement()) elements.push_back(e);
  }
  doc_.SelectControls(std::move(elements));
}

}  // namespace browser
