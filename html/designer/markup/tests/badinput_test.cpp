// Large and deep pages: the road runs in time linear in the page and without
// recursion, whatever the nesting.
#include <gtest/gtest.h>
#include <pthread.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "html/designer/markup/tests/gumbotree.h"
#include "html/designer/markup/tests/roadfixture.h"
#include "testing/processortime.h"

namespace markdesk {
namespace {

// Work on a thread whose stack holds 256 KB: a walk that recursed once per
// level of a page 20,000 deep would need more than that for the return
// addresses alone.
void OnSmallStack(const std::function<void()>& Work) {
  pthread_attr_t attributes;
  ASSERT_EQ(pthread_attr_init(&attributes), 0);
  ASSERT_EQ(pthread_attr_setstacksize(&attributes, std::size_t(256) << 10), 0);
  pthread_t thread;
  const auto run = [](void* Argument) -> void* {
    (*static_cast<const std::function<void()>*>(Argument))();
    return nullptr;
  };
  ASSERT_EQ(pthread_create(&thread, &attributes, run, const_cast<std::function<void()>*>(&Work)), 0);
  pthread_join(thread, nullptr);
  pthread_attr_destroy(&attributes);
}

TEST(DesignerBadInput, DeepNestingKeepsToItsOwnStack) {
  std::string page;
  for (int i = 0; i < 20000; ++i) page += "<div id=\"d" + std::to_string(i) + "\">";
  page += "x";
  for (int i = 0; i < 20000; ++i) page += "</div>";
  page += "\n";
  OnSmallStack([&] {
    EXPECT_EQ(roadtest::RunRoad(page).saved, page);
    // The checks against the schema walk no ancestors per node either.
    markup::TMLSymbolManager manager;
    TMLDOMBuilder builder;
    roadtest::UseParser(builder, manager);
    builder.SetGenerateWarnings(true);
    builder.BuildDOM(rtl::Utf8ToString(page), u"deep.html");
    EXPECT_EQ(builder.Errors(), 0);
  });
}

std::string SectionsPage(int Count) {
  std::string page = "<html><body>\n";
  for (int i = 0; i < Count; ++i) {
    page += "<div class=\"c\" id=\"i" + std::to_string(i) +
            "\">\n  <p>Some <b>bold</b> text &amp; more</p>\n  <!-- note --><br>\n</div>\n";
  }
  return page + "</body></html>\n";
}

// Pages of sections, of table rows and of one long paragraph, each at two
// sizes: ten times the page costs well under the hundred times of a quadratic road.
// The large pages themselves are bench/designerbadinput_bench's.
TEST(DesignerBadInput, TheRoadCostsInProportionToThePage) {
  const auto rows = [](int Count) {
    std::string table = "<table>\n";
    for (int i = 0; i < Count; ++i) table += "  <tr><td>" + std::to_string(i) + "</td><td>x</td></tr>\n";
    return table + "</table>\n";
  };
  const auto paragraph = [](int Count) {
    std::string text = "<p>";
    for (int i = 0; i < Count; ++i) text += "word and word\nnext line with more words ";
    return text + "</p>";
  };
  const struct {
    const char* name;
    std::function<std::string(int)> page;
    int count;
    bool exact;  // else the same tree
  } kinds[] = {{"sections", SectionsPage, 250, true}, {"rows", rows, 400, true}, {"paragraph", paragraph, 250, false}};
  for (const auto& kind : kinds) {
    std::int64_t cost[2] = {};
    for (int round = 0; round < 2; ++round) {
      const std::string page = kind.page(round == 0 ? kind.count : 10 * kind.count);
      cost[round] = testing::ThreadProcessorTime(
          [&] {
            const std::string saved = roadtest::RunRoad(page).saved;
            if (kind.exact) {
              EXPECT_EQ(saved, page) << kind.name;
            } else {
              EXPECT_EQ(gumbotest::GumboTree(saved), gumbotest::GumboTree(page)) << kind.name;
            }
          },
          round == 0 ? 3 : 2);
    }
    EXPECT_LT(cost[1], testing::kTenfoldLinearGrowth * cost[0]) << kind.name;
  }
}

// Through the browser's document as the Design view takes it, load and
// write-back twice: ten times the sections cost well under a hundred times.
TEST(DesignerBadInput, TheRoadThroughTheBrowserCostsInProportionToThePage) {
  std::int64_t cost[2] = {};
  for (int round = 0; round < 2; ++round) {
    // Ending at its </html>, as this road takes pages.
    std::string page = SectionsPage(round == 0 ? 100 : 1000);
    page.pop_back();
    cost[round] = testing::ThreadProcessorTime(
        [&] {
          const roadtest::TBrowserRoad road = roadtest::RunBrowserRoad(page);
          EXPECT_TRUE(road.saved == page && road.savedAgain == page);
        },
        round == 0 ? 3 : 2);
  }
  EXPECT_LT(cost[1], testing::kTenfoldLinearGrowth * cost[0]);
}

// The warnings' ID list takes each of many IDs in logarithmic time; a sorted
// array would move half of it for every new ID, and ten times the IDs would
// cost a hundred times as much.
TEST(DesignerBadInput, ManyIDsWithWarnings) {
  std::int64_t cost[2] = {};
  for (int round = 0; round < 2; ++round) {
    const int ids = round == 0 ? 4000 : 40000;
    std::string page;
    for (int i = 0; i < ids; ++i) page += "<a id=" + std::to_string((i * 7919) % ids) + ">";
    cost[round] = testing::ThreadProcessorTime(
        [&] {
          markup::TMLSymbolManager manager;
          TMLDOMBuilder builder;
          roadtest::UseParser(builder, manager);
          builder.SetGenerateWarnings(true);
          builder.BuildDOM(rtl::Utf8ToString(page), u"ids.html");
          EXPECT_EQ(builder.Errors() & mlwDuplicateID, 0);
          EXPECT_EQ(builder.IDList()->size(), static_cast<std::size_t>(ids));
        },
        round == 0 ? 3 : 2);
  }
  EXPECT_LT(cost[1], testing::kTenfoldLinearGrowth * cost[0]);
}

// Whether content follows the body's end tag is read once for a run of such
// end tags: reading the rest of the page again at each would make ten times
// the tags cost a hundred times.
TEST(DesignerBadInput, ManyBodyEndTagsBeforeContentAreReadOnce) {
  std::int64_t cost[2] = {};
  for (int round = 0; round < 2; ++round) {
    std::string page = "<html><body>x";
    for (int i = 0; i < (round == 0 ? 1000 : 10000); ++i) page += "</body>\n";
    page += "y</html>";
    cost[round] = testing::ThreadProcessorTime(
        [&] {
          markup::TMLSymbolManager manager;
          const std::string loaded = roadtest::Load(page, manager);
          // Every end tag is kept as written, before the text.
          const std::size_t text = loaded.find("\ny");
          ASSERT_NE(text, std::string::npos);
          EXPECT_LT(loaded.rfind("%3C%2Fbody%3E"), text);
        },
        round == 0 ? 3 : 2);
  }
  EXPECT_LT(cost[1], testing::kTenfoldLinearGrowth * cost[0]);
}

// A deep document is let go in time linear in its depth: the nodes waiting
// to be freed grow by a few at each level, and making room for exactly
// those each time would copy all of them again, level after level.
TEST(DesignerBadInput, DeepDocumentIsFreedInLinearTime) {
  std::int64_t cost[2] = {};
  for (int round = 0; round < 2; ++round) {
    const int depth = round == 0 ? 2000 : 20000;
    std::string page;
    for (int i = 0; i < depth; ++i) page += "<div id=\"d" + std::to_string(i) + "\">";
    page += "x";
    for (int i = 0; i < depth; ++i) page += "</div>";
    const String text = rtl::Utf8ToString(page);
    markup::TMLSymbolManager manager;
    cost[round] = INT64_MAX;
    for (int run = 0; run < (round == 0 ? 3 : 2); ++run) {
      auto builder = std::make_unique<TMLDOMBuilder>();
      roadtest::UseParser(*builder, manager);
      builder->BuildDOM(text, u"deep.html");
      cost[round] = std::min(cost[round], testing::ThreadProcessorTime([&] { builder.reset(); }));
    }
  }
  EXPECT_LT(cost[1], testing::kTenfoldLinearGrowth * cost[0]);
}

// The save finds each attribute a tag's layout lists at once, however many
// the tag has: a tag writing each of its names twice, the repeats after all
// of them, would cost a search per name, and ten times the names a hundred
// times as much.
TEST(DesignerBadInput, ManyAttributesOfOneTagAreFoundAtOnce) {
  std::int64_t cost[2] = {};
  for (int round = 0; round < 2; ++round) {
    const int names = round == 0 ? 1000 : 10000;
    std::string page = "<p";
    for (int value = 1; value <= 2; ++value)
      for (int i = 0; i < names; ++i) page += " a" + std::to_string(i) + "=\"" + std::to_string(value) + "\"";
    page += ">x</p>\n";
    markup::TMLSymbolManager manager;
    const String loaded = rtl::Utf8ToString(roadtest::Load(page, manager));
    cost[round] = INT64_MAX;
    // The writer takes the markers it has written off the document: each
    // run writes a document built anew, and the build is not timed.
    for (int run = 0; run < (round == 0 ? 3 : 2); ++run) {
      TMLDOMBuilder builder;
      roadtest::UseParser(builder, manager);
      builder.DOMEncoding = deDecode;
      builder.BuildDOM(loaded, u"page.html");
      cost[round] = std::min(cost[round], testing::ThreadProcessorTime([&] {
                               THTMLWriterEx writer(&builder.DOM());
                               writer.DecodeWhitespace = true;
                               EXPECT_EQ(writer.GetOutputText(), page);
                             }));
    }
  }
  EXPECT_LT(cost[1], testing::kTenfoldLinearGrowth * cost[0]);
}

}  // namespace
}  // namespace markdesk
