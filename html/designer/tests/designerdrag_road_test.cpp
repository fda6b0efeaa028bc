// Elements dragged with the mouse in the Design view, as the user drags
// them: within the page, from one window's page onto another's, and a cell
// of a table; what the page and the file hold afterwards.
#include <gtest/gtest.h>

#include "html/designer/htmlmodule.h"
#include "html/designer/tests/designerroads.h"
#include "platform/browser/style.h"
#include "platform/rtl/utf8.h"

namespace markdesk {
namespace {

using designertest::ShownBrowser;

browser::Element& DraggedElement(browser::TWebBrowserEx& Browser, rtl::StringView Id) {
  for (browser::Element* e : Browser.GetActiveDocument()->all())
    if (e->RawAttribute(u"id") == String(Id)) return *e;
  throw rtl::Exception(u"no element %s", {String(Id)});
}

// The point Dx, Dy from the top-left corner of the element's box.
testing::TMousePoint PointOn(browser::TWebBrowserEx& Browser, rtl::StringView Id, rtl::Integer Dx, rtl::Integer Dy) {
  const browser::TRect box = browser::ElementBox(DraggedElement(Browser, Id)).getBoundingClientRect();
  return {&Browser, box.Left + Dx, box.Top + Dy};
}

// Drags the element Id by the corner Dx, Dy from its box's top-left
// corner to the points of Path.
void DragElement(testing::TEditorDriver& Editor, rtl::StringView Id, const std::vector<testing::TMousePoint>& Path,
                 bool Cancelled = false) {
  browser::TWebBrowserEx& browser = ShownBrowser(Editor);
  const testing::TMousePoint from = PointOn(browser, Id, 4, 4);
  Editor.Drag(browser, from.X, from.Y, Path, Cancelled);
}

browser::TPoint PlaceOf(browser::TWebBrowserEx& Browser, rtl::StringView Id) {
  const browser::HTMLStyle style(DraggedElement(Browser, Id));
  return {style.pixelLeft(), style.pixelTop()};
}

// The style the file gives the element Id, without its blanks.
std::string StyleInFile(const std::string& File, const std::string& Id) {
  const std::size_t element = File.find("id=\"" + Id + "\"");
  if (element == std::string::npos) return "no element " + Id;
  const std::size_t from = File.find("style=\"", element) + 7;
  std::string style = File.substr(from, File.find('"', from) - from);
  std::erase(style, ' ');
  return style;
}

const std::string kGridPage =
    "<html>\n<body ms_positioning=\"GridLayout\">\n"
    "<div id=\"box\" style=\"position:absolute; left:16px; top:16px; width:64px; height:24px\">box</div>\n"
    "<div id=\"locked\" Design_Time_Lock=\"true\" "
    "style=\"position:absolute; left:16px; top:200px; width:64px; height:24px\">locked</div>\n"
    "</body>\n</html>\n";

// The element follows the mouse, its corner on the grid, and lands in the
// file where it was let go; one Undo takes the drag back. A locked element
// does not move.
TEST(DesignerDragRoad, APositionedElementGoesWhereTheMouseTakesIt) {
  struct TCase {
    const char16_t* Id;
    browser::TPoint From;
    browser::TPoint To;
  };
  for (const TCase& c : {TCase{u"box", {16, 16}, {112, 80}}, TCase{u"locked", {16, 200}, {16, 200}}}) {
    SCOPED_TRACE(rtl::StringToUtf8(c.Id));
    testing::THostDriver driver({rtl::Utf8ToString(MARKDESK_FILE)});
    testing::TEditorDriver& editor = driver.Open(u"page.html", kGridPage);
    editor.ShowTab(sDesignViewCaption);
    browser::TWebBrowserEx& browser = ShownBrowser(editor);
    DragElement(editor, c.Id, {PointOn(browser, c.Id, 30, 20), PointOn(browser, c.Id, 101, 69)});
    EXPECT_EQ(PlaceOf(browser, c.Id), c.To);
    if (c.To != c.From) {
      EXPECT_TRUE(editor.Edit(u"Undo"));
      EXPECT_EQ(PlaceOf(browser, c.Id), c.From);
      EXPECT_TRUE(editor.Edit(u"Redo"));
    }
    EXPECT_TRUE(editor.Save());
    const std::string file = driver.FileBytes(u"page.html");
    const std::string place = "left: " + std::to_string(c.To.X) + "px; top: " + std::to_string(c.To.Y) + "px";
    if (c.To == c.From) {
      EXPECT_EQ(file, kGridPage);
    } else {
      EXPECT_NE(file.find(place), std::string::npos) << file;
    }
  }
}

// A drag given up, by Escape or over a place that takes nothing, leaves the
// page, the file and the undo history as they were.
TEST(DesignerDragRoad, ADragGivenUpLeavesNothingToUndo) {
  for (const bool escape : {true, false}) {
    SCOPED_TRACE(escape ? "Escape" : "let go where nothing takes it");
    testing::THostDriver driver({rtl::Utf8ToString(MARKDESK_FILE)});
    // Another window's code editor takes no drop.
    testing::TEditorDriver& other = driver.Open(u"other.html", kGridPage);
    other.ShowCode();
    testing::TEditorDriver& editor = driver.Open(u"page.html", kGridPage);
    editor.ShowTab(sDesignViewCaption);
    browser::TWebBrowserEx& browser = ShownBrowser(editor);
    const testing::TMousePoint away =
        escape ? PointOn(browser, u"box", 101, 69)
               : testing::TMousePoint{hostkit::ShownCodeEditView(other.Window())->EditControl(), 40, 40};
    DragElement(editor, u"box", {PointOn(browser, u"box", 30, 20), PointOn(browser, u"box", 101, 69), away}, escape);
    EXPECT_EQ(PlaceOf(browser, u"box"), (browser::TPoint{16, 16}));
    EXPECT_FALSE(editor.Edit(u"Undo"));
    EXPECT_FALSE(driver.BufferModified(u"page.html"));
    EXPECT_TRUE(editor.Save());
    EXPECT_EQ(driver.FileBytes(u"page.html"), kGridPage);
  }
}

const std::string kOtherPage =
    "<html>\n<body ms_positioning=\"GridLayout\">\n"
    "<div id=\"mine\" style=\"position:absolute; left:300px; top:300px; width:64px; height:24px\">mine</div>\n"
    "<p id=\"text\">text</p>\n</body>\n</html>\n";

// What is dragged from one window's page onto another's arrives there as
// a copy: the page it came from keeps it where it was, and the page it
// went to keeps its own selected element where it was.
TEST(DesignerDragRoad, AnElementDraggedOntoAnotherWindowsPageArrivesThereAsACopy) {
  testing::THostDriver driver({rtl::Utf8ToString(MARKDESK_FILE)});
  testing::TEditorDriver& from = driver.Open(u"from.html", kGridPage);
  testing::TEditorDriver& to = driver.Open(u"to.html", kOtherPage);
  to.ShowTab(sDesignViewCaption);
  browser::TWebBrowserEx& target = ShownBrowser(to);
  designertest::ClickOnElement(to, u"mine");
  from.ShowTab(sDesignViewCaption);
  browser::TWebBrowserEx& source = ShownBrowser(from);
  DragElement(from, u"box", {PointOn(source, u"box", 30, 30), PointOn(target, u"text", 12, 4)});

  EXPECT_EQ(PlaceOf(source, u"box"), (browser::TPoint{16, 16}));
  EXPECT_EQ(PlaceOf(target, u"mine"), (browser::TPoint{300, 300}));
  EXPECT_EQ(DraggedElement(target, u"box").innerText(), u"box");
  EXPECT_TRUE(from.Save());
  EXPECT_TRUE(to.Save());
  EXPECT_EQ(StyleInFile(driver.FileBytes(u"from.html"), "box"),
            "position:absolute;left:16px;top:16px;width:64px;height:24px");
  const std::string copied = driver.FileBytes(u"to.html");
  EXPECT_EQ(StyleInFile(copied, "mine"), "position:absolute;left:300px;top:300px;width:64px;height:24px");
  EXPECT_NE(copied.find(">box</div>"), std::string::npos) << copied;
}

const std::string kFormPage =
    "<html>\n<body ms_positioning=\"GridLayout\">\n<p>line</p>\n<form id=\"main\">\n"
    "<div id=\"panel\" style=\"position:absolute; left:200px; top:96px; width:200px; height:160px\">\n"
    "<input id=\"field\" style=\"position:absolute; left:16px; top:16px\">\n</div>\n</form>\n</body>\n</html>\n";

// Taken out of its container onto the page, an element goes into the
// page's main form and stands where it was let go.
TEST(DesignerDragRoad, AnElementDroppedOnThePageGoesIntoTheMainFormWhereItWasLetGo) {
  testing::THostDriver driver({rtl::Utf8ToString(MARKDESK_FILE)});
  testing::TEditorDriver& editor = driver.Open(u"form.html", kFormPage);
  editor.ShowTab(sDesignViewCaption);
  browser::TWebBrowserEx& browser = ShownBrowser(editor);
  DragElement(editor, u"field", {PointOn(browser, u"field", 30, 30), PointOn(browser, u"field", 300, 300)});
  browser::Element& field = DraggedElement(browser, u"field");
  EXPECT_EQ(field.Parent(), &DraggedElement(browser, u"main"));
  EXPECT_EQ(PlaceOf(browser, u"field"), (browser::TPoint{512, 408}));
  const browser::TRect box = browser::ElementBox(field).getBoundingClientRect();
  EXPECT_EQ((browser::TPoint{box.Left, box.Top}), (browser::TPoint{512, 408}));
}

const std::string kTablePage =
    "<html>\n<body ms_positioning=\"GridLayout\">\n<table id=\"grid\">\n<tr>\n"
    "<td id=\"cell\" style=\"position:absolute; left:16px; top:16px; width:64px; height:24px\">cell</td>\n"
    "<td id=\"next\">next</td>\n</tr>\n</table>\n</body>\n</html>\n";

// A cell stands where it is dragged, and stays in its row: in the file and
// when the page is read again.
TEST(DesignerDragRoad, ADraggedPositionedCellMovesAndStaysInItsRow) {
  testing::THostDriver driver({rtl::Utf8ToString(MARKDESK_FILE)});
  testing::TEditorDriver& editor = driver.Open(u"table.html", kTablePage);
  editor.ShowTab(sDesignViewCaption);
  browser::TWebBrowserEx& browser = ShownBrowser(editor);
  DragElement(editor, u"cell", {PointOn(browser, u"cell", 30, 30), PointOn(browser, u"cell", 260, 204)});
  EXPECT_EQ(PlaceOf(browser, u"cell"), (browser::TPoint{272, 216}));
  EXPECT_TRUE(editor.Save());
  editor.ShowCode();
  editor.ShowTab(sDesignViewCaption);
  browser::TWebBrowserEx& again = ShownBrowser(editor);
  browser::Element& cell = DraggedElement(again, u"cell");
  EXPECT_TRUE(cell.Parent()->AsElement()->IsTag(u"tr")) << rtl::StringToUtf8(again.SaveToString());
  EXPECT_EQ(PlaceOf(again, u"cell"), (browser::TPoint{272, 216}));
  EXPECT_EQ(DraggedElement(again, u"next").Parent(), cell.Parent());
}

const std::string kFlowPage =
    "<html>\n<body>\n<p id=\"first\">first <img id=\"pic\" src=\"pic.png\" width=\"32\" height=\"32\"> line</p>\n"
    "<p id=\"second\">second line</p>\n</body>\n</html>\n";

// An image in the flow, selected and dragged, goes where it is let go in
// the text: it leaves its place in the same step for Undo. Dragged onto
// another window's page it arrives there as a copy.
TEST(DesignerDragRoad, AnObjectInTheFlowIsDraggedToAnotherPlaceOrCopiedToAnotherPage) {
  testing::THostDriver driver({rtl::Utf8ToString(MARKDESK_FILE)});
  testing::TEditorDriver& other = driver.Open(u"other.html", kOtherPage);
  other.ShowTab(sDesignViewCaption);
  browser::TWebBrowserEx& target = ShownBrowser(other);
  testing::TEditorDriver& editor = driver.Open(u"flow.html", kFlowPage);
  editor.ShowTab(sDesignViewCaption);
  browser::TWebBrowserEx& browser = ShownBrowser(editor);
  designertest::ClickOnElement(editor, u"pic");
  const testing::TMousePoint intoSecond = PointOn(browser, u"second", 1, 4);
  DragElement(editor, u"pic", {PointOn(browser, u"pic", 12, 12), intoSecond});
  EXPECT_EQ(DraggedElement(browser, u"pic").Parent(), &DraggedElement(browser, u"second"));
  EXPECT_TRUE(editor.Save());
  const std::string moved = driver.FileBytes(u"flow.html");
  EXPECT_EQ(moved.find("first <img"), std::string::npos) << moved;
  EXPECT_NE(moved.find("<img id=\"pic\" src=\"pic.png\" width=\"32\" height=\"32\">second line"), std::string::npos)
      << moved;
  EXPECT_TRUE(editor.Edit(u"Undo"));
  EXPECT_EQ(DraggedElement(browser, u"pic").Parent(), &DraggedElement(browser, u"first"));
  EXPECT_EQ(browser.GetActiveDocument()->getElementsByTagName(u"img").size(), 1U);

  designertest::ClickOnElement(editor, u"pic");
  DragElement(editor, u"pic", {PointOn(browser, u"pic", 20, 20), PointOn(target, u"text", 1, 4)});
  EXPECT_EQ(DraggedElement(browser, u"pic").Parent(), &DraggedElement(browser, u"first"));
  EXPECT_EQ(DraggedElement(target, u"pic").Parent(), &DraggedElement(target, u"text"));
  EXPECT_TRUE(other.Save());
  const std::string copied = driver.FileBytes(u"other.html");
  EXPECT_NE(copied.find("<img id=\"pic\" src=\"pic.png\" width=\"32\" height=\"32\">text"), std::string::npos)
      << copied;
  EXPECT_EQ(copied.find("quor_"), std::string::npos) << copied;
}

}  // namespace
}  // namespace markdesk
