// The main road on a corpus: what the designer loads and saves gives back
// the page as written (exact bytes where the page's layout is recorded) and
// what libgumbo builds of it stays the same.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "html/designer/markup/tests/gumbotree.h"
#include "html/designer/markup/tests/roadcorpus.h"
#include "html/designer/markup/tests/roadfixture.h"

namespace markdesk {
namespace {

TEST(DesignerRoad, CorpusComesBackAsWritten) {
  for (const roadtest::TRoadCase& c : roadtest::kRoadCases) {
    SCOPED_TRACE(c.name);
    const roadtest::TRoad road = roadtest::RunRoad(c.page);
    const std::string& expected = c.saved.empty() ? c.page : c.saved;
    EXPECT_EQ(road.saved, expected) << "loaded: " << road.loaded;
    EXPECT_EQ(road.saved.find("quor_"), std::string::npos);
    const std::string& reference = c.sameTree ? c.page : expected;
    EXPECT_EQ(gumbotest::GumboTree(road.saved), gumbotest::GumboTree(reference));
  }
}

// The browser may hand the markers back in capitals; they are still markers.
TEST(DesignerRoad, MarkerNamesMatchInAnyLetterCase) {
  markup::TMLSymbolManager manager;
  const std::string loaded =
      "<DIV QUOR_WSP=\"%0A++\" ID=\"a\" QUOR_ATTRINFO=\"'+ID'\" QUOR_TAGCASE=\"Div\" "
      "QUOR_CLOSETAGFMT=\"%0A\"><P QUOR_WSP=\"%0A++++\" Quor_TagCase=\"p\" Quor_CloseTagFmt=\".\">x</P></DIV>";
  EXPECT_EQ(roadtest::Save(loaded, manager), "\n  <Div ID=\"a\">\n    <p>x</p>\n</Div>");
}

TEST(DesignerRoad, RealPagesKeepTheirTree) {
  const std::filesystem::path folder = "/usr/share/doc/libxml2-doc";
  if (!std::filesystem::is_directory(folder)) {
    GTEST_SKIP() << "libxml2-doc is not installed (scripts/setup.sh installs it): no real pages to read";
  }
  int pages = 0;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    if (entry.path().extension() != ".html") continue;
    SCOPED_TRACE(entry.path().string());
    std::ifstream in(entry.path(), std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    const roadtest::TRoad road = roadtest::RunRoad(bytes.str());
    EXPECT_EQ(road.saved.find("quor_"), std::string::npos);
    EXPECT_EQ(gumbotest::GumboTree(road.saved), gumbotest::GumboTree(bytes.str()));
    ++pages;
  }
  if (pages == 0) GTEST_SKIP() << "no HTML pages in " << folder;
}

}  // namespace
}  // namespace markdesk
