// The formatter held against independent readers on every page of the round
// trip's corpus, in every setting: libgumbo builds the same tree of the
// formatted page (white space aside where a browser ignores it, and the
// letter case of names), pre, textarea, script and style, server blocks and
// comments come out byte for byte, HTML Tidy finds nothing it did not find
// in the page, and formatting the formatted page changes nothing.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <vector>

#include "html/designer/markup/tests/formatfixture.h"
#include "html/designer/markup/tests/layouttree.h"
#include "html/designer/markup/tests/roadcorpus.h"
#include "platform/rtl/utf8.h"
#include "testing/commands.h"
#include "testing/tempdir.h"

namespace markdesk {
namespace {

using formattest::FormatDocument;
using formattest::TFormatSettings;

std::vector<TFormatSettings> EverySetting() {
  std::vector<TFormatSettings> settings;
  for (Integer indent : {1, 2, 4}) {
    for (Integer margin : {12, 80, 250}) {
      for (auto [tags, attributes] : {std::pair{ncLower, ncLower}, {ncUpper, ncUpper}, {ncLower, ncUpper}}) {
        settings.push_back({indent, itSpace, margin, tags, attributes});
      }
    }
  }
  settings.push_back({2, itTab, 40, ncUpper, ncLower});
  return settings;
}

std::string Describe(const TFormatSettings& s) {
  return "indent " + std::to_string(s.indentSize) + (s.indentType == itTab ? " tabs" : " blanks") + ", margin " +
         std::to_string(s.wrapCol) + ", tag case " + std::to_string(s.tagCase) + ", attribute case " +
         std::to_string(s.attrCase);
}

// The page a corpus case is formatted from, as UTF-8 with the builder's own
// repairs (what the round trip holds it to where a browser reads the
// original differently).
const std::string& Reference(const roadtest::TRoadCase& c) {
  return c.sameTree || c.saved.empty() ? c.page : c.saved;
}

bool StartsWithNoCase(const std::string& text, std::size_t at, std::string_view prefix) {
  if (text.size() - at < prefix.size()) return false;
  return std::equal(prefix.begin(), prefix.end(), text.begin() + static_cast<std::ptrdiff_t>(at),
                    [](char a, char b) { return a == std::tolower(static_cast<unsigned char>(b)); });
}

// The pieces a formatter must leave alone, in page order: comments, server
// blocks (directives aside) and the content of pre, textarea, script and
// style.
std::vector<std::string> VerbatimParts(const std::string& page) {
  std::vector<std::string> parts;
  std::size_t at = 0;
  const auto take = [&](std::size_t from, std::string_view end) {
    std::size_t to = page.find(end, from);
    if (to == std::string::npos) to = page.size();
    parts.push_back(page.substr(from, to - from));
    at = to;
  };
  while ((at = page.find('<', at)) != std::string::npos) {
    if (page.compare(at, 4, "<!--") == 0) {
      take(at, "-->");
    } else if (page.compare(at, 2, "<%") == 0 && page.compare(at, 3, "<%@") != 0) {
      take(at, "%>");
    } else {
      bool verbatim = false;
      for (std::string_view tag : {"pre", "textarea", "script", "style"}) {
        if (!StartsWithNoCase(page, at + 1, tag)) continue;
        const std::size_t open = page.find('>', at);
        if (open == std::string::npos) break;
        std::size_t close = open;
        while ((close = page.find("</", close)) != std::string::npos && !StartsWithNoCase(page, close + 2, tag)) {
          ++close;
        }
        parts.push_back(page.substr(open + 1, (close == std::string::npos ? page.size() : close) - open - 1));
        at = close == std::string::npos ? page.size() : close + 2;
        verbatim = true;
        break;
      }
      if (!verbatim) ++at;
    }
  }
  return parts;
}

TEST(FormatterCheck, CorpusKeepsItsTreeAndItsVerbatimParts) {
  for (const roadtest::TRoadCase& c : roadtest::kRoadCases) {
    const std::string& reference = Reference(c);
    const std::string tree = gumbotest::LayoutFreeTree(reference);
    const std::vector<std::string> verbatim = VerbatimParts(reference);
    for (const TFormatSettings& settings : EverySetting()) {
      SCOPED_TRACE(std::string(c.name) + ", " + Describe(settings));
      const std::string formatted = FormatDocument(c.page, settings);
      EXPECT_EQ(gumbotest::LayoutFreeTree(formatted), tree) << formatted;
      EXPECT_EQ(VerbatimParts(formatted), verbatim) << formatted;
      EXPECT_EQ(FormatDocument(formatted, settings), formatted);
    }
  }
}

// Tidy's messages without their places.
std::multiset<std::string> TidyMessages(const testing::ScopedTempDir& folder, const std::string& page) {
  const std::string file = rtl::StringToUtf8(folder.File(u"page.html"));
  std::ofstream(file, std::ios::binary) << page;
  std::multiset<std::string> messages;
  std::istringstream lines(testing::RunTool("tidy", "-q -e", file).Output);
  for (std::string line; std::getline(lines, line);) {
    if (const std::size_t dash = line.find(" - "); line.starts_with("line ") && dash != std::string::npos) {
      line.erase(0, dash + 3);
    }
    if (!line.empty()) messages.insert(line);
  }
  return messages;
}

TEST(FormatterCheck, TidyFindsNothingNewInTheFormattedCorpus) {
  if (!testing::ToolInstalled("tidy")) {
    GTEST_SKIP() << "tidy is not installed (scripts/setup.sh installs it): the formatted pages are not checked";
  }
  testing::ScopedTempDir folder;
  for (const roadtest::TRoadCase& c : roadtest::kRoadCases) {
    const std::multiset<std::string> before = TidyMessages(folder, Reference(c));
    for (const TFormatSettings& settings : {TFormatSettings{}, TFormatSettings{4, itTab, 12, ncUpper, ncUpper}}) {
      SCOPED_TRACE(std::string(c.name) + ", " + Describe(settings));
      const std::string formatted = FormatDocument(c.page, settings);
      for (const std::string& message : TidyMessages(folder, formatted)) {
        EXPECT_LE(1u, before.count(message)) << message << "\n" << formatted;
      }
    }
  }
}

// Real pages (Debian's libxml2-doc): the formatter's output reads as the
// document it formatted, written without layout, reads, so whatever differs
// is the formatter's doing; and formatting it again changes nothing.
TEST(FormatterCheck, RealPagesKeepTheirTree) {
  const std::filesystem::path folder = "/usr/share/doc/libxml2-doc";
  if (!std::filesystem::is_directory(folder)) {
    GTEST_SKIP() << "libxml2-doc is not installed (scripts/setup.sh installs it): no real pages to format";
  }
  int pages = 0;
  const TFormatSettings settings{2, itSpace, 80, ncLower, ncLower};
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    if (entry.path().extension() != ".html") continue;
    SCOPED_TRACE(entry.path().string());
    std::ifstream in(entry.path(), std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    const std::string formatted = FormatDocument(bytes.str(), settings);
    EXPECT_EQ(gumbotest::LayoutFreeTree(formatted), gumbotest::LayoutFreeTree(formattest::PlainDocument(bytes.str())));
    EXPECT_EQ(FormatDocument(formatted, settings), formatted);
    ++pages;
  }
  if (pages == 0) GTEST_SKIP() << "no HTML pages in " << folder;
}

}  // namespace
}  // namespace markdesk
