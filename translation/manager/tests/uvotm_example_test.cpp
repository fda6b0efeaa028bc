// The stand-alone manager run as a program on a copy of the shipped example
// project, as a new user runs it: the exit status, the log and the files
// written, on the paths a user meets first.
#include <sys/stat.h>

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "platform/rtl/fileutils.h"
#include "platform/rtl/sysutils.h"
#include "translation/manager/tests/uvotm_example_fixture.h"

namespace uvobase::testmain {
namespace {

TEST_F(ExampleRunTest, AFormBesideTheProjectFileIsTranslatedForEveryLanguage) {
  std::filesystem::copy(rtl::StringToUtf8(File(u"forms/About.mfm")), rtl::StringToUtf8(File(u"About.mfm")));
  SetFileList(Entry("About.mfm") + Entry("forms/Main.mfm"));
  const TUvotmResult result = Run("-I");
  EXPECT_EQ(result.ExitCode, 0) << Log();
  EXPECT_EQ(Log().find("\r\n** "), std::string::npos) << Log();
  for (const char16_t* lang : {u"DEU/", u"FRA/"}) {
    for (const char16_t* form : {u"About.mfm", u"forms/Main.mfm"}) {
      const rtl::String translated = File(rtl::String(lang) + form);
      ASSERT_TRUE(rtl::FileExists(translated)) << rtl::StringToUtf8(translated) << "\n" << Log();
    }
  }
  EXPECT_NE(rtl::ReadFileBytes(File(u"DEU/About.mfm")).find("About Order Desk"), std::string::npos);
}

// The first thing a user may run is "-E": no translation file exists yet.
TEST_F(ExampleRunTest, APseudoTranslationRunOnAFreshProjectMakesEveryTranslationFile) {
  const TUvotmResult result = Run("-E");
  EXPECT_EQ(result.ExitCode, 0) << Log();
  EXPECT_EQ(Log().find("\r\n** ", 2), std::string::npos) << Log();
  for (const char16_t* lang : {u"DEU/forms/", u"FRA/forms/"})
    for (const char16_t* form : {u"Main.mfm", u"About.mfm", u"Settings.mfm"})
      EXPECT_TRUE(rtl::FileExists(File(rtl::String(lang) + form))) << rtl::StringToUtf8(lang + rtl::String(form));
  // The next run finds them and puts the untranslated texts in brackets.
  EXPECT_EQ(Run("-E").ExitCode, 0) << Log();
  EXPECT_NE(rtl::ReadFileBytes(File(u"DEU/forms/About.mfm")).find("'[About Order Desk]'"), std::string::npos)
      << rtl::ReadFileBytes(File(u"DEU/forms/About.mfm"));
}

// A second run over a project in which nothing changed writes nothing: no
// file of the project, nor the settings, changes its bytes or its date; only
// the log grows.
TEST_F(ExampleRunTest, ASecondRunWithNothingChangedWritesNothing) {
  ASSERT_EQ(Run("-I").ExitCode, 0) << Log();
  const auto snapshot = [&] {
    std::map<std::string, std::pair<std::string, std::int64_t>> files;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(rtl::StringToUtf8(dir_.File(u"")))) {
      if (!entry.is_regular_file() || entry.path().filename() == "log.txt" || entry.path().filename() == "stderr.txt")
        continue;
      struct stat info {};
      ::stat(entry.path().c_str(), &info);
      files[entry.path().string()] = {rtl::ReadFileBytes(rtl::Utf8ToString(entry.path().string())),
                                      info.st_mtim.tv_sec * 1'000'000'000LL + info.st_mtim.tv_nsec};
    }
    return files;
  };
  const auto before = snapshot();
  ASSERT_EQ(Run("-I").ExitCode, 0) << Log();
  EXPECT_EQ(snapshot(), before);
  EXPECT_EQ(before.count(rtl::StringToUtf8(File(u"FRA/forms/About.mfm"))), 1u) << "the translations are looked at";
  EXPECT_EQ(before.count(rtl::StringToUtf8(dir_.File(u"registry.reg"))), 1u) << "the settings are looked at";
}

// One damaged translation file is an error of the run; the other files are
// still built and updated.
TEST_F(ExampleRunTest, ADamagedTranslationFileIsReportedAndTheRunGoesOnWithTheOthers) {
  ASSERT_EQ(Run("-I").ExitCode, 0) << Log();
  std::filesystem::remove(rtl::StringToUtf8(File(u"log.txt")));
  std::vector<std::string> notes;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(rtl::StringToUtf8(File(u"DEU"))))
    if (entry.path().filename() == "About.mqn" || entry.path().filename() == "About.mfm.mqn")
      notes.push_back(entry.path().string());
  ASSERT_EQ(notes.size(), 1u) << "the translation file of the About form";
  rtl::WriteFileAtomically(rtl::Utf8ToString(notes[0]), "<xliff><file>cut short");
  const TUvotmResult result = Run("-E");
  EXPECT_NE(result.ExitCode, 0) << Log();
  EXPECT_NE(Log().find("About"), std::string::npos) << Log();
  EXPECT_NE(rtl::ReadFileBytes(File(u"FRA/forms/About.mfm")).find("'[About Order Desk]'"), std::string::npos);
  EXPECT_NE(rtl::ReadFileBytes(File(u"DEU/forms/Main.mfm")).find("'["), std::string::npos) << Log();
}

TEST_F(ExampleRunTest, AFormListedButMissingOnDiskIsReportedAndCounted) {
  SetFileList(Entry("forms/Main.mfm") + Entry("forms/Gone.mfm"));
  const TUvotmResult result = Run("-I");
  EXPECT_EQ(result.ExitCode, 1) << Log();
  EXPECT_NE(Log().find("** 文件没找到: \"" + rtl::StringToUtf8(File(u"forms/Gone.mfm")) + "\""), std::string::npos)
      << Log();
  EXPECT_TRUE(rtl::FileExists(File(u"DEU/forms/Main.mfm")));
}

// Only the low 8 bits of a status reach the caller: 300 errors would read
// as 44, and 256 as a clean run.
TEST_F(ExampleRunTest, MoreErrorsThanAnExitStatusHoldsEndWithTheLargestStatus) {
  constexpr int kBroken = 300;
  std::string settings = "[HKEY_CURRENT_USER\\Software\\Ondrelle\\RQV\\16.0]\r\n\"TranslatorCount\"=dword:" +
                         rtl::StringToUtf8(rtl::IntToHex(kBroken + 1, 8)) + "\r\n\"Translator0\"=\"" +
                         rtl::StringToUtf8(rtl::ExtractFilePath(rtl::Utf8ToString(UVOTM_FILE))) + "mfm160.qpl\"\r\n";
  for (int i = 1; i <= kBroken; ++i) {
    const rtl::String broken = dir_.File(u"broken" + rtl::IntToStr(i) + u".qpl");
    rtl::WriteFileAtomically(broken, "not a package");
    settings += "\"Translator" + std::to_string(i) + "\"=\"" + rtl::StringToUtf8(broken) + "\"\r\n";
  }
  rtl::WriteFileAtomically(dir_.File(u"registry.reg"), rtl::ReadFileBytes(dir_.File(u"registry.reg")) + settings);
  const TUvotmResult result = Run("-I");
  const std::string log = Log();
  int errors = 0;
  for (std::size_t at = log.find("\r\n** "); at != std::string::npos; at = log.find("\r\n** ", at + 1)) ++errors;
  EXPECT_EQ(errors, kBroken) << log;
  EXPECT_EQ(result.ExitCode, 255);
  EXPECT_TRUE(rtl::FileExists(File(u"DEU/forms/Main.mfm"))) << "the run itself went on";
}

// Settings edited by hand or left by another version.
TEST_F(ExampleRunTest, ADamagedColumnLayoutLeavesTheDefaultOneAndTheRunGoesOn) {
  std::string layout = "[HKEY_CURRENT_USER\\Software\\Ondrelle\\RQV\\16.0\\Form]\r\n";
  for (int i = 0; i < 10; ++i)
    layout += "\"Col" + std::to_string(i) + "\"=" + (i == 3 ? "\"3\"" : "dword:0000000" + std::to_string(i)) + "\r\n";
  rtl::WriteFileAtomically(dir_.File(u"registry.reg"), rtl::ReadFileBytes(dir_.File(u"registry.reg")) + layout);
  const TUvotmResult result = Run("-I");
  EXPECT_EQ(result.ExitCode, 0) << Log() << result.Stderr;
  EXPECT_TRUE(rtl::FileExists(File(u"DEU/forms/Main.mfm"))) << Log();
}

// A count far past the entries there are reads only the entries.
TEST_F(ExampleRunTest, ADamagedTranslatorCountLoadsTheTranslatorsThatAreListed) {
  AddSettings(
      "[HKEY_CURRENT_USER\\Software\\Ondrelle\\RQV\\16.0]\r\n\"TranslatorCount\"=dword:7fffffff\r\n"
      "\"Translator0\"=\"" +
      rtl::StringToUtf8(rtl::ExtractFilePath(rtl::Utf8ToString(UVOTM_FILE))) + "mfm160.qpl\"\r\n");
  EXPECT_EQ(Run("-I").ExitCode, 0) << Log();
  EXPECT_TRUE(rtl::FileExists(File(u"DEU/forms/Main.mfm"))) << Log();
}

// A count of design packages written as text, as an editor of the settings
// may leave it.
TEST_F(ExampleRunTest, ADesignPackageCountStoredAsTextEndsTheRunCleanly) {
  AddSettings("[HKEY_CURRENT_USER\\Software\\Ondrelle\\RQV\\16.0\\Form]\r\n\"PackageCount\"=\"2\"\r\n");
  const TUvotmResult result = Run("-I");
  EXPECT_EQ(result.ExitCode, 0) << Log() << result.Stderr;
  EXPECT_TRUE(rtl::FileExists(File(u"DEU/forms/Main.mfm"))) << Log();
}

// A window that cannot be made still ends the run cleanly: the reason is in
// the log and on standard error, and the status says the run failed.
TEST_F(ExampleRunTest, AWindowThatCannotBeMadeIsLoggedAndEndsWithAnErrorStatus) {
  rtl::WriteFileAtomically(dir_.File(u"registry.reg"), rtl::ReadFileBytes(dir_.File(u"registry.reg")) +
                                                           "[HKEY_CURRENT_USER\\Software\\Ondrelle\\RQV\\16.0]\r\n"
                                                           "\"FileHistoryCount\"=\"many\"\r\n");
  const TUvotmResult result = Run("-I");
  EXPECT_GE(result.ExitCode, 1) << "no signal, no clean status";
  EXPECT_NE(result.Stderr.find("FileHistoryCount"), std::string::npos) << result.Stderr;
  EXPECT_EQ(Log().rfind("** ", 0), 0u) << Log();
  EXPECT_NE(Log().find("FileHistoryCount"), std::string::npos) << Log();
}

}  // namespace
}  // namespace uvobase::testmain
