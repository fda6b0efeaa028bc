/*
 * Checks the project tree nodes that stand for the files of a native resource project. The first
 * test asks the two tools for nodes directly, the second adds files to a project in the host and
 * lets the tree find the tools through the container creators the package registered, and the last
 * opens nodes made by a tool. The project's own container serves as parent throughout, so a
 * project has to be opened before a node can be made.
 */
#include "translation/ide/native/uvow32container.h"

#include <gtest/gtest.h>

#include "translation/ide/native/tests/native_fixture.h"

namespace uvonative {
namespace {

using ContainerTest = NativeTest;

// The project node that a file node goes under.
ComPtr<hostkit::TStdProjectContainer> ProjectNode(const ComPtr<TUVOW32Project>& Project) {
  return Project->GetProjectContainer(nullptr);
}

TEST_F(ContainerTest, ToolsMakeLeafNodesForTheirFiles) {
  const ComPtr<TUVOW32Project> project = Open(u"C:\\P\\de\\App_DEU.kvwproj");
  const auto node = ProjectNode(project);
  const struct {
    ComPtr<hostkit::IContainerCreator> Tool;
    const char16_t* ContainerId;
    const char16_t* Extension;
  } cases[] = {{MakeInterfaced<TUVOW32RcTool>(), u"W32RC", u".RC"},
               {MakeInterfaced<TUVOW32MfmTool>(), u"W32Form", u".mfm"}};
  for (const auto& c : cases) {
    EXPECT_EQ(c.Tool->GetContainerId(), c.ContainerId);
    // The tool declines even a script when asked this way; it is tied to its files through its
    // container id and its default extension.
    EXPECT_FALSE(c.Tool->CanHandle(u"C:\\P\\de\\main.rc"));
    std::vector<String> extensions;
    c.Tool->DefaultFor(extensions);
    EXPECT_EQ(extensions, std::vector<String>{c.Extension});

    bool flag = false;
    const ComPtr<hostkit::IProjectItemCreator> creator(node.get());
    // A name in the second argument asks for a further node below the file, and the tool answers
    // with null. With an empty name the same call makes the leaf.
    EXPECT_FALSE(c.Tool->CreateContainer(u"C:\\P\\de\\main.rc", u"second", creator, node.get(), flag));
    const auto item = c.Tool->CreateContainer(u"C:\\P\\de\\main.rc", u"", creator, node.get(), flag);
    auto* leaf = dynamic_cast<TUVOStdW32ResourceLeafContainer*>(item.get());
    ASSERT_NE(leaf, nullptr);
    EXPECT_EQ(leaf->FileName(), u"C:\\P\\de\\main.rc");
    EXPECT_EQ(leaf->ContainerId(), c.ContainerId);
    EXPECT_EQ(leaf->Parent(), node.get());
    EXPECT_EQ(leaf->ContainerCreator(), c.Tool);
    EXPECT_FALSE(leaf->CanInplaceRename());
    std::vector<String> menus;
    leaf->GetProjectManagerMenus(menus, false);
    EXPECT_EQ(menus, (std::vector<String>{hostkit::PMMOpen, hostkit::PMMSave}));
  }
}

TEST_F(ContainerTest, ProjectTreeMakesItsFileNodesThroughTheRegisteredTools) {
  Host();
  const ComPtr<TUVOW32Project> project = Open(u"C:\\P\\de\\App_DEU.kvwproj");
  Host().AddProject(project);
  project->AddFile(u"C:\\P\\de\\main.rc", u"", false);
  project->AddFile(u"C:\\P\\de\\Main.mfm", u"", false);
  // The given container id belongs to neither tool, so this file shows that the tree does not turn
  // other files into resource leaves.
  project->AddFile(u"C:\\P\\de\\notes.txt", u"FileContainer", false);
  const auto& children = ProjectNode(project)->GetChildren();
  ASSERT_EQ(children.size(), 3u);
  EXPECT_NE(dynamic_cast<TUVOStdW32ResourceLeafContainer*>(children[0].get()), nullptr);
  EXPECT_NE(dynamic_cast<TUVOStdW32ResourceLeafContainer*>(children[1].get()), nullptr);
  EXPECT_EQ(dynamic_cast<TUVOStdW32ResourceLeafContainer*>(children[2].get()), nullptr);

  // The handle is set to 0 while it is handed over, so the package cannot be unloaded a second
  // time through module_.
  UnloadPackage(std::exchange(module_, 0));
  EXPECT_TRUE(hostkit::ContainerManager().ContainerCreators().empty());
}

TEST_F(ContainerTest, OpeningALeafShowsTheOpenDocument) {
  Host();
  const ComPtr<TUVOW32Project> project = Open(u"C:\\P\\de\\App_DEU.kvwproj");
  const auto node = ProjectNode(project);
  const ComPtr<hostkit::IProjectItemCreator> creator(node.get());
  const auto make = [&](const String& FileName) {
    bool flag = false;
    return MakeInterfaced<TUVOW32RcTool>()->CreateContainer(FileName, u"", creator, node.get(), flag);
  };
  const auto document = Host().OpenDocument(u"C:\\P\\de\\main.rc", "");
  EXPECT_TRUE(make(u"C:\\P\\de\\main.rc")->OpenItem());
  EXPECT_EQ(document->ShowCount(), 1);

  // A node the tree marks as not standing for a file opens nothing.
  const auto marked = make(u"C:\\P\\de\\main.rc");
  dynamic_cast<TUVOStdW32ResourceLeafContainer&>(*marked).SetStateFlags(2);
  // The result is true here as well, so it cannot tell this case from a real opening; the show
  // count staying at 1 does.
  EXPECT_TRUE(marked->OpenItem());
  EXPECT_EQ(document->ShowCount(), 1);

  // A file that is not open is left to its project.
  EXPECT_FALSE(make(u"C:\\P\\de\\other.rc")->OpenItem());
}

}  // namespace
}  // namespace uvonative
