// Component registration reaches whoever set the hooks, and nobody else.
#include "platform/pantil/classes_components.h"

#include <gtest/gtest.h>

#include "platform/pantil/stdclasses.h"
#include "platform/pantil/stdctrls.h"

namespace pantil {
namespace {

TEST(ClassesComponentsTest, RegistrationsGoToTheHooksAndFailWithoutThem) {
  const TClassInfo* button = &StandardClass<TButton>();
  const TClassInfo* label = &StandardClass<TLabel>();
  // No hook is set yet, so a registration has nowhere to go and raises instead of being dropped
  // silently.
  EXPECT_THROW(RegisterComponents(u"Standard", {button}), EComponentError);
  EXPECT_THROW(RegisterNoIcon({button}), EComponentError);
  EXPECT_THROW(RegisterNonActiveX({button}), EComponentError);

  String page;
  std::vector<const TClassInfo*> registered, noIcon, nonActiveX;
  RegisterComponentsProc = [&](const String& Page, TComponentClasses Classes) {
    page = Page;
    // The handler copies the class pointers out, because the braced list in the call does not
    // outlive that call.
    registered.assign(Classes.begin(), Classes.end());
  };
  RegisterNoIconProc = [&](TComponentClasses Classes) { noIcon.assign(Classes.begin(), Classes.end()); };
  RegisterNonActiveXProc = [&](TComponentClasses Classes) { nonActiveX.assign(Classes.begin(), Classes.end()); };
  RegisterComponents(u"Standard", {button, label});
  RegisterNoIcon({label});
  RegisterNonActiveX({button});
  // The hooks are global and capture locals of this test by reference. They must be cleared before
  // the test returns, or a later registration would write into variables that no longer exist.
  RegisterComponentsProc = nullptr;
  RegisterNoIconProc = nullptr;
  RegisterNonActiveXProc = nullptr;

  EXPECT_EQ(page, u"Standard");
  // Classes arrive in the order they were passed.
  EXPECT_EQ(registered, (std::vector<const TClassInfo*>{button, label}));
  EXPECT_EQ(noIcon, std::vector<const TClassInfo*>{label});
  EXPECT_EQ(nonActiveX, std::vector<const TClassInfo*>{button});
}

}  // namespace
}  // namespace pantil
