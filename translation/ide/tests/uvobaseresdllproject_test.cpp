/*
 * Tests a resource-DLL project from its file to its list of entries and back: loading, adding,
 * renaming and removing files, the two dialogs, the check-in list and the naming of new projects.
 * Many tests open a project through the fixture, act on it and compare its entry names, in order,
 * with the expected ones. Opening the same name again reads what an earlier AddFiles or rename
 * saved, which is how stored results are checked. Dialogs are answered by a ModalAnswerer, set up
 * before the call that shows them.
 */
#include "translation/ide/uvobaseresdllproject.h"

#include <gtest/gtest.h>

#include "platform/hostkit/ide/removemodules.h"
#include "platform/pantil/dialogs_file.h"
#include "translation/ide/tests/uvobaseresdllproject_fixture.h"
#include "translation/model/tests/uvoxmlutils_xmllint.h"

namespace uvohost {
namespace {

const String kResDLLProject = u"D:\\loc\\app_DEU.kvwproj";

TEST_F(ResDLLProjectTest, StoredFileNamesAreMadeAbsoluteAgainstTheProjectFile) {
  // Five forms of stored name, resolved against D:\loc\app_DEU.kvwproj: a leading backslash takes
  // only the drive, giving D:\res\de\main.rc; a plain relative name takes the folder; a network
  // name and a name with its own drive stay as they are; and ..\shared\.\x.rc climbs out of D:\loc
  // to D:\shared\x.rc.
  WriteProject(kResDLLProject, R"(<FileList>
      <File FileName="\res\de\main.rc" ContainerId="RCContainer"/>
      <File FileName="de\main.rc" ContainerId="RCContainer" ModuleName="main" FormName="MainForm"/>
      <File FileName="\\srv\x.rc" ContainerId="RCContainer"/>
      <File FileName="E:\x.rc" ContainerId="RCContainer"/>
      <File FileName="..\shared\.\x.rc" ContainerId="RCContainer"/>
    </FileList>)");
  const auto project = Open(kResDLLProject);
  EXPECT_EQ(Files(*project), (std::vector<String>{u"D:\\res\\de\\main.rc", u"D:\\loc\\de\\main.rc", u"\\\\srv\\x.rc",
                                                  u"E:\\x.rc", u"D:\\shared\\x.rc"}));
  // Making the names absolute while loading does not count as a change to the project.
  EXPECT_FALSE(project->TDocModule::Modified());

  const auto group = ComPtr<ICustomProject>(project.get()).Query<ICustomProjectGroupProject>();
  ASSERT_TRUE(group) << "the project's group face is its companion";
  EXPECT_EQ(group->GetModuleCount(), 5);
  EXPECT_EQ(group->GetFileName(1), u"D:\\loc\\de\\main.rc");
  EXPECT_EQ(group->GetModuleName(1), u"main");
  EXPECT_EQ(group->GetFileEntry(1)->FormName(), u"MainForm");
  // With five entries the valid indexes are 0 to 4, so 5 is the first one refused.
  EXPECT_THROW(group->GetFileEntry(5), EListError);

  EXPECT_NE(project->FindFileEntry(u"D:\\loc\\de\\main.rc"), nullptr);
  EXPECT_EQ(project->FindFileEntry(u"D:\\LOC\\de\\main.rc"), nullptr) << "names compare exactly";
  EXPECT_FALSE(project->FileInProject(u"d:\\loc\\de\\main.rc"));
  // The entries handed out are separate objects carrying the same form name and container, not the
  // project's own.
  TStringList copies(true);
  project->GetProjectFileEntries(copies);
  ASSERT_EQ(copies.Count(), 5);
  const auto* copy = static_cast<TCustomFileEntry*>(copies.Objects(1));
  EXPECT_NE(copy, project->FindFileEntry(u"D:\\loc\\de\\main.rc"));
  EXPECT_EQ(copy->FormName(), u"MainForm");
  EXPECT_EQ(copy->ContainerId(), u"RCContainer");
  // The line put in beforehand shows that the call empties the list; none of the five project
  // files is put in its place.
  TStringList own;
  own.Add(u"x");
  project->GetProjectFileList(own);
  EXPECT_EQ(own.Count(), 0);
}

TEST_F(ResDLLProjectTest, AnEntryThatCannotBeMadeIsReportedAndDroppedAndLoadingGoesOn) {
  // The fixture's AddFile throws for names ending in .bad, so the second of three entries fails
  // and the third shows that loading went on. The name in the message is already absolute, so
  // resolving comes before adding.
  WriteProject(kResDLLProject,
               R"(<FileList><File FileName="a.rc" ContainerId="C"/><File FileName="b.bad" ContainerId="C"/>)"
               R"(<File FileName="c.rc" ContainerId="C"/></FileList>)");
  EXPECT_EQ(Files(*Open(kResDLLProject)), (std::vector<String>{u"D:\\loc\\a.rc", u"D:\\loc\\c.rc"}));
  const auto shown = std::count_if(app_.Log().begin(), app_.Log().end(),
                                   [](const String& Line) { return Line.starts_with(u"Exception: "); });
  EXPECT_EQ(shown, 1) << "one exception box";
  ASSERT_FALSE(app_.Log().empty());
  EXPECT_NE(app_.Log()[0].find(u"Unreadable entry D:\\loc\\b.bad"), String::npos);

  // Without a container the failure is not the entry's alone.
  WriteProject(kResDLLProject, R"(<FileList><File FileName="b.bad"/></FileList>)");
  EXPECT_THROW(Open(kResDLLProject), Exception);
}

TEST_F(ResDLLProjectTest, AProjectFileWithoutAFileListOpensEmptyAndSilently) {
  WriteProject(kResDLLProject, "<Other/>");
  EXPECT_TRUE(Open(kResDLLProject)->FileList().empty());
  EXPECT_TRUE(app_.Log().empty());
}

TEST_F(ResDLLProjectTest, AddedFilesAreSavedWithTheOptionsAndReadBackInOrder) {
  // The kind registered here covers *.rc, so b.rc gets RCContainer while a.mfm falls back to the
  // general file container.
  hostkit::ContainerManager().RegisterFileKind(kResDLLPersonality, u"Resource scripts", u"*.rc", u"RCContainer");
  {
    const auto project = Open(kResDLLProject);
    EXPECT_TRUE(project->FileList().empty());
    // Set straight on the options object, before AddFiles, so that the save made there writes the
    // target name as well.
    static_cast<TUVOBaseResDLLOptions*>(project->GetOptions()->GetCompilerOpts())->FTargetName = u"D:\\loc\\app.DEU";
    project->AddFiles({u"D:\\loc\\de\\b.rc", u"D:\\loc\\de\\a.mfm"});
    EXPECT_FALSE(project->TDocModule::Modified()) << "the host saved the project";
    EXPECT_FALSE(project->GetOptions()->GetModified());
    EXPECT_GT(project->FileTime(), 0.0);
    EXPECT_EQ(project->CheckedFileTime(), project->FileTime());
  }
  const String saved = hostkit::MapHostPath(kResDLLProject);
  if (uvobase::xmllint::Installed()) {
    EXPECT_EQ(uvobase::xmllint::Text("/Project/W32ResourceDLL.Personality/FileList/File[2]/@FileName", saved),
              u"D:\\loc\\de\\a.mfm");
  }
  // The block above has released the first project, so names, containers and target name here come
  // from the saved file.
  const auto project = Open(kResDLLProject);
  EXPECT_EQ(Files(*project), (std::vector<String>{u"D:\\loc\\de\\b.rc", u"D:\\loc\\de\\a.mfm"}));
  EXPECT_EQ(project->FileList()[0]->ContainerId(), u"RCContainer");
  EXPECT_EQ(project->FileList()[1]->ContainerId(), hostkit::sFileContainerId);
  EXPECT_EQ(ComPtr<ICustomProject>(project.get()).Query<ICustomProjectGroupProject>()->GetTargetName(),
            u"D:\\loc\\app.DEU");
}

TEST_F(ResDLLProjectTest, TheProjectNodeFollowsAddRemoveAndRenameAndRenamingRewritesTheListInPlace) {
  const auto project = Open(kResDLLProject);
  Host().AddProject(project);
  project->AddFiles({u"D:\\loc\\a.rc", u"D:\\loc\\b.rc", u"D:\\loc\\c.rc"});
  const ComPtr<hostkit::TStdProjectContainer> node = project->GetProjectContainer(nullptr);
  EXPECT_EQ(node->HasChildren(), 1);
  const auto names = [&] {
    std::vector<String> result;
    for (const auto& child : node->GetChildren()) result.push_back(child->Name());
    return result;
  };
  EXPECT_EQ(names(), (std::vector<String>{u"D:\\loc\\a.rc", u"D:\\loc\\b.rc", u"D:\\loc\\c.rc"}));

  project->RenameModule(u"D:\\loc\\b.rc", u"D:\\loc\\B2.rc", u"B2");
  project->RenameModule(u"D:\\loc\\none.rc", u"D:\\loc\\x.rc", u"x");
  EXPECT_EQ(names(), (std::vector<String>{u"D:\\loc\\a.rc", u"D:\\loc\\B2.rc", u"D:\\loc\\c.rc"}));
  EXPECT_EQ(Files(*Open(kResDLLProject)), (std::vector<String>{u"D:\\loc\\a.rc", u"D:\\loc\\B2.rc", u"D:\\loc\\c.rc"}))
      << "the saved list has the new name in the old place";
  EXPECT_EQ(project->FindFileEntry(u"D:\\loc\\B2.rc")->ModuleName(), u"B2");

  // Names compare with their letter case, so D:\LOC\a.rc matches no entry and a.rc stays; only
  // c.rc goes, and d.rc joins at the end.
  project->RemoveModule(u"D:\\LOC\\a.rc");
  project->RemoveModule(u"D:\\loc\\c.rc");
  project->AddFiles({u"D:\\loc\\d.rc"});
  EXPECT_EQ(names(), (std::vector<String>{u"D:\\loc\\a.rc", u"D:\\loc\\B2.rc", u"D:\\loc\\d.rc"}));
  EXPECT_EQ(Files(*project), names());

  // A node asked for again replaces the one the project tells.
  const ComPtr<hostkit::TStdProjectContainer> again = project->GetProjectContainer(nullptr);
  // Only the newer node follows the removal: it drops to B2.rc and d.rc, while the older one still
  // lists three.
  project->RemoveModule(u"D:\\loc\\a.rc");
  EXPECT_EQ(node->GetChildren().size(), 3u);
  EXPECT_EQ(again->GetChildren().size(), 2u);
}

TEST_F(ResDLLProjectTest, RemoveFromProjectRemovesTheSelectedLines) {
  const auto project = Open(kResDLLProject);
  project->AddFiles({u"D:\\loc\\a.rc", u"D:\\loc\\b.rc", u"D:\\loc\\c.rc"});
  {
    // Cancelling must leave all three files. The block takes this answerer away before the next
    // one is installed.
    testing::ModalAnswerer answerer({pantil::mrCancel});
    project->RemoveProjectModule();
  }
  EXPECT_EQ(project->FileList().size(), 3u);
  testing::ModalAnswerer answerer([](pantil::TCustomForm& Form) {
    auto& dialog = dynamic_cast<hostkit::TRemoveModulesDlg&>(Form);
    dialog.FileList->SetSelected(0, true);
    dialog.FileList->SetSelected(2, true);
    return pantil::mrOk;
  });
  project->RemoveProjectModule();
  EXPECT_EQ(Files(*project), (std::vector<String>{u"D:\\loc\\b.rc"}));
}

TEST_F(ResDLLProjectTest, AddToProjectOffersTheFiltersAndKeepsTheChosenOneForNextTime) {
  hostkit::ContainerManager().RegisterFileKind(u"", u"Resource scripts", u"*.rc", u"RCContainer");
  // This kind is registered too, yet the filter expected below has no entry for it.
  hostkit::ContainerManager().RegisterFileKind(u"", u"pas文件(*.pas)", u"*.pas", u"PasContainer");
  const std::vector<String> chosen = {dir_.File(u"main.rc"), dir_.File(u"other.rc")};
  for (const String& file : chosen) Write(file, "x");
  const auto project = Open(kResDLLProject);
  Host().OpenDocument(u"D:\\loc\\open.rc", "");
  std::vector<String> filters;
  std::vector<Integer> indexes;
  std::vector<String> presets;
  testing::ModalAnswerer answerer([&](pantil::TCustomForm& Form) {
    auto& window = dynamic_cast<pantil::TOpenDialogForm&>(Form);
    filters.push_back(window.Dialog().Filter());
    indexes.push_back(window.Dialog().FilterIndex());
    presets.push_back(window.FileName());
    EXPECT_EQ(window.Dialog().Title(), hostkit::sAddToProjectTitle);
    // The first dialog opens on filter 1; choosing 3 here is what the second one must open on.
    window.Dialog().SetFilterIndex(3);
    // The filter was pushed above, so the size is 1 in the first dialog and 2 in the second,
    // picking chosen[0] and then chosen[1].
    window.SetFileName(chosen[filters.size() - 1]);
    return pantil::mrOk;
  });
  project->AddProjectModule();
  project->AddProjectModule();
  ASSERT_EQ(filters.size(), 2u);
  EXPECT_EQ(filters[0], sResDLLFileFilter + u"|Resource scripts|*.rc|" + hostkit::sAnyFileFilter);
  EXPECT_EQ(indexes, (std::vector<Integer>{1, 3}));
  EXPECT_EQ(presets[0], u"D:\\loc\\open.rc");
  EXPECT_EQ(Files(*project), chosen);
  EXPECT_EQ(project->FileList()[0]->ContainerId(), u"RCContainer");
  hostkit::ContainerManager().UnregisterFileKind(u"PasContainer");
}

TEST_F(ResDLLProjectTest, TheCheckinListAddsTheNotesAndRepositoryFilesThatExist) {
  const String name = u"C:\\P\\Proj_DEU.kvwproj";
  // Unit1.mfm leads to Unit1.mqn and res.RC to res.rcn; Unit2.mqn is not written, so Unit2.mfm
  // adds nothing. Proj.mqr is the project's name without _DEU. These extras follow the project
  // file and its entries in the list.
  for (const String file : {u"C:\\P\\Unit1.mqn", u"C:\\P\\res.rcn", u"C:\\P\\Proj.mqr"}) Write(file, "x");
  const auto project = Open(name);
  project->AddFiles({u"C:\\P\\Unit1.mfm", u"C:\\P\\Unit2.mfm", u"C:\\P\\res.RC"});
  const auto companion = project->GetModuleIntf().Query<hostkit::IProjectCheckinList>();
  ASSERT_TRUE(companion);
  EXPECT_EQ(companion->GetCheckinList(),
            u"C:\\P\\Proj_DEU.kvwproj;C:\\P\\Unit1.mfm;C:\\P\\Unit2.mfm;C:\\P\\res.RC;C:\\P\\Unit1.mqn;C:\\P\\res.rcn;"
            u"C:\\P\\Proj.mqr");
  EXPECT_EQ(companion->GetAdditionalCheckinFiles(), u"");
  const auto source = project->GetModuleIntf().Query<hostkit::IProjectSourceView>();
  ASSERT_TRUE(source);
  EXPECT_FALSE(source->HasSource());
  EXPECT_FALSE(source->HasOptionSource());
}

TEST_F(ResDLLProjectTest, ANewProjectIsNamedAfterItsCreatorsSourceElseFreshInTheStartupFolder) {
  hostkit::SetStartupDir(u"C:\\New");
  // Called only so that the fixture makes the host, which it does on first use.
  Host();
  const auto named = MakeInterfaced<TUVOBaseResDLLProjectCreator>(hostkit::MakeHostFile(u"C:\\P\\Res.kvwproj"));
  EXPECT_EQ(MakeInterfaced<TTestResDLLProject>(nullptr, named)->GetFileName(), u"C:\\P\\Res.kvwproj");
  EXPECT_EQ(named->GetFrameworkType(), u"");
  EXPECT_TRUE(named->GetSupportedPlatforms().empty());

  // A Project1 with another extension is enough to take the number, so the new project becomes
  // Project2.
  Write(u"C:\\New\\Project1.mqr", "x");
  const auto unnamed = MakeInterfaced<TUVOBaseResDLLProjectCreator>(nullptr);
  const auto project = MakeInterfaced<TTestResDLLProject>(nullptr, unnamed);
  EXPECT_EQ(project->GetFileName(), u"C:\\New\\Project2.kvwproj");
  EXPECT_TRUE(project->FileList().empty());
  hostkit::SetStartupDir(u"");
}

}  // namespace
}  // namespace uvohost
