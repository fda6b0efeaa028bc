/*
 * Documents are parsed or built node by node, saved to a string stream and compared as whole text,
 * so each line break and blank counts. Indentation arises in two ways: the CreateNew functions
 * insert it while a tree is built, and SaveFormattedDocument writes an indented copy beneath a
 * skeleton document. Both follow DefaultIndentStr and must give the same layout. Reading text from
 * nodes is tested separately, since line breaks change between the file and the node.
 */
#include "translation/model/uvoxmlutils.h"

#include <gtest/gtest.h>

#include "translation/model/tests/uvoengineunits.h"

namespace {

using namespace uvobase;

// The skeleton supplies the prolog and the root element of a formatted copy. The source's own root
// gives only its children: its name and attributes do not appear in the output.
const char16_t kSkeleton[] =
    u"<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n<!DOCTYPE tmx SYSTEM \"tmx14.dtd\">\r\n<tmx version=\"1.4\" />\r\n";

class XMLUtils : public ::testing::Test {
 protected:
  // The test framework builds a new fixture for each test, so this member is constructed before
  // and destroyed after every body, including those that change DefaultIndentStr.
  uvobase::TStartedEngineUnits units_{"Uvoxmlutils"};

  static xml::TXMLDocument Parsed(StringView text) {
    const xml::TXMLDocument doc = CreateNewDocument();
    // An ASSERT macro cannot be used in a function that returns a value, so a failed parse is
    // recorded and the document is returned all the same.
    EXPECT_TRUE(LoadFromString(doc, text));
    return doc;
  }

  static std::string Saved(const xml::TXMLDocument& doc) {
    // The braces are needed: with parentheses this line would declare a function named stream.
    TStringStream stream{std::string_view()};
    SaveToStream(doc, stream);
    return stream.DataString();
  }

  static std::string SavedFormatted(const xml::TXMLDocument& doc) {
    TStringStream stream{std::string_view()};
    SaveFormattedDocument(doc, stream, kSkeleton);
    return stream.DataString();
  }

  // A root R holding a line break, as the system starts its indented
  // documents, with A below R, B below A and the text element C below B.
  static xml::TXMLDocument BuiltFormatted() {
    const xml::TXMLDocument doc = Parsed(u"<R/>");
    const xml::TXMLElement root = doc.DocumentElement();
    root.AppendChild(doc.CreateTextNode(u"\r\n"));
    const xml::TXMLElement a = CreateNewElement(root, u"A", true);
    const xml::TXMLElement b = CreateNewElement(a, u"B", true);
    SetTextToNode(CreateNewTextElement(b, u"C", true), u"x");
    return doc;
  }
};

TEST_F(XMLUtils, LoadReportsFailureByItsResult) {
  const xml::TXMLDocument doc = CreateNewDocument();
  EXPECT_FALSE(LoadFromString(doc, u"<a><b></a>"));
  TStringStream bad(std::string_view("<a"));
  EXPECT_FALSE(LoadFromStream(doc, bad));
  EXPECT_FALSE(doc.DocumentElement());
  // The same document object loads properly after two failures. The DTD named here does not have
  // to exist, and the whitespace between the elements is dropped on loading, which is why the
  // saved text has no indentation.
  TStringStream good(std::string_view("<!DOCTYPE a SYSTEM \"/no/such/file.dtd\">\n<a>\n  <b/>\n</a>"));
  ASSERT_TRUE(LoadFromStream(doc, good));
  EXPECT_EQ(Saved(doc), "<!DOCTYPE a SYSTEM \"/no/such/file.dtd\">\r\n<a><b/></a>\r\n");
}

TEST_F(XMLUtils, GetTextFromNodeJoinsDirectTextAndUsesCRLF) {
  // Each child shows one rule: an element between two texts does not break the join, CDATA is not
  // counted as text, text of nested elements is left out, and LF, CR and CR LF each come back as a
  // single CR LF.
  const xml::TXMLDocument doc =
      Parsed(u"<r><a>one<empty/>two</a><b><![CDATA[cdata]]></b><c>x<d>deep</d>y</c><e>l1\nl2\rl3\r\nl4</e></r>");
  const xml::TXMLElement r = doc.DocumentElement();
  EXPECT_EQ(GetTextFromNode(FindChildElement(r, u"a")), u"onetwo");
  EXPECT_EQ(GetTextFromNode(FindChildElement(r, u"b")), u"");
  EXPECT_EQ(GetTextFromNode(FindChildElement(r, u"c")), u"xy");
  EXPECT_EQ(GetTextFromNode(FindChildElement(r, u"e")), u"l1\r\nl2\r\nl3\r\nl4");
  EXPECT_EQ(GetTextFromNode(r), u"");
  // For a text node the node's own value is read, and a lone line feed set without parsing is
  // converted as well.
  const xml::TXMLNode text = doc.CreateTextNode(u"a\nb");
  EXPECT_EQ(GetTextFromNode(text), u"a\r\nb");
}

TEST_F(XMLUtils, SetTextToNodeReplacesTheContent) {
  const xml::TXMLDocument doc = Parsed(u"<r><seg>old<b>bold</b>tail</seg></r>");
  const xml::TXMLElement seg = FindChildElement(doc.DocumentElement(), u"seg");
  SetTextToNode(seg, u"新\r\n文本");
  // The two texts and the nested element give way to a single text node.
  ASSERT_EQ(seg.ChildNodes().Length(), 1);
  EXPECT_EQ(seg.FirstChild().NodeValue(), u"新\r\n文本");
  // A text node remains below seg even now: the element is saved with separate start and end tags,
  // and FirstChild fetches that node further down.
  SetTextToNode(seg, u"");
  EXPECT_EQ(Saved(doc), "<r><seg></seg></r>\r\n");
  const xml::TXMLNode text = seg.FirstChild();
  SetTextToNode(text, u"value");
  EXPECT_EQ(text.NodeValue(), u"value");
  // A text stored with LF reads back with CR LF.
  SetTextToNode(seg, u"a\nb");
  EXPECT_EQ(GetTextFromNode(FindChildElement(Parsed(rtl::Utf8ToString(Saved(doc))).DocumentElement(), u"seg")),
            u"a\r\nb");
}

TEST_F(XMLUtils, FindsElementsByExactName) {
  // The comment holding the word Header comes first to show that only elements are matched. Names
  // differ by case, and of the two elements called header the first, n=2, is found.
  const xml::TXMLDocument doc = Parsed(u"<r>text<!--Header--><Header n=\"1\"/><header n=\"2\"/><header n=\"3\"/></r>");
  const xml::TXMLElement r = doc.DocumentElement();
  EXPECT_EQ(GetAttribute(FindChildElement(r, u"header"), u"n"), u"2");
  EXPECT_EQ(GetAttribute(FindChildElement(r, u"Header"), u"n"), u"1");
  EXPECT_FALSE(FindChildElement(r, u"HEADER"));
  EXPECT_EQ(GetAttribute(FindChildElement(r, u"header"), u"missing"), u"");

  xml::TXMLElement elem = r;
  EXPECT_TRUE(IsElement(r.LastChild(), u"header", elem));
  EXPECT_EQ(GetAttribute(elem, u"n"), u"3");
  // A mismatch also clears the output, which still held the third header from the call before.
  // Callers cannot keep an earlier element in it across a failed check.
  EXPECT_FALSE(IsElement(r.LastChild(), u"Header", elem));
  EXPECT_FALSE(elem);
  // The node name of a text node is #text, so comparing names alone would match; the node must be
  // an element as well. A null node is accepted and answers false.
  EXPECT_FALSE(IsElement(r.FirstChild(), u"#text", elem));
  EXPECT_FALSE(IsElement(xml::TXMLNode(), u"r", elem));
}

TEST_F(XMLUtils, BuildsIndentedDocuments) {
  const xml::TXMLDocument doc = BuiltFormatted();
  // Each level adds one DefaultIndentStr: C lies three levels below R and gets 3 * 2 = 6 blanks.
  EXPECT_EQ(Saved(doc), "<R>\r\n  <A>\r\n    <B>\r\n      <C>x</C>\r\n    </B>\r\n  </A>\r\n</R>\r\n");

  // A second child keeps the indentation of the first, the end tag below.
  const xml::TXMLElement a = FindChildElement(doc.DocumentElement(), u"A");
  // B2 stays without children but still has its end tag on a line of its own, because a formatted
  // element is created with its line break inside. A text element such as T gets none and stays on
  // one line.
  CreateNewElement(a, u"B2", true);
  SetTextToNode(CreateNewTextElement(a, u"T", true), u"y");
  EXPECT_EQ(Saved(doc),
            "<R>\r\n  <A>\r\n    <B>\r\n      <C>x</C>\r\n    </B>\r\n    <B2>\r\n    </B2>\r\n    <T>y</T>\r\n"
            "  </A>\r\n</R>\r\n");
}

TEST_F(XMLUtils, BuildingAndCopyingIndentAlike) {
  // Parsing drops the whitespace of the built text, so the indentation compared here is entirely
  // that of the copy. The skeleton is a bare R because the root comes from it.
  const std::string built = Saved(BuiltFormatted());
  TStringStream stream{std::string_view()};
  SaveFormattedDocument(Parsed(rtl::Utf8ToString(built)), stream, u"<R/>");
  EXPECT_EQ(stream.DataString(), built);
}

TEST_F(XMLUtils, BuildsWithoutIndentationUnlessFormatted) {
  const xml::TXMLDocument doc = Parsed(u"<R/>");
  const xml::TXMLElement a = CreateNewElement(doc.DocumentElement(), u"A", false);
  SetTextToNode(CreateNewTextElement(a, u"C", false), u"x");
  CreateNewElement(a, u"D", false);
  EXPECT_EQ(Saved(doc), "<R><A><C>x</C><D/></A></R>\r\n");
}

TEST_F(XMLUtils, SavesAnIndentedCopyUnderTheSkeleton) {
  // The source mixes the kinds of content a copy has to lay out. Text beside elements and a
  // comment inside c each get a line of their own, while an element holding only text or CDATA
  // stays on one line.
  const xml::TXMLDocument doc = Parsed(
      u"<r a=\"1\"><h/><b><tu><seg>t1</seg><note>n</note></tu><tu/></b>mixed<c><!--x--></c>"
      u"<d><![CDATA[cd]]></d></r>");
  EXPECT_EQ(SavedFormatted(doc),
            "<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n<!DOCTYPE tmx SYSTEM \"tmx14.dtd\">\r\n"
            "<tmx version=\"1.4\">\r\n"
            "  <h/>\r\n"
            "  <b>\r\n"
            "    <tu>\r\n"
            "      <seg>t1</seg>\r\n"
            "      <note>n</note>\r\n"
            "    </tu>\r\n"
            "    <tu/>\r\n"
            "  </b>\r\n"
            "  mixed\r\n"
            "  <c>\r\n"
            "    <!--x-->\r\n"
            "  </c>\r\n"
            "  <d><![CDATA[cd]]></d>\r\n"
            "</tmx>\r\n");
  // The source document is not changed.
  EXPECT_EQ(Saved(doc).find('\n'), Saved(doc).size() - 1);
}

TEST_F(XMLUtils, SaveFormattedDocumentOfAnEmptyRoot) {
  // With no children to copy, no line break is put into the root, so it remains a single empty
  // tag.
  EXPECT_EQ(SavedFormatted(Parsed(u"<r/>")),
            "<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n<!DOCTYPE tmx SYSTEM \"tmx14.dtd\">\r\n<tmx "
            "version=\"1.4\"/>\r\n");
}

TEST_F(XMLUtils, SaveFormattedDocumentRefusesWhatItCannotCopy) {
  TStringStream stream{std::string_view()};
  EXPECT_THROW(SaveFormattedDocument(Parsed(u"<r/>"), stream, u"<tmx"), xml::EXMLDOMError);
  EXPECT_THROW(SaveFormattedDocument(CreateNewDocument(), stream, kSkeleton), xml::EXMLDOMError);
  // Both refusals come before anything is written, so a failed save leaves the stream empty
  // instead of holding half a document.
  EXPECT_EQ(stream.Size(), 0);
}

TEST_F(XMLUtils, IndentationFollowsDefaultIndentStr) {
  // The string is read when a node is created or copied, so changing it here affects both ways of
  // indenting.
  DefaultIndentStr = u"\t";
  EXPECT_EQ(Saved(BuiltFormatted()), "<R>\r\n\t<A>\r\n\t\t<B>\r\n\t\t\t<C>x</C>\r\n\t\t</B>\r\n\t</A>\r\n</R>\r\n");
  const std::string copied = SavedFormatted(Parsed(u"<r><a><b/></a></r>"));
  EXPECT_NE(copied.find("<tmx version=\"1.4\">\r\n\t<a>\r\n\t\t<b/>\r\n\t</a>\r\n</tmx>"), std::string::npos);
}

TEST_F(XMLUtils, ShutdownReleasesTheIndentationAndStartUpRestoresIt) {
  // A value other than the default is set first, so that the two blanks at the end can only come
  // from Initialize.
  DefaultIndentStr = u"\t";
  uvoxmlutils::Finalize();
  EXPECT_EQ(DefaultIndentStr, u"");
  uvoxmlutils::Initialize();
  EXPECT_EQ(DefaultIndentStr, u"  ");
}

}  // namespace
