/*
 * Exercises colour schemes and the list that holds them: the built-in set, loading and saving
 * through the registry, the fallback for a bad selection, and adding, deleting and copying. Tests
 * of stored data write the registry first and start the units afterwards, because starting is what
 * loads the global list; tests of a single scheme or list build their own objects. Expected
 * colours, registry names and the colour enum share one index, the role, so their order must stay
 * in step.
 */
#include "translation/manager/uvocolors.h"

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <optional>
#include <vector>

#include "platform/pantil/comctrls.h"
#include "platform/pantil/forms.h"
#include "platform/rtl/stringlist.h"
#include "platform/win/registry.h"
#include "testing/answerer.h"
#include "translation/manager/tests/uvofiletypedouble.h"
#include "translation/manager/tests/uvostartedunits.h"
#include "translation/manager/uvocommon.h"
#include "translation/model/uvostrs.h"
#include "translation/model/uvowqe.h"

namespace uvobase {
namespace {

using namespace pantil;
using TColors = std::array<TColor, UVOColorCount>;

// Indexed by role in the order of kRegNames: element 6, clRed, is the UntranslatedItemColor of
// this scheme.
const TColors kClassic = {clNavy, clYellow, clNavy, clSilver, clSilver, clNavy, clRed, clGreen, clYellow, clGray};
// Also the colours a newly built scheme starts with, and those a loaded scheme keeps where a
// stored value is missing or is not a number.
const TColors kDefault = {clWhite, clBlack, clGray, clWhite, clNavy, clWhite, clRed, clSilver, clYellow, clGray};
const TColors kOcean = {clAqua, clBlack, clAqua, clGray, clBlue, clAqua, clRed, clLime, clYellow, clGray};
const TColors kTwilight = {clBlack, clAqua, clBlack, clGray, clWhite, clBlack, clMaroon, clGreen, clOlive, clBlack};

// The lower-case "edit" in the Non_edit names matters, since a scheme looks up its entries by
// exact spelling.
const std::array<const char16_t*, UVOColorCount> kRegNames = {
    u"EditBackgroundColor",      u"EditForegroundColor",      u"Non_editBackgroundColor", u"Non_editForegroundColor",
    u"SelectionBackgroundColor", u"SelectionForegroundColor", u"UntranslatedItemColor",   u"TranslatedItemColor",
    u"Auto_TranslatedItemColor", u"UnusedItemColor"};

// Asks by role instead of by position, so the result compares directly with the arrays above.
TColors ColorsOf(const TUVOColorScheme& scheme) {
  TColors colors{};
  for (Integer role = 0; role < UVOColorCount; ++role) colors[role] = scheme.GetColor(static_cast<TUVOColor>(role));
  return colors;
}

std::vector<String> NamesOf(const TUVOColorSchemes& schemes) {
  std::vector<String> names;
  for (Integer i = 0; i < schemes.Count(); ++i) names.push_back(schemes.ColorScheme(i)->SchemeRegName());
  return names;
}

// The unit started on the test's own registry, through the package's units
// up to it (or a later one), and shut down after the test.
class UvocolorsTest : public ::testing::Test {
 protected:
  // Loads the global schemes from whatever the registry holds now, so stored values must be
  // written before this call. A second Start without Stop shuts down the earlier units first, as
  // emplace destroys the old value.
  void Start(const char* LastUnit = "Uvocolors") { units_.emplace(LastUnit); }
  void Stop() { units_.reset(); }

  static String ColorKey() { return UVOBaseRegKey() + u"\\Color"; }

  // An empty subKey addresses the Color key itself, which holds Selected and UseColors; any other
  // name addresses the key of one scheme.
  static void Write(const String& subKey, const std::function<void(win::TRegistry&)>& write) {
    win::TRegistry registry;
    ASSERT_TRUE(registry.OpenKey(subKey.empty() ? ColorKey() : ColorKey() + u"\\" + subKey, true));
    write(registry);
  }
  static bool KeyExists(const String& subKey) { return win::TRegistry().KeyExists(ColorKey() + u"\\" + subKey); }
  // The names come in the order the registry lists them, which is not the order of the scheme
  // list. A key that cannot be opened gives an empty result.
  static std::vector<String> StoredSchemes() {
    win::TRegistry registry;
    TStringList names;
    if (registry.OpenKeyReadOnly(ColorKey())) registry.GetKeyNames(names);
    std::vector<String> result;
    for (Integer i = 0; i < names.Count(); ++i) result.push_back(names.Strings(i));
    return result;
  }

  // Optional, so that a test can prepare the registry before the units start and can shut them
  // down early.
  std::optional<TStartedUnits> units_;
};

TEST_F(UvocolorsTest, AFreshRegistryGivesTheBuiltInSchemes) {
  Start();
  const TUVOColorSchemes& schemes = *UVOColorSchemes;
  ASSERT_EQ(NamesOf(schemes), (std::vector<String>{u"传统", u"默认", u"海洋", u"黄昏"}));
  // Same order as the names checked above, so index 1 is the default scheme that the selection
  // below points at.
  const TColors* expected[] = {&kClassic, &kDefault, &kOcean, &kTwilight};
  for (Integer i = 0; i < 4; ++i) {
    const TUVOColorScheme& scheme = *schemes.ColorScheme(i);
    EXPECT_EQ(ColorsOf(scheme), *expected[i]) << i;
    EXPECT_TRUE(scheme.IsOEM());
    EXPECT_EQ(scheme.SchemeDisName(), scheme.SchemeRegName());
  }
  EXPECT_EQ(schemes.Selected(), 1);
  EXPECT_EQ(SelectedColorsScheme(), schemes.ColorScheme(1));
  EXPECT_TRUE(schemes.UseColors());
}

TEST_F(UvocolorsTest, ANewSchemeHasTheDefaultColoursAndTheStoredRoleNames) {
  // Built without Start: a scheme brings its own entries and names, and needs neither the global
  // list nor the registry.
  const TUVOColorScheme scheme(u"Mine", u"Mine");
  EXPECT_FALSE(scheme.IsOEM());
  ASSERT_EQ(scheme.Count(), UVOColorCount);
  EXPECT_EQ(ColorsOf(scheme), kDefault);
  for (Integer role = 0; role < UVOColorCount; ++role)
    EXPECT_EQ(scheme.GetColorRegName(static_cast<TUVOColor>(role)), kRegNames[role]);
  EXPECT_EQ(scheme.GetColorDisName(iclNon_EditBackgroundColor), u"非编辑背景颜色");
  EXPECT_EQ(scheme.GetColorDisName(iclAuto_TranslatedItemColor), u"自动翻译的项的颜色");
}

TEST_F(UvocolorsTest, ValuesWithoutSubKeysKeepTheBuiltInSchemes) {
  // The Color key now exists but has no sub-key. It is the sub-keys that replace the built-in
  // schemes, not the mere presence of the key.
  Write(u"", [](win::TRegistry& r) { r.WriteInteger(u"UseColors", 0); });
  Start();
  EXPECT_EQ(UVOColorSchemes->Count(), 4);
  // Without a stored selection the first scheme is selected, not "Default".
  EXPECT_EQ(UVOColorSchemes->Selected(), 0);
  EXPECT_FALSE(UVOColorSchemes->UseColors());
}

TEST_F(UvocolorsTest, StoredSubKeysReplaceTheBuiltInSchemes) {
  Write(u"zeta", [](win::TRegistry& r) {
    r.WriteInteger(u"IsOEM", 1);
    r.WriteInteger(u"EditBackgroundColor", clLime);
    // A number stored as text is read as a number: "255" becomes colour 255 below.
    r.WriteString(u"UnusedItemColor", u"255");
  });
  Write(u"Alpha", [](win::TRegistry& r) {
    // Text that is no number leaves the default colour, so only the selection background of Alpha
    // differs from kDefault.
    r.WriteString(u"EditBackgroundColor", u"not a colour");
    r.WriteInteger(u"SelectionBackgroundColor", clBtnFace);
  });
  Write(u"", [](win::TRegistry& r) {
    // The selection is stored by name and matched without regard to letter case: "ZETA" selects
    // "zeta".
    r.WriteString(u"Selected", u"ZETA");
    r.WriteString(u"UseColors", u"1");
  });
  Start();
  const TUVOColorSchemes& schemes = *UVOColorSchemes;
  // Alpha comes first although zeta was written first. Having no IsOEM value, Alpha counts as a
  // user scheme.
  ASSERT_EQ(NamesOf(schemes), (std::vector<String>{u"Alpha", u"zeta"}));
  const TUVOColorScheme& alpha = *schemes.ColorScheme(0);
  const TUVOColorScheme& zeta = *schemes.ColorScheme(1);
  EXPECT_FALSE(alpha.IsOEM());
  EXPECT_TRUE(zeta.IsOEM());
  TColors expectedAlpha = kDefault;
  expectedAlpha[iclSelectionBackground] = clBtnFace;
  EXPECT_EQ(ColorsOf(alpha), expectedAlpha);
  TColors expectedZeta = kDefault;
  expectedZeta[iclEditBackgroundColor] = clLime;
  expectedZeta[iclUnusedItemColor] = 255;
  EXPECT_EQ(ColorsOf(zeta), expectedZeta);
  EXPECT_EQ(schemes.Selected(), 1);
  EXPECT_TRUE(schemes.UseColors());
}

TEST_F(UvocolorsTest, ASelectionThatNamesNoSchemeFallsBackOnTheFirstBuiltInScheme) {
  struct Case {
    const char* name;
    std::vector<String> userSchemes;
    std::vector<String> builtInSchemes;
    Integer selected;
  };
  // The second row loads as Alpha, 默认, 黄昏, so the first built-in scheme is at index 1. With no
  // built-in scheme the choice falls to index 0.
  const Case cases[] = {
      {"built-in schemes only", {}, {}, 0},
      {"a user scheme first", {u"Alpha"}, {u"默认", u"黄昏"}, 1},
      {"no built-in scheme", {u"Alpha", u"Beta"}, {}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Removes the schemes of the previous row, which would otherwise be loaded along with this
    // one's.
    win::TRegistry().DeleteKey(ColorKey());
    for (const String& name : c.userSchemes) Write(name, [](win::TRegistry& r) { r.WriteInteger(u"IsOEM", 0); });
    for (const String& name : c.builtInSchemes) Write(name, [](win::TRegistry& r) { r.WriteInteger(u"IsOEM", 1); });
    Write(u"", [](win::TRegistry& r) { r.WriteString(u"Selected", u"Gone"); });
    Start();
    EXPECT_EQ(UVOColorSchemes->Selected(), c.selected);
    EXPECT_EQ(SelectedColorsScheme(), UVOColorSchemes->ColorScheme(c.selected));
    // The next row needs a fresh Start to load its own keys.
    Stop();
  }
}

TEST_F(UvocolorsTest, AnUnusableSelectionStillPaintsWithAScheme) {
  Start();
  // Both -1 and, with three schemes left, 7 lie outside the list. SelectedColorsScheme then gives
  // the first scheme, which is 默认 once 传统 is deleted.
  UVOColorSchemes->SetSelected(-1);
  EXPECT_EQ(SelectedColorsScheme(), UVOColorSchemes->ColorScheme(0));
  UVOColorSchemes->Delete(0);
  UVOColorSchemes->SetSelected(7);
  EXPECT_EQ(SelectedColorsScheme()->SchemeRegName(), u"默认");
}

TEST_F(UvocolorsTest, SavingStoresExactlyTheSchemesOfTheList) {
  Start();
  TUVOColorSchemes& schemes = *UVOColorSchemes;
  auto mine = std::make_unique<TUVOColorScheme>(u"Mine", u"Mine");
  mine->SetColor(iclTranslatedItemColor, clPurple);
  // The list takes ownership, so mine is empty from here on.
  schemes.Add(std::move(mine));
  schemes.SaveAll(false);
  // Registry order, not list order: in the list Mine comes last, at index 4.
  EXPECT_EQ(StoredSchemes(), (std::vector<String>{u"Mine", u"传统", u"海洋", u"黄昏", u"默认"}));

  // Removes 海洋, which moves Mine from index 4 to 3, the index selected next.
  schemes.Delete(2);
  schemes.SetSelected(3);
  schemes.SetUseColors(false);
  schemes.SaveAll(true);
  EXPECT_FALSE(KeyExists(u"海洋"));

  // A second list reads everything back from the registry, independent of the global one.
  TUVOColorSchemes reloaded;
  reloaded.LoadAll();
  ASSERT_EQ(NamesOf(reloaded), (std::vector<String>{u"Mine", u"传统", u"黄昏", u"默认"}));
  // Mine was saved at index 3 and is loaded at index 0. The selection survives because it is kept
  // by name.
  EXPECT_EQ(reloaded.SelectedScheme()->SchemeRegName(), u"Mine");
  EXPECT_FALSE(reloaded.UseColors());
  EXPECT_FALSE(reloaded.ColorScheme(0)->IsOEM());
  EXPECT_EQ(reloaded.ColorScheme(0)->GetColor(iclTranslatedItemColor), clPurple);
  EXPECT_TRUE(reloaded.ColorScheme(1)->IsOEM());
  EXPECT_EQ(ColorsOf(*reloaded.ColorScheme(2)), kTwilight);
}

TEST_F(UvocolorsTest, SavingRedrawsTheTreeImagesAndResetsItsIconsWhenColouringWasSwitched) {
  // A local, destroyed before the fixture's units_. That is why the test ends with Stop: the units
  // have to shut down while the class library still runs.
  testing::ApplicationScope app;
  Start("Uvowqe");
  const auto type = MakeInterfaced<TUVOTestFileType>(u"MFM", u".mfm", u"Forms");
  RegisterUVOFileType(type);
  TForm* form;
  Application->CreateForm(form);
  GlobalParentTreeView = new TTreeView(form);
  Integer iconResets = 0;
  GlobalUpdateTMImages = [&iconResets](TObject*) { ++iconResets; };
  // Samples one pixel of the second bitmap as evidence of the colour it was last drawn with.
  const auto untranslatedMark = [&type] { return type->GetFileBitmap(1)->Bitmap->Canvas().Pixels(5, 0); };

  SelectedColorsScheme()->SetColor(iclUntranslatedItemColor, clLime);
  // Changing the scheme alone does not redraw the bitmap; SaveAll does.
  ASSERT_NE(untranslatedMark(), clLime);
  UVOColorSchemes->SaveAll(false);
  EXPECT_EQ(untranslatedMark(), clLime);
  // Saving with false redraws the images without calling the icon handler. Saving with true, after
  // colouring is turned off, calls it once.
  EXPECT_EQ(iconResets, 0);
  UVOColorSchemes->SetUseColors(false);
  UVOColorSchemes->SaveAll(true);
  EXPECT_EQ(iconResets, 1);
  Stop();
}

TEST_F(UvocolorsTest, AddingANameInAnotherLetterCaseOverwritesTheSchemeInPlace) {
  Start();
  TUVOColorSchemes& schemes = *UVOColorSchemes;
  schemes.Add(std::make_unique<TUVOColorScheme>(u"Mine", u"Mine"));
  schemes.Add(std::make_unique<TUVOColorScheme>(u"Other", u"Other"));
  auto renamed = std::make_unique<TUVOColorScheme>(u"MINE", u"MINE");
  renamed->SetColor(iclEditBackgroundColor, clTeal);
  // The four built-in schemes take indexes 0 to 3, so Mine is 4 and Other is 5. Adding MINE
  // returns the existing index 4, and the count stays at 6.
  EXPECT_EQ(schemes.Add(std::move(renamed)), 4);

  ASSERT_EQ(schemes.Count(), 6);
  const TUVOColorScheme& mine = *schemes.ColorScheme(4);
  // Only the colours are taken over; both names keep their first spelling.
  EXPECT_EQ(mine.SchemeRegName(), u"Mine");
  EXPECT_EQ(mine.SchemeDisName(), u"Mine");
  EXPECT_EQ(mine.GetColor(iclEditBackgroundColor), clTeal);
  EXPECT_EQ(schemes.IndexOf(u"mInE"), 4);
  schemes.SaveAll(false);
  EXPECT_EQ(StoredSchemes()[0], u"Mine");
}

TEST_F(UvocolorsTest, EntriesAreFoundByTheirExactRegistryName) {
  TUVOColorScheme scheme(u"Mine", u"Mine");
  // The name already exists, so only its colour changes. The display name and the role passed here
  // have no effect.
  scheme.Add(u"Non_editBackgroundColor", u"ignored", clFuchsia, iclUnusedItemColor);
  EXPECT_EQ(scheme.Count(), UVOColorCount);
  EXPECT_EQ(scheme.GetColor(iclNon_EditBackgroundColor), clFuchsia);
  EXPECT_EQ(scheme.GetColorDisName(iclNon_EditBackgroundColor), u"非编辑背景颜色");
  // The capital E makes this a different name, so an eleventh entry is appended. Asking by role
  // still finds the earlier entry with that role, hence clFuchsia and not clTeal.
  scheme.Add(u"Non_EditBackgroundColor", u"extra", clTeal, iclNon_EditBackgroundColor);
  EXPECT_EQ(scheme.Count(), UVOColorCount + 1);
  EXPECT_EQ(scheme.GetColor(iclNon_EditBackgroundColor), clFuchsia);
}

TEST_F(UvocolorsTest, ColourListsCarryTheColourOfEachRole) {
  TUVOColorScheme scheme(u"Mine", u"Mine");
  scheme.SetColor(iclSelectionForeground, clHighlightText);
  TStringList lines;
  lines.Add(u"old line");
  // Replaces what the list held, so "old line" is gone and one line per role remains.
  scheme.CopyTo(lines);
  ASSERT_EQ(lines.Count(), UVOColorCount);
  EXPECT_EQ(lines.Strings(0), u"编辑背景颜色");
  EXPECT_EQ(lines.Strings(9), u"未使用的项的颜色");

  TUVOColorScheme copy(u"Copy", u"Copy");
  // Blackens the copy first. With its default colours left in place, most roles would match even
  // if LoadFrom did nothing.
  for (Integer role = 0; role < UVOColorCount; ++role) copy.SetColor(static_cast<TUVOColor>(role), clBlack);
  copy.LoadFrom(lines);
  EXPECT_EQ(ColorsOf(copy), ColorsOf(scheme));
  EXPECT_EQ(copy.GetColor(iclSelectionForeground), clHighlightText);

  // LoadFrom needs a line for each role; nine lines for ten roles raise the error.
  lines.Delete(9);
  EXPECT_THROW(copy.LoadFrom(lines), EListError);
}

TEST_F(UvocolorsTest, AssignMakesAnIndependentCopy) {
  TUVOColorSchemes source;
  source.Add(std::make_unique<TUVOColorScheme>(u"Mine", u"Mine"));
  // A new list already holds the four built-in schemes without any loading, so Mine is at index 4.
  source.SetSelected(4);
  source.SetUseColors(false);
  TUVOColorSchemes copy;
  copy.Assign(source);
  ASSERT_EQ(NamesOf(copy), NamesOf(source));
  EXPECT_EQ(copy.Selected(), 4);
  EXPECT_FALSE(copy.UseColors());
  EXPECT_TRUE(copy.ColorScheme(0)->IsOEM());
  // The copy owns scheme objects of its own, so recolouring one leaves the source at its default
  // clWhite.
  EXPECT_NE(copy.ColorScheme(4), source.ColorScheme(4));
  copy.ColorScheme(4)->SetColor(iclEditBackgroundColor, clRed);
  EXPECT_EQ(source.ColorScheme(4)->GetColor(iclEditBackgroundColor), clWhite);
}

TEST_F(UvocolorsTest, BadIndexesRaiseListErrors) {
  TUVOColorSchemes schemes;
  // Valid indexes of a new list are 0 to 3, so 4 is the first one past the end.
  EXPECT_THROW(schemes.ColorScheme(4), EListError);
  EXPECT_THROW(schemes.Delete(-1), EListError);
  TUVOColorScheme scheme(u"Mine", u"Mine");
  // Without entries there is no colour to fall back on, so asking by role raises an error.
  scheme.Clear();
  EXPECT_THROW(scheme.GetColor(iclEditBackgroundColor), EListError);
}

}  // namespace
}  // namespace uvobase
