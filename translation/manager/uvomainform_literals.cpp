/*
 * Rewrites the string literals of form text byte by byte, leaving the text around them alone.
 * RewriteFormLiterals walks the input once; at a quote or "#" it hands its position to DecodeRun,
 * which moves that position past the whole run, and EncodeRun appends the decoded string to the
 * output. Because a run is decoded as a whole before it is written, its pieces merge: 'a'#66'c'
 * comes out as 'aBc'.
 */
#include "translation/manager/uvomainform_literals.h"

#include "platform/rtl/system.h"
#include "platform/win/codepages.h"

namespace uvobase {

namespace {

bool IsDigit(char C) {
  return C >= '0' && C <= '9';
}

// Decodes the run starting at Pos (a quote or "#") and moves Pos past it.
rtl::String DecodeRun(std::string_view Text, std::size_t& Pos) {
  rtl::String result;
  while (Pos < Text.size() && (Text[Pos] == '\'' || Text[Pos] == '#')) {
    if (Text[Pos] == '#') {
      ++Pos;
      unsigned code = 0;
      while (Pos < Text.size() && IsDigit(Text[Pos])) code = code * 10 + static_cast<unsigned>(Text[Pos++] - '0');
      result += static_cast<rtl::Char>(code);
      continue;
    }
    ++Pos;
    while (Pos < Text.size()) {
      if (Text[Pos] == '\'') {
        if (Pos + 1 < Text.size() && Text[Pos + 1] == '\'') {
          result += u'\'';
          Pos += 2;
          continue;
        }
        ++Pos;
        break;
      }
      result += static_cast<rtl::Char>(static_cast<unsigned char>(Text[Pos++]));
    }
  }
  return result;
}

// The split is made on the converted bytes, not on the characters of Run. The quoted flag tells
// whether a quote is open in Out, so a, tab, b gives 'a'#9'b'.
void EncodeRun(const rtl::String& Run, win::UINT CodePage, std::string& Out) {
  if (Run.empty()) {
    Out += "''";
    return;
  }
  bool quoted = false;
  for (const char byte : win::StringToAnsi(Run, CodePage)) {
    const auto code = static_cast<unsigned char>(byte);
    if (code < 32) {
      if (quoted) Out += '\'';
      quoted = false;
      Out += '#' + std::to_string(code);
      continue;
    }
    if (!quoted) Out += '\'';
    quoted = true;
    Out += byte;
    if (byte == '\'') Out += '\'';
  }
  if (quoted) Out += '\'';
}

}  // namespace

std::string RewriteFormLiterals(std::string_view Text, win::UINT CodePage) {
  std::string out;
  out.reserve(Text.size());
  std::size_t pos = 0;
  while (pos < Text.size()) {
    if (Text[pos] == '\'' || Text[pos] == '#') {
      EncodeRun(DecodeRun(Text, pos), CodePage, out);
    } else {
      out += Text[pos++];
    }
  }
  return out;
}

}  // namespace uvobase
