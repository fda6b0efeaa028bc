#include "todo/idetodocontainer.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/hostkit/core/containers.h"
#include "platform/hostkit/core/host.h"
#include "platform/hostkit/core/hostpaths.h"
#include "platform/hostkit/ide/editbuffers.h"
#include "platform/rtl/atomicfile.h"
#include "platform/rtl/fileutils.h"
#include "platform/rtl/utf8.h"
#include "testing/answerer.h"
#include "testing/startedunits.h"
#include "testing/tempdir.h"
#include "todo/idetodomove.h"
#include "todo/idetodoupdaters.h"
#include "todo/tasknotes.h"

namespace tasknotes {
namespace {

namespace fs = std::filesystem;

// A folder on another file system than the temporary one when the machine
// has one (a rename cannot reach it, the file has to be copied), else a
// plain one beside the host's drives.
class OtherFileSystemFolder {
 public:
  explicit OtherFileSystemFolder(const fs::path& Fallback) {
    char name[] = "/dev/shm/todo-XXXXXX";
    path_ = ::mkdtemp(name) ? fs::path(name) : Fallback;
    fs::create_directories(path_);
  }
  ~OtherFileSystemFolder() { fs::remove_all(path_); }
  const fs::path& Path() const { return path_; }

 private:
  fs::path path_;
};

std::string Contents(const fs::path& File) {
  std::ostringstream text;
  text << std::ifstream(File).rdbuf();
  return text.str();
}

enum class TTarget { None, OnDisk, Open };

struct TRenameCase {
  const char* name;
  const char16_t* newProject;
  bool oldOpen;
  TTarget target;
  bool renamed;
};

// The project C:\P\Old.mqproj with its to-do file C:\P\Old.todo renamed;
// C:\Q exists, D:\ lies on another file system, C:\Missing does not exist.
TEST(ToDoFileRename, TheFileFollowsTheProjectOnlyWhereNothingIsLostOnTheWay) {
  const TRenameCase cases[] = {
      {"a free name in another folder", u"C:\\Q\\New.mqproj", false, TTarget::None, true},
      {"a free name on another file system", u"D:\\New.mqproj", false, TTarget::None, true},
      {"a to-do file of the name on disk", u"C:\\Q\\New.mqproj", false, TTarget::OnDisk, false},
      {"a to-do file of the name open", u"C:\\Q\\New.mqproj", false, TTarget::Open, false},
      {"a folder that does not exist", u"C:\\Missing\\New.mqproj", false, TTarget::None, false},
      {"the old file open, a to-do file of the name on disk", u"C:\\Q\\New.mqproj", true, TTarget::OnDisk, false},
  };
  for (const TRenameCase& c : cases) {
    SCOPED_TRACE(c.name);
    const ::testing::ScopedTempDir dir;
    const fs::path root(rtl::StringToUtf8(dir.Path()));
    const OtherFileSystemFolder otherDrive(root / "elsewhere");
    fs::create_directories(root / "c/P");
    fs::create_directories(root / "c/Q");
    fs::create_directory_symlink(otherDrive.Path(), root / "d");
    std::ofstream(root / "c/P/Old.todo") << "{ TODO: ours }";
    const String newName = rtl::ChangeFileExt(c.newProject, u".todo");
    hostkit::SetHostPathRoot(dir.Path());
    const fs::path newPath(rtl::StringToUtf8(hostkit::MapHostPath(newName)));
    if (c.target == TTarget::OnDisk) std::ofstream(newPath) << "{ TODO: theirs }";
    {
      testing::ApplicationScope app;
      hostkit::THost host;
      const auto project = host.OpenProject(u"C:\\P\\Old.mqproj", u"Tarnwick.Personality");
      project->AddModule(u"C:\\P\\Old.todo", {});
      if (c.oldOpen) host.OpenDocument(u"C:\\P\\Old.todo", "{ TODO: ours }");
      if (c.target == TTarget::Open) host.OpenDocument(newName, "{ TODO: theirs }");
      {
        const testing::TStartedUnits units(PackageUnits(), "IDEToDoUpdaters");
        hostkit::ContainerManager().RenameProjectFiles(*project, c.newProject);
      }

      EXPECT_EQ(project->GetModule(0)->GetFileName(), c.renamed ? newName : u"C:\\P\\Old.todo");
      if (c.oldOpen) {
        EXPECT_EQ(hostkit::FindEditBuffer(u"C:\\P\\Old.todo") != nullptr, !c.renamed);
      }
      if (c.target == TTarget::Open) {
        EXPECT_EQ(hostkit::FindEditBuffer(newName)->Text(), "{ TODO: theirs }");
      }
    }
    EXPECT_EQ(fs::exists(root / "c/P/Old.todo"), !c.renamed);
    if (c.renamed) {
      EXPECT_EQ(Contents(newPath), "{ TODO: ours }");
    }
    if (c.target == TTarget::OnDisk) {
      EXPECT_EQ(Contents(newPath), "{ TODO: theirs }");
    }
    hostkit::SetHostPathRoot(u"");
  }
}

// A move to another file system cut short between the copy and the delete
// leaves the old file, its whole copy and the journal. The next rename to the
// same name, or the next opening of the file under the new name, ends it.
TEST(ToDoFileRename, AMoveCutShortIsFinishedTheNextTime) {
  for (const bool byRename : {true, false}) {
    SCOPED_TRACE(byRename ? "renamed again" : "opened under the new name");
    const ::testing::ScopedTempDir dir;
    const fs::path root(rtl::StringToUtf8(dir.Path()));
    fs::create_directories(root / "c/P");
    fs::create_directories(root / "d");
    std::ofstream(root / "c/P/Old.todo") << "{ TODO: ours }";
    std::ofstream(root / "d/New.todo") << "{ TODO: ours }";
    hostkit::SetHostPathRoot(dir.Path());
    const String journal = MoveJournalName(hostkit::MapHostPath(u"D:\\New.todo"));
    rtl::WriteFileAtomically(journal, rtl::StringToUtf8(hostkit::MapHostPath(u"C:\\P\\Old.todo")));
    {
      testing::ApplicationScope app;
      hostkit::THost host;
      const testing::TStartedUnits units(PackageUnits(), "IDEToDoUpdaters");
      if (byRename) {
        const auto project = host.OpenProject(u"C:\\P\\Old.mqproj", u"Tarnwick.Personality");
        project->AddModule(u"C:\\P\\Old.todo", {});
        hostkit::ContainerManager().RenameProjectFiles(*project, u"D:\\New.mqproj");
        EXPECT_EQ(project->GetModule(0)->GetFileName(), u"D:\\New.todo");
      } else {
        const auto module = OpenToDoModule(TToDoFileCreator(u"D:\\New.todo"), nullptr);
        EXPECT_EQ(module->Text(), "{ TODO: ours }");
      }
    }
    EXPECT_FALSE(fs::exists(root / "c/P/Old.todo"));
    EXPECT_EQ(Contents(root / "d/New.todo"), "{ TODO: ours }");
    EXPECT_FALSE(rtl::FileExists(journal));
    hostkit::SetHostPathRoot(u"");
  }
}

// A move whose copy never landed leaves the old file whole: the journal goes
// and the file moves as if nothing had happened; a copy edited since is kept.
TEST(ToDoFileRename, AMoveWithoutItsCopyOrWithAnEditedCopyLosesNothing) {
  const ::testing::ScopedTempDir dir;
  const fs::path root(rtl::StringToUtf8(dir.Path()));
  fs::create_directories(root / "c/P");
  std::ofstream(root / "c/P/Old.todo") << "{ TODO: ours }";
  const String oldPath = rtl::Utf8ToString((root / "c/P/Old.todo").string());
  const String newPath = rtl::Utf8ToString((root / "c/P/New.todo").string());
  rtl::WriteFileAtomically(MoveJournalName(newPath), rtl::StringToUtf8(oldPath));
  EXPECT_EQ(CompleteToDoFileMove(newPath), u"");
  EXPECT_FALSE(rtl::FileExists(MoveJournalName(newPath)));
  EXPECT_TRUE(MoveToDoFile(oldPath, newPath));
  EXPECT_EQ(Contents(root / "c/P/New.todo"), "{ TODO: ours }");

  std::ofstream(root / "c/P/Old.todo") << "{ TODO: edited since }";
  rtl::WriteFileAtomically(MoveJournalName(newPath), rtl::StringToUtf8(oldPath));
  EXPECT_EQ(CompleteToDoFileMove(newPath), u"");
  EXPECT_EQ(Contents(root / "c/P/Old.todo"), "{ TODO: edited since }");
  EXPECT_EQ(Contents(root / "c/P/New.todo"), "{ TODO: ours }");
}

}  // namespace
}  // namespace tasknotes
