// The answers to clicks in a page's editable regions: none for a plain page,
// a descendant's own for designers of pages made of regions.
#include "html/designer/htmlelementregions.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "html/designer/tests/designertesting.h"

namespace markdesk {
namespace {

using browser::Element;
using browser::THTMLEventObj;

class RegionHandlerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    browser_.LoadFromString(u"<div contenteditable=true><p>in</p></div><p>out</p>");
    designer_.SetBrowser(&browser_);
    designer_.SetActive(true);
  }
  Element& InBody(std::size_t I) { return *browser_.GetActiveDocument()->Body()->Child(I)->AsElement(); }

  browser::TWebBrowserEx browser_{nullptr};
  browser::THTMLRegionDesigner designer_{nullptr};
};

// Takes the clicks of the first region it is given and of nothing outside.
class TOneRegionHandler : public THTMLRegionHandler {
 public:
  std::vector<std::string> heard;
  Element* allowed = nullptr;

 protected:
  void HandleRegionClick(const THTMLEventObj&, Element* Region) override {
    heard.push_back(Region == allowed ? "region" : "other");
  }
  void HandleNonEditableClick(const THTMLEventObj&, bool& Handled) override {
    heard.push_back("outside");
    Handled = true;
  }
  bool CanClickRegion(const THTMLEventObj&, Element* Region) override { return Region == allowed; }
};

TEST_F(RegionHandlerTest, TheBaseHandlerTakesNoClick) {
  THTMLRegionHandler handler;
  handler.Wire(designer_, true);
  EXPECT_FALSE(designer_.Click({InBody(0).children().front()}));
  EXPECT_FALSE(designer_.Click({&InBody(1)}));
}

TEST_F(RegionHandlerTest, ADescendantAnswersTheClicksUntilItsEventsAreTakenBack) {
  TOneRegionHandler handler;
  handler.allowed = &InBody(0);
  handler.Wire(designer_, true);
  EXPECT_TRUE(designer_.Click({InBody(0).children().front()}));
  EXPECT_TRUE(designer_.Click({&InBody(1)}));
  EXPECT_EQ(handler.heard, (std::vector<std::string>{"region", "outside"}));
  // Another handler takes back only its own events.
  THTMLRegionHandler other;
  other.Wire(designer_, false);
  EXPECT_TRUE(designer_.Click({&InBody(1)}));
  handler.Wire(designer_, false);
  EXPECT_FALSE(designer_.Click({&InBody(1)}));
  EXPECT_FALSE(designer_.OnRegionClick);
  EXPECT_FALSE(designer_.OnRegionCanClick);
  EXPECT_EQ(handler.heard.size(), 3u);
}

TEST(RegionHandler, APlainPageSwitchesTheRegionDesignerOff) {
  designertest::TCommandFormHost host;
  host.Form().HTMLRegionDesigner->SetActive(true);
  host.frame->ActivateDesigner();
  EXPECT_FALSE(host.Form().HTMLRegionDesigner->Active());
  EXPECT_FALSE(host.Form().HTMLRegionDesigner->OnRegionClick);
}

}  // namespace
}  // namespace markdesk
