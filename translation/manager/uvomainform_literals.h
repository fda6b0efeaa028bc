// The text an outside editor gets of a form: the string literals of form
// text, which keep every character outside printable ASCII as a "#" code,
// rewritten in an 8-bit code page so that the editor shows them as text.
#pragma once

#include <string>
#include <string_view>

#include "platform/win/windows.h"

namespace uvobase {

// Text is read one byte per character. Every run of quoted strings and "#"
// character codes ('abc'#13#10'def', "''" standing for a quote inside
// quotes) is decoded and written again in CodePage: characters from 32 up
// inside single quotes (a quote doubled), characters below 32 as "#" and
// their decimal code; an empty run stays "''". Everything else is copied as
// it is; an unterminated string ends with the text.
std::string RewriteFormLiterals(std::string_view Text, win::UINT CodePage);

}  // namespace uvobase
