/*
 * Plays the user on the add-to-repository dialog and checks the two places its choices end up: the
 * option objects in memory and the registry key. Two tests work on a dialog that is never shown;
 * the other two run it modally through Run and then build a second dialog, which has to take its
 * first state from the options. Choices in the radio groups reach memory at the click, while the
 * registry is checked after OK and after Cancel.
 */
#include "translation/manager/uvoaddtorepositorydlg.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

#include "platform/win/registry.h"
#include "testing/answerer.h"
#include "translation/manager/tests/uvostartedunits.h"
#include "translation/model/uvointoptionprop.h"
#include "translation/model/uvostrs.h"
#include "translation/model/uvoutils_registry.h"

namespace uvobase {
namespace {

using namespace pantil;

// The class library and the options started on the test's own registry.
class UvoaddtorepositorydlgTest : public ::testing::Test {
 protected:

  // The OK test reads this key back and the cancel test expects it not to exist, so both must look
  // in the same place.
  static String Key() { return UVOBaseRegKey() + u"\\AddToRepository"; }

  // Runs a dialog modally with Act as the user, then frees it.
  static TModalResult Run(const std::function<TModalResult(TfrmUVOAddToRepositoryDlg&)>& Act) {
    // The answerer has to stand before ShowModal opens the form. The cast to a reference throws if
    // some other form comes up, so a wrong dialog cannot pass for this one.
    testing::ModalAnswerer answerer(
        [&](TCustomForm& form) { return Act(dynamic_cast<TfrmUVOAddToRepositoryDlg&>(form)); });
    const std::unique_ptr<TfrmUVOAddToRepositoryDlg> dialog(new TfrmUVOAddToRepositoryDlg(Application));
    return dialog->ShowModal();
  }

  // Members are built in this order and destroyed in reverse, so the application exists before the
  // units start and until they have shut down.
  testing::ApplicationScope app;
  TStartedUnits units_{"Uvointoptionprop"};
};

TEST_F(UvoaddtorepositorydlgTest, TheDialogIsBuiltInItsOrderAndShowsTheDefaults) {
  TfrmUVOAddToRepositoryDlg dialog(nullptr);
  EXPECT_EQ(dialog.Caption(), u"添加到资源库");
  EXPECT_EQ(dialog.ClientWidth(), 382);
  EXPECT_EQ(dialog.ClientHeight(), 338);
  // The whole list is compared, so a missing, added or moved component fails, not just a renamed
  // one.
  std::vector<String> names;
  for (Integer i = 0; i < dialog.ComponentCount(); ++i) names.push_back(dialog.Components(i)->Name());
  EXPECT_EQ(names,
            std::vector<String>({u"gbStatus", u"pcbTranslated", u"pcbUntranslated", u"pcbNewlyTranslated", u"pcbHold",
                                 u"pcbDoNotTranslate", u"pcbUnused", u"rgDuplicateAction", u"gbOptions",
                                 u"pcbIncludeContext", u"rgValue", u"pcbComment", u"pnlComment", u"rbCommentInclude",
                                 u"rbCommentNotInclude", u"iewCommentString", u"btnOK", u"btnCancel"}));
  const std::vector<bool> ticked = {dialog.pcbTranslated->Checked(),      dialog.pcbUntranslated->Checked(),
                                    dialog.pcbNewlyTranslated->Checked(), dialog.pcbHold->Checked(),
                                    dialog.pcbDoNotTranslate->Checked(),  dialog.pcbUnused->Checked(),
                                    dialog.pcbIncludeContext->Checked(),  dialog.pcbComment->Checked()};
  EXPECT_EQ(ticked, std::vector<bool>({true, true, true, false, false, false, false, false}));
  EXPECT_EQ(dialog.pcbTranslated->Caption(), u"翻译/自动翻译(&T)");
  // Items count from 0, so index 4 is the fifth button, the one whose caption is checked next.
  EXPECT_EQ(dialog.rgDuplicateAction->ItemIndex(), 4);
  EXPECT_EQ(dialog.rgDuplicateAction->Buttons(4)->Caption(), u"显示选定内容(&I)");
  EXPECT_EQ(dialog.rgValue->ItemIndex(), 2);
  EXPECT_EQ(dialog.rgValue->Columns(), 3);
  EXPECT_EQ(dialog.rgValue->Parent(), dialog.gbOptions);
  EXPECT_TRUE(dialog.rbCommentInclude->Checked());
  // The edit is disabled while pcbComment is unticked; the OK test finds it enabled once the box
  // is ticked and rbCommentNotInclude is chosen.
  EXPECT_FALSE(dialog.iewCommentString->Enabled());
}

TEST_F(UvoaddtorepositorydlgTest, RadioGroupsStoreTheChosenItemsNumber) {
  TfrmUVOAddToRepositoryDlg dialog(nullptr);
  // No OK is pressed here: the click alone changes the option. Item 4 is the default, so starting
  // at 0 makes the click on 4 a real change from 3.
  for (Integer item = 0; item < 5; ++item) {
    dialog.rgDuplicateAction->Buttons(item)->SimulateClick();
    EXPECT_EQ(UVOINTOptionProps->AddToRepositoryDuplicateAction->Value(), item);
  }
  dialog.rgValue->Buttons(0)->SimulateClick();
  EXPECT_EQ(UVOINTOptionProps->AddToRepositoryValue->Value(), 0);
}

TEST_F(UvoaddtorepositorydlgTest, OkStoresTheChoicesAndTheComment) {
  const TModalResult result = Run([](TfrmUVOAddToRepositoryDlg& dialog) {
    // Unused and Comment start unticked, so one click on each ticks it.
    dialog.pcbUnused->SimulateClick();
    dialog.rgDuplicateAction->Buttons(3)->SimulateClick();
    dialog.pcbComment->SimulateClick();
    dialog.rbCommentNotInclude->SimulateClick();
    dialog.iewCommentString->SetText(u"复查");
    dialog.btnOK->SimulateClick();
    // With mrNone as the answer, the mrOk expected below has to come from the button's click.
    return mrNone;
  });
  EXPECT_EQ(result, mrOk);
  win::TRegistry registry;
  // Stops the test if the key is missing, as the reads below would then mean nothing.
  ASSERT_TRUE(registry.OpenKeyReadOnly(Key()));
  EXPECT_EQ(registry.ReadInteger(u"DuplicateAction"), 3);
  EXPECT_TRUE(registry.ReadBool(u"Unused"));
  EXPECT_TRUE(registry.ReadBool(u"Comment"));
  EXPECT_FALSE(registry.ReadBool(u"CommentAction"));
  EXPECT_EQ(UVORegReadWideString(registry, u"CommentString"), u"复查");

  // Never shown: the constructor alone must bring the stored choices back.
  TfrmUVOAddToRepositoryDlg next(nullptr);
  EXPECT_TRUE(next.rbCommentNotInclude->Checked());
  EXPECT_TRUE(next.iewCommentString->Enabled());
  EXPECT_EQ(next.iewCommentString->Text(), u"复查");
}

TEST_F(UvoaddtorepositorydlgTest, CancelLeavesTheRegistryAndTheNextDialogAsBefore) {
  // Taken before the dialog runs, because a click in the radio group writes the option at once.
  // Cancel therefore has to put the old value back, not merely skip the saving.
  const Integer policy = UVOINTOptionProps->AddToRepositoryDuplicateAction->Value();
  Run([](TfrmUVOAddToRepositoryDlg& dialog) {
    dialog.pcbTranslated->SimulateClick();
    dialog.rgDuplicateAction->Buttons(0)->SimulateClick();
    dialog.iewCommentString->SetText(u"丢弃");
    return mrCancel;
  });
  EXPECT_FALSE(win::TRegistry().KeyExists(Key()));
  // The batch that follows reads the options in memory: the cancelled choice is not there.
  EXPECT_EQ(UVOINTOptionProps->AddToRepositoryDuplicateAction->Value(), policy);
  TfrmUVOAddToRepositoryDlg next(nullptr);
  EXPECT_TRUE(next.pcbTranslated->Checked());
  EXPECT_EQ(next.rgDuplicateAction->ItemIndex(), 4);
  EXPECT_EQ(next.iewCommentString->Text(), u"");
}

}  // namespace
}  // namespace uvobase
