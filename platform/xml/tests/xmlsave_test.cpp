// Saving documents: the tree exactly as built, in the declared encoding.
#include <gtest/gtest.h>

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

TEST(XMLSave, XMLGivesTheTextOfTheDocument) {
  const TXMLDocument doc = Parsed("<?xml version=\"1.0\"?><!--c--><r a=\"1\">中</r>");
  EXPECT_EQ(doc.XML(), u"<?xml version=\"1.0\"?>\r\n<!--c-->\r\n<r a=\"1\">中</r>\r\n");
}

}  // namespace
