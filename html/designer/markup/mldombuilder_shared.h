// What the builder's files share: white space as the builder sees it, names
// looked up in lists, and attribute lookups on its nodes.
#pragma once

#include <array>
#include <cstdint>
#include <cstring>
#include <span>
#include <string_view>
#include <vector>

#include "html/designer/markup/foreigncontent.h"
#include "html/designer/markup/mldom.h"
#include "platform/markup/mlparserutils.h"
#include "platform/rtl/sysutils.h"
#include "platform/rtl/utf8.h"

namespace markdesk::builder {

// The marker of an element whose text and values break their lines with
// CR LF only, which the browser makes line feeds.
inline constexpr std::u16string_view kCRLFMarker = u"quor_crlf";

inline bool IsBlankChar(char16_t c) {
  return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n';
}

inline bool IsWhiteSpaceOnly(StringView Text) {
  for (char16_t c : Text) {
    if (!IsBlankChar(c)) return false;
  }
  return true;
}

// Whether Text is ASCII alone, as nearly every name and value of a page is:
// read a word at a time.
inline bool IsAscii(std::string_view Text) {
  std::size_t at = 0;
  for (; at + 8 <= Text.size(); at += 8) {
    std::uint64_t word;
    std::memcpy(&word, Text.data() + at, 8);
    if (word & 0x8080808080808080ULL) return false;
  }
  for (; at < Text.size(); ++at)
    if (static_cast<unsigned char>(Text[at]) >= 0x80) return false;
  return true;
}

// The length of Text in UTF-8 (rtl::StringToUtf8's), without making it: a
// tag's or attribute's name is measured against the page's bytes.
inline std::size_t Utf8Size(StringView Text) {
  std::size_t size = 0;
  for (const char16_t* at = Text.data(); at != Text.data() + Text.size();) {
    const char32_t code = rtl::NextCode(at, Text.data() + Text.size());
    size += code < 0x80 ? 1 : code < 0x800 ? 2 : code < 0x10000 ? 3 : 4;
  }
  return size;
}

inline bool HasAttribute(IDOMNode* Node, StringView Name) {
  ComPtr<IDOMNode> found;
  return Node->FindAttribute(Name, found) >= 0;
}

// Whether Name is one of Names, letter case ignored.
inline bool IsNameIn(StringView Name, std::span<const std::u16string_view> Names) {
  for (StringView name : Names)
    if (SameName(Name, name)) return true;
  return false;
}

// A long list of names asked of nearly every tag: looked up by the name's
// hash instead of name by name, letter case ignored as IsNameIn ignores it.
class TNameSet {
 public:
  explicit TNameSet(std::span<const std::u16string_view> Names) {
    std::size_t size = 16;
    while (size < 2 * Names.size()) size *= 2;
    slots_.resize(size);
    for (const std::u16string_view& name : Names) {
      const Integer hash = markup::Hash(name);
      std::size_t at = Slot(hash);
      while (slots_[at].Name) at = (at + 1) & (slots_.size() - 1);
      slots_[at] = {&name, hash};
    }
  }
  bool Contains(StringView Name) const {
    const Integer hash = markup::Hash(Name);
    for (std::size_t at = Slot(hash); slots_[at].Name; at = (at + 1) & (slots_.size() - 1))
      if (slots_[at].Hash == hash && SameName(Name, *slots_[at].Name)) return true;
    return false;
  }

 private:
  struct TSlot {
    const std::u16string_view* Name = nullptr;  // in the list, which outlives the set
    Integer Hash = 0;
  };
  std::size_t Slot(Integer Hash) const { return static_cast<std::uint32_t>(Hash) & (slots_.size() - 1); }

  std::vector<TSlot> slots_;
};

// A list of names as the open elements are looked up, by their hashes
// (markup::Hash): worked out once for a list asked at every tag.
template <std::size_t N>
class TNameHashes {
 public:
  explicit TNameHashes(const std::u16string_view (&Names)[N]) {
    for (std::size_t i = 0; i < N; ++i) hashes_[i] = markup::Hash(Names[i]);
  }
  operator std::span<const Integer>() const { return hashes_; }

 private:
  std::array<Integer, N> hashes_{};
};

// The elements a browser makes again after a block that ends while one of
// them is open.
inline bool IsFormattingElement(StringView Name) {
  static constexpr std::u16string_view kNames[] = {u"a",    u"b", u"big",   u"code",   u"em",     u"font", u"i",
                                                   u"nobr", u"s", u"small", u"strike", u"strong", u"tt",   u"u"};
  return builder::IsNameIn(Name, kNames);
}

// The parts of a table, which a browser drops outside one.
inline bool IsTablePart(StringView Name) {
  static constexpr std::u16string_view kParts[] = {u"tr",    u"td",      u"th",       u"tbody", u"thead",
                                                   u"tfoot", u"caption", u"colgroup", u"col"};
  return IsNameIn(Name, kParts);
}

// The elements whose start tag ends an open one of their name, as its end
// tag would.
inline bool EndedByItsOwnStartTag(StringView Name) {
  return rtl::SameText(Name, u"a") || rtl::SameText(Name, u"nobr");
}

// The tags of the elements a browser makes once for a page.
inline constexpr std::u16string_view kPageTags[] = {u"html", u"head", u"body"};

// Whether a browser moves what the page puts right in Parent before the
// table, other than the table's own parts: Parent is a table, a row group,
// a row or a column group.
inline bool MovesOutOfTable(IDOMNode* Parent) {
  static constexpr std::u16string_view kNames[] = {u"table", u"tbody", u"thead", u"tfoot", u"tr", u"colgroup"};
  return Parent && IsNameIn(Parent->Get_Name(), kNames);
}

// The elements whose content a browser reads as another language's.
inline constexpr std::u16string_view kForeignRoots[] = {u"svg", u"math"};
inline std::span<const Integer> ForeignRootHashes() {
  static const TNameHashes kHashes(kForeignRoots);
  return kHashes;
}

// Whether Element, of svg's (Svg) or of math's, is one in which a browser
// reads HTML: an annotation only where its encoding names HTML.
inline bool HoldsHtmlInForeign(IDOMNode* Element, bool Svg) {
  const String& name = Element->Get_Name();
  if (Svg) return IsNameIn(name, kHtmlInSvg);
  if (IsNameIn(name, kHtmlInMath)) return true;
  if (!rtl::SameText(name, u"annotation-xml")) return false;
  ComPtr<IDOMNode> encoding;
  if (Element->FindAttribute(u"encoding", encoding) < 0) return false;
  const String value = StripQuotes(rtl::Utf8ToString(encoding->Get_NodeValue()));
  return IsHtmlEncoding(value);
}

inline bool IsAsciiNameStart(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

}  // namespace markdesk::builder
