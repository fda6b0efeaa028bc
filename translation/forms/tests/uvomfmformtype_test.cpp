// The built-in form type: form files read into live forms as the viewer
// shows them, the adapters of a system whose code pages differ, and which
// properties of a design package's classes are localizable.
#include "translation/forms/uvomfmformtype.h"

#include <fstream>

#include "platform/hostkit/core/categories.h"
#include "platform/pantil/classes_registry.h"
#include "platform/pantil/stdclasses.h"
#include "testing/answerer.h"
#include "translation/forms/tests/uvoformnotes_fixture.h"
#include "translation/forms/uvomfmcommon.h"
#include "translation/manager/uvogridfonts.h"

namespace mfm160 {
namespace {

// RootProps is spliced between the root's own properties and its child objects, so each property
// in it needs the two-space indent and a closing "\r\n"; an empty string leaves a valid form.
std::string ToolWindowForm(const std::string& RootProps) {
  return "object Form1: TForm1\r\n  BorderStyle = bsToolWindow\r\n  ClientHeight = 100\r\n  ClientWidth = 200\r\n" +
         RootProps +
         "  object Button1: TButton\r\n    Caption = 'OK'\r\n  end\r\n"
         "  object Shape1: TShape\r\n  end\r\n"
         "end\r\n";
}

class DesignerFormTest : public FormNotesTest {
 protected:
  DesignerFormTest() = default;
  explicit DesignerFormTest(const ::testing::PinnedSettings::Values& Settings) : FormNotesTest(Settings) {}

  // The stream is a temporary that is destroyed at the end of its statement, so the text is
  // flushed and the file closed before LoadFormFile reads it. A second call in the same test
  // overwrites Unit1.mfm. ALCID selects the language whose grid font may be applied; 0 names none.
  ComPtr<TUVODesignerForm> Load(const std::string& Text, bool Original, win::LCID ALCID = 0) {
    const String file = dir_.File(u"Unit1.mfm");
    std::ofstream(StringToUtf8(file), std::ios::binary) << Text;
    const auto form = MakeInterfaced<TUVODesignerForm>(!Original);
    form->LoadFormFile(file, ALCID, Original);
    return form;
  }

  ::testing::ApplicationScope app_;
};

// Loads the same text once for each side, so that every difference between the two halves comes
// from the Original flag and not from the form.
TEST_F(DesignerFormTest, TheTranslatedFormGetsASizeableBorderAndTheDesignerTheOriginalNeither) {
  const auto xlat = Load(ToolWindowForm(""), false);
  THackForm& form = *xlat->Form();
  EXPECT_EQ(form.BorderStyle(), pantil::bsSizeable);
  // Works out to 108: the 100 of the file, 6 for the taller caption and 1 for each of the two
  // frame edges. The width has no caption share and grows only from 200 to 202. The original side
  // below keeps the 100.
  EXPECT_EQ(form.Height(), 100 + 22 - 16 + 2 * (4 - 3)) << "the caption and frame of a sizeable window";
  EXPECT_EQ(form.Width(), 200 + 2 * (4 - 3));
  EXPECT_TRUE(xlat->QueryDesigner());
  EXPECT_TRUE(xlat->QueryDesignerOptions());
  EXPECT_EQ(form.Tag(), 1);
  EXPECT_EQ(form.Name(), u"Form1");
  ASSERT_TRUE(form.FindComponent(u"Button1"));
  // typeid compares the exact dynamic class, so a button made as a derived class such as
  // THackButton would fail here. AdapterTest expects just that class under other settings.
  EXPECT_EQ(typeid(*form.FindComponent(u"Button1")), typeid(pantil::TButton)) << "the standard class";
  EXPECT_FALSE(form.FindComponent(u"Shape1")) << "a class nobody registered is passed over";

  const auto orig = Load(ToolWindowForm(""), true);
  EXPECT_EQ(orig->Form()->BorderStyle(), pantil::bsToolWindow);
  EXPECT_EQ(orig->Form()->Height(), 100);
  EXPECT_FALSE(orig->QueryDesigner());
  EXPECT_EQ(orig->Form()->Tag(), 0);
}

TEST_F(DesignerFormTest, AnMDIChildShowsAsANormalFormAndAParentFontGivesWayToTheGridFont) {
  // The font is entered for the same locale ID that Load gets below, and before the form is
  // loaded, since loading is what picks it up.
  uvobase::UVOGridFonts->Add(0x0407)->SetName(u"Consolas");
  struct Case {
    std::string RootProps;
    pantil::TFormStyle Style;
    const char16_t* FontName;
  };
  // The second case is the counterpart of the first: a style other than fsMDIChild is kept, and
  // with ParentFont = False the form's own Courier stays although a grid font exists for the
  // language.
  const Case cases[] = {
      {"  FormStyle = fsMDIChild\r\n  ParentFont = True\r\n", pantil::fsNormal, u"Consolas"},
      {"  FormStyle = fsStayOnTop\r\n  Font.Name = 'Courier'\r\n  ParentFont = False\r\n", pantil::fsStayOnTop,
       u"Courier"},
  };
  for (const Case& c : cases) {
    const auto form = Load(ToolWindowForm(c.RootProps), false, 0x0407);
    EXPECT_EQ(form->Form()->FormStyle(), c.Style) << c.RootProps;
    EXPECT_EQ(form->Form()->Font()->Name(), c.FontName) << c.RootProps;
    EXPECT_EQ(form->GetStayOnTop(), c.Style == pantil::fsStayOnTop);
  }
}

TEST_F(DesignerFormTest, ClosingAFormTellsTheViewerWhichOneItWas) {
  // Keeps the flags in the order they arrive, so the final comparison checks the number of
  // notifications as well as their sides.
  struct TClosed : uvobase::TUVOStubIDispatch<IUVODesignerFormNotifier> {
    void FormClosed(bool Original) override { Sides.push_back(Original); }
    std::vector<bool> Sides;
  };
  const auto closed = MakeInterfaced<TClosed>();
  for (const bool original : {true, false}) {
    const auto form = Load(ToolWindowForm(""), original);
    // The notifier has to be attached before Close, as the closing itself sends the message. One
    // notifier serves both forms and can tell them apart only by the flag.
    form->SetNotifier(closed);
    form->SetVisible(true);
    form->Form()->Close();
    EXPECT_FALSE(form->GetVisible());
  }
  // One entry for each form in closing order; a repeated notification would lengthen the list and
  // fail.
  EXPECT_EQ(closed->Sides, (std::vector<bool>{true, false}));
}

class AdapterTest : public DesignerFormTest {
 protected:
  AdapterTest() : DesignerFormTest(JapaneseThread()) {}
  // Static because it is called to make the base class's constructor argument, when no part of the
  // object has been constructed yet.
  static ::testing::PinnedSettings::Values JapaneseThread() {
    ::testing::PinnedSettings::Values values;
    values.ThreadLocale = 0x0411;
    return values;
  }
};

TEST_F(AdapterTest, WhenTheCodePagesDifferButtonsAreReadAsTheirAdapters) {
  const auto form = Load(ToolWindowForm(""), false);
  // The text and the lookup are those of the first test; only the pinned thread locale differs, so
  // it alone accounts for the change of class.
  const TComponent* button = form->Form()->FindComponent(u"Button1");
  ASSERT_TRUE(button);
  EXPECT_EQ(typeid(*button), typeid(THackButton));
  EXPECT_EQ(static_cast<const THackButton*>(button)->Caption(), u"OK");
}

// A component class of a design package, with a text, a number and a font.
class TTestWidget : public pantil::TWinControl {
 public:
  using TWinControl::TWinControl;
};
// Registered below with no properties of its own, so whatever is found for Caption on this class
// has to come from its parent.
class TTestWidgetEx : public TTestWidget {
 public:
  using TTestWidget::TTestWidget;
};

// Plays the part of a loaded design package. The class registry, the component list and the
// property categories outlive a test, so TearDown has to undo each registration made in SetUp.
class LocalizableTest : public FormNotesTest {
 protected:
  void SetUp() override {
    FormNotesTest::SetUp();
    pantil::TPropInfo font;
    font.Name = "Font";
    font.Kind = pantil::tkClass;
    font.TypeName = "TFont";
    pantil::TPropInfo caption;
    caption.Name = "Caption";
    caption.Kind = pantil::tkString;
    pantil::TPropInfo left;
    left.Name = "Left";
    // The returned class info becomes the parent of widgetEx, which is why the base class is
    // registered first.
    const pantil::TClassInfo& widget = pantil::RegisterClassInfo(
        typeid(TTestWidget),
        {"TTestWidget", &pantil::StandardClass<pantil::TWinControl>(), {font, caption, left}, nullptr});
    const pantil::TClassInfo& widgetEx =
        pantil::RegisterClassInfo(typeid(TTestWidgetEx), {"TTestWidgetEx", &widget, {}, nullptr});
    pantil::RegisterClasses({&widget, &widgetEx, &pantil::StandardClass<pantil::TFont>()});
    RegisteredComponents = std::make_unique<TStringList>(true);
    RegisteredComponents->AddObject(u"dclwidgets.qpl", new TRegisteredComponentClass(widget));
    RegisteredComponents->AddObject(u"dclwidgets.qpl", new TRegisteredComponentClass(widgetEx));
    // Caption is entered for TTestWidget alone, neither for the derived class nor for Left. Name
    // is entered under TFont, the class of the Font property, and not under the widget.
    hostkit::RegisterPropertyInCategory(hostkit::sLocalizableCategoryName, u"TTestWidget", u"Caption");
    hostkit::RegisterPropertyInCategory(hostkit::sLocalizableCategoryName, u"TFont", u"Name");
  }
  void TearDown() override {
    hostkit::UnregisterPropertiesOfClass(u"TTestWidget");
    hostkit::UnregisterPropertiesOfClass(u"TFont");
    RegisteredComponents.reset();
    for (const std::type_info* type : {&typeid(TTestWidget), &typeid(TTestWidgetEx)}) {
      // The class is taken out of the registry first, because UnRegisterClass needs the class info
      // that the next call removes. TFont is a standard class, so further down only its
      // registration is undone and its class info stays.
      pantil::UnRegisterClass(*pantil::GetClassInfo(*type));
      pantil::UnregisterClassInfo(*type);
    }
    pantil::UnRegisterClass(pantil::StandardClass<pantil::TFont>());
    FormNotesTest::TearDown();
  }
};

TEST_F(LocalizableTest, ADesignPackagesPropertiesAreLocalizableWhenTheHostsCategorySaysSo) {
  struct Case {
    const char16_t* ClassName;
    const char16_t* PropName;
    const char16_t* PropPath;
    bool Localizable;
  };
  // For a class-typed property the end of the path decides: Font with "Font.Name" leads to TFont
  // and Name, which is in the category, while "Font.Height" leads to TFont and Height, which is
  // not. A bare "Name" gives the same answer as the full path. Left is false for the widget but
  // true for TButton, since the answer for a class outside the component list is true.
  const Case cases[] = {
      {u"TTestWidget", u"Caption", u"O:Form1.O:Widget1.Caption", true},
      {u"TTestWidget", u"Left", u"O:Form1.O:Widget1.Left", false},
      {u"TTestWidgetEx", u"Caption", u"O:Form1.O:Widget1.Caption", true},
      // An object property asks about the sub-property in the object's class.
      {u"TTestWidget", u"Font", u"O:Form1.O:Widget1.Font.Name", true},
      {u"TTestWidget", u"Font", u"O:Form1.O:Widget1.Font.Height", false},
      {u"TTestWidget", u"Font", u"Name", true},
      // Classes no loaded package registered are never asked about.
      {u"TButton", u"Left", u"O:Form1.O:Button1.Left", true},
      {u"TNoSuchWidget", u"Left", u"O:Form1.O:X1.Left", true},
  };
  const auto formType = MakeInterfaced<TUVOFormType>();
  for (const Case& c : cases)
    EXPECT_EQ(formType->IsLocalizable(c.ClassName, c.PropName, c.PropPath), c.Localizable)
        << StringToUtf8(c.ClassName) << " " << StringToUtf8(c.PropPath);
}

}  // namespace
}  // namespace mfm160
