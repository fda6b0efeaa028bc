// Saving documents: the tree exactly as built, in the declared encoding.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "platform/rtl/sysutils.h"
#include "platform/xml/tests/xmltesting.h"

namespace {

using namespace xml;
using rtl::String;
using xmltesting::Parsed;
using xmltesting::Saved;

// A document built the way the system builds indented files: its own
// line-break and indentation text nodes, nothing added by the serialiser.
TXMLDocument Built(StringView declaration) {
  const TXMLDocument doc = TXMLDocument::Create();
  if (!declaration.empty()) doc.AppendChild(doc.CreateProcessingInstruction(u"xml", declaration));
  const TXMLElement root = doc.CreateElement(u"body");
  doc.AppendChild(root);
  root.AppendChild(doc.CreateTextNode(u"\r\n  "));
  const TXMLElement unit = doc.CreateElement(u"trans-unit");
  unit.SetAttribute(u"id", u"1");
  root.AppendChild(unit);
  root.AppendChild(doc.CreateTextNode(u"\r\n"));
  unit.AppendChild(doc.CreateTextNode(u"中文 & <tags> \"quoted\"\r\nsecond line"));
  return doc;
}

const char kBuiltUtf8Body[] =
    "<body>\r\n  <trans-unit id=\"1\">\xE4\xB8\xAD\xE6\x96\x87 &amp; &lt;tags&gt; \"quoted\"\r\nsecond "
    "line</trans-unit>\r\n</body>\r\n";

TEST(XMLSave, WritesTheTreeExactlyAsBuiltInUTF8) {
  EXPECT_EQ(Saved(Built(u"version=\"1.0\" encoding=\"UTF-8\"")),
            std::string("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n") + kBuiltUtf8Body);
  EXPECT_EQ(Saved(Built(u"")), kBuiltUtf8Body);
}

TEST(XMLSave, RoundTripsChineseText) {
  const TXMLDocument doc = Built(u"version=\"1.0\" encoding=\"utf-8\"");
  const TXMLDocument again = Parsed(Saved(doc));
  const TXMLNode unit = again.DocumentElement().FirstChild();
  EXPECT_EQ(unit.AsElement().GetAttribute(u"id"), u"1");
  // The parser normalises the line break to LF.
  EXPECT_EQ(unit.Text(), u"中文 & <tags> \"quoted\"\nsecond line");
  // The indentation text nodes held only white space: the parser drops them.
  EXPECT_EQ(again.XML(),
            u"<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n<body><trans-unit id=\"1\">中文 &amp; &lt;tags&gt; "
            u"\"quoted\"\nsecond line</trans-unit></body>\r\n");
}

TEST(XMLSave, WritesUTF16WithAByteOrderMark) {
  const TXMLDocument doc = Built(u"version=\"1.0\" encoding=\"UTF-16\"");
  const std::string bytes = Saved(doc);
  ASSERT_GE(bytes.size(), 4u);
  EXPECT_EQ(bytes.substr(0, 4), std::string("\xFF\xFE<\0", 4));
  const String text = doc.XML();
  ASSERT_EQ(bytes.size(), 2 + 2 * text.size());
  EXPECT_EQ(bytes.substr(2), std::string(reinterpret_cast<const char*>(text.data()), 2 * text.size()));
  EXPECT_EQ(Parsed(bytes).DocumentElement().Text(), u"中文 & <tags> \"quoted\"\nsecond line");
}

TEST(XMLSave, WritesLatin1WhenDeclared) {
  const TXMLDocument doc = Parsed("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><r>caf\xE9</r>");
  EXPECT_EQ(Saved(doc), "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\r\n<r>caf\xE9</r>\r\n");
}

// Indented copies of Source's children appended to Dest with the DOM's own
// operations, as SaveWithIndentedCopy describes them.
void AppendIndented(const TXMLNode& source, const TXMLNode& dest, const String& indent, StringView step) {
  if (!source.FirstChild()) return;
  dest.AppendText(u"\r\n");
  const String deeper = indent + String(step);
  for (TXMLNode child = source.FirstChild(); child; child = child.NextSibling()) {
    if (child.NodeType() == NODE_DOCUMENT_TYPE ||
        (child.NodeType() == NODE_PROCESSING_INSTRUCTION && child.NodeName() == u"xml"))
      continue;
    dest.AppendText(deeper);
    const TXMLNode only = child.FirstChild();
    if (only && !only.NextSibling() && (only.NodeType() == NODE_TEXT || only.NodeType() == NODE_CDATA_SECTION))
      dest.AppendCopy(child, true);
    else
      AppendIndented(child, dest.AppendCopy(child, false), deeper, step);
    dest.AppendText(u"\r\n");
  }
  dest.AppendText(indent);
}

std::string SavedWithIndentedCopy(const TXMLDocument& frame, const TXMLNode& source, StringView step) {
  rtl::TStringStream stream{std::string_view()};
  frame.SaveWithIndentedCopy(stream, source, step, u"\r\n");
  return stream.DataString();
}

// Every kind of content, and every character that needs a reference in
// text or in attribute values.
TXMLDocument Varied() {
  const TXMLDocument doc = Parsed(
      "<src a=\"1\"><empty/><text>one &amp; &lt;two&gt;</text><cdata><![CDATA[<raw>]]></cdata>"
      "<two><![CDATA[a]]><![CDATA[b]]></two><mixed>x<b>bold</b>y<!--c--><?pi data?></mixed>"
      "<deep><d1><d2 k=\"v\"><d3>\xE4\xB8\xAD\xF0\x9F\x98\x80</d3></d2></d1></deep>tail<!--end--></src>");
  const TXMLElement root = doc.DocumentElement();
  // Every ASCII character a document can hold.
  const auto allowed = [](char16_t c) { return c >= 0x20 || c == u'\t' || c == u'\n' || c == u'\r'; };
  String all;
  for (char16_t c = 1; c < 0x80; ++c)
    if (allowed(c)) all += c;
  all += u"é中\uFFFD";
  root.AppendChild(doc.CreateElement(u"chars")).AsElement().SetText(all);
  const TXMLElement attrs = doc.CreateElement(u"attrs");
  attrs.SetAttribute(u"all", all);
  // Each character alone too, as short texts are looked at one by one.
  for (char16_t c = 1; c < 0x80; ++c) {
    if (!allowed(c)) continue;
    attrs.SetAttribute(u"c" + rtl::IntToStr(c), String(1, c));
    root.AppendChild(doc.CreateElement(u"c")).AsElement().SetText(String(1, c));
  }
  attrs.SetAttribute(u"pair", u"\U0001F600");
  root.AppendChild(attrs).AppendText(String(u"\U0001F600") + u"x");
  return doc;
}

TEST(XMLSave, WritesAnIndentedCopyAsBuildingItWould) {
  const TXMLDocument source = Varied();
  const char* const frames[] = {
      "<r/>",
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<!DOCTYPE r PUBLIC \"-//x//EN\" \"r.dtd\">\r\n<r "
      "version=\"1.0\"></r>",
      "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><!--before--><r a=\"x&amp;y\"><kept>k</kept></r><!--after--><?pi "
      "x?>",
      "<?xml version=\"1.0\" encoding=\"UTF-16\"?><r/>",
  };
  const StringView steps[] = {u"  ", u"\t", u"", u"&<"};
  for (const char* frame : frames) {
    for (const StringView step : steps) {
      SCOPED_TRACE(std::string(frame) + " step \"" + rtl::StringToUtf8(step) + "\"");
      const TXMLDocument built = Parsed(frame);
      AppendIndented(source.DocumentElement(), built.DocumentElement(), u"", step);
      EXPECT_EQ(SavedWithIndentedCopy(Parsed(frame), source.DocumentElement(), step), Saved(built));
    }
  }
}

TEST(XMLSave, IndentedCopyLayout) {
  const TXMLDocument source = Parsed("<src><a><b>text</b><c/></a><d>x<e/></d></src>");
  EXPECT_EQ(SavedWithIndentedCopy(Parsed("<?xml version=\"1.0\"?><r/>"), source.DocumentElement(), u"  "),
            "<?xml version=\"1.0\"?>\r\n"
            "<r>\r\n"
            "  <a>\r\n"
            "    <b>text</b>\r\n"
            "    <c/>\r\n"
            "  </a>\r\n"
            "  <d>\r\n"
            "    x\r\n"
            "    <e/>\r\n"
            "  </d>\r\n"
            "</r>\r\n");
  // Nothing to copy leaves the root as it is.
  EXPECT_EQ(SavedWithIndentedCopy(Parsed("<r/>"), Parsed("<src/>").DocumentElement(), u"  "), "<r/>\r\n");
  EXPECT_THROW(SavedWithIndentedCopy(TXMLDocument::Create(), source.DocumentElement(), u"  "), EXMLDOMError);
}

// Indentation stops growing at a depth no document of the system reaches,
// so a deeply nested document is written in a size that follows its own.
TEST(XMLSave, IndentedCopyOfADeeplyNestedDocumentStaysInProportion) {
  constexpr int kDepth = 10000;
  std::string nested;
  for (int i = 0; i < kDepth; ++i) nested += "<g>";
  nested += "x";
  for (int i = 0; i < kDepth; ++i) nested += "</g>";
  const TXMLDocument source = Parsed("<src>" + nested + "</src>");
  const std::string saved = SavedWithIndentedCopy(Parsed("<r/>"), source.DocumentElement(), u"  ");
  EXPECT_LT(saved.size(), 2 * kDepth * (2 * 64 + 12));
  // Read back, it is the same tree.
  EXPECT_EQ(Parsed(saved).DocumentElement().Text(), source.DocumentElement().Text());
  EXPECT_NE(saved.find("\r\n" + std::string(2 * 64, ' ') + "<g>"), std::string::npos);
  EXPECT_EQ(saved.find(std::string(2 * 64 + 1, ' ')), std::string::npos);
}

// An element that keeps its white space is copied as it is: indentation in
// it would be read back as its text.
TEST(XMLSave, IndentedCopyLeavesElementsThatKeepWhiteSpaceAsTheyAre) {
  const TXMLDocument source =
      Parsed("<src><u xml:space=\"preserve\"><s> a  b </s>\n  <t>x</t><p><q/></p></u><v><w/></v></src>");
  EXPECT_EQ(SavedWithIndentedCopy(Parsed("<r/>"), source.DocumentElement(), u"  "),
            "<r>\r\n"
            "  <u xml:space=\"preserve\"><s> a  b </s>\n  <t>x</t><p><q/></p></u>\r\n"
            "  <v>\r\n"
            "    <w/>\r\n"
            "  </v>\r\n"
            "</r>\r\n");
}

// A memory stream is written in place, which must give what any other
// stream is given, at the stream's position, whatever the stream held.
// Texts are looked at eight units at a time: what a folding reader loses is
// found at either side of a block's edge, and in the units after the last
// whole block.
TEST(XMLSave, NeedsSpaceKeptFindsWhatAFoldingReaderLoses) {
  const std::pair<StringView, bool> cases[] = {
      {u"", false},
      {u"one word", false},
      {u" lead", true},
      {u"trail ", true},
      {u"a  b", true},
      {u"one two three four five six seven", false},
      {u"1234567  after the first block", true},
      {u"12345678  in the second block", true},
      {u"a long text without a break but\ton the tail", true},
      {u"a long text ending in a line feed\nx", true},
      {u"carriage\rreturn", true},
      {u"中文 文本 也 一样 只有 单个 空格", false},
      {u"中文文本里面有两个  空格", true},
  };
  for (const auto& [text, keep] : cases) EXPECT_EQ(NeedsSpaceKept(text), keep) << rtl::StringToUtf8(text);
}

TEST(XMLSave, IndentedCopyIntoAMemoryStream) {
  // Larger than the room first made for it (64 KiB for a small loaded
  // document), so that it grows.
  const TXMLDocument source = Varied();
  for (rtl::Integer i = 0; i < 3000; ++i)
    source.DocumentElement().AppendChild(source.CreateElement(u"item")).AsElement().SetText(u"项 " + rtl::IntToStr(i));
  const std::string copy = SavedWithIndentedCopy(Parsed("<r/>"), source.DocumentElement(), u"  ");
  ASSERT_GT(copy.size(), 65536u);
  const std::string tail(copy.size() + 10, 'x');
  struct TCase {
    std::string Held;
    rtl::Int64 Position;
    std::string Expected;
  };
  const TCase cases[] = {
      {"", 0, copy},
      {"head", 4, "head" + copy},
      {"head" + tail, 4, "head" + copy + tail.substr(copy.size())},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Held.substr(0, 8));
    rtl::TMemoryStream stream;
    stream.WriteBuffer(c.Held.data(), static_cast<rtl::Integer>(c.Held.size()));
    stream.SetPosition(c.Position);
    Parsed("<r/>").SaveWithIndentedCopy(stream, source.DocumentElement(), u"  ", u"\r\n");
    EXPECT_EQ(std::string(static_cast<const char*>(stream.Memory()), static_cast<std::size_t>(stream.Size())),
              c.Expected);
    EXPECT_EQ(stream.Position(), static_cast<rtl::Int64>(4 * !c.Held.empty() + copy.size()));
  }
}

// A stream that is no memory stream (a file, say), holding its bytes as
// written and the size of the largest write.
class TSaveTestFileStream : public rtl::TStream {
 public:
  rtl::Integer Read(void*, rtl::Integer) override { return 0; }
  rtl::Integer Write(const void* buffer, rtl::Integer count) override {
    bytes.append(static_cast<const char*>(buffer), static_cast<std::size_t>(count));
    largestWrite = std::max(largestWrite, static_cast<std::size_t>(count));
    return count;
  }
  rtl::Int64 Seek(rtl::Int64 offset, rtl::TSeekOrigin origin) override {
    return origin == rtl::soBeginning ? offset : static_cast<rtl::Int64>(bytes.size()) + offset;
  }
  void SetSize(rtl::Int64 size) override { bytes.resize(static_cast<std::size_t>(size)); }

  std::string bytes;
  std::size_t largestWrite = 0;
};

// Into any other stream the copy goes in pieces as it is made, the same
// bytes as into memory, so a save of a large document needs no memory the
// size of its text.
TEST(XMLSave, IndentedCopyIntoAFileStreamIsWrittenInPieces) {
  const TXMLDocument source = Varied();
  for (rtl::Integer i = 0; i < 100000; ++i)
    source.DocumentElement().AppendChild(source.CreateElement(u"item")).AsElement().SetText(u"项 " + rtl::IntToStr(i));
  const std::string copy = SavedWithIndentedCopy(Parsed("<r/>"), source.DocumentElement(), u"  ");
  ASSERT_GT(copy.size(), 2u << 20);
  TSaveTestFileStream file;
  Parsed("<r/>").SaveWithIndentedCopy(file, source.DocumentElement(), u"  ", u"\r\n");
  EXPECT_EQ(file.bytes, copy);
  EXPECT_LE(file.largestWrite, 1u << 20);
}

TEST(XMLSave, XMLGivesTheTextOfTheDocument) {
  const TXMLDocument doc = Parsed("<?xml version=\"1.0\"?><!--c--><r a=\"1\">中</r>");
  EXPECT_EQ(doc.XML(), u"<?xml version=\"1.0\"?>\r\n<!--c-->\r\n<r a=\"1\">中</r>\r\n");
}

}  // namespace
