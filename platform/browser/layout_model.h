// The geometry model's own data: the boxes of one state of the page, in page
// coordinates (before any scrolling), and what the document keeps between
// states. Only the geometry's own files use it.
#pragma once

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/browser/layout.h"

namespace browser {

struct BoxData {
  TRect Border;  // page coordinates
  Integer BorderWidth = 0;
  bool Shown = false;
  bool Block = false;  // a block in the flow, not a box in a line
  // Overflow other than "visible": what lies outside the client area is not
  // shown, and cannot be hit.
  bool Clips = false;
  Element* OffsetParent = nullptr;
  std::size_t Order = 0;
  // Paint order: boxes of a higher key are painted over lower ones. The key
  // comes from the nearest positioned element around or at the element.
  Integer ZIndex = 0;
  bool Positioned = false;
};

// Where a text node is shown: its one line starts at (X, Y). Whether its
// first white space follows other white space decides whether that space
// takes room.
struct TextRunData {
  Integer X = 0;
  Integer Y = 0;
  bool AfterSpace = true;
};

class PageLayout {
 public:
  explicit PageLayout(const Document& Doc);
  // Null for elements outside the document.
  const BoxData* Box(const Element& E) const;
  const TextRunData* Run(const Node& Text) const;
  const std::vector<Element*>& Elements() const { return elements_; }

 private:
  friend class LayoutBuilder;
  std::vector<Element*> elements_;
  std::unordered_map<const Element*, BoxData> boxes_;
  std::unordered_map<const Node*, TextRunData> runs_;
};

struct LayoutState {
  std::unique_ptr<PageLayout> Page;
  std::uint64_t Changes = 0;
  bool Stale = true;
  std::unordered_map<const Element*, TPoint> Scroll;
};

// The boxes of the page as it now stands.
const PageLayout& CurrentLayout(const Document& Doc);

// The sum of the scroll offsets of the elements around N.
TPoint ScrollAround(const Node& N);

// Text widths in the page's one font; white space after white space, and at
// the start of a line, takes no room.
Integer LineHeight();
Integer SpaceWidth();
Integer TextWidth(StringView Text, bool& AfterSpace);

}  // namespace browser
