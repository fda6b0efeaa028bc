// The window's translator packages and the settings it keeps between runs:
// which packages it loads at start, how it lists them, and what it writes
// back when it goes. The packages are the small test ones built under the
// default packages' names (XLATPKG_DIR); the program's folder is one of the
// test's own.
#include <filesystem>
#include <optional>

#include "platform/rtl/packages.h"
#include "platform/rtl/utf8.h"
#include "platform/win/registry.h"
#include "translation/manager/tests/uvomainform_fixture.h"
#include "translation/model/tests/uvoprojectfile_fixture.h"

namespace uvobase::testmain {
namespace {

using namespace pantil;

// Type names the two test packages register while they are loaded: mfm160.qpl brings kForms,
// rc160.qpl brings kScripts. The tests look for them both as menu captions and as entries of
// UVOFileTypes.
const String kForms = u"Test forms";
const String kScripts = u"Test scripts";

// Packages and settings have to be in place before the first call of Main() or Loaded() in a test,
// because the window reads them as it starts. After Close() the next Main() builds a new window,
// which then sees whatever was installed or stored in between.
class PackagesTest : public MainFormTest {
 protected:
  // BinDir is the folder that "$(RQV)" stands for in the stored paths: a package loaded from
  // bin/rc160.qpl is written back as "$(RQV)/rc160.qpl".
  PackagesTest() {
    ForceDirectories(dir_.File(u"bin"));
    BinDir = dir_.File(u"bin/");
  }
  // The window goes here, while the inherited test folder still exists. A test that has already
  // called Close() loses nothing, since deleting a null pointer does nothing.
  ~PackagesTest() override { Close(); }

  // Copies the test package File (as "mfm160.qpl") into Folder below the
  // test folder; answers its full name.
  String Install(const String& File, const String& Folder = u"bin") {
    // copy_file does not create missing folders, so the target folder has to exist first.
    ForceDirectories(dir_.File(Folder));
    const String target = dir_.File(Folder + u"/" + File);
    // XLATPKG_DIR must end with a separator, as the file name is appended directly. copy_file
    // throws when the target exists, so a test can install a package once per folder.
    std::filesystem::copy_file(std::string(XLATPKG_DIR) + StringToUtf8(File), StringToUtf8(target));
    return target;
  }

  // Writes or (without Value) deletes a value of the manager's settings.
  static void Store(const String& Name, const std::optional<Integer>& Value) {
    win::TRegistry registry;
    // The key is created if it is missing. A failed assertion leaves just this helper, and the
    // calling test goes on.
    ASSERT_TRUE(registry.OpenKey(UVOBaseRegKey(), true));
    if (Value) {
      registry.WriteInteger(Name, *Value);
    } else {
      registry.DeleteValue(Name);
    }
  }
  static void Store(const String& Name, const String& Value) {
    win::TRegistry registry;
    ASSERT_TRUE(registry.OpenKey(UVOBaseRegKey(), true));
    registry.WriteString(Name, Value);
  }

  // The settings whose names start with Prefix, as "name=value", in order of
  // their names.
  static std::vector<String> Stored(const String& Prefix) {
    win::TRegistry registry;
    std::vector<String> values;
    if (!registry.OpenKeyReadOnly(UVOBaseRegKey())) return values;
    TStringList names;
    registry.GetValueNames(names);
    // The names sort as text, so digits come before letters: Translator0, Translator1,
    // TranslatorCount. The expected lists in the tests are written in that order.
    names.Sort();
    for (Integer i = 0; i < names.Count(); ++i) {
      const String& name = names.Strings(i);
      if (!name.starts_with(Prefix)) continue;
      // Counts are stored as integers and paths as strings, so the data type picks the reader;
      // both end up as text, such as "TranslatorCount=2".
      values.push_back(name + u"=" +
                       (registry.GetDataType(name) == win::TRegDataType::rdInteger
                            ? IntToStr(registry.ReadInteger(name))
                            : registry.ReadString(name)));
    }
    return values;
  }

  // The window's translator list.
  std::vector<String> Loaded() {
    // Main() creates the window when there is none, so this call can be the very one that loads
    // the packages.
    std::vector<String> names;
    for (Integer i = 0; i < Main().TranslatorList().Count(); ++i) names.push_back(Main().TranslatorList().Strings(i));
    return names;
  }

  // Frees the window, which unloads its packages and writes the settings.
  void Close() {
    delete form_;
    // Cleared so that the next Main() builds a new window and the destructor's own Close() does
    // not free this one twice.
    form_ = nullptr;
  }

  static bool Registered(const String& Desc) { return UVOFileTypes->IndexOf(Desc) >= 0; }
};

TEST_F(PackagesTest, WithoutPackagesInTheSettingsTheDefaultOnesFoundInTheProgramsFolderAreLoaded) {
  struct TCase {
    const char* Name;
    std::optional<Integer> Count;
    std::vector<String> Installed;
    std::vector<String> Expected;
  };
  const std::vector<TCase> cases = {
      {"a negative count", -1, {u"mfm160.qpl"}, {}},
      {"first start", std::nullopt, {}, {u"mfm160.qpl"}},
      {"a run that loaded none", 0, {u"rc160.qpl"}, {u"mfm160.qpl", u"rc160.qpl"}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    // Replaces the count written by the previous case's Close(). In the third case Translator0 is
    // still stored from the second, yet the count of 0 leads to the default packages instead of to
    // that entry.
    Store(u"TranslatorCount", c.Count);
    for (const String& file : c.Installed) Install(file);
    std::vector<String> expected;
    for (const String& file : c.Expected) expected.push_back(dir_.File(u"bin/" + file));
    // This creates the window of the case, so it has to follow the storing and installing above.
    EXPECT_EQ(Loaded(), expected);

    TUVOfrmMain& main = Main();
    ASSERT_EQ(main.TranslatorsRemoveMenu->Count(), static_cast<Integer>(expected.size()));
    for (Integer i = 0; i < main.TranslatorsRemoveMenu->Count(); ++i) {
      const TMenuItem* item = main.TranslatorsRemoveMenu->Items(i);
      EXPECT_EQ(item->Caption(), i == 0 ? kForms : kScripts) << "captioned after the type the package registered";
      EXPECT_EQ(item->Hint(), expected[static_cast<std::size_t>(i)]);
      // Menu item i and list entry i belong together: the Tag holds the same object pointer as the
      // list, turned into an integer.
      EXPECT_EQ(item->Tag(), reinterpret_cast<std::intptr_t>(main.TranslatorList().Objects(i)));
      // A loaded package is asked for by its bare name, so "bin/mfm160.qpl" is cut down to
      // "mfm160".
      EXPECT_TRUE(IsPackageLoaded(ChangeFileExt(ExtractFileName(expected[static_cast<std::size_t>(i)]), u"")));
    }
    // Each case that loads anything loads mfm160.qpl, so a filled list is enough to expect its
    // type.
    EXPECT_EQ(Registered(kForms), !expected.empty());

    Close();
    EXPECT_FALSE(IsPackageLoaded(u"mfm160"));
    EXPECT_FALSE(IsPackageLoaded(u"rc160"));
    EXPECT_FALSE(Registered(kForms));
    std::vector<String> stored;
    // Built in the order Stored() answers, entries first and the count last. With no packages
    // loaded, "TranslatorCount=0" is all that remains.
    for (std::size_t i = 0; i < expected.size(); ++i)
      stored.push_back(Format(u"Translator%d=$(RQV)/%s", {static_cast<Integer>(i), c.Expected[i]}));
    stored.push_back(Format(u"TranslatorCount=%d", {static_cast<Integer>(expected.size())}));
    EXPECT_EQ(Stored(u"Translator"), stored);
  }
}

// Of the six entries counted, 0 loads rc160, 1 fails because it is no package, 2 names a missing
// file, 3 repeats entry 0 with the folder macro in lower case, 4 loads mfm160 from another folder
// and 5 is not stored at all. That leaves two packages loaded and two messages, for entries 1 and
// 3.
TEST_F(PackagesTest, PackagesNamedInTheSettingsAreLoadedOnceInTheirOrderAndWrittenBackCollapsed) {
  Install(u"mfm160.qpl");
  Install(u"rc160.qpl");
  // The same package lies in bin as well, so finding this path in the list proves that the stored
  // name was followed.
  const String elsewhere = Install(u"mfm160.qpl", u"other");
  const String broken = dir_.File(u"bin/broken.qpl");
  WriteFileAtomically(broken, "no package");
  Store(u"TranslatorCount", 6);
  Store(u"Translator0", u"$(RQV)/rc160.qpl");
  Store(u"Translator1", broken);
  Store(u"Translator2", dir_.File(u"bin/gone.qpl"));
  Store(u"Translator3", u"$(rqv)/rc160.qpl");
  Store(u"Translator4", elsewhere);
  // Has to exist before the window does, because the messages appear while the packages load.
  testing::ModalAnswerer answers([](TCustomForm&) { return mrOk; });

  const String scripts = dir_.File(u"bin/rc160.qpl");
  EXPECT_EQ(Loaded(), (std::vector<String>{scripts, elsewhere})) << "the default packages are not looked for";
  ASSERT_EQ(answers.Questions().size(), 2u) << "a missing file is skipped without a word";
  const String& failed = answers.Questions()[0];
  EXPECT_NE(failed.find(u"翻译器加载失败： " + broken + u" （Can't load package " + broken), String::npos)
      << StringToUtf8(failed);
  // The message names the expanded path, although the setting said "$(rqv)/rc160.qpl".
  EXPECT_NE(answers.Questions()[1].find(u"库已载入: \"" + scripts + u"\""), String::npos)
      << StringToUtf8(answers.Questions()[1]);
  // The menu follows the order of loading, so the forms package, first among the defaults, comes
  // second here.
  EXPECT_EQ(Main().TranslatorsRemoveMenu->Items(1)->Caption(), kForms);

  Close();
  // A package outside BinDir keeps its full path. The old entries Translator2 to Translator4 are
  // gone, not merely left out of the count.
  EXPECT_EQ(Stored(u"Translator"),
            (std::vector<String>{u"Translator0=$(RQV)/rc160.qpl", u"Translator1=" + elsewhere, u"TranslatorCount=2"}));
}

TEST_F(PackagesTest, RemovingAPackageUnloadsItAndTheSettingsNoLongerNameIt) {
  Install(u"mfm160.qpl");
  Install(u"rc160.qpl");
  TUVOfrmMain& main = Main();
  ASSERT_EQ(main.TranslatorsRemoveMenu->Count(), 2);
  // Item 0 is mfm160.qpl. Once it is unloaded, rc160.qpl moves up to index 0 in the menu.
  main.TranslatorsRemoveMenu->Items(0)->Click();
  EXPECT_FALSE(IsPackageLoaded(u"mfm160"));
  EXPECT_FALSE(Registered(kForms));
  EXPECT_TRUE(Registered(kScripts));
  ASSERT_EQ(main.TranslatorsRemoveMenu->Count(), 1);
  EXPECT_EQ(main.TranslatorsRemoveMenu->Items(0)->Caption(), kScripts);

  Close();
  // The remaining package was second in the list and is written under number 0, so the stored
  // numbers have no gap.
  EXPECT_EQ(Stored(u"Translator"), (std::vector<String>{u"Translator0=$(RQV)/rc160.qpl", u"TranslatorCount=1"}));
}

// The order matters: the question about unsaved edits comes before the package is unloaded, so
// Cancel can still leave package, menu, edits and tree selection as they were.
TEST_F(PackagesTest, RemovingAPackageIsCancelledWithTheSaveQuestionOfTheEditorShown) {
  Install(u"rc160.qpl");
  const String project = dir_.File(u"p.kvwproj");
  WriteFileAtomically(project,
                      projecttest::OldProject("RQV.Personality",
                                              projecttest::Section("Options", {{"BaseLang", "1033"}}) +
                                                  projecttest::Section("Languages", {{"Item0", "$00000407*DEU*de"}}) +
                                                  projecttest::FileList({{"a.src", "Test"}}),
                                              "Base"));
  Touch(u"a.src");
  ForceDirectories(dir_.File(u"de"));
  // One untranslated row gives the grid a row 1 to edit below.
  WriteFile(u"de/a.src", {{u"a", u"One", u"", rsUnTranslated}});
  TUVOfrmMain& main = Main();
  main.OpenFile(project);
  main.pcExternalTM->SimulateTabClick(1);
  // The last node of the tree is the project's single file. Level 3 means three nodes above it,
  // and the check guards against selecting one of those.
  TTreeNode* file = main.tvWorkspace->Items().Item(main.tvWorkspace->Items().Count() - 1);
  ASSERT_EQ(file->Level(), 3);
  file->SetSelected(true);
  ASSERT_EQ(Form().FileName(), dir_.File(u"de/a.src"));
  Form().UVOGrid->SetCells(Form().EnumToCol(idColCurr), 1, u"Eins");
  // The edited row is reported by hand after the cell is set from code. The assertion below makes
  // sure there is an unsaved edit, without which the cancelled question would prove nothing.
  Form().UpdateDirty(1);
  ASSERT_TRUE(Form().IsDirty());
  testing::ModalAnswerer cancel([](TCustomForm&) { return mrCancel; });
  main.TranslatorsRemoveMenu->Items(0)->Click();
  EXPECT_EQ(cancel.Questions().size(), 1u);
  EXPECT_TRUE(IsPackageLoaded(u"rc160"));
  EXPECT_EQ(main.TranslatorsRemoveMenu->Count(), 1);
  EXPECT_TRUE(Form().IsDirty()) << "the edits stay";
  EXPECT_EQ(main.tvWorkspace->Selected(), file);
}

TEST_F(PackagesTest, APackageThatCannotBeUnloadedKeepsNeitherTheOthersLoadedNorTheSettingsUnwritten) {
  Install(u"mfm160.qpl");
  TUVOfrmMain& main = Main();
  // Unloaded first, as the last one loaded.
  main.TranslatorList().AddObject(u"/lib/fake.qpl", reinterpret_cast<TObject*>(std::intptr_t{0x5150}));
  testing::ModalAnswerer answers([](TCustomForm&) { return mrOk; });
  Close();
  EXPECT_EQ(answers.Questions().size(), 1u);
  EXPECT_FALSE(IsPackageLoaded(u"mfm160"));
  EXPECT_EQ(Stored(u"Translator"), (std::vector<String>{u"Translator0=$(RQV)/mfm160.qpl", u"Translator1=/lib/fake.qpl",
                                                        u"TranslatorCount=2"}));
}

// The count of 3 covers entries 0 to 2, of which 1 is missing; entries 3 and 4 lie beyond it and
// are not read.
TEST_F(PackagesTest, RecentFilesAreReadAsStoredAndWrittenBackOverTheOldOnes) {
  Store(u"FileHistoryCount", 3);
  Store(u"FileHistory0", u"/p/a.kvwproj");
  Store(u"FileHistory2", u"/p/c.rqv");
  Store(u"FileHistory3", u"/p/stale3.rqv");
  Store(u"FileHistory4", u"/p/stale4.rqv");
  TUVOfrmMain& main = Main();
  const TStringList& history = main.FileHistoryList();
  ASSERT_EQ(history.Count(), 3) << "only as many as the count says; a missing one reads empty";
  EXPECT_EQ(history.Strings(0), u"/p/a.kvwproj");
  EXPECT_EQ(history.Strings(1), u"");
  EXPECT_EQ(history.Strings(2), u"/p/c.rqv");
  // The new file goes to the front and the list grows to four: new, a, the empty one, c.
  main.AddReopenItem(u"/p/new.kvwproj");

  Close();
  // Entries 0 to 3 are written, which replaces stale3, while FileHistory4 keeps its old value
  // beyond the count of 4. Translator entries beyond their count are removed instead.
  EXPECT_EQ(Stored(u"FileHistory"),
            (std::vector<String>{u"FileHistory0=/p/new.kvwproj", u"FileHistory1=/p/a.kvwproj", u"FileHistory2=",
                                 u"FileHistory3=/p/c.rqv", u"FileHistory4=/p/stale4.rqv", u"FileHistoryCount=4"}));
}

// A damaged count reads the entries there are, not millions of empty ones.
TEST_F(PackagesTest, ADamagedRecentFileCountReadsOnlyTheEntriesThatAreThere) {
  // The highest entry stored is 2, so reading ends there in spite of the count. The gap at 1 still
  // reads as an empty string, which keeps the later file at its own index.
  Store(u"FileHistoryCount", 100000);
  Store(u"FileHistory0", u"/p/a.kvwproj");
  Store(u"FileHistory2", u"/p/c.rqv");
  const TStringList& history = Main().FileHistoryList();
  std::vector<String> read;
  for (Integer i = 0; i < history.Count(); ++i) read.push_back(history.Strings(i));
  EXPECT_EQ(read, (std::vector<String>{u"/p/a.kvwproj", u"", u"/p/c.rqv"}));
}

}  // namespace
}  // namespace uvobase::testmain
