// The readers of every project form the manager opens: what each takes from
// its file, what a group takes from its members, and the errors of files
// that cannot be read.
#include "translation/model/uvoprojectfile_read.h"

#include "testing/strings.h"
#include "translation/model/tests/uvoprojectfile_fixture.h"

namespace uvobase::projecttest {
namespace {

using testing::Lines;
using testing::LinesOf;

// One language as the readers give it.
struct Lang {
  LCID id;
  String ext;
  // The directory as the project gives it, without the project's root in front where one is set;
  // empty when the language lies in the project's own folder.
  String xlatPath;
  // The directory joined to the folder of the project file.
  String path;
  // Comparing all four fields lets a test check a whole list of languages, order included, in one
  // expectation.
  friend bool operator==(const Lang&, const Lang&) = default;
  // GoogleTest finds this by argument lookup and prints readable fields when lists differ, with
  // quotes that make empty strings visible.
  friend void PrintTo(const Lang& l, std::ostream* os) {
    *os << l.id << " '" << Utf8(l.ext) << "' '" << Utf8(l.xlatPath) << "' '" << Utf8(l.path) << "'";
  }
};

std::vector<Lang> LangsOf(const TUVOBaseProjectFile& Project) {
  std::vector<Lang> langs;
  for (Integer i = 0; i < Project.LangCount(); ++i) {
    const TUVOLang& l = Project.GetLang(i);
    // Copies the values out, so a list of languages stays usable after the next load has emptied
    // the project list.
    langs.push_back({l.LocaleID(), l.Ext(), l.XlatPath(), l.Path()});
  }
  return langs;
}

// "name|resource name|type" per source file.
Lines FilesOf(const TUVOBaseProjectFile& Project) {
  Lines files;
  const TUVOStringPairList& list = Project.SourceFiles();
  // Both bars are written whatever the fields hold: a file without a type ends in a bar, and a
  // file with nothing at all reads "||".
  for (Integer i = 0; i < list.Count(); ++i)
    files.push_back(list.Strings(i) + u"|" + list.GetResName(i) + u"|" + list.Get2(i));
  return files;
}

TEST(UvoprojectfileFields, StarFieldsKeepEmptyFieldsInPlace) {
  // Fields are used by their position, so an empty one between stars or at either end has to stay.
  // Line breaks separate fields too, but add no empty field at the start, at the end or right
  // after a star: "a*" followed by a break and "b" gives two fields, not three.
  const struct {
    const char16_t* text;
    Lines fields;
  } cases[] = {
      {u"", {}},
      {u"a", {u"a"}},
      {u"$00000804*CHS*CHS", {u"$00000804", u"CHS", u"CHS"}},
      {u"$00000804**CHS", {u"$00000804", u"", u"CHS"}},
      {u"$00000804*CHS*", {u"$00000804", u"CHS", u""}},
      {u"*a", {u"", u"a"}},
      {u"a\r\nb", {u"a", u"b"}},
      {u"\r\na*\nb\r\n", {u"a", u"b"}},
  };
  // One list serves all cases, so the split has to replace what the case before left in it; "*a"
  // with two fields follows a case with three.
  TStringList fields;
  for (const auto& c : cases) {
    SplitStarFields(c.text, fields);
    EXPECT_EQ(LinesOf(fields), c.fields) << Utf8(c.text);
  }
}

// --- The manager's own project ---

TEST_F(ProjectFileTest, AnRQVProjectIsReadOnlyWithDirectoriesRelativeToItsRoot) {
  // Identifiers come in both notations: $409 is hexadecimal, 1031 is decimal and equals 0x407. The
  // second file name is quoted because it holds a space, and the quotes are not part of the name
  // read.
  const String withoutRoot = Write(u"own.rqv",
                                   "[Environment]\r\nLCID=$409\r\n"
                                   "[Extensions]\r\nx=CHS,$00000804,CHS\r\ny=DEU,1031,C:\\other\\DEU\r\n"
                                   "[Files]\r\n1=Unit1.pas,Pascal\r\n2=\"My Form.mfm\",Form\r\n");
  list_.LoadFromRQVFile(withoutRoot);
  ASSERT_EQ(list_.Count(), 1);
  const TUVOBaseProjectFile& project = list_.GetProject(0);
  EXPECT_TRUE(project.ReadOnly());
  EXPECT_EQ(project.BaseLang(), 0x409u);
  EXPECT_EQ(LangsOf(project), (std::vector<Lang>{{0x804, u"CHS", u"CHS", dir_.File(u"CHS")},
                                                 {1031, u"DEU", u"C:\\other\\DEU", dir_.File(u"C:\\other\\DEU")}}));
  EXPECT_EQ(FilesOf(project), (Lines{u"Unit1.pas|Unit1.pas|Pascal", u"My Form.mfm|My Form.mfm|Form"}));

  // The section name is in lower case here and is found all the same. Root is cut from the front
  // of the language's directory, so C:\proj\CHS becomes CHS.
  const String withRoot = Write(u"rooted.rqv",
                                "[environment]\r\nRoot=C:\\proj\\\r\nLCID=oops\r\n"
                                "[Extensions]\r\nx=CHS,$00000804,C:\\proj\\CHS\r\n");
  list_.LoadFromRQVFile(withRoot);
  ASSERT_EQ(list_.Count(), 1) << "the list is emptied first";
  EXPECT_EQ(list_.GetProject(0).BaseLang(), 0u);
  // The shortened directory is joined to the folder where the project file lies, not to Root.
  EXPECT_EQ(LangsOf(list_.GetProject(0)), (std::vector<Lang>{{0x804, u"CHS", u"CHS", dir_.File(u"CHS")}}));
}

TEST_F(ProjectFileTest, AMissingRQVFileIsAnErrorNotAnEmptyProject) {
  EXPECT_THROW(list_.LoadFromRQVFile(dir_.File(u"missing.rqv")), EFOpenError);
  // The load fails before a project is added, so a caller who catches the error does not find an
  // empty project in the list.
  EXPECT_EQ(list_.Count(), 0);
}

// --- Old XML projects ---

TEST_F(ProjectFileTest, ASourceProjectGivesItsResourceDLLLanguagesAndFiles) {
  // Lies in a subfolder, so the expected paths show that directories count from the project file.
  list_.LoadFromProjectFile(Write(u"src/app.kvwproj", SourceProject()));
  ASSERT_EQ(list_.Count(), 1);
  const TUVOBaseProjectFile& project = list_.GetProject(0);
  EXPECT_TRUE(project.ReadOnly());
  EXPECT_EQ(project.BaseLang(), 0x409u);
  // An entry has four fields: a name, the identifier, the extension and the directory. The German
  // one has the directory out\DEU beside the extension DEU, which shows that the two are not taken
  // from the same field.
  EXPECT_EQ(LangsOf(project), (std::vector<Lang>{{0x804, u"CHS", u"CHS", dir_.File(u"src/CHS")},
                                                 {0x407, u"DEU", u"out\\DEU", dir_.File(u"src/out\\DEU")}}));
  // "Unit1.cpp*CPP" splits into name and type. The miscellaneous file has no second field, so its
  // type is empty; it comes after the source files.
  EXPECT_EQ(FilesOf(project), (Lines{u"Unit1.cpp|Unit1.cpp|CPP", u"readme.txt|readme.txt|"}));
}

TEST_F(ProjectFileTest, ASourceProjectWithoutResourceDLLsIsPassedOver) {
  // Covers a project without the section and one whose section is there but empty.
  for (const std::string& body : {std::string(), Section("Resource_DLL_Projects", {})}) {
    // Without this entry the count of 0 would hold even if the loader returned early and left the
    // list alone.
    list_.Add(u"stale");
    list_.LoadFromProjectFile(Write(u"plain.kvwproj", OldProject("Marosk.Personality", body)));
    EXPECT_EQ(list_.Count(), 0) << body;
  }
  // Without "Language" the project is taken to be written in English.
  list_.LoadFromProjectFile(Write(
      u"plain.kvwproj",
      OldProject("MaroskDotNet.Personality", Section("Resource_DLL_Projects", {{"Item0", "French*$0000040C*FRA*FRA"}}) +
                                                 Section("Misc_Files", {{"Item0", ""}}))));
  ASSERT_EQ(list_.Count(), 1);
  // 9 is the primary language identifier of English with no sublanguage, unlike 0x409, which
  // stands for English of the United States.
  EXPECT_EQ(list_.GetProject(0).BaseLang(), 9u);
  EXPECT_EQ(FilesOf(list_.GetProject(0)), (Lines{u"||"})) << "every value is a file, an empty one too";
}

TEST_F(ProjectFileTest, ResourceDLLProjectsGiveTheirOneLanguage) {
  const Keys files{{"Unit1.mfm", "Form"}, {"Strings.rc", ""}};
  list_.LoadFromProjectFile(
      Write(u"CHS/native.kvwproj",
            OldProject("W32ResourceDLL.Personality",
                       Section("Options", {{"BaseLang", "1033"}, {"LCID", "2052"}, {"TargetName", "Project1.CHS"}}) +
                           "<FileList><File FileName=\"Unit1.mfm\" FileType=\"Form\"/><File FileName=\"\"/>"
                           "<File FileName=\"Strings.rc\"/><Other FileName=\"x\"/></FileList>")));
  ASSERT_EQ(list_.Count(), 1);
  EXPECT_TRUE(list_.GetProject(0).ReadOnly());
  EXPECT_EQ(list_.GetProject(0).BaseLang(), 1033u);
  // The extension comes from the target name and keeps its dot: "Project1.CHS" gives ".CHS". A
  // project of this kind lies in its language's folder, so the directory is empty and the path is
  // that of the project file.
  EXPECT_EQ(LangsOf(list_.GetProject(0)), (std::vector<Lang>{{2052, u".CHS", u"", dir_.File(u"CHS/")}}));
  // A File element without a name is dropped, and so is an element that is no File. This differs
  // from source projects, where an empty value still counts as a file.
  EXPECT_EQ(FilesOf(list_.GetProject(0)), (Lines{u"Unit1.mfm|Unit1.mfm|Form", u"Strings.rc|Strings.rc|"}));

  list_.LoadFromProjectFile(
      Write(u"net.kvwproj",
            OldProject("DotNetResourceDLL.Personality",
                       Section("Options", {{"Culture", "1031"}, {"TargetName", "x.DEU"}}) + FileList(files))));
  ASSERT_EQ(list_.Count(), 1);
  EXPECT_EQ(list_.GetProject(0).BaseLang(), 0u);
  // This kind takes its language from Culture and leaves the extension empty, although the target
  // name ends in ".DEU".
  EXPECT_EQ(LangsOf(list_.GetProject(0)), (std::vector<Lang>{{1031, u"", u"", dir_.Path()}}));
  EXPECT_EQ(FilesOf(list_.GetProject(0)).size(), 2u);
}

TEST_F(ProjectFileTest, TranslationProjectsAreBaseOrLanguageFiles) {
  const std::string files = FileList({{"a.mfm", "Form"}});
  list_.LoadFromProjectFile(Write(
      u"t.kvwproj",
      OldProject("RQV.Personality",
                 Section("Options", {{"BaseLang", "1033"}}) +
                     Section("Languages", {{"Item0", "$00000804*CHS*CHS"}, {"Item1", "$00000407*DEU*de/DEU"}}) + files,
                 "Base")));
  ASSERT_EQ(list_.Count(), 1);
  // Of the forms checked in these tests, only this one is not read-only.
  EXPECT_FALSE(list_.GetProject(0).ReadOnly());
  // These entries have three fields, identifier, extension and directory, with no name in front as
  // in the resource DLL entries of a source project.
  EXPECT_EQ(LangsOf(list_.GetProject(0)), (std::vector<Lang>{{0x804, u"CHS", u"CHS", dir_.File(u"CHS")},
                                                             {0x407, u"DEU", u"de/DEU", dir_.File(u"de/DEU")}}));
  EXPECT_EQ(FilesOf(list_.GetProject(0)), (Lines{u"a.mfm|a.mfm|Form"}));

  list_.LoadFromProjectFile(
      Write(u"CHS/t.kvwproj",
            OldProject("RQV.Personality",
                       Section("Options", {{"BaseLang", "1033"}, {"LCID", "2052"}, {"Ext", "CHS"}}) + files, "Xlat")));
  ASSERT_EQ(list_.Count(), 1);
  EXPECT_TRUE(list_.GetProject(0).ReadOnly());
  // A language file describes a single language through its options, and its directory is the
  // folder it lies in.
  EXPECT_EQ(LangsOf(list_.GetProject(0)), (std::vector<Lang>{{2052, u"CHS", u"", dir_.File(u"CHS/")}}));
  EXPECT_EQ(FilesOf(list_.GetProject(0)), (Lines{u"a.mfm|a.mfm|Form"}));
}

// Every reader takes 0 for an identifier that is no number.
TEST_F(ProjectFileTest, IdentifiersThatAreNoNumbersReadAsZero) {
  const struct {
    const char16_t* name;
    std::string text;
  } cases[] = {
      {u"src.kvwproj",
       OldProject("Marosk.Personality", Section("Language", {{"ProjectLang", "English"}}) +
                                            Section("Resource_DLL_Projects", {{"Item0", "Chinese*zh*CHS*CHS"}}))},
      {u"t.kvwproj", OldProject("RQV.Personality", Section("Languages", {{"Item0", "chs*CHS*CHS"}}), "Base")},
      {u"own.rqv", "[Environment]\r\nLCID=en\r\n[Extensions]\r\nx=CHS,zh,CHS\r\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(Utf8(c.name));
    const String file = Write(c.name, c.text);
    // The manager's own format has a loader of its own; the other two cases are XML.
    if (ExtractFileExt(file) == u".rqv")
      list_.LoadFromRQVFile(file);
    else
      list_.LoadFromProjectFile(file);
    ASSERT_EQ(list_.Count(), 1);
    ASSERT_EQ(list_.GetProject(0).LangCount(), 1);
    // An unreadable identifier does not drop the language: the entry stays, with 0 and with its
    // extension intact.
    EXPECT_EQ(list_.GetProject(0).GetLang(0).LocaleID(), 0u);
    EXPECT_EQ(list_.GetProject(0).GetLang(0).Ext(), u"CHS");
  }
  // The list still holds the project of the last case, so this checks that "en" in the manager's
  // own format reads as 0.
  EXPECT_EQ(list_.GetProject(0).BaseLang(), 0u);
}

TEST_F(ProjectFileTest, ProjectsThatCannotBeReadSayWhichAndWhy) {
  // In the first case the opening tags take 16 and 17 characters and "</" two more, so the name
  // that does not match starts at column 36. The personality of a group is unknown to the project
  // loader. Type names are matched with their case, so "base" is refused, and a missing type
  // leaves its place in the message empty.
  const struct {
    const char16_t* name;
    std::string text;
    std::string message;  // after the file name is put in
  } cases[] = {
      {u"cut.kvwproj", "<QuorvanProject><PersonalityInfo></QuorvanProject>",
       "工程文件'%s'不是格式正确的 XML 文件（第 1 行，第 36 列）：Start-end tags mismatch"},
      {u"none.kvwproj", "<QuorvanProject><A/></QuorvanProject>", "无法打开工程文件'%s'"},
      {u"other.kvwproj", "<Project/>", "无法打开工程文件'%s'"},
      {u"group.kvwproj", OldProject("Default.Personality", ""),
       "无法打开工程文件 %s (未知个性化 Default.Personality)。"},
      {u"odd.kvwproj", OldProject("Odd.Personality", ""), "无法打开工程文件 %s (未知个性化 Odd.Personality)。"},
      {u"lower.kvwproj", OldProject("RQV.Personality", "", "base"), "无法打开工程文件 %s （未知的工程类型 base）。"},
      {u"untyped.kvwproj", OldProject("RQV.Personality", ""), "无法打开工程文件 %s （未知的工程类型 ）。"},
  };
  for (const auto& c : cases) {
    const String file = Write(c.name, c.text);
    std::string expected = c.message;
    // Every message above holds the placeholder once. Without it the search would find nothing and
    // replace would throw.
    expected.replace(expected.find("%s"), 2, Utf8(file));
    EXPECT_EQ(MessageOf([&] { list_.LoadFromProjectFile(file); }), expected);
  }
  // This is the project of the last case, since each load empties the list first.
  ASSERT_EQ(list_.Count(), 1) << "a project of an unknown type stays, without languages";
  EXPECT_EQ(list_.GetProject(0).LangCount(), 0);
  EXPECT_THROW(list_.LoadFromProjectFile(dir_.File(u"missing.kvwproj")), EFOpenError);
}

TEST_F(ProjectFileTest, ALanguageEntryWithTooFewFieldsNamesTheFileAndTheEntry) {
  const String file = Write(u"short.kvwproj",
                            OldProject("RQV.Personality", Section("Languages", {{"Item0", "$00000804*CHS"}}), "Base"));
  // The entry has an identifier and an extension but lacks the directory, the third field. The
  // message quotes it as key and value, so it can be found in the file.
  EXPECT_EQ(MessageOf([&] { list_.LoadFromProjectFile(file); }),
            "工程文件 " + Utf8(file) + " 的语言项 \"Item0=$00000804*CHS\" 不完整。");
  // The same rule holds for entries separated by commas.
  const String rqv = Write(u"short.rqv", "[Extensions]\r\nx=CHS,$00000804\r\n[Files]\r\n1=a.mfm\r\n");
  EXPECT_EQ(MessageOf([&] { list_.LoadFromRQVFile(rqv); }),
            "工程文件 " + Utf8(rqv) + " 的语言项 \"x=CHS,$00000804\" 不完整。");
  // A file entry without its type is read, to be found by its extension.
  list_.LoadFromRQVFile(Write(u"untyped.rqv", "[Extensions]\r\nx=CHS,$00000804,CHS\r\n[Files]\r\n1=a.mfm\r\n"));
  ASSERT_EQ(list_.GetProject(0).SourceFiles().Count(), 1);
  EXPECT_EQ(list_.GetProject(0).SourceFiles().Strings(0), u"a.mfm");
  // The type is the one field a file entry may lack; it is left empty and the load goes on.
  EXPECT_EQ(list_.GetProject(0).SourceFiles().Get2(0), u"");
}

// --- MSBuild projects ---

TEST_F(ProjectFileTest, MSBuildProjectsAreReadFromTheHostsExtension) {
  const std::string personality = "<Tarnwick.Personality>" +
                                  Section("Resource_DLL_Projects", {{"Item0", "Chinese*$00000804*CHS*CHS"}}) +
                                  "</Tarnwick.Personality>";
  // The host's settings may stand directly under the extension's element or one element of the
  // same name deeper. Both shapes have to give the same project.
  const struct {
    const char16_t* name;
    std::string extension;
  } cases[] = {
      {u"flat.mqproj", "<QuorvanProject>" + personality + "</QuorvanProject>"},
      {u"nested.tkproj", "<QuorvanProject><QuorvanProject>" + personality + "</QuorvanProject></QuorvanProject>"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(Utf8(c.name));
    list_.LoadFromMSBuildProjectFile(Write(c.name, MSBuildProject(c.extension)));
    ASSERT_EQ(list_.Count(), 1);
    EXPECT_TRUE(list_.GetProject(0).ReadOnly());
    EXPECT_EQ(LangsOf(list_.GetProject(0)), (std::vector<Lang>{{0x804, u"CHS", u"CHS", dir_.File(u"CHS")}}));
  }
  // A build file the host never added its settings to, or an empty extension.
  for (const std::string& extension : {std::string(), std::string("<QuorvanProject><!--x--></QuorvanProject>")}) {
    // An empty extension writes no ProjectExtensions element at all. In the second case the
    // settings hold just a comment, a node that must not be taken for a personality.
    const String file = Write(u"bare.mqproj", MSBuildProject(extension));
    EXPECT_EQ(MessageOf([&] { list_.LoadFromMSBuildProjectFile(file); }), "无法打开工程文件'" + Utf8(file) + "'");
  }
}

// In an MSBuild file the project type is looked up beside the personality.
TEST_F(ProjectFileTest, AnMSBuildTranslationProjectTakesItsTypeBesideThePersonality) {
  const std::string personality = "<RQV.Personality>" + Section("Options", {{"BaseLang", "1033"}}) +
                                  Section("Languages", {{"Item0", "$00000804*CHS*CHS"}}) + "</RQV.Personality>";
  // Placed after the personality below, so the lookup cannot depend on the type coming first.
  const std::string info = "<PersonalityInfo>" + Section("Option", {{"ProjectType", "Base"}}) + "</PersonalityInfo>";
  list_.LoadFromMSBuildProjectFile(
      Write(u"t.mqproj", MSBuildProject("<QuorvanProject>" + personality + info + "</QuorvanProject>")));
  ASSERT_EQ(list_.Count(), 1);
  EXPECT_EQ(list_.GetProject(0).LangCount(), 1);
  // The same project without the type beside it: its languages are there, yet the load is refused,
  // with an empty type in the message.
  const String untyped = Write(u"u.mqproj", MSBuildProject("<QuorvanProject>" + personality + "</QuorvanProject>"));
  EXPECT_EQ(MessageOf([&] { list_.LoadFromMSBuildProjectFile(untyped); }),
            "无法打开工程文件 " + Utf8(untyped) + " （未知的工程类型 ）。");
}

// --- Groups ---

class ProjectGroupTest : public ProjectFileTest {
 protected:
  // GoogleTest builds a new fixture for each test, so every group test starts with these four
  // projects in a folder of its own and with an empty list.
  ProjectGroupTest() {
    Write(u"app/app.kvwproj", SourceProject());
    // The extension is in upper case so that a group has to pick the MSBuild reader without regard
    // to case.
    Write(u"lib/lib.MQPROJ", MSBuildProject("<QuorvanProject><Marosk.Personality>" +
                                            Section("Resource_DLL_Projects", {{"Item0", "French*$0000040C*FRA*FRA"}}) +
                                            "</Marosk.Personality></QuorvanProject>"));
    Write(u"app/CHS/app.kvwproj",
          OldProject("W32ResourceDLL.Personality", Section("Options", {{"LCID", "2052"}, {"TargetName", "app.CHS"}})));
    Write(u"t.kvwproj", OldProject("RQV.Personality", Section("Languages", {{"Item0", "$00000804*CHS*CHS"}}), "Base"));
  }

  // Full names in list order show which members were read, in which order, and how their paths
  // were resolved.
  std::vector<String> FileNames() const {
    std::vector<String> names;
    for (Integer i = 0; i < list_.Count(); ++i) names.push_back(list_.GetProject(i).FileName());
    return names;
  }
};

TEST_F(ProjectGroupTest, AnOldGroupReadsItsSourceProjectsOnly) {
  // The target names are separated by blanks, two of them in one place, and each names the key
  // that holds its file. "lib" has no such key and "empty" has no value. The path of app.exe
  // starts in the folder group, so "../app" has to lead to the sibling folder.
  const String group =
      Write(u"group/all.kvwgroup",
            OldProject("Default.Personality", Section("Projects", {{"Targets", "app.exe  dll empty tproj lib"},
                                                                   {"app.exe", "../app/app.kvwproj"},
                                                                   {"dll", "..\\app\\CHS\\app.kvwproj"},
                                                                   {"empty", ""},
                                                                   {"tproj", Utf8(dir_.File(u"t.kvwproj"))}})));
  list_.LoadFromProjectGroup(group);
  EXPECT_EQ(FileNames(), (std::vector<String>{dir_.File(u"app/app.kvwproj")}))
      << "resource-DLL and translation projects are passed over; a target without a file too";
  // These are the two languages of the source project itself; its resource DLL project in the same
  // group adds nothing.
  EXPECT_EQ(list_.GetProject(0).LangCount(), 2);

  // The resource-DLL project on its own is read.
  list_.LoadFromProjectFile(dir_.File(u"app/CHS/app.kvwproj"));
  EXPECT_EQ(list_.Count(), 1);
}

TEST_F(ProjectGroupTest, AnMSBuildGroupReadsEachMemberInItsOwnForm) {
  // Element names vary in case, and both item groups are read. An empty Include and an element of
  // another name are skipped. The members are given by a relative and by a full path.
  const String group = Write(u"all.groupproj",
                             "<Project><itemgroup>"
                             "<Projects Include=\"lib/lib.MQPROJ\"/><Projects Include=\"\"/>"
                             "<Other Include=\"app/app.kvwproj\"/>"
                             "</itemgroup><ItemGroup><PROJECTS Include=\"" +
                                 Utf8(dir_.File(u"app/app.kvwproj")) +
                                 "\"/><Projects Include=\"app\\CHS\\app.kvwproj\"/></ItemGroup></Project>");
  list_.LoadFromMSBProjectGroup(group);
  // The order is that of the group file, lib before app. The resource DLL project is passed over
  // here as in an old group.
  EXPECT_EQ(FileNames(), (std::vector<String>{dir_.File(u"lib/lib.MQPROJ"), dir_.File(u"app/app.kvwproj")}));
}

TEST_F(ProjectGroupTest, AMemberThatCannotBeReadStopsTheGroup) {
  const String plain = Write(u"plain.mqproj", MSBuildProject(""));
  // The unreadable project stands between two others, so what is left in the list shows where
  // reading stopped.
  const String group = Write(u"all.groupproj",
                             "<Project><ItemGroup><Projects Include=\"app/app.kvwproj\"/>"
                             "<Projects Include=\"plain.mqproj\"/><Projects Include=\"t.kvwproj\"/>"
                             "</ItemGroup></Project>");
  // The error is the member's own and names the member's file, not the group's.
  EXPECT_EQ(MessageOf([&] { list_.LoadFromMSBProjectGroup(group); }), "无法打开工程文件'" + Utf8(plain) + "'");
  // A group load is not undone on failure, so a caller who catches the error has to expect a
  // partly filled list.
  EXPECT_EQ(FileNames(), (std::vector<String>{dir_.File(u"app/app.kvwproj")})) << "what was read stays";
}

TEST_F(ProjectGroupTest, GroupsThatAreNoGroupsSaySo) {
  const String project = dir_.File(u"app/app.kvwproj");
  // The file is a sound project that the project loader reads, but the group loader does not
  // accept its personality.
  EXPECT_EQ(MessageOf([&] { list_.LoadFromProjectGroup(project); }),
            "无法打开工程文件 " + Utf8(project) + " (未知个性化 Tarnwick.Personality)。");
  // With no personality to name, the message is the one for groups, not the one for projects.
  const String bare = Write(u"bare.kvwgroup", "<QuorvanProject/>");
  EXPECT_EQ(MessageOf([&] { list_.LoadFromProjectGroup(bare); }), "无法打开工程组'" + Utf8(bare) + "'");
  const String other = Write(u"other.groupproj", "<project/>");
  EXPECT_EQ(MessageOf([&] { list_.LoadFromMSBProjectGroup(other); }), "无法打开工程组'" + Utf8(other) + "'");
}

}  // namespace
}  // namespace uvobase::projecttest
