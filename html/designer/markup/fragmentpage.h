// A page without an html, body or frameset start tag, as the host's parser
// reads it, is a fragment: the Design view shows it inside a page of its own
// and takes back the body's content. The frame hears the tags of its own
// parse, the builder must know before it builds: both go by the one rule.
#pragma once

#include "platform/markup/mlparser.h"
#include "platform/markup/mlparserutils.h"
#include "platform/rtl/system.h"

namespace markdesk {

// Whether a construct the parser reports of Kind, with the tag name Name,
// makes the page whole.
bool OpensWholePage(markup::TTagType Kind, rtl::StringView Name);

// Whether a browser places the element Name in the head: another start tag
// (but html, head and body) begins the body, and a body tag after it is not
// the page's.
bool IsHeadContent(rtl::StringView Name);

// Whether a text run the parser reports begins a browser's body: white
// space alone does not.
bool IsBodyText(rtl::StringView Text);

// Whether Page, read by a parser with the settings of Settings (server
// markup, schema), is a fragment. The parse stops at the first tag that
// makes the page whole.
bool IsFragmentPage(const markup::TMLBufferProducer& Page, const markup::TMLSymbolManager& Settings);

}  // namespace markdesk
