/*
 * Exercises the nodes that show a project's files: how a file name picks a kind of container, how
 * a file entry is stored as XML, and how a project node builds and updates its children. A project
 * node reads its project's modules when its children are first asked for, and takes changes
 * directly after that. Opening a file node goes through the project that lists the file. Some
 * tests place host paths such as C:\P under a temporary directory by setting a host path root,
 * which is shared state and is cleared at the end of the test.
 */
#include "platform/hostkit/core/containers.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/hostkit/core/codeproject.h"
#include "platform/hostkit/core/containercreators.h"
#include "platform/hostkit/core/host.h"
#include "platform/hostkit/core/hostpaths.h"
#include "platform/hostkit/ide/removemodules.h"
#include "platform/rtl/fileutils.h"
#include "platform/rtl/utf8.h"
#include "testing/answerer.h"
#include "testing/tempdir.h"

namespace hostkit {
namespace {

std::vector<String> Names(const std::vector<ComPtr<TStdContainer>>& Nodes) {
  std::vector<String> names;
  for (const auto& node : Nodes) names.push_back(node->Name());
  return names;
}

TEST(ContainersTest, RegisteredFileKindsNameTheContainersOfTheirPersonalityAndOfferTheirFilters) {
  TContainerManager manager;
  manager.RegisterFileKind(u"W32ResourceDLL.Personality", u"Resource scripts", u"*.rc;*.dlg", u"RCContainer");
  manager.RegisterFileKind(u"", u"Forms", u"*.mfm", u"FormContainer");
  // A kind registered with an empty personality serves files of other personalities too, so
  // Main.mfm gets FormContainer under Marosk.Personality. Main.rc under that same personality
  // matches nothing and falls back to the plain file container. Extension and personality both
  // match without regard to case.
  const struct {
    const char16_t* File;
    const char16_t* Personality;
    const char16_t* Id;
  } cases[] = {
      {u"C:\\P\\Main.RC", u"w32resourcedll.personality", u"RCContainer"},
      {u"C:\\P\\About.dlg", u"W32ResourceDLL.Personality", u"RCContainer"},
      {u"C:\\P\\Main.rc", u"Marosk.Personality", sFileContainerId.c_str()},
      {u"C:\\P\\Main.mfm", u"Marosk.Personality", u"FormContainer"},
      {u"C:\\P\\notes.txt", u"W32ResourceDLL.Personality", sFileContainerId.c_str()},
  };
  for (const auto& c : cases)
    EXPECT_EQ(manager.GetContainerId(c.File, c.Personality), c.Id) << rtl::StringToUtf8(c.File);
  EXPECT_EQ(manager.GetAdditionalFilters(), u"Resource scripts|*.rc;*.dlg|Forms|*.mfm");
  manager.UnregisterFileKind(u"RCContainer");
  EXPECT_EQ(manager.GetAdditionalFilters(), u"Forms|*.mfm");
}

TEST(ContainersTest, AFileEntryWritesItsAttributesAndReadsBackOnlyItsFurtherOnes) {
  xml::TXMLDocument document = xml::TXMLDocument::Create();
  const xml::TXMLElement node = document.AppendChild(document.CreateElement(u"File")).AsElement();
  TCustomFileEntry written(u"C:\\P\\Main.rc", u"RCContainer");
  written.SetModuleName(u"Main");
  written.Write(nullptr, node);
  EXPECT_EQ(node.GetAttribute(u"FileName"), u"C:\\P\\Main.rc");
  EXPECT_EQ(node.GetAttribute(u"ContainerId"), u"RCContainer");
  EXPECT_FALSE(node.HasAttribute(u"FormName")) << "unset attributes are left out";

  TCustomFileEntry read(u"D:\\Q\\Main.rc", u"Other");
  read.Read(nullptr, node);
  // The name and container id given to the constructor win over those in the node; the module
  // name, which the constructor was not given, comes from the node.
  EXPECT_EQ(read.FileName(), u"D:\\Q\\Main.rc");
  EXPECT_EQ(read.ContainerId(), u"Other");
  EXPECT_EQ(read.ModuleName(), u"Main");
}

class ProjectNodeTest : public ::testing::Test {
 protected:
  ProjectNodeTest() {
    project_ = host_.OpenProject(u"C:\\P\\App.mqproj", u"Marosk.Personality");
    project_->AddModule(u"C:\\P\\Main.pas", u"MainForm");
    project_->AddModule(u"C:\\P\\Utils.pas", u"");
  }

  // Members are destroyed in reverse order, so the project reference is released before the host
  // goes away. Keep the host declared first.
  THost host_;
  ComPtr<TCustomProject> project_;
};

TEST_F(ProjectNodeTest, AProjectNodeMakesItsChildrenOnDemandAndFollowsTheProjectsChanges) {
  const ComPtr<TStdProjectContainer> node = project_->GetProjectContainer(nullptr);
  EXPECT_EQ(node->Name(), u"C:\\P\\App.mqproj");
  EXPECT_EQ(node->HasChildren(), 1) << "known from the project's modules before the children are made";
  // The children do not exist yet, so this removal has nothing to act on. The project still lists
  // Main.pas, and the first GetChildren call therefore includes it.
  node->RemoveItem(u"C:\\P\\Main.pas");
  EXPECT_EQ(Names(node->GetChildren()), (std::vector<String>{u"C:\\P\\Main.pas", u"C:\\P\\Utils.pas"}))
      << "changes before the children are made are read from the project";
  EXPECT_EQ(node->GetChildren()[0]->Parent(), node.get());

  TUsesEntry added(u"C:\\P\\More.pas", u"", TUsesEntry::kNoForm);
  node->AddFileEntry(&added);
  TCustomFileEntry plain(u"C:\\P\\Data.txt", sFileContainerId);
  node->AddFileEntry(&plain);
  node->RenameItem(u"C:\\P\\Utils.pas", u"C:\\P\\Tools.pas", u"Tools");
  // From here the made children are edited in place. Main and Utils gain More, the plain entry
  // Data.txt is skipped, Utils becomes Tools in its old position, and Main goes, which leaves
  // Tools and More.
  node->RemoveItem(u"C:\\P\\Main.pas");
  EXPECT_EQ(Names(node->GetChildren()), (std::vector<String>{u"C:\\P\\Tools.pas", u"C:\\P\\More.pas"}))
      << "a code project's node shows uses entries only";

  // A node can exist without a project: HasChildren then answers 2, the value for no children,
  // where a project with modules gives 1.
  const ComPtr<TStdProjectContainer> empty = rtl::MakeInterfaced<TStdProjectContainer>(nullptr, u"x");
  EXPECT_EQ(empty->HasChildren(), 2);
  EXPECT_TRUE(empty->GetChildren().empty());
}

TEST_F(ProjectNodeTest, TheNodeOfAProjectThatLeftTheGroupShowsNothing) {
  const ComPtr<TStdProjectContainer> node = project_->GetProjectContainer(nullptr);
  // The test still holds references to the node and the project, so both outlive the removal. The
  // node must notice that the project has left the group and not list its modules.
  host_.Group().RemoveProject(ComPtr<IWQEProject>(project_));
  EXPECT_TRUE(node->GetChildren().empty());
  EXPECT_EQ(node->HasChildren(), 2);
}

TEST_F(ProjectNodeTest, TheCheckinListAndTheRemoveDialogListTheProjectsFiles) {
  EXPECT_EQ(CreateCheckinList(ComPtr<ICustomProject>(project_)), u"C:\\P\\App.mqproj;C:\\P\\Main.pas;C:\\P\\Utils.pas");

  testing::ApplicationScope app;
  // The name differs in case from the one the project lists, so the dialog has to compare names
  // without regard to case to select the line of Utils.pas.
  host_.OpenDocument(u"c:\\p\\UTILS.pas", "");
  const std::unique_ptr<TRemoveModulesDlg> dialog(
      pantil::CreateForm<TRemoveModulesDlg>(pantil::Application, ComPtr<ICustomProject>(project_), ActiveModule()));
  // Two lines for two modules: unlike the check-in list, the dialog leaves out the project file
  // itself.
  ASSERT_EQ(dialog->FileList->Items().Count(), 2);
  EXPECT_EQ(dialog->FileList->Items().Strings(0), u"C:\\P\\Main.pas");
  EXPECT_FALSE(dialog->FileList->Selected(0));
  EXPECT_TRUE(dialog->FileList->Selected(1)) << "the active module's line";
}

// A creator of the nodes of ".web" files.
class TWebNodeCreator : public rtl::TInterfaced<IContainerCreator> {
 public:
  bool CanHandle(const String& FileName) override { return rtl::SameText(rtl::ExtractFileExt(FileName), u".web"); }
  void DefaultFor(std::vector<String>&) override {}
  String GetContainerId() override { return u"WebNode"; }
  // The creator makes no container itself. The project node still gets a child for the file,
  // carrying the id from GetContainerId.
  ComPtr<IItemContainer> CreateContainer(const String&, const String&, const ComPtr<IProjectItemCreator>&,
                                         TStdContainer*, bool&) override {
    return nullptr;
  }
};

// A project's file node opens the file through the project: a file of the
// project that is not open yet is read from disk and shown; the project
// opens nothing it does not list. A file a creator claims gets that
// creator's kind of node.
TEST(ProjectFileNodeTest, AFileNodeOpensThroughItsProject) {
  const ::testing::ScopedTempDir dir;
  // With this root, C:\P\Notes.txt is looked for as c/P/Notes.txt under the temporary directory,
  // which is why the files are written there.
  SetHostPathRoot(dir.Path());
  THost host;
  const ComPtr<TCustomProject> project = host.OpenProject(u"C:\\P\\App.mqproj", u"Marosk.Personality");
  std::filesystem::create_directories(rtl::StringToUtf8(dir.File(u"c/P")));
  for (const char16_t* name : {u"c/P/Notes.txt", u"c/P/Other.txt"})
    std::ofstream(rtl::StringToUtf8(dir.File(name))) << "notes";
  project->AddModule(u"C:\\P\\Notes.txt", u"");
  const auto creator = rtl::MakeInterfaced<TWebNodeCreator>();
  ContainerManager().RegisterContainerCreator(creator);
  project->AddModule(u"C:\\P\\Site.web", u"");

  const ComPtr<TStdProjectContainer> node = project->GetProjectContainer(nullptr);
  ASSERT_EQ(node->GetChildren().size(), 2u);
  EXPECT_EQ(node->GetChildren()[1]->ContainerId(), u"WebNode");
  // The children were made by the GetChildren call above, so the creator is no longer needed. It
  // sits in the shared container manager and would otherwise affect later tests.
  ContainerManager().UnregisterContainerCreator(creator);
  auto* notes = dynamic_cast<TStdFileContainer*>(node->GetChildren()[0].get());
  ASSERT_TRUE(notes);
  EXPECT_EQ(notes->ItemProject(), project.get());
  ASSERT_TRUE(notes->OpenInProject());
  ASSERT_TRUE(FindDocModule(u"C:\\P\\Notes.txt"));
  EXPECT_EQ(FindDocModule(u"C:\\P\\Notes.txt")->Text(), "notes");
  EXPECT_EQ(FindDocModule(u"C:\\P\\Notes.txt")->ShowCount(), 1);

  ComPtr<IWQEModule> other;
  // Other.txt does exist on disk, so the refusal can only come from the project not listing it.
  // The output module stays null and no document is opened.
  project->OpenModule(u"C:\\P\\Other.txt", true, other);
  EXPECT_FALSE(other);
  EXPECT_FALSE(FindDocModule(u"C:\\P\\Other.txt"));
  SetHostPathRoot(u"");
}

TEST(ProjectGroupTest, ANewProjectNameIsFreeUnderEveryExtension) {
  const ::testing::ScopedTempDir dir;
  SetHostPathRoot(dir.Path());
  THost host;
  host.OpenProject(u"C:\\New\\Project1.kvwproj", u"Marosk.Personality");
  std::filesystem::create_directories(rtl::StringToUtf8(dir.File(u"c/New")));
  std::ofstream(rtl::StringToUtf8(dir.File(u"c/New/Project2.mqr"))) << "x";
  // Number 1 is taken by the open project, although no such file is on disk, and number 2 by
  // Project2.mqr, so the result is 3. When .kvwproj is the sole extension checked, the .mqr file
  // does not count and 2 is free.
  EXPECT_EQ(host.Group().GetNewProjectName(u"C:\\New\\Project%d.kvwproj", u".kvwproj;.mqr"),
            u"C:\\New\\Project3.kvwproj");
  EXPECT_EQ(host.Group().GetNewProjectName(u"C:\\New\\Project%d.kvwproj", u".kvwproj"), u"C:\\New\\Project2.kvwproj");
  SetHostPathRoot(u"");
}

}  // namespace
}  // namespace hostkit
