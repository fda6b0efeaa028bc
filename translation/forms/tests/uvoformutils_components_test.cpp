/*
 * Tests how TUVOFormStream writes a live object's properties into a form and how it builds live
 * components out of one. Small test classes are described to the class registry by hand: Field
 * turns a data member into a property with accessors, and Factory supplies the function that
 * creates an instance. The fixture registers these descriptions before each test and removes them
 * afterwards. Each test loads form text, calls InsertRootProp or ReadComponent, and checks the
 * resulting text, objects or exception.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/pantil/controls.h"
#include "translation/forms/uvoformutils.h"

namespace mfm160 {
namespace {

using pantil::TClassInfo;
using pantil::TPropInfo;

// Persistent but no component, so it never appears as an object of its own in a form, only as
// dotted entries such as Font.Name of the panel that holds it.
class TTestFont : public TPersistent {
 public:
  String Name = u"Arial";
  Int64 Size = 8;
  bool Bold = false;
};

// Derives from TComponent and not from a control class, so it can own labels but cannot be their
// parent.
class TTestPanel : public TComponent {
 public:
  using TComponent::TComponent;
  String Caption;
  Int64 Tag = 0;
  double Ratio = 0;
  TTestFont Font;
};

class TTestBox : public pantil::TWinControl {
 public:
  using TWinControl::TWinControl;
};

class TTestLabel : public pantil::TControl {
 public:
  using TControl::TControl;
  String Caption;
};

// Adds nothing to its base. Its separate type lets a test see that a class was exchanged while
// reading.
class TFancyLabel : public TTestLabel {
 public:
  using TTestLabel::TTestLabel;
};

// Never created: it has no factory.
class TAbstractPanel : public TTestPanel {
 public:
  using TTestPanel::TTestPanel;
};

// Describes a data member as a property. The accessors capture the member pointer and cast the
// object to T without a check, so the result may be registered only for T or a class derived from
// it.
template <class T, class V>
TPropInfo Field(std::string Name, pantil::TTypeKind Kind, V T::*Member) {
  TPropInfo prop;
  prop.Name = std::move(Name);
  prop.Kind = Kind;
  prop.Get = [Member](TPersistent& Obj) -> Variant {
    const V& value = static_cast<T&>(Obj).*Member;
    // Integers and bools both leave as 64-bit integers. A true Bold becomes 1, which is also the
    // index of "True" in the EnumNames list set up by the fixture.
    if constexpr (std::is_same_v<V, String>)
      return Variant(value);
    else if constexpr (std::is_same_v<V, double>)
      return Variant::OfFloat(varDouble, value);
    else
      return Variant::OfInteger(varInt64, static_cast<Int64>(value));
  };
  prop.Set = [Member](TPersistent& Obj, const Variant& Value) {
    V& value = static_cast<T&>(Obj).*Member;
    if constexpr (std::is_same_v<V, String>)
      value = Value.AsString();
    else if constexpr (std::is_same_v<V, double>)
      value = Value.AsDouble();
    else
      value = static_cast<V>(Value.AsInt64());
  };
  return prop;
}

template <class T>
std::function<TComponent*(TComponent*)> Factory() {
  // A component made with a null Owner belongs to the caller, who has to delete it.
  return [](TComponent* Owner) -> TComponent* { return new T(Owner); };
}

// Registers the test classes for one test.
class FormComponentsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    TPropInfo bold = Field("Bold", pantil::tkEnumeration, &TTestFont::Bold);
    bold.EnumNames = {"False", "True"};
    pantil::RegisterClassInfo(typeid(TTestFont), {"TTestFont",
                                                  nullptr,
                                                  {Field("Name", pantil::tkString, &TTestFont::Name),
                                                   Field("Size", pantil::tkInteger, &TTestFont::Size), bold},
                                                  nullptr});
    TPropInfo font;
    font.Name = "Font";
    font.Kind = pantil::tkClass;
    // Returns the address of the font inside the panel, so entries such as Font.Name are written
    // straight into the panel. No separate font is created or freed.
    font.GetObject = [](TPersistent& Obj) -> TPersistent* { return &static_cast<TTestPanel&>(Obj).Font; };
    // Has neither Get nor Set. Writing the panel's properties leaves it out, and the OnClick entry
    // of a form is passed over on reading.
    TPropInfo onClick;
    onClick.Name = "OnClick";
    onClick.Kind = pantil::tkMethod;
    // The returned description is kept by reference because the derived class names it as its
    // parent, so the base has to be registered first. The label classes below follow the same
    // order.
    const TClassInfo& panel = pantil::RegisterClassInfo(
        typeid(TTestPanel),
        {"TTestPanel",
         nullptr,
         {Field("Caption", pantil::tkString, &TTestPanel::Caption), Field("Tag", pantil::tkInteger, &TTestPanel::Tag),
          Field("Ratio", pantil::tkFloat, &TTestPanel::Ratio), font, onClick},
         Factory<TTestPanel>()});
    // The null factory makes the class known by name but impossible to create, which is a
    // different case from a name that was never registered.
    pantil::RegisterClassInfo(typeid(TAbstractPanel), {"TAbstractPanel", &panel, {}, nullptr});
    pantil::RegisterClassInfo(typeid(TTestBox), {"TTestBox", nullptr, {}, Factory<TTestBox>()});
    const TClassInfo& label = pantil::RegisterClassInfo(
        typeid(TTestLabel),
        {"TTestLabel", nullptr, {Field("Caption", pantil::tkString, &TTestLabel::Caption)}, Factory<TTestLabel>()});
    fancy_ = &pantil::RegisterClassInfo(typeid(TFancyLabel), {"TFancyLabel", &label, {}, Factory<TFancyLabel>()});
  }
  void TearDown() override {
    // The registry is shared by the whole process, so what SetUp added is taken out again, type by
    // type. A class added there needs an entry here too.
    for (const std::type_info* type : {&typeid(TTestFont), &typeid(TTestPanel), &typeid(TAbstractPanel),
                                       &typeid(TTestBox), &typeid(TTestLabel), &typeid(TFancyLabel)})
      pantil::UnregisterClassInfo(*type);
  }

  static void Load(TUVOFormStream& Form, const std::string& Text) {
    TStringStream text(Text);
    Form.LoadFromStream(text);
  }
  static std::string AsText(TUVOFormStream& Form) {
    TStringStream out;
    Form.SaveToStream(out, fsText);
    return out.DataString();
  }

  // Set by SetUp to the registered description of TFancyLabel, for a handler to hand out in place
  // of TTestLabel.
  const TClassInfo* fancy_ = nullptr;
};

TEST_F(FormComponentsTest, InsertRootPropWritesAnObjectsPropertiesUnderAPath) {
  TUVOFormStream form(0x0409);
  Load(form, "object Form1: TForm1\r\n  Caption = 'x'\r\nend\r\n");
  TTestFont font;
  font.Name = u"Tahoma";
  font.Size = 300;
  font.Bold = true;
  // The path goes in front of each property name, and the new entries land before the Caption
  // already there, in the order in which the class lists them.
  form.InsertRootProp(font, u"Font");
  EXPECT_EQ(AsText(form),
            "object Form1: TForm1\r\n"
            "  Font.Name = 'Tahoma'\r\n"
            "  Font.Size = 300\r\n"
            "  Font.Bold = True\r\n"
            "  Caption = 'x'\r\n"
            "end\r\n");
  // The font holds a 64-bit 300, but the form stores integers in the smallest size that fits, so
  // it reads back as a Smallint. The name is found whatever its case.
  EXPECT_EQ(form.GetRootProp(u"font.size"), Variant::OfInteger(varSmallint, 300));

  Load(form, "object Form1: TForm1\r\nend\r\n");
  TTestPanel panel(nullptr);
  panel.Font.Size = 9;
  // The panel's own names stand without a prefix, and its font adds one for its three entries.
  // Values nobody changed, such as Tag = 0, are written as well.
  form.InsertRootProp(panel, u"");
  EXPECT_EQ(AsText(form),
            "object Form1: TForm1\r\n"
            "  Caption = ''\r\n"
            "  Tag = 0\r\n"
            "  Ratio = 0.0\r\n"
            "  Font.Name = 'Arial'\r\n"
            "  Font.Size = 9\r\n"
            "  Font.Bold = False\r\n"
            "end\r\n");
}

// Mixes readable entries with a value of the wrong type, an unknown subproperty, an unknown list
// and an object of an unregistered class. Something readable follows each of them, so a reader
// that skipped too much or too little would miss it.
const std::string kPanel =
    "object Form1: TTestPanel\r\n"
    "  Tag = 'not a number'\r\n"
    "  Caption = 'Hello'\r\n"
    "  Tag = 5\r\n"
    "  Ratio = 1.5\r\n"
    "  Font.Name = 'Tahoma'\r\n"
    "  Font.Bold = True\r\n"
    "  Font.Colour = 3\r\n"
    "  OnClick = Form1Click\r\n"
    "  Unknown = (\r\n"
    "    1\r\n"
    "    2)\r\n"
    "  object Box: TTestBox\r\n"
    "    object Label1: TTestLabel\r\n"
    "      Caption = 'In box'\r\n"
    "    end\r\n"
    "  end\r\n"
    "  object Ghost: TNoSuchClass\r\n"
    "    Caption = 'skipped'\r\n"
    "    object Inner: TTestLabel\r\n"
    "    end\r\n"
    "  end\r\n"
    "  object Label2: TTestLabel\r\n"
    "    Caption = 'After'\r\n"
    "  end\r\n"
    "end\r\n";

TEST_F(FormComponentsTest, ReadComponentPassesOverWhatItCannotRead) {
  TUVOFormStream form(0x0409);
  Load(form, kPanel);
  // Given no instance, the reader creates the root from its class name, and the caller owns the
  // result.
  const std::unique_ptr<TComponent> root(form.ReadComponent(nullptr));
  auto* panel = dynamic_cast<TTestPanel*>(root.get());
  ASSERT_NE(panel, nullptr);
  EXPECT_EQ(panel->Name(), u"Form1");
  EXPECT_EQ(panel->Caption, u"Hello");
  // The first Tag entry holds text that is no integer and is passed over; the second one sets 5.
  EXPECT_EQ(panel->Tag, 5);
  EXPECT_EQ(panel->Ratio, 1.5);
  EXPECT_EQ(panel->Font.Name, u"Tahoma");
  EXPECT_TRUE(panel->Font.Bold);
  // The root owns Box, Label1 and Label2, although Label1 is nested in Box: nesting decides the
  // parent, not the owner. Ghost is skipped together with its child Inner.
  EXPECT_EQ(panel->ComponentCount(), 3);
  auto* box = dynamic_cast<TTestBox*>(panel->FindComponent(u"Box"));
  auto* label1 = dynamic_cast<TTestLabel*>(panel->FindComponent(u"Label1"));
  auto* label2 = dynamic_cast<TTestLabel*>(panel->FindComponent(u"Label2"));
  ASSERT_TRUE(box && label1 && label2);
  EXPECT_EQ(label1->Parent(), box);
  EXPECT_EQ(label1->Caption, u"In box");
  EXPECT_EQ(label2->Parent(), nullptr) << "a panel that is no control holds no controls";
  EXPECT_EQ(label2->Caption, u"After");
  EXPECT_EQ(panel->FindComponent(u"Inner"), nullptr);
}

TEST_F(FormComponentsTest, ReadComponentFillsTheGivenInstanceAndAsksForClasses) {
  TUVOFormStream form(0x0409);
  Load(form, kPanel);
  TTestPanel panel(nullptr);
  // Called with the class name found in the form. Setting Class makes the reader create that class
  // instead, here TFancyLabel for each TTestLabel.
  form.OnFindComponentClass = [this](pantil::TReader&, const String& ClassName, const TClassInfo*& Class) {
    if (ClassName == u"TTestLabel") Class = fancy_;
  };
  EXPECT_EQ(form.ReadComponent(&panel), &panel);
  EXPECT_EQ(panel.Caption, u"Hello");
  EXPECT_NE(dynamic_cast<TFancyLabel*>(panel.FindComponent(u"Label2")), nullptr);
}

TEST_F(FormComponentsTest, ReadComponentGivesNilForAClassThatCannotBeCreated) {
  TUVOFormStream form(0x0409);
  Load(form, "object Form1: TAbstractPanel\r\n  Caption = 'x'\r\nend\r\n");
  EXPECT_EQ(form.ReadComponent(nullptr), nullptr);
  Load(form, "object Form1: TTestPanel\r\n  object P: TAbstractPanel\r\n  end\r\nend\r\n");
  TTestPanel panel(nullptr);
  // A registered child class without a factory fails the whole read, whereas Ghost, of an unknown
  // class, was merely skipped. The panel lives on the stack, so the failed read must not delete
  // it.
  EXPECT_EQ(form.ReadComponent(&panel), nullptr);
}

TEST_F(FormComponentsTest, ADamagedStreamRaisesAndLeavesNothingBehind) {
  TUVOFormStream form(0x0409);
  Load(form, kPanel);
  auto& stream = form.Stream();
  const std::string bytes(static_cast<const char*>(stream.Memory()), static_cast<std::size_t>(stream.Size()));
  // Keeps "In " of "In box", so the data ends inside a value, at a point where the root, Box and
  // Label1 have already been started.
  const std::string cut = bytes.substr(0, bytes.find("In box") + 3);
  TStringStream damaged(cut);
  // Loading takes the shortened data as it is; the error comes only when the components are read.
  form.LoadFromStream(damaged);
  EXPECT_THROW(form.ReadComponent(nullptr), EReadError);
}

}  // namespace
}  // namespace mfm160
