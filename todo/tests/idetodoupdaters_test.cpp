#include "todo/idetodoupdaters.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <utility>

#include "platform/hostkit/addins/moduleintf.h"
#include "platform/hostkit/core/containers.h"
#include "platform/hostkit/core/host.h"
#include "platform/hostkit/core/hostpaths.h"
#include "platform/hostkit/ide/editbuffers.h"
#include "platform/rtl/utf8.h"
#include "testing/answerer.h"
#include "testing/startedunits.h"
#include "testing/tempdir.h"
#include "todo/idetodomgr.h"
#include "todo/idetodomodhandler.h"
#include "todo/tasknotes.h"
#include "todo/tests/todotesting.h"

namespace tasknotes {
namespace {

using testing_todo::Own;

// A host with an open project and the to-do file's updaters registered.
class ToDoFileTest : public ::testing::Test {
 protected:
  // host_ is declared before project_, so it is already constructed when this initializer uses it.
  ToDoFileTest() : project_(host_.OpenProject(u"/p/App.mqproj", u"Tarnwick.Personality")) {}

  // The project manager over a to-do file holding Text.
  ComPtr<TProjectToDoManager> ManagerOver(std::string Text) {
    // The module is open under the path before the manager is made, so the manager finds this
    // text. With no module there, constructing the manager makes one itself, as a later test
    // relies on.
    host_.Modules().OpenModule(
        ComPtr<hostkit::IWQEModule>(rtl::MakeInterfaced<TToDoModule>(u"/p/App.todo", std::move(Text), project_.get())));
    project_->AddModule(u"/p/App.todo", {});
    const auto manager = rtl::MakeInterfaced<TProjectToDoManager>(u"/p/App.todo");
    manager->Parse();
    return manager;
  }
  std::string FileText() { return hostkit::FindEditBuffer(u"/p/App.todo")->Text(); }

  // Members are destroyed in reverse order: units_ shuts down first, while the project, the host
  // and the application scope still exist.
  testing::ApplicationScope app_;
  hostkit::THost host_;
  ComPtr<hostkit::TCustomProject> project_;
  testing::TStartedUnits units_{PackageUnits(), "IDEToDoUpdaters"};
};

TEST_F(ToDoFileTest, CommentsOfTheFileAreItsItemsAndStringsHideThem) {
  const auto manager = ManagerOver(
      "{ TODO 1 -oAnn: Call back }\r\n"
      "x := '{ TODO: in a string }'; y := 'it''s';\r\n"
      "(* DONE: second *) { not an item }\r\n"
      "// TODO: line\r\n"
      "{ TODO: never closed\r\n");
  ASSERT_EQ(manager->GetItemCount(), 3);
  const auto first = manager->GetItem(0);
  EXPECT_EQ(first->GetPriority(), 1);
  EXPECT_EQ(first->GetOwner(), u"Ann");
  // The text starts right after the colon and keeps its blanks; priority and owner are taken from
  // between the marker and the colon.
  EXPECT_EQ(first->GetText(), u" Call back ");
  EXPECT_EQ(first->GetKind(), u"工程的待办事项文件");
  EXPECT_EQ(first->GetModuleName(), u"");
  EXPECT_TRUE(first->CanEdit());
  EXPECT_FALSE(first->CanShow());
  // The DONE marker is what makes an item checked.
  EXPECT_TRUE(manager->GetItem(1)->GetChecked());
  // A "//" comment of the file runs through its line break.
  EXPECT_EQ(manager->GetItem(2)->GetText(), u" line\r\n");
}

// The file's last line may end without a line break; the item's text runs
// to the end of the file, as it runs through the break on other lines.
TEST_F(ToDoFileTest, ALineCommentOnTheLastLineWithoutALineBreakIsAnItem) {
  const std::pair<std::string, String> cases[] = {{"{ TODO: first }\r\n// TODO: last", u" last"},
                                                  {"{ TODO: first }\r\n// TODO: last\r", u" last\r"}};
  for (const auto& [text, last] : cases) {
    SCOPED_TRACE(text);
    const auto manager = ManagerOver(text);
    ASSERT_EQ(manager->GetItemCount(), 2);
    EXPECT_EQ(manager->GetItem(1)->GetText(), last);
    Own(manager->GetItem(1)).SetText(u" changed");
    EXPECT_EQ(FileText(), std::string(text).replace(text.find(" last"), 5, " changed"));
    // The next round opens another module under the same path, so this one has to go first.
    host_.Modules().CloseModule(u"/p/App.todo");
  }
}

TEST_F(ToDoFileTest, AnItemBodyHoldingAClosingBraceReadsBackWhole) {
  const auto manager = ManagerOver("");
  const String bodies[] = {u"TODO: plain", u"TODO: a } b", u"TODO 2 -oAnn: a } and *) both", u"TODO: two\nlines"};
  for (const String& body : bodies) manager->AddItem(0, body);
  manager->Parse();
  ASSERT_EQ(manager->GetItemCount(), 4);
  EXPECT_EQ(manager->GetItem(0)->GetText(), u" plain");
  EXPECT_EQ(manager->GetItem(1)->GetText(), u" a } b");
  // The body holds both closers, so neither comment style could take it as it stands. It is
  // written between (* and *), and its own "*)" is split into "* )", which is also how it reads
  // back.
  EXPECT_EQ(manager->GetItem(2)->GetText(), u" a } and * ) both");
  EXPECT_EQ(manager->GetItem(2)->GetOwner(), u"Ann");
  EXPECT_EQ(manager->GetItem(3)->GetText(), u" two\r\nlines");
  // Braces are the default; a body with "}" in it switches to (* *). The bare line feed in the
  // last body is stored as a carriage return and line feed.
  EXPECT_EQ(FileText(),
            "{TODO: plain}\r\n(*TODO: a } b*)\r\n(*TODO 2 -oAnn: a } and * ) both*)\r\n{TODO: two\r\nlines}\r\n");
}

TEST_F(ToDoFileTest, EditingALineCommentKeepsTheLineBreakThatEndsIt) {
  const auto manager = ManagerOver("// TODO: first\r\n// TODO: second\n{ TODO: third }");
  // The text as read, line break and all, writes nothing; a new text keeps
  // the break.
  Own(manager->GetItem(0)).SetText(u" first\r\n");
  Own(manager->GetItem(0)).SetText(u" changed");
  manager->Parse();
  // This text brings its own line feed, and the line still ends in one break, not two. The bare
  // "\n" is kept rather than turned into "\r\n".
  Own(manager->GetItem(1)).SetText(u" other\n");
  EXPECT_EQ(FileText(), "// TODO: changed\r\n// TODO: other\n{ TODO: third }");
  manager->Parse();
  // Had an edit dropped the break, the third comment would have become part of the line comment
  // above it and the count would be lower.
  ASSERT_EQ(manager->GetItemCount(), 3);
  EXPECT_EQ(manager->GetItem(2)->GetText(), u" third ");
}

// A new item goes at the end of the file, on a line of its own and outside
// whatever the file leaves open there.
TEST_F(ToDoFileTest, ANewItemIsReadBackWhateverTheFileEndsWith) {
  // The file before the addition, the file after it, and the item texts a fresh parse then finds.
  struct TCase {
    const char* text;
    const char* written;
    std::vector<String> items;
  };
  // What is left open decides what goes in before the new item. An open "{" gets "}" and an open
  // "(*" gets "*)", each followed by a line break; an open string or line comment needs just the
  // break, which ends it.
  const TCase cases[] = {
      {"", "{TODO: new}\r\n", {u" new"}},
      {"{ TODO: ok }\r\n", "{ TODO: ok }\r\n{TODO: new}\r\n", {u" ok ", u" new"}},
      {"{ TODO: ok }", "{ TODO: ok }\r\n{TODO: new}\r\n", {u" ok ", u" new"}},
      {"// TODO: last", "// TODO: last\r\n{TODO: new}\r\n", {u" last\r\n", u" new"}},
      {"{ TODO: open\r\n", "{ TODO: open\r\n}\r\n{TODO: new}\r\n", {u" open\r\n", u" new"}},
      {"(* note", "(* note*)\r\n{TODO: new}\r\n", {u" new"}},
      {"x := 'it", "x := 'it\r\n{TODO: new}\r\n", {u" new"}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.text);
    const auto manager = ManagerOver(c.text);
    manager->AddItem(0, u"TODO: new");
    EXPECT_EQ(FileText(), c.written);
    manager->Parse();
    std::vector<String> items;
    for (Integer i = 0; i < manager->GetItemCount(); ++i) items.push_back(manager->GetItem(i)->GetText());
    EXPECT_EQ(items, c.items);
    host_.Modules().CloseModule(u"/p/App.todo");
  }
}

TEST_F(ToDoFileTest, TheFirstItemMakesTheFileInTheProjectAndChangesMarkTheProjectModified) {
  const auto manager = rtl::MakeInterfaced<TProjectToDoManager>(u"/p/App.todo");
  // Constructing the manager is enough to open the buffer and list it in the project, before there
  // is an item; the project is still unmodified at that point.
  ASSERT_TRUE(hostkit::FindEditBuffer(u"/p/App.todo"));
  EXPECT_EQ(project_->GetModuleCount(), 1);
  EXPECT_EQ(project_->GetModule(0)->GetFileName(), u"/p/App.todo");
  EXPECT_FALSE(project_->Modified());

  // The file is the project's own, saved under its name even unchanged.
  auto* module = dynamic_cast<TToDoModule*>(hostkit::FindEditBuffer(u"/p/App.todo"));
  ASSERT_NE(module, nullptr);
  EXPECT_FALSE(module->CanAddClosedFile());
  EXPECT_FALSE(module->MustPromptForSaveName());
  EXPECT_FALSE(hostkit::HasEditorView(u"/p/App.todo"));
  EXPECT_TRUE(module->Save(false, true));
  EXPECT_EQ(module->SaveCount(), 1);

  manager->AddItem(0, u"TODO: first");
  EXPECT_TRUE(project_->Modified());
  manager->Parse();
  const auto item = manager->GetItem(0);
  Own(item).SetOwner(u"Ann");
  // The owner goes between the marker and the colon, and the rest of the comment is unchanged.
  EXPECT_EQ(FileText(), "{TODO -oAnn: first}\r\n");
  item->Delete();
  // Deleting removes the comment but leaves the line break that followed it.
  EXPECT_EQ(FileText(), "\r\n");
}

TEST_F(ToDoFileTest, AnOpenToDoFileAnswersWithOneUpdaterThroughItsHandler) {
  const auto manager = ManagerOver("{ TODO: x }");
  const auto intf = hostkit::GetModuleIntf(u"/p/App.todo");
  const auto* handler = dynamic_cast<TTodoCodeMgrModHandler*>(intf.Query<hostkit::IWQENotifier>().get());
  ASSERT_NE(handler, nullptr);
  // A second lookup of the module must yield the same updater object, and the manager holds that
  // one too.
  EXPECT_EQ(intf.Query<hostkit::IToDoUpdater>(), hostkit::GetModuleIntf(u"/p/App.todo").Query<hostkit::IToDoUpdater>());
  EXPECT_EQ(intf.Query<hostkit::IToDoUpdater>(), manager->GetUpdater());
  EXPECT_TRUE(handler->IsModuleOwnedByProject(ComPtr<hostkit::ICustomProject>(project_)));
  EXPECT_EQ(handler->GetSource(), "{ TODO: x }");

  // A to-do file opened as a plain document gets a handler too; a unit none.
  host_.OpenDocument(u"/p/Notes.TODO", "");
  host_.OpenDocument(u"/p/Unit1.pas", "");
  // The upper-case extension shows that the match ignores case.
  EXPECT_TRUE(hostkit::GetModuleIntf(u"/p/Notes.TODO").Query<hostkit::IWQENotifier>());
  EXPECT_FALSE(hostkit::GetModuleIntf(u"/p/Unit1.pas").Query<hostkit::IWQENotifier>());
}

TEST_F(ToDoFileTest, TheToDoFileHasNoNodeAndFollowsTheProjectsRename) {
  hostkit::TContainerManager& containers = hostkit::ContainerManager();
  EXPECT_EQ(containers.GetContainerId(u"/p/App.TODO", u"Tarnwick.Personality"), u"ToDo");
  EXPECT_FALSE(containers.CreateItemContainer(u"/p/App.todo", u"ToDo", nullptr, nullptr));

  const auto manager = ManagerOver("{ TODO: x }\r\n");
  // Taken before the rename on purpose, so that the later write goes through an item that predates
  // it.
  const auto item = manager->GetItem(0);
  containers.RenameProjectFiles(*project_, u"/p/Main.mqproj");
  EXPECT_EQ(project_->GetModule(0)->GetFileName(), u"/p/Main.todo");
  EXPECT_FALSE(hostkit::FindEditBuffer(u"/p/App.todo"));
  // The module was renamed in place: the list's items still write to it.
  Own(item).SetText(u" y ");
  EXPECT_EQ(hostkit::FindEditBuffer(u"/p/Main.todo")->Text(), "{ TODO: y }\r\n");

  // Shutting the unit down takes its container rule back, and the same file name falls to the
  // general file container. Start-up is then run again because units_ still holds the unit as
  // started.
  FinalizeIDEToDoUpdaters();
  EXPECT_EQ(containers.GetContainerId(u"/p/App.todo", u"Tarnwick.Personality"), hostkit::sFileContainerId);
  InitializeIDEToDoUpdaters();
}

TEST(ToDoFileOnDisk, AToDoFileThatIsNotOpenIsRenamedOnDiskWithItsProject) {
  const ::testing::ScopedTempDir dir;
  hostkit::SetHostPathRoot(dir.Path());
  std::filesystem::create_directories(rtl::StringToUtf8(dir.File(u"c/P")));
  // The stream is a temporary, so the file is written and closed by the end of this statement.
  std::ofstream(rtl::StringToUtf8(dir.File(u"c/P/Old.todo"))) << "{ TODO: kept }";
  {
    testing::ApplicationScope app;
    hostkit::THost host;
    const auto project = host.OpenProject(u"C:\\P\\Old.mqproj", u"Tarnwick.Personality");
    project->AddModule(u"C:\\P\\Old.todo", {});
    {
      // The units live just for the rename, and no module is opened for the file, so the rename
      // has to act on the disk.
      const testing::TStartedUnits units(PackageUnits(), "IDEToDoUpdaters");
      hostkit::ContainerManager().RenameProjectFiles(*project, u"C:\\P\\New.mqproj");
    }
    EXPECT_EQ(project->GetModule(0)->GetFileName(), u"C:\\P\\New.todo");
  }
  EXPECT_FALSE(std::filesystem::exists(rtl::StringToUtf8(dir.File(u"c/P/Old.todo"))));
  EXPECT_TRUE(std::filesystem::exists(rtl::StringToUtf8(dir.File(u"c/P/New.todo"))));
  hostkit::SetHostPathRoot(u"");
}

TEST(ToDoFileOnDisk, AProjectWithAWindowsNameOpensItsToDoFileThroughThePathLayer) {
  const ::testing::ScopedTempDir dir;
  hostkit::SetHostPathRoot(dir.Path());
  std::filesystem::create_directories(rtl::StringToUtf8(dir.File(u"c/P")));
  std::ofstream(rtl::StringToUtf8(dir.File(u"c/P/App.todo"))) << "{ TODO: from disk }\r\n";
  {
    testing::ApplicationScope app;
    hostkit::THost host;
    host.OpenProject(u"C:\\P\\App.mqproj", u"Tarnwick.Personality");
    const testing::TStartedUnits units(PackageUnits(), "IDEToDoUpdaters");
    // No module was opened for this name, so the text can only come from the file on disk.
    const auto manager = rtl::MakeInterfaced<TProjectToDoManager>(u"C:\\P\\App.todo");
    manager->Parse();
    ASSERT_EQ(manager->GetItemCount(), 1);
    EXPECT_EQ(manager->GetItem(0)->GetText(), u" from disk ");
  }
  hostkit::SetHostPathRoot(u"");
}

TEST(ToDoFileScanner, ReadsSymbolsNumbersIdentifiersAndColumns) {
  TToDoFileScanner scanner;
  scanner.StartScannerString("a1 := $FF..#13;\n  é(x)");
  std::vector<std::pair<Integer, std::string>> tokens;
  // Token 0 marks the end of the text. Each token's text is read before NextToken moves on.
  for (; scanner.Token() != 0; scanner.NextToken()) tokens.emplace_back(scanner.Token(), scanner.GetTokenIdent());
  // ":=" comes out as two tokens but ".." as one, so the number $FF must stop before the dots.
  // "#13" keeps its sign, and "é", two bytes in UTF-8, is a single character token rather than
  // part of an identifier.
  const std::vector<std::pair<Integer, std::string>> expected = {{tkFileIdent, "a1"},
                                                                 {':', ":"},
                                                                 {'=', "="},
                                                                 {tkFileNumber, "$FF"},
                                                                 {tkFileDotDot, ".."},
                                                                 {tkFileNumber, "#13"},
                                                                 {';', ";"},
                                                                 {tkFileChar, "é"},
                                                                 {'(', "("},
                                                                 {tkFileIdent, "x"},
                                                                 {')', ")"}};
  EXPECT_EQ(tokens, expected);
}

}  // namespace
}  // namespace tasknotes
