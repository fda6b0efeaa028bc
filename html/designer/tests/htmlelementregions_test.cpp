// The answers to clicks in a page's editable regions: none for a plain page,
// a descendant's own for designers of pages made of regions.
#include "html/designer/htmlelementregions.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "html/designer/htmldesignerupdater.h"
#include "html/designer/htmlviewframe.h"
#include "html/designer/tests/designertesting.h"

namespace markdesk {
namespace {

using browser::Element;
using browser::THTMLEventObj;

// Loads a page whose body has two children, an editable div at index 0 and a plain paragraph at
// index 1, and activates a region designer on it. Each test then wires a handler to that designer
// and sends clicks through it.
class RegionHandlerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    browser_.LoadFromString(u"<div contenteditable=true><p>in</p></div><p>out</p>");
    designer_.SetBrowser(&browser_);
    designer_.SetActive(true);
  }
  Element& InBody(std::size_t I) { return *browser_.GetActiveDocument()->Body()->Child(I)->AsElement(); }

  // Declared before the designer that points to it, so it is destroyed after it.
  browser::TWebBrowserEx browser_{nullptr};
  browser::THTMLRegionDesigner designer_{nullptr};
};

// Takes the clicks of the first region it is given and of nothing outside.
class TOneRegionHandler : public THTMLRegionHandler {
 public:
  std::vector<std::string> heard;
  // The one region that CanClickRegion accepts. While it is null, no real region is accepted.
  Element* allowed = nullptr;

 protected:
  // An "other" entry would mean that a region reached the handler although CanClickRegion had
  // refused it.
  void HandleRegionClick(const THTMLEventObj&, Element* Region) override {
    heard.push_back(Region == allowed ? "region" : "other");
  }
  void HandleNonEditableClick(const THTMLEventObj&, bool& Handled) override {
    heard.push_back("outside");
    // Handled is what Click reports back, so a click outside the regions counts as taken here.
    Handled = true;
  }
  bool CanClickRegion(const THTMLEventObj&, Element* Region) override { return Region == allowed; }
};

TEST_F(RegionHandlerTest, TheBaseHandlerTakesNoClick) {
  THTMLRegionHandler handler;
  handler.Wire(designer_, true);
  // The click lands on the paragraph inside the div, so the designer has to find the region from a
  // descendant.
  EXPECT_FALSE(designer_.Click({InBody(0).children().front()}));
  EXPECT_FALSE(designer_.Click({&InBody(1)}));
}

TEST_F(RegionHandlerTest, ADescendantAnswersTheClicksUntilItsEventsAreTakenBack) {
  TOneRegionHandler handler;
  handler.allowed = &InBody(0);
  handler.Wire(designer_, true);
  EXPECT_TRUE(designer_.Click({InBody(0).children().front()}));
  EXPECT_TRUE(designer_.Click({&InBody(1)}));
  // The exact list also shows that no click was reported twice or as "other".
  EXPECT_EQ(handler.heard, (std::vector<std::string>{"region", "outside"}));
  // Another handler takes back only its own events.
  THTMLRegionHandler other;
  other.Wire(designer_, false);
  EXPECT_TRUE(designer_.Click({&InBody(1)}));
  handler.Wire(designer_, false);
  EXPECT_FALSE(designer_.Click({&InBody(1)}));
  EXPECT_FALSE(designer_.OnRegionClick);
  EXPECT_FALSE(designer_.OnRegionCanClick);
  // Three entries: one region click and two outside it. The click sent after the handler was
  // unwired added none.
  EXPECT_EQ(handler.heard.size(), 3u);
}

// A frame of a page made of regions, as another package makes it.
class TRegionsFrame : public THTMLBaseFrameWindow {
 public:
  using THTMLBaseFrameWindow::THTMLBaseFrameWindow;
  // Not owned: the frame holds the handler, so this pointer is dead once the frame is destroyed.
  TOneRegionHandler* handler = nullptr;

 protected:
  std::unique_ptr<THTMLRegionHandler> CreateRegionHandler() override {
    auto result = std::make_unique<TOneRegionHandler>();
    // The address is taken before the unique_ptr is handed to the caller.
    handler = result.get();
    return result;
  }
};

TEST(RegionHandler, AFrameWithAHandlerGetsTheRegionClicksWhileItLives) {
  designertest::TCommandFormHost host;
  browser::THTMLRegionDesigner& regions = *host.Form().HTMLRegionDesigner;
  THTMLViewFrame& view = *host.View();
  auto frame = std::make_unique<TRegionsFrame>(nullptr);
  frame->SetParent(view.EditorPanel);
  view.SetActiveFrame(frame.get());
  frame->LoadHTMLIntoDesigner(designertest::TDesignerHost::Handler(*host.doc).GetSourceEditor(), 0);
  ASSERT_TRUE(frame->IsValidHTML());
  DesignerCommandUpdater().SetBrowser(frame->WebBrowserEx1);
  frame->ActivateDesigner();
  ASSERT_NE(frame->handler, nullptr);
  EXPECT_TRUE(regions.Active());
  // With nothing allowed, a click on the body can only end as "outside".
  frame->handler->allowed = nullptr;
  browser::Element* body = frame->WebBrowserEx1->GetActiveDocument()->Body();
  EXPECT_TRUE(regions.Click({body}));
  EXPECT_EQ(frame->handler->heard, std::vector<std::string>{"outside"});
  // The form's designer outlives the frame, so the frame has to take its events back as it goes;
  // otherwise the designer would call a destroyed handler.
  frame.reset();
  EXPECT_FALSE(regions.OnRegionClick);
  EXPECT_FALSE(regions.OnNonEditableClick);
}

TEST(RegionHandler, APlainPageSwitchesTheRegionDesignerOff) {
  designertest::TCommandFormHost host;
  // Switched on first, so that the check below sees a real change and not the initial state.
  host.Form().HTMLRegionDesigner->SetActive(true);
  host.frame->ActivateDesigner();
  EXPECT_FALSE(host.Form().HTMLRegionDesigner->Active());
  EXPECT_FALSE(host.Form().HTMLRegionDesigner->OnRegionClick);
}

}  // namespace
}  // namespace markdesk
