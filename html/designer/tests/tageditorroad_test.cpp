// The tag editor through the host as the user works it: what is typed there
// replaces the selected element in the page, which then selects the new
// element; while the host's code-completion list is open, typing changes
// nothing in the page; its local menu's edit commands act on its text.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "html/designer/htmldesignercmds.h"
#include "html/designer/htmlmodule.h"
#include "html/designer/htmltageditor.h"
#include "html/designer/htmltageditorform.h"
#include "html/designer/tests/designerroads.h"
#include "platform/hostkit/ide/codecompletelist.h"
#include "platform/hostkit/ide/dockabletoolbarform.h"
#include "platform/pantil/forms.h"
#include "platform/rtl/utf8.h"
#include "testing/answerer.h"

namespace markdesk {
namespace {

using designertest::ClickOnElement;
using designertest::ShownBrowser;

const String sTagEditorMenuItem = u"标签编辑器";
const std::string kTagEditedPage =
    "<html><body><div id=box style=\"position:absolute;left:10px;top:10px;width:60px;height:30px\">box</div>"
    "<p>after</p></body></html>";

// The page's element Id is selected and the tag editor, shown through the
// View menu, holds its markup once the selection settles; the user clicks
// into the text just after "<div".
TTagEditorPanel& EditInTagEditor(testing::THostDriver& Driver, testing::TEditorDriver& Editor, rtl::StringView Id) {
  Editor.ShowTab(sDesignViewCaption);
  EXPECT_TRUE(Driver.Menu({u"View", sTagEditorMenuItem}));
  ClickOnElement(Editor, Id);
  pantil::Application->AdvanceTime(200);
  TTagEditorPanel* panel = TagEditorFrm ? TagEditorFrm->ActiveTagEditor() : nullptr;
  if (!panel || !panel->Text().starts_with("<div")) throw rtl::Exception(u"the tag editor shows no <div>");
  Editor.ClickAt(*panel->TagEditor(), 4 * hostkit::TCustomEditControl::kCharWidth + 1, 1);
  return *panel;
}

browser::Element* TagEditedElement(testing::TEditorDriver& Editor, rtl::StringView Id) {
  for (browser::Element* e : ShownBrowser(Editor).GetActiveDocument()->all())
    if (e->RawAttribute(u"id") == String(Id)) return e;
  return nullptr;
}

// Opening the tag editor after the selection settled hands the selection
// on anew (to the tag editor and the inspector), in each window's Design
// view.
TEST(TagEditorRoad, OpeningTheTagEditorHandsTheSelectionOnAnew) {
  testing::THostDriver driver({rtl::Utf8ToString(MARKDESK_FILE)});
  for (const char16_t* name : {u"one.html", u"two.html"}) {
    SCOPED_TRACE(rtl::StringToUtf8(name));
    testing::TEditorDriver& editor = driver.Open(name, kTagEditedPage);
    editor.ShowTab(sDesignViewCaption);
    ClickOnElement(editor, u"box");
    pantil::Application->AdvanceTime(200);
    ASSERT_FALSE(HTMLDesignerCommands->SelectionTimer->Enabled());
    ASSERT_TRUE(driver.Menu({u"View", sTagEditorMenuItem}));
    EXPECT_TRUE(HTMLDesignerCommands->SelectionTimer->Enabled());
    pantil::Application->AdvanceTime(200);
    TTagEditorPanel* panel = TagEditorFrm ? TagEditorFrm->ActiveTagEditor() : nullptr;
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(panel->Text().starts_with("<div id=\"box\"")) << panel->Text();
  }
}

TEST(TagEditorRoad, TheElementTypedInTheTagEditorTakesTheOldOnesPlaceAndItsSelection) {
  testing::THostDriver driver({rtl::Utf8ToString(MARKDESK_FILE)});
  testing::TEditorDriver& editor = driver.Open(u"page.html", kTagEditedPage);
  TTagEditorPanel& panel = EditInTagEditor(driver, editor, u"box");
  editor.Type(u" title=t");
  ASSERT_EQ(editor.Focused(), panel.TagEditor());
  browser::Element* box = TagEditedElement(editor, u"box");
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(box->RawAttribute(u"title"), String(u"t"));
  EXPECT_EQ(ShownBrowser(editor).GetActiveDocument()->SelectedControls(), std::vector<browser::Element*>{box});
  EXPECT_TRUE(editor.Save());
  EXPECT_NE(driver.FileBytes(u"page.html").find("title=\"t\""), std::string::npos) << driver.FileBytes(u"page.html");
}

// Names of the page's own that begin as the designer's markers do show in
// the tag editor as the page writes them, and each key typed there reaches
// the file with them kept.
TEST(TagEditorRoad, NamesBeginningAsMarkersDoStayThePages) {
  testing::THostDriver driver({rtl::Utf8ToString(MARKDESK_FILE)});
  testing::TEditorDriver& editor = driver.Open(
      u"page.html",
      "<html><body><div id=box quor_x=\"1\" style=\"position:absolute;left:10px;top:10px;width:60px;height:30px\">"
      "box</div><p>after</p></body></html>");
  TTagEditorPanel& panel = EditInTagEditor(driver, editor, u"box");
  EXPECT_NE(panel.Text().find("quor_x=\"1\""), std::string::npos) << panel.Text();
  EXPECT_EQ(panel.Text().find("_quor"), std::string::npos) << panel.Text();
  editor.Type(u" quor_y=a");
  ASSERT_TRUE(editor.Save());
  editor.Type(u" _quor_z=b");
  ASSERT_TRUE(editor.Save());
  const std::string file = driver.FileBytes(u"page.html");
  EXPECT_NE(file.find("<div quor_y=\"a\" _quor_z=\"b\" id=\"box\" quor_x=\"1\""), std::string::npos) << file;
}

TEST(TagEditorRoad, WhileTheCompletionListIsOpenTypingLeavesThePageAlone) {
  testing::THostDriver driver({rtl::Utf8ToString(MARKDESK_FILE)});
  testing::TEditorDriver& editor = driver.Open(u"page.html", kTagEditedPage);
  TTagEditorPanel& panel = EditInTagEditor(driver, editor, u"box");
  // The host's list, as code completion in the text opens it.
  hostkit::TCodeCompleteListView list(nullptr);
  list.Show();
  editor.Type(u" lang=x");
  EXPECT_NE(panel.Text().find("lang=x"), std::string::npos) << panel.Text();
  ASSERT_NE(TagEditedElement(editor, u"box"), nullptr);
  EXPECT_FALSE(TagEditedElement(editor, u"box")->RawAttribute(u"lang"));
  // Once it closes, the next key applies the text.
  list.Hide();
  editor.Type(u"y");
  ASSERT_NE(TagEditedElement(editor, u"box"), nullptr);
  EXPECT_EQ(TagEditedElement(editor, u"box")->RawAttribute(u"lang"), String(u"xy"));
}

// Zoomed out of an element in the body, the tag editor shows the body's
// content under the body's name, the page's caret stands where the element
// was, and the inspector shows the body.
TEST(TagEditorRoad, ZoomedOutToTheBodyTheCaptionCaretAndInspectorFollow) {
  testing::THostDriver driver({rtl::Utf8ToString(MARKDESK_FILE)});
  testing::TEditorDriver& editor =
      driver.Open(u"page.html", "<html><body id=page><p>before</p><div id=box>box</div><p>after</p></body></html>");
  TTagEditorPanel& panel = EditInTagEditor(driver, editor, u"box");
  const ComPtr<hostkit::IProperty> id = driver.Inspector().FindItem(u"id");
  ASSERT_TRUE(id);
  EXPECT_EQ(id->GetValue(), u"box");
  editor.Click(*TagEditorFrm->ZoomoutButton);
  EXPECT_TRUE(panel.Text().starts_with("<p>before</p>")) << panel.Text();
  EXPECT_EQ(TagEditorFrm->Caption(), u"标签编辑器 - 标记上下文 <body>");
  browser::Document& page = *ShownBrowser(editor).GetActiveDocument();
  EXPECT_EQ(page.Caret().Container(), page.Body());
  EXPECT_EQ(page.Caret().Offset(), TagEditedElement(editor, u"box")->IndexInParent());
  const ComPtr<hostkit::IProperty> bodyId = driver.Inspector().FindItem(u"id");
  ASSERT_TRUE(bodyId);
  EXPECT_EQ(bodyId->GetValue(), u"page");
}

// A right click in the tag editor pops up the Design view's local menu, also
// where the window is docked outside the view; in the view its edit commands
// act on the tag editor's text, not on the page. The editor window's status
// bar follows the tag editor.
TEST(TagEditorRoad, ARightClickInTheTagEditorOffersTheEditCommandsOnItsText) {
  for (const bool elsewhere : {false, true}) {
    SCOPED_TRACE(elsewhere ? "docked outside the view" : "docked in the view");
    testing::THostDriver driver({rtl::Utf8ToString(MARKDESK_FILE)});
    testing::TEditorDriver& editor = driver.Open(u"page.html", kTagEditedPage);
    TTagEditorPanel& panel = EditInTagEditor(driver, editor, u"box");
    hostkit::TDockableToolbarForm site(nullptr);
    if (elsewhere) {
      ASSERT_TRUE(TagEditorFrm->ManualDock(&site));
    }
    EXPECT_EQ(editor.Window().StatusBar()->EditControl(), panel.TagEditor());
    EXPECT_FALSE(panel.EditCommands().Contains(hostkit::esCanCopy));
    editor.ClickAt(*panel.TagEditor(), 1, 1);
    ASSERT_TRUE(editor.ContextMenu(*panel.TagEditor(), u"Select All"));
    // Outside the editor window the host's commands go to that window's
    // view, the driver's user working in it.
    if (elsewhere) continue;
    EXPECT_TRUE(panel.EditCommands().Contains(hostkit::esCanCopy));
    browser::Element* box = TagEditedElement(editor, u"box");
    EXPECT_EQ(ShownBrowser(editor).GetActiveDocument()->SelectedControls(), std::vector<browser::Element*>{box});
  }
}

// The body's text in the tag editor, zoomed out of the element with Id,
// and the caret put just before the first Before in it.
TTagEditorPanel& EditBodyAt(testing::THostDriver& Driver, testing::TEditorDriver& Editor, rtl::StringView Id,
                            const std::string& Before) {
  TTagEditorPanel& panel = EditInTagEditor(Driver, Editor, Id);
  Editor.Click(*TagEditorFrm->ZoomoutButton);
  const std::string& text = panel.Text();
  const std::size_t at = text.find(Before);
  if (at == std::string::npos) throw rtl::Exception(u"the body's text lacks what the test types before");
  const std::size_t lineStart = text.rfind('\n', at) == std::string::npos ? 0 : text.rfind('\n', at) + 1;
  const auto line =
      static_cast<Integer>(std::count(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(at), '\n'));
  Editor.ClickAt(*panel.TagEditor(), static_cast<Integer>(at - lineStart) * hostkit::TCustomEditControl::kCharWidth + 1,
                 line * hostkit::TCustomEditControl::kLineHeight + 1);
  return panel;
}

// Where the first error mark that names Name begins; line 0 for none.
hostkit::TWQECharPos MarkAt(const TTagEditorPanel& Panel, rtl::StringView Name) {
  for (const hostkit::TWQEError& e : Panel.ErrorMarks())
    if (e.Text.find(Name) != String::npos) return e.Start;
  return {0, 0};
}

// The line of the first What in Text, and how far into its line it stands.
hostkit::TWQECharPos PlaceOf(const std::string& Text, const std::string& What) {
  const std::size_t at = Text.find(What);
  const std::size_t line = Text.rfind('\n', at);
  return {static_cast<Integer>(line == std::string::npos ? at : at - line - 1),
          static_cast<Integer>(std::count(Text.begin(), Text.begin() + static_cast<std::ptrdiff_t>(at), '\n')) + 1};
}

// Keys typed in the body's text inside one of its elements, from the first
// on: the Design view shows each, the elements around it stay the page's
// own (the element alone was read again), the error marks of the pause
// stand where their markup now is, and each save writes what was typed.
TEST(TagEditorRoad, KeysInsideOneElementOfTheBodyReachTheViewTheMarksAndTheFile) {
  testing::THostDriver driver({rtl::Utf8ToString(MARKDESK_FILE)});
  testing::TEditorDriver& editor = driver.Open(
      u"page.html",
      "<html><body><div id=box>box</div><div id=one><p>first</p></div><div id=two><p>x</p><bogus>b</bogus></div>"
      "</body></html>");
  TTagEditorPanel& panel = EditBodyAt(driver, editor, u"box", "rst</p>");
  browser::Element* box = TagEditedElement(editor, u"box");
  browser::Element* two = TagEditedElement(editor, u"two");
  for (const char16_t* key : {u"X", u"Y", u"Z"}) {
    editor.Type(key);
    EXPECT_EQ(TagEditedElement(editor, u"box"), box);
    EXPECT_EQ(TagEditedElement(editor, u"two"), two);
    ASSERT_TRUE(editor.Save());
  }
  ASSERT_NE(TagEditedElement(editor, u"one"), nullptr);
  EXPECT_EQ(TagEditedElement(editor, u"one")->innerText(), u"fiXYZrst");
  EXPECT_NE(driver.FileBytes(u"page.html").find("<p>fiXYZrst</p>"), std::string::npos)
      << driver.FileBytes(u"page.html");
  // A new line in the element moves the marks of the markup after it.
  pantil::Application->AdvanceTime(kErrorParserInterval);
  const hostkit::TWQECharPos before = MarkAt(panel, u"bogus");
  ASSERT_EQ(before.Line, PlaceOf(panel.Text(), "<bogus").Line);
  // How the mark's column counts from the markup's.
  const Integer column = before.CharIndex - PlaceOf(panel.Text(), "<bogus").CharIndex;
  editor.Key(pantil::VK_RETURN);
  editor.Type(u"W");
  pantil::Application->AdvanceTime(kErrorParserInterval);
  EXPECT_EQ(TagEditedElement(editor, u"two"), two);
  const hostkit::TWQECharPos now = PlaceOf(panel.Text(), "<bogus");
  EXPECT_EQ(now.Line, before.Line + 1);
  EXPECT_EQ(MarkAt(panel, u"bogus"), (hostkit::TWQECharPos{now.CharIndex + column, now.Line}));
  ASSERT_TRUE(editor.Save());
  EXPECT_NE(driver.FileBytes(u"page.html").find("W"), std::string::npos) << driver.FileBytes(u"page.html");
}

// Where another element holds the same ID, a key inside one element puts
// the whole text in: the page shows it and the duplicate stays marked.
TEST(TagEditorRoad, AKeyInAnElementWhoseIDRepeatsPutsTheWholeTextIn) {
  testing::THostDriver driver({rtl::Utf8ToString(MARKDESK_FILE)});
  testing::TEditorDriver& editor = driver.Open(
      u"page.html", "<html><body><div id=box>box</div><div id=one><p>first</p></div><p id=one>again</p></body></html>");
  TTagEditorPanel& panel = EditBodyAt(driver, editor, u"box", "rst</p>");
  editor.Type(u"X");
  for (const char16_t* key : {u"Y", u"Z"}) {
    browser::Element* box = TagEditedElement(editor, u"box");
    editor.Type(key);
    EXPECT_NE(TagEditedElement(editor, u"box"), box);
    ASSERT_TRUE(editor.Save());
  }
  EXPECT_NE(driver.FileBytes(u"page.html").find("<p>fiXYZrst</p>"), std::string::npos)
      << driver.FileBytes(u"page.html");
  pantil::Application->AdvanceTime(kErrorParserInterval);
  EXPECT_EQ(MarkAt(panel, u"one").Line, PlaceOf(panel.Text(), "<p id=\"one\"").Line);
}

// A page laid out by its author, with blank lines and indents in the body.
std::string LaidOutPage(const std::string& Name) {
  return "<html><body><div id=\"box\">" + Name + "</div>\n  <div id=\"one\" class=\"x\"><p>first</p>\n\n</div>\n" +
         "<p id=\"two\">second</p>\n</body></html>";
}

// Types Key into the body's text of the page in Editor just before the
// first Before, the body shown afresh, and saves: the first key after the
// body is shown rebuilds only the element it falls in (the elements Kept
// stay the page's own), and the file keeps the author's layout, changed by
// the key alone.
void TypeIntoTheBody(testing::THostDriver& Driver, testing::TEditorDriver& Editor, const String& Name,
                     const std::string& Before, rtl::StringView Key, const std::vector<rtl::StringView>& Kept) {
  std::string expected = Driver.FileBytes(Name);
  expected.insert(expected.find(Before), rtl::StringToUtf8(String(Key)));
  EditBodyAt(Driver, Editor, u"box", Before);
  std::vector<browser::Element*> kept;
  for (const rtl::StringView id : Kept) kept.push_back(TagEditedElement(Editor, id));
  Editor.Type(Key);
  for (std::size_t i = 0; i < Kept.size(); ++i) EXPECT_EQ(TagEditedElement(Editor, Kept[i]), kept[i]);
  ASSERT_TRUE(Editor.Save());
  EXPECT_EQ(Driver.FileBytes(Name), expected);
}

// Two pages, each in its window's Design view with its own tag editor
// panel: keys into each body's text, each saved, write each page's own
// edit into its own file only.
TEST(TagEditorRoad, KeysInTheBodysTextOfTwoWindowsEachReachTheirOwnFile) {
  testing::THostDriver driver({rtl::Utf8ToString(MARKDESK_FILE)});
  testing::TEditorDriver& first = driver.Open(u"first.html", LaidOutPage("one"));
  testing::TEditorDriver& second = driver.Open(u"second.html", LaidOutPage("two"));
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    TypeIntoTheBody(driver, first, u"first.html", "rst</p>", u"A", {u"box", u"two"});
    TypeIntoTheBody(driver, second, u"second.html", "cond</p>", u"B", {u"box", u"one"});
  }
  EXPECT_NE(driver.FileBytes(u"first.html").find("<p>fiAArst</p>"), std::string::npos);
  EXPECT_NE(driver.FileBytes(u"second.html").find("<p id=\"two\">seBBcond</p>"), std::string::npos);
  EXPECT_EQ(driver.FileBytes(u"first.html").find('B'), std::string::npos) << driver.FileBytes(u"first.html");
  EXPECT_EQ(driver.FileBytes(u"second.html").find('A'), std::string::npos) << driver.FileBytes(u"second.html");
}

// Unloaded between two edits of the body's text, with the body outlined
// in the tag editor, the package takes the tag editor and all it knew of
// the body with it: the window's code editor, whose caret moves the tag
// editor followed, goes on without it. Loaded again into the same running
// host, the package outlines the body anew: the next key in the body's text
// is written as the first was.
TEST(TagEditorRoad, AKeyInTheBodysTextAfterThePackageCameBackWorksAsBefore) {
  const String package = rtl::Utf8ToString(MARKDESK_FILE);
  testing::THostDriver driver({package});
  testing::TEditorDriver& first = driver.Open(u"page.html", LaidOutPage("box"));
  TypeIntoTheBody(driver, first, u"page.html", "rst</p>", u"A", {u"box", u"two"});
  driver.UnloadPackage(package);
  first.Type(u"x");
  {
    testing::ModalAnswerer discard({pantil::mrNo});
    EXPECT_TRUE(first.Close());
  }

  driver.LoadPackage(package);
  testing::TEditorDriver& second = driver.Open(u"page.html", driver.FileBytes(u"page.html"));
  TypeIntoTheBody(driver, second, u"page.html", "cond</p>", u"B", {u"box", u"one"});
  const std::string bytes = driver.FileBytes(u"page.html");
  EXPECT_NE(bytes.find("<p>fiArst</p>"), std::string::npos) << bytes;
  EXPECT_NE(bytes.find("<p id=\"two\">seBcond</p>"), std::string::npos) << bytes;
  EXPECT_EQ(driver.App().Log(), std::vector<String>());
}

}  // namespace
}  // namespace markdesk
