// The class registry with its groups, and what the type information of the
// standard classes tells: enumeration names, identifier converters, the
// stored-property test and properties set from text.
#include "platform/pantil/classes_registry.h"

#include <gtest/gtest.h>

#include "platform/pantil/forms.h"
#include "platform/pantil/stdclasses.h"
#include "platform/pantil/stdctrls.h"
#include "platform/pantil/typinfo.h"
#include "testing/answerer.h"

namespace pantil {
namespace {

// Stands for a control. Its class info in SetUp names the one of TWinControl as parent, so the
// registry puts it into the control group and not into the default one.
class TWidget : public TWinControl {
 public:
  using TWinControl::TWinControl;
};
class TGadget : public TComponent {
 public:
  using TComponent::TComponent;
};

// Gives each test fresh class info for both classes and takes it back afterwards, so that no
// registration reaches the next test.
class RegistryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    widget_ = &RegisterClassInfo(typeid(TWidget), {"TWidget", &StandardClass<TWinControl>(), {}, nullptr});
    gadget_ = &RegisterClassInfo(typeid(TGadget), {"TGadget", nullptr, {}, nullptr});
  }
  void TearDown() override {
    // The classes leave the registry first, while their class info is still registered. Either may
    // be out already, as TGadget is after the first test.
    UnRegisterClasses({widget_, gadget_});
    UnregisterClassInfo(typeid(TWidget));
    UnregisterClassInfo(typeid(TGadget));
  }
  const TClassInfo* widget_ = nullptr;
  const TClassInfo* gadget_ = nullptr;
};

TEST_F(RegistryTest, ControlsAreFoundOnlyWhileTheirGroupIsActive) {
  // Naming widget_ twice is allowed: a class that is registered again under its own name is no
  // clash.
  RegisterClasses({widget_, gadget_, widget_});
  EXPECT_EQ(GetClass("tgadget"), gadget_) << "the default group is always seen";
  EXPECT_EQ(GetClass("TWidget"), nullptr);
  // Activating a group returns the one active before, which is handed back below to restore the
  // state for later tests.
  const TClassInfo* previous = ActivateClassGroup(&ControlClassGroup());
  EXPECT_EQ(GetClass("TWIDGET"), widget_);
  EXPECT_EQ(ActivateClassGroup(previous), &ControlClassGroup());
  // For a class that isn't seen, FindClass throws where GetClass returns null.
  EXPECT_THROW(FindClass("TWidget"), EClassNotFound);

  // Another class under a taken name is refused; unregistering frees it.
  const TClassInfo other{"TGadget", nullptr, {}, nullptr};
  // The clash is found by comparing the class info objects, not their contents: other equals the
  // gadget's info field by field.
  EXPECT_THROW(RegisterClass(other), EFilerError);
  UnRegisterClass(*gadget_);
  EXPECT_EQ(GetClass("TGadget"), nullptr);
  RegisterClass(other);
  EXPECT_EQ(&FindClass("TGadget"), &other);
  // The registry holds the address of this local object, as the line before shows, so it must
  // leave before the test returns.
  UnRegisterClass(other);
}

TEST(TypeInfoTest, PropertiesAreSetFromTextAsTheirTypeReadsIt) {
  ::testing::ApplicationScope app;
  TForm form(nullptr);
  TButton& button = *new TButton(&form);
  const TClassInfo& info = StandardClass<TButton>();
  // GetPropInfo's result is dereferenced unchecked, so a name used here must be a property of
  // TButton.
  const auto set = [&](std::string_view Name, const String& Value) {
    SetPropValue(button, *GetPropInfo(info, Name), Value);
  };
  set("Caption", u"Gut");
  set("Left", u"40");
  set("Color", u"clRed");
  set("Cursor", u"crHandPoint");
  set("Default", u"true");
  set("Align", u"alClient");
  EXPECT_EQ(button.Caption(), u"Gut");
  EXPECT_EQ(button.Left(), 40);
  EXPECT_EQ(button.Color(), clRed);
  EXPECT_EQ(button.Cursor(), crHandPoint);
  EXPECT_TRUE(button.Default());
  EXPECT_EQ(button.Align(), alClient);
  // A failed number conversion and a failed property conversion raise different exceptions. An
  // unknown enumeration name and text for an object property such as Font both count as the
  // latter.
  EXPECT_THROW(set("Top", u"many"), EVariantTypeCastError);
  EXPECT_THROW(set("Align", u"alSomewhere"), EPropertyConvertError);
  EXPECT_THROW(set("Font", u"Arial"), EPropertyConvertError);

  const TPropInfo& align = *GetPropInfo(info, "Align");
  EXPECT_EQ(GetEnumName(align, 5), u"alClient");
  // A value past the last name gives an empty string and no exception, while names are looked up
  // below without regard to case.
  EXPECT_EQ(GetEnumName(align, 7), u"");
  EXPECT_EQ(GetEnumValue(align, u"ALTOP"), 1);
  String ident;
  // This must be an ASSERT, since the next line calls through the pointer it checks.
  ASSERT_TRUE(FindIntToIdent(*GetPropInfo(info, "Cursor")));
  EXPECT_TRUE((*FindIntToIdent(*GetPropInfo(info, "Cursor")))(crSizeWE, ident));
  EXPECT_EQ(ident, u"crSizeWE");
  EXPECT_FALSE(FindIdentToInt(*GetPropInfo(info, "Left"))) << "a plain number";

  // A form keeps its outer size in a file when it scrolls, else its client size.
  EXPECT_FALSE(IsStoredProp(form, "Width"));
  EXPECT_TRUE(IsStoredProp(form, "ClientWidth"));
  form.SetAutoScroll(true);
  EXPECT_TRUE(IsStoredProp(form, "Width"));
  EXPECT_FALSE(IsStoredProp(form, "ClientWidth"));
  // A name the class doesn't have counts as not stored and raises nothing.
  EXPECT_FALSE(IsStoredProp(form, "NoSuchProperty"));
}

}  // namespace
}  // namespace pantil
