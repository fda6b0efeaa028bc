// The history of an item in XLIFF: the writer keeps alt-trans elements that
// are what it would write and writes the others again.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "platform/rtl/atomicfile.h"
#include "platform/rtl/dateutils.h"
#include "testing/pinnedclock.h"
#include "testing/pinnedsettings.h"
#include "testing/tempdir.h"
#include "translation/model/tests/uvoengineunits.h"
#include "translation/model/uvointlutils.h"
#include "translation/model/uvonotes.h"
#include "translation/model/uvoxmlutils.h"

namespace uvobase {
namespace {

class TAltNotesFile : public TUVOCustomNotesFile {
 public:
  static String GetExts() { return u".alt"; }
  String GetType() override { return u"alt"; }
};

// A file of one unit whose alt-trans elements are Alt.
std::string FileWith(const std::string& Alt) {
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<xliff version=\"1.0\"><file original=\"a.dfm\" "
         "source-language=\"en-US\" target-language=\"de-DE\" datatype=\"alt\"><header><prop-group "
         "name=\"UVOHeaderProp\"><prop prop-type=\"Version\">9.0</prop><prop prop-type=\"SelfDateTime\">1</prop>"
         "<prop prop-type=\"OrigDateTime\">0</prop><prop prop-type=\"XlatDateTime\">0</prop><prop "
         "prop-type=\"Translated\">1</prop><prop prop-type=\"UnTranslated\">0</prop></prop-group></header><body>"
         "<trans-unit id=\"A\" resname=\"A\"><source>new</source><prop-group name=\"UVOFieldProp\"><prop "
         "prop-type=\"Created\">2</prop><prop prop-type=\"Status\">1</prop></prop-group>" +
         Alt + "</trans-unit></body></file></xliff>\n";
}

// What the writer makes of a history of two entries, "old"/"alt" tagged "t"
// and, before it, "old"/"first": the later entry comes first and leaves out
// the source that equals the one after it.
const std::string kFirst =
    "<alt-trans><target>alt</target><prop-group name=\"UVOFieldProp\"><prop prop-type=\"TagName\">t</prop>"
    "<prop prop-type=\"Modified\">3</prop></prop-group></alt-trans>";
const std::string kSecond =
    "<alt-trans><source>old</source><target>first</target><prop-group name=\"UVOFieldProp\">"
    "<prop prop-type=\"Modified\">4</prop></prop-group></alt-trans>";
const std::string kWritten = kFirst + kSecond;

// Text with its first From replaced by To.
std::string Replaced(std::string Text, const std::string& From, const std::string& To) {
  return Text.replace(Text.find(From), From.size(), To);
}

class UvonotesXliffTest : public ::testing::Test {
 protected:
  void SetUp() override { UVONotesFormattedXML = false; }
  void TearDown() override { UVONotesFormattedXML = true; }

  // Input read and saved again: the unit's content after its prop-group.
  std::string Resaved(const std::string& Input) {
    const String Path = dir_.File(u"history.alt");
    std::ofstream(StringToUtf8(Path), std::ios::binary) << Input;
    const ComPtr<TAltNotesFile> File = MakeInterfaced<TAltNotesFile>();
    File->Open(Path);
    File->Save();
    const std::string Text = ReadFileBytes(Path);
    const std::size_t From = Text.find("</prop-group>", Text.find("<trans-unit")) + 13;
    return Text.substr(From, Text.find("</trans-unit>") - From);
  }

  ::testing::PinnedSettings pinned_;
  ::testing::PinnedClock clock_{EncodeDateTime(2024, 3, 1, 12, 0, 0, 0)};
  ::testing::ScopedTempDir dir_;
  TStartedEngineUnits units_{"Uvoxmlutils"};
};

TEST_F(UvonotesXliffTest, HistoryIsWrittenAsItsEntriesMakeIt) {
  const struct {
    const char* name;
    std::string alt;
    std::string written;
  } cases[] = {
      {"as written", kWritten, kWritten},
      {"none", "", ""},
      {"an attribute of its own", Replaced(kWritten, "<alt-trans>", "<alt-trans match=\"1\">"), kWritten},
      {"an element of its own", Replaced(kWritten, "<alt-trans>", "<alt-trans><note>n</note>"), kWritten},
      {"followed by another element", kWritten + "<context/>", "<context/>" + kWritten},
      {"between other elements", "<context/>" + kFirst + "<x/>" + kSecond, "<context/><x/>" + kWritten},
      {"a blank kept that needs no keeping", kFirst + Replaced(kSecond, "<source>", "<source xml:space=\"preserve\">"),
       kWritten},
      {"a source repeated", Replaced(kFirst, "<target>", "<source>old</source><target>") + kSecond, kWritten},
      {"props in another order",
       Replaced(Replaced(kFirst, "<prop prop-type=\"TagName\">t</prop>", ""), "</prop-group>",
                "<prop prop-type=\"TagName\">t</prop></prop-group>") +
           kSecond,
       kWritten},
      {"a number written otherwise", Replaced(kWritten, ">3<", ">3.0<"), kWritten},
      // A CDATA section is no text: the translation reads as empty, and an
      // entry without one is not written.
      {"a CDATA section", Replaced(kWritten, "<target>alt</target>", "<target><![CDATA[alt]]></target>"), kSecond},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Resaved(FileWith(c.alt)), c.written);
  }
}

}  // namespace
}  // namespace uvobase
