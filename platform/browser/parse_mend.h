// The parse of a page, mended where libgumbo's tree would differ from the one
// the HTML standard gives: unknown elements written empty, and unknown end tags
// applied to another element.
#pragma once

#include <memory>
#include <vector>

#include "platform/browser/parse_gumbo.h"
#include "platform/browser/parse_held.h"
#include "platform/browser/parse_source.h"

namespace browser {

class Element;

// The parse of the page, mended. Unknown elements written "<x/>" take what
// follows as content for an HTML5 parser; an end tag put right behind each
// start tag keeps them empty, as their author meant. The quick reading finds
// them before the parse, so that a page pays for a second parse only where
// it misread, or where end tags need mending.
// EndTags: those to put behind "<x/>", from the page's tags (parse_scan.h).
// Held: attributes held back from Source, if any; where the parse needs
// mending or leaves a tag they were held from unread, they go back into
// Source first (and are held no more), so that a mended page is the page as
// written.
std::unique_ptr<GumboParse> ParseMended(ParseSource& Source, const Element* Context,
                                        std::vector<ParseSource::Edit> EndTags, HeldAttributes* Held = nullptr);

}  // namespace browser
