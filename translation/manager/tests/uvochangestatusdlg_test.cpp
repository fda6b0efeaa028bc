/*
 * Checks the change-status dialog against the option values and the registry behind it: stored
 * values show up in the controls, clicks reach the option values at once, and the registry is
 * looked at after OK and after Cancel. The fixture starts the class library first and the options
 * second, so a dialog finds both running. The OK and Cancel tests go through one helper that plays
 * the user while the dialog is modal.
 */
#include "translation/manager/uvochangestatusdlg.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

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
class UvochangestatusdlgTest : public ::testing::Test {
 protected:

  static String Key() { return UVOBaseRegKey() + u"\\ChangeStatus"; }
  // The key is created when it is missing. A failed ASSERT_TRUE leaves only this helper, so the
  // values go unwritten and the calling test runs on.
  static void Write(const std::function<void(win::TRegistry&)>& write) {
    win::TRegistry registry;
    ASSERT_TRUE(registry.OpenKey(Key(), true));
    write(registry);
  }
  static bool KeyExists() { return win::TRegistry().KeyExists(Key()); }

  // Runs a dialog modally with Answer acting as the user, then frees it.
  static TModalResult Run(const std::function<TModalResult(TfrmUVOChangeStatusDlg&)>& answer) {
    // The answerer has to exist before ShowModal, which would otherwise have no user. The cast to
    // a reference throws if some other form opens.
    testing::ModalAnswerer answerer(
        [&](TCustomForm& form) { return answer(dynamic_cast<TfrmUVOChangeStatusDlg&>(form)); });
    // Application is the owner, but the unique_ptr frees the dialog on return, so callers read the
    // registry after its destructor has run.
    const std::unique_ptr<TfrmUVOChangeStatusDlg> dialog(new TfrmUVOChangeStatusDlg(Application));
    return dialog->ShowModal();
  }

  // Declared before units_, so it is built first and destroyed last.
  testing::ApplicationScope app;
  TStartedUnits units_{"Uvointoptionprop"};
};

TEST_F(UvochangestatusdlgTest, TheDialogShowsTheStoredOptions) {
  // The units already run at this point, so the checks below hold only if the values are read
  // after this write.
  Write([](win::TRegistry& r) {
    r.WriteInteger(u"NewStatus", 1);
    r.WriteInteger(u"Translated", 0);
    r.WriteInteger(u"UseRepository", 0);
    r.WriteInteger(u"Comment", 1);
    r.WriteInteger(u"CommentAction", 0);
    UVORegWriteWideString(r, u"CommentString", u"旧注释");
  });
  TfrmUVOChangeStatusDlg dialog(nullptr);
  EXPECT_EQ(dialog.Caption(), u"更改状态");
  EXPECT_EQ(dialog.ClientWidth(), 302);
  EXPECT_EQ(dialog.ClientHeight(), 386);
  EXPECT_EQ(dialog.BorderStyle(), bsDialog);
  EXPECT_EQ(dialog.rgNewStatus->ItemIndex(), 1);
  EXPECT_EQ(dialog.rgNewStatus->Buttons(1)->Caption(), u"已翻译(&T)");
  EXPECT_FALSE(dialog.pcbTranslated->Checked());
  EXPECT_TRUE(dialog.pcbUntranslated->Checked());
  EXPECT_FALSE(dialog.pcbRevertToOriginal->Enabled());
  EXPECT_FALSE(dialog.pcbUseContext->Enabled());
  EXPECT_TRUE(dialog.rbCommentRemove->Checked());
  EXPECT_FALSE(dialog.rbCommentAdd->Checked());
  EXPECT_TRUE(dialog.iewCommentString->Enabled());
  EXPECT_EQ(dialog.iewCommentString->Text(), u"旧注释");
  EXPECT_EQ(dialog.FindComponent(u"pnlComment"), dialog.pnlComment);
  EXPECT_EQ(dialog.iewCommentString->Parent(), dialog.pnlComment);
  EXPECT_EQ(dialog.pcbUseContext->Parent(), dialog.pnlUseRepository);
}

TEST_F(UvochangestatusdlgTest, ControlsEnableOneAnother) {
  TfrmUVOChangeStatusDlg dialog(nullptr);
  EXPECT_TRUE(dialog.pcbRevertToOriginal->Enabled());
  EXPECT_FALSE(dialog.rbCommentAdd->Enabled());
  struct Case {
    Integer Item;
    Integer Status;
    bool Revert;
  };
  // The button index is not the stored status: items 0 to 2 store their own index, items 3 to 5
  // store one more, so item 4 gives 5. The rows are ordered so that each click flips the enabled
  // state of pcbRevertToOriginal, which starts out enabled.
  for (const Case c : {Case{1, 1, false}, {4, 5, true}, {3, 4, false}, {5, 6, true}, {2, 2, false}, {0, 0, true}}) {
    dialog.rgNewStatus->Buttons(c.Item)->SimulateClick();
    EXPECT_EQ(UVOINTOptionProps->ChangeStatusNewStatus->Value(), c.Status) << c.Item;
    EXPECT_EQ(dialog.pcbRevertToOriginal->Enabled(), c.Revert) << c.Item;
  }
  dialog.pcbUseRepository->SimulateClick();
  EXPECT_TRUE(dialog.pcbUseContext->Enabled());
  EXPECT_TRUE(UVOINTOptionProps->ChangeStatusUseRepository->Value());
  dialog.pcbComment->SimulateClick();
  EXPECT_TRUE(dialog.rbCommentRemove->Enabled());
  EXPECT_TRUE(dialog.iewCommentString->Enabled());
  // Remove stores false and Add stores true. Clicking both in turn shows each click writing,
  // whatever the value was before.
  dialog.rbCommentRemove->SimulateClick();
  EXPECT_FALSE(UVOINTOptionProps->ChangeStatusCommentAction->Value());
  dialog.rbCommentAdd->SimulateClick();
  EXPECT_TRUE(UVOINTOptionProps->ChangeStatusCommentAction->Value());
}

TEST_F(UvochangestatusdlgTest, OkStoresTheChoicesAndTheCommentWhenTheDialogIsFreed) {
  const TModalResult result = Run([](TfrmUVOChangeStatusDlg& dialog) {
    dialog.pcbDoNotTranslate->SimulateClick();
    dialog.rgNewStatus->Buttons(4)->SimulateClick();
    dialog.pcbComment->SimulateClick();
    dialog.rbCommentRemove->SimulateClick();
    dialog.iewCommentString->SetText(u"检查");
    dialog.btnOK->SimulateClick();
    // mrNone leaves the result to the button, so the mrOk checked below can only come from the
    // click on btnOK.
    return mrNone;
  });
  EXPECT_EQ(result, mrOk);
  win::TRegistry registry;
  ASSERT_TRUE(registry.OpenKeyReadOnly(Key()));
  // Button 4 stores status 5, as the value skips 3.
  EXPECT_EQ(registry.ReadInteger(u"NewStatus"), 5);
  EXPECT_TRUE(registry.ReadBool(u"DoNotTranslate"));
  EXPECT_TRUE(registry.ReadBool(u"Comment"));
  EXPECT_FALSE(registry.ReadBool(u"CommentAction"));
  EXPECT_EQ(UVORegReadWideString(registry, u"CommentString"), u"检查");
}

TEST_F(UvochangestatusdlgTest, CancelLeavesTheRegistryAndTheNextDialogAsBefore) {
  Run([](TfrmUVOChangeStatusDlg& dialog) {
    dialog.pcbHold->SimulateClick();
    dialog.rgNewStatus->Buttons(2)->SimulateClick();
    dialog.iewCommentString->SetText(u"丢弃");
    return mrCancel;
  });
  // Nothing else in this test writes the key, so its absence shows that the cancelled dialog
  // stored nothing.
  EXPECT_FALSE(KeyExists());
  // The new dialog also shows that the clicks did not linger in memory: otherwise item 2 and the
  // typed comment would appear here.
  TfrmUVOChangeStatusDlg next(nullptr);
  EXPECT_TRUE(next.pcbHold->Checked());
  EXPECT_EQ(next.rgNewStatus->ItemIndex(), 0);
  EXPECT_EQ(next.iewCommentString->Text(), u"");
}

}  // namespace
}  // namespace uvobase
