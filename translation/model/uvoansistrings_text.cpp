// The text forms peculiar to 8-bit string lists: stepping and quoting by
// characters of the ANSI code page, streams and files, and AnsiExtractStrings.
#include <algorithm>
#include <limits>

#include "platform/rtl/atomicfile.h"
#include "platform/win/codepages.h"
#include "translation/model/uvoansistrings.h"

namespace uvobase {

// A lead byte and its trail byte are one character.
std::size_t TAnsiStringTraits::NextChar(std::string_view s, std::size_t i) {
  const bool pair = win::IsDBCSLeadByte(static_cast<Byte>(s[i])) && i + 1 < s.size() && s[i + 1] != '\0';
  return i + (pair ? 2 : 1);
}

AnsiString TAnsiStringTraits::Quoted(std::string_view s, AnsiChar quote) {
  AnsiString result(1, quote);
  for (std::size_t i = 0; i < s.size();) {
    const std::size_t next = NextChar(s, i);
    result.append(s, i, next - i);
    if (s[i] == quote) result += quote;
    i = next;
  }
  return result += quote;
}

// Doubled quotes inside become one, and pos moves past the closing quote (to
// the end when it is missing).
AnsiString TAnsiStringTraits::ExtractQuoted(std::string_view s, std::size_t& pos, AnsiChar quote) {
  AnsiString result;
  for (++pos; pos < s.size();) {
    if (s[pos] == quote) {
      if (pos + 1 == s.size() || s[pos + 1] != quote) {
        ++pos;
        break;
      }
      ++pos;
    }
    const std::size_t next = NextChar(s, pos);
    result.append(s, pos, next - pos);
    pos = next;
  }
  return result;
}

namespace {

// Stream transfers take an Integer count: longer texts go in pieces.
template <typename Transfer>
void InChunks(std::size_t count, Transfer transfer) {
  constexpr std::size_t kMaxChunk = std::numeric_limits<Integer>::max();
  for (std::size_t done = 0; done < count;) {
    const std::size_t chunk = std::min(count - done, kMaxChunk);
    transfer(done, static_cast<Integer>(chunk));
    done += chunk;
  }
}

}  // namespace

void TAnsiStrings::LoadFromStream(TStream& Stream) {
  const Int64 remaining = Stream.Size() - Stream.Position();
  AnsiString bytes(static_cast<std::size_t>(std::max<Int64>(remaining, 0)), '\0');
  InChunks(bytes.size(), [&](std::size_t offset, Integer chunk) { Stream.ReadBuffer(bytes.data() + offset, chunk); });
  SetTextStr(bytes);
}

void TAnsiStrings::SaveToStream(TStream& Stream) const {
  const AnsiString bytes = GetTextStr();
  InChunks(bytes.size(), [&](std::size_t offset, Integer chunk) { Stream.WriteBuffer(bytes.data() + offset, chunk); });
}

void TAnsiStrings::LoadFromFile(const AnsiString& FileName) {
  TFileStream file(win::AnsiToString(FileName), fmOpenRead | fmShareDenyWrite);
  LoadFromStream(file);
}

void TAnsiStrings::SaveToFile(const AnsiString& FileName) const {
  WriteFileAtomically(win::AnsiToString(FileName), GetTextStr());
}

Integer AnsiExtractStrings(const TAnsiCharSet& Separators, const TAnsiCharSet& WhiteSpace, std::string_view Content,
                           TAnsiStrings* Strings) {
  auto in = [](const TAnsiCharSet& set) { return [&set](AnsiChar c) { return set.Contains(c); }; };
  return detail::ExtractStringsOf<TAnsiStringTraits>(in(Separators), in(WhiteSpace), Content, Strings);
}

}  // namespace uvobase
