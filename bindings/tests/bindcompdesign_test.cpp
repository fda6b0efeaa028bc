/*
 * Checks the design-time registries of binding designers, bound-component options, binding classes
 * by category and factories, mostly through the skarrow functions that reach them. Tests register
 * hand-made class records with small fake designers and factories, then read them back by lookup
 * or enumeration, at times looking straight into the registries for counts. The fixture starts the
 * units before each test and stops them after it, so registrations do not carry over. Group
 * changes, registering from inside an enumeration and unloading get tests of their own, as entries
 * come or go there while something else still uses them.
 */
#include "bindings/bindcompdesign.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "bindings/wirebench.h"
#include "platform/pantil/classes_components.h"
#include "platform/pantil/classes_groups.h"
#include "platform/pantil/classes_registry.h"
#include "platform/rtl/sysutils.h"
#include "platform/skarrow/bindclasses.h"
#include "testing/startedunits.h"

namespace wirebench {
namespace {

using skarrow::TBindCompDesignerExpressionTypes;
using skarrow::TBindCompDesignExpression;
using skarrow::TBindCompDesignExpressionCollection;
using skarrow::TBindingsList;
using skarrow::TCollection;
using skarrow::TCollectionItem;
using skarrow::TContainedBindComponent;

// Makes a class record whose creator builds a T. The name and parent are independent of T, so
// several records can share one C++ class, and a record can claim an ancestry that its product
// does not have.
template <class T>
pantil::TClassInfo BindClass(const char* Name, const pantil::TClassInfo* Parent) {
  return {Name, Parent, {}, [](TComponent* Owner) -> TComponent* { return new T(Owner); }};
}

class TListBinding : public TContainedBindComponent {
 public:
  using TContainedBindComponent::TContainedBindComponent;
};

// The ancestry the lookups walk: TBindListLink comes from TCustomBindListLink, which comes from
// TCustomBindList, as TBindList does. TBindExpression descends straight from the contained binding
// class, so nothing registered for the lists reaches it.
const pantil::TClassInfo kCustomBindList =
    BindClass<TListBinding>("TCustomBindList", skarrow::BindClassOf<TContainedBindComponent>());
const pantil::TClassInfo kBindList = BindClass<TListBinding>("TBindList", &kCustomBindList);
const pantil::TClassInfo kCustomBindListLink = BindClass<TListBinding>("TCustomBindListLink", &kCustomBindList);
const pantil::TClassInfo kBindListLink = BindClass<TListBinding>("TBindListLink", &kCustomBindListLink);
const pantil::TClassInfo kBindExpression =
    BindClass<TListBinding>("TBindExpression", skarrow::BindClassOf<TContainedBindComponent>());
// Claims to be a binding but makes a plain component.
const pantil::TClassInfo kFalseBinding = BindClass<TComponent>("TFalseBinding", &kCustomBindList);
// Neither of these is a binding and neither has a creator. The parent link lets TMaskEdit take
// over what is registered for TEdit.
const pantil::TClassInfo kEdit{"TEdit", nullptr, {}, nullptr};
const pantil::TClassInfo kMaskEdit{"TMaskEdit", &kEdit, {}, nullptr};

// A designer that answers its name as the description and hands out one
// expression whose operations keep the designer alive.
class TNamedDesigner : public TImplements<TInterfacedObject, IBindCompDesigner> {
 public:
  explicit TNamedDesigner(String Name) : name_(std::move(Name)) {}
  bool CanBindComponent(TContainedBindCompClass, TComponent*, IInterface*) override { return true; }
  bool BindsComponent(TContainedBindComponent*, TComponent*) override { return false; }
  bool BindsComponentPropertyName(TContainedBindComponent*, const String&) override { return false; }
  String GetDescription(TContainedBindComponent*) override { return name_; }
  bool IsReadOnly(TContainedBindComponent*, const TBindCompDesignExpression&) override { return false; }
  bool IsReadOnly(TContainedBindComponent*, TCollectionItem*) override { return false; }
  bool IsReadOnly(TContainedBindComponent*, TCollection*) override { return false; }
  std::vector<TBindCompDesignExpression> GetExpressions(TContainedBindComponent*,
                                                        TBindCompDesignerExpressionTypes& Types) override {
    Types = {1};
    // A counted reference instead of a bare this: each copy of the two operations holds the
    // designer, whatever happens to its registration.
    const ComPtr<TNamedDesigner> self(this);
    TBindCompDesignExpression expression;
    expression.Name = u"Format";
    expression.ExecuteControl = [self](const String&, const String& Text, const skarrow::TValueCallback& Callback) {
      // The name goes in front so the value tells which designer answered: a designer named "list"
      // given "x" reports "list:x".
      Callback(skarrow::MakeValue(skarrow::TValue::From(self->name_ + u":" + Text)));
    };
    expression.SaveControl = [self](const String&, const String& Value) { self->saved_ = Value; };
    return {expression};
  }
  std::vector<TBindCompDesignExpressionCollection> GetExpressionCollections(TContainedBindComponent*) override {
    return {};
  }

 private:
  String name_;
  String saved_;
};

class TNamedFactory : public TImplements<TInterfacedObject, IBindCompFactory> {
 public:
  explicit TNamedFactory(String Name) : name_(std::move(Name)) {}
  bool Enabled(const ComPtr<skarrow::IBindCompFactoryContext>&) override { return true; }
  // The name comes back as the command text, which is how the enumeration tests tell factories
  // apart.
  String GetCommandText(const ComPtr<skarrow::IBindCompFactoryContext>&) override { return name_; }
  void Execute(const ComPtr<skarrow::IBindCompFactoryExecuteContext>&) override {}

 private:
  String name_;
};

ComPtr<IBindCompDesigner> Designer(const char16_t* Name) {
  return ComPtr<IBindCompDesigner>(new TNamedDesigner(Name));
}

// A missing designer becomes "(none)", so tables can expect it like any other answer. The null
// binding is fine here because TNamedDesigner ignores that argument.
String DescriptionFor(TContainedBindCompClass AClass) {
  const ComPtr<IBindCompDesigner> designer = skarrow::GetBindCompDesigner(AClass);
  return designer ? designer->GetDescription(nullptr) : String(u"(none)");
}

// The unit started as the package starts it, with the class library taking
// registrations without a palette icon; each test starts from nothing.
class BindCompDesignTest : public ::testing::Test {
 protected:
  void SetUp() override {
    pantil::RegisterNoIconProc = [](pantil::TComponentClasses) {};
    // CurrentGroup is global and some tests change it; without the restore in TearDown, later
    // tests would register under a leftover group.
    savedGroup_ = pantil::CurrentGroup;
    units_.emplace(PackageUnits(), "BindCompDesign");
  }
  void TearDown() override {
    units_.reset();
    // Unregistering a binding leaves its class known to the class library, so the classes are
    // taken out of it here, or the next test would still find them.
    pantil::UnRegisterClasses({&kCustomBindList, &kBindList, &kCustomBindListLink, &kBindListLink, &kBindExpression});
    pantil::RegisterNoIconProc = nullptr;
    pantil::CurrentGroup = savedGroup_;
  }

  // Category and class name of every call, in order.
  static std::vector<std::string> Enumerated() {
    std::vector<std::string> calls;
    // The address of calls doubles as the info pointer, so every enumeration also checks that it
    // arrives unchanged.
    skarrow::EnumRegisteredBindComponents(
        [&calls](const String& Category, TContainedBindCompClass AClass, void* Info) {
          EXPECT_EQ(Info, &calls);
          calls.push_back(StringToUtf8(Category) + "/" + AClass->ClassName);
        },
        &calls);
    return calls;
  }

  Integer savedGroup_ = 0;
  std::optional<::testing::TStartedUnits> units_;
};

TEST_F(BindCompDesignTest, DesignersAreFoundForTheClassFirstThenForTheLatestRegisteredBase) {
  struct Case {
    std::vector<std::pair<const pantil::TClassInfo*, const char16_t*>> registrations;
    const pantil::TClassInfo* asked;
    String answer;
  };
  // An exact match wins and keeps its first registration, as "first" does in the fourth row.
  // Failing that, the base registered last wins, not the nearest one: in the third row
  // TBindListLink gets "list" from TCustomBindList, although TCustomBindListLink is closer.
  const Case cases[] = {
      {{{&kCustomBindList, u"list"}, {&kCustomBindListLink, u"link"}}, &kBindListLink, u"link"},
      {{{&kCustomBindList, u"list"}, {&kCustomBindListLink, u"link"}}, &kBindList, u"list"},
      {{{&kCustomBindListLink, u"link"}, {&kCustomBindList, u"list"}}, &kBindListLink, u"list"},
      {{{&kBindList, u"first"}, {&kBindList, u"second"}}, &kBindList, u"first"},
      {{{&kCustomBindList, u"list"}}, &kBindExpression, u"(none)"},
      {{}, &kBindList, u"(none)"},
  };
  for (const Case& c : cases) {
    // Each row needs empty registries; otherwise a designer from an earlier row could answer, and
    // the last row could not expect "(none)".
    units_->Restart();
    for (const auto& [cls, name] : c.registrations) skarrow::RegisterBindCompDesigner(cls, Designer(name));
    EXPECT_EQ(DescriptionFor(c.asked), c.answer) << c.asked->ClassName << " after " << c.registrations.size();
  }
}

TEST_F(BindCompDesignTest, BoundComponentOptionsComeFromTheClassOrARegisteredBase) {
  EXPECT_TRUE(skarrow::GetBoundComponentOptions(&kEdit).Empty());
  // Asking before anything is registered gives an empty set and does not create the registry. The
  // pointer is null until a registration needs it, so code reading it directly must allow for
  // that.
  EXPECT_EQ(DataBoundComponents, nullptr);
  skarrow::RegisterBoundComponents({&kEdit}, {skarrow::dbcoptAddDataBindingsProperty});
  // TMaskEdit has no entry and gets TEdit's options through its parent, even though
  // dbcoptApplyToDescendents is not among them.
  EXPECT_EQ(skarrow::GetBoundComponentOptions(&kMaskEdit),
            (TBoundComponentOptions{skarrow::dbcoptAddDataBindingsProperty}));
  // Registering a class again replaces its options instead of adding to them: there is still one
  // entry, and the earlier option is gone.
  skarrow::RegisterBoundComponents({&kEdit}, {skarrow::dbcoptApplyToDescendents});
  EXPECT_EQ(DataBoundComponents->FDictionary.size(), 1u);
  EXPECT_EQ(skarrow::GetBoundComponentOptions(&kEdit), (TBoundComponentOptions{skarrow::dbcoptApplyToDescendents}));
  EXPECT_TRUE(skarrow::GetBoundComponentOptions(&kBindList).Empty());
}

TEST_F(BindCompDesignTest, CategoriesAndClassesEnumerateInRegistrationOrderUntilUnregistered) {
  // "Lists" and "LISTS" are one category: it keeps its first position and takes the latest
  // spelling. The call that opens it lists TBindList twice and both count, while the later call
  // adds just TBindListLink, since TBindList is already there.
  skarrow::RegisterBindComponents(u"Lists", {&kBindList, &kBindList});
  skarrow::RegisterBindComponents(u"Expressions", {&kBindExpression});
  skarrow::RegisterBindComponents(u"LISTS", {&kBindList, &kBindListLink});
  EXPECT_EQ(Enumerated(), (std::vector<std::string>{"LISTS/TBindList", "LISTS/TBindList", "LISTS/TBindListLink",
                                                    "Expressions/TBindExpression"}));
  EXPECT_EQ(&pantil::FindClass("TBindListLink"), &kBindListLink);

  skarrow::UnRegisterBindComponents({&kBindList});
  skarrow::RegisterBindComponents(u"Lists", {&kBindList});
  // Four records are held while the enumeration below calls for two, so the record count does not
  // tell how many classes are registered. Enumerating does not trim them either. The class
  // registered again comes last, behind TBindListLink.
  EXPECT_EQ(DataBindingClasses[0].DataBindingRecords.size(), 4u);
  EXPECT_EQ(Enumerated(),
            (std::vector<std::string>{"Lists/TBindListLink", "Lists/TBindList", "Expressions/TBindExpression"}));
  EXPECT_EQ(DataBindingClasses[0].DataBindingRecords.size(), 4u);

  skarrow::UnRegisterBindComponents({&kBindExpression});
  EXPECT_EQ(Enumerated(), (std::vector<std::string>{"Lists/TBindListLink", "Lists/TBindList"}));
  // An emptied category keeps its place and name and simply produces no calls. The class itself
  // stays registered with the class library.
  ASSERT_EQ(DataBindingClasses.size(), 2u);
  EXPECT_TRUE(DataBindingClasses[1].DataBindingRecords.empty());
  EXPECT_EQ(DataBindingClasses[1].Category, u"Expressions");
  EXPECT_NE(pantil::GetClass("TBindExpression"), nullptr);
}

// A callback may register and unregister: an enumeration calls for what was
// registered when it began (a binding class only while still registered at
// its turn), and the new registrations are there for the next one.
TEST_F(BindCompDesignTest, RegisteringFromInsideAnEnumerationTakesEffectAfterIt) {
  skarrow::RegisterBindComponents(u"Lists", {&kBindList, &kBindListLink});
  std::vector<std::string> calls;
  skarrow::EnumRegisteredBindComponents(
      [&calls](const String& Category, TContainedBindCompClass AClass, void*) {
        calls.push_back(StringToUtf8(Category) + "/" + AClass->ClassName);
        // TBindListLink was there when the enumeration began but is gone before its turn, so it is
        // skipped. The additions, one to the category being walked and twenty new categories, make
        // the registry grow under the loop, which a walk holding references into it might not
        // survive.
        skarrow::UnRegisterBindComponents({&kBindListLink});
        skarrow::RegisterBindComponents(Category, {&kCustomBindListLink});
        for (Integer i = 0; i < 20; ++i) skarrow::RegisterBindComponents(u"More" + IntToStr(i), {&kBindExpression});
      },
      nullptr);
  EXPECT_EQ(calls, std::vector<std::string>{"Lists/TBindList"});
  // Lists now holds TBindList and TCustomBindListLink, and each of the twenty new categories holds
  // one TBindExpression.
  EXPECT_EQ(Enumerated().size(), 2u + 20u);

  for (const char16_t* name : {u"first", u"second"})
    skarrow::RegisterBindCompFactory(ComPtr<IBindCompFactory>(new TNamedFactory(name)));
  std::vector<String> texts;
  skarrow::EnumRegisteredBindCompFactories(
      [&texts](const ComPtr<IBindCompFactory>& Factory, void*) {
        texts.push_back(Factory->GetCommandText(nullptr));
        for (Integer i = 0; i < 20; ++i)
          skarrow::RegisterBindCompFactory(ComPtr<IBindCompFactory>(new TNamedFactory(u"more")));
      },
      nullptr);
  EXPECT_EQ(texts, (std::vector<String>{u"first", u"second"}));
  // The callback ran for the two original factories alone and added twenty each time: 2 + 2 * 20 =
  // 42.
  EXPECT_EQ(DataBindingFactories->FList.size(), 2u + 2u * 20u);
}

// Class references name any class: only bindings are registered and made as
// bindings, and a refused registration registers none of its classes.
TEST_F(BindCompDesignTest, OnlyBindingClassesAreRegisteredAndCreated) {
  // The valid class stands before the invalid one on purpose: the empty enumeration then shows
  // that the whole list is checked before anything is added.
  EXPECT_THROW(skarrow::RegisterBindComponents(u"Lists", {&kBindList, &kEdit}), EInvalidCast);
  EXPECT_TRUE(Enumerated().empty());

  TBindingsList owner(nullptr);
  EXPECT_THROW(skarrow::CreateBindComponent(&owner, &kEdit), EInvalidCast);
  // TFalseBinding descends from a binding class by its record, so only the object its creator
  // makes gives it away. The owner's count of 0 shows that this object is not left behind.
  EXPECT_THROW(skarrow::CreateBindComponent(&owner, &kFalseBinding), EInvalidCast);
  EXPECT_EQ(owner.ComponentCount(), 0);
  EXPECT_NE(dynamic_cast<TListBinding*>(skarrow::CreateBindComponent(&owner, &kBindList)), nullptr);
}

TEST_F(BindCompDesignTest, AGroupThatChangesTakesItsFactoriesDesignersAndBoundClassesAlong) {
  // A group change can arrive before anything is registered, when registries such as
  // DataBoundComponents are still null.
  pantil::GroupChanged(3);
  pantil::CurrentGroup = 3;
  skarrow::RegisterBindCompDesigner(&kCustomBindList, Designer(u"three"));
  skarrow::RegisterBoundComponents({&kEdit}, {skarrow::dbcoptAddDataBindingsProperty});
  // A null factory is enough, because just the number of entries and their group are looked at.
  skarrow::RegisterBindCompFactory(nullptr);
  skarrow::RegisterBindComponents(u"Lists", {&kBindList});
  pantil::CurrentGroup = 4;
  skarrow::RegisterBindCompDesigner(&kBindList, Designer(u"four"));
  skarrow::RegisterBoundComponents({&kMaskEdit}, {skarrow::dbcoptApplyToDescendents});
  skarrow::RegisterBindCompFactory(nullptr);

  // Nothing was registered under group 5, so both factories stay.
  pantil::GroupChanged(5);
  EXPECT_EQ(DataBindingFactories->FList.size(), 2u);
  pantil::GroupChanged(3);
  // TBindListLink had its designer only through TCustomBindList, registered under group 3. The one
  // from group 4 belongs to TBindList, which is not among its bases.
  EXPECT_EQ(DescriptionFor(&kBindListLink), u"(none)");
  EXPECT_EQ(DescriptionFor(&kBindList), u"four");
  EXPECT_TRUE(skarrow::GetBoundComponentOptions(&kEdit).Empty());
  EXPECT_EQ(skarrow::GetBoundComponentOptions(&kMaskEdit), (TBoundComponentOptions{skarrow::dbcoptApplyToDescendents}));
  ASSERT_EQ(DataBindingFactories->FList.size(), 1u);
  EXPECT_EQ(DataBindingFactories->FList[0]->FGroup, 4);
  // Binding classes are not tied to a group: TBindList was registered under group 3 and is still
  // enumerated.
  EXPECT_EQ(Enumerated(), std::vector<std::string>{"Lists/TBindList"});
}

TEST_F(BindCompDesignTest, ExpressionRecordsOutliveTheirDesignersRegistrationAndThePackage) {
  pantil::CurrentGroup = 9;
  skarrow::RegisterBindCompDesigner(&kBindList, Designer(u"list"));
  TBindingsList list(nullptr);
  TContainedBindComponent* binding = skarrow::CreateBindComponent(&list, &kBindList);
  ASSERT_NE(binding, nullptr);
  EXPECT_EQ(binding->Owner(), &list);
  // Creating a binding makes the list its owner but does not enter it in the list's bindings.
  EXPECT_EQ(binding->BindingsList(), nullptr);
  TBindCompDesignerExpressionTypes types;
  std::vector<TBindCompDesignExpression> records =
      skarrow::GetBindCompDesigner(&kBindList)->GetExpressions(binding, types);
  EXPECT_EQ(types, TBindCompDesignerExpressionTypes{1});

  // The binding, the designer's registration and then the registries go in turn. After that the
  // records alone keep the designer, and the calls below run on it.
  delete binding;
  pantil::GroupChanged(9);
  EXPECT_EQ(skarrow::GetBindCompDesigner(&kBindList), nullptr);
  units_->Restart();

  String reported;
  records[0].ExecuteControl(
      u"Format", u"x", [&reported](const ComPtr<skarrow::IValue>& Value) { reported = Value->GetValue().AsString(); });
  records[0].SaveControl(u"Format", u"y");
  EXPECT_EQ(reported, u"list:x");
  // TNamedDesigner sets no source operation, so the function is empty and a caller has to test it
  // before calling.
  EXPECT_FALSE(records[0].ExecuteSource);
}

TEST_F(BindCompDesignTest, FactoriesAreEnumeratedInRegistrationOrderWithTheInfoPassedThrough) {
  int calls = 0;
  skarrow::EnumRegisteredBindCompFactories([&calls](const ComPtr<IBindCompFactory>&, void*) { ++calls; }, nullptr);
  EXPECT_EQ(calls, 0);
  for (const char16_t* name : {u"Link", u"List", u"Expression"})
    skarrow::RegisterBindCompFactory(ComPtr<IBindCompFactory>(new TNamedFactory(name)));
  std::vector<String> texts;
  skarrow::EnumRegisteredBindCompFactories(
      [&texts](const ComPtr<IBindCompFactory>& Factory, void* Info) {
        EXPECT_EQ(Info, &texts);
        texts.push_back(Factory->GetCommandText(nullptr));
      },
      &texts);
  EXPECT_EQ(texts, (std::vector<String>{u"Link", u"List", u"Expression"}));

  // A callback that raises leaves the registry as it was.
  EXPECT_THROW(skarrow::EnumRegisteredBindCompFactories(
                   [](const ComPtr<IBindCompFactory>&, void*) { throw EAbort(u"stop"); }, nullptr),
               EAbort);
  EXPECT_EQ(DataBindingFactories->FList.size(), 3u);
}

TEST_F(BindCompDesignTest, AfterThePackageUnloadsTheHooksAreEmptyAndTheRegistriesGone) {
  // Start-ups are counted. The fixture made the first and this is the second, so the first
  // shutdown below leaves the hooks in place and the second clears them.
  InitializeBindCompDesign();
  skarrow::RegisterBindCompDesigner(&kBindList, Designer(u"list"));
  skarrow::RegisterBindComponents(u"Lists", {&kBindList});
  FinalizeBindCompDesign();
  EXPECT_NE(skarrow::GetBindCompDesignerProc, nullptr);
  FinalizeBindCompDesign();
  EXPECT_EQ(skarrow::GetBindCompDesignerProc, nullptr);
  EXPECT_EQ(skarrow::EnumRegisteredBindCompsProc, nullptr);
  EXPECT_EQ(DataBindingDesigners, nullptr);
  EXPECT_TRUE(DataBindingClasses.empty());
  // A group change after the shutdown finds no registries and has to pass without touching them.
  pantil::GroupChanged(0);
  InitializeBindCompDesign();
  EXPECT_TRUE(Enumerated().empty());

  // A shutdown that balances no start-up leaves the next start-up its hooks.
  FinalizeBindCompDesign();
  // The count is already 0 here and must stay there. If it fell to -1, the next start-up would
  // only bring it back to 0 and install no hooks. That start-up also leaves the unit running for
  // TearDown to stop.
  FinalizeBindCompDesign();
  InitializeBindCompDesign();
  EXPECT_NE(skarrow::GetBindCompDesignerProc, nullptr);
  EXPECT_NE(skarrow::CreateBindCompProc, nullptr);
}

}  // namespace
}  // namespace wirebench
