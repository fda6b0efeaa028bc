// The shared markers a build has added, found again by their name and value
// without the document's lookup: a page's tags carry a few markers of a few
// values each, and the document's search of all its shared markers costs
// more than the builder's own work on a tag.
#pragma once

#include <array>
#include <string_view>

#include "html/designer/markup/mldom.h"

namespace markdesk::builder {

class TMarkerCache {
 public:
  // Adds to Node the shared marker of Name and Value (UTF-8) found earlier;
  // false, adding nothing, where none was.
  bool AddKnown(IDOMNode* Node, StringView Name, std::string_view Value);
  // The node the document added for the marker Name of Value, kept where it
  // is shared: a node of its own serves no other element.
  void Note(StringView Name, std::string_view Value, const ComPtr<IDOMNode>& Added);
  // Forgets the nodes kept, when the document starts anew.
  void Clear();

 private:
  // One marker a slot, the last noted there, which holds its name and value
  // itself: a page's few markers rarely meet in one.
  static constexpr std::size_t kSlots = 256;
  static std::size_t SlotOf(StringView Name, std::string_view Value);

  std::array<ComPtr<TSharedMarkerNode>, kSlots> slots_;
};

}  // namespace markdesk::builder
