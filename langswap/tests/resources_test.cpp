/*
 * Checks the data the switcher carries: its texts, string table, two switch scripts and window
 * style. The scripts are not run; their bytes are taken from the resources, decoded from GBK and
 * searched as text, with Matching collecting the parts that are then counted or compared. The
 * style tests do run the real code, first with the carried data and then with damaged data
 * registered in its place.
 */
#include <zlib.h>

#include <fstream>
#include <regex>
#include <sstream>

#include "langswap/langswapstyle.h"
#include "langswap/tests/langswapfixture.h"
#include "platform/rtl/utf8.h"
#include "platform/win/codepages.h"

namespace langswap::test {
namespace {

using ResourcesTest = LangswapTest;

std::string Carried(const rtl::String& name) {
  const auto bytes = ResourceBytes(win::RT_RCDATA, name);
  return std::string(bytes.begin(), bytes.end());
}

// Binary mode keeps the line ends as stored. A file that cannot be opened gives an empty string,
// so the comparison in the test fails instead of the read.
std::string Source(const char* file) {
  std::ifstream in(std::string(LANGSWAP_RES_DIR) + "/" + file, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// The carried texts are GBK with CR LF line ends, and read back as their
// sources.
TEST_F(ResourcesTest, CarriedTextsAreGbkWithCrLf) {
  const struct {
    const char16_t* Name;
    const char* Source;
  } texts[] = {{u"CHSDemo", "chsdemo.cmd"}, {u"ENDemo", "endemo.cmd"}, {u"ThkDemo", "thkdemo.txt"}};
  for (const auto& t : texts) {
    SCOPED_TRACE(rtl::StringToUtf8(t.Name));
    const std::string bytes = Carried(t.Name);
    // Searching the raw bytes works because neither CR nor LF can be the second byte of a GBK
    // character.
    EXPECT_EQ(std::regex_search(bytes, std::regex("[^\r]\n")), false);
    const rtl::String text = win::AnsiToString(bytes, kCarriedCodePage);
    EXPECT_EQ(text.find(u'\uFFFD'), rtl::String::npos);
    rtl::String lf = text;
    // Only the carried copy loses its CRs, so the source file must itself have plain LF line ends
    // to compare equal.
    std::erase(lf, u'\r');
    EXPECT_EQ(rtl::StringToUtf8(lf), Source(t.Source));
  }
}

TEST_F(ResourcesTest, TheStringTableHoldsTheTexts) {
  EXPECT_EQ(LoadStr(sTitle), u" langswap");
  EXPECT_EQ(LoadStr(sHostKey), u"Software\\Ondrelle\\KVW\\9.0\\");
  EXPECT_EQ(LoadStr(sSwitchRunning), u"正在%s,请稍候......");
}

// Returns the first capture group of each match, in text order. The pattern must contain a group,
// or each entry would be an empty string.
std::vector<std::string> Matching(const std::string& text, const std::string& pattern) {
  std::vector<std::string> found;
  // The iterator keeps a pointer to the expression, so it has to be a named object that lives
  // through the loop.
  const std::regex re(pattern);
  for (auto it = std::sregex_iterator(text.begin(), text.end(), re); it != std::sregex_iterator(); ++it)
    found.push_back((*it)[1].str());
  return found;
}

// The scripts are command-interpreter scripts for the host's system: they
// are checked as text here.
TEST_F(ResourcesTest, TheScriptsDoTheirStepsAndEndWithTheMarker) {
  const struct {
    const char16_t* Name;
    const char* WrongState;
    const char* Gac;
    const char* From;
    const char* To;
  } scripts[] = {
      {u"CHSDemo", "if exist \"%Oldbin%\\EN\\\" (\r\n  echo [执行错误]：当前使用的是汉化版，请还原英文版再切换！。",
       "/uf", "EN", "CHS"},
      {u"ENDemo", "if not exist \"%Oldbin%\\EN\\\" (\r\n  echo [执行错误]：当前使用的是英文版！。", "/if", "CHS", "EN"},
  };
  // Kept outside the loop so that the two scripts' lists can be compared once both are filled.
  std::vector<std::string> assemblies[2];
  for (std::size_t i = 0; i < 2; ++i) {
    const auto& s = scripts[i];
    SCOPED_TRACE(rtl::StringToUtf8(s.Name));
    const std::string text = rtl::StringToUtf8(win::AnsiToString(Carried(s.Name), kCarriedCodePage));
    // With a start position of 0, rfind can match only at the very beginning.
    EXPECT_EQ(text.rfind("@echo off\r\n", 0), 0u);
    EXPECT_NE(text.find(s.WrongState), std::string::npos);
    // The group takes the path after the folder: "%Oldbin%\X.dll" yields X.dll.
    assemblies[i] = Matching(text, std::string("gacutil\\.exe ") + s.Gac + " \"%Oldbin%\\\\([^\"]+)\"");
    EXPECT_EQ(assemblies[i].size(), 22u);
    // Counts calls with any switch. Together with the check above, this shows that none uses a
    // different one: a 23rd call with the wrong switch would leave the first count at 22 but make
    // this one 23.
    EXPECT_EQ(Matching(text, "gacutil\\.exe (/\\w+)").size(), 22u);
    EXPECT_NE(text.find(std::string("call :SetHostLocale ") + s.From + " " + s.To + "\r\necho 已完成。\r\n"),
              std::string::npos);
    // A second occurrence could report completion from a path that skipped the steps.
    EXPECT_EQ(Matching(text, "(已完成)").size(), 1u);
  }
  // Vector equality also covers order: one script must remove exactly what the other installs, in
  // the same sequence.
  EXPECT_EQ(assemblies[0], assemblies[1]);
}

// Only the host's own locale value changes: no export of the whole key
// rewritten with delayed expansion (which mangles values holding "!" and
// changes other programs' values), no temporary files, no import.
TEST_F(ResourcesTest, TheScriptsChangeOnlyTheHostsOwnLocaleValue) {
  for (const char16_t* name : {u"CHSDemo", u"ENDemo"}) {
    SCOPED_TRACE(rtl::StringToUtf8(name));
    const std::string text = rtl::StringToUtf8(win::AnsiToString(Carried(name), kCarriedCodePage));
    EXPECT_EQ(text.find("enabledelayedexpansion"), std::string::npos);
    EXPECT_EQ(text.find("regedit"), std::string::npos);
    EXPECT_EQ(text.find("/e "), std::string::npos);
    EXPECT_EQ(text.find(".reg"), std::string::npos);
    EXPECT_NE(text.find("set \"Host=%Root%\\bin\\kvw.exe\""), std::string::npos);
    // The text still has its CRs, so the group stops at the line end. Comparing with a one-element
    // list also proves there is no second REG ADD.
    EXPECT_EQ(Matching(text, "(REG ADD [^\r]*)"),
              std::vector<std::string>{"REG ADD \"%Locales%\" /v \"%Host%\" /t REG_SZ /d \"%2\" /f >nul"});
    EXPECT_NE(text.find("if /i \"%Current%\"==\"%1\" REG ADD"), std::string::npos);
  }
}

TEST_F(ResourcesTest, TheCarriedStyleInflatesAndApplies) {
  ApplyCarriedStyle();
  EXPECT_EQ(ActiveStyleName(), u"Granite Dusk");
  EXPECT_TRUE(Boxes().empty());
}

TEST_F(ResourcesTest, ADamagedStyleShowsTheErrorBox) {
  struct TCase {
    const char* Name;
    std::string Bytes;
    String Message;
  };
  // compress takes the buffer's capacity in size and puts the length written there, which is why
  // the string is cut down afterwards.
  auto packed = [](const std::string& text) {
    uLongf size = compressBound(text.size());
    std::string out(size, '\0');
    compress(reinterpret_cast<Bytef*>(out.data()), &size, reinterpret_cast<const Bytef*>(text.data()), text.size());
    out.resize(size);
    return out;
  };
  const TCase cases[] = {
      {"not compressed", "[Style]\nName=Granite Dusk\n", u"The style's data are damaged."},
      {"no style file", packed("Name=Granite Dusk\n"), u"The style's data are damaged."},
      {"another style", packed("[Style]\nName=Other\n"), u"Style 'Granite Dusk' not found."},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    boxes_.clear();
    win::RegisterModuleResource(HInstance, kStyleType, kStyleName,
                                std::vector<win::BYTE>(c.Bytes.begin(), c.Bytes.end()));
    // The same damaged data go through both entry points. The single box expected below shows that
    // SetStyleFromResource only throws, while ApplyCarriedStyle turns the error into a message.
    EXPECT_THROW(SetStyleFromResource(kStyleTitle), EStyleError);
    ApplyCarriedStyle();
    EXPECT_EQ(Boxes(), std::vector<String>{c.Message});
  }
}

}  // namespace
}  // namespace langswap::test
