// Loading documents: what the parser keeps and drops, encodings, and how a
// failed load reports itself.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "platform/xml/tests/xmltesting.h"

namespace {

using namespace xml;
using rtl::String;
using xmltesting::Parsed;
using xmltesting::Saved;

TEST(XMLLoad, DropsWhiteSpaceOnlyTextAndKeepsOtherText) {
  const TXMLDocument doc = Parsed("<r>\r\n  <a> x </a>\n\t<b>\r\n</b>  <c>one\r\ntwo\rthree</c>\r\n</r>");
  const TXMLElement root = doc.DocumentElement();
  ASSERT_EQ(root.ChildNodes().Length(), 3);
  const TXMLNode a = root.FirstChild();
  EXPECT_EQ(a.NodeName(), u"a");
  EXPECT_EQ(a.FirstChild().NodeValue(), u" x ");
  EXPECT_FALSE(a.NextSibling().HasChildNodes());
  // Line breaks reach the tree as LF, as XML requires.
  EXPECT_EQ(root.LastChild().Text(), u"one\ntwo\nthree");
}

TEST(XMLLoad, KeepsWhiteSpaceOnlyTextWhereXmlSpacePreservesIt) {
  const TXMLDocument doc = Parsed(
      "<r>\r\n"
      "  <a xml:space=\"preserve\"> <b>\t</b>\r\n<c xml:space=\"default\">  <d/> </c></a>\r\n"
      "  <e>&#32;</e> <f> </f>\r\n"
      "</r>");
  const TXMLElement root = doc.DocumentElement();
  ASSERT_EQ(root.ChildNodes().Length(), 3);
  const TXMLNode a = root.FirstChild();
  const TXMLNodeList inA = a.ChildNodes();
  ASSERT_EQ(inA.Length(), 4);
  EXPECT_EQ(inA.Item(0).NodeValue(), u" ");
  EXPECT_EQ(inA.Item(1).Text(), u"\t");
  EXPECT_EQ(inA.Item(2).NodeValue(), u"\n");
  // xml:space="default" ends the preserving below it.
  EXPECT_EQ(inA.Item(3).ChildNodes().Length(), 1);
  // White space written as a reference is text, as without xml:space.
  EXPECT_EQ(a.NextSibling().Text(), u" ");
  EXPECT_FALSE(root.LastChild().HasChildNodes());
}

// The attribute is noticed wherever it falls in the text: after ASCII,
// after other text and after other colons.
TEST(XMLLoad, NoticesXmlSpaceWhereverItIsWritten) {
  for (const char* after : {"", "中文", "a:b", "中:"}) {
    for (std::size_t n = 0; n <= 32; ++n) {
      const std::string text = "<r><!--" + std::string(n, 'x') + after + "--><a xml:space=\"preserve\"> </a></r>";
      SCOPED_TRACE(text);
      const TXMLNode a = Parsed(text).DocumentElement().LastChild();
      ASSERT_TRUE(a.HasChildNodes());
      EXPECT_EQ(a.FirstChild().NodeValue(), u" ");
    }
  }
}

TEST(XMLLoad, KeepsPrologCommentsAndInstructionsWithTheirKinds) {
  const TXMLDocument doc = Parsed(
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
      "<!DOCTYPE xliff PUBLIC \"-//XLIFF//DTD XLIFF//EN\" \"http://example.invalid/xliff.dtd\">\n"
      "<!-- top -->\n<xliff><?tool data?><![CDATA[a<b]]></xliff>");
  struct Expected {
    TDOMNodeType type;
    String name;
    String value;
  };
  const Expected top[] = {
      {NODE_PROCESSING_INSTRUCTION, u"xml", u"version=\"1.0\" encoding=\"UTF-8\""},
      {NODE_DOCUMENT_TYPE, u"xliff", u""},
      {NODE_COMMENT, u"#comment", u" top "},
      {NODE_ELEMENT, u"xliff", u""},
  };
  TXMLNode node = doc.FirstChild();
  for (const Expected& e : top) {
    ASSERT_TRUE(node);
    EXPECT_EQ(node.NodeType(), e.type);
    EXPECT_EQ(node.NodeName(), e.name);
    EXPECT_EQ(node.NodeValue(), e.value);
    node = node.NextSibling();
  }
  EXPECT_FALSE(node);
  const TXMLNode pi = doc.DocumentElement().FirstChild();
  EXPECT_EQ(pi.NodeType(), NODE_PROCESSING_INSTRUCTION);
  EXPECT_EQ(pi.NodeName(), u"tool");
  EXPECT_EQ(pi.NodeValue(), u"data");
  EXPECT_EQ(pi.NextSibling().NodeType(), NODE_CDATA_SECTION);
  EXPECT_EQ(pi.NextSibling().NodeValue(), u"a<b");
  EXPECT_EQ(doc.NodeType(), NODE_DOCUMENT);
  EXPECT_EQ(doc.NodeName(), u"#document");
}

TEST(XMLLoad, NeverFetchesTheDocumentTypeAndKeepsIt) {
  const std::string text =
      "<!DOCTYPE tmx SYSTEM \"/nonexistent/dir/tmx14.dtd\">\r\n<tmx version=\"1.4\"><body/></tmx>\r\n";
  const TXMLDocument doc = Parsed(text);
  EXPECT_EQ(doc.DocumentElement().GetAttribute(u"version"), u"1.4");
  EXPECT_EQ(Saved(doc), text);
}

TEST(XMLLoad, LeavesInternalEntitiesUnexpanded) {
  std::string text = "<?xml version=\"1.0\"?>\n<!DOCTYPE lolz [\n<!ENTITY lol \"lol\">\n";
  std::string previous = "lol";
  for (int level = 1; level <= 9; ++level) {
    const std::string name = "lol" + std::to_string(level);
    text += "<!ENTITY " + name + " \"";
    for (int i = 0; i < 10; ++i) text += "&" + previous + ";";
    text += "\">\n";
    previous = name;
  }
  text += "]>\n<lolz>&lol9;</lolz>";
  const TXMLDocument doc = Parsed(text);
  EXPECT_EQ(doc.DocumentElement().Text(), u"&lol9;");
  EXPECT_NE(Saved(doc).find("<lolz>&amp;lol9;</lolz>"), std::string::npos);
}

TEST(XMLLoad, HonoursByteOrderMarksAndDeclaredEncodings) {
  const String expected = u"中文 é";
  const auto utf16 = [](std::u16string_view text, bool bigEndian, bool bom) {
    std::string bytes = bom ? (bigEndian ? "\xFE\xFF" : "\xFF\xFE") : "";
    for (char16_t c : text) {
      const char hi = static_cast<char>(c >> 8), lo = static_cast<char>(c & 0xFF);
      bytes += bigEndian ? hi : lo;
      bytes += bigEndian ? lo : hi;
    }
    return bytes;
  };
  const std::u16string_view utf16Doc = u"<?xml version=\"1.0\" encoding=\"UTF-16\"?><r>中文 é</r>";
  const struct {
    const char* name;
    std::string bytes;
    String text;
  } cases[] = {
      {"UTF-8 without declaration", "<r>\xE4\xB8\xAD\xE6\x96\x87 \xC3\xA9</r>", expected},
      {"UTF-8 with BOM",
       "\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"utf-8\"?><r>\xE4\xB8\xAD\xE6\x96\x87 \xC3\xA9</r>", expected},
      {"UTF-16LE with BOM", utf16(utf16Doc, false, true), expected},
      {"UTF-16BE with BOM", utf16(utf16Doc, true, true), expected},
      {"UTF-16LE without BOM", utf16(utf16Doc, false, false), expected},
      {"ISO-8859-1", "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><r>caf\xE9 \xFF</r>", u"café ÿ"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Parsed(c.bytes).DocumentElement().Text(), c.text);
  }
}

TEST(XMLLoad, FailureLeavesTheDocumentEmptyAndSaysWhere) {
  const struct {
    const char* name;
    std::string bytes;
    rtl::Integer line, linePos;
    String reasonPart;
  } cases[] = {
      {"unclosed element", "<r>\n  <a>\n</r>", 3, 3, u""},
      {"empty input", "", 1, 1, u""},
      {"two roots", "<a/>\n<b/>", 2, 1, u"one top level element"},
      {"unsupported encoding", "<?xml version=\"1.0\" encoding=\"Shift_JIS\"?><r/>", 1, 1, u"Shift_JIS"},
      {"invalid UTF-8", "<r>ab\xC3(</r>", 1, 6, u"UTF-8"},
      {"control character", "<r>\xE4\xB8\xAD\x01</r>", 1, 5, u"U+0001"},
      {"control character after a long ASCII run", "<r>\r\n  abcdefghijklmnopqrstuvwxyz\x1F</r>", 2, 29, u"U+001F"},
      {"invalid UTF-8 after a long ASCII run", "<r>abcdefghijklmnop\xFF</r>", 1, 20, u"UTF-8"},
      {"U+FFFF after CJK text", "<r>\xE4\xB8\xAD\xE6\x96\x87\xEF\xBF\xBF</r>", 1, 6, u"U+FFFF"},
      {"encoded surrogate", "<r>\xE4\xB8\xAD\xED\xA0\x80</r>", 1, 5, u"UTF-8"},
      {"overlong sequence", "<r>\xE0\x80\xAF</r>", 1, 4, u"UTF-8"},
      {"beyond U+10FFFF", "<r>\xF4\x90\x80\x80</r>", 1, 4, u"UTF-8"},
      {"truncated sequence at the end", "<r>\xE4\xB8\xAD\xE4\xB8", 1, 5, u"UTF-8"},
      // Counted in the text as it was, which the parser changes as it goes.
      {"after references and CR LF line ends", "<r a=\"&amp;&lt;\">\r\n&amp;&#x4E2D;x\r\n\r\n  <a></r>", 4, 8, u""},
      {"two roots after references", "<a>&amp;&amp;\r\n&lt;</a>\r\n  <b/>", 3, 3, u"one top level element"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const TXMLDocument doc = Parsed("<old/>");
    rtl::TStringStream stream(c.bytes);
    EXPECT_FALSE(doc.Load(stream));
    const TXMLParseError& error = doc.ParseError();
    EXPECT_NE(error.ErrorCode, 0);
    EXPECT_FALSE(error.Reason.empty());
    EXPECT_NE(error.Reason.find(c.reasonPart), String::npos) << rtl::StringToUtf8(error.Reason);
    EXPECT_EQ(error.Line, c.line);
    EXPECT_EQ(error.LinePos, c.linePos);
    EXPECT_FALSE(doc.DocumentElement());
    EXPECT_FALSE(doc.FirstChild());
  }
}

// Mixed ASCII and CJK text of Size bytes, and text after a place tested, so
// that whatever is tested falls at every offset within the blocks the text
// check takes at once.
std::string MixedText(std::size_t size) {
  std::string text(size % 3, 'x');
  for (std::size_t i = 0; i < size / 3; ++i) text += "\xE4\xB8\xAD";
  return text;
}
const std::string kMixedTail =
    "ab \xE4\xB8\xAD\xE6\x96\x87 cd\tef \xE6\x89\x93\xE5\xBC\x80 gh\n ij \xE7\xAC\xAC kl mn op";

TEST(XMLLoad, RefusesBytesWhereverTheyFall) {
  const struct {
    const char* name;
    std::string bytes;
    String reasonPart;
  } faults[] = {
      {"overlong of two", "\xC0\x80", u"UTF-8"},
      {"overlong of three", "\xE0\x80\x80", u"UTF-8"},
      {"overlong of four", "\xF0\x80\x80\x80", u"UTF-8"},
      {"surrogate", "\xED\xA0\x80", u"UTF-8"},
      {"beyond U+10FFFF", "\xF4\x90\x80\x80", u"UTF-8"},
      {"lead byte F5", "\xF5\x80\x80\x80", u"UTF-8"},
      {"byte FF", "\xFF", u"UTF-8"},
      {"stray continuation byte", "\x80", u"UTF-8"},
      {"character cut short", "\xE4\xB8x", u"UTF-8"},
      {"U+FFFE", "\xEF\xBF\xBE", u"U+FFFE"},
      {"U+FFFF", "\xEF\xBF\xBF", u"U+FFFF"},
      {"U+0000", std::string(1, '\0'), u"U+0000"},
      {"U+0001", "\x01", u"U+0001"},
      {"U+001F", "\x1F", u"U+001F"},
  };
  for (const auto& fault : faults) {
    for (std::size_t at = 0; at <= 70; ++at) {
      SCOPED_TRACE(std::string(fault.name) + " at " + std::to_string(at));
      for (const bool atEnd : {false, true}) {
        // At the end: the text goes no further than the fault.
        const std::string bytes = "<r>" + MixedText(at) + fault.bytes + (atEnd ? "" : kMixedTail + "</r>");
        const TXMLDocument doc = TXMLDocument::Create();
        rtl::TStringStream stream(bytes);
        ASSERT_FALSE(doc.Load(stream));
        const TXMLParseError& error = doc.ParseError();
        EXPECT_NE(error.Reason.find(fault.reasonPart), String::npos) << rtl::StringToUtf8(error.Reason);
        EXPECT_EQ(error.FilePos, static_cast<rtl::Int64>(3 + at));
        EXPECT_EQ(error.Line, 1);
        EXPECT_EQ(error.LinePos, static_cast<rtl::Integer>(4 + at % 3 + at / 3));
      }
    }
  }
}

TEST(XMLLoad, ReadsCharactersWhereverTheyFall) {
  for (const std::string character :
       {"\xC2\x80", "\xDF\xBF", "\xE0\xA0\x80", "\xE4\xB8\xAD", "\xED\x9F\xBF", "\xEE\x80\x80", "\xEF\xBF\xBD",
        "\xF0\x90\x80\x80", "\xF0\x9F\x98\x80", "\xF4\x8F\xBF\xBF"}) {
    for (std::size_t at = 0; at <= 70; ++at) {
      const std::string text = MixedText(at) + character + kMixedTail;
      SCOPED_TRACE(text);
      EXPECT_EQ(rtl::StringToUtf8(Parsed("<r>" + text + "</r>").DocumentElement().Text()), text);
    }
  }
}

TEST(XMLLoad, ReadsEveryCharacterXMLAllows) {
  // The edges of the allowed ranges, in text long enough to be read in
  // blocks and in short pieces.
  const String edges = u"\t\n \u007F\u0080\u07FF\u0800\uD7FF\uE000\uFFFD\U00010000\U0010FFFF";
  for (const String& text :
       {edges, u"abcdefghijklmnopqrstuvwxyz " + edges + u" 中文中文中文中文中文中文 0123456789abcdef"}) {
    const TXMLDocument doc = Parsed(rtl::StringToUtf8(u"<r a=\"" + text + u"\">" + text + u"</r>"));
    EXPECT_EQ(doc.DocumentElement().Text(), text);
    // An attribute value has its tabs and line breaks as blanks.
    String value = text;
    std::replace_if(
        value.begin(), value.end(), [](char16_t c) { return c == u'\t' || c == u'\n'; }, u' ');
    EXPECT_EQ(doc.DocumentElement().GetAttribute(u"a"), value);
    EXPECT_TRUE(doc.DocumentElement().HoldsOnlyText(text));
  }
}

// A reference is held to what the character itself is held to: one to a
// character XML cannot hold fails the load where it stands, as every other
// parser fails it. Where "&#" starts no reference it is text.
TEST(XMLLoad, ReferencesToCharactersXMLCannotHoldFailTheLoad) {
  const struct {
    const char* xml;
    Integer linePos;
    const char16_t* reason;
  } refused[] = {
      {"<r>&#7;</r>", 4, u"The character reference \"&#7;\" names a character XML does not allow"},
      {"<r a=\"&#x1F;\"/>", 7, u"The character reference \"&#x1F;\" names a character XML does not allow"},
      {"<r><!--&#7;-->&#xFFFE;</r>", 15, u"The character reference \"&#xFFFE;\" names a character XML does not allow"},
      {"<r>&#xffff;</r>", 4, u"The character reference \"&#xffff;\" names a character XML does not allow"},
      {"<r>&#xD800;</r>", 4, u"The character reference \"&#xD800;\" names a character XML does not allow"},
      {"<r>&#0;</r>", 4, u"The character reference \"&#0;\" names a character XML does not allow"},
      {"<r>&#1114112;</r>", 4, u"The character reference \"&#1114112;\" names a character XML does not allow"},
  };
  for (const auto& c : refused) {
    SCOPED_TRACE(c.xml);
    const TXMLDocument doc = TXMLDocument::Create();
    EXPECT_FALSE(doc.LoadXML(rtl::Utf8ToString(c.xml)));
    EXPECT_EQ(doc.ParseError().LinePos, c.linePos);
    EXPECT_EQ(doc.ParseError().Reason, c.reason);
    EXPECT_FALSE(doc.DocumentElement());
  }
  const TXMLDocument doc =
      Parsed("<r a=\"&#9;&#x10FFFF;\"><!--&#7;--><![CDATA[&#7;]]><?pi &#7;?>&#x9;&#10;&#13;&#xFFFD;&#x10000;</r>");
  const TXMLElement root = doc.DocumentElement();
  EXPECT_EQ(root.GetAttribute(u"a"), u"\t\U0010FFFF");
  EXPECT_EQ(root.ChildNodes().Item(1).NodeValue(), u"&#7;");
  EXPECT_EQ(root.LastChild().NodeValue(), u"\t\n\r\uFFFD\U00010000");
}

TEST(XMLLoad, ASuccessfulLoadClearsTheLastError) {
  const TXMLDocument doc = TXMLDocument::Create();
  EXPECT_FALSE(doc.LoadXML(u"<r>"));
  EXPECT_TRUE(doc.LoadXML(u"<r>中</r>"));
  EXPECT_EQ(doc.ParseError().ErrorCode, 0);
  EXPECT_TRUE(doc.ParseError().Reason.empty());
  EXPECT_EQ(doc.DocumentElement().Text(), u"中");
}

TEST(XMLLoad, TextIgnoresTheDeclaredEncoding) {
  const TXMLDocument doc = TXMLDocument::Create();
  ASSERT_TRUE(doc.LoadXML(u"<?xml version=\"1.0\" encoding=\"windows-1252\"?><r>€</r>"));
  EXPECT_EQ(doc.DocumentElement().Text(), u"€");
}

TEST(XMLLoad, ReadsFromTheStreamPosition) {
  rtl::TStringStream stream(std::string_view("junk<r>x</r>"));
  stream.SetPosition(4);
  const TXMLDocument doc = TXMLDocument::Create();
  ASSERT_TRUE(doc.Load(stream));
  EXPECT_EQ(doc.DocumentElement().Text(), u"x");
}

TEST(XMLLoad, ReadsAStreamToItsEndWhateverSizeItGives) {
  // A stream that gives no size is read piece by piece, and read again from
  // where it started to place a failure.
  class TUnsizedStream : public rtl::TStringStream {
   public:
    using rtl::TStringStream::TStringStream;
    rtl::Int64 Size() override { return Position(); }
  };
  std::string body;
  for (int i = 0; i < 20000; ++i) body += "<a>x&amp;\r\n</a>";
  for (const bool broken : {false, true}) {
    SCOPED_TRACE(broken ? "broken" : "well-formed");
    TUnsizedStream stream("junk<r>" + body + (broken ? "<b></r>" : "</r>"));
    stream.SetPosition(4);
    const TXMLDocument doc = TXMLDocument::Create();
    ASSERT_EQ(doc.Load(stream), !broken);
    if (broken) {
      EXPECT_EQ(doc.ParseError().Line, 20001);
      EXPECT_EQ(doc.ParseError().LinePos, 10);
    } else {
      EXPECT_EQ(doc.DocumentElement().ChildNodes().Length(), 20000);
      EXPECT_EQ(doc.DocumentElement().LastChild().Text(), u"x&\n");
    }
  }
}

// A large document is read and checked in pieces. What falls across the
// end of a piece reads as it would in one piece: a character, the name
// xml:space, a character reference, and bytes that are not UTF-8.
TEST(XMLLoad, ReadsWhatFallsAcrossTheEndOfAPiece) {
  // Where the first piece read ends (the reader's piece size). Back runs
  // past the widest block the check takes at once.
  constexpr std::size_t kPieceEnd = 256 * 1024;
  const auto document = [&](std::size_t at, const std::string& content) {
    // Content starts At bytes into the document, in its last element.
    const std::string head = "<r><!--";
    const std::string filler = "--><a";
    return head + std::string(at - head.size() - filler.size(), 'x') + filler + content;
  };
  for (std::size_t back = 0; back <= 40; ++back) {
    SCOPED_TRACE(back);
    const std::size_t at = kPieceEnd - back;
    {
      // "中" takes the bytes from At on: across the end of the piece for
      // Back 1 and 2.
      const TXMLDocument doc = Parsed(document(at - 1, ">\xE4\xB8\xAD</a></r>"));
      EXPECT_EQ(doc.DocumentElement().LastChild().Text(), u"中");
    }
    {
      // The colon of xml:space lies at At, too near the end of the piece to
      // tell the name for Back up to 4.
      const TXMLDocument doc = Parsed(document(at - 4, " xml:space=\"preserve\"> </a></r>"));
      EXPECT_EQ(doc.DocumentElement().LastChild().Text(), u" ");
    }
    {
      // References from At on, "&" and "#" across the end of the piece for
      // Back 1: the one XML allows is read, the other fails where it stands.
      EXPECT_EQ(Parsed(document(at - 1, ">&#65;</a></r>")).DocumentElement().LastChild().Text(), u"A");
      const TXMLDocument doc = TXMLDocument::Create();
      rtl::TStringStream stream(document(at - 1, ">&#7;</a></r>"));
      EXPECT_FALSE(doc.Load(stream));
      EXPECT_EQ(doc.ParseError().Reason, u"The character reference \"&#7;\" names a character XML does not allow");
      EXPECT_EQ(doc.ParseError().FilePos, static_cast<rtl::Int64>(at));
    }
    {
      // A character cut short at At.
      const TXMLDocument doc = TXMLDocument::Create();
      rtl::TStringStream stream(document(at - 1, ">\xE4\xB8</a></r>"));
      EXPECT_FALSE(doc.Load(stream));
      EXPECT_NE(doc.ParseError().Reason.find(u"UTF-8"), String::npos);
      EXPECT_EQ(doc.ParseError().FilePos, static_cast<rtl::Int64>(at));
    }
  }
}

TEST(XMLLoad, SurvivesDeepNesting) {
  constexpr int kDepth = 100000;
  std::string text;
  for (int i = 0; i < kDepth; ++i) text += "<a>";
  text += "deep";
  for (int i = 0; i < kDepth; ++i) text += "</a>";
  const TXMLDocument doc = Parsed(text);
  EXPECT_EQ(doc.Text(), u"deep");
  EXPECT_EQ(Saved(doc), text + "\r\n");
}

}  // namespace
