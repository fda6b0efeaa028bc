// A quick reading of the page's tags ahead of the parser, for what its tree
// building would misread.
#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

#include "platform/browser/parse_source.h"

namespace browser {

// What the parse of the page needs known ahead, read from its tags in one
// go. The reading skips comments and raw text, but it is not the parser's.
struct PageTags {
  // How deep the page nests its elements; never more than an HTML5 parser
  // would make of them (an end tag closes the elements inside the one it
  // names, a start tag the element of its kind that it implies the end of, a
  // block an open paragraph), so that a page is never taken for deeper than
  // it is.
  std::size_t depth = 0;
  // An end tag right behind each unknown element written empty ("<x/>"),
  // which an HTML5 parser would let take what follows as content; foreign
  // content is passed over. The caller checks that each end tag closed the
  // element in front of it.
  std::vector<ParseSource::Edit> endTags;
};

// Foreign: the page is read inside <svg> or <math>, where "/>" is honoured
// already.
PageTags ReadPageTags(std::string_view Utf8, bool Foreign);

}  // namespace browser
