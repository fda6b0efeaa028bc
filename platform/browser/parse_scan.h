// A quick reading of the page's tags ahead of the parser, for what its tree
// building would misread.
#pragma once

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

}  // namespace browser
