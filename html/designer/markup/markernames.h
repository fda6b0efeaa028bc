// Which names are the designer's markers, and how a name of the page's own
// that would read as one travels through the designer.
#pragma once

#include "platform/rtl/sysutils.h"

namespace markdesk {

// The designer's markers are named with "quor_" first, in any letter case;
// "quor_" anywhere else in a name is the page's.
inline constexpr rtl::StringView kMarkerPrefix = u"quor_";
bool IsMarkerName(rtl::StringView Name);

// An element's or attribute's name of the page's own that begins with
// "quor_" would read as a marker when the page comes back from the browser:
// it travels with a "q" before it, and so does one that begins with "q"s and
// "quor_" already, so that each name comes back as the page writes it, none
// is read as a marker, and a browser still reads an element's tag as one.
rtl::String CarriedName(rtl::StringView PageName);
// The page's name Name carries; a name that carries none as it is.
rtl::String PageName(rtl::StringView Name);
// The same as a part of Name.
rtl::StringView PageNameIn(rtl::StringView Name);

// A text the browser's markup would write otherwise than the page (its
// character references, a ">" written as a character) is followed, on its
// way to the browser, by a comment that begins with this and holds the text
// as the page writes it, HTTP-encoded: the browser reads the references as
// characters, and the save spells them again as written (see
// SpellAsWritten). A comment stays where the page has it wherever text can
// stand, and shows nothing.
inline constexpr rtl::StringView kWrittenTextComment = u"quor_text:";
// A title or textarea, whose text a comment would be part of, carries its
// text's written form on a marker of this name instead.
inline constexpr rtl::StringView kWrittenTextMarker = u"quor_text";

// Ends an attribute's item in a tag's layout marker where the page wrote its
// value with an "&", followed by the value as written, encoded: the browser
// reads the references in it and writes every "&" as "&amp;", and the save
// spells the value as the page did wherever the two still read alike. HTTP
// encoding never leaves it bare.
inline constexpr char16_t kValueAsWritten = u'|';

// A text the browser would hold "<%" in, where the page writes it otherwise
// ("&lt;%"), goes to it cut by an empty comment of this name between the
// "<" and the "%": the browser's markup writes a "<%" it holds in one text
// as server markup. The save drops the comment, and the text reads on.
inline constexpr rtl::StringView kTextCutComment = u"quor_cut";

}  // namespace markdesk
