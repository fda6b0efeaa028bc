/*
 * Checks the generator that writes the library source and the options file of one language from a
 * list of files. Translators registered by file extension supply the resource lines; most tests
 * use fakes for them, the first loads the real form translator. Generate runs the generator for
 * German in a fresh temporary folder and hands back the text, which is compared byte for byte with
 * a fixed head, a body and a fixed tail. Registered translators and loaded packages are shared by
 * the whole process, so the fixture takes them back after each test.
 */
#include "translation/ide/native/uvow32pascalgenerator.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>

#include "platform/rtl/atomicfile.h"
#include "platform/rtl/fileutils.h"
#include "platform/rtl/packages.h"
#include "platform/rtl/stringlist.h"
#include "platform/rtl/utf8.h"
#include "platform/win/systemlanguages.h"
#include "testing/tempdir.h"
#include "translation/manager/tests/uvofiletypedouble.h"

namespace uvonative {
namespace {

using namespace uvobase;

// A translator whose resource line carries trailing blanks, two lines for
// resource scripts; with a name of "Failing" it raises for every file.
class TFakeFileType : public TUVOTestFileType {
 public:
  TFakeFileType(const String& AName, const String& AExt)
      : TUVOTestFileType(AName, AExt, AName, pantil::clBlue, false) {}
  // The blanks show how far trimming goes. For ../A.RC the script text has two blanks before its
  // first line break and a blank and a tab before its last one; the expected source keeps the
  // first two and loses the others, so trimming works on the end of the whole text and not on each
  // line.
  String FormatItem(const String& S, TObject*) override {
    if (GetName() == u"Failing") throw Exception(u"cannot format " + S);
    if (GetName() == u"Scripts") return u"{$R '" + S + u".res'}  \r\n// " + S + u" \t\r\n";
    return u"{" + GetName() + u" '" + S + u"'}   \r\n";
  }
};

std::string Bytes(const String& FileName) {
  return ReadFileBytes(FileName);
}

class CreatePascalDLLTest : public ::testing::Test {
 protected:
  void SetUp() override {
    module_ = LoadPackage(Utf8ToString(UVONATIVE_FILE));
    dir_ = temp_.Path();
    // File names are appended to dir_ without a separator, here and in the tests, so it must end
    // in a path delimiter.
    proj_.FName = dir_ + u"App.mqr";
    // The project's folder as seen from a language folder beside it.
    back_ = "../../" + StringToUtf8(ExtractFileName(ExcludeTrailingPathDelimiter(dir_)));
  }
  // Undoes the set-up backwards: the fake translators leave the registry first, then the form
  // translator's package goes if a test loaded it, then the package under test.
  void TearDown() override {
    for (const ComPtr<IUVOFileType>& type : registered_) UnRegisterUVOFileType(type);
    registered_.clear();
    if (mfm160_ != 0) UnloadPackage(std::exchange(mfm160_, 0));
    UnloadPackage(std::exchange(module_, 0));
  }

  void Register(const String& Name, const String& Ext) {
    // The reference is kept because TearDown needs the very same object to take the registration
    // back.
    registered_.push_back(ComPtr<IUVOFileType>(new TFakeFileType(Name, Ext)));
    RegisterUVOFileType(registered_.back());
  }

  // A language of the system list, its folder below the project's.
  void SetLanguage(TLang& Lang, win::LCID Id) {
    // Id must be in the system list, for the entry found is used at once. For 0x0407 the extension
    // is DEU, which also names the folder below dir_.
    Lang.FLCID = Id;
    Lang.FExt = Utf8ToString(win::FindSystemLanguage(Id)->Ext);
    Lang.FPath = dir_ + Lang.FExt;
  }

  // The generated text of Files (names below the project's folder) for
  // German, without byte-order mark.
  std::string Generate(std::initializer_list<String> Files, bool AddResLine = false) {
    TStringList list;
    for (const String& file : Files) list.Add(dir_ + file);
    TLang lang;
    SetLanguage(lang, 0x0407);
    const String written = CreatePascalDLL(&proj_, &lang, &list, AddResLine, false);
    // The first three bytes are the UTF-8 byte-order mark EF BB BF. A source shorter than that
    // would make substr throw.
    return Bytes(written).substr(3);
  }

  const ::testing::ScopedTempDir temp_;
  String dir_;
  std::string back_;
  TProj proj_;
  TPackageHandle module_ = 0;
  TPackageHandle mfm160_ = 0;
  std::vector<ComPtr<IUVOFileType>> registered_;
};

const std::string kHead = "// 不要编辑。此文件是由资源 DLL 向导生成的。\r\n\r\nlibrary App;\r\n\r\n";
// Ends with the German extension, so it fits Generate's output; the test that also runs French
// builds its own ending.
const std::string kTail = "{$E DEU}\r\n\r\nbegin\r\nend.\r\n";

// Two forms of an Object Pascal project through the real form translator,
// for German and French: each language's folder gets its own source, the
// forms' resource lines behind their markers, and the options file.
TEST_F(CreatePascalDLLTest, WritesTheLibraryOfEachLanguageWithTheFormTranslatorsLines) {
  mfm160_ = LoadPackage(Utf8ToString(MFM160_FILE));
  for (const win::LCID id : {win::LCID{0x0407}, win::LCID{0x040C}}) {
    TLang lang;
    SetLanguage(lang, id);
    TStringList files;
    files.Add(dir_ + u"Main.mfm");
    files.Add(dir_ + u"forms/About.mfm");
    const String written = CreatePascalDLL(&proj_, &lang, &files, true, true);
    EXPECT_EQ(written, lang.FPath + u"/App.mqr");
    const std::string ext = StringToUtf8(lang.FExt);
    EXPECT_EQ(Bytes(written), "\xEF\xBB\xBF" + kHead +
                                  "{$R *.RES}\r\n"
                                  "{UVO} {MFMFileType} {../Main.mfm}\r\n"
                                  "{UVO} {MFMFileType} {../forms/About.mfm}\r\n"
                                  "\r\n"
                                  "{$R '../Main.mfm'}\r\n"
                                  "{$R '../forms/About.mfm'}\r\n"
                                  "\r\n"
                                  "{$E " +
                                  ext + "}\r\n\r\nbegin\r\nend.\r\n");
    EXPECT_EQ(Bytes(lang.FPath + u"/App.mqf"), "[Directories]\r\nOutputDir=" + back_ + "\r\n");
    // A name is blanked in the caller's list once its file is handled. Names still present after a
    // call are those that were not reached, which the tests of a refusal and of a failing
    // translator rely on.
    EXPECT_EQ(files.Strings(0), u"");
    EXPECT_EQ(files.Strings(1), u"");
  }
}

TEST_F(CreatePascalDLLTest, OrdersFormsScriptsAndTheRestAndNamesUnknownFiles) {
  Register(u"Forms", u".mfm");
  Register(u"Scripts", u".rc");
  Register(u"Texts", u".txt");
  // Each body has the markers first, a blank line, the resource lines and a closing blank line.
  // Forms come before scripts and scripts before the rest, whatever the order of the list: a.txt,
  // b.mfm gives b.mfm first. An unknown extension still gets a marker but no resource line, so
  // a.glx alone leaves its marker followed by two blank lines.
  const struct {
    const char* Case;
    std::initializer_list<String> Files;
    std::string Body;
  } cases[] = {
      {"no files", {}, ""},
      {"a form after a text file",
       {u"a.txt", u"b.mfm"},
       "{UVO} {Forms} {../b.mfm}\r\n{UVO} {Texts} {../a.txt}\r\n\r\n{Forms '../b.mfm'}\r\n{Texts '../a.txt'}\r\n\r\n"},
      {"scripts of either case, two lines each, trailing blanks gone",
       {u"x.txt", u"A.RC", u"b.rc"},
       "{UVO} {Scripts} {../A.RC}\r\n{UVO} {Scripts} {../b.rc}\r\n{UVO} {Texts} {../x.txt}\r\n\r\n"
       "{$R '../A.RC.res'}  \r\n// ../A.RC\r\n{$R '../b.rc.res'}  \r\n// ../b.rc\r\n{Texts '../x.txt'}\r\n\r\n"},
      {"an unregistered extension after a registered one",
       {u"a.txt", u"b.xyz"},
       "{UVO} {Texts} {../a.txt}\r\n{UVO} {<未知>} {../b.xyz}\r\n\r\n{Texts '../a.txt'}\r\n\r\n"},
      {"no translator for the first file of a pass", {u"a.glx"}, "{UVO} {<未知>} {../a.glx}\r\n\r\n\r\n"},
      {"a \"}\" in a name: marker and resource line between \"(*\" and \"*)\"",
       {u"a}b.mfm"},
       "{UVO} {Forms} (*../a}b.mfm*)\r\n\r\n(*Forms '../a}b.mfm'*)\r\n\r\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Case);
    EXPECT_EQ(Generate(c.Files), kHead + c.Body + kTail);
  }
}

// The user's own source is never written over: not in the project's own
// folder (where the library source would be the project's main source),
// and not at the source's name in a language folder. A source written here
// before is written anew.
TEST_F(CreatePascalDLLTest, NeverWritesOverAFileItDidNotWrite) {
  const std::string mine = "program App;\r\nbegin\r\nend.\r\n";
  TLang lang;
  SetLanguage(lang, 0x0407);
  // The last row takes its folder from lang.FPath now, before the loop starts to overwrite that
  // field.
  const struct {
    const char* Case;
    String Folder;
    bool Present;
  } refused[] = {{"the project's folder, its source present", ExcludeTrailingPathDelimiter(dir_), true},
                 {"the project's folder with a delimiter, no source yet", dir_, false},
                 {"a language folder holding a source of the user's", lang.FPath, true}};
  for (const auto& c : refused) {
    SCOPED_TRACE(c.Case);
    lang.FPath = c.Folder;
    const String source = IncludeTrailingPathDelimiter(c.Folder) + u"App.mqr";
    ForceDirectories(c.Folder);
    // Clears what an earlier row may have left, so that Present alone decides whether a source
    // exists.
    DeleteFile(source);
    if (c.Present) WriteFileAtomically(source, mine);
    TStringList files;
    files.Add(dir_ + u"a.mfm");
    EXPECT_THROW(CreatePascalDLL(&proj_, &lang, &files, false, false), EFCreateError);
    EXPECT_EQ(FileExists(source) ? Bytes(source) : std::string(), c.Present ? mine : std::string());
    // The refusal comes before any other output: no options file appears and the list keeps its
    // name.
    EXPECT_FALSE(FileExists(IncludeTrailingPathDelimiter(c.Folder) + u"App.mqf"));
    EXPECT_EQ(files.Strings(0), dir_ + u"a.mfm");
  }
  // The loop's last row left lang.FPath at the language folder. With the user's source gone, the
  // first run below creates a source and the second has to accept and replace it.
  DeleteFile(lang.FPath + u"/App.mqr");
  Generate({});
  EXPECT_EQ(Generate({u"a.xyz"}), kHead + "{UVO} {<未知>} {../a.xyz}\r\n\r\n\r\n" + kTail);
}

TEST_F(CreatePascalDLLTest, QueuesEveryHandledFileForReloading) {
  Register(u"Forms", u".mfm");
  // The queue is global and the generator fills it only when it exists, so the test makes it and
  // removes it again at the end.
  ReloadQue = std::make_unique<TUVOStringQue>();
  Generate({u"a.xyz", u"b.mfm"});
  // The form comes out first although it was listed second, as files are queued in the order they
  // are handled. The file without a translator is queued too.
  EXPECT_EQ(ReloadQue->Pop(), dir_ + u"b.mfm");
  EXPECT_EQ(ReloadQue->Pop(), dir_ + u"a.xyz");
  EXPECT_TRUE(ReloadQue->IsEmpty());
  ReloadQue.reset();
}

// A translator that raises: what was built is written, the options file is
// made, and the caller gets the exception.
TEST_F(CreatePascalDLLTest, WritesWhatWasBuiltWhenATranslatorFails) {
  Register(u"Forms", u".mfm");
  Register(u"Failing", u".txt");
  TStringList files;
  files.Add(dir_ + u"a.mfm");
  files.Add(dir_ + u"b.txt");
  TLang lang;
  SetLanguage(lang, 0x0407);
  EXPECT_THROW(CreatePascalDLL(&proj_, &lang, &files, false, false), Exception);
  // Forms are handled first, so a.mfm is complete when b.txt raises. The failing file leaves
  // neither marker nor resource line, and the source still gets its proper ending.
  EXPECT_EQ(Bytes(lang.FPath + u"/App.mqr").substr(3),
            kHead + "{UVO} {Forms} {../a.mfm}\r\n\r\n{Forms '../a.mfm'}\r\n\r\n" + kTail);
  EXPECT_TRUE(FileExists(lang.FPath + u"/App.mqf"));
  EXPECT_EQ(files.Strings(1), dir_ + u"b.txt");
}

// The output folder is filled in only where it is empty, and then points from the language folder
// back to the project's folder. A dropped section ends where the next one starts:
// Resource_DLL_Projects and Misc_Files go when Version follows, while a Misc_Files that closes the
// file is kept.
TEST_F(CreatePascalDLLTest, DerivesTheOptionsFileFromTheProjectsOwn) {
  const struct {
    const char* Case;
    std::string Source;  // empty: none
    std::string Expected;
  } cases[] = {
      {"no options of the project", "", "[Directories]\r\nOutputDir=" + back_ + "\r\n"},
      {"no compiler section", "[Directories]\r\nOutputDir=\r\n", "[Directories]\r\nOutputDir=" + back_ + "\r\n"},
      {"an empty output folder is filled, two sections dropped",
       "[Compiler]\r\nA=1\r\n[Directories]\r\nOutputDir=\r\nUnitDir=u\r\n[Resource_DLL_Projects]\r\nItem0=x\r\n"
       "[Misc_Files]\r\nItem0=y\r\n[Version]\r\nV=1\r\n",
       "[Compiler]\r\nA=1\r\n[Directories]\r\nOutputDir=" + back_ + "\r\nUnitDir=u\r\n[Version]\r\nV=1\r\n"},
      {"an output folder is kept, a last section stays",
       "[Compiler]\r\n[Directories]\r\nOutputDir=bin\r\n[Misc_Files]\r\nItem0=y\r\n",
       "[Compiler]\r\n[Directories]\r\nOutputDir=bin\r\n[Misc_Files]\r\nItem0=y\r\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Case);
    DeleteFile(dir_ + u"App.mqf");
    // An options file already beside the source would be left alone, so the previous row's result
    // has to go before this row can be derived.
    DeleteFile(dir_ + u"DEU/App.mqf");
    if (!c.Source.empty()) WriteFileAtomically(dir_ + u"App.mqf", c.Source);
    Generate({});
    EXPECT_EQ(Bytes(dir_ + u"DEU/App.mqf"), c.Expected);
  }
}

TEST_F(CreatePascalDLLTest, LeavesAnOptionsFileBesideTheSourceAlone) {
  ForceDirectories(dir_ + u"DEU");
  WriteFileAtomically(dir_ + u"DEU/App.mqf", "[Directories]\r\nOutputDir=elsewhere\r\n");
  Generate({});
  EXPECT_EQ(Bytes(dir_ + u"DEU/App.mqf"), "[Directories]\r\nOutputDir=elsewhere\r\n");
}

}  // namespace
}  // namespace uvonative
