// The character references of a page through a save from the Design view:
// the browser reads them as characters and its markup writes characters, so
// the save spells them again as the page's author did, and keeps every
// character of a page kept in the ANSI code page.
#pragma once

#include <string>
#include <vector>

#include "platform/rtl/system.h"

namespace markdesk {

// Markup, the page FileName as a save writes it (UTF-8), with its text and
// attribute values spelled as the page the editor holds spells them. Where
// the saved page agrees with that page, character for character as the
// browser reads them, each character takes the page's own spelling there: a
// reference stays the reference the author wrote, a character the character
// ("&" in a value, ">" in text). Elsewhere, around what the user changed,
// each character that page writes as a reference somewhere (letters, digits
// and white space aside) takes the first such reference and, when the page
// is kept in the ANSI code page, each character the code page cannot hold
// becomes a numeric reference. Comments, server blocks, script and style
// stay as they are. Offset, a byte offset into Markup (-1: none), moves with
// the text before it.
std::string SpellCharacterReferences(const rtl::String& FileName, std::string Markup, rtl::Integer& Offset);

// What each reference (in UTF-8) reads as in text to the browser, in one
// page; a reference the page cannot hold alone reads as nothing.
std::vector<std::u32string> ReferencesReadByTheBrowser(const std::vector<std::string>& References);

}  // namespace markdesk
