/*
 * Checks that a scope lists the member names of the component it stands for, and lets go of that
 * component when it is destroyed.
 */
#include "platform/skarrow/bindscope.h"

#include <gtest/gtest.h>

#include <memory>

#include "platform/skarrow/bindclasses.h"

namespace skarrow {
namespace {

TEST(BindScopeTest, AScopeNamesTheMembersOfItsComponentUntilTheComponentGoes) {
  TBindScope scope(nullptr);
  // Fetched once, before a component is set; the same interface later lists the link's members, so
  // names are looked up per call.
  const ComPtr<IScopeMemberNames> names = ComponentInterface<IScopeMemberNames>(&scope);
  ASSERT_TRUE(names);
  TStringList members;
  names->GetMemberNames(members);
  EXPECT_EQ(members.Count(), 0);

  PublishBindComponentClasses();
  auto link = std::make_unique<TBindLink>(nullptr);
  scope.SetComponent(link.get());
  names->GetMemberNames(members);
  EXPECT_EQ(members.CommaText(),
            u"Category,ControlComponent,SourceComponent,SourceMemberName,FormatExpressions,ParseExpressions,"
            u"ClearExpressions");

  link.reset();
  EXPECT_EQ(scope.Component(), nullptr);
  TComponent plain(nullptr);
  EXPECT_FALSE(ComponentInterface<IScopeMemberNames>(&plain));
  EXPECT_EQ(pantil::FindClassInfo("TBindScope"), BindClassOf<TBindScope>());
}

}  // namespace
}  // namespace skarrow
