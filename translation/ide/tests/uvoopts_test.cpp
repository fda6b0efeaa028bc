/*
 * Checks how a project's translation options are kept, looked up and stored: in the shared
 * UVOOptionsList, in the registry value that names the active language, and in the ini-style file
 * beside the project. The plain tests work on a TUVOOptions object or a list directly, with
 * in-memory ini files as input and output. The round-trip tests let the host open projects, so
 * that options are created, loaded and saved through its events, then replace both host and list
 * to prove that the values come back from storage. The last tests compare lists that move a
 * re-added entry to the end with the order a simple list would give.
 */
#include "translation/ide/uvoopts.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "platform/pantil/dialogs.h"
#include "platform/rtl/atomicfile.h"
#include "platform/rtl/fileutils.h"
#include "platform/rtl/format.h"
#include "platform/rtl/inifiles.h"
#include "platform/win/registry.h"
#include "testing/answerer.h"
#include "translation/ide/tests/uvohost_fixture.h"
#include "translation/model/uvointlutils.h"

namespace uvohost {
namespace {

// Fills the four fields the tests vary; the remaining two stay empty and false.
TLang Lang(const String& Name, Cardinal Locale, const String& Ext, const String& Path) {
  return TLang(TUVOLangRec{Name, Locale, Ext, Path, u"", false});
}

// A missing key or value gives a marker text instead of an empty string, because an empty string
// is itself a value the tests expect to find stored.
String RegistryValue(const String& Name) {
  win::TRegistry registry;
  return registry.OpenKeyReadOnly(u"Software\\Ondrelle\\Locales") && registry.ValueExists(Name)
             ? registry.ReadString(Name)
             : u"<none>";
}

using OptionsTest = UVOHostTest;

TEST(HashLittleTest, MatchesTheReferenceValues) {
  const struct {
    const char* Key;
    Cardinal InitVal;
    Cardinal Hash;
  } cases[] = {{"", 0, 0xdeadbeef},
               {"", 0xdeadbeef, 0xbd5b7dde},
               {"Four score and seven years ago", 0, 0x17770551},
               {"Four score and seven years ago", 1, 0xcd628161}};
  for (const auto& c : cases) EXPECT_EQ(HashLittle(c.Key, std::strlen(c.Key), c.InitVal), c.Hash) << c.Key;
}

TEST_F(OptionsTest, AProjectsOptionsAreFoundByEitherProjectFileButDeletedOnlyByTheirOwn) {
  TUVOOptionsList list;
  auto options = std::make_unique<TUVOOptions>(u"C:\\P\\App.mqproj");
  // Kept as a plain pointer for comparing identity, since the list may take the object over from
  // options.
  const TUVOOptions* stored = options.get();
  Integer index = -1;
  ASSERT_TRUE(list.Add(options, index));
  // Differs in letter case and in extension, yet counts as the same project: Add refuses it and
  // reports the index of the entry already there.
  auto again = std::make_unique<TUVOOptions>(u"c:\\p\\app.MQR");
  EXPECT_FALSE(list.Add(again, index));
  EXPECT_EQ(index, 0);
  EXPECT_EQ(list.GetUVOOptions(u"C:\\P\\App.mqr"), stored);
  EXPECT_EQ(list.GetUVOOptions(u"c:\\p\\APP.mqproj"), stored);
  EXPECT_EQ(list.GetUVOOptions(u"C:\\Q\\App.mqproj"), nullptr);
  // Lookup accepts either extension, but deletion wants the name the options were stored under, so
  // this call leaves the entry in place.
  list.Delete(u"C:\\P\\App.mqr");
  EXPECT_EQ(list.Count(), 1);
  list.ModuleRenamed(u"C:\\P\\App.mqproj", u"C:\\P\\Main.mqproj");
  list.Delete(u"c:\\p\\MAIN.mqproj");
  EXPECT_EQ(list.Count(), 0);
}

TEST_F(OptionsTest, LanguagesAreReplacedByLocaleAndTheActiveOneSurvivesOnlyAReplacement) {
  TUVOOptions options(u"/p/App.mqproj");
  options.AddLang(Lang(u"German", 0x0407, u"DEU", u"/p/DEU/"));
  options.AddLang(Lang(u"French", 0x040C, u"FRA", u"/p/FRA/"));
  options.SetActiveLang(u"DEU");
  EXPECT_EQ(RegistryValue(u"/p/App.mqproj"), u"DEU");
  // The locale is already listed, so the old entry goes and the new one is appended: German,
  // French becomes French, German, and German's index is 1.
  EXPECT_EQ(options.AddLang(Lang(u"German", 0x0407, u"DEU", u"/p/de/")), 1);
  EXPECT_EQ(options.GetActiveLang(), u"DEU");
  EXPECT_EQ(options.GetLang(1).FPath, u"/p/de/");
  EXPECT_EQ(options.IndexOfLang(Lang(u"", 0x040C, u"", u"")), 0);
  EXPECT_TRUE(options.DeleteLang(Lang(u"", 0x0407, u"DEU", u"")));
  EXPECT_EQ(options.GetActiveLang(), u"");
  // Only the old tag is ruled out here, as what is written instead depends on the base language
  // and the default locale.
  EXPECT_NE(RegistryValue(u"/p/App.mqproj"), u"DEU");
  EXPECT_FALSE(options.DeleteLang(Lang(u"", 0x0407, u"DEU", u"")));
  // An index past the end gives a blank record, not an error.
  EXPECT_EQ(options.GetLang(5).FLCID, 0u);
}

TEST_F(OptionsTest, AWindowsStyleProgramNameIsStoredOnceAsItStands) {
  TUVOOptions options(u"C:\\P\\App.mqproj");
  options.SetActiveLang(u"DEU");
  EXPECT_EQ(RegistryValue(u"C:\\P\\App.mqproj"), u"DEU");
  win::TRegistry registry;
  ASSERT_TRUE(registry.OpenKeyReadOnly(u"Software\\Ondrelle\\Locales"));
  // Lists every value under the key, since reading the expected one alone would not reveal a
  // second.
  rtl::TStringList names;
  registry.GetValueNames(names);
  EXPECT_EQ(names.Count(), 1) << "no second value under a name made up from the current folder";
}

TEST_F(OptionsTest, ClearingTheActiveLanguageWritesTheBaseLanguagesTagUnlessItIsTheDefault) {
  // The default locale is global, so it is put back at the end for the tests that follow.
  const Cardinal saved = uvobase::UVODefaultUILocale;
  uvobase::UVODefaultUILocale = 0x0409;
  TUVOOptions options(u"/p/App.mqproj");
  options.SetProjLang(0x0409);
  options.SetActiveLang(u"DEU");
  options.SetActiveLang(u"");
  EXPECT_EQ(RegistryValue(u"/p/App.mqproj"), u"");
  // Now the base language differs from the default, so clearing must write its tag. DEU is set
  // again first, so that there is an active language to clear.
  options.SetProjLang(0x0407);
  options.SetActiveLang(u"DEU");
  options.SetActiveLang(u"");
  EXPECT_EQ(RegistryValue(u"/p/App.mqproj"), uvobase::LCIDToLangTag(0x0407));
  uvobase::UVODefaultUILocale = saved;
}

TEST_F(OptionsTest, StoredLanguageEntriesReadTheSameInEitherSeparatorAndAnEmptyFolderKeepsItsPlace) {
  TMemIniFile ini(u"");
  ini.WriteString(u"Resource_DLL_Projects", u"Item0", u"Deutsch*$00000407*DEU*/p/DEU/");
  ini.WriteString(u"Resource_DLL_Projects", u"Item1", u"Deutsch|$00000407|DEU|/p/DEU/");
  ini.WriteString(u"Resource_DLL_Projects", u"Item2", u"Mine*$00007FFE*XYZ*/p/x/");
  ini.WriteString(u"Resource_DLL_Projects", u"Item3", u"Mine*$00007FFE*XYZ");
  TUVOOptions options(u"/p/App.mqproj");
  // Acknowledges the message that the three-field entry raises during loading, which would
  // otherwise wait for a user.
  testing::ModalAnswerer answerer({pantil::mrOk});
  options.LoadFromIni(&ini);
  const TUVOLangRec star = options.GetLang(0);
  const TUVOLangRec bar = options.GetLang(1);
  EXPECT_EQ(std::tie(star.FName, star.FLCID, star.FExt, star.FPath),
            std::tie(bar.FName, bar.FLCID, bar.FExt, bar.FPath));
  // For a known locale the name comes from the locale, so the stored Deutsch is not what is read
  // back; the entry below keeps its stored Mine.
  EXPECT_EQ(star.FName, uvobase::LCIDToLangName(0x0407));
  EXPECT_EQ(options.GetLang(2).FName, u"Mine");
  // An entry of three fields cannot be read: it is told and set aside.
  EXPECT_EQ(options.GetLangCount(), 3);

  // An empty folder must come back empty, without moving the extension or any other field out of
  // its place.
  options.SetLang(2, TUVOLangRec{u"Mine", 0x7FFE, u"XYZ", u"", u"", false});
  const TUVOLangRec root = options.GetLang(2);
  EXPECT_EQ(root.FExt, u"XYZ");
  EXPECT_EQ(root.FPath, u"");
}

TEST_F(OptionsTest, MiscellaneousFilesAreKeptRelativeToTheRoot) {
  TUVOOptions options(u"C:\\P\\App.mqproj");
  options.SetBaseDir(u"C:\\P\\");
  TMemIniFile ini(u"");
  ini.WriteString(u"Misc_Files", u"Item0", u"res\\strings.txt*Text");
  ini.WriteString(u"Misc_Files", u"Item1", u"D:\\x.txt*Text");
  // The control character separates the fields just as the star does. It is added as a character
  // of its own because in one literal the B of Bin would be read as a further hex digit of the
  // escape.
  ini.WriteString(u"Misc_Files", u"Item2", String(u"\\\\srv\\x.txt") + u'\x04' + u"Bin");
  ini.WriteString(u"Language", u"RootDir", u"C:\\P\\");
  options.LoadFromIni(&ini);
  EXPECT_EQ(options.GetMiscFile(0).Name, u"C:\\P\\res\\strings.txt");
  EXPECT_EQ(options.GetMiscFile(1).Name, u"D:\\x.txt");
  EXPECT_EQ(options.GetMiscFile(2).Name, u"\\\\srv\\x.txt");
  EXPECT_EQ(options.GetMiscFile(2).Kind, u"Bin");
  // The match ignores letter case and the kind, so an empty kind still finds the file.
  EXPECT_EQ(options.IndexOfMiscFile(TMiscFile(u"c:\\p\\RES\\strings.txt", u"")), 0);

  TUVOOptions local(u"/p/App.mqproj");
  local.SetBaseDir(u"/p/");
  EXPECT_EQ(local.AddMiscFile(TMiscFile(u"/p/res/a.txt", u"Text")), 0);
  EXPECT_EQ(local.AddMiscFile(TMiscFile(u"/p/b.txt", u"Text")), 1);
  // Adding a known file again moves it to the end with its new kind: a, b becomes b, a, so both
  // the index returned and the item saved below are 1.
  EXPECT_EQ(local.AddMiscFile(TMiscFile(u"/p/res/a.txt", u"Other")), 1);
  EXPECT_EQ(local.GetMiscFile(1).Name, u"/p/res/a.txt");
  EXPECT_EQ(local.GetMiscFile(1).Kind, u"Other");
  TMemIniFile out(u"");
  local.SaveToIni(&out);
  EXPECT_EQ(out.ReadString(u"Misc_Files", u"Item1", u""), u"res/a.txt*Other");
}

// Gives each test an options list of its own, which the host's project events fill and look into.
class OptionsRoundTripTest : public UVOHostTest {
 protected:
  void SetUp() override {
    UVOHostTest::SetUp();
    UVOOptionsList = std::make_unique<TUVOOptionsList>();
  }
  void TearDown() override {
    // The list goes before the fixture takes down the host and the package.
    UVOOptionsList.reset();
    UVOHostTest::TearDown();
  }
  // The project closed and opened again in a new host.
  TUVOOptions& Reopen(const String& FileName) {
    // The old host goes first and the list is replaced before the project opens, so whatever is
    // found afterwards was read from storage. References to options from the earlier list are
    // invalid from here on.
    host_.reset();
    UVOOptionsList = std::make_unique<TUVOOptionsList>();
    Host().OpenProject(FileName, u"Marosk.Personality");
    return *UVOOptionsList->GetUVOOptions(FileName);
  }
};

TEST_F(OptionsRoundTripTest, SettingsTravelThroughTheHostsOptionEventsAndComeBackTheSame) {
  ForceDirectories(dir_.File(u"app"));
  const String project = dir_.File(u"app/App.mqproj");
  const auto app = Host().OpenProject(project, u"Marosk.Personality");
  // The active language is stored under the target's name, so the registry is asked for App.exe
  // below and not for the project file.
  app->SetTargetName(dir_.File(u"app/App.exe"));
  TUVOOptions& options = *UVOOptionsList->GetUVOOptions(project);
  EXPECT_EQ(options.GetBaseDir(), dir_.File(u"app/"));
  options.SetProjLang(0x0409);
  options.SetBaseDir(dir_.File(u"shared/"));
  options.AddLang(Lang(u"German", 0x0407, u"DEU", u""));
  // Lies under the shared root, not the project's folder, so reading it back in full also depends
  // on the root having been saved.
  options.AddMiscFile(TMiscFile(dir_.File(u"shared/res/a.txt"), u"Text"));
  options.AddSourceFile(dir_.File(u"app/Main.pas"));
  options.SetActiveLang(u"DEU");
  EXPECT_EQ(RegistryValue(dir_.File(u"app/App.exe")), u"DEU");

  TUVOOptions& back = Reopen(project);
  EXPECT_EQ(back.GetBaseDir(), dir_.File(u"shared/"));
  EXPECT_EQ(back.GetActiveLang(), u"DEU");
  EXPECT_EQ(back.GetProjLang(), 0x0409u);
  ASSERT_EQ(back.GetLangCount(), 1);
  EXPECT_EQ(back.GetLang(0).FExt, u"DEU");
  EXPECT_EQ(back.GetLang(0).FPath, u"");
  EXPECT_EQ(back.GetMiscFile(0).Name, dir_.File(u"shared/res/a.txt"));
  EXPECT_EQ(back.SourceFiles().Strings(0), dir_.File(u"app/Main.pas"));
  EXPECT_EQ(back.GetActiveLangName(), uvobase::LCIDToLangName(0x0407));

  back.SetActiveLang(u"");
  // Clearing must be stored as well; otherwise the reopened project would bring DEU back.
  EXPECT_EQ(Reopen(project).GetActiveLang(), u"");
}

// Entries from another tool or an older version that cannot be read: each
// is told once when the project opens, the others stay usable, and saving
// writes them back as they were.
TEST_F(OptionsRoundTripTest, LanguageEntriesThatCannotBeReadAreToldOnceAndKept) {
  std::vector<String> errors;
  testing::ModalAnswerer answerer([&](pantil::TCustomForm& Form) {
    errors.push_back(dynamic_cast<pantil::TMessageForm&>(Form).Message());
    return pantil::mrOk;
  });
  const String project = dir_.File(u"App.mqproj");
  // Written before the project opens, as that is when the options are read. Item0 is sound, Item1
  // has a single field, and Item2 has text where the locale number belongs.
  WriteFileAtomically(dir_.File(u"App.kvwopt"),
                      "[Resource_DLL_Projects]\r\nItem0=German*$00000407*DEU*DEU\r\nItem1=Deutsch\r\n"
                      "Item2=French*franz*FRA*FRA\r\n");
  Host().OpenProject(project, u"Marosk.Personality");
  TUVOOptions& options = *UVOOptionsList->GetUVOOptions(project);
  EXPECT_EQ(errors, (std::vector<String>{Format(sUnreadableLangEntry, {u"Deutsch", project}),
                                         Format(sUnreadableLangEntry, {u"French*franz*FRA*FRA", project})}));
  ASSERT_EQ(options.GetLangCount(), 1);
  EXPECT_EQ(options.GetLang(0).FExt, u"DEU");
  // Changing the active language makes the options save themselves, which must not drop the two
  // entries that were set aside.
  options.SetActiveLang(u"DEU");
  TMemIniFile saved_file(dir_.File(u"App.kvwopt"));
  EXPECT_EQ(saved_file.ReadString(u"Resource_DLL_Projects", u"Item1", u""), u"Deutsch");
  EXPECT_EQ(saved_file.ReadString(u"Resource_DLL_Projects", u"Item2", u""), u"French*franz*FRA*FRA");
}

TEST_F(OptionsRoundTripTest, AnEmptyLanguageStateErasesItsSection) {
  const String project = dir_.File(u"App.mqproj");
  const auto app = Host().OpenProject(project, u"Marosk.Personality");
  TUVOOptions& options = *UVOOptionsList->GetUVOOptions(project);
  options.SetActiveLang(u"DEU");
  // The temporary reads the file anew from disk, so it sees what has been saved up to this point.
  EXPECT_TRUE(TMemIniFile(dir_.File(u"App.kvwopt")).SectionExists(u"Language"));
  options.SetActiveLang(u"");
  EXPECT_FALSE(TMemIniFile(dir_.File(u"App.kvwopt")).SectionExists(u"Language"));
}

// The answer is true only when the host both wants a build and can build: it goes from false to
// true with the first setting and back to false with the second.
TEST_F(OptionsRoundTripTest, TheHostsBuildTellsWhetherTheProjectNeedsCompiling) {
  const String project = dir_.File(u"App.mqproj");
  const auto app = Host().OpenProject(project, u"Marosk.Personality");
  const TUVOOptions& options = *UVOOptionsList->GetUVOOptions(project);
  EXPECT_FALSE(options.GetNeedsToCompile());
  app->SetShouldBuild(true);
  EXPECT_TRUE(options.GetNeedsToCompile());
  app->SetBuildable(false);
  EXPECT_FALSE(options.GetNeedsToCompile());
}

// Adding entries looks their keys up in an index, so a project of many
// files is updated in time that grows with the number of files, not with
// its square.
// How fast this grows is measured by bench/uvoopts_bench.
TEST_F(OptionsTest, AmongThousandsOfEntriesOneAddedAgainInOtherLetterCaseIsFoundAndMovesLast) {
  TUVOOptions options(u"/p/App.mqproj");
  options.SetBaseDir(u"/p/");
  for (Integer i = 0; i < 20000; ++i) options.AddSourceFile(u"/p/src/Unit" + IntToStr(i) + u".pas");
  for (Integer i = 0; i < 3000; ++i) options.AddMiscFile(TMiscFile(u"/p/res/f" + IntToStr(i) + u".txt", u"Text"));
  // Each locale is different, since an entry with a locale already present would replace the
  // earlier one and the list would stay short.
  for (Integer i = 0; i < 3000; ++i) options.AddLang(Lang(u"L", 0x10000 + i, u"X" + IntToStr(i), u"/p/x/"));
  // Equal to the entry for Unit7 but for letter case, so the count stays at 20000 and this
  // spelling takes the last index, 19999.
  options.AddSourceFile(u"/P/SRC/unit7.pas");
  EXPECT_EQ(options.SourceFiles().Count(), 20000);
  EXPECT_EQ(options.SourceFiles().Strings(19999), u"/P/SRC/unit7.pas");
  EXPECT_EQ(options.IndexOfMiscFile(TMiscFile(u"/p/res/f2999.txt", u"")), 2999);
}

// Adding a name again deletes its first equal entry (letter case ignored)
// and appends it: the same list as the plain list gives, also with names
// that are there twice (as loaded from a file) and after the list closed
// up its gaps.
TEST(ReAddListTest, ReAddingGivesTheListThatDeletingAndAppendingGives) {
  // The plain list serves as the model: every change is made to both, and they must agree in
  // content, order and spelling.
  TUVOReAddList list;
  TStringList plain;
  const auto readd = [&](const String& Name) {
    list.Add(Name);
    const Integer at = plain.IndexOf(Name);
    if (at >= 0) plain.Delete(at);
    plain.Add(Name);
  };
  TStringList loaded;
  // Two entries are equal but for case, and loading keeps both; adding the name again later may
  // remove just the first of them.
  for (const char16_t* name : {u"a", u"b", u"A", u"c"}) loaded.Add(name);
  list.Assign(loaded);
  plain.Assign(loaded);
  // Each round adds 200 names of which 150 are different, as 199 and 49 both give F49. Over three
  // rounds that makes 600 additions and 450 removals, enough to leave many gaps behind.
  for (Integer round = 0; round < 3; ++round)
    for (Integer i = 199; i >= 0; --i) readd((i % 2 ? u"F" : u"f") + IntToStr(i % 150));
  readd(u"a");
  readd(u"C");
  EXPECT_TRUE(list.Delete(u"B"));
  plain.Delete(plain.IndexOf(u"B"));
  EXPECT_FALSE(list.Delete(u"missing"));
  ASSERT_EQ(list.Strings().Count(), plain.Count());
  for (Integer i = 0; i < plain.Count(); ++i) EXPECT_EQ(list.Strings().Strings(i), plain.Strings(i)) << i;
  // Add returns the index of the new entry. The plain list has not received this name, so its
  // count is exactly that index.
  EXPECT_EQ(list.Add(u"new"), plain.Count());
}

}  // namespace
}  // namespace uvohost
