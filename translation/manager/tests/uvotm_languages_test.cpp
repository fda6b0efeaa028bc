// The stand-alone manager run as a program on project files and folders a
// user may have made by hand: the source forms are never written over, and
// a language entry the run cannot use is refused with a line in the log.
#include <filesystem>
#include <string>
#include <vector>

#include "platform/rtl/fileutils.h"
#include "platform/rtl/sysutils.h"
#include "translation/manager/tests/uvotm_example_fixture.h"

namespace uvobase::testmain {
namespace {

namespace fs = std::filesystem;

class LanguageRunTest : public ExampleRunTest {
 protected:
  std::string Bytes(const rtl::String& Name) { return rtl::ReadFileBytes(File(Name)); }
};

// A project copied with its notes beside its sources (language folder "."):
// the notes still record the originals of the old folder.
TEST_F(LanguageRunTest, APseudoTranslationOfACopiedProjectLeavesItsSourceFormsAlone) {
  ASSERT_EQ(Run("-I").ExitCode, 0) << Log();
  for (const auto& entry : fs::directory_iterator(rtl::StringToUtf8(File(u"DEU/forms"))))
    if (entry.path().extension() == ".mqn")
      fs::rename(entry.path(), rtl::StringToUtf8(File(u"forms/")) + entry.path().filename().string());
  SetLanguages({"$00000407*DEU*."});
  fs::copy(rtl::StringToUtf8(dir_.File(u"proj")), rtl::StringToUtf8(dir_.File(u"copy")), fs::copy_options::recursive);
  folder_ = u"copy";
  const std::string sources = Bytes(u"forms/Main.mfm") + Bytes(u"forms/About.mfm");

  const TUvotmResult result = Run("-E");
  EXPECT_NE(result.ExitCode, 0) << Log();
  EXPECT_EQ(Bytes(u"forms/Main.mfm") + Bytes(u"forms/About.mfm"), sources) << Log();
  EXPECT_NE(Log().find(rtl::StringToUtf8(File(u"forms/Main.mfm"))), std::string::npos) << Log();
}

// A form that failed once (a text the notes cannot hold) and was mended by
// the user is translated by the next run, whatever the failed one left.
TEST_F(LanguageRunTest, AFormMendedAfterAFailedRunIsTranslatedByTheNextRun) {
  SetLanguages({"$00000407*DEU*DEU"});
  const std::string mended = Bytes(u"forms/About.mfm");
  std::string broken = mended;
  broken.replace(broken.find("'About Order Desk'"), 18, "'About'#65535");
  rtl::WriteFileAtomically(File(u"forms/About.mfm"), broken);
  EXPECT_NE(Run("-I").ExitCode, 0) << Log();

  rtl::WriteFileAtomically(File(u"forms/About.mfm"), mended);
  fs::remove(rtl::StringToUtf8(File(u"log.txt")));
  EXPECT_EQ(Run("-I").ExitCode, 0) << Log();
  EXPECT_EQ(Log().find("\r\n** "), std::string::npos) << Log();
  EXPECT_TRUE(rtl::FileExists(File(u"DEU/forms/About.mqn")));
  EXPECT_NE(Bytes(u"DEU/forms/About.mfm").find("'About Order Desk'"), std::string::npos)
      << Bytes(u"DEU/forms/About.mfm");
}

// However the second folder is spelled, the two languages would share their
// notes: neither is updated, and the log names both.
TEST_F(LanguageRunTest, TwoLanguagesSharingOneFolderAreRefusedNamingBoth) {
  for (const char* mode : {"-I", "-E"}) {
    SCOPED_TRACE(mode);
    SetLanguages({"$00000407*DEU*DEU", "$0000040c*FRA*forms/../DEU/."});
    fs::remove_all(rtl::StringToUtf8(File(u"DEU")));
    fs::remove(rtl::StringToUtf8(File(u"log.txt")));
    EXPECT_EQ(Run(mode).ExitCode, 1) << Log();
    const std::string log = Log();
    EXPECT_NE(log.find("German (Germany)"), std::string::npos) << log;
    EXPECT_NE(log.find("French (France)"), std::string::npos) << log;
    EXPECT_FALSE(fs::exists(rtl::StringToUtf8(File(u"DEU/forms/Main.mqn"))));
  }
}

// An entry whose locale is not a number, or no locale known, is reported;
// the other languages are still updated.
TEST_F(LanguageRunTest, ALanguageEntryWithABadLocaleIsLoggedAndTheOthersUpdated) {
  for (const char* locale : {"$0000zz07", "$00007777"}) {
    SCOPED_TRACE(locale);
    SetLanguages({std::string(locale) + "*XXX*XXX", "$0000040c*FRA*FRA"});
    fs::remove(rtl::StringToUtf8(File(u"log.txt")));
    EXPECT_EQ(Run("-I").ExitCode, 1) << Log();
    EXPECT_NE(Log().find("\"XXX\""), std::string::npos) << Log();
    EXPECT_FALSE(fs::exists(rtl::StringToUtf8(File(u"XXX"))));
    EXPECT_TRUE(rtl::FileExists(File(u"FRA/forms/Main.mfm"))) << Log();
  }
}

}  // namespace
}  // namespace uvobase::testmain
