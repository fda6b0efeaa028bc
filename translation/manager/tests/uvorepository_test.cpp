/*
 * Takes the repository window through its life: start-up makes it together with its frame,
 * RepositoryExec shows it modally, and Finalize saves what is pending and destroys it. The globals
 * frmRepository and RepositoryFrame are set and cleared together. The last test checks that the
 * find form leaves the stored options alone when it is cancelled.
 */
#include "translation/manager/uvorepository.h"

#include <gtest/gtest.h>

#include "platform/rtl/fileutils.h"
#include "translation/manager/tests/uvorepositoryframe_fixture.h"
#include "translation/manager/uvorepositorysearchform.h"
#include "translation/manager/uvorepositoryutil.h"

namespace uvobase::testrepository {
namespace {

using namespace pantil;

// The units through the repository window's, which makes the stand-alone
// window on the test's repository file.
class RepositoryWindowTest : public RepositoryFrameTest {
 protected:
  RepositoryWindowTest() : RepositoryFrameTest("Uvorepositoryframe") {}
};

TEST_F(RepositoryWindowTest, StartUpMakesTheWindowAndItComesBackNormal) {
  ASSERT_NE(frmRepository, nullptr);
  EXPECT_EQ(RepositoryFrame, frmRepository->F);
  EXPECT_EQ(frmRepository->Caption(), u"翻译资源库");
  EXPECT_GE(frmRepository->ClientWidth(), 632);
  testing::ModalAnswerer answerer([](TCustomForm& Form) {
    // Minimised while it shows; after the modal call returns, the window has to be back to normal.
    Form.SetWindowState(wsMinimized);
    return mrCancel;
  });
  RepositoryExec();
  EXPECT_FALSE(frmRepository->BorderIcons().Contains(biMinimize));
  EXPECT_EQ(frmRepository->WindowState(), wsNormal);
}

TEST_F(RepositoryWindowTest, ShutDownSavesPendingChangesAndLeavesTheRepository) {
  Add(u"Open", u"Öffnen");
  // The added entry was never saved explicitly, so the file found below must have been written by
  // the shut-down.
  uvorepositoryframe::Finalize();
  EXPECT_EQ(frmRepository, nullptr);
  EXPECT_EQ(RepositoryFrame, nullptr);
  EXPECT_FALSE(Repository()->GetNotifier());
  EXPECT_TRUE(FileExists(dir.File(u"default.tmx")));
  // A new window reads the file back, which shows that the entry itself was saved and not just an
  // empty file.
  uvorepositoryframe::Initialize();
  RepositoryOpen(dir.File(u"default.tmx"));
  EXPECT_EQ(frmRepository->F->UVORepositoryGrid->Cells(1, 1), u"Öffnen");
}

TEST_F(RepositoryWindowTest, CancellingTheFindFormKeepsTheStoredOptions) {
  UVOINTOptionProps->RepositorySearchForward->SetValue(false);
  // Written to the store, so that the form and the reload below start from a known value.
  UVOINTOptionProps->RepositorySearchPropSet->SavePropValues();
  TfrmRepositorySearchForm* form = CreateForm<TfrmRepositorySearchForm>(frmRepository->F);
  EXPECT_TRUE(form->BackwardDir->Checked());
  testing::ModalAnswerer answerer([](TCustomForm& Form) {
    auto& search = dynamic_cast<TfrmRepositorySearchForm&>(Form);
    search.ForwardDir->SetChecked(true);
    search.CaseSense->SimulateClick();
    return mrCancel;
  });
  form->ShowModal();
  delete form;
  // Reloading replaces the values in memory, so the checks see what is stored and not what the
  // form left behind.
  UVOINTOptionProps->RepositorySearchPropSet->LoadPropValues();
  EXPECT_FALSE(UVOINTOptionProps->RepositorySearchForward->Value());
  EXPECT_FALSE(UVOINTOptionProps->RepositorySearchCaseSensitive->Value());
}

}  // namespace
}  // namespace uvobase::testrepository
