// The designer frame and the browser's focus: the palette, the selection
// timer and the selection when the browser takes and loses the focus or a
// control is clicked or resized; the edit focus rectangle; the region outline; the
// behaviour factory of the page; Escape on a content page.
#include <gtest/gtest.h>

#include "html/designer/htmlelementregions.h"
#include "html/designer/htmlframedrop.h"
#include "html/designer/htmlpalettecontexts.h"
#include "html/designer/htmlregions.h"
#include "html/designer/htmltageditor.h"
#include "html/designer/tests/designertesting.h"
#include "platform/pantil/graphics_canvas.h"

namespace markdesk {
namespace {

using designertest::AppliedCommands;
using designertest::TCommandFormHost;

// The focus is moved twice, first into the browser and then to a plain control of the same window,
// and the effects are read from three places: the palette's contexts, the form's timer and the log
// of commands the browser executed.
TEST(DesignerFocus, TheBrowsersFocusReachesThePaletteTheTimerAndTheSelection) {
  TCommandFormHost host;
  browser::TWebBrowserEx& browser = host.Browser();
  // The context is taken away first, so the check after SetFocus can pass only if gaining the
  // focus adds it.
  host.host.Palette().RemoveToolPaletteContext(sHTMLDesignerActiveContext);
  host.window->Show();
  browser.SetFocus();
  EXPECT_TRUE(host.host.Palette().HasToolPaletteContext(sHTMLDesignerActiveContext));

  host.CaretInto(u"p");
  // The timer has to be running here, or finding it stopped later would prove nothing.
  ASSERT_TRUE(host.Form().SelectionTimer->Enabled());
  // The log's length before the focus moves; commands executed up to here, while the caret was
  // placed for example, stay out of the count below.
  const std::size_t before = browser.CommandTarget().ExecutedCommands().size();
  auto* other = new pantil::TWinControl(host.window.get());
  other->SetParent(host.window.get());
  other->SetFocus();
  // Leaving the page stops the timer and keeps the page's selection.
  EXPECT_FALSE(host.Form().SelectionTimer->Enabled());
  const auto applied = AppliedCommands(browser, before);
  // Exactly one command may follow from the loss of focus, so a repeated or additional one fails
  // here.
  ASSERT_EQ(applied.size(), 1u);
  EXPECT_EQ(applied.back().CmdID, browser::IDM_KEEPSELECTION);
  EXPECT_EQ(applied.back().In, rtl::Variant(true));
}

TEST(DesignerFocus, AClickedControlRestartsTheTimerUnlessTheTagEditorIsTypedIn) {
  TCommandFormHost host;
  // Stopped by hand, so that a running timer afterwards can only come from the click.
  host.Form().StopSelectionTimer();
  EXPECT_TRUE(host.Browser().ClickControl(host.Named(u"d1")));
  // The whole list is compared: d1 must be selected, and nothing beside it.
  EXPECT_EQ(host.Browser().GetActiveDocument()->SelectedControls(), std::vector<browser::Element*>{&host.Named(u"d1")});
  EXPECT_TRUE(host.Form().SelectionTimer->Enabled());
}

TEST(DesignerFocus, AResizedControlRestartsTheTimer) {
  TCommandFormHost host;
  // The first two notifications end a resize and restart the timer. The third is the counter-case:
  // OnControlResize still returns true for it, but the timer stays stopped.
  const struct {
    Integer dispID;
    bool restarted;
  } cases[] = {{DISPID_ONRESIZEEND, true}, {DISPID_ONCONTROLSELECT_RESIZE, true}, {DISPID_ONMOVESTART, false}};
  for (const auto& c : cases) {
    // Needed in each round: a timer left running by the second case would make the third fail.
    host.Form().StopSelectionTimer();
    EXPECT_TRUE(host.frame->OnControlResize(&host.Named(u"d1"), c.dispID));
    EXPECT_EQ(host.Form().SelectionTimer->Enabled(), c.restarted) << c.dispID;
  }
}

TEST(DesignerFocus, ASelectedControlShowsTheEditFocusOnItsBoxAndACaretHidesIt) {
  TCommandFormHost host;
  browser::TBehaviorWrapper& edit = *host.Form().EditFocusBehaviorWrapper;
  host.Browser().GetActiveDocument()->SelectControls({&host.Named(u"d1")});
  ASSERT_EQ(edit.Behaviors().size(), 1u);
  EXPECT_EQ(edit.Behaviors().front()->GetElement(), &host.Named(u"d1"));
  host.Browser().GetActiveDocument()->SelectControls({&host.Named(u"d2")});
  // Still one behaviour after the selection went from d1 to d2, so the one on d1 was removed and
  // not merely joined by another.
  ASSERT_EQ(edit.Behaviors().size(), 1u);
  EXPECT_EQ(edit.Behaviors().front()->GetElement(), &host.Named(u"d2"));
  host.CaretInto(u"p");
  EXPECT_TRUE(edit.Behaviors().empty());
  // A drag over the page hides it too.
  host.Browser().GetActiveDocument()->SelectControls({&host.Named(u"d1")});
  ASSERT_EQ(edit.Behaviors().size(), 1u);
  host.frame->DropAccess().HideEditFocusRect();
  EXPECT_TRUE(edit.Behaviors().empty());
}

TEST(DesignerFocus, ARegionIsOutlinedOnlyWhileMarkedSelected) {
  TCommandFormHost host;
  browser::Element& region = host.Named(u"d1");
  // AddBehavior returns the base type; the cast below checks that this wrapper makes region
  // behaviours and gives access to Paint, which is called directly on a recording canvas.
  browser::TElementBehavior* behavior = host.Form().RegionBehaviorWrapper->AddBehavior(region);
  auto* painted = dynamic_cast<TRegionBehavior*>(behavior);
  ASSERT_NE(painted, nullptr);
  pantil::TCanvas canvas;
  painted->Paint(canvas);
  EXPECT_TRUE(canvas.Records().empty());
  region.setAttribute(sRegionSelectedAttribute, u"true");
  painted->Paint(canvas);
  ASSERT_EQ(canvas.Records().size(), 1u);
  const pantil::TCanvasRecord& outline = canvas.Records().front();
  EXPECT_EQ(outline.Call, pantil::ccRectangle);
  EXPECT_EQ(outline.Pen.Width, 2);
  EXPECT_EQ(outline.Pen.Color, pantil::clBlack);
  EXPECT_EQ(outline.Brush.Style, pantil::bsClear);
  // The attribute's value is compared with case: "true" draws the outline, "TRUE" draws nothing.
  region.setAttribute(sRegionSelectedAttribute, u"TRUE");
  // Without this the rectangle recorded by the previous Paint would still be in the list.
  canvas.ClearRecords();
  painted->Paint(canvas);
  EXPECT_TRUE(canvas.Records().empty());
}

TEST(DesignerFocus, TheFormsBehavioursComeFromTheShownFramesFactoryUntilItGoes) {
  TCommandFormHost host;
  browser::TElementBehaviorFactory* factory = host.frame->ElementBehaviorFactory;
  EXPECT_EQ(factory->WebBrowser, &host.Browser());
  for (browser::TBehaviorWrapper* wrapper : {host.Form().GridBehaviorWrapper, host.Form().FocusBehaviorWrapper,
                                             host.Form().EditFocusBehaviorWrapper, host.Form().RegionBehaviorWrapper})
    EXPECT_EQ(wrapper->ElementBehaviorFactory, factory);
  // Every prefixed tag is known to the browser.
  const browser::TNamespaceObject& known = factory->Resolve(u"asp", u"Button", u"runat=server");
  ASSERT_EQ(known.Tags().size(), 1u);
  EXPECT_EQ(known.Tags().front().Name, u"Button");
  EXPECT_EQ(known.Tags().front().Flags, 0);

  host.host.Modules().CloseModule(host.doc->FileName());
  // The form is still there once the module has closed, so its wrapper must no longer point to the
  // factory of the closed frame.
  EXPECT_EQ(host.Form().RegionBehaviorWrapper->ElementBehaviorFactory, nullptr);
}

TEST(DesignerFocus, APageThatCannotBeDesignedLeavesTheTagEditorReadOnly) {
  TCommandFormHost host;
  host.CaretInto(u"p");
  // One full interval lets the selection timer fire for the caret in the paragraph; the tag editor
  // must be writable by then, or the read-only check at the end would show no change.
  pantil::Application->AdvanceTime(kSelectionTimerInterval);
  ASSERT_FALSE(host.frame->TagEditorPanel()->ReadOnly());
  host.frame->LoadInvalidHTMLIntoDesigner();
  EXPECT_TRUE(host.frame->TagEditorPanel()->ReadOnly());
}

// A content page whose current element type is the caret: Escape stops
// where the caret's element sits outside the page's editable part.
class TContentPageFrame : public THTMLBaseFrameWindow {
 public:
  using THTMLBaseFrameWindow::THTMLBaseFrameWindow;
  // Answers from a public field, so one class serves both kinds of page in the cases below.
  bool IsContentPage() override { return contentPage; }
  bool contentPage = true;
};

TEST(DesignerFocus, EscapeOnAContentPageStopsAtTheEdgeOfTheEditablePart) {
  // Declared before the host and the frames, so it is destroyed after them.
  testing::ApplicationScope app;
  hostkit::THost host;
  // Only a content page with the caret directly in body handles the key. Changing either
  // condition, the caret into p or the page to an ordinary one, leaves it unhandled.
  struct Case {
    bool contentPage;
    const char16_t* caretIn;
    bool handled;
  } cases[] = {{true, u"body", true}, {true, u"p", false}, {false, u"body", false}};
  for (const Case& c : cases) {
    TContentPageFrame frame(nullptr);
    frame.contentPage = c.contentPage;
    frame.WebBrowserEx1->LoadFromString(u"<html><body>text<p>para</p></body></html>");
    browser::Document& page = *frame.WebBrowserEx1->GetActiveDocument();
    page.Caret().MoveAdjacentToElement(*page.getElementsByTagName(c.caretIn)[0], browser::Adjacency::AfterBegin);
    ASSERT_EQ(frame.WebBrowserEx1->CurrentElementType(), browser::cetCaret);
    pantil::TMessage message{pantil::WM_KEYDOWN, 27, 0, 0};
    // Starts as the opposite of the expected result, so a call that never sets the flag fails in
    // each case.
    bool handled = !c.handled;
    frame.OnPreprocessMessage(nullptr, message, handled);
    EXPECT_EQ(handled, c.handled) << c.contentPage << " " << rtl::StringToUtf8(c.caretIn);
  }
}

}  // namespace
}  // namespace markdesk
