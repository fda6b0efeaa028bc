// The cases of the pages that go through the browser's document as the
// Design view takes them and come back as written: each is saved twice, the
// saves compared with the page (or with what the case says differs, and
// why) and with each other, and no marker may reach them.
#pragma once

#include <gtest/gtest.h>

#include <initializer_list>
#include <regex>
#include <string>

#include "html/designer/markup/tests/layouttree.h"
#include "html/designer/markup/tests/markerprefixes.h"
#include "html/designer/markup/tests/roadfixture.h"

namespace markdesk::writtenbacktest {

struct TWrittenBackCase {
  const char* name;
  std::string page;
  std::string saved = {};  // empty: the page itself
};

inline void ExpectWrittenBack(std::initializer_list<TWrittenBackCase> Cases) {
  for (const TWrittenBackCase& c : Cases) {
    SCOPED_TRACE(c.name);
    const roadtest::TBrowserRoad road = roadtest::RunBrowserRoad(c.page);
    EXPECT_EQ(road.saved, c.saved.empty() ? c.page : c.saved) << "loaded: " << road.loaded << "\nshown: " << road.shown;
    EXPECT_EQ(road.savedAgain, road.saved);
    // No marker: the prefix only where the page writes it.
    EXPECT_EQ(roadtest::MarkerPrefixes(road.saved), roadtest::MarkerPrefixes(c.page));
  }
}

// As ExpectWrittenBack, and the browser is shown the page's tree: what a
// browser reads in the page, the Design view shows.
inline void ExpectShownAsABrowserReadsIt(std::initializer_list<TWrittenBackCase> Cases) {
  ExpectWrittenBack(Cases);
  static const std::regex markers(R"( quor_\w+="[^"]*"|<!--quor_\w+:[^>]*-->)");
  for (const TWrittenBackCase& c : Cases) {
    SCOPED_TRACE(c.name);
    const std::string shown = std::regex_replace(roadtest::RunBrowserRoad(c.page).shown, markers, "");
    EXPECT_EQ(gumbotest::LayoutFreeTree(shown), gumbotest::LayoutFreeTree(c.page)) << shown;
  }
}

}  // namespace markdesk::writtenbacktest
