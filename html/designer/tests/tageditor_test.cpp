/*
 * Runs the tag editor's panel against real pages: the markup it shows for an element, and what a
 * change of that text does to the page. Most tests load a page, hand the panel an element through
 * DesignerChanged, pass it new text through TagEditorChange as typing would, then compare the
 * body's markup, the panel's message or its read-only state. The element has to be handed over
 * after each load, because it decides what the text replaces. Delayed error checks run on the
 * application's virtual clock, which the tests move by hand. Further tests put the panel into its
 * window, wrap its replacement hooks, or follow an edit into the saved file.
 */
#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

#include "html/designer/htmltageditor.h"
#include "html/designer/htmltageditorform.h"
#include "html/designer/options/htmldesigneroptions.h"
#include "html/designer/tests/designertesting.h"
#include "html/designer/tests/tageditortesting.h"
#include "platform/browser/serialize.h"
#include "platform/browser/style.h"
#include "platform/hostkit/ide/markuplangmanager.h"
#include "platform/pantil/forms.h"
#include "platform/rtl/utf8.h"
#include "testing/answerer.h"

namespace markdesk {
namespace {

// Markup without the layout markers the tag editor's text carries into the
// page, so that what it holds reads plainly.
std::string WithoutLayoutMarkers(const String& Html) {
  // The space before the marker is part of the match, so a tag that loses one is left without a
  // gap: <p quor_x="1" id="p"> becomes <p id="p">.
  static const std::regex marker(" quor_[a-z]+=\"[^\"]*\"");
  return std::regex_replace(rtl::StringToUtf8(Html), marker, "");
}

// The members are built from the top down and go in reverse: the panel goes before the browser it
// was built on, and both go while the application scope still stands.
class TagEditorTest : public ::testing::Test {
 protected:
  void Load(rtl::StringView Html) { browser_.LoadFromString(Html); }
  browser::Document& Page() { return *browser_.GetActiveDocument(); }
  // Searches the page afresh on every call, because an edit puts new elements in place of the old
  // ones and a pointer kept from before would not be the page's. An unknown id throws, so a
  // misspelt one fails the test instead of handing the panel a null element.
  browser::Element* TagEditorById(const char* Id) {
    for (browser::Element* e : Page().all()) {
      if (e->RawAttribute(u"id") == rtl::Utf8ToString(Id)) return e;
    }
    throw std::runtime_error(std::string("no element ") + Id);
  }
  std::string BodyHTML() { return WithoutLayoutMarkers(Page().Body()->innerHTML()); }
  // Shows the element with the id and replaces the editor text by Text.
  void EditTo(const char* Id, const std::string& Text) {
    // The order matters: the text replaces whatever element the panel was given last.
    panel_.DesignerChanged(TagEditorById(Id));
    panel_.TagEditorChange(Text);
  }

  testing::ApplicationScope app_;
  browser::TWebBrowserEx browser_{nullptr};
  TTagEditorPanel panel_{browser_, u"page.htm"};
};

TEST_F(TagEditorTest, ShowsTheOuterMarkupOfAnElementAndTheContentOfTheBody) {
  Load(u"<html><body><p id=\"p\" class=\"c\">one <b>two</b></p></body></html>");
  panel_.DesignerChanged(TagEditorById("p"));
  // Laid out as the user's formatter settings say.
  EXPECT_EQ(panel_.Text(), "<p id=\"p\" class=\"c\">one <b>two</b>\r\n</p>");
  EXPECT_FALSE(panel_.ReadOnly());
  // The caption names the tag around the element shown, not the element itself: for the paragraph
  // that is the body.
  EXPECT_EQ(panel_.Caption(), u"标签编辑器 - 标记上下文 <body>");
  panel_.DesignerChanged(Page().Body());
  // The body is shown without its own tags, so here its text equals that of its only child.
  EXPECT_EQ(panel_.Text(), "<p id=\"p\" class=\"c\">one <b>two</b>\r\n</p>");
}

TEST_F(TagEditorTest, ATextareaReadsBackAsTheSameText) {
  // The source's &amp;amp; is parsed into the text &amp;, and its &lt;/textarea&gt; into a literal
  // close tag. The panel has to escape both again when it shows the element; otherwise the text
  // read back would end the textarea early and turn the rest into markup.
  Load(u"<html><body><textarea id=\"t\">a &lt;/textarea&gt;&lt;b&gt; &amp;amp; z</textarea></body></html>");
  const String before = TagEditorById("t")->innerText();
  ASSERT_EQ(before, u"a </textarea><b> &amp; z");
  panel_.DesignerChanged(TagEditorById("t"));
  // The text applied unchanged leaves the textarea's text as it was.
  panel_.TagEditorChange(panel_.Text());
  EXPECT_EQ(panel_.Message(), u"");
  const auto areas = Page().getElementsByTagName(u"textarea");
  // Asserted, since the next check reads the first entry.
  ASSERT_EQ(areas.size(), 1u);
  EXPECT_EQ(areas[0]->innerText(), before);
  // A b element in the page would mean that part of the text had escaped from the textarea as
  // markup.
  EXPECT_TRUE(Page().getElementsByTagName(u"b").empty());
}

// Each case shows one element, applies one text and compares the whole body, so that neighbours
// which moved or vanished are noticed too. Text of blanks and line breaks alone counts as cleared:
// it removes an element, but only empties the body. The tbody expected around the cells is put in
// by the HTML parser, as the source has rows directly in the table.
TEST_F(TagEditorTest, EditsReplaceTheElementOrItsContent) {
  struct Case {
    const char* name;
    const char16_t* page;
    const char* edited;
    std::string text;
    std::string body;
  } cases[] = {
      {"an element is replaced by the new markup", u"<p id=\"e\">a</p><i>x</i>", "e", "<div id=\"n\">b</div>",
       "<div id=\"n\">b</div><i>x</i>"},
      {"cleared text removes the element", u"<i>x</i><p id=\"e\">a</p><i>y</i>", "e", "  \r\n", "<i>x</i><i>y</i>"},
      {"the body keeps itself and takes the content", u"<p id=\"e\">a</p>", "body", "<b>new</b>", "<b>new</b>"},
      {"the body's text cleared empties the body", u"<p id=\"e\">a</p>", "body", "  \r\n", ""},
      {"a cell is rebuilt in place", u"<table><tr><td>1</td><td id=\"e\">2</td><td>3</td></tr></table>", "e",
       "<td class=\"k\">x</td><td>y</td>",
       "<table><tbody><tr><td>1</td><td class=\"k\">x</td><td>y</td><td>3</td></tr></tbody></table>"},
      {"a row goes back into its own section",
       u"<table><thead><tr><th>h</th></tr></thead><tbody><tr><td>1</td></tr><tr id=\"e\"><td>2</td></tr>"
       u"<tr><td>3</td></tr></tbody></table>",
       "e", "<tr><td>new</td></tr>",
       "<table><thead><tr><th>h</th></tr></thead><tbody><tr><td>1</td></tr><tr><td>new</td></tr>"
       "<tr><td>3</td></tr></tbody></table>"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The body gets an id of its own so that a case can choose it in the same way as any other
    // element.
    Load(String(u"<html><body id=\"body\">") + c.page + u"</body></html>");
    EditTo(c.edited, c.text);
    EXPECT_EQ(panel_.Message(), u"");
    EXPECT_EQ(BodyHTML(), c.body);
  }
}

// The first text may put in several elements, and the second has to replace all of them: two
// paragraphs give way to one between the untouched neighbours. The panel therefore has to remember
// what it put in, not just the element it was first shown.
TEST_F(TagEditorTest, EachKeyReplacesWhatTheLastOnePutIn) {
  struct Case {
    const char* name;
    const char16_t* page;
    std::string first;
    std::string second;
    std::string body;
  } cases[] = {
      {"elements", u"<i>a</i><p id=\"e\">b</p><i>c</i>", "<p>1</p><p>2</p>", "<p>3</p>", "<i>a</i><p>3</p><i>c</i>"},
      {"cells", u"<table><tr><td>a</td><td id=\"e\">b</td><td>c</td></tr></table>", "<td>1</td><td>2</td>",
       "<td>3</td>", "<table><tbody><tr><td>a</td><td>3</td><td>c</td></tr></tbody></table>"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Load(String(u"<html><body>") + c.page + u"</body></html>");
    EditTo("e", c.first);
    // Goes straight to the panel, because EditTo would look for the id "e", which the first text
    // has already taken out of the page, and throw.
    panel_.TagEditorChange(c.second);
    EXPECT_EQ(panel_.Message(), u"");
    EXPECT_EQ(BodyHTML(), c.body);
  }
}

// Entering and leaving the editor bracket the changes, so two edits make one entry in the page's
// undo list. Undoing it goes past the text in between, back to the paragraph with its id.
TEST_F(TagEditorTest, TheEditsWhileTheEditorHasTheFocusAreOneUndoStep) {
  Load(u"<html><body><p id=\"e\">a</p></body></html>");
  const std::string before = BodyHTML();
  panel_.DesignerChanged(TagEditorById("e"));
  panel_.TagEditorEnter();
  panel_.TagEditorChange("<p>b</p>");
  panel_.TagEditorChange("<p>bc</p>");
  panel_.TagEditorExit();
  EXPECT_EQ(BodyHTML(), "<p>bc</p>");
  // Asserted, because the title of entry 0 is read next.
  ASSERT_EQ(Page().UndoCount(), 1u);
  EXPECT_EQ(Page().UndoTitle(0), sTagEditorUndoTitle);
  Page().Undo();
  EXPECT_EQ(BodyHTML(), before);
}

// A refusal is all or nothing: the message is set and the body stays exactly as it was. What is
// refused depends on the place as well: <p>x</p> is sound markup, but cannot stand where a cell of
// a row was.
TEST_F(TagEditorTest, MarkupThePageCannotTakeLeavesTheElementWithAMessage) {
  struct Case {
    const char* name;
    const char* edited;
    std::string text;
  } cases[] = {
      {"an unclosed quote", "e", "<p id=\"e>b</p>"},
      {"a close tag alone", "e", "</p>"},
      {"a head, which a page has one of", "e", "<head></head>"},
      {"a document type", "e", "<!DOCTYPE html>"},
      {"a frameset", "e", "<frameset></frameset>"},
      {"a second body", "e", "<body></body>"},
      {"a close tag alone in a cell", "c", "</td>"},
      {"nothing a cell could be", "c", "<p>x</p>"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Load(u"<html><body><p id=\"e\">a</p><table><tr><td id=\"c\">1</td></tr></table></body></html>");
    const std::string before = BodyHTML();
    EditTo(c.edited, c.text);
    EXPECT_EQ(panel_.Message(), sTagEditorRefused);
    EXPECT_EQ(BodyHTML(), before);
  }
  // Once the text is mended it is applied.
  panel_.DesignerChanged(TagEditorById("e"));
  // The refused cases left the page whole, so the paragraph "e" is still there to be edited.
  // Markup that is accepted also clears the message the last refusal left.
  panel_.TagEditorChange("<p id=\"e\">b</p>");
  EXPECT_EQ(panel_.Message(), u"");
  EXPECT_EQ(TagEditorById("e")->innerText(), u"b");
}

// The div is an ordinary element; it is the server tag inside it that makes its text read-only,
// since replacing the div would rewrite that tag too.
TEST_F(TagEditorTest, ServerTagsAndAReadOnlyPageAreShownReadOnly) {
  Load(
      u"<html><body><div id=\"d\"><asp:label id=\"l\" runat=\"server\"></asp:label></div><p "
      u"id=\"p\">x</p></body></html>");
  panel_.DesignerChanged(TagEditorById("d"));
  EXPECT_TRUE(panel_.ReadOnly());
  const std::string before = BodyHTML();
  // An empty text would remove an editable element; on a read-only one it must do nothing.
  panel_.TagEditorChange("");
  EXPECT_EQ(BodyHTML(), before);
  panel_.DesignerChanged(TagEditorById("p"));
  EXPECT_FALSE(panel_.ReadOnly());
  // The element is shown again after the switch, and the same div can then be edited.
  panel_.AllowEditingServerTags = true;
  panel_.DesignerChanged(TagEditorById("d"));
  EXPECT_FALSE(panel_.ReadOnly());
  // The paragraph was editable a moment ago; now the mode of the browser alone makes it read-only.
  browser_.SetUserMode(true);
  panel_.DesignerChanged(TagEditorById("p"));
  EXPECT_TRUE(panel_.ReadOnly());
}

// Zooming out climbs from the paragraph to the div to the body and remembers the way, so that
// zooming in twice returns to the paragraph. Before the first step out there is nothing to zoom
// into.
TEST_F(TagEditorTest, ZoomWalksUpToTheBodyAndBackDown) {
  Load(u"<html><body><div id=\"d\"><p id=\"p\">x</p></div></body></html>");
  panel_.DesignerChanged(TagEditorById("p"));
  EXPECT_FALSE(panel_.CanZoomIn());
  panel_.ZoomOut();
  EXPECT_EQ(panel_.GetActiveElement(), TagEditorById("d"));
  panel_.ZoomOut();
  EXPECT_EQ(panel_.GetActiveElement(), Page().Body());
  // The body is the top of the climb, even though the html element encloses it.
  EXPECT_FALSE(panel_.CanZoomOut());
  panel_.ZoomIn();
  panel_.ZoomIn();
  EXPECT_EQ(panel_.GetActiveElement(), TagEditorById("p"));
  EXPECT_EQ(panel_.Text(), "<p id=\"p\">x</p>");
  EXPECT_FALSE(panel_.CanZoomIn());
  // A new selection forgets where zooming out came from.
  panel_.ZoomOut();
  // The div is already the element shown after zooming out, yet being handed it as a selection
  // still drops the way back to the paragraph.
  panel_.DesignerChanged(TagEditorById("d"));
  EXPECT_FALSE(panel_.CanZoomIn());
  // So does a new page, which took the elements zoomed out from.
  panel_.ZoomOut();
  // The panel still remembers the div of the page before when this one replaces it, so zooming in
  // next must cope with an element that is no longer in the page.
  Load(u"<html><body><p id=\"q\">y</p></body></html>");
  panel_.ZoomIn();
  panel_.UpdateTagEditor(TagEditorById("q"));
  EXPECT_FALSE(panel_.CanZoomIn());
}

// Follows one edit from the panel through the designed page and the module's save into the bytes
// of the file. The second paragraph is changed and the first is not, so the file has to show both
// the new markup and the old neighbour.
TEST(TagEditorRoad, AnEditInTheTagEditorReachesTheFile) {
  designertest::TDesignerHost host;
  hostkit::TDocModule& doc = host.Open(u"tag.html", "<html><body><p>one</p><p>two</p></body></html>");
  THTMLEditorFrame& frame = designertest::TDesignerHost::Design(doc);
  ASSERT_TRUE(frame.IsValidHTML());
  TTagEditorPanel& panel = *frame.TagEditorPanel();
  panel.DesignerChanged(designertest::TDesignerHost::Page(frame).getElementsByTagName(u"p")[1]);
  panel.TagEditorChange("<p class=\"k\">2</p>");
  EXPECT_EQ(panel.Message(), u"");
  ASSERT_TRUE(doc.Save());
  const std::string saved = host.FileBytes(doc);
  EXPECT_NE(saved.find("<p>one</p>"), std::string::npos) << saved;
  EXPECT_NE(saved.find("<p class=\"k\">2</p>"), std::string::npos) << saved;
  EXPECT_EQ(saved.find("two"), std::string::npos) << saved;
}

// Showing the element leads to the first check, hence the count of 1. Two changes with a caret
// move between them then lead to just one more, a full interval after the last change: the count
// is still 1 one millisecond before that and 2 on it.
TEST_F(TagEditorTest, TheErrorCheckRunsOncePerPauseInTyping) {
  Load(u"<html><body><p id=\"p\">x</p></body></html>");
  panel_.DesignerChanged(TagEditorById("p"));
  pantil::Application->AdvanceTime(kErrorParserInterval);
  EXPECT_EQ(panel_.ErrorParseCount(), 1);
  EXPECT_TRUE(panel_.ErrorMarks().empty());
  panel_.TagEditorChange("<p id=\"p>x</p>");
  pantil::Application->AdvanceTime(300);
  panel_.CaretMoved();
  pantil::Application->AdvanceTime(300);
  panel_.TagEditorChange("<p id=\"p>y</p>");
  pantil::Application->AdvanceTime(kErrorParserInterval - 1);
  EXPECT_EQ(panel_.ErrorParseCount(), 1);
  pantil::Application->AdvanceTime(1);
  EXPECT_EQ(panel_.ErrorParseCount(), 2);
  // The marks are the buffer's, where the editor paints them.
  ASSERT_FALSE(panel_.ErrorMarks().empty());
  // Compares addresses: the panel hands out the buffer's own list, not a copy of it.
  EXPECT_EQ(&panel_.ErrorMarks(), &panel_.EditBuffer().ErrorMarks());
  EXPECT_GT(panel_.TagEditor()->PaintCount(), 0);
  // Without a further change the check does not repeat, however long the pause.
  pantil::Application->AdvanceTime(5 * kErrorParserInterval);
  EXPECT_EQ(panel_.ErrorParseCount(), 2);
}

// An element's text is checked as that element's own, not as the body's
// text, which is read as a page's content, even where the two are the same.
TEST_F(TagEditorTest, AnElementsErrorMarksDoNotDependOnTheBodyShownBefore) {
  // The element is the body's only content, so the body's text and the element's text are the same
  // characters. A panel that took equal text to mean nothing had changed would go on checking it
  // as the body's.
  for (const char* body : {"<p id=\"e\"><td>x</td></p>", "<div id=\"e\"><title><b>t</b></title></div>"}) {
    SCOPED_TRACE(body);
    std::vector<std::vector<String>> marks;
    // Each run starts from a page loaded afresh. The first shows the element alone, the second
    // shows the body just before it; the texts of the marks, in order, must be equal in both.
    for (const bool bodyFirst : {false, true}) {
      Load(tageditortest::DesignedPage(std::string("<html><body>") + body + "</body></html>"));
      if (bodyFirst) panel_.DesignerChanged(Page().Body());
      panel_.DesignerChanged(TagEditorById("e"));
      pantil::Application->AdvanceTime(kErrorParserInterval);
      marks.emplace_back();
      for (const hostkit::TWQEError& e : panel_.ErrorMarks()) marks.back().push_back(e.Text);
    }
    EXPECT_EQ(marks[1], marks[0]);
  }
}

// The actions take their enabled state from Update, so the test calls it before each look at
// Enabled. Without a panel in the window they are disabled; with one they follow what the panel
// can do.
TEST_F(TagEditorTest, TheWindowZoomsTheActivePanel) {
  Load(u"<html><body><div id=\"d\"><p id=\"p\">x</p></div></body></html>");
  TTagEditorFrm window(nullptr);
  EXPECT_EQ(window.Caption(), sTagEditorCaption);
  EXPECT_EQ(window.ZoomOutAction->Caption(), u"缩小");
  EXPECT_EQ(window.ZoomInAction->Hint(), u"放大");
  window.ZoomOutAction->Update();
  EXPECT_FALSE(window.ZoomOutAction->Enabled());
  panel_.DesignerChanged(TagEditorById("p"));
  window.SetActiveTagEditor(&panel_);
  window.ZoomOutAction->Update();
  window.ZoomInAction->Update();
  EXPECT_TRUE(window.ZoomOutAction->Enabled());
  EXPECT_FALSE(window.ZoomInAction->Enabled());
  window.ZoomOutAction->Execute();
  EXPECT_EQ(panel_.GetActiveElement(), TagEditorById("d"));
  // The window's caption follows the panel's: the div stands in the body, and after zooming in
  // again the paragraph stands in the div.
  EXPECT_EQ(window.Caption(), u"标签编辑器 - 标记上下文 <body>");
  window.ZoomInAction->Update();
  EXPECT_TRUE(window.ZoomInAction->Enabled());
  window.ZoomInAction->Execute();
  EXPECT_EQ(panel_.GetActiveElement(), TagEditorById("p"));
  EXPECT_EQ(window.Caption(), u"标签编辑器 - 标记上下文 <div>");
  window.SetActiveTagEditor(nullptr);
  window.ZoomInAction->Update();
  EXPECT_FALSE(window.ZoomInAction->Enabled());
}

// The buffer is one object for the panel's whole life in this test, while its undo steps, modified
// state and caret start over with each element.
TEST_F(TagEditorTest, TheTextIsABufferOfItsOwnThatStartsAfreshForEachElement) {
  Load(u"<html><body><p id=\"p\">x</p><p id=\"q\">y</p></body></html>");
  panel_.SetFileName(u"/site/page.htm");
  hostkit::TDocModule& buffer = panel_.EditBuffer();
  // The name is a fixed prefix followed by the file's name without its directory.
  EXPECT_EQ(buffer.FileName(), u"Quorvan_Internal_HTML_TagEditorpage.htm");
  EXPECT_EQ(panel_.TagEditor()->Name(), sTagEditorControlName);
  EXPECT_EQ(panel_.TagEditor()->EditorOptions().Highlighter, u"HTML");
  EXPECT_NE(panel_.TagEditor()->EditorOptions().EditorModes & kTagEditorEditorMode, 0u);
  panel_.DesignerChanged(TagEditorById("p"));
  panel_.TagEditorChange("<p id=\"p\">x2</p>");
  EXPECT_EQ(buffer.UndoCount(), 1);
  EXPECT_TRUE(panel_.TagEditor()->Modified());
  // Another element: its text cannot be undone into the last one's.
  browser_.SetModified(false);
  panel_.DesignerChanged(TagEditorById("q"));
  EXPECT_EQ(buffer.UndoCount(), 0);
  EXPECT_FALSE(panel_.TagEditor()->Modified());
  EXPECT_EQ(buffer.CursorPos(), (hostkit::TWQEEditPos{1, 1}));
  // Undone in the editor, the text goes back into the page too.
  panel_.TagEditorChange("<p id=\"q\">y2</p>");
  EXPECT_EQ(TagEditorById("q")->innerText(), u"y2");
  // This is the undo of the editor's buffer, not of the page. It comes back to the page as a
  // change of the text does, so the paragraph reads "y" again.
  ASSERT_TRUE(panel_.TagEditor()->Undo());
  EXPECT_EQ(TagEditorById("q")->innerText(), u"y");
}

// The hook reads a variable of the test, so permission can be switched between two showings of the
// same element. While it is refused the text is empty and read-only, and entering, changing and
// leaving the editor neither alter the page nor open an undo step.
TEST_F(TagEditorTest, WithoutTagEditingTheTextIsEmptyAndTheFocusTouchesNoUndo) {
  Load(u"<html><body><p id=\"p\">x</p></body></html>");
  bool allowed = false;
  int stops = 0;
  panel_.CommandHooks.AllowTagEditing = [&] { return allowed; };
  panel_.CommandHooks.StopSelectionTimer = [&] { ++stops; };
  panel_.DesignerChanged(TagEditorById("p"));
  EXPECT_EQ(panel_.Text(), "");
  EXPECT_TRUE(panel_.ReadOnly());
  const std::string before = BodyHTML();
  panel_.TagEditorEnter();
  panel_.TagEditorChange("<b>z</b>");
  panel_.TagEditorExit();
  EXPECT_EQ(BodyHTML(), before);
  EXPECT_EQ(Page().UndoCount(), 0u);
  // Stopping the selection timer does not depend on the permission: it happens once here, with tag
  // editing still off.
  EXPECT_EQ(stops, 1);
  allowed = true;
  // The element is shown again to fill the text now that editing is allowed.
  panel_.DesignerChanged(TagEditorById("p"));
  EXPECT_EQ(panel_.Text(), "<p id=\"p\">x</p>");
  EXPECT_FALSE(panel_.ReadOnly());
}

// Adds the tag editor's window and the registered designer settings to the fixture. Members go in
// reverse order, which would take settings_ before window_, so the destructor frees the window by
// hand first.
class TagEditorHighlight : public TagEditorTest {
 protected:
  // The window goes while the settings are still registered.
  ~TagEditorHighlight() override { window_.reset(); }
  // Reads the runtime style, which the browser keeps apart from the element's own markup.
  String Background(const char* Id) { return browser::HTMLRuntimeStyle(*TagEditorById(Id)).backgroundColor(); }
  // The window shows the panel and the user clicks into the text.
  void FocusTheText() {
    // The panel goes into the window and the window is shown before the text is given the focus.
    window_->SetActiveTagEditor(&panel_);
    window_->Show();
    panel_.TagEditor()->SetFocus();
  }
  std::unique_ptr<TTagEditorFrm> window_ = std::make_unique<TTagEditorFrm>(nullptr);
  const designertest::TDesignerSettingsRegistered settings_;
};

// The colour goes through three states while the focus stays in the text: normal, error for the
// unclosed quote, normal once it is mended. The refused text leaves the old paragraph in the page,
// so the error colour is found on that one; the mended text puts in a new paragraph, which has to
// be coloured in its turn.
TEST_F(TagEditorHighlight, TheEditedElementIsColouredWhileTheTextHasTheFocus) {
  Load(u"<html><body><p id=\"p\">x</p></body></html>");
  HTMLDesignerAddInOptions->DesignerHighlightTagEditorTag->SetValue(true);
  HTMLDesignerAddInOptions->DesignerUseErrorHighlight->SetValue(true);
  panel_.DesignerChanged(TagEditorById("p"));
  FocusTheText();
  EXPECT_EQ(Background("p"), HTMLDesignerAddInOptions->DesignerHighlightColor->Value());
  panel_.TagEditorChange("<p id=\"p>y</p>");
  EXPECT_EQ(Background("p"), HTMLDesignerAddInOptions->DesignerHighlightErrorColor->Value());
  panel_.TagEditorChange("<p id=\"p\">y</p>");
  EXPECT_EQ(Background("p"), HTMLDesignerAddInOptions->DesignerHighlightColor->Value());
  // The colour is the browser's own: the page's markup does not carry it.
  EXPECT_EQ(BodyHTML(), "<p id=\"p\">y</p>");
  panel_.TagEditorExit();
  EXPECT_EQ(Background("p"), u"");
}

// The status bar starts out with another control of the editor window, so the test can tell
// lending from giving back. While the tag editor is shown the bar points at the panel's control
// and one event handler is registered; hiding the window undoes both.
TEST_F(TagEditorHighlight, TheWindowLendsThePanelTheEditorWindowsStatusBar) {
  hostkit::TEditWindow editWindow(nullptr);
  hostkit::TCustomEditControl own(&editWindow);
  editWindow.StatusBar()->SetEditControl(&own);
  window_->SetEditWindow(&editWindow);
  FocusTheText();
  EXPECT_EQ(panel_.Parent(), window_.get());
  EXPECT_EQ(editWindow.StatusBar()->EditControl(), panel_.TagEditor());
  ASSERT_EQ(editWindow.CustomEditEventHandlers().size(), 1u);
  // The editor window never hides the tag editor.
  editWindow.CustomEditEventHandlers()[0]->HideEditor();
  EXPECT_TRUE(panel_.TagEditor()->Visible());
  // Hidden, the window gives the status bar back.
  window_->Hide();
  EXPECT_EQ(editWindow.StatusBar()->EditControl(), &own);
  EXPECT_TRUE(editWindow.CustomEditEventHandlers().empty());
  // Taking the panel out of the window also clears its parent.
  window_->SetActiveTagEditor(nullptr);
  EXPECT_EQ(panel_.Parent(), nullptr);
  // A panel freed while shown is forgotten, and the window still goes cleanly.
  auto other = std::make_unique<TTagEditorPanel>(browser_, u"page.htm");
  window_->SetActiveTagEditor(other.get());
  // Freeing the panel has to reach the window, which would otherwise be left with a pointer to a
  // destroyed object.
  other.reset();
  EXPECT_EQ(window_->ActiveTagEditor(), nullptr);
  EXPECT_EQ(editWindow.StatusBar()->EditControl(), &own);
}

// A panel of another designer acts around each edit: it sees the old
// markup still in the page just before it goes and the new markup just
// after it is in; a panel that cancels the update leaves the page alone.
class THookedTagEditorPanel : public TTagEditorPanel {
 public:
  using TTagEditorPanel::TTagEditorPanel;
  // The calls in the order they came, with the body's markup at that moment for the two around the
  // replacement.
  std::vector<std::string> Heard;
  bool Cancel = false;

 protected:
  // Noted before the decision, so a cancelled update is heard as well. Cancel is tested first: the
  // base class's update is then not begun, and no end is expected to follow.
  bool BeginUpdate() override {
    Heard.push_back("begin");
    return !Cancel && TTagEditorPanel::BeginUpdate();
  }
  void EndUpdate() override {
    Heard.push_back("end");
    TTagEditorPanel::EndUpdate();
  }
  void BeforeReplaceElement() override { Heard.push_back("before " + Body()); }
  void AfterReplaceElement() override { Heard.push_back("after " + Body()); }

 private:
  std::string Body() { return WithoutLayoutMarkers(Browser().GetActiveDocument()->Body()->innerHTML()); }
};

// An accepted change runs begin, before, after, end, in that order, whether an element or the
// body's content is replaced. Clearing an element runs the same four, with nothing left in the
// body at "after". A cancelled one stops at begin and leaves the page as it was.
TEST_F(TagEditorTest, ReplacingTheElementOrItsContentRunsThePanelsHooksAroundIt) {
  THookedTagEditorPanel hooked(browser_, u"page.htm");
  struct Case {
    const char* name;
    const char* edited;
    std::string text;
    bool cancel;
    std::vector<std::string> heard;
    std::string body;
  } cases[] = {
      {"an element",
       "e",
       "<i>n</i>",
       false,
       {"begin", "before <p id=\"e\">a</p>", "after <i>n</i>", "end"},
       "<i>n</i>"},
      {"an element cleared", "e", "  \r\n", false, {"begin", "before <p id=\"e\">a</p>", "after ", "end"}, ""},
      {"the body's content",
       "body",
       "<b>x</b>",
       false,
       {"begin", "before <p id=\"e\">a</p>", "after <b>x</b>", "end"},
       "<b>x</b>"},
      {"cancelled", "e", "<i>n</i>", true, {"begin"}, "<p id=\"e\">a</p>"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Load(u"<html><body id=\"body\"><p id=\"e\">a</p></body></html>");
    hooked.DesignerChanged(TagEditorById(c.edited));
    // Drops whatever showing the element may have noted, so that only the calls made by the change
    // are compared.
    hooked.Heard.clear();
    hooked.Cancel = c.cancel;
    hooked.TagEditorChange(c.text);
    EXPECT_EQ(hooked.Heard, c.heard);
    EXPECT_EQ(BodyHTML(), c.body);
  }
}

// What may be typed depends on the tag around the text: for the list item that is the ul, while
// the body, shown as its content, is itself the enclosing tag.
TEST_F(TagEditorTest, CodeCompletionOffersWhatTheEnclosingTagMayHold) {
  Load(u"<html><body><ul id=\"u\"><li id=\"i\">x</li></ul></body></html>");
  panel_.DesignerChanged(TagEditorById("i"));
  EXPECT_EQ(panel_.GetActiveTagName(), u"ul");
  panel_.TagEditor()->CodeCompletion();
  // Completion hands the enclosing tag on to the markup language manager, whose name for it is in
  // capitals, unlike the panel's.
  EXPECT_EQ(hostkit::MarkupLanguageManager().GetCurrentTag()->GetName(), u"UL");
  // The body's text is its content.
  panel_.DesignerChanged(Page().Body());
  EXPECT_EQ(panel_.GetActiveTagName(), u"body");
}

}  // namespace
}  // namespace markdesk
