// Large and deep pages: the road runs in time linear in the page and without
// recursion, whatever the nesting.
#include <gtest/gtest.h>

#include <chrono>

#include "html/designer/markup/tests/gumbotree.h"
#include "html/designer/markup/tests/roadfixture.h"

namespace markdesk {
namespace {

using BadInputClock = std::chrono::steady_clock;

TEST(DesignerBadInput, DeepNestingKeepsToItsOwnStack) {
  std::string page;
  for (int i = 0; i < 100000; ++i) page += "<div id=\"d" + std::to_string(i) + "\">";
  page += "x";
  for (int i = 0; i < 100000; ++i) page += "</div>";
  page += "\n";
  EXPECT_EQ(roadtest::RunRoad(page).saved, page);
  // The checks against the schema walk no ancestors per node either.
  markup::TMLSymbolManager manager;
  TMLDOMBuilder builder;
  roadtest::UseParser(builder, manager);
  builder.SetGenerateWarnings(true);
  builder.BuildDOM(rtl::Utf8ToString(page), u"deep.html");
  EXPECT_EQ(builder.Errors(), 0);
}

TEST(DesignerBadInput, LongTableAndLongTextRun) {
  std::string table = "<table>\n";
  for (int i = 0; i < 50000; ++i) table += "  <tr><td>" + std::to_string(i) + "</td><td>x</td></tr>\n";
  table += "</table>\n";
  EXPECT_EQ(roadtest::RunRoad(table).saved, table);

  std::string text = "<p>";
  while (text.size() < (1u << 20)) text += "word and word\nnext line with more words ";
  text += "</p>";
  const roadtest::TRoad road = roadtest::RunRoad(text);
  EXPECT_EQ(gumbotest::GumboTree(road.saved), gumbotest::GumboTree(text));
}

TEST(DesignerBadInput, TenMegabytePage) {
  std::string page = "<html><body>\n";
  for (int i = 0; page.size() < 10u * (1u << 20); ++i) {
    page += "<div class=\"c\" id=\"i" + std::to_string(i) +
            "\">\n  <p>Some <b>bold</b> text &amp; more</p>\n  <!-- note --><br>\n</div>\n";
  }
  page += "</body></html>\n";
  EXPECT_EQ(roadtest::RunRoad(page).saved, page);
}

// The warnings' ID list takes each of many IDs in logarithmic time; a sorted
// array would move half of it for every new ID.
TEST(DesignerBadInput, ManyIDsWithWarnings) {
  std::string page;
  constexpr int kIDs = 200000;
  for (int i = 0; i < kIDs; ++i) page += "<a id=" + std::to_string((i * 7919) % kIDs) + ">";
  markup::TMLSymbolManager manager;
  TMLDOMBuilder builder;
  roadtest::UseParser(builder, manager);
  builder.SetGenerateWarnings(true);
  const auto started = BadInputClock::now();
  builder.BuildDOM(rtl::Utf8ToString(page), u"ids.html");
  EXPECT_LT(BadInputClock::now() - started, std::chrono::seconds(60));
  EXPECT_EQ(builder.Errors() & mlwDuplicateID, 0);
  EXPECT_EQ(builder.IDList()->size(), static_cast<std::size_t>(kIDs));
}

}  // namespace
}  // namespace markdesk
