/*
 * Checks how file dialogs match masks and turn an answer into a file name. A scripted answerer
 * stands in for the user, and the dialog object keeps the name between runs, changing it only when
 * a run succeeds.
 */
#include "platform/pantil/dialogs_file.h"

#include <gtest/gtest.h>

#include "testing/answerer.h"

namespace pantil {
namespace {

TEST(DialogsFileTest, FilterMasksMatchFileNamesIgnoringCase) {
  const String filter = u"Repositories (*.tmx)|*.tmx|Old (*.rps)|*.rps;*.old";
  // The index starts at 1 and counts pairs of caption and masks. The second pair's masks are split
  // at the semicolon.
  EXPECT_EQ(FilterMasks(filter, 2), (std::vector<String>{u"*.rps", u"*.old"}));
  EXPECT_TRUE(FilterMasks(filter, 3).empty());
  EXPECT_TRUE(MatchesFileMask(u"/a/B.TMX", u"*.tmx"));
  // The full-width asterisk is an ordinary character, not a wildcard, so it matches nothing here.
  EXPECT_FALSE(MatchesFileMask(u"/a/b.tmx", u"＊.tmx"));
  EXPECT_TRUE(MatchesFileMask(u"ab.rps", u"a?.*"));
}

TEST(DialogsFileTest, ExecuteTakesTheAnsweredNameWithTheDefaultExtension) {
  testing::ApplicationScope app;
  TSaveDialog dialog(nullptr);
  dialog.SetInitialDir(u"/tmp");
  dialog.SetDefaultExt(u"tmx");
  dialog.SetFileName(u"old.tmx");
  {
    testing::ModalAnswerer answerer([](TCustomForm& Form) {
      auto& form = dynamic_cast<TOpenDialogForm&>(Form);
      EXPECT_EQ(form.Caption(), u"Save As");
      EXPECT_EQ(form.FileName(), u"old.tmx");
      form.SetFileName(u"new");
      return mrOk;
    });
    EXPECT_TRUE(dialog.Execute());
  }
  // The bare answer "new" gets the default extension and the initial directory.
  EXPECT_EQ(dialog.FileName(), u"/tmp/new.tmx");
  testing::ModalAnswerer cancel({mrCancel});
  EXPECT_FALSE(dialog.Execute());
  EXPECT_EQ(dialog.FileName(), u"/tmp/new.tmx");
}

TEST(DialogsFileTest, CancelOrNoNameLeavesTheNameAlone) {
  testing::ApplicationScope app;
  TOpenDialog dialog(nullptr);
  dialog.SetTitle(u"Pick");
  dialog.SetFilter(u"Programs|*.exe");
  dialog.SetFileName(u"/kept.exe");
  testing::ModalAnswerer answerer({mrCancel, mrOk});
  EXPECT_FALSE(dialog.Execute());
  EXPECT_EQ(dialog.FileName(), u"/kept.exe");
  dialog.SetFileName(String());
  // The scripted answer is OK this time, but without a file name the run still counts as
  // cancelled.
  EXPECT_FALSE(dialog.Execute());
  EXPECT_EQ(answerer.Questions(),
            (std::vector<String>{u"Pick \"Programs|*.exe\" (/kept.exe)", u"Pick \"Programs|*.exe\" ()"}));
}

}  // namespace
}  // namespace pantil
