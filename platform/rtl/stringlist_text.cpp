// The text forms of string lists: lines, delimited text, name=value pairs,
// and ExtractStrings.
#include <algorithm>

#include "platform/rtl/stringlist.h"
#include "platform/rtl/sysutils.h"

namespace rtl {

namespace {

// Text read through a character pointer ends at its first NUL.
StringView UpToNul(StringView s) {
  return s.substr(0, s.find(u'\0'));
}

String JoinDelimited(const TStrings& list, Char delimiter, Char quote, bool strict) {
  const Integer count = list.Count();
  if (count == 1 && list.Strings(0).empty()) return String(2, quote);
  String result;
  for (Integer i = 0; i < count; ++i) {
    const String s = list.Strings(i);
    const bool needsQuotes =
        std::any_of(s.begin(), s.end(), [&](Char c) { return c == quote || c == delimiter || (!strict && c <= u' '); });
    if (i > 0) result += delimiter;
    result += needsQuotes ? AnsiQuotedStr(s, quote) : s;
  }
  return result;
}

void SplitDelimited(TStrings& list, StringView value, Char delimiter, Char quote, bool strict) {
  value = UpToNul(value);
  const std::size_t end = value.size();
  auto skipBlanks = [&](std::size_t& p) {
    if (!strict)
      while (p < end && value[p] <= u' ') ++p;
  };
  list.WithUpdate([&] {
    list.Clear();
    std::size_t p = 0;
    skipBlanks(p);
    while (p < end) {
      if (value[p] == quote) {
        list.Add(AnsiExtractQuotedStr(value, p, quote));
      } else {
        const std::size_t start = p;
        while (p < end && (strict || value[p] > u' ') && value[p] != delimiter) ++p;
        list.Add(String(value.substr(start, p - start)));
      }
      skipBlanks(p);
      if (p < end && value[p] == delimiter) {
        if (p + 1 == end) list.Add(String());
        ++p;
        skipBlanks(p);
      }
    }
  });
}

}  // namespace

String TStrings::GetTextStr() const {
  String result;
  for (Integer i = 0; i < GetCount(); ++i) {
    result += Get(i);
    result += line_break_;
  }
  return result;
}

void TStrings::SetTextStr(StringView Value) {
  Value = UpToNul(Value);
  WithUpdate([&] {
    Clear();
    std::size_t p = 0;
    if (line_break_ == u"\r\n") {
      while (p < Value.size()) {
        const std::size_t start = p;
        while (p < Value.size() && Value[p] != u'\r' && Value[p] != u'\n') ++p;
        Add(String(Value.substr(start, p - start)));
        if (p < Value.size() && Value[p] == u'\r') ++p;
        if (p < Value.size() && Value[p] == u'\n') ++p;
      }
      return;
    }
    while (p < Value.size()) {
      const std::size_t found = line_break_.empty() ? StringView::npos : Value.find(line_break_, p);
      const std::size_t stop = found == StringView::npos ? Value.size() : found;
      Add(String(Value.substr(p, stop - p)));
      p = found == StringView::npos ? stop : stop + line_break_.size();
    }
  });
}

String TStrings::DelimitedText() const {
  return JoinDelimited(*this, delimiter_, quote_char_, strict_delimiter_);
}

void TStrings::SetDelimitedText(StringView Value) {
  SplitDelimited(*this, Value, delimiter_, quote_char_, strict_delimiter_);
}

String TStrings::CommaText() const {
  return JoinDelimited(*this, u',', u'"', false);
}

void TStrings::SetCommaText(StringView Value) {
  SplitDelimited(*this, Value, u',', u'"', false);
}

String TStrings::Names(Integer Index) const {
  const String s = Get(Index);
  const auto sep = s.find(name_value_separator_);
  return sep == String::npos ? String() : s.substr(0, sep);
}

String TStrings::ValueFromIndex(Integer Index) const {
  if (Index < 0) return String();
  const String s = Get(Index);
  const auto sep = s.find(name_value_separator_);
  return sep == String::npos ? String() : s.substr(sep + 1);
}

String TStrings::Values(const String& Name) const {
  return ValueFromIndex(IndexOfName(Name));
}

void TStrings::SetValues(const String& Name, const String& Value) {
  const Integer index = IndexOfName(Name);
  if (Value.empty()) {
    if (index >= 0) Delete(index);
    return;
  }
  const String line = Name + name_value_separator_ + Value;
  if (index >= 0)
    Put(index, line);
  else
    Add(line);
}

Integer ExtractStrings(StringView Separators, StringView WhiteSpace, StringView Content, TStrings* Strings) {
  Content = UpToNul(Content);
  if (Content.empty() || !Strings) return 0;
  const std::size_t end = Content.size();
  auto in = [](StringView set, Char c) { return set.find(c) != StringView::npos; };
  auto isQuote = [](Char c) { return c == u'\'' || c == u'"'; };
  auto endsItem = [&](Char c) { return c == u'\r' || c == u'\n' || isQuote(c) || in(Separators, c); };
  Integer result = 0;
  Strings->WithUpdate([&] {
    std::size_t tail = 0;
    Char quote = 0;
    while (tail < end) {
      while (tail < end && (Content[tail] == u'\r' || Content[tail] == u'\n' || in(WhiteSpace, Content[tail]))) ++tail;
      const std::size_t head = tail;
      for (;;) {
        while (tail < end && (quote ? Content[tail] != quote : !endsItem(Content[tail]))) ++tail;
        if (tail == end || !isQuote(Content[tail])) break;
        // Inside quotes only the same quote stops the scan: it closes them.
        quote = quote ? Char{0} : Content[tail];
        ++tail;
      }
      if (tail > head) {
        Strings->Add(String(Content.substr(head, tail - head)));
        ++result;
      }
      ++tail;
    }
  });
  return result;
}

}  // namespace rtl
