// The file explorer over a temporary folder tree and an in-memory host: its
// masks, its context commands, and the projects kept in step with shell
// deletes, cuts and renames.
#include "addins/explorer/explorerform.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "addins/explorer/diskview.h"
#include "addins/explorer/fileexplorercmds.h"
#include "platform/hostkit/core/containers.h"
#include "platform/hostkit/core/hostevents.h"
#include "platform/hostkit/core/sourcemodule.h"
#include "platform/hostkit/ide/projectmanager.h"
#include "platform/pantil/dialogs.h"
#include "platform/rtl/fileutils.h"
#include "platform/rtl/utf8.h"
#include "testing/answerer.h"
#include "testing/startedunits.h"
#include "testing/tempdir.h"

namespace explorerform {
namespace {

using hostkit::TVirtualNode;

class ExplorerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // A form writes its masks and location when it is destroyed, so the section is erased to keep
    // one test's values out of the next.
    hostkit::IDEIniFile().EraseSection(u"TFileExplorerForm");
    hostkit::SetDesktopFolder(dir_.Path());
    for (const char16_t* file : {u"proj/App.mqproj", u"proj/Lib.mqproj", u"proj/main.pas", u"proj/form.mfm",
                                 u"proj/readme.txt", u"proj/page.html", u"proj/page.htm", u"proj/sub/x.pas"})
      Write(file);
    app_ = host_.OpenProject(Path(u"proj/App.mqproj"), u"Marosk.Personality");
    lib_ = host_.OpenProject(Path(u"proj/Lib.mqproj"), u"Marosk.Personality");
    app_->AddModule(Path(u"proj/main.pas"), u"");
    lib_->AddModule(Path(u"proj/main.pas"), u"");
    lib_->AddModule(Path(u"proj/readme.txt"), u"");
  }
  void TearDown() override {
    // The form goes first, since its destructor still reads the tree and writes the settings.
    form_.reset();
    hostkit::SetDesktopFolder(u"");
    hostkit::ProjectManager().Clear();
  }

  String Path(const String& Name) const { return dir_.File(Name); }
  void Write(const String& Name) const {
    std::filesystem::create_directories(std::filesystem::path(rtl::StringToUtf8(Path(Name))).parent_path());
    std::ofstream(rtl::StringToUtf8(Path(Name))) << "x";
  }
  // Makes the form on first use, which lets a test change the settings or the host before the
  // constructor reads them. It has no owner, so the unique_ptr alone frees it.
  TFileExplorerForm& Form() {
    if (!form_) form_.reset(pantil::CreateForm<TFileExplorerForm>(nullptr));
    return *form_;
  }
  hostkit::TVirtualExplorerTreeview& Tree() { return *Form().VETreeView; }
  // Replaces the selection; an empty list leaves nothing selected.
  void Select(std::initializer_list<const char16_t*> Names) {
    Tree().ClearSelection();
    for (const char16_t* name : Names) Tree().AddToSelection(Tree().FindNode(Path(name)));
  }
  // Returns the children's names in tree order, so comparisons check the sorting as well as the
  // filter.
  std::vector<String> Shown(const String& Folder) {
    std::vector<String> names;
    for (TVirtualNode* node : Tree().ChildrenOf(Path(Folder))) names.push_back(node->Namespace->NameInFolder());
    return names;
  }
  // Runs the command of the context menu item with Caption.
  void Choose(const String& Caption) {
    // Showing the menu makes the form insert its own items and assign their ids, so each call
    // works with fresh tags.
    pantil::TPopupMenu* menu = Tree().ShowContextMenu();
    for (rtl::Integer i = 0; i < menu->Items()->Count(); ++i)
      if (menu->Items()->Items(i)->Caption() == Caption)
        return Tree().InvokeContextMenuItem(static_cast<rtl::Integer>(menu->Items()->Items(i)->Tag()));
    // Reached only when no caption matched, as the loop returns at the first that does.
    ADD_FAILURE() << "no item " << rtl::StringToUtf8(Caption);
  }

  testing::ApplicationScope scope_;
  testing::ScopedTempDir dir_;
  hostkit::THost host_;
  rtl::ComPtr<hostkit::TCustomProject> app_;
  rtl::ComPtr<hostkit::TCustomProject> lib_;
  // Declared last and so destroyed first, before the projects, the host and the folder it relies
  // on.
  std::unique_ptr<TFileExplorerForm> form_;
};

// Checks that masks hide files only, never folders or items outside the file system.
TEST_F(ExplorerTest, MasksFilterFilesOnly) {
  Tree().AddVirtualRootItem(TNamespace::Virtual(u"Printers"));
  // Folders first, then by type.
  const std::vector<String> all = {u"sub",        u"page.htm",   u"page.html", u"form.mfm",
                                   u"App.mqproj", u"Lib.mqproj", u"main.pas",  u"readme.txt"};
  // An empty text, * and *.* all mean no filter.
  for (const char16_t* masks : {u"", u"*", u"*.*"}) {
    Form().SetFileMasks(masks);
    EXPECT_EQ(Shown(u"proj"), all) << rtl::StringToUtf8(masks);
  }
  // The capital *.HTM still finds page.htm, and the folder sub stays although no mask fits it.
  Form().SetFileMasks(u"*.html;*.HTM");
  EXPECT_EQ(Shown(u"proj"), (std::vector<String>{u"sub", u"page.htm", u"page.html"}));
  // The top level shows the two exempt kinds: proj is a folder and Printers is not in the file
  // system.
  EXPECT_EQ(Shown(u""), (std::vector<String>{u"proj", u"Printers"}));
  // The quotes keep the mask with a space in one piece, and the text reads back exactly as it was
  // set.
  Form().SetFileMasks(u"\"my file.txt\";*.pas");
  EXPECT_EQ(Form().GetFileMasks(), u"\"my file.txt\";*.pas");
  EXPECT_EQ(Shown(u"proj/sub"), (std::vector<String>{u"x.pas"}));
}

// Takes the masks and location through a full round: from the settings into a new form, changed
// there, and back into the settings on destruction.
TEST_F(ExplorerTest, MasksAndLocationAreKeptInTheSettings) {
  hostkit::IDEIniFile().WriteString(u"TFileExplorerForm", u"Masks", u"*.pas");
  hostkit::IDEIniFile().WriteString(u"TFileExplorerForm", u"LastLocation", Path(u"proj/sub/x.pas"));
  // Creates the form, so both settings had to be written above this line.
  EXPECT_EQ(Shown(u"proj"), (std::vector<String>{u"sub", u"main.pas"}));
  EXPECT_EQ(Form().GetLocation(), Path(u"proj/sub/x.pas"));
  EXPECT_EQ(Form().DeskSection(), u"TFileExplorerForm");
  // The value from FormCreate, which replaces the constructor's 13751.
  EXPECT_EQ(Form().HelpContext(), 13756);
  Form().SetFileMasks(u"*.txt");
  Select({u"proj/readme.txt"});
  // Destroying the form is what saves; until here the settings hold the old values.
  form_.reset();
  EXPECT_EQ(hostkit::IDEIniFile().ReadString(u"TFileExplorerForm", u"Masks", u""), u"*.txt");
  EXPECT_EQ(hostkit::IDEIniFile().ReadString(u"TFileExplorerForm", u"LastLocation", u""), Path(u"proj/readme.txt"));
}

// Clicks the button rather than calling the handler, so the button's own connection is tested too.
TEST_F(ExplorerTest, TheMaskQuestionSetsTheMasksOnOK) {
  testing::ModalAnswerer answerer([](pantil::TCustomForm& F) {
    static_cast<pantil::TInputQueryForm&>(F).Edit()->SetText(u"*.mfm");
    return pantil::mrOk;
  });
  Form().SpeedButton1->Click();
  EXPECT_EQ(Form().GetFileMasks(), u"*.mfm");
  EXPECT_EQ(answerer.Questions().size(), 1u);
}

TEST_F(ExplorerTest, ContextCommandsAreEnabledBySelectionAndProject) {
  struct Case {
    std::initializer_list<const char16_t*> selection;
    bool addEnabled;
    bool openEnabled;
  };
  const Case cases[] = {
      {{u"proj/main.pas", u"proj/form.mfm"}, true, true},
      {{u"proj/main.pas", u"proj/sub"}, false, false},
      {{u"proj/readme.txt"}, false, true},
      {{}, true, true},
  };
  for (const Case& c : cases) {
    Select(c.selection);
    Form().cmaAddToProject->Update();
    Form().cmaOpenInEditor->Update();
    EXPECT_EQ(Form().cmaAddToProject->Enabled(), c.addEnabled);
    EXPECT_EQ(Form().cmaOpenInEditor->Enabled(), c.openEnabled);
  }
  // With both projects gone there is no active one: adding is turned off for a file that passed
  // before, and opening stays on.
  host_.Group().RemoveProject(rtl::ComPtr<hostkit::IWQEProject>(app_));
  host_.Group().RemoveProject(rtl::ComPtr<hostkit::IWQEProject>(lib_));
  Select({u"proj/main.pas"});
  Form().cmaAddToProject->Update();
  Form().cmaOpenInEditor->Update();
  EXPECT_FALSE(Form().cmaAddToProject->Enabled());
  EXPECT_TRUE(Form().cmaOpenInEditor->Enabled());
}

TEST_F(ExplorerTest, AddFilterComesFromThePersonalityAndTheContainers) {
  const auto cpp = host_.OpenProject(Path(u"proj/C.cbproj"), u"Tarnwick.Personality");
  host_.Group().SetActiveProject(rtl::ComPtr<hostkit::IWQEProject>(cpp));
  // Only the path's extension matters to the check, so the files named here need not exist on
  // disk.
  const auto item = [&](const char16_t* Name) { return TNamespaceArray{std::make_shared<TNamespace>(Path(Name))}; };
  // The capitals show that extensions are compared without regard to case.
  EXPECT_TRUE(Form().CanAddToProject(item(u"a.CPP")));
  EXPECT_FALSE(Form().CanAddToProject(item(u"main.pas")));
  // The pattern list has three cases in one: .txt is stored, the empty part between the semicolons
  // is ignored, and noext stores an empty extension.
  hostkit::ContainerManager().RegisterFileKind(u"", u"Text (*.txt)", u"*.txt;;noext", u"TextContainer");
  EXPECT_TRUE(Form().CanAddToProject(item(u"readme.txt")));
  // Makefile has no extension and so matches the empty one that noext left.
  EXPECT_TRUE(Form().CanAddToProject(item(u"Makefile")));
  hostkit::ContainerManager().UnregisterFileKind(u"TextContainer");
  // An unknown personality adds no filter of its own, so even a .cpp file is refused.
  const auto other = host_.OpenProject(Path(u"proj/X.proj"), u"Other.Personality");
  host_.Group().SetActiveProject(rtl::ComPtr<hostkit::IWQEProject>(other));
  EXPECT_FALSE(Form().CanAddToProject(item(u"a.cpp")));
  // An empty list passes even here, since there is no item to fail.
  EXPECT_TRUE(Form().CanAddToProject({}));
}

// Follows the own commands from their place in the menu to their effect.
TEST_F(ExplorerTest, OwnCommandsGoFirstInTheShellMenu) {
  Select({u"proj/form.mfm"});
  pantil::TPopupMenu* menu = Tree().ShowContextMenu();
  // Three entries come from the form, two commands and a line; the other four are the shell's.
  ASSERT_EQ(menu->Items()->Count(), 7);
  // Adding was inserted first and got 1000, then opening went above it with 1001. The separator
  // took the next id, 1002.
  const std::pair<const char16_t*, std::intptr_t> expected[] = {
      {u"通过Kestrine Corvel打开", 1001}, {u"添加到工程", 1000}, {u"-", 1002}};
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(menu->Items()->Items(i)->Caption(), expected[i].first);
    EXPECT_EQ(menu->Items()->Items(i)->Tag(), expected[i].second);
  }
  EXPECT_EQ(Form().cmaAddToProject->Tag(), 1000);

  Choose(u"添加到工程");
  // Only the active project receives the file, although Lib is in the same group.
  EXPECT_TRUE(app_->FileInProject(Path(u"proj/form.mfm")));
  EXPECT_FALSE(lib_->FileInProject(Path(u"proj/form.mfm")));
  EXPECT_TRUE(host_.Modules().FindModule(Path(u"proj/form.mfm")));

  // The open command does nothing without this service, so it is supplied before the command is
  // chosen.
  host_.Services().SetService(hostkit::IWQEFileActionServices::IID,
                              rtl::MakeInterfaced<hostkit::TFileActionServices>());
  Select({u"proj/readme.txt"});
  Choose(u"通过Kestrine Corvel打开");
  EXPECT_TRUE(host_.Modules().FindModule(Path(u"proj/readme.txt")));
}

// Lib's own project file is deleted, so the whole project leaves the group and App keeps its
// files.
TEST_F(ExplorerTest, DeletingAProjectFileRemovesTheProjectFromTheGroup) {
  testing::ModalAnswerer answerer(std::vector<pantil::TModalResult>{pantil::mrYes});
  Select({u"proj/Lib.mqproj"});
  Choose(u"删除(&D)");
  EXPECT_EQ(host_.Group().GetProjectCount(), 1);
  EXPECT_TRUE(app_->FileInProject(Path(u"proj/main.pas")));
}

// Only main.pas concerns projects, and it concerns two. The test expects one question for the
// selection and removal from both.
TEST_F(ExplorerTest, DeletingAFileOfTwoProjectsAsksOnceAndTakesItFromBoth) {
  {
    // Answering no must leave both the disk and the projects as they were.
    testing::ModalAnswerer answerer(std::vector<pantil::TModalResult>{pantil::mrNo});
    Select({u"proj/main.pas", u"proj/form.mfm"});
    Choose(u"删除(&D)");
    EXPECT_TRUE(rtl::FileExists(Path(u"proj/main.pas")));
    EXPECT_TRUE(app_->FileInProject(Path(u"proj/main.pas")));
  }
  testing::ModalAnswerer answerer(std::vector<pantil::TModalResult>{pantil::mrYes});
  // The selection is still the one made in the block above; the refused delete did not change it.
  Choose(u"删除(&D)");
  EXPECT_FALSE(rtl::FileExists(Path(u"proj/main.pas")));
  EXPECT_FALSE(app_->FileInProject(Path(u"proj/main.pas")));
  EXPECT_FALSE(lib_->FileInProject(Path(u"proj/main.pas")));
  EXPECT_TRUE(lib_->FileInProject(Path(u"proj/readme.txt")));
  EXPECT_EQ(answerer.Questions().size(), 1u);
  EXPECT_NE(answerer.Questions()[0].find(u"此操作将从所有打开的工程或工程组中删除所选的文件。\r\n您要继续吗？"),
            String::npos);
}

// Calls the before and after handlers directly, with a partial delete between them, to get a
// failure the tree would not produce by itself.
TEST_F(ExplorerTest, WhatADeleteRemovedLeavesTheProjectsEvenWhenTheDeleteFailedPartWay) {
  testing::ModalAnswerer answerer([](pantil::TCustomForm&) { return pantil::mrYes; });
  Select({u"proj/main.pas", u"proj/readme.txt"});
  bool handled = false;
  // The verb is capitalised here and in lower case below, so both handlers must ignore case.
  Form().VETreeViewContextMenuCmd(&Tree(), nullptr, u"Delete", hostkit::kShellDelete, handled);
  // Unhandled means the yes let the command go on to the shell.
  ASSERT_FALSE(handled);
  // The shell removed one of the two and reports the command failed.
  std::filesystem::remove(rtl::StringToUtf8(Path(u"proj/main.pas")));
  // Reports failure on purpose. The file that is gone must leave both projects, and readme.txt,
  // still on disk, must stay.
  Form().VETreeViewContextMenuAfterCmd(&Tree(), nullptr, u"delete", hostkit::kShellDelete, false);
  EXPECT_FALSE(lib_->FileInProject(Path(u"proj/main.pas")));
  EXPECT_FALSE(app_->FileInProject(Path(u"proj/main.pas")));
  EXPECT_TRUE(lib_->FileInProject(Path(u"proj/readme.txt")));
}

// The folder itself is in no project; only x.pas below it is, so the question and the removal both
// depend on matching paths under the folder.
TEST_F(ExplorerTest, DeletingAFolderAsksForTheProjectFilesInItAndTakesThemOut) {
  app_->AddModule(Path(u"proj/sub/x.pas"), u"");
  {
    testing::ModalAnswerer answerer(std::vector<pantil::TModalResult>{pantil::mrNo});
    Select({u"proj/sub"});
    Choose(u"删除(&D)");
    EXPECT_EQ(answerer.Questions().size(), 1u);
    EXPECT_TRUE(rtl::FileExists(Path(u"proj/sub/x.pas")));
    EXPECT_TRUE(app_->FileInProject(Path(u"proj/sub/x.pas")));
  }
  testing::ModalAnswerer answerer(std::vector<pantil::TModalResult>{pantil::mrYes});
  Choose(u"删除(&D)");
  EXPECT_EQ(answerer.Questions().size(), 1u);
  EXPECT_FALSE(rtl::DirectoryExists(Path(u"proj/sub")));
  EXPECT_FALSE(app_->FileInProject(Path(u"proj/sub/x.pas")));
  EXPECT_TRUE(app_->FileInProject(Path(u"proj/main.pas")));
}

// A cut asks at once but changes no project until the paste has moved the file.
TEST_F(ExplorerTest, ACutFileLeavesTheProjectsOnlyOnceItIsMoved) {
  testing::ModalAnswerer answerer([](pantil::TCustomForm&) { return pantil::mrYes; });
  Select({u"proj/readme.txt"});
  Choose(u"剪切(&T)");
  EXPECT_TRUE(lib_->FileInProject(Path(u"proj/readme.txt")));
  // Selecting the target does not disturb the cut, whose items were copied when it was chosen.
  Select({u"proj/sub"});
  Choose(u"粘贴(&P)");
  EXPECT_TRUE(rtl::FileExists(Path(u"proj/sub/readme.txt")));
  EXPECT_FALSE(lib_->FileInProject(Path(u"proj/readme.txt")));
  // The paste adds no question of its own.
  EXPECT_EQ(answerer.Questions().size(), 1u);
}

// Each case pairs the modifier keys with the key value expected afterwards: 0 where the no
// cancelled the key, VK_DELETE where no question was asked.
TEST_F(ExplorerTest, DeleteKeyAsksUnlessCtrlOrAltIsHeld) {
  testing::ModalAnswerer answerer([](pantil::TCustomForm&) { return pantil::mrNo; });
  Select({u"proj/main.pas"});
  const std::pair<pantil::TShiftState, rtl::Word> cases[] = {
      {{}, 0}, {{pantil::ssShift}, 0}, {{pantil::ssCtrl}, pantil::VK_DELETE}, {{pantil::ssAlt}, pantil::VK_DELETE}};
  for (const auto& [shift, after] : cases) {
    rtl::Word key = pantil::VK_DELETE;
    Form().VETreeViewKeyDown(&Tree(), key, shift);
    EXPECT_EQ(key, after);
  }
  // One question each for the bare key and for Shift; Ctrl and Alt ask none.
  EXPECT_EQ(answerer.Questions().size(), 2u);
  EXPECT_TRUE(rtl::FileExists(Path(u"proj/main.pas")));
}

// A project tree location that records its new name, and can be told to refuse a rename or to
// throw during one.
struct FakeLocation : rtl::TInterfaced<hostkit::IGraphLocation, hostkit::IGraphLocationRename> {
  FakeLocation(const String& File, bool Can, bool Fails) : file(File), can(Can), fails(Fails) {}
  String GetFileName() override { return file; }
  void Rename(const String& NewFileName) override {
    if (fails) throw rtl::Exception(u"locked");
    renamedTo = NewFileName;
  }
  bool CanRename() override { return can; }
  String file, renamedTo;
  bool can, fails;
};

// Covers the four ways a location can respond: it throws, refuses, renames or belongs to another
// file.
TEST_F(ExplorerTest, RenamesReachTheProjectTreeLocations) {
  testing::ModalAnswerer answerer(std::vector<pantil::TModalResult>{pantil::mrOk});
  const String old = Path(u"proj/form.mfm");
  const auto failing = rtl::MakeInterfaced<FakeLocation>(old, true, true);
  const auto refusing = rtl::MakeInterfaced<FakeLocation>(old, false, false);
  const auto renaming = rtl::MakeInterfaced<FakeLocation>(old, true, false);
  const auto elsewhere = rtl::MakeInterfaced<FakeLocation>(Path(u"proj/main.pas"), true, false);
  // The throwing one is added ahead of the one that renames, to show that its error does not stop
  // the loop.
  for (const auto& location : {failing, refusing, renaming, elsewhere})
    hostkit::ProjectManager().AddLocation(rtl::ComPtr<hostkit::IGraphLocation>(location));

  // A cancelled edit must reach no location.
  Tree().EditNode(Tree().FindNode(old));
  Tree().CancelEditNode();
  EXPECT_EQ(renaming->renamedTo, u"");

  Tree().EditNode(Tree().FindNode(old));
  Tree().EndEditNode(u"main.mfm");
  // The location gets the full new path, although only a file name was typed.
  EXPECT_EQ(renaming->renamedTo, Path(u"proj/main.mfm"));
  EXPECT_EQ(refusing->renamedTo, u"");
  EXPECT_EQ(elsewhere->renamedTo, u"");
  // One message for the one that threw; the refusing one is passed over without any.
  ASSERT_EQ(answerer.Questions().size(), 1u);
  EXPECT_NE(answerer.Questions()[0].find(u"locked"), String::npos);
}

// Plays the host's part from loading the package to finalizing it.
TEST_F(ExplorerTest, TheViewMenuShowsTheWindowOnceTheMainWindowExists) {
  fileexplorercmds::IDERegister();
  // Stands for the main window being created, which is when the command object is made.
  hostkit::MainFormCreated.Fire(nullptr);
  auto* commands = fileexplorercmds::FileExplorerCommands;
  ASSERT_TRUE(commands);
  pantil::TMenuItem* desktops = host_.Native().FindMenuItem(u"ViewDesktopsMenu");
  // The item is expected directly behind the desktops entry, as a sibling in the same menu.
  pantil::TMenuItem* item = desktops->Parent()->Items(desktops->MenuIndex() + 1);
  EXPECT_EQ(item, commands->ViewFileExplorerItem);
  EXPECT_EQ(item->Caption(), u"文件浏览器");

  commands->ViewFileExplorer->Execute();
  ASSERT_TRUE(commands->FileExplorerForm);
  auto* window = commands->FileExplorerForm;
  EXPECT_TRUE(window->Visible());
  commands->ViewFileExplorer->Execute();
  // A second run brings back the same window and makes no new one.
  EXPECT_EQ(commands->FileExplorerForm, window);
  fileexplorercmds::Finalize();
  EXPECT_EQ(fileexplorercmds::FileExplorerCommands, nullptr);
  // No handler may be left, or a later event would make the commands again after finalizing.
  EXPECT_EQ(hostkit::MainFormCreated.Count(), 0);
}

// Here the window is made by loading a desktop and not by the command. Starting the units
// registers the form class, and ProductStartup registers the field the window goes into.
TEST_F(ExplorerTest, ADesktopThatShowsTheWindowFillsTheCommandsField) {
  const testing::TStartedUnits units(diskview::PackageUnits());
  fileexplorercmds::TFileExplorerCommands::ProductStartup(nullptr);
  rtl::TMemIniFile desktop(u"");
  desktop.WriteString(u"TFileExplorerForm", u"Visible", u"1");
  hostkit::LoadDesktop(desktop);
  EXPECT_TRUE(dynamic_cast<TFileExplorerForm*>(fileexplorercmds::FileExplorerCommands->FileExplorerForm));
}

// Without the menu service startup throws after the object was made, so the global must be null
// again and the exception must still reach the caller.
TEST_F(ExplorerTest, AFailedStartupFreesTheCommands) {
  host_.RemoveService(hostkit::IWJEServices::IID);
  EXPECT_THROW(fileexplorercmds::TFileExplorerCommands::ProductStartup(nullptr), rtl::EIntfCastError);
  EXPECT_EQ(fileexplorercmds::FileExplorerCommands, nullptr);
}

}  // namespace
}  // namespace explorerform
