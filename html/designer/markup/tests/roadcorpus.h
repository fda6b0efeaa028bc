// The pages the designer's main road is held to: each construct a page can
// hold, with what the save gives back where it differs from the page and
// whether a browser builds the same tree of both. The formatter's checks
// format the same pages.
#pragma once

#include <string>

namespace markdesk::roadtest {

// One row of a table that a test walks, running page through the load and save road and holding
// the result to two checks: the exact bytes, then the tree libgumbo builds. The rows are filled by
// position, so the order of the fields matters.
struct TRoadCase {
  const char* name;
  // Raw bytes in any encoding, zero bytes included, which is why this is a string with a length
  // and not a plain pointer.
  std::string page;
  // Because empty stands for the page, a row cannot ask for a save that gives back nothing.
  std::string saved;  // empty: the page itself
  // When false, the saved text's tree is compared with that of the expected text instead of the
  // page's. The ANSI row needs this: its byte FC comes back as C3 BC, and libgumbo, which reads
  // UTF-8, would see different text in the two.
  bool sameTree = true;
};

// The UTF-16 row passes its length, 18 (two bytes of mark and eight characters of two), since a
// bare literal would end at its first zero byte. The ANSI row splits its literals before the "e",
// which the hex escape would otherwise take as another digit.
inline const TRoadCase kRoadCases[] = {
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
    {"unclosed and misnested tags", "<p>a<p>b\n<ul><li>x<li>y</ul>\n<b><i>c</b></i></span>", "", true},
    {"table without and with tbody",
     "<table>\n  <tr><td>1</td></tr>\n</table>\n<table><tbody><tr><td>2</td></tr></tbody></table>", "", true},
    {"server controls", "<asp:Label id=\"L\" runat=\"server\" Text='<%# Eval(\"x\") %>'>t</asp:Label>", "", true},
    {"tag names as spelled", "<DIV Class=x><B>X</B></DIV>", "<DIV Class=\"x\"><B>X</B></DIV>", true},
    {"white space between inline elements", "<b>a</b> <i>b</i>\n<span>c</span>\t<em>d</em>", "", true},
    {"text runs keep their lines", "<p>one\n   two\nthree\n</p>", "", true},
    {"text after an inline element", "<p><a href=\"#\">x</a>\nand <a>y</a> z</p>", "", true},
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

}  // namespace markdesk::roadtest
