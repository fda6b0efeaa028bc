#include "translation/ide/uvoideregister.h"

#include <gtest/gtest.h>

#include "platform/hostkit/core/hostevents.h"
#include "platform/hostkit/core/personalities.h"
#include "translation/ide/tests/uvohost_fixture.h"
#include "translation/ide/uvoidecmds.h"
#include "translation/ide/uvoopts.h"

namespace uvohost {
namespace {

using RegistrationTest = UVOHostTest;

// Started in a host whose main window stands, the package's units make
// nothing of what waits for the main window: the commands, the projects'
// options list and the personality come with the registration that follows
// once every unit has started, and a second registration adds nothing.
TEST_F(RegistrationTest, WhatWaitsForTheMainWindowComesWithTheRegistrationOnce) {
  rtl::UnloadPackage(std::exchange(module_, 0));
  hostkit::TPersonalityServices& personalities = Host().Personalities();
  hostkit::MainFormCreated.Fire(nullptr);

  module_ = rtl::LoadPackage(rtl::Utf8ToString(UVOHOST_FILE));
  EXPECT_EQ(UVOIDECommands, nullptr);
  EXPECT_EQ(UVOOptionsList, nullptr);
  EXPECT_FALSE(personalities.PersonalityExists(sRQVPersonality));

  IDERegister();
  ASSERT_NE(UVOIDECommands, nullptr);
  ASSERT_NE(UVOOptionsList, nullptr);
  EXPECT_TRUE(personalities.PersonalityExists(sRQVPersonality));
  const TUVOIDECommands* commands = UVOIDECommands.get();
  const TUVOOptionsList* options = UVOOptionsList.get();

  IDERegister();
  EXPECT_EQ(UVOIDECommands.get(), commands);
  EXPECT_EQ(UVOOptionsList.get(), options);
  EXPECT_EQ(personalities.Names().size(), 1u);
}

}  // namespace
}  // namespace uvohost
