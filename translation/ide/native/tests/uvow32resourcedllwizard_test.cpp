/*
 * Follows the wizard through the package's whole life in one scenario: firing the main-form event
 * brings exactly one wizard into the host's list, its names, gallery category and accepted project
 * types are checked, and unloading the package must leave neither wizards nor notifiers.
 */
#include "translation/ide/native/uvow32resourcedllwizard.h"

#include <gtest/gtest.h>

#include "platform/hostkit/core/hostevents.h"
#include "platform/hostkit/ide/gallery.h"
#include "translation/ide/native/tests/native_fixture.h"

namespace uvonative {
namespace {

using ResDLLWizardTest = NativeTest;

TEST_F(ResDLLWizardTest, TheWizardJoinsTheGalleryWithTheMainWindowAndLeavesNoWizardBehindWhenThePackageGoes) {
  Host();
  hostkit::MainFormCreated.Fire(nullptr);
  const auto wizards = hostkit::Wizards();
  ASSERT_EQ(wizards.size(), 1u);
  EXPECT_EQ(wizards[0]->GetIDString(), u"Quorvan.UVOW32ResDLLWizard");
  EXPECT_EQ(wizards[0]->GetName(), u"资源DLL向导");
  ComPtr<hostkit::IWQERepositoryWizard> gallery;
  // Without a project to work on the wizard shows no gallery face.
  EXPECT_FALSE(Supports(wizards[0], &gallery));
  // The wizard exists before this call, and its category is compared by pointer: an equal name on
  // another category object would not do.
  const hostkit::TGalleryCategory* category =
      hostkit::GalleryCategoryManager()->AddCategory(u"Quorvan.Marosk.New", u"New", nullptr);
  auto* wizard = dynamic_cast<TUVOResDLLWizard*>(wizards[0].get());
  ASSERT_NE(wizard, nullptr);
  EXPECT_EQ(wizard->GetGalleryCategory(), category);
  EXPECT_EQ(wizard->GetPersonality(), u"Marosk.Personality");
  for (const auto& [type, valid] : {std::pair{uvohost::ptNormal, true}, std::pair{uvohost::ptPackage, true},
                                    std::pair{uvohost::ptResourceDLL, false}, std::pair{uvohost::ptNone, false}})
    EXPECT_EQ(wizard->IsValidProject(type), valid) << type;

  // The exchange zeroes the fixture's handle before the unload starts, so code that reads module_
  // afterwards finds 0 and not the handle just given up.
  UnloadPackage(std::exchange(module_, 0));
  EXPECT_TRUE(hostkit::Wizards().empty());
  EXPECT_TRUE(Host().Notifiers().Notifiers().empty());
}

}  // namespace
}  // namespace uvonative
