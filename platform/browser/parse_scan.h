// A quick reading of the page's tags ahead of the parser, for what its tree
// building would misread.
#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

#include "platform/browser/parse_source.h"

namespace browser {

// An end tag right behind each unknown element written empty ("<x/>"), which
// an HTML5 parser would let take what follows as content. The reading skips
// comments, raw text and foreign content, but it is not the parser's: the
// caller checks that each end tag closed the element in front of it. Foreign:
// the page is read inside <svg> or <math>, where "/>" is honoured already.
std::vector<ParseSource::Edit> EndTagsForEmptyUnknownElements(std::string_view Utf8, bool Foreign);

// How deep the page nests its elements, read from its tags; never more than
// an HTML5 parser would make of them (an end tag closes the elements inside
// the one it names, a start tag the element of its kind that it implies the
// end of, a block an open paragraph), so that a page is never taken for
// deeper than it is.
std::size_t NestingDepth(std::string_view Utf8);

}  // namespace browser
