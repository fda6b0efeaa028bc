// A translation file's manager with the manager's user interface: the
// repository's pick dialog and the grid fonts its search locales suit.
#include <gtest/gtest.h>

#include "testing/tempdir.h"
#include "translation/manager/tests/uvotransactiondlgs_fixture.h"
#include "translation/manager/uvogridfonts.h"
#include "translation/model/tests/uvotestranslator.h"
#include "translation/model/uvotranslatormgr.h"

namespace uvobase {
namespace {

class TranslatorMgrUiTest : public TransactionDialogsTest {
 protected:
  TranslatorMgrUiTest() : TransactionDialogsTest("Uvotranslatormgr") {
    mgr_.GetStats()->SetOrigLCID(kEnglish);
    mgr_.GetStats()->SetXlatLCID(kGerman);
    mgr_.SearchSettings().OrigLCID = kEnglish;
    mgr_.SearchSettings().XlatLCID = kGerman;
  }

  testing::ScopedTempDir dir_;
  TTestTranslatorMgr mgr_{dir_.File(u"main.src"), false};
};

TEST_F(TranslatorMgrUiTest, TheUserPicksInTheRepositoryDialogAndACancelEndsTheWalk) {
  Store(u"[Open]", {u"[Öffnen]", u"[Aufmachen]"});
  Store(u"[Close]", {u"[Schließen]", u"[Zumachen]"});
  const auto open = mgr_.Add(u"a", u"Open", u"", rsUnTranslated, u"old");
  const auto close = mgr_.Add(u"b", u"Close", u"", rsUnTranslated);
  const auto closeToo = mgr_.Add(u"c", u"Close", u"", rsUnTranslated);
  Init(daAdd, mfaDisplayList);
  Integer dialogs = 0;
  testing::ModalAnswerer answerer(
      On<TfrmGetTransaltionDlg>([&dialogs](TfrmGetTransaltionDlg& dlg) -> pantil::TModalResult {
        if (++dialogs == 2) return pantil::mrCancel;
        dlg.cboxXlat->SimulateSelect(dlg.cboxXlat->Items().IndexOf(u"[Aufmachen]"));
        dlg.edtComment->SetText(u"edited");
        dlg.btnOK->SimulateClick();
        return pantil::mrNone;
      }));
  mgr_.GetFromRepository({{rsUnTranslated}, rsTranslated, false, false, false, u""});
  EXPECT_EQ(dialogs, 2);
  EXPECT_EQ(open->GetXlatText(), u"Aufmachen");
  EXPECT_EQ(open->GetComment(), u"edited");
  EXPECT_EQ(open->GetStatus(), rsTranslated);
  EXPECT_EQ(close->GetStatus(), rsUnTranslated);
  EXPECT_EQ(closeToo->GetXlatText(), u"");
  // What was taken before the cancel is saved.
  EXPECT_EQ(mgr_.Saves, 1);
}

TEST_F(TranslatorMgrUiTest, SearchLocalesSuitTheGridFontsOfBothLanguages) {
  mgr_.GetStats()->SetOrigLCID(kGerman);
  mgr_.GetStats()->SetXlatLCID(kEnglish);
  mgr_.InitSearchLocale();
  // Both default fonts show the Western code page, which German, the first
  // of the pair, uses.
  EXPECT_EQ(mgr_.SearchSettings().OrigLCID, kGerman);
  EXPECT_EQ(mgr_.SearchSettings().XlatLCID, kGerman);
}

}  // namespace
}  // namespace uvobase
