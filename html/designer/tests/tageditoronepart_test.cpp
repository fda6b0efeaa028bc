// A key typed in the body's text inside one of its top-level elements
// rebuilds that element alone, the first key after the body is shown too:
// the page, and the error marks of the pause that follows, come out as the
// whole text put in would leave them, and the other elements stay the very
// ones the page had.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

#include "html/designer/htmltageditor.h"
#include "html/designer/tests/tageditortesting.h"
#include "platform/pantil/forms.h"
#include "platform/rtl/utf8.h"
#include "testing/answerer.h"
#include "testing/processortime.h"

namespace markdesk {
namespace {

// A page in a browser with the tag editor on its body; loaded as the Design
// view loads it, or as it stands.
struct TBodyInTagEditor {
  explicit TBodyInTagEditor(const std::string& Body, bool Designed = true) {
    const std::string page = "<html><body>" + Body + "</body></html>";
    browser.LoadFromString(Designed ? tageditortest::DesignedPage(page) : rtl::Utf8ToString(page));
    panel.DesignerChanged(browser.GetActiveDocument()->Body());
  }
  browser::Element& Body() { return *browser.GetActiveDocument()->Body(); }
  std::string BodyHTML() { return rtl::StringToUtf8(Body().innerHTML()); }
  std::vector<browser::Element*> Elements() {
    std::vector<browser::Element*> elements;
    for (std::size_t i = 0; i < Body().ChildCount(); ++i)
      if (browser::Element* e = Body().Child(i)->AsElement()) elements.push_back(e);
    return elements;
  }
  std::vector<std::string> Marks() {
    pantil::Application->AdvanceTime(kErrorParserInterval);
    std::vector<std::string> marks;
    for (const hostkit::TWQEError& e : panel.ErrorMarks()) {
      marks.push_back(rtl::StringToUtf8(e.Text) + " @" + std::to_string(e.Start.Line) + ":" +
                      std::to_string(e.Start.CharIndex) + "-" + std::to_string(e.Stop.CharIndex));
    }
    std::sort(marks.begin(), marks.end());
    return marks;
  }

  browser::TWebBrowserEx browser{nullptr};
  TTagEditorPanel panel{browser, u"page.htm"};
};

// The page after the key and the marks of the pause after it; whether the
// elements the key left alone stayed the page's own.
struct TKeyOutcome {
  std::string body;
  std::vector<std::string> marks;
  bool othersKept = false;
};

// Text with the first From after Near turned into To.
std::string Edited(std::string Text, const std::string& Near, const std::string& From, const std::string& To) {
  const std::size_t at = Text.find(From, Text.find(Near));
  if (at == std::string::npos) throw std::runtime_error("no " + From + " in " + Text);
  return Text.replace(at, From.size(), To);
}

using TKeys = std::vector<std::array<std::string, 3>>;

// Keys typed one after another with the tag editor on the body.
TKeyOutcome TypeKeys(const std::string& Body, const TKeys& Keys, bool Designed) {
  TBodyInTagEditor page(Body, Designed);
  std::vector<browser::Element*> before;
  std::size_t edited = 0;
  for (const auto& [near, from, to] : Keys) {
    before = page.Elements();
    const std::string text = Edited(page.panel.Text(), near, from, to);
    // The top-level element the key falls in: the how many-th whose start
    // tag begins a line before it.
    edited = 0;
    for (std::size_t at = text.find("\n<"); at < text.find(near); at = text.find("\n<", at + 1))
      if (text[at + 2] != '/') ++edited;
    page.panel.TagEditorChange(text);
    EXPECT_EQ(page.panel.Message(), u"") << text;
  }
  // What the last key left alone.
  TKeyOutcome outcome{page.BodyHTML(), page.Marks(), false};
  const std::vector<browser::Element*> after = page.Elements();
  outcome.othersKept = after.size() == before.size();
  for (std::size_t i = 0; outcome.othersKept && i < after.size(); ++i)
    if (i != edited) outcome.othersKept = after[i] == before[i];
  return outcome;
}

// The text the keys leave, put in whole: typed at once behind a line break
// added at its end, and that line break taken away, each key outside any
// element.
TKeyOutcome TypeWholeText(const std::string& Body, const TKeys& Keys, bool Designed) {
  TBodyInTagEditor page(Body, Designed);
  std::string text = page.panel.Text();
  for (const auto& [near, from, to] : Keys) text = Edited(text, near, from, to);
  page.panel.TagEditorChange(text + "\n");
  page.panel.TagEditorChange(text);
  EXPECT_EQ(page.panel.Message(), u"") << text;
  return {page.BodyHTML(), page.Marks(), false};
}

TEST(TagEditorOnePart, AKeyInsideOneElementLeavesThePageAsTheWholeTextWould) {
  testing::ApplicationScope app;
  const std::string blocks =
      "<div id=\"a\" class=\"k\"><p>one</p></div>\n"
      "<div id=\"b\"><p>two <b>bold</b></p><br></div>\n"
      "<div id=\"c\"><table><tr><td>cell</td></tr></table></div>\n"
      "<p id=\"d\">four</p>\n";
  const std::string marked =
      "<div id=\"a\"><p>one</p><bogus>x</bogus></div>\n"
      "<div id=\"b\"><p>two</p></div>\n"
      "<div id=\"c\"><span>three</span><blink>y</blink></div>\n";
  const std::string twice = "<div id=\"a\"><p>one</p></div>\n<div id=\"b\"><p>two</p></div>\n<p id=\"a\">three</p>\n";
  const std::array<std::string, 3> inA{"id=\"a\"", "one", "One"}, inB{"id=\"b\"", "two", "Two"};
  struct Case {
    const char* name;
    std::string body;
    TKeys keys;
    bool othersKept;
    // Loaded as the Design view loads it; else the body holds other
    // markup than its text puts in.
    bool designed = true;
  } cases[] = {
      {"the first key after the body is shown", blocks, {inA}, true},
      {"the first key in a body the text reads otherwise", blocks, {inA}, false, false},
      {"the next key in that body", blocks, {inA, inB}, true, false},
      {"a letter in a paragraph, typed and taken back",
       blocks,
       {inA, {"id=\"b\"", "two", "twox"}, {"id=\"b\"", "twox", "two"}, {"id=\"b\"", "two", "tw"}},
       true},
      {"an attribute of the element itself",
       blocks,
       {inA, {"<div id=\"c\"", "<div id=\"c\"", "<div id=\"c\" title=\"t\""}},
       true},
      {"markup typed inside a cell", blocks, {inA, {"id=\"c\"", "cell", "ce<i>l</i>l"}}, true},
      {"warnings inside the element, before and after it",
       marked,
       {{"id=\"c\"", "three", "Three"},
        {"id=\"b\"", "two", "t<bogus>w</bogus>o"},
        {"id=\"b\"", "t<bogus>", "tt<bogus>"}},
       true},
      {"a new ID no other element holds", blocks, {inA, {"id=\"b\"", "<p>", "<p id=\"e\">"}}, true},
      {"an ID another element holds", blocks, {inA, {"id=\"b\"", "<p>", "<p id=\"a\">"}}, false},
      {"an ID held twice given up", twice, {inB, {"id=\"a\"", "id=\"a\"", "id=\"z\""}}, false},
      {"a key in an element whose ID another holds", twice, {inB, {"id=\"a\"", "one", "on"}}, false},
      {"an end tag that ends the element early", blocks, {inA, {"id=\"b\"", "<br>", "</div><div><br>"}}, false},
      {"a text that becomes two elements", blocks, {inA, {"id=\"d\"", "four", "fo</p><p>ur"}}, false},
      {"a letter outside any element", blocks, {inA, {"id=\"b\"", "\n<div id=\"c\"", "\nx<div id=\"c\""}}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const TKeyOutcome whole = TypeWholeText(c.body, c.keys, c.designed);
    const TKeyOutcome typed = TypeKeys(c.body, c.keys, c.designed);
    EXPECT_EQ(typed.othersKept, c.othersKept);
    EXPECT_EQ(typed.body, whole.body);
    EXPECT_EQ(typed.marks, whole.marks);
  }
}

// Blocks of markup up to Size bytes.
std::string Blocks(std::size_t Size) {
  std::string body;
  for (int i = 0; body.size() < Size; ++i)
    body += "<div id=\"i" + std::to_string(i) + "\"><p>Some <b>bold</b> text on a line</p><br></div>\n";
  return body;
}

// The least processor time of a key typed in a paragraph half way down the
// body's text: the first after the body is shown, each on a page of its
// own, and the keys after it.
struct TKeyTimes {
  std::int64_t first = INT64_MAX;
  std::int64_t next = 0;
};
TKeyTimes KeyTimes(const std::string& Body) {
  TKeyTimes times;
  for (int round = 0; round < 3; ++round) {
    TBodyInTagEditor page(Body);
    std::string text = page.panel.Text();
    const std::size_t at = text.find("on a line", text.size() / 2);
    text.insert(at, 1, 'x');
    times.first = std::min(times.first, ::testing::ThreadProcessorTime([&] { page.panel.TagEditorChange(text); }));
    if (round > 0) continue;
    bool typed = true;
    times.next = ::testing::ThreadProcessorTime(
        [&] {
          typed ? text.erase(at, 1) : text.insert(at, 1, 'x');
          typed = !typed;
          page.panel.TagEditorChange(text);
        },
        5);
  }
  return times;
}

// A key, the first after the body is shown too, grows with the page no
// faster than the page, and costs less than loading it.
TEST(TagEditorOnePart, AKeyInsideOneElementCostsLessThanLoadingThePage) {
  testing::ApplicationScope app;
  const std::string large = Blocks(100000);
  const TKeyTimes small = KeyTimes(Blocks(10000));
  const TKeyTimes keys = KeyTimes(large);
  const String page = tageditortest::DesignedPage("<html><body>" + large + "</body></html>");
  const std::int64_t load = ::testing::ThreadProcessorTime(
      [&] {
        browser::TWebBrowserEx browser(nullptr);
        browser.LoadFromString(page);
      },
      3);
  EXPECT_LT(keys.first, small.first * ::testing::kTenfoldLinearGrowth);
  EXPECT_LT(keys.next, small.next * ::testing::kTenfoldLinearGrowth);
  EXPECT_LT(keys.first, load);
  EXPECT_LT(keys.next, load);
}

}  // namespace
}  // namespace markdesk
