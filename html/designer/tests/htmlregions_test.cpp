// The code editor's folding regions and error marks of an HTML module, read
// through the module's handler as the editor asks for them.
#include "html/designer/htmlregions.h"

#include <gtest/gtest.h>

#include "html/designer/htmlpalettecontexts.h"
#include "html/designer/options/htmldesigneroptions.h"
#include "html/designer/tests/designertesting.h"
#include "platform/rtl/scopeguard.h"
#include "platform/rtl/utf8.h"

namespace markdesk {
namespace {

using designertest::TDesignerHost;
using designertest::TDesignerSettingsRegistered;

struct TRegionSpan {
  Integer startLine, startIndex, stopLine, stopIndex;
  std::u16string name;
  bool operator==(const TRegionSpan&) const = default;
};

// The designer's settings started, with code folding as the user chose.
class TDesignerSettings {
 public:
  explicit TDesignerSettings(bool CodeFolding) { HTMLDesignerAddInOptions->DesignerCodeFolding->SetValue(CodeFolding); }

 private:
  const TDesignerSettingsRegistered registered_;
};

std::vector<TRegionSpan> RegionSpansOf(TDesignerHost& Host, const rtl::String& Name, std::string_view Page) {
  hostkit::TDocModule& doc = Host.Open(Name, Page);
  std::vector<TRegionSpan> spans;
  for (const hostkit::TWQERegion& r : TDesignerHost::Handler(doc).GetRegions(doc.FileName())) {
    EXPECT_EQ(r.RegionKind, hostkit::rkRegion);
    EXPECT_TRUE(r.Active);
    spans.push_back({r.Start.Line, r.Start.CharIndex, r.Stop.Line, r.Stop.CharIndex, r.Name});
  }
  return spans;
}

TEST(HtmlRegions, RegionsFollowTheElementsClosedAndTheComments) {
  struct TCase {
    const char* what;
    std::string page;
    std::vector<TRegionSpan> regions;
  };
  const std::string longLine(70000, 'x');
  const TCase cases[] = {
      {"element over lines", "<div>\n  text\n</div>", {{1, 5, 3, 0, u""}}},
      {"comment over lines", "<!-- one\ntwo -->", {{1, 0, 2, 7, u"注释"}}},
      {"unclosed p, br and img", "<p>a<br><img src=x>", {}},
      // "ä" and "世" are one code unit each, the emoji two.
      {"text before the region is counted in code units", "ä世😀<b>x</b>", {{1, 7, 1, 8, u""}}},
      {"close tag across unclosed elements", "<div><p><span>a</div>", {{1, 5, 1, 15, u""}}},
      {"letter case of the close tag", "<DIV>a</div>", {{1, 5, 1, 6, u""}}},
      {"end tag indented as far as its start tag ends", "<ul>\n    </ul>", {{1, 4, 2, 4, u""}}},
      {"a line past 65,535 characters", longLine + "<i>y</i>", {{1, 70003, 1, 70004, u""}}},
  };
  TDesignerHost host;
  const TDesignerSettings folding(true);
  Integer n = 0;
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(RegionSpansOf(host, rtl::Format(u"r%d.html", {n++}), c.page), c.regions);
  }
}

// The nearest open element of the name is closed; the unclosed ones stay
// open for a later close tag of theirs.
TEST(HtmlRegions, UnclosedElementsStayOpenForTheirOwnCloseTags) {
  TDesignerHost host;
  const TDesignerSettings folding(true);
  EXPECT_EQ(RegionSpansOf(host, u"nest.html", "<div><div><p>a</div>b</div>"),
            (std::vector<TRegionSpan>{{1, 5, 1, 21, u""}, {1, 10, 1, 14, u""}}));
}

// Many elements left open do not slow the close tags after them down: the
// page parses in one pass, and the list's end closes the list.
TEST(HtmlRegions, ManyUnclosedItemsStillCloseTheirList) {
  std::string page = "<ul>";
  for (int i = 0; i < 50000; ++i) page += "<li>item";
  page += "</ul>";
  TDesignerHost host;
  const TDesignerSettings folding(true);
  const auto spans = RegionSpansOf(host, u"list.html", page);
  ASSERT_EQ(spans.size(), 1u);
  EXPECT_EQ(spans[0].startIndex, 4);
  EXPECT_EQ(spans[0].stopIndex, static_cast<Integer>(page.size() - 5));
}

// A document type of another schema after a tag makes the parser start
// again: what it read before counts once.
TEST(HtmlRegions, AParserStartingAgainGivesEachRegionOnce) {
  TDesignerHost host;
  const TDesignerSettings folding(true);
  EXPECT_EQ(
      RegionSpansOf(host, u"again.html", "<b>x</b><!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.01//EN\">\n<div>\n</div>"),
      (std::vector<TRegionSpan>{{1, 3, 1, 4, u""}, {2, 5, 3, 0, u""}}));
}

// Folding is the user's choice, off until chosen; the error marks do not
// depend on it.
TEST(HtmlRegions, RegionsOnlyWhenTheUserFoldsCode) {
  TDesignerHost host;
  EXPECT_TRUE(RegionSpansOf(host, u"nosettings.html", "<div>\n</div>").empty());
  const TDesignerSettings folding(false);
  EXPECT_TRUE(RegionSpansOf(host, u"off.html", "<div>\n</div>").empty());
  HTMLDesignerAddInOptions->DesignerCodeFolding->SetValue(true);
  EXPECT_EQ(RegionSpansOf(host, u"on.html", "<div>\n</div>").size(), 1u);
}

// The package's unload takes the parser back: loaded again, it parses with
// a new one.
TEST(HtmlRegions, ThePackageLoadedAgainMakesTheParserAnew) {
  testing::TStartedUnits units(PackageUnits(), "HTMLRegions");
  HtmlRegionParser().MLSymbolManager().SetIsASPEnabled(true);
  units.Restart();
  EXPECT_FALSE(HtmlRegionParser().MLSymbolManager().GetIsASPEnabled());
}

class HtmlRegionErrors : public ::testing::Test {
 protected:
  hostkit::TWQEErrors ErrorsOf(const rtl::String& Name, std::string_view Page) {
    hostkit::TDocModule& doc = host.Open(Name, Page);
    return TDesignerHost::Handler(doc).GetErrors(doc.FileName());
  }

  TDesignerHost host;
  // Registered after the host's handlers are, and unregistered before.
  const TDesignerSettingsRegistered settings;
};

TEST_F(HtmlRegionErrors, ErrorsAreCappedByTheOption) {
  HTMLDesignerAddInOptions->DesignerMaxInsiteErrors->SetValue(3);
  std::string page = "<html><body>";
  for (int i = 0; i < 10; ++i) page += "</b>";
  EXPECT_EQ(ErrorsOf(u"ten.html", page + "</body></html>").size(), 3u);
}

// The module's error handler marks what the module handler finds.
TEST_F(HtmlRegionErrors, TheModulesErrorHandlerAnswersTheSameMarks) {
  hostkit::TDocModule& doc = host.Open(u"marks.html", "<html><body>\n</b></i></body></html>");
  THTMLModuleErrors* errors = nullptr;
  for (const auto& handler : doc.ModuleHandlers())
    if (auto* e = dynamic_cast<THTMLModuleErrors*>(handler.get())) errors = e;
  ASSERT_NE(errors, nullptr);
  const auto texts = [](const hostkit::TWQEErrors& Errors) {
    std::vector<String> result;
    for (const hostkit::TWQEError& e : Errors) result.push_back(e.Text);
    return result;
  };
  const std::vector<String> marks = texts(errors->GetErrors(doc.FileName()));
  EXPECT_EQ(marks.size(), 2u);
  EXPECT_EQ(marks, texts(TDesignerHost::Handler(doc).GetErrors(doc.FileName())));
}

// The error marks the close tag's name, after non-ASCII text counted in
// code units.
TEST_F(HtmlRegionErrors, AnErrorMarksTheTagAfterWideText) {
  const hostkit::TWQEErrors errors = ErrorsOf(u"wide.html", "<html><body>\n世😀</b></body></html>");
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].Text.find(u"</b>"), rtl::String::npos);
  EXPECT_EQ(errors[0].Start, (hostkit::TWQECharPos{4, 2}));
  EXPECT_EQ(errors[0].Stop, (hostkit::TWQECharPos{6, 2}));
}

TEST_F(HtmlRegionErrors, AStopOfTheParseIsOneError) {
  struct TCase {
    const char* page;
    const rtl::String text;
  };
  const TCase cases[] = {
      {"<html><body>\n</b><p title=\"open", sUnterminatedStringError},
      {"<html><body>\n</b><p title=x", sIncompleteTagError},
  };
  Integer n = 0;
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.page);
    const hostkit::TWQEErrors errors = ErrorsOf(rtl::Format(u"stop%d.html", {n++}), c.page);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].Text, c.text);
    EXPECT_EQ(errors[0].Start.CharIndex, 0);
    EXPECT_EQ(errors[0].Stop.CharIndex, 0);
  }
}

// Every mark names a place of the page, on a line of it: the parser
// starting again does not mark twice, and an end tag left out inside an
// element closed later is marked where it closed, not against the page.
TEST_F(HtmlRegionErrors, EachMarkNamesAPlaceOfThePageOnce) {
  struct TCase {
    const char* what;
    const char* page;
    std::u16string text;  // what the one mark says, in part
    Integer line;
  };
  const TCase cases[] = {
      {"a parser starting again", "<p foo=1>x</p><!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.01//EN\">\n<p>y</p>",
       u"'foo'", 1},
      {"an end tag left out inside an element closed later", "<html><body>\n<div><span>x</div></body></html>",
       u"</SPAN>", 2},
      {"an incomplete tag after the last element", "<p>x</p>\n\n<b", sIncompleteTagError, 3},
  };
  Integer n = 0;
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.what);
    const hostkit::TWQEErrors errors = ErrorsOf(rtl::Format(u"mark%d.html", {n++}), c.page);
    EXPECT_EQ(errors.size(), 1u);
    if (errors.empty()) continue;
    EXPECT_NE(errors[0].Text.find(c.text), rtl::String::npos);
    EXPECT_EQ(errors[0].Start.Line, c.line);
    EXPECT_EQ(errors[0].Stop.Line, c.line);
  }
}

TEST_F(HtmlRegionErrors, TheDesignViewActiveAnswersNothing) {
  hostkit::TDocModule& doc = host.Open(u"active.html", "<div>\n</div></b>");
  host.host.Palette().AddToolPaletteContext(sHTMLDesignerActiveContext);
  const rtl::TScopeExit off([&] { host.host.Palette().RemoveToolPaletteContext(sHTMLDesignerActiveContext); });
  EXPECT_TRUE(TDesignerHost::Handler(doc).GetRegions(doc.FileName()).empty());
  EXPECT_TRUE(TDesignerHost::Handler(doc).GetErrors(doc.FileName()).empty());
}

}  // namespace
}  // namespace markdesk
