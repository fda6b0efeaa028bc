// The tag glyph table: the pictures the browser shows in place of tags in
// edit mode, gathered into the text the browser's glyph commands take.
#pragma once

#include <vector>

#include "platform/rtl/system.h"

namespace browser {

// Which tag of an element a glyph stands for.
inline constexpr rtl::Integer kGlyphTagOpen = 0;
inline constexpr rtl::Integer kGlyphTagClose = 1;

class TGlyphTable {
 public:
  struct Entry {
    rtl::String TagName;
    rtl::String ImageURL;
    rtl::Integer TagType;
    rtl::Integer Alignment;
    rtl::Integer Positioning;
    rtl::Integer Direction;
    rtl::Integer Width;
    rtl::Integer Height;
  };

  void Add(const Entry& Glyph) { entries_.push_back(Glyph); }
  void Clear() { entries_.clear(); }
  const std::vector<Entry>& Entries() const { return entries_; }
  // Every entry as "%%tag^^%%url^^%%type^^%%alignment^^%%positioning^^
  // %%direction^^%%width^^%%height^^**", in the order added.
  rtl::String Text() const;

 private:
  std::vector<Entry> entries_;
};

}  // namespace browser
