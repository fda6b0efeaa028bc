// The repository services asking the user through their two transaction
// dialogs.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <vector>

#include "translation/manager/tests/uvotransactiondlgs_fixture.h"
#include "translation/model/uvocommon_repository.h"
#include "translation/model/uvorepositoryservice.h"

namespace uvobase {
namespace {

using pantil::mrCancel;
using pantil::mrNone;
using pantil::TModalResult;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

using UvorepositoryserviceDialogsTest = TransactionDialogsTest;

// The counters of a batch: added, existed, pulled, replaced, skipped.
std::vector<Integer> BatchCounters() {
  // Reads the shared service object, so the values cover everything since the last Init. The
  // ElementsAre checks below rely on this order.
  const TUVORepositoryServices& s = *UVORepositoryServices;
  return {s.FAddedCount, s.FExistedCount, s.FPulledCount, s.FReplacedCount, s.FSkippedCount};
}

// With two stored translations and the display-list setting, the service asks. The dialog starts
// from the service's text and comment, and the picked entry and edited comment come back through
// the service's fields.
TEST_F(UvorepositoryserviceDialogsTest, TheUserPicksOneOfSeveralTranslations) {
  Store(u"Open", {u"Öffnen", u"Aufmachen"});
  // The stored order is read back, not assumed, so entry 1 of the list can be compared with the
  // text returned.
  const std::vector<String> listed = Stored(u"Open");
  Init(daAdd, mfaDisplayList);
  Services().FCommentEnabled = true;
  Services().FComment = u"old";
  testing::ModalAnswerer answerer(On<TfrmGetTransaltionDlg>([&](TfrmGetTransaltionDlg& dlg) {
    EXPECT_EQ(dlg.edtOrig->Text(), u"Open");
    EXPECT_EQ(dlg.GetComment(), u"old");
    dlg.cboxXlat->SimulateSelect(1);
    dlg.edtComment->SetText(u"new");
    // The button's click sets the dialog's result, which is why the answer itself is mrNone here
    // and in the other tests that click.
    dlg.btnOK->SimulateClick();
    return mrNone;
  }));
  EXPECT_EQ(Services().GetTranslation(u"Open"), listed[1]);
  EXPECT_TRUE(Services().FFromRepository);
  EXPECT_EQ(Services().FComment, u"new");
  // One translation pulled from the repository; the two stored beforehand are not counted.
  EXPECT_THAT(BatchCounters(), ElementsAre(0, 0, 1, 0, 0));
}

TEST_F(UvorepositoryserviceDialogsTest, SkippingOrCancellingThePick) {
  Store(u"Open", {u"Öffnen", u"Aufmachen"});
  Store(u"Close", {u"Schließen", u"Zumachen"});
  Init(daAdd, mfaDisplayList);
  {
    testing::ModalAnswerer answerer(On<TfrmGetTransaltionDlg>([](TfrmGetTransaltionDlg& dlg) {
      dlg.btnSkip->SimulateClick();
      return mrNone;
    }));
    // The seed is the text handed back when the user skips.
    Services().FSeed = u"seed";
    EXPECT_EQ(Services().GetTranslation(u"Open"), u"seed");
    EXPECT_TRUE(Services().FUserSkipped);
    EXPECT_FALSE(Services().FUserCanceled);
  }
  {
    // Cancelled in the middle of a batch: the rest passes without a dialog.
    testing::ModalAnswerer answerer(std::vector<TModalResult>{mrCancel});
    // Cancelling gives back the source text and not "seed", so the seed of the skipped call no
    // longer applies.
    EXPECT_EQ(Services().GetTranslation(u"Open"), u"Open");
    EXPECT_TRUE(Services().FUserCanceled);
    Services().FSeed = u"kept";
    // "Close" has two translations as well and would normally raise the dialog, but the cancelled
    // batch returns the seed at once.
    EXPECT_EQ(Services().GetTranslation(u"Close"), u"kept");
    EXPECT_EQ(Services().FSeed, u"kept") << "a cancelled batch leaves the seed";
    // Cancelling a pick also stops additions: the new pair is dropped silently.
    Services().SetTranslation(u"New", u"Neu");
    EXPECT_THAT(Stored(u"New"), IsEmpty());
    EXPECT_EQ(answerer.Questions().size(), 1u);
  }
  // Neither the skip nor the cancel of a pick is counted, unlike a skipped add, which raises the
  // last counter.
  EXPECT_THAT(BatchCounters(), ElementsAre(0, 0, 0, 0, 0));

  // The next batch asks again.
  Init(daAdd, mfaDisplayList);
  testing::ModalAnswerer answerer(On<TfrmGetTransaltionDlg>([](TfrmGetTransaltionDlg& dlg) {
    dlg.btnOK->SimulateClick();
    return mrNone;
  }));
  // OK without a selection returns the first stored translation.
  EXPECT_EQ(Services().GetTranslation(u"Close"), Stored(u"Close")[0]);
  EXPECT_FALSE(Services().FUserCanceled);
}

TEST_F(UvorepositoryserviceDialogsTest, TheUserAddsOrReplaces) {
  Store(u"Open", {u"Öffnen", u"Aufmachen"});
  const std::vector<String> before = Stored(u"Open");
  Init(daDisplayList);
  {
    // OK on the untouched dialog adds the text, so three translations are stored afterwards.
    testing::ModalAnswerer answerer(On<TfrmAddTranslationDlg>([](TfrmAddTranslationDlg& dlg) {
      dlg.btnOK->SimulateClick();
      return mrNone;
    }));
    Services().SetTranslation(u"Open", u"Eröffnen");
  }
  EXPECT_EQ(Stored(u"Open").size(), 3u);
  {
    testing::ModalAnswerer answerer(On<TfrmAddTranslationDlg>([&](TfrmAddTranslationDlg& dlg) {
      dlg.rbReplace->SimulateClick();
      // Looked up by its text, since the order of the list in the dialog need not match the stored
      // order.
      dlg.cboxRepXlats->SimulateSelect(dlg.cboxRepXlats->Items().IndexOf(before[1]));
      dlg.btnOK->SimulateClick();
      return mrNone;
    }));
    Services().SetTranslation(u"Open", u"Losmachen");
  }
  const std::vector<String> after = Stored(u"Open");
  // The chosen translation is gone, the new one is there once and the other is untouched, so the
  // replacement hit the right entry.
  EXPECT_EQ(std::count(after.begin(), after.end(), before[1]), 0);
  EXPECT_EQ(std::count(after.begin(), after.end(), u"Losmachen"), 1);
  EXPECT_EQ(std::count(after.begin(), after.end(), before[0]), 1);
  // One text added and one replaced; filling the repository before Init leaves no trace in the
  // counters.
  EXPECT_THAT(BatchCounters(), ElementsAre(1, 0, 0, 1, 0));
}

TEST_F(UvorepositoryserviceDialogsTest, SkippingOrCancellingTheAdd) {
  Store(u"Open", {u"Öffnen"});
  Store(u"Close", {u"Schließen"});
  Init(daDisplayList);
  {
    testing::ModalAnswerer answerer(On<TfrmAddTranslationDlg>([](TfrmAddTranslationDlg& dlg) {
      dlg.btnSkip->SimulateClick();
      return mrNone;
    }));
    Services().SetTranslation(u"Open", u"Aufmachen");
    EXPECT_TRUE(Services().FUserSkipped);
  }
  {
    // The skip above affected only its own text: the batch goes on and asks again for "Close", and
    // this cancel then ends it.
    testing::ModalAnswerer answerer(std::vector<TModalResult>{mrCancel});
    Services().SetTranslation(u"Close", u"Zumachen");
    EXPECT_TRUE(Services().FUserCanceled);
    Services().SetTranslation(u"Open", u"Losmachen");
    // "Print" has no translation yet, so even a text that conflicts with nothing is held back
    // after a cancel.
    Services().SetTranslation(u"Print", u"Drucken");
    EXPECT_EQ(answerer.Questions().size(), 1u);
  }
  EXPECT_THAT(Stored(u"Open"), ElementsAre(u"Öffnen"));
  EXPECT_THAT(Stored(u"Close"), ElementsAre(u"Schließen"));
  EXPECT_THAT(Stored(u"Print"), IsEmpty());
  // Only the skipped add is counted. The cancelled one and the two dropped after it change no
  // counter.
  EXPECT_THAT(BatchCounters(), ElementsAre(0, 0, 0, 0, 1));
}

// Skip depends on FSkipEnabled, while OK and Cancel stay available in both passes.
TEST_F(UvorepositoryserviceDialogsTest, TheAddDialogOffersSkipOnlyWhenEnabled) {
  Store(u"Open", {u"Öffnen"});
  Init(daDisplayList);
  for (bool skip : {true, false}) {
    Services().FSkipEnabled = skip;
    testing::ModalAnswerer answerer(On<TfrmAddTranslationDlg>([&](TfrmAddTranslationDlg& dlg) {
      EXPECT_EQ(dlg.btnSkip->Enabled(), skip);
      EXPECT_TRUE(dlg.btnOK->Enabled());
      EXPECT_TRUE(dlg.btnCancel->Enabled());
      return mrCancel;
    }));
    Services().SetTranslation(u"Open", u"Aufmachen");
    // Starts a new batch. The answer above cancelled this one, and the second pass would otherwise
    // run without showing the dialog.
    Services().Init();
  }
}

}  // namespace
}  // namespace uvobase
