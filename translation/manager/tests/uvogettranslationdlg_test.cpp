/*
 * Drives the dialog that lets a user choose between several translations of one string. The shared
 * Services() object holds the current call: a test sets its fields, Show installs an answerer and
 * calls ShowGetTranslationDlg, and the chosen text is then read back from the same object. The
 * answerer has to be in place before the call, since the call returns only after the dialog has
 * closed. The tests cover the displayed state, the answers by button and key, the fonts, and the
 * case where the services have been shut down.
 */
#include "translation/manager/uvogettranslationdlg.h"

#include <gtest/gtest.h>

#include "testing/strings.h"
#include "translation/manager/tests/uvotransactiondlgs_fixture.h"
#include "translation/manager/uvogridfonts.h"

namespace uvobase {
namespace {

using namespace pantil;

// The services' current call: "Open" with two translations.
class UvogettranslationdlgTest : public TransactionDialogsTest {
 protected:
  // Gives each test the same starting call. A test that needs another state changes the fields
  // before Show, because the dialog takes them over when it opens.
  UvogettranslationdlgTest() {
    Services().FOrigStr = u"Open";
    Services().FSkipEnabled = true;
    SetList({u"Öffnen", u"Aufmachen"});
  }

  // Refills the existing list in the given order. The order matters, because the first entry is
  // the one the dialog proposes.
  static void SetList(std::initializer_list<String> Xlats) {
    Services().FTargetStrings->Clear();
    for (const String& xlat : Xlats) Services().FTargetStrings->Add(xlat);
  }

  // Shows the dialog with Act as the user.
  static TTransactionResult Show(std::function<TModalResult(TfrmGetTransaltionDlg&)> Act) {
    // The answerer lives until the return, so it covers the whole modal call.
    testing::ModalAnswerer answerer(On<TfrmGetTransaltionDlg>(std::move(Act)));
    return ShowGetTranslationDlg();
  }
};

TEST_F(UvogettranslationdlgTest, TheDialogShowsTheCurrentCall) {
  Services().FComment = u"Menü";
  // Turning the comment off disables its label and box. The box still displays the text.
  Services().FCommentEnabled = false;
  Services().FSkipEnabled = false;
  Show([](TfrmGetTransaltionDlg& dlg) {
    EXPECT_EQ(dlg.Caption(), u"获取翻译");
    EXPECT_EQ(dlg.ClientWidth(), 347);
    EXPECT_EQ(dlg.ClientHeight(), 273);
    EXPECT_TRUE(dlg.KeyPreview());
    EXPECT_EQ(dlg.lblPrompt->Caption(), u"对于此项存在多种翻译。选择一个，然后单击确定。");
    EXPECT_EQ(dlg.lblOrig->Caption(), LCIDToLangName(kEnglish) + u":");
    EXPECT_EQ(dlg.lblXlat->Caption(), LCIDToLangName(kGerman) + u":");
    EXPECT_EQ(dlg.GetOrigStr(), u"Open");
    EXPECT_TRUE(dlg.edtOrig->ReadOnly());
    EXPECT_EQ(testing::LinesOf(dlg.cboxXlat->Items()), testing::Lines({u"Öffnen", u"Aufmachen"}));
    EXPECT_EQ(dlg.GetTranslation(), u"Öffnen");
    EXPECT_EQ(dlg.ActiveControl(), dlg.cboxXlat);
    EXPECT_EQ(dlg.GetComment(), u"Menü");
    EXPECT_FALSE(dlg.Label1->Enabled());
    EXPECT_FALSE(dlg.edtComment->Enabled());
    EXPECT_EQ(dlg.edtComment->Color(), clBtnFace);
    EXPECT_EQ(dlg.btnOK->Caption(), u"确定");
    EXPECT_EQ(dlg.btnSkip->Caption(), u"跳过(&S)");
    EXPECT_EQ(dlg.btnCancel->Caption(), u"取消");
    EXPECT_TRUE(dlg.btnOK->Enabled());
    EXPECT_FALSE(dlg.btnSkip->Enabled());
    EXPECT_EQ(dlg.ActionCancel->ShortCut(), ShortCut(VK_ESCAPE, {}));
    // The text is set from code although the box is disabled, to prove that OK leaves FComment at
    // its old value in this case.
    dlg.edtComment->SetText(u"changed");
    dlg.btnOK->SimulateClick();
    // The click has already set the result, so the callback adds none of its own.
    return mrNone;
  });
  EXPECT_EQ(Services().FXlatStr, u"Öffnen");
  EXPECT_EQ(Services().FComment, u"Menü") << "a comment not offered is not taken back";
}

TEST_F(UvogettranslationdlgTest, OkNeedsATranslation) {
  // Without entries there is nothing to propose, so OK starts disabled.
  SetList({});
  const TTransactionResult result = Show([](TfrmGetTransaltionDlg& dlg) {
    EXPECT_FALSE(dlg.btnOK->Enabled());
    // Enter must not get round the disabled button: the modal result stays mrNone and the dialog
    // remains open until the callback cancels it.
    dlg.cboxXlat->SimulateKeyPress(u'\r');
    EXPECT_EQ(dlg.ModalResult(), mrNone);
    return mrCancel;  // the window's close box
  });
  EXPECT_EQ(result, trCancel);
  EXPECT_EQ(Services().FXlatStr, u"");
}

TEST_F(UvogettranslationdlgTest, ButtonsAndKeysAnswer) {
  // Each case acts on the open dialog and names the transaction result that ShowGetTranslationDlg
  // must return for it.
  struct Case {
    const char* Name;
    std::function<void(TfrmGetTransaltionDlg&)> Act;
    TTransactionResult Result;
  } const cases[] = {
      {"OK", [](auto& dlg) { dlg.btnOK->SimulateClick(); }, trOK},
      {"Skip", [](auto& dlg) { dlg.btnSkip->SimulateClick(); }, trSkip},
      {"Cancel", [](auto& dlg) { dlg.btnCancel->SimulateClick(); }, trCancel},
      {"Enter runs OK", [](auto& dlg) { dlg.cboxXlat->SimulateKey(VK_RETURN); }, trOK},
      {"Enter runs the focused button",
       [](auto& dlg) {
         // Focus goes to Skip first, so Enter has to give trSkip and not the trOK it gives from
         // the list.
         dlg.btnSkip->SetFocus();
         dlg.btnSkip->SimulateKeyPress(u'\r');
       },
       trSkip},
      {"Enter after leaving a button runs nothing",
       [](auto& dlg) {
         // Focus passes through Skip and back to the list. If the dialog still remembered the
         // button, the result would be trSkip. As nothing runs, the call ends as trCancel.
         dlg.btnSkip->SetFocus();
         dlg.cboxXlat->SetFocus();
         dlg.cboxXlat->SimulateKeyPress(u'\r');
       },
       trCancel},
      {"Escape", [](auto& dlg) { dlg.cboxXlat->SimulateKey(VK_ESCAPE); }, trCancel},
  };
  // Set by the first case and compared in the later ones. The dialog outlives a single call, so
  // state left by one case could show up in the next.
  TfrmGetTransaltionDlg* shown = nullptr;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    const TTransactionResult result = Show([&](TfrmGetTransaltionDlg& dlg) {
      if (!shown) shown = &dlg;
      EXPECT_EQ(&dlg, shown) << "one dialog serves every call";
      c.Act(dlg);
      return mrNone;
    });
    EXPECT_EQ(result, c.Result);
  }
}

TEST_F(UvogettranslationdlgTest, TheTextBoxesTakeTheGridFontsOfTheirLanguages) {
  // German is the language of the translation here, so its entry sets the font of the list. The
  // comment box follows the separate comment font.
  UVOGridFonts->Add(kGerman)->SetSize(17);
  UVOGridCommentFont->SetSize(11);
  Show([](TfrmGetTransaltionDlg& dlg) {
    EXPECT_EQ(dlg.cboxXlat->Font()->Size(), 17);
    EXPECT_EQ(dlg.edtComment->Font()->Size(), 11);
    // Changes the entry while the dialog is open, then announces it with FontChanged. The list
    // must have size 19 without being reopened.
    UVOGridFonts->GetFont(kGerman)->SetSize(19);
    UVOGridFonts->FontChanged();
    EXPECT_EQ(dlg.cboxXlat->Font()->Size(), 19);
    return mrCancel;
  });
}

TEST_F(UvogettranslationdlgTest, WithoutTheServicesNothingShows) {
  uvorepositoryservice::Finalize();
  // Holds no answers, as no dialog is expected. The result is trNone, which callers can tell from
  // a user's trCancel.
  testing::ModalAnswerer answerer(std::vector<TModalResult>{});
  EXPECT_EQ(ShowGetTranslationDlg(), trNone);
}

}  // namespace
}  // namespace uvobase
