#include <gtest/gtest.h>

#include "platform/markup/mlparser.h"
#include "platform/markup/tests/recorder.h"
#include "testing/processortime.h"

namespace markup {
namespace {

using mltest::TRecorder;

struct TParsed {
  std::string Log;
  rtl::Word Status;
};

TParsed ParseWith(TMLSymbolManager& manager, const std::string& text, TEditPos end = kParseToEnd) {
  auto recorder = rtl::MakeInterfaced<TRecorder>(manager.Parser());
  manager.Parser().AddCallback(recorder.get());
  const TMLBufferProducer producer(rtl::Utf8ToString(text), u"page.htm");
  const rtl::Word status = manager.Parser().Parse(end, producer);
  manager.Parser().RemoveCallback(recorder.get());
  return {recorder->Log, status};
}

struct TFixture {
  const char* Name;
  bool Asp;
  std::string Text;
  std::string Log;
  rtl::Word Status;
};

const TFixture kFixtures[] = {
    {"tags and quote kinds", false, R"(<a href="x" title='y' id=z checked>t</a>)",
     R"(Ahref="x" 3-11 | Atitle='y' 12-21 | Aid=z 22-26 | Achecked= 27-34 | <a 0-35 | T"t" 35-36 | </a 36-40)", 1},
    {"self-closing tag and spaces around =", false, "<br/><img src = 'a.png' />",
     R"(<>br 0-5 | Asrc='a.png' 10-23 | <>img 5-26)", 1},
    {"comment, doctype and references as written", false,
     "<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.01 Transitional//EN\">\n<!-- c -->&amp;&#160;x",
     R"(AHTML= 10-14 | APUBLIC= 15-21 | A"-//W3C//DTD HTML 4.01 Transitional//EN"= 22-62 | !DOCTYPE "DOCTYPE HTML PUBLIC "-//W3C//DTD HTML 4.01 Transitional//EN"" 0-63 | T"
" 63-64 | #" c " 64-74 | T"&amp;&#160;x" 74-86)",
     1},
    {"processing instruction without its closing ?", false, R"(<?xml version="1.0" encoding='utf-8'?><p>)",
     R"(Aversion="1.0" 6-19 | Aencoding='utf-8' 20-36 | ?xml 0-38 | <p 38-41)", 1},
    {"server constructs", true, R"(<%@ Page Language="C#" %><%-- a <% b %> --%><%= x %>)",
     R"(ALanguage="C#" 9-22 | @Page 0-25 | %#" a <% b %> --" 25-44 | %"= x " 44-52)", 1},
    // As in a tag, a "/" where a name would begin names no attribute, and
    // ends one.
    {"slash in a directive", true, "<%@ Page x=1 / y/%>", "Ax=1 9-12 | Ay= 15-16 | @Page 0-19", 1},
    {"server markup inside tags", true, R"(<a href=<%= u %> title="<%# T("x") %>" <%= on %>></a>)",
     R"(Ahref=<%= u %> 3-16 | Atitle="<%# T("x") %>" 17-38 | A<%= on %>= 39-48 | <a 0-49 | </a 49-53)", 1},
    {"server markup is text when off", false, "<% x %>", R"(T"<% x %>" 0-7)", 1},
    {"script content is text", false, "<script>if (a<b) x='</p>';</script>",
     R"(<script 0-8 | T"if (a<b) x='</p>';" 8-26 | </script 26-35)", 1},
    {"a < that starts nothing", false, "a < b <3 </ >", R"(T"a < b <3 </ >" 0-13)", 1},
    {"valid page without optional end tags", false,
     "<html><head><title>t</title><body><p>one<p>two<ul><li>a<li>b</ul><table><tr><td>1<td>2<tr><td>3</table>"
     "<dl><dt>x<dd>y</dl><select><option>a<option>b</select>",
     "", msParsed},
    {"unclosed comment", false, "<p>a<!-- b", R"(<p 0-3 | T"a" 3-4 | #" b" 4-10)", msParsed | msUnclosedComment},
    {"end tag skips a required one", false, "<div><b>x</div>", R"(<div 0-5 | <b 5-8 | T"x" 8-9 | </div 9-15)",
     msParsed | msMissingEndTag},
    {"required end tag missing at the end", false, "<div><p>x", R"(<div 0-5 | <p 5-8 | T"x" 8-9)",
     msParsed | msMissingEndTagAtEnd},
    {"unclosed server script", true, "a<% x", R"(T"a" 0-1 | %" x" 1-5)", msParsed | msUnclosedServerScript},
    {"unclosed directive", true, "a<%@ Page x=1", R"(T"a" 0-1)", msParsed | msUnclosedServerScript},
    {"unterminated quoted string stops the parse", false, "<p>a<a href=\"x>b</a><p>c", R"(<p 0-3 | T"a" 3-4)",
     msParsed | msUnterminatedString},
    {"incomplete tag", false, "<p>a<a href=x", R"(<p 0-3 | T"a" 3-4)", msParsed | msIncompleteTag},
    {"incomplete end tag", false, "<p>a</p", R"(<p 0-3 | T"a" 3-4)", msParsed | msIncompleteTag},
    {"orphaned end tag is no fault", false, "</b>x", R"(</b 0-4 | T"x" 4-5)", msParsed},
    // Headings end as a browser ends them: at any heading's end tag, and at
    // a heading's start tag right in them.
    {"heading ended by another heading's end tag", false, "<div><h5>a</h3></div>", "", msParsed},
    {"heading in a heading ended by the outer one's end tag", false, "<h1>a<h2>b</h1>c", "", msParsed},
    {"heading in a heading with both end tags", false, "<h1>a<h2>b</h2>c</h1>d", "", msParsed},
    {"heading's end tag reaches no heading outside a cell", false,
     "<h1><table><tr><td>a</h2>b</td></tr></table>c</h1>", "", msParsed},
    {"heading's end tag of another name passes no element whose end tag is required", false,
     "<h1><span>x</h2></span></h1>", "", msParsed},
    {"heading's end tag of its name passing a required one", false, "<h1><b>a</h1>", "", msParsed | msMissingEndTag},
    {"heading left open at the end", false, "<h1>a<h2>b", "", msParsed | msMissingEndTagAtEnd},
    // In a select a browser ignores the end tags of what is open around it.
    {"end tags of what is open around a select", false,
     "<div><p><h2><select><option>a</p></h2></div>b</option></select></h2></p></div>", "", msParsed},
    {"end tag of an element the select drops", false, "<div><select><b>a</b></select></div>", "", msParsed},
    {"end tag of another heading around a select", false, "<h1><select><option>a</h2>b</select></h1>", "", msParsed},
};

TEST(MLParserTest, ReportsConstructsOffsetsAndStatus) {
  for (const TFixture& fixture : kFixtures) {
    SCOPED_TRACE(fixture.Name);
    TMLSymbolManager manager;
    manager.SetIsASPEnabled(fixture.Asp);
    const TParsed parsed = ParseWith(manager, fixture.Text);
    if (!fixture.Log.empty()) {
      EXPECT_EQ(parsed.Log, fixture.Log);
    }
    EXPECT_EQ(parsed.Status, fixture.Status);
  }
}

// A heading's end tag looks for the innermost heading open in scope: past
// elements it does not stop at (unknown ones) that costs nothing per end tag,
// however deep they are nested.
TEST(MLParserTest, HeadingEndTagsAmongDeepNestingAreReadInLinearTime) {
  std::int64_t cost[2] = {};
  for (int round = 0; round < 2; ++round) {
    // Large enough that the parser's fixed costs do not weigh on the ratio.
    const int count = round == 0 ? 3000 : 30000;
    std::string page = "<h1><table>";
    for (int i = 0; i < count; ++i) page += "<x>";
    for (int i = 0; i < count; ++i) page += "</h2>";
    cost[round] = testing::ThreadProcessorTime(
        [&] {
          TMLSymbolManager manager;
          manager.Parser().Parse(kParseToEnd, TMLBufferProducer(rtl::Utf8ToString(page), u""));
        },
        round == 0 ? 5 : 3);
  }
  EXPECT_LT(cost[1], testing::kTenfoldLinearGrowth * cost[0]);
}

TEST(MLParserTest, ACallbackStopsTheParse) {
  TMLSymbolManager manager;
  auto recorder = rtl::MakeInterfaced<TRecorder>(manager.Parser());
  recorder->OnEach = [](TTagType kind, bool& stop) { stop = kind == ttOpenTag; };
  manager.Parser().AddCallback(recorder.get());
  // What follows the stop (an unclosed div, an unclosed comment) is never
  // looked at.
  const rtl::Word status = manager.Parser().Parse(kParseToEnd, TMLBufferProducer(u"x<b id=1>y<div><!--", u""));
  EXPECT_EQ(recorder->Log, "T\"x\" 0-1 | Aid=1 4-8 | <b 1-9");
  EXPECT_EQ(status, msParsed);
}

// A document type that names another schema makes it the page's: its
// elements are read with it, and the manager's lookups answer from it until
// the next page, which starts again from the schema set. The parse starts
// again only when a tag came before the document type.
TEST(MLParserTest, ADocumentTypeOfAnotherSchemaHoldsForItsPageOnly) {
  const std::string strict = "<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.01//EN\">";
  struct TCase {
    const char* name;
    std::string page;
    int restarts;
    const char* logStart;
  };
  const TCase cases[] = {
      {"a comment before the document type", "<!-- x -->" + strict + "<center>", 0, "#\" x \" 0-10 | AHTML="},
      {"a tag before the document type", "<p>x</p>" + strict + "<center>", 1, "<p 0-3 | T\"x\""},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.name);
    TMLSymbolManager manager;
    auto recorder = rtl::MakeInterfaced<TRecorder>(manager.Parser());
    manager.Parser().AddCallback(recorder.get());
    for (int parse = 1; parse <= 2; ++parse) {
      manager.Parser().Parse(kParseToEnd, TMLBufferProducer(rtl::Utf8ToString(c.page), u""));
      EXPECT_EQ(recorder->Invalidated, c.restarts * parse);
      EXPECT_TRUE(recorder->Log.starts_with(c.logStart)) << recorder->Log;
      // The strict schema has no center element.
      EXPECT_FALSE(manager.GetTagFromHashList(u"center"));
      EXPECT_EQ(manager.Schema().PublicId(), u"-//W3C//DTD HTML 4.01//EN");
      EXPECT_EQ(manager.GetSchemaFile(), u"-//W3C//DTD HTML 4.01 Transitional//EN");
    }
    // The next page, without a document type, is read with the schema set.
    manager.Parser().Parse(kParseToEnd, TMLBufferProducer(u"<center>x</center>", u""));
    EXPECT_TRUE(manager.GetTagFromHashList(u"center"));
    EXPECT_EQ(manager.Schema().PublicId(), u"-//W3C//DTD HTML 4.01 Transitional//EN");
  }
}

TEST(MLParserTest, PositionIsTheEndOfTheConstructInCharacters) {
  TMLSymbolManager manager;
  std::vector<std::pair<Integer, Integer>> positions;
  auto recorder = rtl::MakeInterfaced<TRecorder>(manager.Parser());
  recorder->RecordPositions(positions);
  manager.Parser().AddCallback(recorder.get());
  manager.Parser().Parse(kParseToEnd, TMLBufferProducer(u"<p>\n  \u00e9<b\n class=x>\u4e2d", u""));
  const std::vector<std::pair<Integer, Integer>> expected = {{1, 4}, {2, 4}, {3, 9}, {3, 10}, {3, 11}};
  EXPECT_EQ(positions, expected);
  // Several line breaks in one construct, a CR before one, none in the next.
  positions.clear();
  manager.Parser().Parse(kParseToEnd, TMLBufferProducer(u"a\n\nb\r\n<i>\n\u00e9\u00e9</i>", u""));
  const std::vector<std::pair<Integer, Integer>> again = {{4, 1}, {4, 4}, {5, 3}, {5, 7}};
  EXPECT_EQ(positions, again);
}

TEST(MLParserTest, ParsingToAPositionInsideAStartTagKnowsThatTag) {
  TMLSymbolManager manager;
  const String page = u"<div><p>a</p>\n<td valign=top>b<hr>";
  for (const auto& [col, found] :
       {std::pair<std::int16_t, const char16_t*>{6, u"TD"}, {15, u"TD"}, {1, nullptr}, {16, nullptr}}) {
    SCOPED_TRACE(col);
    auto recorder = rtl::MakeInterfaced<TRecorder>(manager.Parser());
    manager.Parser().AddCallback(recorder.get());
    // Elements open at that position are no fault.
    EXPECT_EQ(manager.Parser().Parse({col, 2}, TMLBufferProducer(page, u"")), msParsed);
    manager.Parser().RemoveCallback(recorder.get());
    EXPECT_EQ(recorder->Log.find("<hr"), std::string::npos);
    if (found) {
      ASSERT_TRUE(manager.GetCurrentTag());
      EXPECT_EQ(manager.GetCurrentTag()->GetName(), found);
    } else {
      EXPECT_FALSE(manager.GetCurrentTag());
    }
  }
}

TEST(MLParserTest, TagNamesInTheTagCaseAndAttributesLatestFirst) {
  TMLSymbolManager manager;
  manager.SetTagCase(tcUpper);
  std::vector<std::string> seen;
  TMLAttributeInfo last;
  auto recorder = rtl::MakeInterfaced<TRecorder>(manager.Parser());
  recorder->OnEach = [&](TTagType kind, bool&) {
    TMLParser& parser = manager.Parser();
    if (kind == ttOpenTag) last = parser.GetCurrentTagAttr(1);
    seen.push_back(std::to_string(kind) + rtl::StringToUtf8(parser.GetCurrentTagName()) + ":" +
                   rtl::StringToUtf8(parser.GetCurrentTagAttrValueByName(u"ID")) + ":" +
                   std::to_string(parser.GetCurrentTagAttrCount()));
  };
  manager.Parser().AddCallback(recorder.get());
  manager.Parser().Parse(kParseToEnd, TMLBufferProducer(u"<Div id=a Id='b'>x", u""));
  const std::vector<std::string> expected = {"1DIV:a:1", "1DIV:b:2", "2DIV:b:2", "7::0"};
  EXPECT_EQ(seen, expected);
  EXPECT_EQ(last.Name, u"Id");
  EXPECT_EQ(last.Value, u"b");
  EXPECT_EQ(last.Quote, qtSingle);
  EXPECT_EQ(std::vector<Integer>({last.OffsetStart, last.ValueOffset, last.OffsetEnd}),
            std::vector<Integer>({10, 14, 16}));
}

// Callers take the current tag's schema entry instead of looking its name
// up: it must be what that look-up gives in the page's schema for tags, the
// same for their attributes, and none for what is no tag, even where a
// directive or an instruction bears an element's name.
TEST(MLParserTest, TheCurrentTagEntryIsThePageSchemasEntryOfItsName) {
  const std::string page = "<p>x</p><!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.01//EN\">"
                           "<Center a=1>y</CENTER><%@ p x=1 %><?p x?><!-- p --><b/><x:y z=2></x:y><%= p %><p id=i>";
  TMLSymbolManager manager;
  manager.SetIsASPEnabled(true);
  std::vector<std::string> seen;
  std::vector<const TMLTag*> ofAttributes;
  auto recorder = rtl::MakeInterfaced<TRecorder>(manager.Parser());
  recorder->OnEach = [&](TTagType kind, bool&) {
    const TMLParser& parser = manager.Parser();
    if (kind == ttAttribute) {
      ofAttributes.push_back(parser.GetCurrentTagEntry());
      return;
    }
    const bool tag = kind == ttOpenTag || kind == ttCloseTag || kind == ttSingleTag;
    TMLTag* found = tag ? manager.Schema().FindTag(parser.GetCurrentTagName()) : nullptr;
    EXPECT_EQ(parser.GetCurrentTagEntry(), found) << kind << rtl::StringToUtf8(parser.GetCurrentTagName());
    for (const TMLTag* entry : ofAttributes) EXPECT_EQ(entry, found) << kind;
    ofAttributes.clear();
    if (found) seen.push_back(std::to_string(kind) + rtl::StringToUtf8(found->GetName()));
  };
  manager.Parser().AddCallback(recorder.get());
  manager.Parser().Parse(kParseToEnd, TMLBufferProducer(rtl::Utf8ToString(page), u""));
  EXPECT_FALSE(manager.Parser().GetCurrentTagEntry());
  // The strict schema, which the restart reads the page with, has no center.
  const std::vector<std::string> expected = {"2P", "3P", "2P", "3P", "4B", "2P"};
  EXPECT_EQ(seen, expected);
}

// An attribute asked for by name matches only ASCII letters in another
// case: a name that is not ASCII is written as asked, and no ASCII name
// matches one that is not, of as many bytes as it has units or not.
TEST(MLParserTest, AttributesAskedForByNameFoldOnlyAsciiCase) {
  TMLSymbolManager manager;
  std::vector<std::string> seen;
  auto recorder = rtl::MakeInterfaced<TRecorder>(manager.Parser());
  recorder->OnEach = [&](TTagType kind, bool&) {
    if (kind != ttOpenTag) return;
    for (const char16_t* name : {u"\u00e9", u"\u00c9", u"E", u"AB", u"ab\u00e9", u"x"}) {
      const TMLParser& parser = manager.Parser();
      seen.push_back(rtl::StringToUtf8(parser.GetCurrentTagAttrValueByName(name)) +
                     std::to_string(parser.GetCurrentTagAttrStrType(name)));
    }
  };
  manager.Parser().AddCallback(recorder.get());
  manager.Parser().Parse(kParseToEnd, TMLBufferProducer(u"<p \u00e9=1 e='2' ab=3 AB\u00c9=4>", u""));
  const std::vector<std::string> expected = {"1" + std::to_string(qtNone), "" + std::to_string(qtNone),
                                             "2" + std::to_string(qtSingle), "3" + std::to_string(qtNone),
                                             "" + std::to_string(qtNone), "" + std::to_string(qtNone)};
  EXPECT_EQ(std::vector<std::string>(seen.end() - 6, seen.end()), expected);
}

// The parser uses its element objects again only while nobody else holds
// them: what a caller keeps says what it said when it was reported.
class TKeeper : public rtl::TInterfaced<IWQEMLElementCallback> {
 public:
  void OnElement(rtl::TObject*, rtl::IInterface* Element, TTagType, Integer, Integer, bool&) override {
    Kept.emplace_back(Element);
  }
  void InvalidateElements() override {}
  std::vector<ComPtr<rtl::IInterface>> Kept;
};

TEST(MLParserTest, KeptElementsKeepWhatTheySaid) {
  TMLSymbolManager manager;
  auto keeper = rtl::MakeInterfaced<TKeeper>();
  manager.Parser().AddCallback(keeper.get());
  manager.Parser().Parse(kParseToEnd, TMLBufferProducer(u"one<x a=1>two<y b=2>three", u""));
  std::vector<String> said;
  for (const ComPtr<rtl::IInterface>& element : keeper->Kept) {
    if (auto text = element.Query<IWQEMLTextRun>()) said.push_back(text->GetText());
    if (auto tag = element.Query<IWQEMLTag>()) said.push_back(tag->GetName());
    if (auto attribute = element.Query<IWQEMLTagAttribute>()) said.push_back(attribute->GetName());
  }
  EXPECT_EQ(said, std::vector<String>({u"one", u"a", u"x", u"two", u"b", u"y", u"three"}));
}

// Says the name each tag and attribute element gives during its callback,
// holding none of them.
class TNamesSaid : public rtl::TInterfaced<IWQEMLElementCallback> {
 public:
  void OnElement(rtl::TObject*, rtl::IInterface* Element, TTagType, Integer, Integer, bool&) override {
    const ComPtr<rtl::IInterface> element(Element);
    if (auto tag = element.Query<IWQEMLTag>()) Said.push_back(tag->GetName());
    if (auto attribute = element.Query<IWQEMLTagAttribute>()) Said.push_back(attribute->GetName());
  }
  void InvalidateElements() override {}
  std::vector<String> Said;
};

// The one element object for names the schema does not know takes each
// name in turn, longer or shorter than the last, ASCII or not.
TEST(MLParserTest, AnElementOfAnUnknownNameSaysItsOwnName) {
  TMLSymbolManager manager;
  auto names = rtl::MakeInterfaced<TNamesSaid>();
  manager.Parser().AddCallback(names.get());
  manager.Parser().Parse(kParseToEnd,
                         TMLBufferProducer(u"<quor_whitespace quor_attrinfo=1 q \u00e9=2><q2\u00e9 x>", u""));
  EXPECT_EQ(names->Said,
            std::vector<String>({u"quor_attrinfo", u"q", u"\u00e9", u"quor_whitespace", u"x", u"q2\u00e9"}));
}

TEST(MLParserTest, ACallbackMayRemoveItselfDuringTheParse) {
  TMLSymbolManager manager;
  auto first = rtl::MakeInterfaced<TRecorder>(manager.Parser());
  auto second = rtl::MakeInterfaced<TRecorder>(manager.Parser());
  first->OnEach = [&](TTagType, bool&) { manager.Parser().RemoveCallback(first.get()); };
  manager.Parser().AddCallback(first.get());
  manager.Parser().AddCallback(second.get());
  manager.Parser().Parse(kParseToEnd, TMLBufferProducer(u"<a><b><c>", u""));
  EXPECT_EQ(first->Count, 1);
  EXPECT_EQ(second->Count, 3);
}

}  // namespace
}  // namespace markup
