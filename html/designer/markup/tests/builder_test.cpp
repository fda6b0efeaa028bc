// The builder: the tree it makes of a page, nesting repair and close-tag
// matching, the markers of the user's layout, encoding for the browser and
// back, and the warnings with their codes.
#include <gtest/gtest.h>

#include <vector>

#include "html/designer/markup/mldombuilder.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/utf8.h"

namespace markdesk {
namespace {

// The tree below Node as text: "name[children]" for elements, "/name" for
// close tags ("/name?" without opening element), "'text'" for text runs,
// attributes as "name=value" in braces.
std::string BuilderOutline(IDOMNode* Node) {
  std::string out;
  const auto children = Node->Get_Children();
  if (!children) return out;
  for (const ComPtr<IDOMNode>& child : *children) {
    if (!out.empty()) out += ' ';
    const std::string name = rtl::StringToUtf8(child->Get_Name());
    switch (child->Get_TagType()) {
      case ttText:
        out += "'" + name + "'";
        break;
      case ttCloseTag:
        out += "/" + name + (child->Get_OpeningNode() ? "" : "?");
        break;
      case ttComment:
        out += "<!--" + name + "-->";
        break;
      case ttServerComment:
        out += "<%--" + name + "%>";
        break;
      default: {
        out += name;
        if (child->AttributeCount() > 0) {
          out += "{";
          for (Integer i = 0; i < child->AttributeCount(); ++i) {
            IDOMNode* attribute = (*child->Get_Attributes())[i].get();
            out += (i ? " " : "") + rtl::StringToUtf8(attribute->Get_Name()) + "=" + attribute->Get_NodeValue();
          }
          out += "}";
        }
        if (child->ChildCount() > 0) out += "[" + BuilderOutline(child.get()) + "]";
      }
    }
  }
  return out;
}

struct TBuild {
  markup::TMLSymbolManager manager;
  TMLDOMBuilder builder;
  std::vector<std::string> warnings;
  rtl::Word status = 0;

  explicit TBuild(const std::function<void(TMLDOMBuilder&)>& setup = {}) {
    manager.SetIsASPEnabled(true);
    builder.SetMLSymbolManager(&manager);
    builder.OnError = [this](TMLDOMBuilder*, const String& text, IDOMNode*) {
      warnings.push_back(rtl::StringToUtf8(text));
    };
    if (setup) setup(builder);
  }
  std::string Build(const std::string& page) {
    warnings.clear();
    status = builder.BuildDOM(rtl::Utf8ToString(page), u"page.html");
    return BuilderOutline(builder.DOM().Root().get());
  }
};

TEST(Builder, RepairsNestingAndMatchesCloseTags) {
  const struct {
    const char* page;
    const char* tree;
  } cases[] = {
      {"<p>a<p>b</p>", "p['a'] p['b'] /p"},
      {"<div><div>x</div></div>", "div[div['x'] /div] /div"},
      {"<ul><li>a<li>b</ul>", "ul[li['a'] li['b']] /ul"},
      {"<p>x</b>y</p>", "p['x' /b? 'y'] /p"},
      {"<b><i>c</b></i>", "b[i['c']] /b /i?"},
      {"<p>a<br>b</p>", "p['a' br 'b'] /p"},
  };
  for (const auto& c : cases) {
    TBuild build;
    EXPECT_EQ(build.Build(c.page), c.tree) << c.page;
  }
}

TEST(Builder, KeepsAttributeValuesAsWrittenAndRewritesTdAlignment) {
  TBuild build;
  EXPECT_EQ(build.Build("<p id=a title='b' lang=\"c\" hidden></p>"), "p{id=a title='b' lang=\"c\" hidden=} /p");
  EXPECT_EQ(build.Build("<td align=middle valign='center'>x</td><p align=middle></p>"),
            "td{align=center valign='middle'}['x'] /td p{align=middle} /p");
  // A name holding a byte that is no UTF-8 keeps its value.
  build.builder.BuildDOM(std::string("<p a\xFF=\"x\" b=y></p>"), u"page.html");
  EXPECT_EQ(BuilderOutline(build.builder.DOM().Root().get()), "p{a\xEF\xBF\xBD=\"x\" b=y} /p");
}

TEST(Builder, ReportsEveryWarningWithItsCode) {
  const struct {
    const char* page;
    Integer code;
    const char* text;
  } cases[] = {
      {"<p id=\"a\" ID=\"b\">x</p>", mlwDuplicateAttribute, "元素 <p> 的属性 'ID' 重复"},
      {"<p foo=\"1\">x</p>", mlwUnknownAttribute, "标记 'P' 不支持属性 'foo' 内活动的架构"},
      {"<p align=\"sideways\">x</p>", mlwBadAttributeValue, "未知的属性值： align = \"sideways\""},
      {"<div runat=\"server\">x</div>", mlwServerControlWithoutID, "runat=\"server\" 控件缺少 ID 属性"},
      {"<blink2>x</blink2>", mlwUnknownElement, "活动架构不支持元素 <blink2>"},
      {"<div><span>x</div>", mlwMissingEndTag, "缺少 </SPAN> 在 </div> 前>"},
      {"<p><div>x</div></p>", mlwBadNesting, "根据 div 架构元素应不嵌套在 P 元素中"},
      {"<p>x</b></p>", mlwUnexpectedCloseTag, "意外发现 </b> 标记"},
      {"<p title=\"abc>x", mlwUnterminatedString, "发现未终止带引号的字符串"},
      {"<p><% x </p>", mlwUnclosedServerScript, "找到未封闭的服务器脚本"},
      {"<p>x<!-- y", mlwUnclosedComment, "发现未封闭的注释"},
      {"<p id=\"a\">x</p><p id='a'>y</p>", mlwDuplicateID, "发现重复的 ID ''a''"},
      {"<asp:Label id=\"L\" runat=\"server\" Text=\"\">x</asp:Label>", mlwNoAttributeValue, "未指定属性值： Text"},
      {"<asp:Label id=\"L\" />", mlwNoRunat, "缺少 'runat' 服务器属性： asp:Label"},
  };
  for (const auto& c : cases) {
    TBuild build([](TMLDOMBuilder& b) { b.SetGenerateWarnings(true); });
    build.Build(c.page);
    EXPECT_TRUE(build.builder.Errors() & c.code) << c.page << " gave " << build.builder.Errors();
    EXPECT_NE(std::find(build.warnings.begin(), build.warnings.end(), c.text), build.warnings.end())
        << c.page << ": " << ::testing::PrintToString(build.warnings);
    // Without warnings nothing is reported.
    TBuild quiet;
    quiet.Build(c.page);
    EXPECT_TRUE(quiet.warnings.empty()) << c.page;
  }
}

TEST(Builder, DuplicateAttributeIsReportedOnce) {
  TBuild build([](TMLDOMBuilder& b) { b.SetGenerateWarnings(true); });
  build.Build("<p id=\"a\" id=\"b\">x</p>");
  EXPECT_EQ(std::count_if(build.warnings.begin(), build.warnings.end(),
                          [](const std::string& w) {
                            return w.find("重复") != std::string::npos && w.find("ID '") == std::string::npos;
                          }),
            1);
}

TEST(Builder, OrphanedCloseTagsAreReportedWhenAsked) {
  TBuild build([](TMLDOMBuilder& b) { b.DetectOrphanedCloseTags = true; });
  build.Build("<p>x</b></p>");
  EXPECT_EQ(build.builder.Errors(), mlwUnexpectedCloseTag);
  TBuild quiet;
  quiet.Build("<p>x</b></p>");
  EXPECT_EQ(quiet.builder.Errors(), 0);
}

// A stray end tag closes nothing, so no element around it is left open by
// it: only the tag itself is reported, and the end tags after it close the
// elements they name.
TEST(Builder, AStrayEndTagReportsOnlyItself) {
  TBuild build([](TMLDOMBuilder& b) { b.SetGenerateWarnings(true); });
  EXPECT_EQ(build.Build("<div><div>x</span></div>y</div>"), "div[div['x' /span?] /div 'y'] /div");
  EXPECT_EQ(build.builder.Errors(), mlwUnexpectedCloseTag) << ::testing::PrintToString(build.warnings);
}

TEST(Builder, EncodesForTheBrowserAndDecodesBack) {
  const struct {
    const char* page;
    const char* encoded;
    const char* decoded;
  } cases[] = {
      {"<!--[if IE]>x<![endif]-->", "<!--[*if IE]>x<![endif]-->", "<!--[if IE]>x<![endif]-->"},
      {"<%-- a <% b %> --%>", "<%-- a <quor_enc% b %quor_enc> --%>", "<%-- a <% b %> --%>"},
      {"<#include a=1>", "QUOR_ENCODED42{a=1 QUOR_ENCODEDNAME42=%23include}", "#include{a=\"1\"}"},
      {"<#if x>y</#if>", "QUOR_ENCODED42{x= QUOR_ENCODEDNAME42=%23if}['y'] /QUOR_ENCODED42", "#if{x=}['y'] /#if"},
      {"<body><%@ Register TagPrefix=\"uc\" %></body>",
       "body[quor_directive{quor_dirattr=@+Register TagPrefix=\"uc\"}] /body",
       "body[@ Register{tagprefix=\"uc\"}] /body"},
      {"<%@ Page Language=\"C#\" %>", "@ Page{Language=\"C#\"}", "@ Page{language=\"C#\"}"},
      // An "@" that begins the name is written once, after the blanks as written.
      {"<%@@%>", "@@", "@@"},
      {"<body><%@\n @x%></body>", "body[quor_directive{quor_dirattr=@%0A+@x}] /body", "body[@\n @x] /body"},
  };
  for (const auto& c : cases) {
    TBuild encoder([](TMLDOMBuilder& b) { b.DOMEncoding = deEncode; });
    EXPECT_EQ(encoder.Build(c.page), c.encoded) << c.page;
    // The plain writer quotes values and writes attribute names in lower case.
    TBuild decoder;
    decoder.Build(encoder.builder.Text());
    EXPECT_EQ(BuilderOutline(decoder.builder.DOM().Root().get()), c.decoded) << encoder.builder.Text();
  }
  TBuild registers;
  registers.Build("<%@ Register TagPrefix=\"uc\" Src=\"a.ascx\" %>");
  EXPECT_TRUE(registers.builder.TagPrefixes().contains(u"uc"));
}

// The browser keeps the first of two attributes of one name (letter case
// ignored): each later one goes numbered among a tag's few names as among
// its many.
TEST(Builder, NumbersEachRepeatOfAnAttributesName) {
  for (const int names : {3, 12}) {
    std::string page = "<p";
    for (int i = 0; i < names; ++i) page += " a" + std::to_string(i) + "=1";
    const std::string last = "a" + std::to_string(names - 1);
    page += " " + last + "=2 A0=2 a0=3>x</p>";
    TBuild encoder([](TMLDOMBuilder& b) { b.DOMEncoding = deEncode; });
    encoder.Build(page);
    const TNodeList& attributes = *(*encoder.builder.DOM().Root()->Get_Children())[0]->Get_Attributes();
    ASSERT_EQ(attributes.Count(), names + 3) << names;
    std::vector<std::string> repeats;
    for (Integer i = names; i < attributes.Count(); ++i) repeats.push_back(rtl::StringToUtf8(attributes[i]->Get_Name()));
    EXPECT_EQ(repeats, (std::vector<std::string>{"quor_repeat2_" + last, "quor_repeat2_A0", "quor_repeat3_a0"})) << names;
    EXPECT_EQ(rtl::StringToUtf8(attributes[1]->Get_Name()), "a1");
  }
}

TEST(Builder, RecordsTheLayoutInMarkers) {
  TBuild build([](TMLDOMBuilder& b) {
    b.PreserveFormatting = true;
    b.DOMEncoding = deEncode;
  });
  // A text run keeps its line breaks: the browser keeps them in the text.
  EXPECT_EQ(build.Build("<p>word\n\n</p>"), "p{quor_tagcase=p quor_wsp=. quor_closetagfmt=.}['word\n\n'] /p");
  // A self-contained tag records the white space before "/>", none too.
  EXPECT_EQ(build.Build("<table\n id=\"a\">\n <!-- c --><TBODY/></table>"),
            "table{id=\"a\" quor_attrinfo=\"'%0A+id'\" quor_tagcase=table quor_wsp=. quor_closetagfmt=.}"
            "[<!--quor_whitespace:%0A+--> <!-- c --> TBODY{quor_attrinfo=\"'%2F'\" quor_tagcase=TBODY quor_wsp=. "
            "quor_preservetbody=true quor_singleline=true}] /table");
}

// The markers alike on many elements, made for the browser or read back
// from it, are one node for the build, found by name and value as written
// (a name in other letters is another marker); the next build's are its
// own document's.
TEST(Builder, MarkersAlikeAreOneNodeForTheBuild) {
  const auto markerOf = [](TMLDOMBuilder& Builder, Integer Child, StringView Name) {
    ComPtr<IDOMNode> marker;
    (*Builder.DOM().Root()->Get_Children())[Child]->FindAttribute(Name, marker);
    return marker;
  };
  TBuild load([](TMLDOMBuilder& b) {
    b.PreserveFormatting = true;
    b.DOMEncoding = deEncode;
  });
  load.Build("<p>a</p><p>b</p>");
  const ComPtr<IDOMNode> first = markerOf(load.builder, 0, u"quor_tagcase");
  ASSERT_TRUE(first);
  EXPECT_EQ(markerOf(load.builder, 2, u"quor_tagcase"), first);
  load.Build("<p>a</p>");
  EXPECT_NE(markerOf(load.builder, 0, u"quor_tagcase"), first);
  EXPECT_EQ(markerOf(load.builder, 0, u"quor_tagcase")->Get_NodeValue(), "p");

  TBuild save([](TMLDOMBuilder& b) { b.PreserveFormatting = true; });
  EXPECT_EQ(save.Build("<b quor_wsp=\"%20\">x</b><i QUOR_WSP=\"%20\">y</i><u quor_wsp=\"%20\">z</u>"),
            "b{quor_wsp=\"%20\" quor_tagcase=b}['x'] /b i{QUOR_WSP=\"%20\" quor_tagcase=i}['y'] /i "
            "u{quor_wsp=\"%20\" quor_tagcase=u}['z'] /u");
  EXPECT_EQ(markerOf(save.builder, 4, u"quor_wsp"), markerOf(save.builder, 0, u"quor_wsp"));
  EXPECT_NE(markerOf(save.builder, 2, u"quor_wsp"), markerOf(save.builder, 0, u"quor_wsp"));
}

// Format Document and the Design view's save build without the layout:
// white space stays where a browser shows it (one blank between inline
// content, every character inside pre and textarea) and goes at the edges of
// blocks.
TEST(Builder, KeepsTheWhiteSpaceABrowserShowsWithoutLayout) {
  const struct {
    const char* page;
    const char* text;
  } cases[] = {
      {"<b>a</b> <i>b</i>", "<b>a</b> <i>b</i>"},
      {"<p><span>a</span>\n\t<img src=\"x\"> <em>c</em></p>", "<p><span>a</span> <img src=\"x\"> <em>c</em></p>"},
      {"<div>a</div>\n<div>b</div>", "<div>a</div><div>b</div>"},
      {"<b>a</b> <div>b</div>", "<b>a</b><div>b</div>"},
      {"<p>\n  <b>a</b>\n</p>\n<ul>\n  <li>x</li>\n</ul>", "<p><b>a</b></p><ul><li>x</li></ul>"},
      // At the end of an inline element before text, at the start of one.
      {"<p><code><a>tree.h</a> </code>which</p>", "<p><code><a>tree.h</a> </code>which</p>"},
      {"<dt><span>\n\t<code>a</code></span></dt>", "<dt><span> <code>a</code></span></dt>"},
      {"<p>x<asp:Label runat=\"server\" id=\"L\"/>\n<my:Tag>y</my:Tag></p>",
       "<p>x<asp:Label runat=\"server\" id=\"L\" /> <my:Tag>y</my:Tag></p>"},
      // Preformatted content keeps every character, also below an inline element.
      {"<pre><code>a</code><br>\n</pre>", "<pre><code>a</code><br>\n</pre>"},
      {"<pre><b>a</b>\n\n  <i>b</i></pre>", "<pre><b>a</b>\n\n  <i>b</i></pre>"},
      {"<textarea>\n  \n</textarea>", "<textarea>\n  \n</textarea>"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.page);
    TBuild build;
    build.Build(c.page);
    EXPECT_EQ(build.builder.Text(), c.text);
  }
}

// A browser ends a tag at server markup in it or at a ">" in a bare value:
// what follows is text to it, where a "/" between attributes shows, and the
// page written without its layout keeps it. Elsewhere a browser passes over
// the "/", and the names stay the page's.
TEST(Builder, KeepsASlashBetweenAttributesWhereABrowserShowsIt) {
  const struct {
    const char* page;
    const char* text;
  } cases[] = {
      {"<b <%%>/i a>x</b>", "<b <%%>/i a>x</b>"},
      {"<b <%%> / i /a>x</b>", "<b <%%> / i /a>x</b>"},
      {"<img src=\"a\" / alt=\"b\">", "<img src=\"a\" alt=\"b\">"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.page);
    TBuild build;
    build.Build(c.page);
    EXPECT_EQ(build.builder.Text(), c.text);
  }
  TBuild build;
  EXPECT_EQ(build.Build("<img src=\"a\" / alt=\"b\">"), "img{src=\"a\" alt=\"b\"}");
}

// Processing instructions and declarations other than the page's document
// type are one node each, holding the construct as written, where it stands.
TEST(Builder, KeepsInstructionsAndDeclarationsAsWrittenInPlace) {
  const struct {
    const char* page;
    const char* tree;
  } cases[] = {
      {"<?xml version=\"1.0\"?><p>x</p>", "<?xml version=\"1.0\"?> p['x'] /p"},
      {"<p>a<?foo  bar>b</p>", "p['a' <?foo  bar> 'b'] /p"},
      {"<p>a<![if !IE]>b<![endif]>c</p>", "p['a' <![if !IE]> 'b' <![endif]> 'c'] /p"},
      {"<div><![CDATA[ x<y ]]><!ELEMENT e ></div>", "div[<![CDATA[ x<y ]]> <!ELEMENT e >] /div"},
      {"<div><!DOCTYPE html></div>", "div[<!DOCTYPE html>] /div"},
  };
  for (const auto& c : cases) {
    TBuild build;
    EXPECT_EQ(build.Build(c.page), c.tree) << c.page;
    EXPECT_EQ(build.builder.Text(), c.page);
  }
}

TEST(Builder, StructureOnlyKeepsElementsAlone) {
  TBuild build([](TMLDOMBuilder& b) { b.SetStructureOnly(true); });
  EXPECT_FALSE(build.builder.PreserveFormatting);
  EXPECT_EQ(build.Build("<div>a<!-- c --><p>b</p></div>"), "div[p]");
}

TEST(Builder, BuildingTwiceGivesTheSameTree) {
  TBuild build([](TMLDOMBuilder& b) { b.SetGenerateWarnings(true); });
  const std::string page = "<%@ Register TagPrefix=\"uc\" %><p id=\"a\">x</b></p>";
  const std::string first = build.Build(page);
  EXPECT_NE(build.builder.Errors(), 0);
  EXPECT_EQ(build.Build(page), first);
  build.builder.Reset();
  EXPECT_EQ(build.builder.Errors(), 0);
  EXPECT_EQ(build.builder.TagPrefixes(), TTextSet{u"asp"});
  EXPECT_TRUE(build.builder.IDList()->empty());
  EXPECT_EQ(build.builder.DOM().Root()->ChildCount(), 0);
}

// A page given as UTF-8 builds what the same page given as text builds: the
// same tree, places and writing, a U+FEFF it begins with its own character.
TEST(Builder, APageGivenAsUtf8BuildsAsGivenAsText) {
  const std::string pages[] = {
      "\xEF\xBB\xBF<p>x</p>",
      "<p title=\"\xE4\xB8\xAD\xE6\x96\x87\">\xC3\xA9\r\n<b>\xF0\x9F\x98\x80</p>\n",
      "<div class=c><b>x</div>  <!-- n --><%= a %>\r\n",
  };
  for (const std::string& page : pages) {
    const auto setup = [](TMLDOMBuilder& Builder) {
      Builder.DOMEncoding = deEncode;
      Builder.PreserveFormatting = true;
    };
    TBuild asText(setup);
    TBuild asUtf8(setup);
    const std::string outline = asText.Build(page);
    asUtf8.status = asUtf8.builder.BuildDOM(std::string(page), u"page.html");
    EXPECT_EQ(BuilderOutline(asUtf8.builder.DOM().Root().get()), outline) << page;
    EXPECT_EQ(asUtf8.status, asText.status) << page;
    EXPECT_EQ(asUtf8.builder.Text(), asText.builder.Text()) << page;
    IDOMNode* first = (*asText.builder.DOM().Root()->Get_Children())[0].get();
    IDOMNode* firstUtf8 = (*asUtf8.builder.DOM().Root()->Get_Children())[0].get();
    EXPECT_EQ(firstUtf8->Get_OffsetEnd(), first->Get_OffsetEnd()) << page;
  }
  // What is not ASCII is written as the page has it, among what is.
  const std::string mixed = "<p title=\"\xE4\xB8\xAD\xE6\x96\x87\">\xC3\xA9\r\n<b>\xF0\x9F\x98\x80</p>";
  TBuild build;
  build.Build(mixed);
  EXPECT_EQ(build.builder.Text(), mixed);
}

// Every node below Node with a place, in document order: "name@line:col",
// a text as "t", a close tag's name after a slash.
std::string PlacesOutline(IDOMNode* Node) {
  std::string out;
  std::vector<IDOMNode*> pending{Node};
  while (!pending.empty()) {
    IDOMNode* node = pending.back();
    pending.pop_back();
    if (node->Get_Row() != -1 || node->Get_Col() != -1) {
      const bool text = node->Get_TagType() == ttText;
      out += (out.empty() ? "" : " ") + std::string(node->Get_TagType() == ttCloseTag ? "/" : "") +
             (text ? "t" : rtl::StringToUtf8(node->Get_Name())) + "@" + std::to_string(node->Get_Row()) + ":" +
             std::to_string(node->Get_Col());
    }
    if (const TNodeList* children = node->Get_Children())
      for (Integer i = children->Count(); i-- > 0;) pending.push_back((*children)[i].get());
  }
  return out;
}

// A node's line and column are where the parser stood when it was made (the
// end of the construct it read): lines from 1 after each LF, columns counting
// characters (a tab, a CR, a character of several bytes one each). Nodes the
// builder adds without a place of their own take the construct's.
TEST(Builder, NodesStandAtTheLineAndColumnTheParserReadThemAt) {
  struct TCase {
    std::string page;
    bool layout;
    std::string places;
  };
  const TCase cases[] = {
      {"<p>\tx\xC3\xA9<b>\xE4\xB8\xAD</b>\r\n<p>y\xF0\x9F\x98\x80</p>\n<div><b>z</div>", false,
       "p@1:4 t@1:7 b@1:10 t@1:11 /b@1:15 p@2:4 t@2:6 /p@2:10 div@3:6 b@3:9 t@3:10 /div@3:16"},
      {"<div>\n  <!-- c -->\n\t<span>\xC3\xA9</span><br>\n</div>  ", true,
       "div@1:6 quor_whitespace:%0A++@2:13  c @2:13 span@3:8 t@3:9 /span@3:16 br@3:20 /div@4:7"},
      {std::string(70000, '\n') + "<p>\xC3\xA9\xE4\xB8\xADx</p>" + std::string(70000, 'a') + "<b>", false,
       "p@70001:4 t@70001:7 /p@70001:11 t@70001:70011 b@70001:70014"},
  };
  for (const TCase& c : cases) {
    TBuild build([&](TMLDOMBuilder& Builder) { Builder.PreserveFormatting = c.layout; });
    build.builder.BuildDOM(std::string(c.page), u"page.html");
    EXPECT_EQ(PlacesOutline(build.builder.DOM().Root().get()), c.places) << c.page.substr(0, 80);
  }
  // A node moved or given a place keeps what it was given; a reset one has
  // none.
  TBuild build;
  build.Build("\xC3\xA9\n<p>x</p>\n<b>y</b>");
  const TNodeList& top = *build.builder.DOM().Root()->Get_Children();
  IDOMNode* p = top[1].get();
  IDOMNode* b = top[top.Count() - 2].get();
  ASSERT_EQ(rtl::StringToUtf8(p->Get_Name()) + rtl::StringToUtf8(b->Get_Name()), "pb");
  p->Set_OffsetEnd(1);
  b->Set_OffsetStart(0);
  b->Set_OffsetEnd(-1);
  EXPECT_EQ(PlacesOutline(build.builder.DOM().Root().get()), "t@2:1 p@2:4 t@2:5 /p@2:9 b@3:4 t@3:5 /b@3:9");
  p->Set_Row(9);
  b->Set_Col(70000);
  EXPECT_EQ(std::to_string(p->Get_Row()) + ":" + std::to_string(p->Get_Col()), "9:4");
  EXPECT_EQ(std::to_string(b->Get_Row()) + ":" + std::to_string(b->Get_Col()), "3:70000");
  b->Reset();
  EXPECT_EQ(b->Get_Row(), -1);
  EXPECT_EQ(b->Get_Col(), -1);
}

TEST(Builder, NeedsASymbolManager) {
  TMLDOMBuilder builder;
  try {
    builder.BuildDOM(u"<p>", u"");
    FAIL();
  } catch (const rtl::Exception& e) {
    EXPECT_EQ(e.Message, u"必须分配 MLSymbolManager");
  }
}

}  // namespace
}  // namespace markdesk
