// The main road through the Design view, headless and with the real parts:
// the host opens a page, the Design tab loads it into the browser, an edit is
// made in the browser document, the module is saved, and the file holds the
// page with that edit.
#include <gtest/gtest.h>

#include "html/designer/tests/designertesting.h"
#include "platform/rtl/utf8.h"

namespace markdesk {
namespace {

using designertest::TDesignerHost;

const std::string kRoadPage =
    "<!DOCTYPE html PUBLIC \"-//W3C//DTD HTML 4.01//EN\">\n"
    "<%@ Page Language=\"C#\" %>\n"
    "<html>\n"
    "<head>\n"
    "  <title lang=\"de\">Grüße</title>\n"
    "</head>\n"
    "<body>\n"
    "  <p>Grüße, 世界</p>\n"
    "  <p>second</p>\n"
    "</body>\n"
    "</html>\n"
    "<!-- after the page -->\n"
    "<% Response.End() %>\n";

// The page as the save writes it: what lies before <html> and after </html>
// byte for byte, the markup in the user's layout, the edit in place.
std::string WithEdit(const std::string& Page, const std::string& Before, const std::string& After) {
  std::string edited = Page;
  edited.replace(edited.find(Before), Before.size(), After);
  return edited;
}

TEST(DesignerMainRoad, AnEditInTheBrowserReachesTheFileWithTheRestAsWritten) {
  TDesignerHost host;
  hostkit::TDocModule& doc = host.Open(u"road.html", kRoadPage);
  THTMLEditorFrame& frame = TDesignerHost::Design(doc);
  ASSERT_TRUE(frame.IsValidHTML());
  EXPECT_FALSE(frame.IsFragment());
  browser::Element& second = *TDesignerHost::Page(frame).getElementsByTagName(u"p")[1];
  TDesignerHost::TypeAt(frame, second, u"the ");
  EXPECT_TRUE(doc.Modified());

  ASSERT_TRUE(doc.Save());
  const std::string expected = WithEdit(kRoadPage, "<p>second", "<p>the second");
  EXPECT_EQ(doc.Text(), expected);
  EXPECT_EQ(host.FileBytes(doc), expected);
  EXPECT_EQ(doc.UndoCount(), 1);
  EXPECT_FALSE(frame.WebBrowserEx1->Modified());
  // The write-back changed the buffer: the next Design tab shows the text
  // as written.
  EXPECT_TRUE(TDesignerHost::Handler(doc).DesignerReloadNeeded());
  EXPECT_EQ(host.app.Log(), std::vector<rtl::String>());
}

// The first write-back of a frame leaves the editor caret alone; a later one
// after the view was shown again puts it where the browser caret was, the
// parser's byte offset turned into a column by the edit view.
TEST(DesignerMainRoad, TheCaretLandsWhereItWasAfterNonASCIIText) {
  TDesignerHost host;
  hostkit::TDocModule& doc = host.Open(u"caret.html", kRoadPage);
  THTMLEditorFrame& frame = TDesignerHost::Design(doc);
  TDesignerHost::TypeAt(frame, *TDesignerHost::Page(frame).getElementsByTagName(u"p")[1], u"the ");
  ASSERT_TRUE(doc.Save());
  EXPECT_EQ(doc.CursorPos(), hostkit::TWQEEditPos());

  THTMLEditorFrame& shown = TDesignerHost::Design(doc);
  browser::Document& page = TDesignerHost::Page(shown);
  browser::Element& first = *page.getElementsByTagName(u"p")[0];
  TDesignerHost::TypeAt(shown, first, u"¡");
  // Before "界", in the text the paragraph was loaded with.
  auto& text = static_cast<browser::CharacterNode&>(*first.Child(first.ChildCount() - 1));
  page.Caret().MoveTo(text, text.Data().find(u'界'));
  ASSERT_TRUE(doc.Save());

  const std::string expected = WithEdit(WithEdit(kRoadPage, "<p>second", "<p>the second"), "<p>Grüße", "<p>¡Grüße");
  ASSERT_EQ(doc.Text(), expected);
  const hostkit::TWQEEditPos caret = doc.CursorPos();
  EXPECT_EQ(caret.Line, 8);
  // "  <p>¡Grüße, 世" holds 14 characters: the caret stands before "界".
  EXPECT_EQ(caret.Col, 15);
  EXPECT_GT(doc.MoveViewToCursorCount(), 0);
}

}  // namespace
}  // namespace markdesk
