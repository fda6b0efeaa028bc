/*
 * Shows the add-translation dialog through ShowAddTranslationDlg and checks what it displays and
 * which result each way of closing it gives. Show passes the same source text, new translation and
 * stored list every time, so tests differ in what the user does, in the buttons offered and in
 * toReplace_. That string goes in as the stored translation to propose and comes back as the one
 * selected, so a test sets it before Show and reads it afterwards.
 */
#include "translation/manager/uvoaddtranslationdlg.h"

#include <gtest/gtest.h>

#include "testing/strings.h"
#include "translation/manager/tests/uvotransactiondlgs_fixture.h"

namespace uvobase {
namespace {

using namespace pantil;

// The pair "Open" / "Eröffnen" against two stored translations.
class UvoaddtranslationdlgTest : public TransactionDialogsTest {
 protected:
  // The order counts: "Öffnen" at index 0 is what the dialog falls back on, and "Aufmachen" at
  // index 1 is what the replace case selects.
  UvoaddtranslationdlgTest() : stored_(MakeInterfaced<TUVOWideStringList>()) {
    stored_->Add(u"Öffnen");
    stored_->Add(u"Aufmachen");
  }

  // Shows the dialog with Act as the user.
  TTransactionResult Show(std::function<TModalResult(TfrmAddTranslationDlg&)> Act,
                          TAddDlgButtons Buttons = {adbOK, adbSkip, adbCancel}) {
    // Stays in scope until the call below has returned, so it is there for the whole modal run.
    testing::ModalAnswerer answerer(On<TfrmAddTranslationDlg>(std::move(Act)));
    return ShowAddTranslationDlg(u"Open", kEnglish, stored_, u"Eröffnen", toReplace_, kGerman, Buttons);
  }

  ComPtr<TUVOWideStringList> stored_;
  String toReplace_;
};

TEST_F(UvoaddtranslationdlgTest, TheDialogShowsThePairAndTheStoredTranslations) {
  // The second stored item, so that finding it proposed cannot be confused with the fallback to
  // the first.
  toReplace_ = u"Aufmachen";
  Show([](TfrmAddTranslationDlg& dlg) {
    EXPECT_EQ(dlg.Caption(), u"添加翻译");
    EXPECT_EQ(dlg.ClientWidth(), 346);
    EXPECT_EQ(dlg.ClientHeight(), 352);
    EXPECT_TRUE(dlg.KeyPreview());
    EXPECT_EQ(dlg.lblPrompt->Caption(), u"翻译已存在此项:");
    EXPECT_EQ(dlg.lblOrig->Caption(), LCIDToLangName(kEnglish) + u":");
    EXPECT_EQ(dlg.lblAddXlat->Caption(), LCIDToLangName(kGerman) + u":");
    EXPECT_EQ(dlg.lblWithXlat->Caption(), u"与 " + LCIDToLangName(kGerman) + u":");
    EXPECT_EQ(dlg.GetOrigStr(), u"Open");
    // The new translation fills the edits of both pages, whichever action is chosen later.
    EXPECT_EQ(dlg.edtAddXlat->Text(), u"Eröffnen");
    EXPECT_EQ(dlg.edtReplaceXlat->Text(), u"Eröffnen");
    EXPECT_EQ(testing::LinesOf(dlg.cboxRepXlats->Items()), testing::Lines({u"Öffnen", u"Aufmachen"}));
    EXPECT_EQ(dlg.GetStringToReplace(), u"Aufmachen");
    // Both tab headers are hidden; the radio buttons switch the pages, as the next test shows.
    EXPECT_FALSE(dlg.tabAddSelection->TabVisible());
    EXPECT_FALSE(dlg.tabReplaceSelection->TabVisible());
    EXPECT_EQ(dlg.pgctrlSelectedAction->ActivePage(), dlg.tabAddSelection);
    EXPECT_TRUE(dlg.rbAdd->Checked());
    EXPECT_TRUE(dlg.AddSelection->Checked());
    EXPECT_EQ(dlg.ActiveControl(), dlg.rbAdd);
    EXPECT_TRUE(dlg.btnSkip->Enabled());
    return mrCancel;
  });
}

TEST_F(UvoaddtranslationdlgTest, ChoicesAndButtonsAnswer) {
  // ToReplace is expected in every case, even for skip and cancel: an empty string matches no
  // stored item, so the first one, "Öffnen", is proposed and handed back unless the user selects
  // another.
  struct Case {
    const char* Name;
    std::function<void(TfrmAddTranslationDlg&)> Act;
    TTransactionResult Result;
    const char16_t* ToReplace;
  } const cases[] = {
      {"OK untouched adds", [](auto& dlg) { dlg.btnOK->SimulateClick(); }, trAdd, u"Öffnen"},
      {"replace",
       [](auto& dlg) {
         dlg.rbReplace->SimulateClick();
         EXPECT_EQ(dlg.pgctrlSelectedAction->ActivePage(), dlg.tabReplaceSelection);
         EXPECT_TRUE(dlg.ReplaceSelection->Checked());
         EXPECT_FALSE(dlg.AddSelection->Checked());
         EXPECT_EQ(dlg.lblSelect->FocusControl(), dlg.rbReplace);
         dlg.cboxRepXlats->SimulateSelect(1);
         dlg.btnOK->SimulateClick();
       },
       trReplace, u"Aufmachen"},
      {"replace, then add after all",
       [](auto& dlg) {
         dlg.rbReplace->SimulateClick();
         dlg.rbAdd->SimulateClick();
         EXPECT_EQ(dlg.pgctrlSelectedAction->ActivePage(), dlg.tabAddSelection);
         // Enter on the radio button has to work like OK, and the add chosen last wins over the
         // earlier replace.
         dlg.rbAdd->SimulateKeyPress(u'\r');
       },
       trAdd, u"Öffnen"},
      {"skip", [](auto& dlg) { dlg.btnSkip->SimulateClick(); }, trSkip, u"Öffnen"},
      {"cancel", [](auto& dlg) { dlg.btnCancel->SimulateClick(); }, trCancel, u"Öffnen"},
      {"Escape", [](auto& dlg) { dlg.rbAdd->SimulateKeyPress(u'\x1b'); }, trCancel, u"Öffnen"},
      {"close box", [](auto&) {}, trCancel, u"Öffnen"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    // The replace case leaves "Aufmachen" behind; without clearing, the next show would propose
    // that and hand it back instead of "Öffnen".
    toReplace_.clear();
    const TTransactionResult result = Show([&](TfrmAddTranslationDlg& dlg) {
      EXPECT_EQ(dlg.pgctrlSelectedAction->ActivePage(), dlg.tabAddSelection) << "every show starts with adding";
      c.Act(dlg);
      // Leaves the result to the click or key in Act. The close box case does neither, and its
      // show has to end as trCancel.
      return mrNone;
    });
    EXPECT_EQ(result, c.Result);
    EXPECT_EQ(toReplace_, c.ToReplace);
  }
}

TEST_F(UvoaddtranslationdlgTest, WithoutSkipTheDialogOffersOnlyOkAndCancel) {
  // Not in stored_, so the dialog has to fall back on the first item.
  toReplace_ = u"Zumachen";
  const TTransactionResult result = Show(
      [](TfrmAddTranslationDlg& dlg) {
        EXPECT_FALSE(dlg.btnSkip->Enabled());
        EXPECT_EQ(dlg.GetStringToReplace(), u"Öffnen") << "an unknown translation proposes the first";
        // A click on the disabled button must have no effect, so the modal result is still mrNone.
        dlg.btnSkip->SimulateClick();
        EXPECT_EQ(dlg.ModalResult(), mrNone);
        // Here the answer itself closes the dialog with OK; adding is the choice at the start,
        // hence trAdd.
        return mrOk;
      },
      {adbOK, adbCancel});
  EXPECT_EQ(result, trAdd);
}

}  // namespace
}  // namespace uvobase
