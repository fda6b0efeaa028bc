/*
 * Runs the repository options dialog against a test registry in both directions, from stored
 * values to controls and from clicks back to stored values. The loading test writes the values
 * first, because the dialog is expected to show them as soon as it is constructed. The saving test
 * starts from a key it has not written, lets an answerer act as the user inside ShowModal, and
 * reads the key afterwards.
 */
#include "translation/manager/uvogetfromrepositorydlg.h"

#include <gtest/gtest.h>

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
class UvogetfromrepositorydlgTest : public ::testing::Test {
 protected:

  static String Key() { return UVOBaseRegKey() + u"\\GetFromRepository"; }

  testing::ApplicationScope app;
  // Declared after app, so the units start once the application scope exists and shut down before
  // it goes.
  TStartedUnits units_{"Uvointoptionprop"};
};

TEST_F(UvogetfromrepositorydlgTest, TheDialogShowsTheStoredOptions) {
  {
    // The inner block closes the registry key before the dialog is constructed and reads it.
    win::TRegistry registry;
    ASSERT_TRUE(registry.OpenKey(Key(), true));
    registry.WriteInteger(u"NewStatus", 5);
    registry.WriteInteger(u"MultipleFindAction", 2);
    registry.WriteInteger(u"Hold", 1);
    registry.WriteInteger(u"Comment", 1);
    registry.WriteInteger(u"CommentAction", 0);
    UVORegWriteWideString(registry, u"CommentString", u"旧");
  }
  TfrmUVOGetFromRepositoryDlg dialog(nullptr);
  EXPECT_EQ(dialog.Caption(), u"从资源库中获取");
  EXPECT_EQ(dialog.ClientWidth(), 302);
  EXPECT_EQ(dialog.ClientHeight(), 384);
  std::vector<String> names;
  for (Integer i = 0; i < dialog.ComponentCount(); ++i) names.push_back(dialog.Components(i)->Name());
  // Compares the whole list in order, so a control that is added, removed, renamed or created at
  // another place fails here.
  EXPECT_EQ(names,
            std::vector<String>({u"gbCurrentStatus", u"pcbUntranslated", u"pcbTranslated", u"pcbAutoTranslated",
                                 u"pcbNewlyTranslated", u"pcbHold", u"pcbDoNotTranslate", u"rgNewStatus",
                                 u"rgMultipleFindAction", u"gbOptions", u"pcbUseContext", u"pcbComment", u"pnlComment",
                                 u"rbCommentAdd", u"rbCommentRemove", u"iewCommentString", u"btnOK", u"btnCancel"}));
  // No value was written for this box or the next, so these two show the defaults: untranslated
  // on, translated off. Hold is on because 1 was stored.
  EXPECT_TRUE(dialog.pcbUntranslated->Checked());
  EXPECT_FALSE(dialog.pcbTranslated->Checked());
  EXPECT_TRUE(dialog.pcbHold->Checked());
  EXPECT_EQ(dialog.rgNewStatus->ItemIndex(), 4) << "status 5 is the fifth value";
  // Unlike the status, which is stored as index plus one, this value is the item index itself: 2
  // selects the third button.
  EXPECT_EQ(dialog.rgMultipleFindAction->ItemIndex(), 2);
  EXPECT_EQ(dialog.rgMultipleFindAction->Buttons(1)->Caption(), u"第一次使用(&F)");
  EXPECT_EQ(dialog.pcbUseContext->Caption(), u"使用上下文信息(&C)。");
  // CommentAction 0 selects removal, and the stored text is still shown in an enabled box.
  EXPECT_TRUE(dialog.rbCommentRemove->Checked());
  EXPECT_TRUE(dialog.iewCommentString->Enabled());
  EXPECT_EQ(dialog.iewCommentString->Text(), u"旧");
}

TEST_F(UvogetfromrepositorydlgTest, OkStoresTheStatusNumberOfTheChosenItem) {
  testing::ModalAnswerer answerer([](TCustomForm& form) {
    auto& dialog = dynamic_cast<TfrmUVOGetFromRepositoryDlg&>(form);
    // With nothing stored, both groups start on their second item.
    EXPECT_EQ(dialog.rgNewStatus->ItemIndex(), 1);
    EXPECT_EQ(dialog.rgMultipleFindAction->ItemIndex(), 1);
    // The click picks index 3, which has to be stored as status 4. The click in the other group
    // picks index 0 and is stored as 0.
    dialog.rgNewStatus->Buttons(3)->SimulateClick();
    dialog.rgMultipleFindAction->Buttons(0)->SimulateClick();
    dialog.pcbUseContext->SimulateClick();
    return mrOk;
  });
  // The temporary dialog is destroyed at the end of this statement, so the checks below see only
  // what reached the registry.
  std::make_unique<TfrmUVOGetFromRepositoryDlg>(Application)->ShowModal();
  win::TRegistry registry;
  // A read-only open does not create the key, so this fails if OK stored nothing.
  ASSERT_TRUE(registry.OpenKeyReadOnly(Key()));
  EXPECT_EQ(registry.ReadInteger(u"NewStatus"), 4);
  EXPECT_EQ(registry.ReadInteger(u"MultipleFindAction"), 0);
  EXPECT_TRUE(registry.ReadBool(u"UseContext"));
}

}  // namespace
}  // namespace uvobase
