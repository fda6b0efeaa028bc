// Loading a page into the document, and parsing markup apart from it (a
// fragment in the context of an element, attributes from their text): the
// page is parsed and mended (parse_mend.h), then read into nodes
// (parse_tree.h), the document type put back where the page wrote it.
#include <gumbo.h>

#include <algorithm>

#include "platform/browser/dom.h"
#include "platform/browser/markup.h"
#include "platform/browser/parse_gumbo.h"
#include "platform/browser/parse_held.h"
#include "platform/browser/parse_mend.h"
#include "platform/browser/parse_scan.h"
#include "platform/browser/parse_source.h"
#include "platform/browser/parse_tree.h"
#include "platform/browser/serialize.h"
#include "platform/rtl/sysutils.h"
#include "platform/rtl/utf8.h"

namespace browser {

namespace {

// Where the document type stood among the comments in front of the page:
// the number of those comments before it.
std::size_t DoctypePlace(const std::string& Utf8, const GumboVector& TopNodes) {
  std::size_t from = 0;
  std::size_t place = 0;
  for (; place < TopNodes.length; ++place) {
    const auto* n = static_cast<const GumboNode*>(TopNodes.data[place]);
    if (n->type != GUMBO_NODE_COMMENT) break;
    const GumboStringPiece& text = n->v.text.original_text;
    const auto start = static_cast<std::size_t>(text.data - Utf8.data());
    if (FindNoCase(Utf8, "<!doctype", from, start) != std::string_view::npos) break;
    from = start + text.length;
  }
  return place;
}

// The page's tags, read ahead of the parser, when it nests no deeper than
// the browser reads.
PageTags ReadableTags(const ParseSource& Source, const Element* Context) {
  PageTags tags = ReadPageTags(Source.Utf8(), Context != nullptr && Context->Namespace() != ElementNamespace::HTML);
  if (const std::size_t depth = tags.depth; depth > Document::kMaxNestingDepth) {
    throw EMarkupError(u"The page nests elements " + rtl::IntToStr(static_cast<rtl::Int64>(depth)) +
                       u" levels deep; the browser reads pages nested at most " +
                       rtl::IntToStr(static_cast<rtl::Int64>(Document::kMaxNestingDepth)) + u" levels deep");
  }
  return tags;
}

}  // namespace

void Document::Load(StringView Html) {
  Load(ParseSource(Html));
}

void Document::TakeAndLoad(String&& Html) {
  Load(Html, [&] { String().swap(Html); });
}

void Document::Load(StringView Html, const std::function<void()>& Release) {
  ParseSource source(Html);
  if (Release) Release();
  Load(std::move(source));
}

void Document::LoadUtf8(std::string_view Html, const std::function<void()>& Release) {
  ParseSource source(Html);
  if (Release) Release();
  Load(std::move(source));
}

void Document::Load(ParseSource&& Source) {
  // The markers held back leave every tag where it was, and a designer's
  // page a fraction of its text to look through for its depth. The source
  // asks them what was cut out of it: it ends with them.
  ParseSource source = std::move(Source);
  HeldAttributes held(source);
  PageTags tags = ReadableTags(source, nullptr);
  Clear();
  const std::unique_ptr<GumboParse> parse =
      ParseMended(source, nullptr, std::move(tags.endTags), held.Empty() ? nullptr : &held);
  const std::size_t doctypePlace = DoctypePlace(source.Utf8(), parse->TopNodes());
  TreeReader reader(*this, source, true, held.Empty() ? nullptr : &held);
  reader.Read(parse->TopNodes(), *this, parse->TakeApart(arena_));
  arena_.ReleaseSpares();
  const GumboDocument& doc = parse->Output().document->v.document;
  if (doc.has_doctype) {
    auto doctype = NewNode<DocumentType>(this, source.Restore(doc.name), source.Restore(doc.public_identifier),
                                         source.Restore(doc.system_identifier));
    if (doc.doc_type_quirks_mode == GUMBO_DOCTYPE_QUIRKS) {
      const GumboParse plain(rtl::StringToUtf8(DoctypeHTML(*doctype)), nullptr);
      doctype->forcesQuirks_ = plain.Output().document->v.document.doc_type_quirks_mode != GUMBO_DOCTYPE_QUIRKS;
    }
    doctype->parent_ = this;
    children_.Insert(*this, std::min(doctypePlace, children_.size()), std::move(doctype));
  }
  if (Element* body = Body()) caret_->MoveTo(*body, 0);
  changes_ = 0;
}

std::vector<Node*> Document::ParseFragment(const Element& Context, StringView Html) {
  ParseSource source(Html);
  PageTags tags = ReadableTags(source, &Context);
  const std::unique_ptr<GumboParse> parse = ParseMended(source, &Context, std::move(tags.endTags));
  Element holder(this, Context.TagName(), Context.Namespace());
  TreeReader reader(*this, source, false);
  reader.Read(parse->TopNodes(), holder, parse->TakeApart(arena_));
  arena_.ReleaseSpares();
  std::vector<Node*> nodes;
  std::vector<std::unique_ptr<Node>> read;
  holder.children_.TakeAll(*this, read);
  for (auto& child : read) {
    child->parent_ = nullptr;
    nodes.push_back(child.get());
    detached_.emplace(child.get(), std::move(child));
  }
  return nodes;
}

Node* Document::NodeAtSourceOffset(std::size_t Offset) const {
  // Every node is looked at, in the order of the tree, the last of the
  // nearest offset kept (the innermost): no index of the nodes by their
  // offsets is kept for this, which would cost each node of a page 8 bytes
  // more, and the parser moves nodes out of the page's order.
  Node* found = nullptr;
  std::vector<Node*> pending;
  for (std::size_t i = ChildCount(); i-- > 0;) pending.push_back(Child(i));
  while (!pending.empty()) {
    Node* n = pending.back();
    pending.pop_back();
    if (n->sourceOffset_ >= 0 && static_cast<std::size_t>(n->sourceOffset_) <= Offset &&
        (found == nullptr || n->sourceOffset_ >= found->sourceOffset_)) {
      found = n;
    }
    for (std::size_t i = n->ChildCount(); i-- > 0;) pending.push_back(n->Child(i));
  }
  return found;
}

void Document::SetAttributesFromText(Element& E, StringView AttributesText) {
  if (rtl::Trim(AttributesText).empty()) return;
  Document scratch;
  scratch.Load(u"<body><div " + String(AttributesText) + u"></div>");
  Element* body = scratch.Body();
  Element* div = body != nullptr && body->ChildCount() > 0 ? body->Child(0)->AsElement() : nullptr;
  if (div == nullptr) return;
  for (const Attribute& a : div->attributes_) {
    if (!E.RawAttribute(a.Name())) E.attributes_.emplace_back(*this, a.Name(), StringView(a.Value()), a.Quote());
  }
}

}  // namespace browser
