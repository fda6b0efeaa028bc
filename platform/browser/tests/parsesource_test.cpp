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

// Cuts taken out in place leave the text and the map of its bytes to the
// page's characters that the same cuts made as edits leave.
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
    cut.Remove(c.cuts);
    edited.Apply(edits);
    ASSERT_EQ(cut.Utf8(), edited.Utf8());
    for (std::size_t byte = 0; byte <= cut.Utf8().size(); ++byte) {
      EXPECT_EQ(cut.PageOffset(byte), edited.PageOffset(byte)) << byte;
    }
    EXPECT_EQ(cut.Restore(cut.Utf8()), edited.Restore(edited.Utf8()));
  }
}

}  // namespace
}  // namespace browser
