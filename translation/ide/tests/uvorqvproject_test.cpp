/*
 * Checks a project type whose file list sits under the RQV.Personality node of its XML. The tests
 * open the project through OpenRQV or through the trait registered for the personality, add or
 * read files, and compare the class, container and file type of the entries. What a save wrote is
 * checked in the XML itself and by opening the same name a second time. The tests use one host
 * file name, so a test that needs files in the list writes the project before opening it.
 */
#include "translation/ide/uvorqvproject.h"

#include <gtest/gtest.h>

#include "platform/hostkit/core/hostevents.h"
#include "platform/hostkit/core/personalities.h"
#include "platform/rtl/fileutils.h"
#include "translation/ide/tests/uvobaseresdllproject_fixture.h"
#include "translation/model/tests/uvoxmlutils_xmllint.h"

namespace uvohost {
namespace {

const String kRQVProject = u"D:\\tm\\app.kvwproj";

class RQVProjectTest : public ResDLLProjectTest {
 protected:
  // The project of the host file name FileName (read when the file exists),
  // in a folder that exists.
  static ComPtr<TUVORQVProject> OpenRQV(const String& FileName) {
    // create_directories accepts folders that already exist, so a test can open the same project
    // again.
    std::filesystem::create_directories(
        std::filesystem::path(StringToUtf8(hostkit::MapHostPath(FileName))).parent_path());
    return OpenResDLLProject<TUVORQVProject>(nullptr, FileName, nullptr, u"Translation", xml::TXMLDocument());
  }

  // A project file whose personality node holds the file list Files.
  static void WriteRQVProject(const String& FileName, const std::string& Files) {
    // LoadFileList looks for FileList directly under the personality node, so the File elements
    // have to sit at this depth to be read.
    Write(FileName, "<Project><RQV.Personality><FileList>" + Files + "</FileList></RQV.Personality></Project>");
  }

  // The two entry classes each have an FFileType of their own. The reference cast throws for an
  // entry of neither class, so a wrong class fails the test instead of passing as an empty type.
  static String FileType(const TCustomFileEntry& Entry) {
    if (const auto* file = dynamic_cast<const TUVORQVFileEntry*>(&Entry)) return file->FFileType;
    return dynamic_cast<const TUVORQVUsesEntry&>(Entry).FFileType;
  }

  // The types keep the order of the file list, so position i here belongs to FileList()[i].
  static std::vector<String> FileTypes(TUVOBaseResDLLProject& Project) {
    std::vector<String> types;
    for (const auto& entry : Project.FileList()) types.push_back(FileType(*entry));
    return types;
  }
};

TEST_F(RQVProjectTest, FormFilesBecomeUsesEntriesAndOtherFilesKeepTheirContainer) {
  struct Case {
    const char16_t* File;
    bool Uses;
  };
  // The last extension decides, in whatever case it is written: MAIN.MFM and about.Glx become uses
  // entries, while main.mfm.txt ends in .txt and stays a plain file.
  const Case cases[] = {
      {u"D:\\tm\\MAIN.MFM", true},
      {u"D:\\tm\\about.Glx", true},
      {u"D:\\tm\\res.rc", false},
      {u"D:\\tm\\main.mfm.txt", false},
  };
  const auto project = OpenRQV(kRQVProject);
  for (const Case& c : cases) {
    // With the last argument false the file joins the list without marking the project modified,
    // which the checks after the loop rely on.
    TCustomFileEntry* entry = project->AddFile(c.File, u"RCContainer", false);
    EXPECT_EQ(entry, project->FileList().back().get());
    EXPECT_EQ(entry->FileName(), c.File);
    const auto* uses = dynamic_cast<TUVORQVUsesEntry*>(entry);
    ASSERT_EQ(uses != nullptr, c.Uses) << StringToUtf8(c.File);
    if (uses) {
      EXPECT_EQ(uses->FormType(), hostkit::TUsesEntry::kNoForm);
      EXPECT_NE(entry->ContainerId(), u"RCContainer") << "a uses entry takes no container";
    } else {
      EXPECT_NE(dynamic_cast<TUVORQVFileEntry*>(entry), nullptr);
      EXPECT_EQ(entry->ContainerId(), u"RCContainer");
    }
  }
  EXPECT_FALSE(project->TDocModule::Modified());
  EXPECT_FALSE(FileExists(hostkit::MapHostPath(kRQVProject)));

  // With true the same call marks the project modified. The host then saves it, so a second
  // opening finds the four files of the table plus this one, five in all.
  project->AddFile(u"D:\\tm\\more.rc", u"RCContainer", true);
  EXPECT_EQ(Files(*OpenRQV(kRQVProject)).size(), std::size(cases) + 1) << "the host saved the modified project";
}

TEST_F(RQVProjectTest, FileTypesTravelWithTheFileListAndAnAbsentOneIsWrittenEmpty) {
  WriteRQVProject(kRQVProject, R"(<File FileName="de\res.rc" ContainerId="RCContainer" FileType="RC"/>)"
                               R"(<File FileName="de\notes.txt" ContainerId="RCContainer"/>)"
                               R"(<File FileName="Main.mfm" ContainerId="UsesContainer" FileType="Form"/>)");
  {
    // The block releases this project before the file is opened again below, so the second opening
    // depends on the saved file alone.
    const auto project = OpenRQV(kRQVProject);
    EXPECT_EQ(Files(*project),
              (std::vector<String>{u"D:\\tm\\de\\res.rc", u"D:\\tm\\de\\notes.txt", u"D:\\tm\\Main.mfm"}));
    EXPECT_EQ(FileTypes(*project), (std::vector<String>{u"RC", u"", u"Form"}));
    // SaveFile writes without asking whether the project is modified, so setting the field
    // directly is enough to get the new type into the file.
    dynamic_cast<TUVORQVFileEntry&>(*project->FileList()[0]).FFileType = u"Script";
    project->SaveFile();
  }
  const String saved = hostkit::MapHostPath(kRQVProject);
  // The XML is only inspected where xmllint is installed; the second opening below checks the
  // round trip on every machine.
  if (uvobase::xmllint::Installed()) {
    const std::string list = "/Project/RQV.Personality/FileList/";
    EXPECT_EQ(uvobase::xmllint::Text(list + "File[1]/@FileType", saved), u"Script");
    // An empty attribute and an absent one both read as empty text, so the count is what proves
    // that the attribute was written.
    EXPECT_EQ(uvobase::xmllint::Text("count(" + list + "File[2]/@FileType)", saved), u"1");
    EXPECT_EQ(uvobase::xmllint::Text(list + "File[2]/@FileType", saved), u"");
    EXPECT_EQ(uvobase::xmllint::Text(list + "File[3]/@FileType", saved), u"Form");
    // The relative Main.mfm was resolved against the project's folder on loading, and it is the
    // absolute name that is saved.
    EXPECT_EQ(uvobase::xmllint::Text(list + "File[3]/@FileName", saved), u"D:\\tm\\Main.mfm");
  }
  const auto project = OpenRQV(kRQVProject);
  EXPECT_EQ(FileTypes(*project), (std::vector<String>{u"Script", u"", u"Form"}));
  EXPECT_NE(dynamic_cast<TUVORQVUsesEntry*>(project->FileList()[2].get()), nullptr);
}

TEST_F(RQVProjectTest, TheProjectOffersNoAddOrRemoveNoToolOptionsAndNoLocalOptions) {
  const auto project = OpenRQV(kRQVProject);
  // Both flags start out true, so the test passes only if the call really clears them.
  bool canAdd = true;
  bool canRemove = true;
  project->CanAddRemoveModule(canAdd, canRemove);
  EXPECT_FALSE(canAdd);
  EXPECT_FALSE(canRemove);
  EXPECT_EQ(ComPtr<hostkit::IWQEProject>(project.get())->GetPersonality(), sRQVPersonality);

  const ComPtr<ICustomProjectOptions> options = project->GetOptions();
  EXPECT_EQ(project->GetOptions(), options) << "made once";
  EXPECT_EQ(project->GetModuleIntf(), project->GetModuleIntf());
  EXPECT_EQ(options.Query<hostkit::IOptionsString>()->GetOptionsString(), u"");
  EXPECT_EQ(options->GetTargetName(), kRQVProject);
  EXPECT_EQ(ComPtr<ICustomProject>(project.get()).Query<ICustomProjectGroupProject>()->GetTargetName(), kRQVProject);
  // The shared options are reachable by name; files have none of their own.
  options->SetOption(u"BaseLang", Variant(0x407));
  EXPECT_EQ(options->GetOption(u"BaseLang").AsInt64(), 0x407);
  const auto local = options.Query<IUVOBaseResDLLLocalOptions>();
  // Setting a local option is accepted without effect: reading it back gives 0 instead of 1, and
  // the shared value set above stays 0x407.
  local->SetLocalOption(u"D:\\tm\\res.rc", u"BaseLang", Variant(1));
  EXPECT_EQ(local->GetLocalOption(u"D:\\tm\\res.rc", u"BaseLang").AsInt64(), 0);
  EXPECT_EQ(options->GetOption(u"BaseLang").AsInt64(), 0x407);
}

// The host opens the personality's projects through the trait the package
// adds with the personality, and loses it when the package goes.
TEST_F(RQVProjectTest, TheRegisteredTraitOpensASavedProjectWithItsFilesAndTypes) {
  WriteRQVProject(kRQVProject, R"(<File FileName="res.rc" ContainerId="RCContainer" FileType="RC"/>)"
                               R"(<File FileName="MAIN.MFM" ContainerId="UsesContainer" FileType="Form"/>)");
  hostkit::TPersonalityServices& personalities = Host().Personalities();
  hostkit::MainFormCreated.Fire(nullptr);
  {
    const auto trait = personalities.GetPersonalityTrait(sRQVPersonality, hostkit::IWQEProjectCreationTrait::IID)
                           .Query<hostkit::IWQEProjectCreationTrait>();
    ASSERT_TRUE(trait);
    // Without a creator the trait makes no project and answers null, whereas OpenProject below
    // needs only the file name.
    EXPECT_EQ(trait->CreateProject(nullptr), nullptr);
    const ComPtr<hostkit::TCustomProject> opened =
        trait->OpenProject(kRQVProject, nullptr, u"Translation", xml::TXMLDocument());
    auto* project = dynamic_cast<TUVORQVProject*>(opened.get());
    ASSERT_NE(project, nullptr);
    EXPECT_EQ(Files(*project), (std::vector<String>{u"D:\\tm\\res.rc", u"D:\\tm\\MAIN.MFM"}));
    EXPECT_EQ(FileTypes(*project), (std::vector<String>{u"RC", u"Form"}));
    EXPECT_FALSE(project->TDocModule::Modified());
    EXPECT_EQ(ComPtr<ICustomProject>(project).Query<ICustomProjectGroupProject>()->GetModuleCount(), 2);
  }
  // The block above has ended, so the trait and the project are released while the package's code
  // is still loaded. The exchange sets module_ to 0, so the member no longer names a package that
  // is gone.
  rtl::UnloadPackage(std::exchange(module_, 0));
  EXPECT_FALSE(personalities.SupportsTrait(sRQVPersonality, hostkit::IWQEProjectCreationTrait::IID));
}

}  // namespace
}  // namespace uvohost
