// Formatting elements a browser makes again after the element they were
// open in ends, and those of their end tags that close nothing to it.
#include "html/designer/markup/mldombuilder.h"
#include "html/designer/markup/mldombuilder_shared.h"
#include "platform/rtl/sysutils.h"

namespace markdesk {

using builder::EndedByItsOwnStartTag;
using builder::IsFormattingElement;

bool TMLDOMBuilder::EndNestedFormatting() {
  const Integer hash = markup::Hash(tagName_);
  const auto open = openElements_.find(hash);
  if (open == openElements_.end() || open->second.empty()) {
    // One left open earlier the browser makes again around what follows;
    // this tag ends that copy with what is open inside it.
    if (heldLeftOpen_.erase(hash) != 0) NoteCopiedByTheBrowser();
    return true;
  }
  IDOMNode* outer = open->second.back();
  if (BoundaryLevel(currentNode_.get(), bdSpecial) > outer->Get_Level()) return false;
  EndOpenElement(outer);
  // The browser no longer holds the outer one among its formatting
  // elements.
  heldLeftOpen_.erase(hash);
  return true;
}

bool TMLDOMBuilder::DropsFormattingLeftOpen() {
  // "a" and "nobr" left open are the start tag's to end (EndNestedFormatting).
  if (!IsFormattingElement(tagName_) || EndedByItsOwnStartTag(tagName_)) return false;
  const auto held = formattingByName_.find(markup::Hash(tagName_));
  if (held == formattingByName_.end()) return false;
  std::vector<IDOMNode*>& elements = held->second;
  // Those closed by their end tags the browser no longer holds; each is
  // passed once.
  while (!elements.empty() && elements.back()->Get_Closed()) elements.pop_back();
  if (elements.empty()) return false;
  IDOMNode* last = elements.back();
  const std::vector<IDOMNode*>& open = openElements_[last->Get_Hash()];
  if (!open.empty() && open.back() == last) return false;
  // The browser looks no further back than the cell, caption or object
  // open around the tag.
  const Integer scope = BoundaryLevel(currentNode_.get(), bdScope);
  ComPtr<IDOMNode> boundary = currentNode_;
  while (boundary->Get_Parent() && boundary->Get_Level() > scope) boundary = boundary->Get_Parent();
  if (boundary->Get_Parent() && last->Get_OffsetStart() < boundary->Get_OffsetStart()) return false;
  elements.pop_back();
  return true;
}

void TMLDOMBuilder::NoteCopiedByTheBrowser() {
  // Those outside the nearest cell, caption or object the browser's copy
  // cannot hold. Nodes walked before have their ancestors walked too.
  const Integer boundary = BoundaryLevel(currentNode_.get(), bdScope);
  for (ComPtr<IDOMNode> node = currentNode_; node && node->Get_Level() > boundary && node->Get_Parent();
       node = node->Get_Parent()) {
    if (!copiedByTheBrowser_.insert(node.get()).second) break;
  }
}

}  // namespace markdesk
