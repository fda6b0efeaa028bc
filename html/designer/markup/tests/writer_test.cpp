// The walkers and writers: walk order and stop, the node search, the
// server-control validator, the plain writer's rules, the restoring
// writer's use of the markers and the tag editor's writer.
#include <gtest/gtest.h>

#include "html/designer/markup/tests/roadfixture.h"
#include "platform/rtl/exceptions.h"

namespace markdesk {
namespace {

// Parses a page from a string, runs a walker or writer over its document and compares the text,
// log or node list that comes out. TWriterPage keeps the symbol manager and the builder through
// which the document is reached, so a page has to outlive whatever was given its DOM pointer. A
// walker meets a node in HandleNode on the way in and in AfterWalkNode on the way out; the writers
// work the same way, with GetOutputText running the walk. Options such as TagCase, the walk's
// start or the replacement are therefore set before that call.
struct TWriterPage {
  // Declared before builder and so destroyed after it, since the constructor ties the builder to
  // this manager.
  markup::TMLSymbolManager manager;
  TMLDOMBuilder builder;
  explicit TWriterPage(const std::string& page, bool preserve = false) {
    roadtest::UseParser(builder, manager);
    builder.PreserveFormatting = preserve;
    builder.BuildDOM(rtl::Utf8ToString(page), u"page.html");
  }
  TMLDOM* DOM() { return &builder.DOM(); }
};

// Logs "+" and the name on entry and "-" and the name on exit, so the log shows nesting as well as
// order.
class TRecordingWalker : public TMLDOMWalker {
 public:
  using TMLDOMWalker::TMLDOMWalker;
  void HandleNode(IDOMNode* Node, bool& Stop) override {
    Log += "+" + rtl::StringToUtf8(Node->Get_Name());
    Stop = Node->Get_Name() == StopAt;
  }
  void AfterWalkNode(IDOMNode* Node) override { Log += "-" + rtl::StringToUtf8(Node->Get_Name()); }
  std::string Log;
  String StopAt;
};

TEST(Walker, WalksDepthFirstAndStopsTheWholeWalk) {
  TWriterPage page("<a x=1><b>t</b></a><c></c>");
  TRecordingWalker walker(page.DOM());
  walker.WalkDOM();
  // The attribute x is walked as a node, ahead of the element's children. An end tag is a node of
  // its own that follows its element as a sibling, which is why b and a each appear twice.
  EXPECT_EQ(walker.Log, "+a+x-x+b+t-t-b+b-b-a+a-a+c-c+c-c");
  walker.Log.clear();
  walker.StopAt = u"b";
  walker.WalkDOM();
  // Stopping at b skips its text and what follows, but AfterWalkNode still runs for b and for the
  // a around it, so entries and exits stay paired.
  EXPECT_EQ(walker.Log, "+a+x-x+b-b-a");
}

TEST(Walker, FindsNodesByName) {
  TWriterPage page("<div><TEXTAREA>a</textarea><p>x</p><textarea>b</textarea></div>");
  TMLDOMSearch search(page.DOM());
  // Names match in any letter case. The tag type filter matters because end tags are nodes with
  // names too: without it the two textarea end tags would be candidates as well.
  const auto found = search.GetNodesByElementName(u"textarea", TagTypes({ttOpenTag}));
  ASSERT_EQ(found.size(), 2u);
  EXPECT_EQ(found[0]->Get_Name(), u"TEXTAREA");
  EXPECT_EQ((*found[1]->Get_Children())[0]->Get_Name(), u"b");
  EXPECT_EQ(search.FindNode(u"P", TagTypes({ttOpenTag}), nullptr)->Get_TagType(), ttOpenTag);
  EXPECT_FALSE(search.FindNode(u"span", TagTypes({ttOpenTag}), nullptr));
}

// A control counts as closed by an end tag, like the panel, or by a slash in its own tag, like the
// label. The list follows document order, holds the ids without their quotes and leaves out the p,
// which has an id but no runat.
TEST(ASPNETValidator, HoldsEveryServerControlClosed) {
  TWriterPage valid(
      "<asp:Panel id=\"P\" runat=\"server\"><asp:Label ID='L' runat=\"server\" /></asp:Panel><p id=\"x\"></p>");
  TASPNETValidator validator(valid.DOM());
  EXPECT_TRUE(validator.Validate());
  ASSERT_EQ(validator.GetIDList().size(), 2u);
  EXPECT_EQ(validator.GetIDList()[0].first, u"P");
  EXPECT_EQ(validator.GetIDList()[1].first, u"L");
  EXPECT_EQ(validator.GetIDList()[1].second->Get_Name(), u"asp:Label");

  // The label is closed but the panel around it is not, and the panel is met first, so not even
  // its own id is listed.
  TWriterPage open("<asp:Panel id=\"P\" runat=\"server\"><p>x</p><asp:Label id=\"L\" runat=\"server\" />");
  TASPNETValidator stopped(open.DOM());
  EXPECT_FALSE(stopped.Validate());
  EXPECT_TRUE(stopped.GetIDList().empty());  // the walk ends at the open control
}

// A bare value gains double quotes, while one in single quotes keeps them. TagCase leaves a
// prefixed name such as asp:Label as written, though it turns p into P. Document type, comments,
// server blocks and references pass through unchanged.
TEST(PlainWriter, WritesByFixedRules) {
  const struct {
    const char* page;
    TNameCase tagCase;
    const char* text;
  } cases[] = {
      {"<P Title='a' LANG=b>x</P>", ncLower, "<p title='a' lang=\"b\">x</p>"},
      {"<p>x</p>", ncUpper, "<P>x</P>"},
      {"<asp:Label runat=server>x</asp:Label>", ncUpper, "<asp:Label runat=\"server\">x</asp:Label>"},
      {"<br/><img src=\"a\" />", ncKeep, "<br /><img src=\"a\" />"},
      {"<!DOCTYPE html><!-- c --><% s %><%-- k --%>&amp;", ncLower, "<!DOCTYPE html><!-- c --><% s %><%-- k --%>&amp;"},
      // A server comment left open is closed, the same text read back.
      {"<p>x</p><%-- k", ncKeep, "<p>x</p><%-- k--%>"},
      {"<%--", ncKeep, "<%----%>"},
      {"<%----%>", ncKeep, "<%----%>"},
      // After a blank a browser would read "=" as the value of the attribute before.
      {"<p s/=>x</p>", ncKeep, "<p s /=>x</p>"},
  };
  for (const auto& c : cases) {
    TWriterPage page(c.page);
    THTMLWriter writer(page.DOM());
    writer.TagCase = c.tagCase;
    EXPECT_EQ(writer.GetOutputText(), c.text) << c.page;
  }
}

// A node held keeps its whole document after the document's owner let it
// go: once written, neither writer holds one.
TEST(PlainWriter, HoldsNoNodeOnceWritten) {
  // Collects plain pointers on purpose: a counted pointer here would add to the very counts being
  // compared. The page keeps the nodes alive meanwhile.
  struct TCollector : TMLDOMWalker {
    using TMLDOMWalker::TMLDOMWalker;
    void HandleNode(IDOMNode* Node, bool&) override { Nodes.push_back(Node); }
    std::vector<IDOMNode*> Nodes;
  };
  // Reads a reference count without changing it: AddRef raises it by one, and Release lowers it
  // again and returns what remains.
  const auto holds = [](IDOMNode* Node) {
    Node->AddRef();
    return Node->Release();
  };
  TWriterPage page("<p title=a>x<b>y</b></p>z<br>");
  TCollector collector(page.DOM());
  collector.WalkDOM();
  // The baseline is taken before either writer exists, so a reference taken in a constructor would
  // show as well.
  std::vector<rtl::Integer> before;
  for (IDOMNode* node : collector.Nodes) before.push_back(holds(node));
  THTMLWriter plain(page.DOM());
  THTMLWriterEx restoring(page.DOM());
  // Both writers are still alive when the counts are compared, so a reference let go only in a
  // destructor would be caught. The cast gives both entries one pointer type, which the braced
  // list needs.
  for (THTMLWriter* writer : {&plain, static_cast<THTMLWriter*>(&restoring)}) {
    EXPECT_FALSE(writer->GetOutputText().empty());
    for (std::size_t i = 0; i < collector.Nodes.size(); ++i)
      EXPECT_EQ(holds(collector.Nodes[i]), before[i]) << rtl::StringToUtf8(collector.Nodes[i]->Get_Name());
  }
}

TEST(PlainWriter, SingleLineElementEndsInItsOwnTag) {
  TWriterPage page("<span quor_singleline=\"true\"></span>");
  THTMLWriter writer(page.DOM());
  EXPECT_EQ(writer.GetOutputText(), "<span quor_singleline=\"true\" />");
  const rtl::TStream* stream = writer.GetOutput();
  // The stream holds just the 31 bytes of the text above, with no byte order mark or terminator.
  EXPECT_EQ(const_cast<rtl::TStream*>(stream)->Size(), 31);
}

// Calls GetOutputText from inside the walk that GetOutputText started. The inner call throws
// before the base HandleNode is reached, and the exception leaves through the outer call; without
// that refusal the two would call each other without end.
class TReenteringWriter : public THTMLWriter {
 public:
  using THTMLWriter::THTMLWriter;
  void HandleNode(IDOMNode* Node, bool& Stop) override {
    GetOutputText();
    THTMLWriter::HandleNode(Node, Stop);
  }
};

TEST(PlainWriter, RefusesToWriteFromWithinItsOwnWalk) {
  TWriterPage page("<p>x</p>");
  TReenteringWriter writer(page.DOM());
  try {
    writer.GetOutputText();
    FAIL();
  } catch (const rtl::Exception& e) {
    EXPECT_EQ(e.Message, u"Recursive call to THTMLWriter.Output");
  }
  // The walk ended by the error; the writer writes again.
  THTMLWriter plain(page.DOM());
  // A second writer over the same document gets the whole page, so the broken-off walk left the
  // document usable.
  EXPECT_EQ(plain.GetOutputText(), "<p>x</p>");
}

// What the browser's markup looks like after the designer edited it.
TEST(RestoringWriter, FollowsTheMarkersThatSurvived) {
  // The markers tell what the page itself wrote. An element without them came from the browser or
  // the designer: a bare tbody is dropped, and a bare tr is dropped if its cell carries markers
  // but written with fresh layout if the cell has none. quor_closetagfmt decides the end tag: "."
  // writes it directly, "%0A" puts a line feed before it, and a marked p without it gets no end
  // tag. Where the browser's markup lacks an end tag the marker promises, the writer supplies it.
  const struct {
    const char* name;
    // quor_attrinfo lists the page's attributes in order, each name after its encoded white space,
    // so "%0A+class" gives a line feed, a blank and class. A listed name that is gone is skipped,
    // an unlisted attribute goes last, and a name listed twice is written once, at its first
    // place. After "n= " an empty pair of quotes is added when another attribute follows, or title
    // would be read as the value of n.
    const char* loaded;
    const char* saved;
  } cases[] = {
      {"attribute deleted and added in the designer",
       "<div quor_attrinfo=\"'+id','%0A+class','+title'\" class=\"c\" title=\"t\" lang=\"en\" quor_wsp=\".\" "
       "quor_tagcase=\"div\" quor_closetagfmt=\".\">x</div>",
       "<div\n class=\"c\" title=\"t\" lang=\"en\">x</div>"},
      {"tbody of the browser",
       "<table quor_wsp=\".\" quor_tagcase=\"table\" quor_closetagfmt=\".\"><tbody><tr quor_wsp=\".\" "
       "quor_tagcase=\"tr\" "
       "quor_closetagfmt=\".\"><td quor_wsp=\".\" quor_tagcase=\"td\" "
       "quor_closetagfmt=\".\">x</td></tr></tbody></table>",
       "<table><tr><td>x</td></tr></table>"},
      {"row of the browser",
       "<table quor_wsp=\".\" quor_tagcase=\"table\" quor_closetagfmt=\".\"><tbody><tr><td quor_wsp=\".\" "
       "quor_tagcase=\"td\" quor_closetagfmt=\".\">x</td></tr></tbody></table>",
       "<table><td>x</td></table>"},
      {"row added in the designer",
       "<table quor_wsp=\".\" quor_tagcase=\"table\" quor_closetagfmt=\".\"><tbody><tr><td>x</td></tr></tbody></table>",
       "<table>\r\n    <tr>\r\n      <td>x</td>\r\n    </tr></table>"},
      {"tbody of the page",
       "<table quor_wsp=\".\" quor_tagcase=\"table\" quor_closetagfmt=\".\"><tbody quor_preservetbody=\"true\" "
       "quor_wsp=\".\" quor_tagcase=\"tbody\" quor_closetagfmt=\".\"></tbody></table>",
       "<table><tbody></tbody></table>"},
      {"end tag the page left out",
       "<p quor_wsp=\".\" quor_tagcase=\"p\">a</p><p quor_wsp=\".\" quor_tagcase=\"p\">b</p>", "<p>a<p>b"},
      {"end tag the browser's markup left out",
       "<ul><li quor_wsp=\".\" quor_tagcase=\"li\" quor_closetagfmt=\".\">a</ul>", "<ul><li>a</li>\r\n</ul>"},
      {"end tag the browser's markup left out, spelled as its start tag in a server control",
       "<my:x><P quor_closetagfmt=\".\">a<b>c</b></my:x>", "<my:x><P>a<b>c</b></P></my:x>"},
      {"element inserted in the designer",
       "<p quor_wsp=\".\" quor_tagcase=\"p\" quor_closetagfmt=\".\">a</p><P ID=x quor_foo=1>b</P>",
       "<p>a</p>\r\n<p id=\"x\">b</p>"},
      {"marker that does not decode", "<b quor_wsp=\"%ZZ\" quor_tagcase=\"b\" quor_closetagfmt=\"%0A\">x</b>",
       "<b>x\n</b>"},
      {"generator stamp of the browser", "<meta name=GENERATOR content=\"MSHTML 11.00\"><p>x</p>", "<p>x</p>"},
      {"marker element whose name does not decode",
       "<p quor_wsp=\".\" quor_tagcase=\"p\" quor_closetagfmt=\".\">a<quor_encoded42 quor_encodedname42=\"%ZZ\">b"
       "</quor_encoded42></p>",
       "<p>ab</p>"},
      {"attribute added in the designer after a name written with = and no value",
       "<a n quor_attrinfo=\"'+n~%3D+'\" title=\"t\" quor_wsp=\".\" quor_tagcase=\"a\" quor_closetagfmt=\".\">x</a>",
       "<a n= \"\" title=\"t\">x</a>"},
      {"value given in the designer to a name written with = and no value",
       "<a n=\"v\" quor_attrinfo=\"'+n~%3D'\" quor_wsp=\".\" quor_tagcase=\"a\" quor_closetagfmt=\".\">x</a>",
       "<a n=\"v\">x</a>"},
      {"attribute named twice, the first deleted in the designer",
       "<p quor_attrinfo=\"'+class','+id','+class'\" id=\"i\" class=\"b\" quor_wsp=\".\" quor_tagcase=\"p\" "
       "quor_closetagfmt=\".\">x</p>",
       "<p class=\"b\" id=\"i\">x</p>"},
  };
  markup::TMLSymbolManager manager;
  for (const auto& c : cases) EXPECT_EQ(roadtest::Save(c.loaded, manager), c.saved) << c.name;
}

TEST(RestoringWriter, CaretMarkerGivesItsBytePosition) {
  TWriterPage page(
      "<p quor_wsp=\"%0A\" quor_tagcase=\"p\" quor_closetagfmt=\".\">ä<quor_caretpos></quor_caretpos>b</p>");
  THTMLWriterEx writer(page.DOM());
  writer.DecodeWhitespace = true;
  EXPECT_EQ(writer.GetOutputText(), "\n<p>äb</p>");
  // Counted in bytes of the output: 1 for the line feed, 3 for the p tag and 2 for "ä" in UTF-8
  // make 6. The marker element itself is not written.
  EXPECT_EQ(writer.CaretPos(), 6);
}

TEST(TagEditorWriter, WritesTheContentOfOneElement) {
  TWriterPage page(
      "<div><table><tbody><tr><td>1</td></tr></tbody></table><table><tbody><tr><td>2</td></tr></tbody></table></div>");
  // The second table's TBODY was written in the page.
  const ComPtr<IDOMNode> div = (*page.DOM()->Root()->Get_Children())[0];
  // Index 2 is the second table, because the first table's end tag takes index 1 among the div's
  // children.
  const ComPtr<IDOMNode> secondBody = (*(*div->Get_Children())[2]->Get_Children())[0];
  page.DOM()->AddAttribute(secondBody.get(), nullptr, u"quor_preservetbody", u"true", -1, -1);
  THTMLTagEditorWriter writer(page.DOM());
  // The starting node's own tags are left out; the output begins with its first child.
  writer.SetWalkFrom(div.get());
  // Its end tags are the formatter's: on lines of their own.
  EXPECT_EQ(writer.GetOutputText(),
            "<table><tr><td>1</td>\r\n      </tr>\r\n  </table><table><tbody><tr><td>2</td>\r\n      </tr>\r\n    "
            "</tbody>\r\n  </table>");
}

TEST(TagEditorWriter, WritesTheReplacementInPlaceOfTheMarkedNode) {
  TWriterPage page("<p>a<span QUOR_ReplaceAttr=\"1\">old</span>c</p>");
  TWriterPage replacement("<b>new</b>");
  THTMLTagEditorWriter writer(page.DOM());
  // The span is replaced whole, with its text and its end tag. The writer is given a bare pointer,
  // so the replacement page must live until the text is written.
  writer.ReplacementDOM = replacement.DOM();
  EXPECT_EQ(writer.GetOutputText(), "<p>a<b>new</b>c</p>");
}

}  // namespace
}  // namespace markdesk
