// The formatting commands: what each does to the text or the paragraphs of
// the selection, as one undo unit that undoes whole, and when it shows as on.
#include <gtest/gtest.h>

#include "platform/browser/commandtarget.h"
#include "platform/browser/selection.h"
#include "platform/browser/serialize.h"
#include "platform/browser/webbrowser.h"
#include "platform/pantil/dialogs.h"
#include "platform/rtl/utf8.h"
#include "testing/answerer.h"

namespace browser {
namespace {

// A page whose text marks the selection: "[" and "]" around selected text,
// "|" for a caret alone.
class FormattingTest : public ::testing::Test {
 protected:
  void LoadMarked(StringView Marked) {
    browser_.LoadFromString(Marked);
    std::vector<std::pair<std::size_t, std::size_t>> marks;  // text node index, offset without marks
    std::vector<char16_t> kinds;
    const std::vector<CharacterNode*> before = Texts();
    for (std::size_t i = 0; i < before.size(); ++i) {
      std::size_t offset = 0;
      for (char16_t c : before[i]->Data()) {
        if (c == u'[' || c == u']' || c == u'|') {
          marks.emplace_back(i, offset);
          kinds.push_back(c);
        } else {
          ++offset;
        }
      }
    }
    String plain(Marked);
    std::erase_if(plain, [](char16_t c) { return c == u'[' || c == u']' || c == u'|'; });
    browser_.LoadFromString(plain);
    const std::vector<CharacterNode*> texts = Texts();
    Document& doc = *browser_.GetActiveDocument();
    MarkupPointer start(doc);
    MarkupPointer end(doc);
    start.MoveTo(*texts[marks.at(0).first], marks[0].second);
    if (kinds[0] == u'|') {
      doc.Caret().MoveToPointer(start);
      return;
    }
    end.MoveTo(*texts[marks.at(1).first], marks[1].second);
    doc.Selection().SetSelectionType(SelectionType::Text, nullptr);
    doc.Selection().AddSegment(start, end);
  }
  std::vector<CharacterNode*> Texts() {
    std::vector<CharacterNode*> texts;
    std::vector<Node*> stack{browser_.GetActiveDocument()->Body()};
    while (!stack.empty()) {
      Node* n = stack.back();
      stack.pop_back();
      if (n->Kind() == NodeKind::Text) texts.push_back(static_cast<CharacterNode*>(n));
      for (std::size_t i = n->ChildCount(); i > 0; --i) stack.push_back(n->Child(i - 1));
    }
    return texts;
  }
  std::string Body() { return rtl::StringToUtf8(InnerHTML(*browser_.GetActiveDocument()->Body())); }
  Cardinal State(Cardinal Cmd) { return browser_.CommandState(Cmd) & (OLECMDF_ENABLED | OLECMDF_LATCHED); }

  TWebBrowserEx browser_{nullptr};
};

constexpr Cardinal kFormatOn = OLECMDF_ENABLED;
constexpr Cardinal kFormatLatched = OLECMDF_ENABLED | OLECMDF_LATCHED;

TEST_F(FormattingTest, EachCommandChangesTheSelectionInOneUndoUnit) {
  struct Case {
    const char16_t* page;
    Cardinal cmd;
    rtl::Variant in;
    Cardinal stateBefore;
    const char* body;
  };
  const Case cases[] = {
      // Character formats: the selected text, or the word at the caret.
      {u"<p>a[bc]d</p>", IDM_BOLD, {}, kFormatOn, "<p>a<b>bc</b>d</p>"},
      {u"<p><b>a[b]c</b></p>", IDM_BOLD, {}, kFormatLatched, "<p><b>a</b>b<b>c</b></p>"},
      {u"<p><strong>[ab]</strong></p>", IDM_BOLD, {}, kFormatLatched, "<p>ab</p>"},
      {u"<p>a[b</p><p>c]d</p>", IDM_ITALIC, {}, kFormatOn, "<p>a<i>b</i></p><p><i>c</i>d</p>"},
      {u"<p>a[b<i>c]d</i></p>", IDM_ITALIC, {}, kFormatOn, "<p>a<i>b</i><i>cd</i></p>"},
      {u"<p>one tw|o</p>", IDM_UNDERLINE, {}, kFormatOn, "<p>one <u>two</u></p>"},
      {u"<p><sup>x<i>[y]</i>z</sup></p>",
       IDM_SUPERSCRIPT,
       {},
       kFormatLatched,
       "<p><sup>x</sup><i>y</i><sup>z</sup></p>"},
      {u"<p>H[2]O</p>", IDM_SUBSCRIPT, {}, kFormatOn, "<p>H<sub>2</sub>O</p>"},
      // White space between a table's rows takes no element (it would move
      // out of the table when the page is read again).
      {u"<table><tr><td>[a</td></tr> <tr><td>b]</td></tr></table>",
       IDM_BOLD,
       {},
       kFormatOn,
       "<table><tbody><tr><td><b>a</b></td></tr> <tr><td><b>b</b></td></tr></tbody></table>"},
      // Nor does a list box's text.
      {u"<p>[a</p><select><option>x</option></select><p>b]</p>",
       IDM_ITALIC,
       {},
       kFormatOn,
       "<p><i>a</i></p><select><option>x</option></select><p><i>b</i></p>"},
      // Paragraphs: loose text first becomes one.
      {u"<p align=left>a|b</p>", IDM_JUSTIFYCENTER, {}, kFormatOn, "<p align=\"center\">ab</p>"},
      {u"a|b<p>c</p>", IDM_JUSTIFYRIGHT, {}, kFormatOn, "<p align=\"right\">ab</p><p>c</p>"},
      {u"<p>[a</p><h2>b]</h2>",
       IDM_JUSTIFYFULL,
       {},
       kFormatOn,
       "<p align=\"justify\">a</p><h2 align=\"justify\">b</h2>"},
      {u"<p>a|</p>", IDM_INDENT, {}, kFormatOn, "<blockquote><p>a</p></blockquote>"},
      {u"<blockquote><p>a</p><p>b|</p><p>c</p></blockquote>",
       IDM_OUTDENT,
       {},
       kFormatOn,
       "<blockquote><p>a</p></blockquote><p>b</p><blockquote><p>c</p></blockquote>"},
      {u"<ul><li>a</li><li>b|</li></ul>", IDM_INDENT, {}, kFormatOn, "<ul><li>a</li><ul><li>b</li></ul></ul>"},
      {u"<ul><li>a</li><ul><li>b|</li></ul></ul>", IDM_OUTDENT, {}, kFormatOn, "<ul><li>a</li><li>b</li></ul>"},
      {u"<p>a|</p>", IDM_ORDERLIST, {}, kFormatOn, "<ol><li>a</li></ol>"},
      {u"<ol><li>a</li></ol><p>b|</p>", IDM_ORDERLIST, {}, kFormatOn, "<ol><li>a</li><li>b</li></ol>"},
      {u"<ul><li>a</li><li>b|</li><li>c</li></ul>",
       IDM_UNORDERLIST,
       {},
       kFormatLatched,
       "<ul><li>a</li></ul><p>b</p><ul><li>c</li></ul>"},
      {u"<ol><li>a|</li></ol>", IDM_UNORDERLIST, {}, kFormatOn, "<ul><li>a</li></ul>"},
      {u"<table><tr><td>x|y</td></tr></table>",
       IDM_ORDERLIST,
       {},
       kFormatOn,
       "<table><tbody><tr><td><ol><li>xy</li></ol></td></tr></tbody></table>"},
      // Block formats, fonts, colours and links take their value.
      {u"<p class=x>a|</p>", IDM_BLOCKFMT, u"Heading 1", kFormatOn, "<h1 class=\"x\">a</h1>"},
      {u"<h3>a|</h3>", IDM_BLOCKFMT, u"Normal", kFormatOn, "<p>a</p>"},
      // A heading is not put right inside another (it would close it).
      {u"<h2><div>[a</div></h2><p>b]</p>", IDM_BLOCKFMT, u"Heading 1", kFormatOn, "<h2><div>a</div></h2><h1>b</h1>"},
      {u"<ul><li>a|</li></ul>", IDM_BLOCKFMT, u"Formatted", kFormatOn, "<pre>a</pre>"},
      {u"<p>a|</p>", IDM_BLOCKFMT, u"Bulleted List", kFormatOn, "<ul><li>a</li></ul>"},
      {u"<p>a[b]c</p>", IDM_FONTSIZE, rtl::Variant(5), kFormatOn, "<p>a<font size=\"5\">b</font>c</p>"},
      {u"<p>[ab]</p>", IDM_FORECOLOR, u"red", kFormatOn, "<p><font color=\"red\">ab</font></p>"},
      {u"<p>[ab]</p>", IDM_BACKCOLOR, u"#ff0000", kFormatOn,
       "<p><font style=\"background-color: #ff0000\">ab</font></p>"},
      {u"<p>a[b]c</p>", IDM_HYPERLINK, u"x.htm", kFormatOn, "<p>a<a href=\"x.htm\">b</a>c</p>"},
      {u"<p><a href=x>a|b</a></p>", IDM_HYPERLINK, u"y.htm", kFormatOn, "<p><a href=\"y.htm\">ab</a></p>"},
      {u"<p><a href=x>a|b</a>c</p>", IDM_UNLINK, {}, kFormatOn, "<p>abc</p>"},
  };
  for (const Case& c : cases) {
    const std::string what = rtl::StringToUtf8(c.page) + " command " + std::to_string(c.cmd);
    LoadMarked(c.page);
    const std::string before = Body();
    EXPECT_EQ(State(c.cmd), c.stateBefore) << what;
    browser_.CommandTarget().Exec(c.cmd, OLECMDEXECOPT_DONTPROMPTUSER, c.in);
    EXPECT_EQ(Body(), c.body) << what;
    EXPECT_EQ(browser_.GetActiveDocument()->UndoCount(), 1u) << what;
    EXPECT_TRUE(browser_.Undo()) << what;
    EXPECT_EQ(Body(), before) << what;
  }
}

TEST_F(FormattingTest, CommandsThatDoNotApplyChangeNothing) {
  struct Case {
    const char16_t* page;
    Cardinal cmd;
    Cardinal state;
  };
  const Case cases[] = {
      // Nothing to take out of, no link to remove, no word at the caret.
      {u"<p>a|</p>", IDM_OUTDENT, 0},
      {u"<p>a|</p>", IDM_UNLINK, 0},
      {u"<p>a|</p>", IDM_HYPERLINK, 0},
      {u"<p>a |</p>", IDM_BOLD, kFormatOn},
      // Text that is taken as it stands, or a list box's, is no text to format.
      {u"<p>a</p><textarea>x|y</textarea>", IDM_BOLD, 0},
      {u"<p>a</p><select><option>x|y</option></select>", IDM_BOLD, 0},
  };
  for (const Case& c : cases) {
    LoadMarked(c.page);
    const std::string before = Body();
    EXPECT_EQ(State(c.cmd), c.state) << rtl::StringToUtf8(c.page);
    browser_.CommandTarget().Exec(c.cmd);
    EXPECT_EQ(Body(), before) << rtl::StringToUtf8(c.page);
    EXPECT_EQ(browser_.GetActiveDocument()->UndoCount(), 0u) << rtl::StringToUtf8(c.page);
  }
  // A block format the browser does not know is refused.
  LoadMarked(u"<p>a|</p>");
  EXPECT_THROW(browser_.CommandTarget().Exec(IDM_BLOCKFMT, OLECMDEXECOPT_DONTPROMPTUSER, u"Heading 9"),
               EOleCommandError);
}

TEST_F(FormattingTest, ALinkAsksForItsAddressUnlessToldNotTo) {
  testing::ApplicationScope application;
  std::vector<String> asked;
  const String answer = u"http://example.org/";
  testing::ModalAnswerer answerer([&](pantil::TCustomForm& Form) {
    auto& query = dynamic_cast<pantil::TInputQueryForm&>(Form);
    asked.push_back(query.Caption());
    query.Edit()->SetText(answer);
    return pantil::mrOk;
  });
  LoadMarked(u"<p>[ab]</p>");
  browser_.CommandTarget().Exec(IDM_HYPERLINK, OLECMDEXECOPT_PROMPTUSER);
  EXPECT_EQ(asked, std::vector<String>{sHyperlinkCaption});
  EXPECT_EQ(Body(), "<p><a href=\"http://example.org/\">ab</a></p>");
  // Cancelled, it makes no link; told not to prompt, it asks nothing.
  LoadMarked(u"<p>[ab]</p>");
  testing::ModalAnswerer cancel({pantil::mrCancel});
  browser_.CommandTarget().Exec(IDM_HYPERLINK, OLECMDEXECOPT_PROMPTUSER);
  browser_.CommandTarget().Exec(IDM_HYPERLINK);
  EXPECT_EQ(Body(), "<p>ab</p>");
  EXPECT_EQ(cancel.Questions().size(), 1u);
}

// A link made with an address given relative points where that address
// leads from the page: the browser makes it absolute against the page's
// base. The page's own addresses stay as written, and without a base the
// address is kept as given.
TEST_F(FormattingTest, ALinkGivenRelativeIsTakenOnThePagesBase) {
  struct Case {
    const char16_t* base;
    const char16_t* given;
    const char* link;
  } cases[] = {
      {u"c:\\site\\", u"images/a.gif", "file:///c:/site/images/a.gif"},
      {u"c:\\site\\", u"../up.htm#top", "file:///c:/up.htm#top"},
      {u"/home/u/site/", u"sub/b.htm?q=1", "file:///home/u/site/sub/b.htm?q=1"},
      {u"http://host/app/", u"#part", "http://host/app/#part"},
      {u"http://host/app/", u"/root.htm", "http://host/root.htm"},
      {u"http://host/app/", u"mailto:a@example.org", "mailto:a@example.org"},
      {u"http://host/app/", u"http://elsewhere/x", "http://elsewhere/x"},
      {u"", u"x.htm", "x.htm"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(rtl::StringToUtf8(c.given));
    browser_.SetBaseURL(c.base);
    LoadMarked(u"<p><a href=\"../kept.htm\">k</a>[ab]</p>");
    browser_.CommandTarget().Exec(IDM_HYPERLINK, OLECMDEXECOPT_DONTPROMPTUSER, c.given);
    EXPECT_EQ(Body(), "<p><a href=\"../kept.htm\">k</a><a href=\"" + std::string(c.link) + "\">ab</a></p>");
  }
}

}  // namespace
}  // namespace browser
