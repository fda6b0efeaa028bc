// Reading HTML text into the document through the HTML5 parser.
#include <gumbo.h>

#include "platform/browser/dom.h"
#include "platform/browser/markup.h"
#include "platform/rtl/sysutils.h"
#include "platform/rtl/utf8.h"

namespace browser {

namespace {

// The parser's output, freed with it.
class GumboParse {
 public:
  // The output points into the text, which it therefore keeps.
  explicit GumboParse(std::string Utf8) : text_(std::move(Utf8)), options_(kGumboDefaultOptions) {
    // The parser copies the whole stack of open elements into every error it
    // records, which makes deep nesting quadratic; nobody reads the errors.
    options_.max_errors = 0;
    output_ = gumbo_parse_with_options(&options_, text_.data(), text_.size());
  }
  ~GumboParse() { gumbo_destroy_output(&options_, output_); }
  GumboParse(const GumboParse&) = delete;
  GumboParse& operator=(const GumboParse&) = delete;

  const GumboOutput& Output() const { return *output_; }

 private:
  std::string text_;
  GumboOptions options_;
  GumboOutput* output_;
};

String TagNameOf(const GumboElement& E) {
  if (E.tag != GUMBO_TAG_UNKNOWN) return rtl::Utf8ToString(gumbo_normalized_tagname(E.tag));
  GumboStringPiece piece = E.original_tag;
  gumbo_tag_from_original_text(&piece);
  return rtl::LowerCase(rtl::Utf8ToString(std::string_view(piece.data, piece.length)));
}

}  // namespace

void Document::Load(StringView Html) {
  Clear();
  const GumboParse parse(rtl::StringToUtf8(Html));
  const GumboDocument& doc = parse.Output().document->v.document;
  if (doc.has_doctype) {
    Attach(*this, 0, std::make_unique<CharacterNode>(NodeKind::Doctype, this, rtl::Utf8ToString(doc.name)));
  }
  // Built with a stack of its own, so that no depth of nesting can exhaust
  // the call stack.
  std::vector<std::pair<const GumboNode*, Node*>> pending;
  for (unsigned i = doc.children.length; i-- > 0;) {
    pending.emplace_back(static_cast<const GumboNode*>(doc.children.data[i]), this);
  }
  while (!pending.empty()) {
    auto [source, parent] = pending.back();
    pending.pop_back();
    std::unique_ptr<Node> node;
    const GumboVector* children = nullptr;
    switch (source->type) {
      case GUMBO_NODE_ELEMENT:
      case GUMBO_NODE_TEMPLATE: {
        const GumboElement& e = source->v.element;
        auto element = std::make_unique<Element>(this, TagNameOf(e));
        for (unsigned i = 0; i < e.attributes.length; ++i) {
          const auto* a = static_cast<const GumboAttribute*>(e.attributes.data[i]);
          element->attributes_.push_back({rtl::LowerCase(rtl::Utf8ToString(a->name)), rtl::Utf8ToString(a->value)});
        }
        children = &e.children;
        node = std::move(element);
        break;
      }
      case GUMBO_NODE_COMMENT:
        node = std::make_unique<CharacterNode>(NodeKind::Comment, this, rtl::Utf8ToString(source->v.text.text));
        break;
      case GUMBO_NODE_TEXT:
      case GUMBO_NODE_CDATA:
      case GUMBO_NODE_WHITESPACE:
        node = std::make_unique<CharacterNode>(NodeKind::Text, this, rtl::Utf8ToString(source->v.text.text));
        break;
      case GUMBO_NODE_DOCUMENT:
        continue;
    }
    Node* raw = node.get();
    node->parent_ = parent;
    parent->children_.push_back(std::move(node));
    if (children != nullptr) {
      for (unsigned i = children->length; i-- > 0;) {
        pending.emplace_back(static_cast<const GumboNode*>(children->data[i]), raw);
      }
    }
  }
  if (Element* body = Body()) caret_->MoveTo(*body, 0);
}

void Document::SetAttributesFromText(Element& E, StringView AttributesText) {
  if (rtl::Trim(AttributesText).empty()) return;
  Document scratch;
  scratch.Load(u"<body><div " + String(AttributesText) + u"></div>");
  Element* body = scratch.Body();
  Element* div = body != nullptr && body->ChildCount() > 0 ? body->Child(0)->AsElement() : nullptr;
  if (div == nullptr) return;
  for (const Attribute& a : div->attributes_) {
    if (!E.RawAttribute(a.Name)) E.attributes_.push_back(a);
  }
}

}  // namespace browser
