// libgumbo's reading of a page with the page's layout taken out: white space
// counts only where a browser shows it. Each run is one blank, and a blank at
// the edge of a block element (its start, its end, or next to a block
// element) is no content, nor is a text of white space only there. Inside
// pre, textarea, script and style every character counts. Names come in lower
// case, so pages differing in letter case alone read the same.
#pragma once

#include <gumbo.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "html/designer/markup/tests/gumbotree.h"

namespace markdesk::gumbotest {

inline bool IsInlineLevelNode(const GumboNode* node) {
  if (node->type != GUMBO_NODE_ELEMENT) return node->type != GUMBO_NODE_DOCUMENT;
  switch (node->v.element.tag) {
    case GUMBO_TAG_A:
    case GUMBO_TAG_ABBR:
    case GUMBO_TAG_ACRONYM:
    case GUMBO_TAG_APPLET:
    case GUMBO_TAG_B:
    case GUMBO_TAG_BASEFONT:
    case GUMBO_TAG_BDO:
    case GUMBO_TAG_BIG:
    case GUMBO_TAG_BR:
    case GUMBO_TAG_BUTTON:
    case GUMBO_TAG_CITE:
    case GUMBO_TAG_CODE:
    case GUMBO_TAG_DFN:
    case GUMBO_TAG_EM:
    case GUMBO_TAG_FONT:
    case GUMBO_TAG_I:
    case GUMBO_TAG_IFRAME:
    case GUMBO_TAG_IMG:
    case GUMBO_TAG_INPUT:
    case GUMBO_TAG_KBD:
    case GUMBO_TAG_LABEL:
    case GUMBO_TAG_MAP:
    case GUMBO_TAG_OBJECT:
    case GUMBO_TAG_Q:
    case GUMBO_TAG_S:
    case GUMBO_TAG_SAMP:
    case GUMBO_TAG_SCRIPT:
    case GUMBO_TAG_SELECT:
    case GUMBO_TAG_SMALL:
    case GUMBO_TAG_SPAN:
    case GUMBO_TAG_STRIKE:
    case GUMBO_TAG_STRONG:
    case GUMBO_TAG_SUB:
    case GUMBO_TAG_SUP:
    case GUMBO_TAG_TEXTAREA:
    case GUMBO_TAG_TT:
    case GUMBO_TAG_U:
    case GUMBO_TAG_VAR:
    case GUMBO_TAG_UNKNOWN:
      return true;
    default:
      return false;
  }
}

inline bool IsTextNode(const GumboNode* node) {
  return node->type == GUMBO_NODE_TEXT || node->type == GUMBO_NODE_WHITESPACE || node->type == GUMBO_NODE_CDATA;
}

// Neighbouring texts are one text, as a browser's tree holds them: libgumbo
// starts a new text node after a tag it drops, or beside text it moves out
// of a table, where a browser adds to the text already there.
inline void DescribeLayoutFree(const GumboNode* node, int depth, bool verbatim, std::string& out) {
  if (node->type != GUMBO_NODE_DOCUMENT && node->type != GUMBO_NODE_ELEMENT && node->type != GUMBO_NODE_TEMPLATE) {
    DescribeGumboNode(node, depth, verbatim, out);
    return;
  }
  const GumboVector& children =
      node->type == GUMBO_NODE_DOCUMENT ? node->v.document.children : node->v.element.children;
  if (node->type != GUMBO_NODE_DOCUMENT) {
    const GumboTag tag = node->v.element.tag;
    verbatim = verbatim || tag == GUMBO_TAG_PRE || tag == GUMBO_TAG_TEXTAREA || tag == GUMBO_TAG_SCRIPT ||
               tag == GUMBO_TAG_STYLE;
    // The element's own line, as the plain description writes it.
    GumboNode bare = *node;
    bare.v.element.children = GumboVector{nullptr, 0, 0};
    DescribeGumboNode(&bare, depth, false, out);
  }
  const bool blockParent = !IsInlineLevelNode(node);
  const auto child = [&](unsigned i) { return static_cast<const GumboNode*>(children.data[i]); };
  for (unsigned i = 0; i < children.length;) {
    if (!IsTextNode(child(i))) {
      DescribeLayoutFree(child(i), depth + 1, verbatim, out);
      ++i;
      continue;
    }
    const unsigned first = i;
    std::string joined;
    for (; i < children.length && IsTextNode(child(i)); ++i) joined += child(i)->v.text.text;
    if (verbatim) {
      GumboNode text = *child(first);
      text.v.text.text = joined.c_str();
      DescribeGumboNode(&text, depth + 1, true, out);
      continue;
    }
    std::string text = CollapseWhiteSpace(joined);
    const bool edgeBefore = first == 0 ? blockParent : !IsInlineLevelNode(child(first - 1));
    const bool edgeAfter = i == children.length ? blockParent : !IsInlineLevelNode(child(i));
    if (edgeBefore && text.starts_with(' ')) text.erase(0, 1);
    if (edgeAfter && text.ends_with(' ')) text.pop_back();
    if (!text.empty()) out += std::string(static_cast<std::size_t>(depth + 1), ' ') + "T[" + text + "]\n";
  }
}

// What libgumbo builds of Page, its layout taken out.
inline std::string LayoutFreeTree(const std::string& page) {
  GumboOutput* output = gumbo_parse_with_options(&kGumboDefaultOptions, page.data(), page.size());
  std::string out;
  DescribeLayoutFree(output->document, 0, false, out);
  gumbo_destroy_output(&kGumboDefaultOptions, output);
  return out;
}

}  // namespace markdesk::gumbotest
