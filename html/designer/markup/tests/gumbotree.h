// libgumbo's reading of a page, written as one line per node, so that two
// pages can be compared for what a browser builds of them. Text is compared
// with each white-space run as one blank (the designer joins the lines of a
// text run), except inside pre, textarea, script and style.
#pragma once

#include <gumbo.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

namespace markdesk::gumbotest {

inline std::string CollapseWhiteSpace(std::string_view text) {
  std::string out;
  bool blank = false;
  for (char c : text) {
    if (c == ' ' || c == '\t' || c == '\r' || c == '\n') {
      blank = true;
      continue;
    }
    if (blank) out += ' ';
    blank = false;
    out += c;
  }
  if (blank) out += ' ';
  return out;
}

inline void DescribeGumboNode(const GumboNode* node, int depth, bool verbatim, std::string& out) {
  const std::string indent(static_cast<std::size_t>(depth), ' ');
  switch (node->type) {
    case GUMBO_NODE_DOCUMENT:
    case GUMBO_NODE_ELEMENT:
    case GUMBO_NODE_TEMPLATE: {
      bool inner = verbatim;
      if (node->type != GUMBO_NODE_DOCUMENT) {
        const GumboElement& element = node->v.element;
        std::string name = element.tag == GUMBO_TAG_UNKNOWN ? "?" : gumbo_normalized_tagname(element.tag);
        if (element.tag == GUMBO_TAG_UNKNOWN) {
          GumboStringPiece piece = element.original_tag;
          gumbo_tag_from_original_text(&piece);
          name = std::string(piece.data, piece.length);
          std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return std::tolower(c); });
        }
        std::vector<std::pair<std::string, std::string>> attributes;
        for (unsigned i = 0; i < element.attributes.length; ++i) {
          const auto* attribute = static_cast<const GumboAttribute*>(element.attributes.data[i]);
          attributes.emplace_back(attribute->name, attribute->value);
        }
        std::sort(attributes.begin(), attributes.end());
        out += indent + "<" + name;
        for (const auto& [key, value] : attributes) out += " " + key + "=[" + value + "]";
        out += ">\n";
        inner = verbatim || element.tag == GUMBO_TAG_PRE || element.tag == GUMBO_TAG_TEXTAREA ||
                element.tag == GUMBO_TAG_SCRIPT || element.tag == GUMBO_TAG_STYLE;
      }
      const GumboVector& children =
          node->type == GUMBO_NODE_DOCUMENT ? node->v.document.children : node->v.element.children;
      for (unsigned i = 0; i < children.length; ++i) {
        DescribeGumboNode(static_cast<const GumboNode*>(children.data[i]), depth + 1, inner, out);
      }
      return;
    }
    case GUMBO_NODE_COMMENT:
      out += indent + "#" + node->v.text.text + "\n";
      return;
    default: {
      // A line break right after <pre> or <textarea> is not content.
      std::string text = node->v.text.text;
      if (verbatim) {
        std::string unified;
        for (std::size_t i = 0; i < text.size(); ++i) {
          if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') continue;
          unified += text[i] == '\r' ? '\n' : text[i];
        }
        out += indent + "T[" + unified + "]\n";
      } else if (const std::string collapsed = CollapseWhiteSpace(text); !collapsed.empty()) {
        out += indent + "T[" + collapsed + "]\n";
      }
      return;
    }
  }
}

// What libgumbo builds of Page; adjacent text nodes are the same node.
inline std::string GumboTree(const std::string& page) {
  GumboOutput* output = gumbo_parse_with_options(&kGumboDefaultOptions, page.data(), page.size());
  std::string out;
  DescribeGumboNode(output->document, 0, false, out);
  gumbo_destroy_output(&kGumboDefaultOptions, output);
  return out;
}

}  // namespace markdesk::gumbotest
