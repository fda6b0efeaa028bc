// The Help 2 bridge over a fake Help 2 runtime: the URL and namespace
// helpers, the order of the index queries, the choice among found topics,
// Document Explorer's start and reuse, and the missing documentation.
#include "addins/help/htmlhelp2viewer.h"

#include "addins/help/helpideshim.h"
#include "addins/help/tests/helpfakes.h"
#include "platform/hostkit/addins/debugger.h"
#include "platform/hostkit/core/host.h"
#include "platform/hostkit/ide/desktop.h"
#include "platform/pantil/forms.h"

namespace helpbridge_test {
namespace {

using namespace htmlhelp2viewer;

// The filter expected for Marosk.Personality, which the fixture below sets before each test.
const String kWin32Filter = u"\"DocSet\"=\"Corvel\" AND \"DocSet\"=\"CorvelWin32\"";

// Names are matched with case: the lower-case spelling of a known personality gets no filter, just
// like the default one.
TEST(HelpIDEShimTest, FilterFollowsTheHelpPersonality) {
  const std::pair<const char16_t*, String> cases[] = {
      {u"Marosk.Personality", kWin32Filter},
      {u"Tarnwick.Personality", kWin32Filter},
      {u"MaroskDotNet.Personality", u"\"DocSet\"=\"Corvel\" AND \"DocSet\"=\"CorvelNET\""},
      {u"CSharp.Personality", u"\"DocSet\"=\"Corvel\" AND \"DocSet\"=\"CorvelNET\""},
      {u"marosk.personality", u""},
      {u"Default.Personality", u""},
  };
  for (const auto& [personality, filter] : cases)
    EXPECT_EQ(helpideshim::GetFilterFromPersonality(personality), filter) << rtl::StringToUtf8(personality);
  EXPECT_EQ(helpideshim::GetHelpIntroPage(), u"ms-help://ondrelle.rs_tq7/wyk/What's_New.html");
}

// Two settings switch the two destinations separately, and both are on here. Their values differ
// in case on purpose, since either spelling has to count as true.
TEST(HelpIDEShimTest, TraceLinesGoWhereTheSettingsSayOnly) {
  hostkit::THost host;
  std::vector<String> debugLines;
  // The output hook is global, so the earlier one is kept and put back at the end; the lambda
  // refers to a local list.
  const auto previous = std::exchange(hostkit::DebugOutput, [&](const String& Line) { debugLines.push_back(Line); });
  hostkit::IDEIniFile().WriteString(helpideshim::sHelpSection, helpideshim::sHtmlHelp2Debug, u"true");
  hostkit::IDEIniFile().WriteString(helpideshim::sHelpSection, helpideshim::sHtmlHelp2Message, u"TRUE");
  helpideshim::RegisterHelpShim();
  helpideshim::Trace(u"topic %d", {7});
  helpideshim::Trace(u"done");
  helpideshim::UnregisterHelpShim();
  // Neither expected list has this line, so unregistering must stop both destinations even though
  // the settings still say true.
  helpideshim::Trace(u"after");
  hostkit::IDEIniFile().EraseSection(helpideshim::sHelpSection);
  hostkit::DebugOutput = previous;
  EXPECT_EQ(debugLines, (std::vector<String>{u"HELP2: topic 7", u"HELP2: done"}));
  EXPECT_EQ(host.Messages().LinesOf(u"Help Viewer"), (std::vector<String>{u"[Help2] topic 7", u"[Help2] done"}));
}

TEST(HelpURLTest, NamespacesAndCollectionsOfURLs) {
  EXPECT_EQ(ExtractNameSpace(u"ms-help://abc/x/y.htm"), u"abc");
  EXPECT_EQ(ExtractCollection(u"ms-help://abc/x/y.htm"), u"ms-help://abc");
  EXPECT_EQ(ExtractNameSpace(u"ms-help://abcdef"), u"abcdef");
  EXPECT_EQ(ExtractNameSpace(u"ms-help://"), u"");
  EXPECT_EQ(ExtractNameSpace(u"ms-help:/a"), u"");
  EXPECT_EQ(NameSpaceToCollection(u"abc"), u"ms-help://abc");
}

// The settings and the help personality are global, so they are reset on both sides of each test.
// Viewers are made in the test bodies and so are destroyed before the fake runtime they use.
class HelpViewerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    hostkit::IDEIniFile().EraseSection(u"Help");
    hostkit::SetHelpPersonality(u"Marosk.Personality");
  }
  void TearDown() override {
    hostkit::SetHelpPersonality(u"");
    hostkit::IDEIniFile().EraseSection(u"Help");
  }

  // The explorer's calls other than starting it.
  std::vector<String> Shown() const {
    // Reads the current explorer without checking for one, so a request must have started it
    // first.
    std::vector<String> shown;
    for (const String& call : help2_.explorer->calls)
      if (!call.starts_with(u"SetCollection")) shown.push_back(call);
    return shown;
  }

  testing::ApplicationScope app_;
  // Pinned so that the wait after setting a collection takes no real time and can be measured
  // exactly.
  testing::PinnedClock clock_{45000.0};
  FakeHelp2 help2_;
  Boxes boxes_;
};

// NameSpaceExists wants the whole name, while FindNameSpace takes a part of it and returns the
// name as registered. An empty part finds nothing, though it is contained in every name.
TEST_F(HelpViewerTest, NamespacesAreFoundIgnoringCase) {
  EXPECT_TRUE(NameSpaceExists(u"ondrelle.RS_TQ7"));
  EXPECT_FALSE(NameSpaceExists(u"  "));
  EXPECT_FALSE(NameSpaceExists(u"ondrelle"));
  String name;
  EXPECT_TRUE(FindNameSpace(u"RS_T", name));
  EXPECT_EQ(name, u"ONDRELLE.rs_tq7");
  EXPECT_FALSE(FindNameSpace(u"", name));
  EXPECT_TRUE(IsHelpInstalled());
  EXPECT_TRUE(boxes_.errors.empty());
}

// With no list for any query, each request runs through all its attempts. 1234 makes four: the
// kvw5: form and the plain one under the personality's filter, then both again without a filter.
// TForm is not a number, so it makes two.
TEST_F(HelpViewerTest, DigitKeywordsTryTheContextLinkFirstWithAndWithoutFilter) {
  THTMLHelp2Viewer viewer;
  help2_.noListAtAll = true;
  EXPECT_THROW(viewer.ShowHelp(u"1234"), EKeyWordNotFoundException);
  const String index = u"!DefaultContextWindowIndex";
  EXPECT_EQ(help2_.queries, (std::vector<Query>{{u"kvw5:1234", index, kWin32Filter},
                                                {u"1234", index, kWin32Filter},
                                                {u"kvw5:1234", index, u""},
                                                {u"1234", index, u""}}));

  help2_.queries.clear();
  // Caught by hand because the message is checked as well as the type.
  try {
    viewer.ShowHelp(u"TForm");
    FAIL();
  } catch (const EKeyWordNotFoundException& e) {
    EXPECT_EQ(e.Message, u"没有关键字\"TForm\"的帮助在\"ondrelle.rs_tq7\"集合中。");
  }
  EXPECT_EQ(help2_.queries, (std::vector<Query>{{u"TForm", index, kWin32Filter}, {u"TForm", index, u""}}));
  // An empty keyword is refused with the general help exception.
  EXPECT_THROW(viewer.ShowHelp(u""), EHelpSystemException);
}

// Here the queries return empty lists instead of none, so ShowHelp does not throw and the message
// is only traced. The keyword is already inside that message; formatting it once more would take
// its %d for a placeholder with no argument.
TEST_F(HelpViewerTest, AKeywordWithAPercentSignIsTracedAsItStands) {
  hostkit::IDEIniFile().WriteString(u"Help", u"HtmlHelp2Debug", u"true");
  helpideshim::RegisterHelpShim();
  std::vector<String> trace;
  hostkit::DebugOutput = [&](const String& Text) { trace.push_back(Text); };
  THTMLHelp2Viewer viewer;
  EXPECT_NO_THROW(viewer.ShowHelp(u"100%d"));
  // The lambda refers to the local trace list, so the hook must be cleared before the test
  // returns.
  hostkit::DebugOutput = nullptr;
  helpideshim::UnregisterHelpShim();
  ASSERT_FALSE(trace.empty());
  EXPECT_EQ(trace.back(), u"HELP2: 没有关键字\"100%d\"的帮助在\"ondrelle.rs_tq7\"集合中。 [2]");
}

TEST_F(HelpViewerTest, AnyOtherPersonalityQueriesWithoutFilter) {
  hostkit::SetHelpPersonality(u"Default.Personality");
  THTMLHelp2Viewer viewer;
  help2_.Answer(u"TForm", {{u"TForm", u"ms-help://ondrelle.rs_tq7/TForm.htm", u"Corvel VCL", 0}});
  viewer.ShowHelp(u"TForm");
  // The first query already finds the topic, so no further one follows.
  EXPECT_EQ(help2_.queries.size(), 1u);
  EXPECT_EQ(help2_.queries[0].Filter, u"");
}

TEST_F(HelpViewerTest, OneTopicIsShownAtOnceSeveralAreChosenFrom) {
  THTMLHelp2Viewer viewer;
  // Answered only without a filter, so 42 is found on the third attempt, after kvw5:42 and 42 have
  // both come back empty under the filter.
  help2_.Answer(u"kvw5:42", {{u"Forty-two", u"ms-help://ondrelle.rs_tq7/42.htm", u"Corvel", 0}}, u"");
  // The product's topic is deliberately listed second, so that choosing the first row shows
  // whether the dialog has sorted it to the top.
  help2_.Answer(u"TList",
                {{u"TList class", u"ms-help://x/list.htm", u"Other library", 0},
                 {u"TList", u"ms-help://ondrelle.rs_tq7/TList.htm", u"Corvel RTL", 0}},
                kWin32Filter);
  viewer.ShowHelp(u"42");
  EXPECT_EQ(Shown(), (std::vector<String>{u"Display ms-help://ondrelle.rs_tq7/42.htm",
                                          u"Sync ms-help://ondrelle.rs_tq7/42.htm"}));

  help2_.explorer->calls.clear();
  viewer.ShowHelp(u"TList");  // the dialog is cancelled
  EXPECT_TRUE(Shown().empty());

  // Enter goes straight to the list's key handler, and that is what picks the topic; the function
  // itself names no modal result.
  boxes_.OnTopics = [](topicsfound::TFormTopicsFound& Form) {
    // The product's topic was sorted first and is selected.
    rtl::Word enter = pantil::VK_RETURN;
    Form.ListViewTopicsKeyDown(&Form, enter, {});
    return pantil::mrNone;
  };
  viewer.ShowHelp(u"TList");
  EXPECT_EQ(Shown(), (std::vector<String>{u"Display ms-help://ondrelle.rs_tq7/TList.htm",
                                          u"Sync ms-help://ondrelle.rs_tq7/TList.htm"}));
  // The cursor must be back to normal after shown and cancelled requests alike.
  EXPECT_EQ(pantil::Screen->Cursor(), pantil::crDefault);
}

// Each keyword is answered in one index only, so HelpIndex shows which one matched.
TEST_F(HelpViewerTest, UnderstandsKeywordKeepsTheIndexThatAnswered) {
  THTMLHelp2Viewer viewer;
  help2_.Answer(u"kvw5:7", {{u"Seven", u"u7", u"", 0}}, u"", u"!DefaultKeywordIndex");
  help2_.Answer(u"Move", {{u"Move", u"um", u"", 0}}, u"", u"!DefaultAssociativeIndex");
  EXPECT_TRUE(viewer.UnderstandsKeyword(u"7"));
  EXPECT_EQ(viewer.HelpIndex(), hiKIndex);
  EXPECT_TRUE(viewer.UnderstandsKeyword(u"Move"));
  EXPECT_EQ(viewer.HelpIndex(), hiAIndex);
  EXPECT_FALSE(viewer.UnderstandsKeyword(u"Nothing"));
  // A failed lookup leaves the index of the last success in place: still the one that answered
  // Move.
  EXPECT_EQ(viewer.HelpIndex(), hiAIndex);

  // The URL is available only from the associative index, which is the one kept from the lookup of
  // Move.
  const auto urls = viewer.GetHelpStrings(u"Move");
  ASSERT_TRUE(urls);
  // Each line of the list ends in a line break, the last one too.
  EXPECT_EQ(urls->Text(), u"um\r\n");
  // Context 7 is understood although the name passed with it is not a registered namespace.
  EXPECT_TRUE(viewer.UnderstandsContext(7, u"unknown.namespace"));
}

// Each of the five requests puts up one error box, hence five equal messages. They differ in how
// they end: UnderstandsKeyword aborts, while the others return, with null or false where they have
// a result.
TEST_F(HelpViewerTest, WithoutTheNamespaceEveryRequestSaysSoAndShowsNothing) {
  help2_.namespaces = {u"other.help"};
  THTMLHelp2Viewer viewer;
  viewer.ShowHelp(u"TForm");
  viewer.ShowTableOfContents();
  EXPECT_THROW(viewer.UnderstandsKeyword(u"TForm"), rtl::EAbort);
  EXPECT_EQ(GetHelpStringsEx(u"TForm", u"ondrelle.rs_tq7", hiFIndex), nullptr);
  EXPECT_FALSE(CanShowALinkEx(u"TForm", u"ondrelle.rs_tq7", hiFIndex));
  EXPECT_EQ(boxes_.errors, std::vector<String>(5, u"Corvel的帮助命名空间没定义。请重新安装Corvel的文档。"));
  // The namespace is checked before anything is started or queried.
  EXPECT_EQ(help2_.explorer, nullptr);
  EXPECT_TRUE(help2_.queries.empty());
}

TEST_F(HelpViewerTest, DocumentExplorerIsStartedOnceAndReusedWhileItAnswers) {
  // The first class identifier now has a server, but its file does not exist, so the viewer must
  // pass it over for the second, whose file the fake wrote.
  help2_.servers[0] = u"\"/nonexistent/dexplore.exe\"";
  hostkit::IDEIniFile().WriteString(u"Help", u"HtmlHelp2Debug", u"true");
  helpideshim::RegisterHelpShim();
  std::vector<String> trace;
  hostkit::DebugOutput = [&](const String& Text) { trace.push_back(Text); };

  THTMLHelp2Viewer viewer;
  EXPECT_TRUE(viewer.DocExplorerInstalled());
  EXPECT_EQ(viewer.DocExplorerGuid(), kDocExplorerClasses[1]);
  const rtl::Cardinal start = rtl::GetTickCount();
  viewer.ShowTableOfContents();
  // Setting the collection is followed by a wait of one second, which the pinned clock shows as
  // exactly 1000 ticks.
  EXPECT_EQ(rtl::GetTickCount() - start, 1000u);
  ASSERT_TRUE(help2_.explorer);
  EXPECT_EQ(help2_.explorer->helpOwner, static_cast<hostkit::IVsHelpOwner*>(&viewer));
  EXPECT_EQ(help2_.explorer->calls, (std::vector<String>{u"SetCollection ms-help://ondrelle.rs_tq7 ", u"Contents"}));
  EXPECT_EQ(trace, (std::vector<String>{u"HELP2: CoCreateInstance DExplorer"}));

  // Another collection is set back; a dead explorer is made again.
  help2_.explorer->collection = u"ms-help://other.help";
  // The same explorer is kept, but its collection has to be set again and that costs a second
  // wait: 2000 ticks since the start.
  viewer.ShowIndex(u"");
  EXPECT_EQ(rtl::GetTickCount() - start, 2000u);
  help2_.explorer->dead = true;
  // Holding the old explorer keeps its memory in use, so the new one cannot get the same address
  // and make the comparison below fail by chance.
  const auto first = help2_.explorer;
  viewer.ShowSearch(u"text");
  EXPECT_NE(help2_.explorer, first);
  // One creation for the table of contents and one after the explorer died; the index request in
  // between created none.
  EXPECT_EQ(help2_.createdClasses.size(), 2u);
  EXPECT_EQ(help2_.explorer->calls.back(), u"Search");

  // The explorer is told to close before the viewer drops it, so nothing is left to return
  // afterwards.
  viewer.SoftShutDown();
  EXPECT_EQ(help2_.explorer->calls.back(), u"Close");
  EXPECT_EQ(viewer.GetCurrentHelpObject(), nullptr);
  hostkit::DebugOutput = nullptr;
  helpideshim::UnregisterHelpShim();
}

// The server's file is still found here and only the creation fails, so the error comes from the
// start of the explorer and not from the check for its installation.
TEST_F(HelpViewerTest, WithoutDocumentExplorerItsMessageIsShown) {
  help2_.canCreate = false;
  THTMLHelp2Viewer viewer;
  viewer.ShowTableOfContents();
  EXPECT_EQ(boxes_.errors,
            (std::vector<String>{u"未安装Microsoft Document Explorer,帮助系统将不起作用。请重新安装我们的文档。"}));
  // The call reports true although nothing could be shown, and the failed start puts up a second
  // box.
  EXPECT_TRUE(viewer.CallWinHelp(0, u"", 257, 0));
  EXPECT_EQ(boxes_.errors.size(), 2u);
}

// A context is shown through its kvw5: keyword, so 13756 becomes kvw5:13756. Neither way syncs the
// contents, unlike ShowHelp with a single topic.
TEST_F(HelpViewerTest, TopicsAndContextsAreDisplayed) {
  THTMLHelp2Viewer viewer;
  EXPECT_THROW(viewer.DisplayTopic(u""), EHelpSystemException);
  viewer.DisplayTopic(u"ms-help://ondrelle.rs_tq7/a.htm");
  viewer.DisplayHelpByContext(13756, u"");
  EXPECT_EQ(Shown(), (std::vector<String>{u"Display ms-help://ondrelle.rs_tq7/a.htm", u"DisplayKeyword kvw5:13756"}));
}

// The first read finds no setting, returns the built-in text and stores it. From then on the
// stored value decides, so a changed one is returned as it is.
TEST_F(HelpViewerTest, TheDefaultKeywordIsWrittenWhenNoneIsSet) {
  EXPECT_EQ(GetDefaultKeyword(), u"主体未找到");
  EXPECT_EQ(hostkit::IDEIniFile().ReadString(u"Help", u"HtmlHelp2DefaultKeyword", u""), u"主体未找到");
  hostkit::IDEIniFile().WriteString(u"Help", u"HtmlHelp2DefaultKeyword", u"Overview");
  EXPECT_EQ(GetDefaultKeyword(), u"Overview");
}

}  // namespace
}  // namespace helpbridge_test
