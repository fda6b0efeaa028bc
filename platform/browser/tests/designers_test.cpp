// The element designers and the display-services component: bound to a
// browser, active only while it holds a page, and dropping it when it goes.
#include "platform/browser/designers.h"

#include <gtest/gtest.h>

#include "platform/browser/displayservices.h"

namespace browser {
namespace {

class DesignersTest : public ::testing::Test {
 protected:
  void SetUp() override {
    browser_ = std::make_unique<TWebBrowserEx>(nullptr);
    browser_->LoadFromString(u"<div contenteditable=true><p>in</p></div><p>out</p>");
  }
  Element& InBody(std::size_t I) { return *browser_->GetActiveDocument()->Body()->Child(I)->AsElement(); }

  std::unique_ptr<TWebBrowserEx> browser_;
  std::vector<std::string> heard_;
};

TEST_F(DesignersTest, DragsReachTheirHandlersOnlyWhileActiveOnAPage) {
  THTMLDragDropDesigner drags(nullptr);
  drags.OnDragOver = [&](rtl::TObject*, const THTMLEventObj& E, rtl::Integer& Effect) {
    heard_.push_back("over " + std::to_string(E.offsetX));
    Effect = 1;
  };
  drags.OnSetDragCursor = [&](rtl::TObject*, rtl::Integer, bool& Handled) { Handled = true; };
  rtl::Integer effect = 2;
  const THTMLEventObj at{&InBody(1), 7, 8, 0, 0};
  drags.SetActive(true);
  // Active without a browser is not active yet.
  EXPECT_FALSE(drags.IsActive());
  EXPECT_FALSE(drags.DragOver(at, effect));
  drags.SetBrowser(browser_.get());
  EXPECT_TRUE(drags.DragOver(at, effect));
  EXPECT_EQ(effect, 1);
  EXPECT_TRUE(drags.SetDragCursor(effect));
  // No handler: the browser handles it.
  EXPECT_FALSE(drags.DragEnter(at, effect));
  drags.SetActive(false);
  EXPECT_FALSE(drags.DragOver(at, effect));
  EXPECT_FALSE(drags.SetDragCursor(effect));
  EXPECT_EQ(heard_, std::vector<std::string>{"over 7"});
  // A browser freed while bound leaves the designer without one.
  drags.SetActive(true);
  browser_.reset();
  EXPECT_EQ(drags.Browser(), nullptr);
  EXPECT_FALSE(drags.IsActive());
}

TEST_F(DesignersTest, ClicksGoToTheirRegionOrTheNonEditableHandler) {
  THTMLRegionDesigner regions(nullptr);
  regions.SetBrowser(browser_.get());
  regions.SetActive(true);
  bool allow = true;
  regions.OnRegionCanClick = [&](rtl::TObject*, const THTMLEventObj&, bool& CanClick, Element*) { CanClick = allow; };
  regions.OnRegionClick = [&](rtl::TObject*, const THTMLEventObj&, Element* Region) {
    heard_.push_back(Region == &InBody(0) ? "region" : "other");
  };
  regions.OnNonEditableClick = [&](rtl::TObject*, const THTMLEventObj&, bool& Handled) {
    heard_.push_back("outside");
    Handled = true;
  };
  EXPECT_TRUE(regions.Click({InBody(0).children().front()}));
  EXPECT_TRUE(regions.Click({&InBody(1)}));
  allow = false;
  EXPECT_FALSE(regions.Click({&InBody(0)}));
  EXPECT_EQ(heard_, (std::vector<std::string>{"region", "outside"}));
}

TEST_F(DesignersTest, DisplayServicesServeTheBoundBrowsersPage) {
  TDisplayServices display(nullptr);
  EXPECT_THROW(display.CreateDisplayPointer(), EWebBrowserNotAssigned);
  display.SetBrowser(browser_.get());
  // The body fills the client area from the origin: a point in it is the
  // same point in the body's content.
  Element* body = browser_->GetActiveDocument()->Body();
  EXPECT_EQ(display.TransformPoint({5, 6}, CoordSystem::Global, CoordSystem::Content, body), (TPoint{5, 6}));
  auto pointer = display.CreateDisplayPointer();
  pointer->MoveToPoint({1, 1}, CoordSystem::Global, nullptr, HT_OPT_AllowAfterEOL);
  display.GetCaret().MoveCaretToPointer(*pointer, CaretDirection::Same);
  EXPECT_EQ(browser_->CurrentElementType(), cetCaret);
  EXPECT_EQ(browser_->CurrentElement(), InBody(0).children().front());
  browser_.reset();
  EXPECT_EQ(display.Browser(), nullptr);
}

}  // namespace
}  // namespace browser
