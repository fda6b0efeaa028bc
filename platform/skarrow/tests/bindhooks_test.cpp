/*
 * Checks the registration routines that pass their arguments on to replaceable hooks, the
 * membership of bindings in a bindings list, and the typed values that expressions exchange. With
 * a hook empty its routine does nothing or gives an empty answer, so callers need no test of their
 * own. The hooks are global, and the test that sets one clears it before checking.
 */
#include "platform/skarrow/bindhooks.h"

#include <gtest/gtest.h>

#include <memory>

#include "platform/pantil/graphics_images.h"

namespace skarrow {
namespace {

TEST(BindHooksTest, WithTheHooksEmptyRegistrationsGoNowhereAndLookupsAnswerNothing) {
  const TClassInfo bindClass{"TSomeBinding", nullptr, {}, nullptr};
  RegisterBindCompDesigner(&bindClass, nullptr);
  RegisterBindComponents(u"Lists", {&bindClass});
  RegisterBoundComponents({&bindClass}, {dbcoptAddDataBindingsProperty});
  // Shared by both enumerations, so a single visit from either would show.
  int calls = 0;
  EnumRegisteredBindComponents([&calls](const String&, TContainedBindCompClass, void*) { ++calls; }, nullptr);
  EnumRegisteredBindCompFactories([&calls](const ComPtr<IBindCompFactory>&, void*) { ++calls; }, nullptr);
  EXPECT_EQ(calls, 0);
  EXPECT_EQ(GetBindCompDesigner(&bindClass), nullptr);
  EXPECT_TRUE(GetBoundComponentOptions(&bindClass).Empty());
  EXPECT_EQ(CreateBindComponent(nullptr, &bindClass), nullptr);
}

TEST(BindHooksTest, RoutinesHandTheirArgumentsToTheHooksInTheirOrder) {
  // Static because the hook below captures nothing and can reach no ordinary local. They are
  // cleared first, since they keep their contents if the test is run again.
  static std::vector<TContainedBindCompClass> seen;
  static String category;
  seen.clear();
  const TClassInfo first{"TFirst", nullptr, {}, nullptr};
  const TClassInfo second{"TSecond", &first, {}, nullptr};
  RegisterBindCompProc = [](const String& Category, TContainedBindCompClasses Classes) {
    category = Category;
    // Copies the class pointers out so that they can be compared after the hook has returned.
    seen.assign(Classes.begin(), Classes.end());
  };
  RegisterBindComponents(u"Links", {&second, &first});
  RegisterBindCompProc = nullptr;
  EXPECT_EQ(category, u"Links");
  EXPECT_EQ(seen, (std::vector<TContainedBindCompClass>{&second, &first}));
  EXPECT_TRUE(InheritsFrom(&second, &first));
  EXPECT_FALSE(InheritsFrom(&first, &second));
}

TEST(BindComponentsTest, BindingsKeepTheirPlaceInTheListAndLeaveItWhenFreed) {
  TBindingsList list(nullptr);
  auto* a = new TContainedBindComponent(&list);
  auto* b = new TContainedBindComponent(&list);
  a->SetBindingsList(&list);
  b->SetBindingsList(&list);
  // Moves b from 1 to 0 and thereby pushes a from 0 to 1.
  b->SetIndex(0);
  EXPECT_EQ(list.BindComps(0), b);
  EXPECT_EQ(a->Index(), 1);
  // Two bindings allow the indexes 0 and 1, so 2 is already out of range.
  EXPECT_THROW(a->SetIndex(2), EListError);
  // Freeing b takes it out of the list at once, and a moves back to 0.
  delete b;
  EXPECT_EQ(list.BindCompCount(), 1);
  EXPECT_EQ(a->Index(), 0);

  // Has no owner, so it outlives the list it joins and can show that the list clears the link when
  // destroyed.
  auto outside = std::make_unique<TContainedBindComponent>(nullptr);
  {
    TBindingsList shortLived(nullptr);
    outside->SetBindingsList(&shortLived);
    static_cast<TBindArtifactItem*>(shortLived.Methods().Add())->ID = u"Format";
    EXPECT_EQ(shortLived.Methods().Items(0)->ID, u"Format");
    EXPECT_EQ(shortLived.OutputConverters().Owner(), &shortLived);
  }
  EXPECT_EQ(outside->BindingsList(), nullptr);
  EXPECT_EQ(outside->Index(), -1);
}

TEST(BindValueTest, AValueAnswersItsOwnKindAndRefusesOthers) {
  const ComPtr<IValue> number = MakeValue(TValue::From(Integer{42}));
  EXPECT_EQ(number->GetValue().AsInteger(), 42);
  // An integer widens to an extended value, but 2.5 is not narrowed to an integer below.
  EXPECT_EQ(number->GetValue().AsExtended(), 42.0);
  EXPECT_EQ(number->GetValue().TypeName(), u"Integer");
  // A number is no text: a visualizer tells them apart by the casts.
  EXPECT_THROW(number->GetValue().AsString(), EInvalidCast);
  const TValue text = TValue::From(String(u"abc"));
  EXPECT_THROW(text.AsInteger(), EInvalidCast);
  EXPECT_THROW(text.AsExtended(), EInvalidCast);
  EXPECT_THROW(TValue::From(2.5).AsInteger(), EInvalidCast);
  EXPECT_TRUE(TValue().IsEmpty());
  EXPECT_THROW(TValue().AsString(), EInvalidCast);

  auto picture = std::make_shared<pantil::TPicture>();
  const TValue pictured = TValue::From(std::shared_ptr<const pantil::TPicture>(picture));
  const pantil::TPicture* cast = nullptr;
  EXPECT_TRUE(pictured.TryAsPicture(cast));
  // The same object comes back, not a copy.
  EXPECT_EQ(cast, picture.get());
  EXPECT_EQ(pictured.TypeName(), u"TPicture");
  String none;
  EXPECT_FALSE(pictured.TryAsString(none));
  // The Try casts answer false where the As casts would throw.
  EXPECT_FALSE(text.TryAsPicture(cast));
}

}  // namespace
}  // namespace skarrow
