/*
 * Checks the list of personalities a running host offers and the traits attached to them. The list
 * is reached through PersonalityServices, which gives null unless a THost exists, so each test
 * creates a host first.
 */
#include "platform/hostkit/core/personalities.h"

#include <gtest/gtest.h>

#include <optional>

#include "platform/hostkit/core/host.h"

namespace hostkit {
namespace {

using rtl::String;

constexpr rtl::TGUID kTrait = rtl::GUID("{4091673F-E194-4693-80CD-C33C796F95E0}");

TEST(PersonalitiesTest, ExistWhileTheHostRuns) {
  EXPECT_EQ(PersonalityServices(), nullptr);
  // An optional lets the test end the host at a chosen point and look at the pointer afterwards.
  std::optional<THost> host(std::in_place);
  ASSERT_EQ(PersonalityServices(), &host->Personalities());
  host.reset();
  EXPECT_EQ(PersonalityServices(), nullptr);
}

TEST(PersonalitiesTest, AreAddedOnceAndRemovedWithTheirTraits) {
  THost host;
  TPersonalityServices& services = *PersonalityServices();
  services.AddPersonality(u"RQV.Personality");
  // The same name in another case adds nothing, and the first spelling stays in the list.
  services.AddPersonality(u"rqv.personality");
  // Adding a trait also adds its personality, which was not registered before. The trait object
  // here is just something with an interface.
  services.AddPersonalityTrait(u"W32ResourceDLL.Personality", kTrait,
                               rtl::ComPtr<rtl::IInterface>(rtl::MakeInterfaced<TPersonalityServices>()));
  EXPECT_EQ(services.Names(), (std::vector<String>{u"RQV.Personality", u"W32ResourceDLL.Personality"}));
  EXPECT_NE(services.GetPersonalityTrait(u"W32ResourceDLL.Personality", kTrait), nullptr);
  EXPECT_EQ(services.GetPersonalityTrait(u"RQV.Personality", kTrait), nullptr);

  services.RemovePersonality(u"W32ResourceDLL.Personality");
  // Removing an unknown name is allowed and changes nothing.
  services.RemovePersonality(u"Unknown.Personality");
  EXPECT_FALSE(services.PersonalityExists(u"W32ResourceDLL.Personality"));
  EXPECT_EQ(services.GetPersonalityTrait(u"W32ResourceDLL.Personality", kTrait), nullptr);
  EXPECT_TRUE(services.PersonalityExists(u"RQV.PERSONALITY"));
}

}  // namespace
}  // namespace hostkit
