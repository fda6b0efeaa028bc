// The writer of translation projects: what it writes reads back through the
// readers and through an independent XML parser, saving again keeps each
// file's identity and a backup, and nothing is written at all when a
// language's directory, an existing file or a text cannot be taken.
#include <filesystem>
#include <map>

#include "platform/rtl/interfaces.h"
#include "translation/model/tests/uvoprojectfile_fixture.h"
#include "translation/model/tests/uvoxmlutils_xmllint.h"

namespace uvobase::projecttest {
namespace {

// A project imported from the manager's own file: Chinese in "CHS" and a
// language whose extension is empty, two source files.
class ProjectWriteTest : public ProjectFileTest {
 protected:
  // Each line under Extensions gives the extension, the locale identifier and the translation
  // directory, in that order. The second has nothing before its first comma, hence the empty
  // extension. The source lies in "import" while the tests save to "out", so saving also has to
  // make the directories.
  ProjectWriteTest() {
    list_.LoadFromRQVFile(Write(u"import/own.rqv",
                                "[Environment]\r\nLCID=1033\r\n"
                                "[Extensions]\r\nx=CHS,$00000804,CHS\r\ny=,$00000407,de/DEU\r\n"
                                "[Files]\r\n1=Unit1.pas,Pascal\r\n2=forms/Main.mfm,Form\r\n"));
  }

  // The files below the test's folder with their contents.
  std::map<std::string, std::string> Files() const {
    // Maps each path to its contents, so comparing two snapshots reveals a file added, removed or
    // changed. Directories are left out: one that was made but stayed empty would not show.
    std::map<std::string, std::string> files;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(Utf8(dir_.Path()))) {
      if (entry.is_regular_file()) files[entry.path().string()] = Read(Utf8ToString(entry.path().string()));
    }
    return files;
  }

  static std::string XPath(const std::string& Path) {
    std::string result;
    std::size_t start = 0;
    // Steps of local names: the files are in the host's default namespace.
    while (start < Path.size()) {
      // The last step has no slash after it, so the end is clamped to the length. For "A/B" the
      // steps end at 1 and 3, start becomes 2 and then 4, and the loop stops with one local-name
      // test for A and one for B.
      const std::size_t end = std::min(Path.find('/', start), Path.size());
      result += "/*[local-name()=\"" + Path.substr(start, end - start) + "\"]";
      start = end + 1;
    }
    return result;
  }
  static String Option(const std::string& Name, const String& File) {
    return xmllint::Text(XPath("QuorvanProject/PersonalityInfo/Option/Option") + "[@Name=\"" + Name + "\"]", File);
  }

  // A language's file has the same name as the base file and lies in that language's translation
  // directory below the base file's directory, which is how the next two paths are formed.
  const String base_ = dir_.File(u"out/x.kvwproj");
  const String chs_ = dir_.File(u"out/CHS/x.kvwproj");
  const String deu_ = dir_.File(u"out/de/DEU/x.kvwproj");
};

// Saves the imported project, then loads the result into a separate list, so the expectations rest
// on what is in the files and not on what the importing list still holds in memory.
TEST_F(ProjectWriteTest, AnImportedProjectIsWrittenAsABaseFileAndOneFilePerLanguage) {
  list_.SaveAs(base_);

  TUVOBaseProjectFileList read;
  read.LoadFromProjectFile(base_);
  ASSERT_EQ(read.Count(), 1);
  const TUVOBaseProjectFile& project = read.GetProject(0);
  EXPECT_FALSE(project.ReadOnly());
  EXPECT_EQ(project.BaseLang(), 1033u);
  ASSERT_EQ(project.LangCount(), 2);
  EXPECT_EQ(project.GetLang(0).LocaleID(), 0x804u);
  EXPECT_EQ(project.GetLang(0).Ext(), u"CHS");
  EXPECT_EQ(project.GetLang(0).XlatPath(), u"CHS");
  // The empty extension keeps its place between the identifier and the
  // directory.
  EXPECT_EQ(project.GetLang(1).LocaleID(), 0x407u);
  EXPECT_EQ(project.GetLang(1).Ext(), u"");
  EXPECT_EQ(project.GetLang(1).XlatPath(), u"de/DEU");
  ASSERT_EQ(project.SourceFiles().Count(), 2);
  EXPECT_EQ(project.SourceFiles().Strings(1), u"forms/Main.mfm");
  EXPECT_EQ(project.SourceFiles().Get2(1), u"Form");

  // Loading again replaces what the list held, so the count stays 1. A language's file comes back
  // read-only and lists just its own language, but keeps the base language and the complete list
  // of source files.
  read.LoadFromProjectFile(chs_);
  ASSERT_EQ(read.Count(), 1);
  EXPECT_TRUE(read.GetProject(0).ReadOnly());
  EXPECT_EQ(read.GetProject(0).BaseLang(), 1033u);
  ASSERT_EQ(read.GetProject(0).LangCount(), 1);
  EXPECT_EQ(read.GetProject(0).GetLang(0).LocaleID(), 0x804u);
  EXPECT_EQ(read.GetProject(0).GetLang(0).Ext(), u"CHS");
  EXPECT_EQ(read.GetProject(0).SourceFiles().Count(), 2);
  EXPECT_TRUE(FileExists(deu_));
  EXPECT_EQ(Files().size(), 4u) << "the .rqv file and the three written";
}

TEST_F(ProjectWriteTest, WrittenFilesAreIndentedXMLThatAnIndependentParserReads) {
  SKIP_WITHOUT_XMLLINT();
  list_.SaveAs(base_);
  const std::string text = Read(base_);
  // The declaration, the CRLF line ends and the two-space indent are compared as raw text, because
  // an XML parser would accept the file without them.
  EXPECT_TRUE(text.starts_with("<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n<QuorvanProject xmlns=\""));
  EXPECT_NE(text.find("\r\n  <PersonalityInfo>\r\n    <Option>\r\n      <Option Name=\"Personality\">"
                      "RQV.Personality</Option>\r\n"),
            std::string::npos)
      << text;
  for (const String& file : {base_, chs_, deu_}) {
    SCOPED_TRACE(Utf8(file));
    // The parser runs a second time only when the first run fails, to put its output into the
    // failure message.
    ASSERT_EQ(xmllint::Run("--noout", file).Status, 0) << xmllint::Run("--noout", file).Output;
    EXPECT_EQ(Option("Personality", file), u"RQV.Personality");
    EXPECT_EQ(Option("ProjectType", file), file == base_ ? u"Base" : u"Xlat");
    EXPECT_EQ(Option("Version", file), u"1.0");
    // Converting the text raises an exception when it is not a well-formed GUID, so the absence of
    // one is the check. The value itself differs from file to file and cannot be compared with a
    // constant.
    EXPECT_NO_THROW(StringToGUID(Option("GUID", file)));
    EXPECT_EQ(xmllint::Text(XPath("QuorvanProject/RQV.Personality/Options/Options") + "[@Name=\"BaseLang\"]", file),
              u"1033");
    EXPECT_EQ(xmllint::Text(XPath("QuorvanProject/RQV.Personality/FileList/File") + "[2]/@FileName", file),
              u"forms/Main.mfm");
  }
  // Items are numbered from 0, so Item1 is the second language. Its identifier, extension and
  // directory are joined by "*", and the empty extension leaves two of them side by side.
  EXPECT_EQ(xmllint::Text(XPath("QuorvanProject/RQV.Personality/Languages/Languages") + "[@Name=\"Item1\"]", base_),
            u"$00000407**de/DEU");
  // 2052 is 0x804 in decimal: the language file stores its own language here, beside the base
  // language 1033.
  EXPECT_EQ(xmllint::Text(XPath("QuorvanProject/RQV.Personality/Options/Options") + "[@Name=\"LCID\"]", chs_), u"2052");
}

TEST_F(ProjectWriteTest, SavingAgainKeepsEachFilesIdentityAndLeavesABackup) {
  list_.SaveAs(base_);
  TUVOBaseProjectFileList project;
  project.LoadFromProjectFile(base_);
  // Takes 50 characters from the attribute on: 12 for the text searched for and 38 for a GUID in
  // braces. If the entry were missing, substr would throw and the test would fail, so two absent
  // identities cannot compare as equal.
  const auto guid = [](const String& file) {
    const std::string text = rtl::ReadFileBytes(file);
    const std::size_t at = text.find("Name=\"GUID\">");
    return text.substr(at, 50);
  };
  const std::string baseGuid = guid(base_);
  const std::string chsGuid = guid(chs_);
  // The files must have different identities, or the later comparisons could not tell a kept GUID
  // from one copied across from another file.
  EXPECT_NE(baseGuid, chsGuid);
  const std::string baseBefore = Read(base_);
  const std::string chsBefore = Read(chs_);

  // The changes are made to a project loaded from the base file and saved over the same path, so
  // the save meets existing files whose identity it must carry over.
  TUVOBaseProjectFile& p = project.GetProject(0);
  p.SourceFiles().Clear();
  p.SourceFiles().AddPair(u"New.pas", u"New.pas", u"Pascal");
  p.GetLang(1).SetExt(u"DEU");
  project.SaveAs(base_);

  EXPECT_EQ(guid(base_), baseGuid);
  EXPECT_EQ(guid(chs_), chsGuid);
  // The backup has the same name with "~" put before the extension and lies beside its file, one
  // for the base file and one for each language. It must equal the contents from before this save,
  // byte for byte.
  EXPECT_EQ(Read(dir_.File(u"out/x.~kvwproj")), baseBefore);
  EXPECT_EQ(Read(dir_.File(u"out/CHS/x.~kvwproj")), chsBefore);
  TUVOBaseProjectFileList again;
  // The language's file is read and not the base file, to show that the new source list reaches
  // the translations too.
  again.LoadFromProjectFile(chs_);
  ASSERT_EQ(again.GetProject(0).SourceFiles().Count(), 1) << "the file list is replaced";
  EXPECT_EQ(again.GetProject(0).SourceFiles().Strings(0), u"New.pas");

  // A language removed leaves no entry behind.
  project.GetProject(0).ClearLang();
  // One language takes the place of two, so Item0 is written again and Item1 has to disappear. An
  // entry left in the file would come back as a second language on loading.
  project.GetProject(0).AddLang(0x040C).SetXlatPath(u"FRA");
  project.SaveAs(base_);
  again.LoadFromProjectFile(base_);
  ASSERT_EQ(again.GetProject(0).LangCount(), 1);
  EXPECT_EQ(again.GetProject(0).GetLang(0).LocaleID(), 0x40Cu);
  // This was the third save, so the backup holds the second, which still had two languages.
  EXPECT_NE(Read(dir_.File(u"out/x.~kvwproj")).find("Item1"), std::string::npos) << "the backup is the last save";
  EXPECT_EQ(Read(base_).find("Item1"), std::string::npos);
}

TEST_F(ProjectWriteTest, OnlyASingleWritableOrImportedProjectIsWritten) {
  TUVOBaseProjectFileList two;
  two.Add(u"a.kvwproj");
  two.Add(u"b.kvwproj");
  // Nothing is raised for a list of two projects: the call returns without writing. The missing
  // file at the end is the only sign of the refusal, for this list and for the read-only project
  // below.
  two.SaveAs(base_);
  TUVOBaseProjectFileList fromMSBuild;
  fromMSBuild.LoadFromMSBuildProjectFile(
      Write(u"p.mqproj", MSBuildProject("<QuorvanProject><W32ResourceDLL.Personality/></QuorvanProject>")));
  // Makes sure that the list does hold one project and that it is read-only, so an empty list
  // cannot be the reason why nothing is written.
  ASSERT_TRUE(fromMSBuild.GetProject(0).ReadOnly());
  fromMSBuild.SaveAs(base_);
  EXPECT_FALSE(FileExists(base_));
}

// A translation directory must lead below the base file's directory: a
// project file from elsewhere cannot have files made, backed up or replaced
// outside it, nor a language's file put over the base file.
TEST_F(ProjectWriteTest, TranslationDirectoriesOutsideTheProjectAreRefusedBeforeAnythingIsWritten) {
  list_.SaveAs(base_);
  // The snapshot follows a good save, so files exist that a refused save could replace or back up,
  // and either would change the comparison.
  const std::map<std::string, std::string> before = Files();
  // Paths are judged by where they lead: "CHS/../.." climbs above the project, and "sub/.." ends
  // in the project's own directory, where the language's file would have the base file's name.
  // Backslashes separate steps like slashes, and a drive letter is refused even without a
  // separator, as in "C:CHS".
  const char16_t* const refused[] = {
      u"",       u".",        u"./",    u"..",      u"../CHS", u"CHS/../..", u"CHS\\..\\..\\x",
      u"sub/..", u"/tmp/CHS", u"\\CHS", u"C:\\CHS", u"C:CHS"};
  for (const char16_t* path : refused) {
    SCOPED_TRACE(Utf8(path));
    list_.GetProject(0).GetLang(1).SetXlatPath(path);
    // The message names the language by its extension, which is empty for this one, and quotes the
    // path as it was given, not as resolved.
    EXPECT_EQ(MessageOf([&] { list_.SaveAs(base_); }),
              "语言 \"\" 的翻译目录 \"" + Utf8(path) + "\" 必须是工程目录之下的相对目录。");
    EXPECT_EQ(Files(), before);
  }
  const struct {
    const char16_t* xlatPath;
    const char16_t* file;
  } accepted[] = {
      {u"./DEU", u"out/DEU/x.kvwproj"},
      {u"sub/../DEU2", u"out/DEU2/x.kvwproj"},
      {u"win\\DEU", u"out/win/DEU/x.kvwproj"},
  };
  // A path may contain "." or ".." as long as it ends below the project: "sub/../DEU2" resolves to
  // "DEU2".
  for (const auto& c : accepted) {
    list_.GetProject(0).GetLang(1).SetXlatPath(c.xlatPath);
    list_.SaveAs(base_);
    EXPECT_TRUE(FileExists(dir_.File(c.file))) << Utf8(c.xlatPath);
  }
  EXPECT_FALSE(DirectoryExists(dir_.File(u"out/sub"))) << "the directory is resolved before it is made";
}

TEST_F(ProjectWriteTest, TwoLanguagesInOneTranslationDirectoryAreRefusedBeforeAnythingIsWritten) {
  list_.SaveAs(base_);
  const std::map<std::string, std::string> before = Files();
  // The same directory, written another way.
  for (const char16_t* path : {u"CHS", u"./chs/", u"de/../CHS"}) {
    // Language 0 keeps "CHS" throughout. "./chs/" shows that directories are compared without
    // regard to letter case, and "de/../CHS" that they are resolved first.
    SCOPED_TRACE(Utf8(path));
    list_.GetProject(0).GetLang(1).SetXlatPath(path);
    EXPECT_EQ(MessageOf([&] { list_.SaveAs(base_); }),
              "语言 \"CHS\" 和 \"\" 不能使用同一个翻译目录 \"" + Utf8(path) + "\"。");
    EXPECT_EQ(Files(), before);
  }
}

TEST_F(ProjectWriteTest, WhatCannotBeReadOrWrittenLeavesEveryFileAsItWas) {
  list_.SaveAs(base_);
  // The broken file belongs to the last language, so a save that checked and wrote the files one
  // at a time would already have replaced the base file and the first language's before finding
  // it.
  Write(u"out/de/DEU/x.kvwproj", "<QuorvanProject><Personality");
  const std::map<std::string, std::string> before = Files();
  // Position 0 means that the message starts with this text; whatever detail follows it is left
  // open.
  EXPECT_EQ(MessageOf([&] { list_.SaveAs(base_); }).find("工程文件'" + Utf8(deu_) + "'不是格式正确的 XML 文件"), 0u);
  EXPECT_EQ(Files(), before) << "no file replaced, no backup made";

  Write(u"out/de/DEU/x.kvwproj", OldProject("Tarnwick.Personality", ""));
  // Another personality is written into its own element.
  list_.SaveAs(base_);
  TUVOBaseProjectFileList read;
  read.LoadFromProjectFile(deu_);
  EXPECT_EQ(read.Count(), 0) << "still a source project without resource DLLs";
  EXPECT_NE(Read(deu_).find("<Tarnwick.Personality>\r\n    <Options>"), std::string::npos) << Read(deu_);

  // A file name XML cannot hold.
  const std::map<std::string, std::string> saved = Files();
  // U+0007 is a control character that XML 1.0 does not allow in any form, escaped or not. The
  // exception must come before the first file is replaced, which the comparison with the snapshot
  // confirms.
  list_.GetProject(0).SourceFiles().AddPair(u"bell\x07.pas", u"bell\x07.pas", u"");
  EXPECT_THROW(list_.SaveAs(base_), xml::EXMLDOMError);
  EXPECT_EQ(Files(), saved);
}

TEST_F(ProjectWriteTest, ABackupThatCannotBeMadeStopsTheSave) {
  list_.SaveAs(base_);
  const String backup = dir_.File(u"out/x.~kvwproj");
  // A directory that is not empty takes the backup's name, so the copy cannot be made. The save
  // must then stop with an error instead of replacing the file without a backup.
  ASSERT_TRUE(ForceDirectories(backup + u"/in the way"));
  EXPECT_EQ(MessageOf([&] { list_.SaveAs(base_); }), "无法复制'" + Utf8(base_) + "'到'" + Utf8(backup) + "'");
}

}  // namespace
}  // namespace uvobase::projecttest
