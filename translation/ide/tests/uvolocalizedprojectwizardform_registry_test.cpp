// The handler and creator registry: lookup order, identity on removal, the
// user told when nothing is found, and the project types it decides.
#include "platform/rtl/format.h"
#include "translation/ide/tests/uvolocalizedprojectwizardform_fixture.h"
#include "translation/ide/uvolocalizedprojectwizardform_texts.h"
#include "translation/ide/uvoproject.h"

namespace uvohost {
namespace {

using HandlerRegistryTest = WizardTest;

TEST_F(HandlerRegistryTest, HandlersAreAskedInRegistrationOrderAndRemovalTakesTheFirstRegistration) {
  const String file = OpenProject(u"P/App.kvwproj");
  TCustomProject* project = ProjectFromName(file);
  ComPtr<TFakeHandler> refuses{new TFakeHandler};
  refuses->Handles = [](TCustomProject*) { return false; };
  // handler_ has to leave first so that it can be registered again behind the two refusing
  // entries. The lookup must then pass both of them, which makes Asked 2, before it reaches
  // handler_.
  UnregisterResDLLProjectHandler(handler_);
  RegisterResDLLProjectHandler(refuses);
  RegisterResDLLProjectHandler(refuses);
  RegisterResDLLProjectHandler(handler_);

  EXPECT_EQ(FindResDLLProjectHandler(project, false), ComPtr<IUVOResDLLProjectHandler>(handler_));
  EXPECT_EQ(refuses->Asked, 2);

  // Removing takes out one of the two equal entries, so the next lookup asks the handler once
  // more, not twice and not never.
  UnregisterResDLLProjectHandler(refuses);
  refuses->Asked = 0;
  FindResDLLProjectHandler(project, false);
  EXPECT_EQ(refuses->Asked, 1);
  // The second entry goes too, or the local handler would stay registered after this test.
  UnregisterResDLLProjectHandler(refuses);
}

TEST_F(HandlerRegistryTest, WhatIsNotFoundIsToldOnlyWhenAsked) {
  const String file = OpenProject(u"P/App.kvwproj");
  handler_->Handles = [](TCustomProject*) { return false; };
  // Two answers for the two lookups that report; the silent ones before them must use up none.
  testing::ModalAnswerer answerer({pantil::mrOk, pantil::mrOk});

  EXPECT_FALSE(FindResDLLProjectHandler(ProjectFromName(file), false));
  EXPECT_FALSE(FindResDLLProjectCreator(u"test.personality", false));
  EXPECT_TRUE(answerer.Questions().empty());

  EXPECT_FALSE(FindResDLLProjectHandler(ProjectFromName(file), true));
  EXPECT_FALSE(FindResDLLProjectCreator(u"test.personality", true));
  EXPECT_EQ(answerer.Questions(),
            (std::vector<String>{u"Error \"" + Format(u"没有找到工程\"%s\"的处理器。", {file}) + u"\" (OK)",
                                 u"Error \"没有找到风格\"test.personality\"的创建器。\" (OK)"}));
  // The name differs from the one refused above in case alone, so personalities are compared with
  // case.
  EXPECT_EQ(FindResDLLProjectCreator(u"Test.Personality", true), ComPtr<IUVOResDLLProjectCreator>(creator_));
}

TEST_F(HandlerRegistryTest, ProjectTypesFollowThePersonalityAndWhoTakesIt) {
  const String normal = OpenProject(u"P/App.kvwproj");
  const String resDll = dir_.File(u"P/DEU/App_DEU.kvwproj");
  MakeFile(resDll);
  Host().OpenProject(resDll, u"Test.Personality");
  const String plain = dir_.File(u"P/Plain.kvwproj");
  MakeFile(plain);
  Host().OpenProject(plain, u"Default.Personality");
  const String other = dir_.File(u"P/Other.kvwproj");
  MakeFile(other);
  Host().OpenProject(other, u"Tarnwick.Personality");
  // Two different reasons for ptNone are set up: Plain is taken by the handler but has the default
  // personality, Other has its own personality but is refused by the handler.
  handler_->Handles = [&](TCustomProject* Project) { return Project->GetFileName() != other; };

  EXPECT_EQ(GetProjectType(normal), ptNormal);
  EXPECT_EQ(GetProjectType(resDll), ptResourceDLL);
  EXPECT_EQ(GetProjectType(plain), ptNone);  // even though the handler would take it
  EXPECT_EQ(GetProjectType(other), ptNone);
  // A project that is not open in the host has no type.
  EXPECT_EQ(GetProjectType(dir_.File(u"P/NotOpen.kvwproj")), ptNone);

  ASSERT_TRUE(ActivateProject(resDll));
  EXPECT_TRUE(ActiveProjectIsResourceDLL());
  ASSERT_TRUE(ActivateProject(normal));
  EXPECT_FALSE(ActiveProjectIsResourceDLL());
}

TEST_F(HandlerRegistryTest, TheCreatorOfAProjectComesThroughItsHandlersPersonality) {
  const String file = OpenProject(u"P/App.kvwproj");
  TStringList languages;
  EXPECT_TRUE(GetCreatorLanguages(file, languages));
  ASSERT_EQ(languages.Count(), 3);
  // Extension and language name share one string, parted by the character 4, and the object slot
  // carries the locale number instead of a pointer. It must never be used or freed as an object.
  EXPECT_EQ(languages.Strings(0), u"DEU\x04" + LangName(kGerman));
  EXPECT_EQ(reinterpret_cast<std::intptr_t>(languages.Objects(0)), kGerman);
  creator_->CanEdit = false;
  EXPECT_FALSE(CanEditExtension(file));

  // No creator is registered for this personality. The language list then fails, while the
  // extension counts as editable although CanEdit is still false, since no creator is there to
  // refuse. Both calls tell the user, which makes two questions.
  handler_->Personality = u"Nobody.Personality";
  testing::ModalAnswerer answerer({pantil::mrOk, pantil::mrOk});
  EXPECT_FALSE(GetCreatorLanguages(file, languages));
  EXPECT_TRUE(CanEditExtension(file));
  EXPECT_EQ(answerer.Questions().size(), 2u);
}

}  // namespace
}  // namespace uvohost
