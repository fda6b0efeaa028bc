// The main road through the browser: the Design view shows the marked-up
// page loaded into the browser, and the save reads it back from the browser's
// document. The browser must be transparent: the restoring write of what it
// gives back is the restoring write of what it was given.
#include <gtest/gtest.h>

#include <set>

#include "html/designer/markup/tests/roadcorpus.h"
#include "html/designer/markup/tests/roadfixture.h"

namespace markdesk {
namespace {

// Pages an HTML5 parser cannot give back as they came, whatever the browser
// keeps: what stands before <html> or after </html> moves into the body (the
// save takes the page from <html> on and keeps what comes before apart),
// character references are read as the characters, stray end tags are
// dropped.
const std::set<std::string> kHtml5Differs = {
    "white space between elements and at the end",
    "directives at the top and in the body",
    "processing instruction and document type",
    "character references",
    "unclosed and misnested tags",
};

TEST(DesignerRoad, BrowserGivesBackWhatItWasGiven) {
  for (const roadtest::TRoadCase& c : roadtest::kRoadCases) {
    if (kHtml5Differs.contains(c.name)) continue;
    SCOPED_TRACE(c.name);
    markup::TMLSymbolManager manager;
    const std::string loaded = roadtest::Load(c.page, manager);
    const std::string shown = roadtest::ThroughBrowser(loaded, roadtest::IsFragment(c.page));
    EXPECT_EQ(roadtest::Save(shown, manager), roadtest::Save(loaded, manager)) << "shown: " << shown;
  }
}

}  // namespace
}  // namespace markdesk
