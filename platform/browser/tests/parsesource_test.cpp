// The page as the parser reads it: its UTF-8, with each byte mapped back to
// the character of the page it stands for, and what the parser must not see
// put back as written.
#include "platform/browser/parse_source.h"

#include <gtest/gtest.h>

#include "platform/rtl/utf8.h"

namespace browser {
namespace {

TEST(ParseSource, MapsEachCharacterBackToItsPlaceInThePage) {
  const std::vector<rtl::String> pages = {
      u"",
      u"plain text without a tag",
      u"<p class=\"a\">x</p><br>",
      u"a <b>caf\u00e9</b> \u4e2d\u6587 \U0001F600 <i>end</i>",
      u"lone \xD800 surrogate <",
      u"\u00e9\u00e9ab\u4e2d<x>\u4e2dcd",
  };
  for (const rtl::String& page : pages) {
    const ParseSource source(page);
    EXPECT_EQ(source.Utf8(), rtl::StringToUtf8(page)) << rtl::StringToUtf8(page);
    std::size_t byte = 0;
    for (std::size_t k = 0; k < page.size(); ++k) {
      const bool pair = page[k] >= 0xD800 && page[k] <= 0xDBFF && k + 1 < page.size() && page[k + 1] >= 0xDC00;
      EXPECT_EQ(source.PageOffset(byte), k) << rtl::StringToUtf8(page) << " at " << k;
      byte += rtl::StringToUtf8(rtl::StringView(page).substr(k, pair ? 2 : 1)).size();
      if (pair) ++k;
    }
    EXPECT_EQ(source.PageOffset(source.Utf8().size()), page.size());
  }
}

TEST(ParseSource, WhatTheParserMustNotSeeComesBackAsWritten) {
  const rtl::String page = u"a<% x < y %>b\x01" u"c<%-- <p> --%>\u4e2d<p title=\"<%= t %>\">d</p>";
  const ParseSource source(page);
  EXPECT_EQ(source.Utf8().find("<%"), std::string::npos);
  EXPECT_EQ(source.Utf8().find('\x01'), std::string::npos);
  EXPECT_EQ(source.Restore(source.Utf8()), page);
  // The characters after a marker are found where the page has them.
  const std::size_t d = source.Utf8().find(">d<");
  ASSERT_NE(d, std::string::npos);
  EXPECT_EQ(source.PageOffset(d + 1), page.find(u">d<") + 1);
}

// A page given as UTF-8 reads as its UTF-16 does: the same text for the
// parser, the same places in the page, the same text put back.
TEST(ParseSource, UTF8ReadsAsItsUTF16) {
  const std::vector<std::string> pages = {
      "",
      "plain <p class=\"a\">x</p>",
      "caf\xC3\xA9 \xE4\xB8\xAD \xF0\x9F\x98\x80 <i>end</i>",
      "a<% x < y %>b\x01" "c<%-- <p> --%>\xE4\xB8\xAD<p title=\"<%= t %>\">d</p>",
      "open <% never closed <%-- nor this",
      "C1 \xC2\x85 and \xC2\xA0 no-break",
      "private \xEE\x80\x80 \xEF\xA3\xBF <% x %>",
      // What the first marker would write, in the page: another is chosen.
      "\xEE\x80\x80" "0" "\xEE\x80\x80 <% x %>",
      "ill-formed \xE0\xA0" "a \xFF \xED\xA0\x80 \x85 \xC2 \xF0\x9F\x98",
  };
  for (const std::string& page : pages) {
    SCOPED_TRACE(page);
    const ParseSource fromUtf8{std::string_view(page)};
    const ParseSource fromUtf16{rtl::StringView(rtl::Utf8ToString(page))};
    ASSERT_EQ(fromUtf8.Utf8(), fromUtf16.Utf8());
    for (std::size_t byte = 0; byte <= fromUtf8.Utf8().size(); ++byte) {
      EXPECT_EQ(fromUtf8.PageOffset(byte), fromUtf16.PageOffset(byte)) << byte;
    }
    EXPECT_EQ(fromUtf8.Restore(fromUtf8.Utf8()), rtl::Utf8ToString(page));
  }
}

// The cuts as a list, told the simplest way.
class CutList final : public ParseSource::CutsKept {
 public:
  explicit CutList(std::vector<ParseSource::Cut> Cuts) : cuts_(std::move(Cuts)) {}
  std::size_t RemovedBefore(std::size_t Offset) const override {
    std::size_t removed = 0;
    for (const ParseSource::Cut& c : cuts_)
      if (c.Offset - removed <= Offset) removed += c.Size;
    return removed;
  }

 private:
  std::vector<ParseSource::Cut> cuts_;
};

// Cuts taken out in place leave the text and the map of its bytes to the
// page's characters that the same cuts made as edits leave, told by the
// cuts kept; put back, they leave the page as it was.
TEST(ParseSource, CutsInPlaceReadAsTheSameEdits) {
  struct Case {
    rtl::String page;
    std::vector<ParseSource::Cut> cuts;
  };
  const std::vector<Case> cases = {
      {u"<p a=\"1\" b=\"2\">x</p>", {{2, 6}, {8, 6}}},
      {u"<p a=\"1\">caf\u00e9 \u4e2d</p><b c=\"3\">\U0001F600</b>", {{0, 1}, {2, 6}, {17, 2}, {24, 6}}},
      {u"a<% x %>b<i d=\"4\">\x01</i>", {{0, 1}, {12, 6}}},
      {u"<x y=\"z\">", {{2, 7}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(rtl::StringToUtf8(c.page));
    ParseSource cut(c.page);
    ParseSource edited(c.page);
    std::vector<ParseSource::Edit> edits;
    for (const ParseSource::Cut& k : c.cuts) edits.push_back({k.Offset, k.Size, {}});
    const CutList kept(c.cuts);
    cut.Remove(c.cuts, kept);
    edited.Apply(edits);
    const auto expectSame = [](const ParseSource& A, const ParseSource& B) {
      ASSERT_EQ(A.Utf8(), B.Utf8());
      for (std::size_t byte = 0; byte <= A.Utf8().size(); ++byte)
        EXPECT_EQ(A.PageOffset(byte), B.PageOffset(byte)) << byte;
      EXPECT_EQ(A.Restore(A.Utf8()), B.Restore(B.Utf8()));
    };
    expectSame(cut, edited);
    // Put back, the cuts leave the page as it was read.
    const ParseSource whole(c.page);
    std::vector<ParseSource::Edit> putBack;
    std::size_t removed = 0;
    for (const ParseSource::Cut& k : c.cuts) {
      putBack.push_back({k.Offset - removed, 0, whole.Utf8().substr(k.Offset, k.Size)});
      removed += k.Size;
    }
    cut.Uncut(putBack);
    expectSame(cut, whole);
  }
}

}  // namespace
}  // namespace browser
