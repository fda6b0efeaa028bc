/*
 * Follows the repository window through its life: made once, shown by its action, saved to and
 * rebuilt from the desktop, and withdrawn when the package unloads. RepositoryForm ties the steps
 * together, as it is set when a window appears by either route and cleared when that window is
 * deleted.
 */
#include "translation/ide/uvorepositoryform.h"

#include <gtest/gtest.h>

#include "translation/ide/tests/uvobaseresdllproject_fixture.h"

namespace uvohost {
namespace {

const String kSection = u"UVOTranslationForm";

using RepositoryWindowTest = ResDLLProjectTest;

TEST_F(RepositoryWindowTest, TheWindowIsMadeOnceAndComesForwardOnDemand) {
  actnOpenTRepository(nullptr);
  EXPECT_EQ(RepositoryForm, nullptr) << "nothing to show before the window is made";
  CreateRepositoryForm();
  pantil::TCustomForm* form = RepositoryForm;
  ASSERT_NE(form, nullptr);
  CreateRepositoryForm();
  EXPECT_EQ(RepositoryForm, form);
  auto* window = dynamic_cast<TTRepositoryForm*>(form);
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(window->Caption(), u"翻译资源库");
  EXPECT_EQ(window->Width(), 695);
  EXPECT_EQ(window->Height(), 672);
  EXPECT_EQ(uvobase::RepositoryFrame, window->F);
  EXPECT_EQ(window->F->Align(), pantil::alClient);
  EXPECT_FALSE(window->Visible());
  actnOpenTRepository(nullptr);
  EXPECT_TRUE(window->Visible());
}

TEST_F(RepositoryWindowTest, TheWindowIsKeptInTheDesktopAndItsVariableFollowsIt) {
  EXPECT_TRUE(hostkit::IsDefaultForm(kSection));
  CreateRepositoryForm();
  auto* window = dynamic_cast<TTRepositoryForm*>(RepositoryForm);
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(window->DeskSection(), kSection);
  window->SetBounds(10, 20, 500, 400);
  // Outlives the window, so the bounds saved here serve both the restore and the attempt after the
  // package is unloaded.
  TMemIniFile desktop(u"");
  hostkit::SaveDesktop(desktop, false);
  EXPECT_EQ(desktop.ReadInteger(kSection, u"Width", 0), 500);
  delete window;
  EXPECT_EQ(RepositoryForm, nullptr);
  EXPECT_EQ(uvobase::RepositoryFrame, nullptr);

  hostkit::LoadDesktop(desktop);
  auto* restored = dynamic_cast<TTRepositoryForm*>(pantil::Application->FindComponent(u"RepositoryForm"));
  ASSERT_NE(restored, nullptr) << "the desktop makes the registered window class";
  EXPECT_EQ(RepositoryForm, restored) << "the variable registered under the class's name";
  // The rectangle holds edges, not sizes: left 10 plus width 500 gives 510, top 20 plus height 400
  // gives 420.
  EXPECT_EQ(restored->BoundsRect(), pantil::Rect(10, 20, 510, 420));
  delete restored;

  // The exchange leaves module_ at 0, so the handle is not there to be unloaded a second time.
  UnloadPackage(std::exchange(module_, 0));
  EXPECT_FALSE(hostkit::IsDefaultForm(kSection));
  hostkit::LoadDesktop(desktop);
  EXPECT_EQ(pantil::Application->FindComponent(u"RepositoryForm"), nullptr) << "the class left with the package";
}

}  // namespace
}  // namespace uvohost
