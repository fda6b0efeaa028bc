#include <gtest/gtest.h>

#include "html/designer/htmltageditor.h"
#include "html/designer/htmltageditorform.h"
#include "html/designer/tests/designertesting.h"
#include "platform/browser/serialize.h"
#include "platform/pantil/forms.h"
#include "platform/rtl/utf8.h"
#include "testing/answerer.h"

namespace markdesk {
namespace {

class TagEditorTest : public ::testing::Test {
 protected:
  void Load(rtl::StringView Html) { browser_.LoadFromString(Html); }
  browser::Document& Page() { return *browser_.GetActiveDocument(); }
  browser::Element* TagEditorById(const char* Id) {
    for (browser::Element* e : Page().all()) {
      if (e->RawAttribute(u"id") == rtl::Utf8ToString(Id)) return e;
    }
    throw std::runtime_error(std::string("no element ") + Id);
  }
  std::string BodyHTML() { return rtl::StringToUtf8(Page().Body()->innerHTML()); }
  // Shows the element with the id and replaces the editor text by Text.
  void EditTo(const char* Id, const std::string& Text) {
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
  EXPECT_EQ(panel_.Caption(), u"标签编辑器 - 标记上下文 <body>");
  panel_.DesignerChanged(Page().Body());
  EXPECT_EQ(panel_.Text(), "<p id=\"p\" class=\"c\">one <b>two</b>\r\n</p>");
}

TEST_F(TagEditorTest, ATextareaReadsBackAsTheSameText) {
  Load(u"<html><body><textarea id=\"t\">a &lt;/textarea&gt;&lt;b&gt; &amp;amp; z</textarea></body></html>");
  const String before = TagEditorById("t")->innerText();
  ASSERT_EQ(before, u"a </textarea><b> &amp; z");
  panel_.DesignerChanged(TagEditorById("t"));
  // The text applied unchanged leaves the textarea's text as it was.
  panel_.TagEditorChange(panel_.Text());
  EXPECT_EQ(panel_.Message(), u"");
  const auto areas = Page().getElementsByTagName(u"textarea");
  ASSERT_EQ(areas.size(), 1u);
  EXPECT_EQ(areas[0]->innerText(), before);
  EXPECT_TRUE(Page().getElementsByTagName(u"b").empty());
}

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
    Load(String(u"<html><body id=\"body\">") + c.page + u"</body></html>");
    EditTo(c.edited, c.text);
    EXPECT_EQ(panel_.Message(), u"");
    EXPECT_EQ(BodyHTML(), c.body);
  }
}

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
    panel_.TagEditorChange(c.second);
    EXPECT_EQ(panel_.Message(), u"");
    EXPECT_EQ(BodyHTML(), c.body);
  }
}

TEST_F(TagEditorTest, TheEditsWhileTheEditorHasTheFocusAreOneUndoStep) {
  Load(u"<html><body><p id=\"e\">a</p></body></html>");
  const std::string before = BodyHTML();
  panel_.DesignerChanged(TagEditorById("e"));
  panel_.TagEditorEnter();
  panel_.TagEditorChange("<p>b</p>");
  panel_.TagEditorChange("<p>bc</p>");
  panel_.TagEditorExit();
  EXPECT_EQ(BodyHTML(), "<p>bc</p>");
  ASSERT_EQ(Page().UndoCount(), 1u);
  EXPECT_EQ(Page().UndoTitle(0), sTagEditorUndoTitle);
  Page().Undo();
  EXPECT_EQ(BodyHTML(), before);
}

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
  panel_.TagEditorChange("<p id=\"e\">b</p>");
  EXPECT_EQ(panel_.Message(), u"");
  EXPECT_EQ(TagEditorById("e")->innerText(), u"b");
}

TEST_F(TagEditorTest, ServerTagsAndAReadOnlyPageAreShownReadOnly) {
  Load(
      u"<html><body><div id=\"d\"><asp:label id=\"l\" runat=\"server\"></asp:label></div><p "
      u"id=\"p\">x</p></body></html>");
  panel_.DesignerChanged(TagEditorById("d"));
  EXPECT_TRUE(panel_.ReadOnly());
  const std::string before = BodyHTML();
  panel_.TagEditorChange("");
  EXPECT_EQ(BodyHTML(), before);
  panel_.DesignerChanged(TagEditorById("p"));
  EXPECT_FALSE(panel_.ReadOnly());
  panel_.AllowEditingServerTags = true;
  panel_.DesignerChanged(TagEditorById("d"));
  EXPECT_FALSE(panel_.ReadOnly());
  browser_.SetUserMode(true);
  panel_.DesignerChanged(TagEditorById("p"));
  EXPECT_TRUE(panel_.ReadOnly());
}

TEST_F(TagEditorTest, ZoomWalksUpToTheBodyAndBackDown) {
  Load(u"<html><body><div id=\"d\"><p id=\"p\">x</p></div></body></html>");
  panel_.DesignerChanged(TagEditorById("p"));
  EXPECT_FALSE(panel_.CanZoomIn());
  panel_.ZoomOut();
  EXPECT_EQ(panel_.GetActiveElement(), TagEditorById("d"));
  panel_.ZoomOut();
  EXPECT_EQ(panel_.GetActiveElement(), Page().Body());
  EXPECT_FALSE(panel_.CanZoomOut());
  panel_.ZoomIn();
  panel_.ZoomIn();
  EXPECT_EQ(panel_.GetActiveElement(), TagEditorById("p"));
  EXPECT_EQ(panel_.Text(), "<p id=\"p\">x</p>");
  EXPECT_FALSE(panel_.CanZoomIn());
  // A new selection forgets where zooming out came from.
  panel_.ZoomOut();
  panel_.DesignerChanged(TagEditorById("d"));
  EXPECT_FALSE(panel_.CanZoomIn());
  // So does a new page, which took the elements zoomed out from.
  panel_.ZoomOut();
  Load(u"<html><body><p id=\"q\">y</p></body></html>");
  panel_.ZoomIn();
  panel_.UpdateTagEditor(TagEditorById("q"));
  EXPECT_FALSE(panel_.CanZoomIn());
}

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
  EXPECT_FALSE(panel_.ErrorMarks().empty());
  pantil::Application->AdvanceTime(5 * kErrorParserInterval);
  EXPECT_EQ(panel_.ErrorParseCount(), 2);
}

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

}  // namespace
}  // namespace markdesk
