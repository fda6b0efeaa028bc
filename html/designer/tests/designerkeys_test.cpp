// The designer frame's editing: keys that move and size the selected
// controls, Insert and the editor's insert mode, Escape, the z-order bounds,
// absolute positioning's filter and the drag start of a locked control.
#include <gtest/gtest.h>

#include "html/designer/options/htmldesigneroptions.h"
#include "html/designer/tests/designertesting.h"
#include "platform/browser/layout.h"
#include "platform/browser/style.h"
#include "platform/hostkit/core/editoroptions.h"
#include "platform/hostkit/core/moduleevents.h"
#include "platform/rtl/utf8.h"

namespace markdesk {
namespace {

using designertest::TDesignerHost;
using designertest::TDesignerSettingsRegistered;
using pantil::ssAlt;
using pantil::ssCtrl;
using pantil::ssShift;

// The expected numbers in the tests below are derived from these styles: abs starts at left 10,
// top 20, so one pixel to the right gives 11. The order of the divs matters too, since one test
// picks abs and flow by index.
const std::string kKeysPage =
    "<html><body>\n"
    "<div id=abs style=\"position:absolute;left:10px;top:20px;width:30px;height:40px\">a</div>\n"
    "<div id=flow style=\"width:50px;height:60px\">f</div>\n"
    "<div id=locked Design_Time_Lock=true style=\"position:absolute;left:5px;top:5px;width:10px;height:10px\">l</div>\n"
    "<div id=outer style=\"position:absolute;left:0;top:100px;width:300px;height:200px\">"
    "<input id=inner style=\"position:absolute;left:10px;top:-4px\"></div>\n"
    "</body></html>\n";

// Compares the raw id attribute of each element in document order and returns the first match. A
// missing id throws, so a mistyped one ends the test with its name instead of handing back a null.
browser::Element& KeysElement(THTMLEditorFrame& Frame, rtl::StringView Id) {
  for (browser::Element* e : TDesignerHost::Page(Frame).all())
    if (e->RawAttribute(u"id") == String(Id)) return *e;
  throw rtl::Exception(u"no element %s", {String(Id)});
}

// One key press and its result on a single element. A null Property means the inline style must
// stay as it was, and Expected is then not read; otherwise Expected is a whole number of pixels.
struct TKeyCase {
  const char* Name;
  const char16_t* Id;
  rtl::Word Key;
  pantil::TShiftState Shift;
  const char16_t* Property;  // the style property that changes; none
  Integer Expected;
};

// Every key with a modifier is consumed while controls are selected; only
// unlocked controls change, and only absolutely positioned ones move.
TEST(DesignerKeys, ArrowsMoveAndSizeTheSelectedControlsInOneUndoUnit) {
  // With Shift added to Ctrl the step is 8 here, as no grid size is set: left goes from 10 to 18
  // and top from 20 to 28. The other steps are one pixel, up or left counting down.
  const TKeyCase cases[] = {
      {"ctrl right moves by one", u"abs", 39, {ssCtrl}, u"left", 11},
      {"ctrl left", u"abs", 37, {ssCtrl}, u"left", 9},
      {"alt up moves too", u"abs", 38, {ssAlt}, u"top", 19},
      {"ctrl shift right moves by the grid", u"abs", 39, {ssCtrl, ssShift}, u"left", 18},
      {"ctrl shift down by the grid", u"abs", 40, {ssCtrl, ssShift}, u"top", 28},
      {"shift right widens", u"abs", 39, {ssShift}, u"width", 31},
      {"shift left narrows", u"abs", 37, {ssShift}, u"width", 29},
      {"shift down heightens", u"abs", 40, {ssShift}, u"height", 41},
      {"a flow element is sized", u"flow", 39, {ssShift}, u"width", 51},
      {"but not moved", u"flow", 39, {ssCtrl}, nullptr, 0},
      {"a locked element stays", u"locked", 39, {ssShift}, nullptr, 0},
  };
  for (const TKeyCase& c : cases) {
    SCOPED_TRACE(c.Name);
    // A new host for each case starts from the untouched page, so neither a moved element nor an
    // undo unit carries over to the next row.
    TDesignerHost host;
    hostkit::TDocModule& doc = host.Open(u"keys.html", kKeysPage);
    THTMLEditorFrame& frame = TDesignerHost::Design(doc);
    browser::Element& e = KeysElement(frame, c.Id);
    const String before = browser::HTMLStyle(e).cssText();
    TDesignerHost::Page(frame).SelectControls({&e});
    // The handler takes the key by reference and sets it to 0 when it consumes it, so it gets a
    // copy and the table stays intact.
    rtl::Word key = c.Key;
    frame.WebBrowserEx1KeyDown(nullptr, key, c.Shift);
    // Checked ahead of the split on Property, so it also holds for the flow and locked rows, where
    // the key is swallowed although nothing changes.
    EXPECT_EQ(key, 0);
    browser::HTMLStyle style(e);
    if (!c.Property) {
      EXPECT_EQ(style.cssText(), before);
      continue;
    }
    EXPECT_EQ(style.getPropertyValue(c.Property), rtl::IntToStr(c.Expected) + u"px");
    browser::Document& page = TDesignerHost::Page(frame);
    // Must stop the case when it fails: the next line indexes with UndoCount() - 1, which has no
    // valid entry when the count is 0.
    ASSERT_GE(page.UndoCount(), 1u);
    EXPECT_EQ(page.UndoTitle(page.UndoCount() - 1), sMoveSizeIncrementUndo);
    // A single Undo has to bring back the whole style text, which shows that the key press left
    // one undo unit and not several.
    EXPECT_TRUE(frame.WebBrowserEx1->Undo());
    EXPECT_EQ(style.cssText(), before);
  }
}

TEST(DesignerKeys, CtrlShiftArrowsStepByTheDesignersGrid) {
  // Declared before the host, so it is destroyed after it and the options outlive the frame that
  // reads them.
  const TDesignerSettingsRegistered settings;
  // The two sizes differ from each other and from the step of 8 used without settings, so swapped
  // axes or an ignored option would show: left becomes 10 + 12 = 22 and top 20 + 5 = 25.
  HTMLDesignerAddInOptions->DesignerOptGridSizeX->SetValue(12);
  HTMLDesignerAddInOptions->DesignerOptGridSizeY->SetValue(5);
  TDesignerHost host;
  THTMLEditorFrame& frame = TDesignerHost::Design(host.Open(u"keys.html", kKeysPage));
  browser::Element& e = KeysElement(frame, u"abs");
  TDesignerHost::Page(frame).SelectControls({&e});
  for (const rtl::Word arrow : {39, 40}) {
    // Each pass needs a fresh variable, because a consumed key comes back as 0.
    rtl::Word key = arrow;
    frame.WebBrowserEx1KeyDown(nullptr, key, {ssCtrl, ssShift});
  }
  EXPECT_EQ(browser::HTMLStyle(e).left(), u"22px");
  EXPECT_EQ(browser::HTMLStyle(e).top(), u"25px");
}

// A table widens through its own width attribute; its style changes only
// where it already gave a width.
TEST(DesignerKeys, ATableWidensThroughItsWidthAttribute) {
  TDesignerHost host;
  THTMLEditorFrame& frame = TDesignerHost::Design(
      host.Open(u"tables.html",
                "<html><body><table id=plain width=100><tr><td>p</td></tr></table>"
                "<table id=styled width=100 style=\"width:100px\"><tr><td>s</td></tr></table></body></html>"));
  browser::Element& plain = KeysElement(frame, u"plain");
  browser::Element& styled = KeysElement(frame, u"styled");
  // Measured before the key press, since the new width counts on from the laid-out box and not
  // from the attribute's text: a box measured at 100 would get 101.
  const Integer plainWidth = browser::ElementBox(plain).offsetWidth();
  const Integer styledWidth = browser::ElementBox(styled).offsetWidth();
  TDesignerHost::Page(frame).SelectControls({&plain, &styled});
  rtl::Word key = 39;
  frame.WebBrowserEx1KeyDown(nullptr, key, {ssShift});
  EXPECT_EQ(plain.getAttribute(u"width"), rtl::IntToStr(plainWidth + 1));
  // An empty string means the inline style has no width, so the key must not have added one.
  EXPECT_EQ(browser::HTMLStyle(plain).width(), u"");
  EXPECT_EQ(styled.getAttribute(u"width"), rtl::IntToStr(styledWidth + 1));
  EXPECT_EQ(browser::HTMLStyle(styled).width(), rtl::IntToStr(styledWidth + 1) + u"px");
}

TEST(DesignerKeys, ArrowsWithoutAModifierOrAControlSelectionAreTheBrowsers) {
  TDesignerHost host;
  THTMLEditorFrame& frame = TDesignerHost::Design(host.Open(u"keys.html", kKeysPage));
  browser::Element& e = KeysElement(frame, u"abs");
  const String before = browser::HTMLStyle(e).cssText();
  rtl::Word key = 39;
  // No control is selected yet, so even Ctrl leaves the key to the browser; the second call below
  // tests the opposite half, a selection without a modifier.
  frame.WebBrowserEx1KeyDown(nullptr, key, {ssCtrl});
  EXPECT_EQ(key, 39);
  TDesignerHost::Page(frame).SelectControls({&e});
  frame.WebBrowserEx1KeyDown(nullptr, key, {});
  EXPECT_EQ(key, 39);
  EXPECT_EQ(browser::HTMLStyle(e).cssText(), before);
}

// The browser follows the code editor's insert mode, and Insert in the
// browser flips both.
TEST(DesignerKeys, InsertFlipsTheEditorsModeAndTheBrowserFollowsIt) {
  TDesignerHost host;
  THTMLEditorFrame& frame = TDesignerHost::Design(host.Open(u"keys.html", kKeysPage));
  // Asks the browser anew at each call, so the same lambda can be used after every change of mode.
  const auto overwrite = [&] {
    return (frame.WebBrowserEx1->CommandState(browser::IDM_OVERWRITE) & browser::OLECMDF_LATCHED) != 0;
  };
  // The mode is read and set through free functions, not through the frame, so the starting state
  // is asserted before the flips are judged against it.
  ASSERT_TRUE(hostkit::EditorInsertMode());
  rtl::Word key = 45;
  frame.WebBrowserEx1KeyDown(nullptr, key, {});
  // Unlike the handled arrows, Insert is not zeroed: the frame acts on it and still lets it pass
  // on.
  EXPECT_EQ(key, 45);
  EXPECT_FALSE(hostkit::EditorInsertMode());
  EXPECT_TRUE(overwrite());
  // Set from the editor's side with no key involved, so the browser can only follow if the frame
  // is told of the change.
  hostkit::SetEditorInsertMode(true);
  EXPECT_FALSE(overwrite());
  // A frame that went with its module hears the editor no more.
  hostkit::TDocModule& other = host.Open(u"other.html", kKeysPage);
  // Showing the design view gives the second module a frame of its own, which then goes away with
  // CloseModule. The mode change after that must still reach the first frame.
  TDesignerHost::Design(other);
  host.host.Modules().CloseModule(other.FileName());
  hostkit::SetEditorInsertMode(false);
  EXPECT_TRUE(overwrite());
}

TEST(DesignerKeys, EscapeSelectsTheParentControl) {
  TDesignerHost host;
  THTMLEditorFrame& frame = TDesignerHost::Design(host.Open(u"keys.html", kKeysPage));
  pantil::TMessage message{pantil::WM_KEYDOWN, 27, 0, 0};
  // Starts as true so that the first call, made with no control selected, has to write false
  // itself; the second call then has to turn it back to true.
  bool handled = true;
  frame.OnPreprocessMessage(nullptr, message, handled);
  EXPECT_FALSE(handled);
  TDesignerHost::Page(frame).SelectControls({&KeysElement(frame, u"inner")});
  frame.OnPreprocessMessage(nullptr, message, handled);
  EXPECT_TRUE(handled);
  EXPECT_EQ(TDesignerHost::Page(frame).SelectedControls(),
            std::vector<browser::Element*>{&KeysElement(frame, u"outer")});
}

TEST(DesignerKeys, EveryLoadSwitchesTheEditingOptionsAndTheFirstTheZeroBorders) {
  TDesignerHost host;
  hostkit::TDocModule& doc = host.Open(u"keys.html", kKeysPage);
  THTMLEditorFrame& frame = TDesignerHost::Design(doc);
  // A second load on the same frame. The expected list therefore holds three commands from the
  // first load and two from this one, the zero borders being missing from the second group.
  TDesignerHost::Handler(doc).ReloadFile();
  std::vector<rtl::Cardinal> switched;
  // Keeps only the commands executed with the argument true, in the order they ran, so other
  // entries in the log don't disturb the comparison.
  for (const auto& executed : frame.WebBrowserEx1->CommandTarget().ExecutedCommands())
    if (executed.In == rtl::Variant(true)) switched.push_back(executed.CmdID);
  using namespace browser;
  EXPECT_EQ(switched, (std::vector<rtl::Cardinal>{IDM_SHOWZEROBORDERATDESIGNTIME, IDM_MULTIPLESELECTION, IDM_LIVERESIZE,
                                                  IDM_MULTIPLESELECTION, IDM_LIVERESIZE}));
  EXPECT_TRUE(frame.WebBrowserEx1->CommandState(IDM_LIVERESIZE) & OLECMDF_LATCHED);
}

// Styles is markup placed in the body. Front and Back list the results of successive calls, and
// Front needs at least one entry because the check after the reload reads its first.
struct TZOrderCase {
  const char* Name;
  const char* Styles;
  std::vector<Integer> Front;
  std::vector<Integer> Back;
};

TEST(DesignerZOrder, BringToFrontAndSendToBackCountOnFromThePagesBounds) {
  // Each call goes one beyond the last bound. With 5 and 12 on the page the front yields 12 + 1 =
  // 13, then 14, and the back 5 - 1 = 4, then 3; with auto and 7 the back yields 0 - 1 = -1.
  const TZOrderCase cases[] = {
      {"no z-index", "", {101, 102}, {98, 97}},
      {"5 and 12", "<p style='z-index:5'>a</p><p style='z-index:12'>b</p>", {13, 14}, {4, 3}},
      {"auto counts as 0", "<p style='z-index:auto'>a</p><p style='z-index:7'>b</p>", {8}, {-1}},
  };
  for (const TZOrderCase& c : cases) {
    SCOPED_TRACE(c.Name);
    TDesignerHost host;
    const std::string page = std::string("<html><body>") + c.Styles + "</body></html>";
    hostkit::TDocModule& doc = host.Open(u"z.html", page);
    THTMLEditorFrame& frame = TDesignerHost::Design(doc);
    for (const Integer front : c.Front) EXPECT_EQ(frame.NextZIndex(), front);
    // Runs after the front calls on the same frame, so it also shows that raising the upper bound
    // leaves the lower one alone.
    for (const Integer back : c.Back) EXPECT_EQ(frame.PrevZIndex(), back);
    // A new load finds the bounds anew.
    TDesignerHost::Handler(doc).ReloadFile();
    // The calls only counted and wrote nothing to the page, so the reload returns to the first
    // value, 13 and not 15 in the second case.
    EXPECT_EQ(frame.NextZIndex(), c.Front.front());
  }
}

// A frame that keeps the elements marked "fixed" out of absolute
// positioning, as a subclass in another package may.
class TFixedElementsFrame : public THTMLEditorFrame {
 public:
  using THTMLEditorFrame::THTMLEditorFrame;
  // Tests for presence, not content: the attribute set to an empty string below still marks the
  // element.
  bool ElementSupportsAbsolutePosition(browser::Element* E) override { return !E->RawAttribute(u"fixed"); }
};

TEST(DesignerPositioning, AbsolutePositionIsEnabledOnlyWhenEverySelectedControlMayHaveIt) {
  TDesignerHost host;
  THTMLEditorFrame& shown = TDesignerHost::Design(host.Open(u"keys.html", kKeysPage));
  TFixedElementsFrame frame(nullptr);
  // This frame is constructed directly and not opened through a module, so it gets its page as
  // text from the shown one. The elements selected later must come from its own document.
  frame.WebBrowserEx1->LoadFromString(shown.WebBrowserEx1->SaveToString());
  browser::Document& page = *frame.WebBrowserEx1->GetActiveDocument();
  std::vector<browser::Element*> divs = page.getElementsByTagName(u"div");
  divs[1]->setAttribute(u"fixed", u"");
  const rtl::Cardinal enabled = browser::OLECMDF_SUPPORTED | browser::OLECMDF_ENABLED;
  // State goes in as the command's state and Expected is what the filter leaves. One marked
  // element among two takes the enabled bit away, yet a marked element whose command is already
  // latched keeps it, and a font command passes untouched.
  const struct {
    std::vector<browser::Element*> Selected;
    rtl::Cardinal CmdID;
    rtl::Cardinal State;
    rtl::Cardinal Expected;
  } cases[] = {
      {{divs[0]}, browser::IDM_ABSOLUTE_POSITION, enabled, enabled},
      {{divs[0], divs[1]}, browser::IDM_ABSOLUTE_POSITION, enabled, browser::OLECMDF_SUPPORTED},
      {{divs[1]},
       browser::IDM_ABSOLUTE_POSITION,
       enabled | browser::OLECMDF_LATCHED,
       enabled | browser::OLECMDF_LATCHED},
      {{divs[1]}, browser::IDM_FONTNAME, enabled, enabled},
  };
  for (const auto& c : cases) {
    page.SelectControls(c.Selected);
    rtl::Cardinal state = c.State;
    frame.CommandUpdaterFilterCommandState(c.CmdID, state);
    EXPECT_EQ(state, c.Expected);
  }
}

TEST(DesignerPositioning, TheActionStateIsKeptUntilTheSelectionChanges) {
  TDesignerHost host;
  THTMLEditorFrame& frame = TDesignerHost::Design(host.Open(u"keys.html", kKeysPage));
  // Starts as true so that the false read back after saving can only have come from the stored
  // state.
  bool enabled = true;
  EXPECT_FALSE(frame.CommandUpdaterGetActionState(1, enabled));
  frame.CommandUpdaterSaveActionState(1, false);
  EXPECT_TRUE(frame.CommandUpdaterGetActionState(1, enabled));
  EXPECT_FALSE(enabled);
  // States are kept per action number, so saving one for 1 gives no answer for 2.
  EXPECT_FALSE(frame.CommandUpdaterGetActionState(2, enabled));
  // The selection handler drops what was saved, after which action 1 is unknown again and its
  // state has to be worked out anew.
  frame.WebBrowserEx1SelectionChange(nullptr);
  EXPECT_FALSE(frame.CommandUpdaterGetActionState(1, enabled));
}

}  // namespace
}  // namespace markdesk
