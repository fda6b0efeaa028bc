// What the builder's files share: white space as the builder sees it, and
// attribute lookups on its nodes.
#pragma once

#include "html/designer/markup/mldom.h"

namespace markdesk::builder {

inline bool IsBlankChar(char16_t c) {
  return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n';
}

inline bool IsWhiteSpaceOnly(StringView Text) {
  for (char16_t c : Text) {
    if (!IsBlankChar(c)) return false;
  }
  return true;
}

inline bool HasAttribute(IDOMNode* Node, StringView Name) {
  ComPtr<IDOMNode> found;
  return Node->FindAttribute(Name, found) >= 0;
}

inline bool IsAsciiNameStart(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

}  // namespace markdesk::builder
