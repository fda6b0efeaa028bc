// The text forms peculiar to UTF-16 string lists: quoting and ExtractStrings.
#include "platform/rtl/stringlist.h"
#include "platform/rtl/sysutils.h"

namespace rtl {

String TStringTraits::Quoted(StringView s, Char quote) {
  return AnsiQuotedStr(s, quote);
}

String TStringTraits::ExtractQuoted(StringView s, std::size_t& pos, Char quote) {
  return AnsiExtractQuotedStr(s, pos, quote);
}

Integer ExtractStrings(StringView Separators, StringView WhiteSpace, StringView Content, TStrings* Strings) {
  auto in = [](StringView set) { return [set](Char c) { return set.find(c) != StringView::npos; }; };
  return detail::ExtractStringsOf<TStringTraits>(in(Separators), in(WhiteSpace), Content, Strings);
}

}  // namespace rtl
