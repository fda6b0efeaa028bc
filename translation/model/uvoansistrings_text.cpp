// The text forms of 8-bit string lists: lines, delimited text, name=value
// pairs, streams and files, and AnsiExtractStrings.
#include <algorithm>
#include <limits>

#include "platform/rtl/atomicfile.h"
#include "platform/win/codepages.h"
#include "translation/model/uvoansistrings.h"

namespace uvobase {

namespace {

constexpr std::string_view kLineBreak = "\r\n";

// Text read through a character pointer ends at its first NUL.
std::string_view UpToNul(std::string_view s) {
  return s.substr(0, s.find('\0'));
}

// The index after the character at i in the ANSI code page: a lead byte and
// its trail byte are one character.
std::size_t NextChar(std::string_view s, std::size_t i) {
  const bool pair = win::IsDBCSLeadByte(static_cast<Byte>(s[i])) && i + 1 < s.size() && s[i + 1] != '\0';
  return i + (pair ? 2 : 1);
}

bool IsBlank(AnsiChar c) {
  return static_cast<Byte>(c) <= ' ';
}

AnsiString QuotedStr(std::string_view s, AnsiChar quote) {
  AnsiString result(1, quote);
  for (std::size_t i = 0; i < s.size();) {
    const std::size_t next = NextChar(s, i);
    result.append(s, i, next - i);
    if (s[i] == quote) result += quote;
    i = next;
  }
  return result += quote;
}

// Reads the quoted string that starts at s[pos]: doubled quotes inside become
// one, and pos moves past the closing quote (to the end when it is missing).
AnsiString ExtractQuotedStr(std::string_view s, std::size_t& pos, AnsiChar quote) {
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

AnsiString JoinDelimited(const TAnsiStrings& list, AnsiChar delimiter, AnsiChar quote, bool strict) {
  const Integer count = list.Count();
  if (count == 1 && list.Strings(0).empty()) return AnsiString(2, quote);
  AnsiString result;
  for (Integer i = 0; i < count; ++i) {
    const AnsiString s = list.Strings(i);
    bool needsQuotes = false;
    for (std::size_t p = 0; p < s.size() && !needsQuotes; p = NextChar(s, p))
      needsQuotes = s[p] == quote || s[p] == delimiter || (!strict && IsBlank(s[p]));
    if (i > 0) result += delimiter;
    result += needsQuotes ? QuotedStr(s, quote) : s;
  }
  return result;
}

void SplitDelimited(TAnsiStrings& list, std::string_view value, AnsiChar delimiter, AnsiChar quote, bool strict) {
  value = UpToNul(value);
  const std::size_t end = value.size();
  auto skipBlanks = [&](std::size_t& p) {
    if (!strict)
      while (p < end && IsBlank(value[p])) ++p;
  };
  list.WithUpdate([&] {
    list.Clear();
    std::size_t p = 0;
    skipBlanks(p);
    while (p < end) {
      if (value[p] == quote) {
        list.Add(ExtractQuotedStr(value, p, quote));
      } else {
        const std::size_t start = p;
        while (p < end && (strict || !IsBlank(value[p])) && value[p] != delimiter) p = NextChar(value, p);
        list.Add(AnsiString(value.substr(start, p - start)));
      }
      skipBlanks(p);
      if (p < end && value[p] == delimiter) {
        if (p + 1 == end) list.Add(AnsiString());
        ++p;
        skipBlanks(p);
      }
    }
  });
}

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

AnsiString TAnsiStrings::GetTextStr() const {
  AnsiString result;
  for (Integer i = 0; i < GetCount(); ++i) result.append(Get(i)).append(kLineBreak);
  return result;
}

void TAnsiStrings::SetTextStr(std::string_view Value) {
  Value = UpToNul(Value);
  // CR and LF are never trail bytes: the lines split byte by byte.
  WithUpdate([&] {
    Clear();
    std::size_t p = 0;
    while (p < Value.size()) {
      const std::size_t start = p;
      p = std::min(Value.find_first_of(kLineBreak, p), Value.size());
      Add(AnsiString(Value.substr(start, p - start)));
      if (p < Value.size() && Value[p] == '\r') ++p;
      if (p < Value.size() && Value[p] == '\n') ++p;
    }
  });
}

AnsiString TAnsiStrings::DelimitedText() const {
  return JoinDelimited(*this, delimiter_, quote_char_, strict_delimiter_);
}

void TAnsiStrings::SetDelimitedText(std::string_view Value) {
  SplitDelimited(*this, Value, delimiter_, quote_char_, strict_delimiter_);
}

AnsiString TAnsiStrings::CommaText() const {
  return JoinDelimited(*this, ',', '"', false);
}

void TAnsiStrings::SetCommaText(std::string_view Value) {
  SplitDelimited(*this, Value, ',', '"', false);
}

AnsiString TAnsiStrings::Names(Integer Index) const {
  const AnsiString s = Get(Index);
  const auto sep = s.find(name_value_separator_);
  return sep == AnsiString::npos ? AnsiString() : s.substr(0, sep);
}

AnsiString TAnsiStrings::ValueFromIndex(Integer Index) const {
  if (Index < 0) return AnsiString();
  const AnsiString s = Get(Index);
  const auto sep = s.find(name_value_separator_);
  return sep == AnsiString::npos ? AnsiString() : s.substr(sep + 1);
}

AnsiString TAnsiStrings::Values(const AnsiString& Name) const {
  return ValueFromIndex(IndexOfName(Name));
}

void TAnsiStrings::SetValues(const AnsiString& Name, const AnsiString& Value) {
  const Integer index = IndexOfName(Name);
  if (Value.empty()) {
    if (index >= 0) Delete(index);
    return;
  }
  const AnsiString line = Name + name_value_separator_ + Value;
  if (index >= 0)
    Put(index, line);
  else
    Add(line);
}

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
  Content = UpToNul(Content);
  if (Content.empty() || !Strings) return 0;
  const std::size_t end = Content.size();
  auto isLineEnd = [](AnsiChar c) { return c == '\r' || c == '\n'; };
  Integer result = 0;
  Strings->WithUpdate([&] {
    std::size_t tail = 0;
    AnsiChar quote = 0;
    while (tail < end) {
      while (tail < end && (isLineEnd(Content[tail]) || WhiteSpace.Contains(Content[tail])))
        tail = NextChar(Content, tail);
      const std::size_t head = tail;
      while (tail < end) {
        const AnsiChar c = Content[tail];
        if (quote ? c == quote : c == '\'' || c == '"') {
          quote = quote ? AnsiChar{0} : c;
        } else if (!quote && (isLineEnd(c) || Separators.Contains(c))) {
          break;
        }
        tail = NextChar(Content, tail);
      }
      if (tail > head) {
        Strings->Add(AnsiString(Content.substr(head, tail - head)));
        ++result;
      }
      ++tail;
    }
  });
  return result;
}

}  // namespace uvobase
