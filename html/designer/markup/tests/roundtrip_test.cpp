// The main road on a corpus: what the designer loads and saves gives back
// the page as written (exact bytes where the page's layout is recorded) and
// what libgumbo builds of it stays the same.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "html/designer/markup/tests/gumbotree.h"
#include "html/designer/markup/tests/roadfixture.h"

namespace markdesk {
namespace {

struct TRoadCase {
  const char* name;
  std::string page;
  std::string saved;  // empty: the page itself
  bool sameTree = true;
};

const TRoadCase kRoadCases[] = {
    {"attribute layout and quote kinds", "<div  id=\"a\"\tclass='b'\n     title=\"t\" >x</div>", "", true},
    {"bare values come back in double quotes", "<p align=left>x</p>", "<p align=\"left\">x</p>", true},
    {"attributes without value", "<input type=\"checkbox\" checked disabled><br />", "", true},
    {"white space between elements and at the end",
     "<html>\n<head>\n  <title>T</title>\n</head>\n<body>\n  <div>\n    <p>a</p>\n  </div>\n\n</body>\n</html>\n", "",
     true},
    {"comments", "<p>a</p>\n<!-- note -->\n  <p>b</p><!--[if IE]><p>old</p><![endif]-->", "", true},
    {"server blocks", "<% Response.Write(\"x\") %>\n<p><%= a %></p>\n<%-- a <% b %> --%>", "", true},
    {"directives at the top and in the body",
     "<%@ Page Language=\"C#\" %>\n<html><body>\n  <%@ Register TagPrefix=\"x\"  Namespace=\"n\" %>\n</body></html>",
     "", true},
    {"character references", "<p>&amp; &lt;b&gt; &#8212; &nbsp;x&copy;</p>", "", true},
    {"verbatim content",
     "<pre>\n  a   b\n\n c</pre>\n<script>\n if (a < b) { x(); }\n</script><style>\n p { color: red }\n</style>"
     "<textarea>\n  t  \n</textarea>",
     "", true},
    {"processing instruction and document type",
     "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<!DOCTYPE html PUBLIC \"-//W3C//DTD XHTML 1.0 Transitional//EN\" "
     "\"http://www.w3.org/TR/xhtml1/DTD/xhtml1-transitional.dtd\">\n<html><body><p>x</p></body></html>",
     "", true},
    {"unclosed and misnested tags", "<p>a<p>b\n<ul><li>x<li>y</ul>\n<b><i>c</b></i></span>",
     "<p>a<p>b <ul><li>x<li>y</ul>\n<b><i>c</b></i></span>", true},
    {"table without and with tbody",
     "<table>\n  <tr><td>1</td></tr>\n</table>\n<table><tbody><tr><td>2</td></tr></tbody></table>", "", true},
    {"server controls", "<asp:Label id=\"L\" runat=\"server\" Text='<%# Eval(\"x\") %>'>t</asp:Label>", "", true},
    {"tag names as spelled", "<DIV Class=x><B>X</B></DIV>", "<DIV Class=\"x\"><B>X</B></DIV>", true},
    {"white space between inline elements", "<b>a</b> <i>b</i>\n<span>c</span>\t<em>d</em>", "", true},
    {"text runs joined into one line", "<p>one\n   two\nthree\n</p>", "<p>one two three \r\n</p>", true},
    {"text after an inline element", "<p><a href=\"#\">x</a>\nand <a>y</a> z</p>",
     "<p><a href=\"#\">x</a> and <a>y</a> z</p>", true},
    {"td alignment in the browser's words", "<table><tr><td align=middle valign='center'>x</td></tr></table>",
     "<table><tr><td align=\"center\" valign='middle'>x</td></tr></table>", false},
    {"non-ASCII text in UTF-8", "<p title=\"Grüße\">Grüße 你好 ☃</p>", "", true},
    {"non-ASCII text in UTF-16 with byte-order mark", std::string("\xFF\xFE<\0p\0>\0\xE9\0<\0/\0p\0>\0", 18),
     "<p>\xC3\xA9</p>", false},
    {"non-ASCII text in the ANSI code page",
     "<p>Gr\xFC\xDF"
     "e</p>",
     "<p>Gr\xC3\xBC\xC3\x9F"
     "e</p>",
     false},
};

TEST(DesignerRoad, CorpusComesBackAsWritten) {
  for (const TRoadCase& c : kRoadCases) {
    SCOPED_TRACE(c.name);
    const roadtest::TRoad road = roadtest::RunRoad(c.page);
    const std::string& expected = c.saved.empty() ? c.page : c.saved;
    EXPECT_EQ(road.saved, expected) << "loaded: " << road.loaded;
    EXPECT_EQ(road.saved.find("quor_"), std::string::npos);
    const std::string& reference = c.sameTree ? c.page : expected;
    EXPECT_EQ(gumbotest::GumboTree(road.saved), gumbotest::GumboTree(reference));
  }
}

// The browser may hand the markers back in capitals; they are still markers.
TEST(DesignerRoad, MarkerNamesMatchInAnyLetterCase) {
  markup::TMLSymbolManager manager;
  const std::string loaded =
      "<DIV QUOR_WSP=\"%0A++\" ID=\"a\" QUOR_ATTRINFO=\"'+ID'\" QUOR_TAGCASE=\"Div\" "
      "QUOR_CLOSETAGFMT=\"%0A\"><P QUOR_WSP=\"%0A++++\" Quor_TagCase=\"p\" Quor_CloseTagFmt=\".\">x</P></DIV>";
  EXPECT_EQ(roadtest::Save(loaded, manager), "\n  <Div ID=\"a\">\n    <p>x</p>\n</Div>");
}

TEST(DesignerRoad, RealPagesKeepTheirTree) {
  const std::filesystem::path folder = "/usr/share/doc/libxml2-doc";
  if (!std::filesystem::is_directory(folder)) {
    GTEST_SKIP() << "libxml2-doc is not installed (scripts/setup.sh installs it): no real pages to read";
  }
  int pages = 0;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    if (entry.path().extension() != ".html") continue;
    SCOPED_TRACE(entry.path().string());
    std::ifstream in(entry.path(), std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    const roadtest::TRoad road = roadtest::RunRoad(bytes.str());
    EXPECT_EQ(road.saved.find("quor_"), std::string::npos);
    EXPECT_EQ(gumbotest::GumboTree(road.saved), gumbotest::GumboTree(bytes.str()));
    ++pages;
  }
  if (pages == 0) GTEST_SKIP() << "no HTML pages in " << folder;
}

}  // namespace
}  // namespace markdesk
