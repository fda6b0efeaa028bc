/*
 * Checks the dialogs in which a user ticks the binding methods and output converters that a
 * bindings list may use. The fixture registers a small known set with the global factories and
 * removes it after each test, while the list's collections hold the user's departures from the
 * defaults. A picker is given a collection, shows one row per registered entry, and writes the
 * ticks back when ApplyChanges is called. The remaining tests cover the select-all box and the
 * window sizes stored under the designer's key.
 */
#include "bindings/bindmethodpickers.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/pantil/stdclasses.h"
#include "platform/win/registry.h"
#include "testing/answerer.h"

namespace wirebench {
namespace {

using skarrow::TBindingMethodsFactory;
using skarrow::TValueRefConverterFactory;

const String kPickerKey = u"Software\\Kvw\\Designer";

// The engine's methods and converters as packages register them: one of
// every framework, one of the class library's controls, one disabled by
// default, one of another framework.
class BindMethodPickersTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const pantil::TClassInfo* control = &pantil::StandardClass<pantil::TControl>();
    // The fields are identifier, name, unit, default state, framework class and description. A
    // null class stands for every framework.
    TBindingMethodsFactory::RegisterMethod({u"Format", u"Format", u"Bind.Methods", true, nullptr, u"Formats text"});
    TBindingMethodsFactory::RegisterMethod({u"ToStr", u"ToStr", u"Bind.Methods", true, control, u""});
    TBindingMethodsFactory::RegisterMethod({u"Round", u"Round", u"Math.Methods", false, &glx_, u""});
    TValueRefConverterFactory::RegisterConverter(
        {u"IntToStr", u"Int to string", u"Bind.Converters", true, nullptr, u""});
  }
  // The factories are shared by the whole process, so entries left behind would show up as extra
  // rows in later tests.
  void TearDown() override {
    for (const char16_t* id : {u"Format", u"ToStr", u"Round"}) TBindingMethodsFactory::UnRegisterMethod(id);
    TValueRefConverterFactory::UnRegisterConverter(u"IntToStr");
  }

  // The rows: caption, unit, framework, check mark.
  static std::string Rows(const TBindArtifactsPicker& Picker) {
    std::string rows;
    for (Integer i = 0; i < Picker.ListView1->Items().Count(); ++i) {
      const pantil::TListItem* row = Picker.ListView1->Items()[i];
      rows += StringToUtf8(row->Caption() + u"," + row->SubItems().Strings(0) + u"," + row->SubItems().Strings(1)) +
              (row->Checked() ? ",on " : ",off ");
    }
    return rows;
  }
  // Lists the stored entries, not the rows. An entry whose State is true takes the method out, one
  // with false brings it in.
  static std::string Entries(const TBindArtifacts& Collection) {
    std::string entries;
    for (Integer i = 0; i < Collection.Count(); ++i)
      entries += StringToUtf8(Collection.Items(i)->ID) + (Collection.Items(i)->State ? "-out " : "-in ");
    return entries;
  }
  // Returns the first row with this caption, or null. The callers use the result unchecked, so the
  // caption must exist.
  static pantil::TListItem* Row(TBindArtifactsPicker& Picker, const String& Caption) {
    for (Integer i = 0; i < Picker.ListView1->Items().Count(); ++i)
      if (Picker.ListView1->Items()[i]->Caption() == Caption) return Picker.ListView1->Items()[i];
    return nullptr;
  }
  // The user clicks the row's check box.
  static void ClickCheck(TBindArtifactsPicker& Picker, const String& Caption) {
    const pantil::TRect bounds = Row(Picker, Caption)->DisplayRect(pantil::drBounds);
    Picker.ListView1->SimulateMouseDown(pantil::mbLeft, {}, bounds.Left + 2, bounds.Top + 2);
    Picker.ListView1->SimulateMouseUp(pantil::mbLeft, {}, bounds.Left + 2, bounds.Top + 2);
  }

  // A class known by its name alone, enough for the picker to show GLX as its framework. The
  // factory gets a pointer to it, and TearDown unregisters the method before this member is
  // destroyed.
  const pantil::TClassInfo glx_{"TGLXObject", nullptr, {}, nullptr};
  ::testing::ApplicationScope app_;
  skarrow::TBindingsList list_{nullptr};
};

TEST_F(BindMethodPickersTest, RowsShowEveryRegisteredMethodCheckedByTheCollectionOrItsDefault) {
  list_.Methods().Add();
  // An entry with no State set by hand. It is enough to turn Format off although its default is
  // on.
  static_cast<TBindArtifactItem*>(list_.Methods().Items(0))->ID = u"Format";
  TBindMethodsForm picker(nullptr);
  picker.SetBindArtifacts(list_.Methods());
  // Rows are sorted by caption, not by registration. Format is off through the collection, while
  // Round and ToStr show their defaults.
  EXPECT_EQ(Rows(picker), "Format,Bind.Methods,,off Round,Math.Methods,GLX,off ToStr,Bind.Methods,Pantil,on ");
  EXPECT_EQ(picker.Caption(), u"方法");
  // Loading the collection is no change, so OK stays disabled until the user clicks something.
  EXPECT_FALSE(picker.OKBtn->Enabled());

  // The hint of a row is its description, else its name.
  picker.ListView1->SetShowHint(true);
  // Format has a description. ToStr was registered with an empty one, so its name is shown
  // instead.
  for (const auto& [caption, hint] : {std::pair<String, String>{u"Format", u"Formats text"}, {u"ToStr", u"ToStr"}}) {
    const pantil::TRect bounds = Row(picker, caption)->DisplayRect(pantil::drBounds);
    const auto shown = picker.ListView1->SimulateHint({bounds.Left + 40, bounds.Top + 2});
    ASSERT_TRUE(shown.has_value());
    EXPECT_EQ(shown->HintStr, hint);
  }

  // The converters' picker names its rows by identifier.
  TBindOutputConvertersForm converters(nullptr);
  converters.SetBindArtifacts(list_.OutputConverters());
  // The name registered is "Int to string", yet the row shows the identifier.
  EXPECT_EQ(Rows(converters), "IntToStr,Bind.Converters,,on ");
  EXPECT_EQ(converters.HelpContext(), 16207);

  // An identifier twice in the collection: the picker cannot load it.
  list_.Methods().Add();
  static_cast<TBindArtifactItem*>(list_.Methods().Items(1))->ID = u"Format";
  TBindMethodsForm twice(nullptr);
  EXPECT_THROW(twice.SetBindArtifacts(list_.Methods()), EListError);
}

// The steps build on each other: every step opens a new picker on the collection as the previous
// step left it.
TEST_F(BindMethodPickersTest, ApplyingRecordsOnlyWhereTheChecksDepartFromTheDefaults) {
  struct Step {
    const char16_t* click;
    std::string entries;
  };
  // Format is on by default, Round off.
  const Step steps[] = {
      {u"Format", "Format-out "}, {u"Format", ""},         {u"Round", "Round-in "},
      {u"Round", "Round-out "},   {u"Round", "Round-in "},
  };
  // Unticking Format stores "out", and ticking it again drops the entry because the default
  // already says on. Round differs: once stored, its entry switches between in and out and stays
  // in the collection.
  for (const Step& step : steps) {
    TBindMethodsForm picker(nullptr);
    picker.SetBindArtifacts(list_.Methods());
    ClickCheck(picker, step.click);
    EXPECT_TRUE(picker.OKBtn->Enabled()) << "a change makes OK possible";
    // The collection is written here, not by the click.
    picker.ApplyChanges();
    EXPECT_EQ(Entries(list_.Methods()), step.entries) << StringToUtf8(step.click);
  }
}

TEST_F(BindMethodPickersTest, SelectAllClearsAMixOrAFullListAndChecksAnEmptyOne) {
  TBindMethodsForm picker(nullptr);
  picker.SetBindArtifacts(list_.Methods());
  const auto boxAfterUpdate = [&picker] {
    // The box takes its state from the rows when the action updates, so this must run before the
    // state is read.
    picker.ActionSelectAll->Update();
    return picker.CheckBoxSelectAll->State();
  };
  // Format and ToStr are on and Round is off, which makes a mix.
  EXPECT_EQ(boxAfterUpdate(), pantil::cbGrayed);
  // Ticks everything only when nothing is ticked. From a mix, as here, or from a full list it
  // clears all rows.
  picker.ActionSelectAll->Execute();
  EXPECT_EQ(Rows(picker).find(",on"), std::string::npos);
  EXPECT_EQ(boxAfterUpdate(), pantil::cbUnchecked);
  // Clicks the box itself this time, which must have the same effect as executing the action.
  picker.CheckBoxSelectAll->SimulateClick();
  EXPECT_EQ(Rows(picker).find(",off"), std::string::npos);
  EXPECT_EQ(boxAfterUpdate(), pantil::cbChecked);
  picker.ActionSelectAll->Execute();
  EXPECT_EQ(Rows(picker).find(",on"), std::string::npos);
  EXPECT_TRUE(picker.FModified);
}

TEST_F(BindMethodPickersTest, WindowSizesAreKeptPerUserUnderThePickersKey) {
  // No form is needed, as the pickers use this designer for its settings key.
  const ComPtr<hostkit::IDesigner> designer(new hostkit::TFormDesigner(nullptr, kPickerKey));
  {
    // The picker lives in its own block, so it has been closed and destroyed before the settings
    // are read.
    TBindOutputConvertersForm picker(nullptr);
    picker.SetDesigner(designer);
    picker.SetBindArtifacts(list_.OutputConverters());
    picker.SetWidth(500);
    picker.ListView1->Columns().Items(2)->SetWidth(140);
    ::testing::ModalAnswerer cancel({pantil::mrCancel});
    // The answer is Cancel, and the sizes are stored all the same.
    picker.ShowModal();
  }
  win::TRegistryIniFile settings(kPickerKey + u"\\Property Editors\\Output Converter Editor");
  EXPECT_EQ(settings.ReadInteger(u"TBindOutputConvertersForm", u"Width", 0), 500);
  TBindOutputConvertersForm again(nullptr);
  // Setting the designer restores the sizes, before any collection is given to the picker.
  again.SetDesigner(designer);
  EXPECT_EQ(again.Width(), 500);
  EXPECT_EQ(again.ListView1->Columns().Items(2)->Width(), 140);
  TBindMethodsForm methods(nullptr);
  methods.SetDesigner(designer);
  // The methods picker finds no width of 500, since that was stored under the converters' key.
  EXPECT_NE(methods.Width(), 500) << "each picker has its own key";
}

}  // namespace
}  // namespace wirebench
