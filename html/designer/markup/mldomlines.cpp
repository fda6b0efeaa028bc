#include "html/designer/markup/mldomlines.h"

#include <algorithm>
#include <cstring>

#include "platform/rtl/utf8.h"

namespace markdesk {

void TLineIndex::Mark(std::string_view Text, std::size_t Place) {
  Place = std::min(Place, Text.size());
  // The first place counts the page's lines, so that the index takes the
  // room they need and no more.
  if (!sized_) {
    starts_.reserve(static_cast<std::size_t>(std::count(Text.begin(), Text.end(), '\n')));
    sized_ = true;
  }
  // Places come in the order the parser reads the page: each byte is looked
  // at once, the line breaks found by memchr.
  for (std::size_t at = readTo_; at < Place;) {
    const void* lf = std::memchr(Text.data() + at, '\n', Place - at);
    if (!lf) break;
    at = static_cast<std::size_t>(static_cast<const char*>(lf) - Text.data()) + 1;
    starts_.push_back(static_cast<std::uint32_t>(at));
  }
  // A place as far as the page was read is on the last line found.
  const std::size_t lineStart = Place >= readTo_ ? (starts_.empty() ? 0 : starts_.back()) : LineStart(Place);
  readTo_ = std::max(readTo_, Place);
  const bool onTheLine = countedTo_ >= lineStart && countedTo_ <= Place;
  std::size_t from = onTheLine ? countedTo_ : lineStart;
  std::uint32_t extra = onTheLine ? countedExtra_ : 0;
  for (; from < Place; ++from) extra += rtl::IsUtf8Continuation(static_cast<unsigned char>(Text[from])) ? 1 : 0;
  countedTo_ = Place;
  countedExtra_ = extra;
  if (extra == 0) return;
  const auto at = WideAt(Place);
  if (at == wide_.end() || at->Place != Place) wide_.insert(at, {static_cast<std::uint32_t>(Place), extra});
}

std::size_t TLineIndex::LineStart(std::size_t Place) const {
  // The last start at or before Place: a place just past an LF is the first
  // of the next line.
  const auto after = std::upper_bound(starts_.begin(), starts_.end(), Place);
  return after == starts_.begin() ? 0 : *(after - 1);
}

std::vector<TLineIndex::TWide>::const_iterator TLineIndex::WideAt(std::size_t Place) const {
  return std::lower_bound(wide_.begin(), wide_.end(), Place,
                          [](const TWide& Wide, std::size_t Wanted) { return Wide.Place < Wanted; });
}

rtl::Integer TLineIndex::Line(std::size_t Place) const {
  return static_cast<rtl::Integer>(std::upper_bound(starts_.begin(), starts_.end(), Place) - starts_.begin()) + 1;
}

rtl::Integer TLineIndex::Column(std::size_t Place) const {
  const auto at = WideAt(Place);
  const std::size_t extra = at != wide_.end() && at->Place == Place ? at->Extra : 0;
  return static_cast<rtl::Integer>(Place - LineStart(Place) - extra) + 1;
}

void TLineIndex::Trim() {
  // The starts took the room of the page's lines at once: all but the last
  // few are marked, and moving them for those few would hold them twice.
  if (starts_.capacity() - starts_.size() > starts_.size() / 8) starts_.shrink_to_fit();
  wide_.shrink_to_fit();
}

}  // namespace markdesk
