#include "translation/ide/uvolocalizedprojectwizardform.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <random>

#include "platform/rtl/utf8.h"
#include "platform/win/syssettings.h"
#include "testing/processortime.h"
#include "translation/ide/tests/uvolocalizedprojectwizardform_fixture.h"

namespace uvohost {
namespace {

using namespace pantil;

using WizardProjectsTest = WizardTest;

struct timespec ModificationTime(const String& Folder) {
  struct stat info {};
  stat(StringToUtf8(Folder).c_str(), &info);
  return info.st_mtim;
}

// The check used to make the missing folders and remove them again.
TEST_F(WizardProjectsTest, AFolderCheckLeavesTheDiskAsItWas) {
  const String parent = dir_.File(u"root");
  ForceDirectories(parent);
  MakeFile(dir_.File(u"root/file"));
  const struct timespec before = ModificationTime(parent);
  usleep(20000);

  EXPECT_TRUE(EnsureDirectory(parent + u"/a/b/c", false));
  EXPECT_TRUE(EnsureDirectory(parent + u"/a/", false));
  EXPECT_TRUE(EnsureDirectory(parent, false));
  EXPECT_FALSE(EnsureDirectory(parent + u"/file/a", false));
  EXPECT_FALSE(EnsureDirectory(parent + u"/file", false));
  EXPECT_FALSE(EnsureDirectory(parent + u"/" + String(300, u'x'), false));
  EXPECT_FALSE(EnsureDirectory(u"", false));
  const struct timespec after = ModificationTime(parent);
  EXPECT_EQ(after.tv_sec, before.tv_sec);
  EXPECT_EQ(after.tv_nsec, before.tv_nsec);
  EXPECT_FALSE(DirectoryExists(parent + u"/a"));

  EXPECT_TRUE(EnsureDirectory(parent + u"/a/b", true));
  EXPECT_TRUE(DirectoryExists(parent + u"/a/b"));
  if (geteuid() != 0) {
    chmod(StringToUtf8(parent).c_str(), 0555);
    EXPECT_FALSE(EnsureDirectory(parent + u"/new", false));
    chmod(StringToUtf8(parent).c_str(), 0755);
  }
}

TEST_F(WizardProjectsTest, WindowsStyleFoldersAreCheckedWhereTheHostKeepsThem) {
  ForceDirectories(dir_.File(u"c/P"));
  EXPECT_TRUE(EnsureDirectory(u"C:\\P", false));
  EXPECT_TRUE(EnsureDirectory(u"C:\\P\\DEU\\", false));
  EXPECT_TRUE(EnsureDirectory(u"C:\\P\\DEU", true));
  EXPECT_TRUE(DirectoryExists(dir_.File(u"c/P/DEU")));
}

// The languages used to be sorted by comparing every one with every later
// one: ten times the languages cost a hundred times as much, where a sort in
// log-linear time grows as n log n (about 13 times). On a busy machine the
// larger list's misses in the caches have doubled that, so the bound is
// three times n log n's growth (about 39), well below the square's 100.
TEST_F(WizardProjectsTest, TheLanguageListIsSortedByNameIgnoringCaseInLogLinearTime) {
  std::int64_t cost[2] = {};
  for (int round = 0; round < 2; ++round) {
    const Integer count = round == 0 ? 2000 : 20000;
    TObjectList languages;
    std::mt19937 random(11);
    // Filled anew for each of five sorts, of which the least counts.
    cost[round] = INT64_MAX;
    for (int sort = 0; sort < 5; ++sort) {
      languages.Clear();
      for (Integer i = 0; i < count; ++i) {
        auto* lang = new TLang;
        lang->FName = (random() % 2 ? u"l" : u"L") + IntToStr(static_cast<Integer>(random() % 100000));
        lang->FExt = lang->FName;
        languages.Add(lang);
      }
      cost[round] = std::min(
          cost[round], testing::ThreadProcessorTime([&] { TfrmLocalizedProjectWizard::SortLangList(languages); }));
    }
    for (Integer i = 1; i < count; ++i) {
      const auto* above = static_cast<TLang*>(languages.Items(i - 1));
      const auto* here = static_cast<TLang*>(languages.Items(i));
      ASSERT_LE(AnsiCompareFileName(above->FName, here->FName), 0) << i;
      ASSERT_EQ(here->FExt, here->FName);
    }
  }
  const double logLinear = 10 * std::log(20000.0) / std::log(2000.0);
  EXPECT_LT(static_cast<double>(cost[1]), 3 * logLinear * static_cast<double>(cost[0]));
}

// Only a project with a same-named source project in the folder above,
// both in the group, is an old-style language project; the group's other
// projects are all offered and none is marked for removal.
TEST_F(WizardProjectsTest, OnlyALanguageCopyOfAnotherGroupProjectIsMarkedObsolete) {
  const String app = OpenProject(u"p/App.kvwproj");
  const String copy = OpenProject(u"p/DEU/App.kvwproj");
  const String other = OpenProject(u"q/Other.kvwproj");
  const String alone = OpenProject(u"r/FRA/Alone.kvwproj");
  MakeFile(dir_.File(u"r/Alone.kvwproj"));
  NewWizard(rdmAddLang, {pgSelectProjects, pgFinish});
  Run([](TfrmLocalizedProjectWizard&) {});
  ASSERT_EQ(wizard_->ObsoleteM7Proj().Count(), 1);
  EXPECT_EQ(wizard_->ObsoleteM7Proj().Strings(0), copy);
  EXPECT_EQ(reinterpret_cast<std::intptr_t>(wizard_->ObsoleteM7Proj().Objects(0)), 1);
  ASSERT_EQ(wizard_->ProjList().Count(), 3);
  EXPECT_EQ(wizard_->ProjName(0), app);
  EXPECT_EQ(wizard_->ProjName(1), other);
  EXPECT_EQ(wizard_->ProjName(2), alone);
}

TEST_F(WizardProjectsTest, ProjectsAreFoundByNameOrReusedAndIndexesOutsideTheListAnswerNothing) {
  TfrmLocalizedProjectWizard& w = NewWizard(rdmNormal, {pgFinish});
  TProj* first = w.AddToProjList(u"/p/App.kvwproj", u"/p", 0, true, false);
  EXPECT_EQ(w.ActiveProj(), first);
  EXPECT_EQ(first->FBaseLang, win::GetThreadLocale());
  EXPECT_EQ(w.AddToProjList(u"/q/Other.kvwproj", u"/q", kGerman, false, true), first);
  EXPECT_EQ(w.ProjName(0), u"/q/Other.kvwproj");
  EXPECT_EQ(w.ProjLang(0), kGerman);
  TProj* second = w.AddToProjList(u"/p/App.kvwproj", u"/p", kFrench, true, false);
  EXPECT_NE(second, first);
  EXPECT_EQ(w.AddToProjList(u"/p/App.kvwproj", u"/p", kFrench, false, true), second);
  EXPECT_FALSE(w.ProjEnabled(1));

  w.SetProjName(2, u"x");
  w.SetProjEnabled(-1, true);
  w.SetProjLang(5, 1);
  EXPECT_EQ(w.Proj(2), nullptr);
  EXPECT_EQ(w.ProjName(2), u"");
  EXPECT_FALSE(w.ProjEnabled(-1));
  EXPECT_EQ(w.ProjLang(5), 0u);
  EXPECT_EQ(w.CurrProj(), nullptr);
  EXPECT_EQ(w.HintListBoxToProj(0), -1);
}

TEST_F(WizardProjectsTest, ALanguagesCaptionDependsOnWhereItShowsAndWhetherItIsRemoved) {
  TLang lang;
  lang.FName = u"German";
  lang.FLCID = kGerman;
  lang.FExt = u"DEU";
  lang.FPath = u"/p/DEU";
  lang.FUpdateMode = u"更新";
  TfrmLocalizedProjectWizard& w = NewWizard(rdmNormal, {pgFinish});
  EXPECT_EQ(w.GetCaption(lang, 0, 1, false), u"更新 German 语言");
  EXPECT_EQ(w.GetCaption(lang, 0, 1, true), u"删除 German 语言");
  EXPECT_EQ(w.GetCaption(lang, 2, 3, false),
            u"2.3) 更新 German 语言 （区域ID：$00000407) 扩展名\"DEU\"在目录\"/p/DEU\"中");
  EXPECT_EQ(w.GetCaption(lang, 2, 3, true), u"2.3） 删除 German 语言 （区域ID：$00000407)");
  w.SetResDLLMode(rdmRemoveLang);
  EXPECT_EQ(w.GetCaption(lang, 0, 1, false), u"删除 German 语言");
}

}  // namespace
}  // namespace uvohost
