// The designer's marker attributes held back from the parser: a page reads
// into the same document, at the same places in the page, as it would with
// the parser reading the markers itself.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/browser/dom.h"
#include "platform/browser/parse_held.h"
#include "platform/browser/serialize.h"
#include "platform/rtl/utf8.h"
#include "testing/processortime.h"

namespace browser {
namespace {

std::vector<HeldAttributes::Attribute> HeldOf(const HeldAttributes& Held, std::size_t Tag) {
  const HeldAttributes::Range range = Held.Of(Tag);
  std::vector<HeldAttributes::Attribute> attributes;
  for (const HeldAttributes::Attribute& a : range) attributes.push_back(a);
  EXPECT_EQ(range.size(), attributes.size());
  return attributes;
}

TEST(HeldAttributes, MarkersLeaveTheTagsAndGoBackAsWritten) {
  const String page = u"<p quor_a=\"1\" id=x\n quor_b='2' quor_c=\"'+id'\">t</p><script>'<b quor_d=\"3\">'</script>";
  ParseSource source(page);
  HeldAttributes held(source);
  EXPECT_EQ(source.Utf8(), "<p id=x>t</p><script>'<b quor_d=\"3\">'</script>");
  const std::vector<HeldAttributes::Attribute> attributes = HeldOf(held, 0);
  ASSERT_EQ(attributes.size(), 3u);
  EXPECT_EQ(attributes[0].Place, 0u);
  EXPECT_EQ(*attributes[1].Name, u"quor_b");
  EXPECT_EQ(attributes[1].Value, "2");
  EXPECT_EQ(attributes[1].Quote, u'\'');
  EXPECT_EQ(attributes[2].Place, 3u);
  EXPECT_EQ(attributes[2].Value, "'+id'");
  // The text after the tag is still found where the page has it.
  EXPECT_EQ(source.PageOffset(source.Utf8().find('t')), page.find(u">t<") + 1);
  held.PutBack(source);
  EXPECT_EQ(source.Utf8(), rtl::StringToUtf8(page));
  EXPECT_TRUE(held.Empty());
}

// Markers spelled alike in many tags are kept once: each tag still reads its
// own, in its own places, and goes back with its own blanks.
TEST(HeldAttributes, MarkersWrittenAlikeGoBackToEachTag) {
  const String page =
      u"<p quor_a=\"1\" quor_b=\"x\">a</p><p id=y quor_a=\"1\"\n quor_b=\"x\">b</p><p quor_b=\"x\" quor_a=\"1\">c</p>";
  ParseSource source(page);
  HeldAttributes held(source);
  EXPECT_EQ(source.Utf8(), "<p>a</p><p id=y>b</p><p>c</p>");
  // Each tag named by its place in the text the parser reads.
  const auto read = [&](const char* Tag) {
    std::string out;
    for (const HeldAttributes::Attribute& a : HeldOf(held, source.Utf8().find(Tag)))
      out += std::to_string(a.Place) + rtl::StringToUtf8(*a.Name) + "=" + std::string(a.Value) + " ";
    return out;
  };
  EXPECT_EQ(read("<p>a"), "0quor_a=1 1quor_b=x ");
  EXPECT_EQ(read("<p id"), "1quor_a=1 2quor_b=x ");
  EXPECT_EQ(read("<p>c"), "0quor_b=x 1quor_a=1 ");
  held.PutBack(source);
  EXPECT_EQ(source.Utf8(), rtl::StringToUtf8(page));
}

// Each node with its kind, name, attributes, text and place in the page.
void Dump(const Node& N, std::string& Out) {
  Out += std::to_string(static_cast<int>(N.Kind())) + "@" + std::to_string(N.SourceOffset());
  if (const Element* e = N.AsElement()) {
    Out += " <" + rtl::StringToUtf8(e->TagName());
    for (const Attribute& a : e->Attributes())
      Out += " " + rtl::StringToUtf8(a.Name()) + "=" +
             std::string(a.Quote() != 0 ? 1 : 0, static_cast<char>(a.Quote())) + rtl::StringToUtf8(a.Value());
    Out += e->SelfClosing() ? "/>" : ">";
  } else if (N.Kind() == NodeKind::Text || N.Kind() == NodeKind::Comment) {
    Out += " " + rtl::StringToUtf8(static_cast<const CharacterNode&>(N).Data());
  }
  Out += "\n";
  for (std::size_t i = 0; i < N.ChildCount(); ++i) Dump(*N.Child(i), Out);
}

std::string Read(const String& Page) {
  Document doc;
  doc.Load(Page);
  std::string out = rtl::StringToUtf8(DocumentHTML(doc)) + "\n";
  Dump(doc, out);
  return out;
}

std::string Replaced(std::string Text, const std::string& From, const std::string& To) {
  for (std::size_t at = Text.find(From); at != std::string::npos; at = Text.find(From, at + To.size()))
    Text.replace(at, From.size(), To);
  return Text;
}

// The same page with names the document does not hold back, of the same
// length, is what the page must read as.
TEST(HeldAttributes, APageReadsAsWithTheMarkersReadByTheParser) {
  std::vector<std::string> pages = {
      R"(<!DOCTYPE html><html quor_wsp="%0A" lang=en quor_tagcase="html"><body quor_closetagfmt="."><div quor_wsp="%0A" class="c" id="i0" quor_attrinfo="'+class','+id'">x<br quor_tagcase="br" quor_wsp="."/></div></body></html><quor_whitespace quor_wsp="%0A" quor_nowrap="true" />)",
      // No tag to the parser: in script, a comment, a title, a textarea, a
      // value, a CDATA section.
      R"(<script>document.write('<p quor_a="1">')</script><!-- <b quor_b="2"> --><title><i quor_c="3"></title><textarea><u quor_d="4"></textarea><p title='<s quor_e="5">'>x</p>)",
      R"(<svg><![CDATA[<p quor_a="1">]]></svg><p title=a<b quor_b="2">x</p>)",
      // Tags the parser folds into an element made before: a second body, an html after text.
      R"(x<html quor_a="1"><body quor_b="2"><p>y<body quor_c="3" id=z>)",
      // Formatting the parser makes again, and elements it moves out of a table.
      R"(<p><b quor_a="1" class=k>x<p>y</b><table quor_b="2"><i quor_c="3">z</i><tr><td quor_d="4">w</td></tr></table>)",
      // Tags read in more than one way: repeated names, blanks around "=", references, case.
      R"(<p quor_a="1" quor_a="2">a</p><p x = "1" quor_b="2">b</p><p quor_c="a&amp;b" quor_d="e">c</p><P QUOR_E="1" quor_f="2">d</P><p quor_g="1"id=a>e</p>)",
      // Foreign content, values in single quotes, names written bare, "/" at the end.
      R"(<svg quor_a="1" viewBox="0 0 1 1"><rect quor_b='x"y' hidden quor_c="2"/></svg><input quor_d="1" checked/>)",
      // Pages the document mends: an unknown element written empty, a stray end tag.
      R"(<p quor_a="1"><x quor_b=""/>t</p><a1 quor_c="3"><b1></a1>u</b1>)",
      // A tag the page never ends.
      R"(<p quor_a="1">x<b quor_b="2" id=y)",
  };
  // A marker written further into its tag than a run is named from: it stays
  // in the tag, and one before it is still held.
  pages.push_back(R"(<p quor_a="1" title=")" + std::string(70000, 'x') + R"(" quor_b="2">x</p><p quor_a="1">y</p>)");
  // Many tags, and text the parser moves in front of them, found out of
  // the order of the page.
  std::string rows = R"(<table quor_a="1">)";
  for (int i = 0; i < 200; ++i) rows += R"(<tr quor_b="2"><td quor_c="3" id=c)" + std::to_string(i) + ">x</td></tr>";
  pages.push_back(rows + R"(<b quor_d="4">y</b></table><p quor_e="5">z</p>)");
  // More marker names than a designer writes.
  std::string names;
  for (int i = 0; i < 300; ++i) names += "<p quor_n" + std::to_string(i) + "=\"" + std::to_string(i) + "\">x</p>";
  pages.push_back(names);
  for (const std::string& page : pages) {
    const std::string unheld = Replaced(page, "quor_", "qqor_");
    EXPECT_EQ(Read(rtl::Utf8ToString(page)), Replaced(Read(rtl::Utf8ToString(unheld)), "qqor_", "quor_")) << page;
  }
}

// Each marker name a page writes is looked up among those held before.
TEST(HeldAttributes, APageOfManyMarkerNamesReadsInTimeLinearInItsSize) {
  auto page = [](int Names) {
    std::string text;
    for (int i = 0; i < Names; ++i) text += "<b quor_n" + std::to_string(i) + "=\"1\">x</b>";
    return rtl::Utf8ToString(text);
  };
  const String small = page(2000);
  const String large = page(20000);
  const std::int64_t smallTime = testing::ThreadProcessorTime([&] { Document().Load(small); }, 3);
  const std::int64_t largeTime = testing::ThreadProcessorTime([&] { Document().Load(large); }, 3);
  EXPECT_LT(largeTime, smallTime * testing::kTenfoldLinearGrowth);
}

}  // namespace
}  // namespace browser
