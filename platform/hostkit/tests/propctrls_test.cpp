/*
 * Binds option controls to registry-backed fields and checks that values travel both ways. A
 * control is given its set first and then a field name, which looks up the field and shows its
 * value. User input and text set by code go to the field, and field changes come back to the
 * control. Fields belong to one component and controls to a form, so either side can be destroyed
 * while the other lives.
 */
#include "platform/hostkit/core/propctrls.h"

#include <gtest/gtest.h>

#include <memory>

#include "platform/pantil/forms.h"
#include "testing/answerer.h"

namespace hostkit {
namespace {

using namespace pantil;

// Option fields in a module of their own, and a shown form for the controls.
class PropControlsTest : public ::testing::Test {
 protected:
  PropControlsTest() {
    set->SetName(u"Options");
    set->SetKeyPath(u"\\Software\\Test\\Options");
    flag = Add<TBooleanPropField>(u"Flag");
    size = Add<TIntegerPropField>(u"Size");
    size->SetRange(2, 128);
    size->SetDefault(8);
    // The numbers skip 3, so from the fourth entry on an item's position differs from its value:
    // position 3 stands for 4 and position 4 for 5.
    status = Add<TEnumPropField>(u"NewStatus");
    status->SetValues({u"Untranslated=0", u"Translated=1", u"AutoTranslated=2", u"NewlyTranslated=4", u"Hold=5",
                       u"DoNotTranslate=6"});
    file = Add<TStringPropField>(u"Filename");
    form->Show();
  }

  // The module owns the field, so the tests hold plain pointers and delete one only to see what
  // its control does.
  template <class T>
  T* Add(const String& valueName) {
    auto* field = new T(module.get());
    field->SetValueName(valueName);
    field->SetPropSet(set);
    return field;
  }
  // The form is both owner and parent, so the control is freed with it.
  template <class T>
  T* Control() {
    auto* control = new T(form.get());
    control->SetParent(form.get());
    return control;
  }

  // Members are built in this order and destroyed in reverse. The application scope must surround
  // the form, and module must exist before set is created in it. The form and its controls go
  // before the fields they are bound to.
  testing::ApplicationScope app;
  std::unique_ptr<TComponent> module = std::make_unique<TComponent>(nullptr);
  TRegistryPropSet* set = new TRegistryPropSet(module.get());
  TBooleanPropField* flag;
  TIntegerPropField* size;
  TEnumPropField* status;
  TStringPropField* file;
  std::unique_ptr<TForm> form = std::make_unique<TForm>(nullptr);
};

TEST_F(PropControlsTest, CheckBoxWritesItsFirstCheckedOrUncheckedText) {
  auto* box = Control<TPropCheckBox>();
  int clicks = 0;
  box->OnClick = [&](TObject*) { ++clicks; };
  box->SetPropSet(set);
  // The lower-case name finds the field Flag.
  box->SetPropName(u"flag");
  EXPECT_EQ(box->Field(), flag);
  EXPECT_FALSE(box->Checked());
  box->SimulateClick();
  EXPECT_TRUE(flag->Value());
  box->SimulateClick();
  EXPECT_FALSE(flag->Value());
  flag->SetValue(true);
  EXPECT_TRUE(box->Checked());
  // The two simulated clicks count, and so does the change that came from the field.
  EXPECT_EQ(clicks, 3);

  // Other texts bind check boxes to fields of other kinds.
  auto* text = Control<TPropCheckBox>();
  // Texts are separated by semicolons. The first is the one written, while the others are also
  // recognised without regard to case, so ja checks the box but checking it stores Y.
  text->SetValueChecked(u"Y;Ja");
  text->SetValueUnchecked(u"N");
  text->SetPropSet(set);
  text->SetPropName(u"Filename");
  text->SetChecked(true);
  EXPECT_EQ(file->Value(), u"Y");
  file->SetValue(u"ja");
  EXPECT_TRUE(text->Checked());
  file->SetValue(u"other");
  EXPECT_FALSE(text->Checked());
  EXPECT_THROW(text->SetPropName(u"Missing"), EPropertyError);
  // A failed lookup also ends the earlier binding to Filename.
  EXPECT_EQ(text->Field(), nullptr);
}

TEST_F(PropControlsTest, RadioGroupBindsByItemPosition) {
  auto* group = Control<TPropRadioGroup>();
  group->SetPropSet(set);
  group->SetPropName(u"NewStatus");
  // Items added after the binding show the value too.
  group->Items().SetText(u"未翻译(&U)\n已翻译(&T)\n自动翻译(&A)\n新翻译(&N)\n保留(&H)\n不翻译(&D)");
  EXPECT_EQ(group->ItemIndex(), 0);
  // Button 3 is the fourth entry, NewlyTranslated, whose value is 4.
  group->Buttons(3)->SimulateClick();
  EXPECT_EQ(status->Value(), 4);
  status->SetValue(5);
  EXPECT_EQ(group->ItemIndex(), 4);
  auto* wrong = Control<TPropRadioGroup>();
  wrong->SetPropSet(set);
  // Binding by position needs a field with listed values, so an integer field is refused and the
  // group stays unbound.
  EXPECT_THROW(wrong->SetPropName(u"Size"), EPropertyError);
  EXPECT_EQ(wrong->Field(), nullptr);
}

TEST_F(PropControlsTest, EnumComboBoxBindsByItemPosition) {
  auto* list = Control<TPropEnumComboBox>();
  EXPECT_EQ(list->Style(), csDropDownList);
  list->Items().SetText(u"未翻译\n已翻译\n自动翻译\n新翻译\n保留\n不翻译");
  list->SetPropSet(set);
  list->SetPropName(u"NewStatus");
  EXPECT_EQ(list->ItemIndex(), 0);
  // Item 4 is Hold with the value 5. In the other direction, the value 4 below selects item 3.
  list->SimulateSelect(4);
  EXPECT_EQ(status->Value(), 5);
  status->SetValue(4);
  EXPECT_EQ(list->ItemIndex(), 3);
  EXPECT_EQ(list->Text(), u"新翻译");
  auto* wrong = Control<TPropEnumComboBox>();
  wrong->SetPropSet(set);
  EXPECT_THROW(wrong->SetPropName(u"Size"), EPropertyError);
  EXPECT_EQ(wrong->Field(), nullptr);
}

TEST_F(PropControlsTest, EditStoresValidTextAndShowsTheValueWhenLeft) {
  auto* edit = Control<TPropEdit>();
  // A second edit is needed to take the focus away from the first.
  auto* other = Control<TPropEdit>();
  edit->SetPropSet(set);
  edit->SetPropName(u"Size");
  EXPECT_EQ(edit->Text(), u"8");
  form->SetActiveControl(edit);
  edit->SelectAll();
  // The key replaces the selected 8. The text 1 is below the minimum of 2, so the field keeps 8.
  // Then 16 is valid and stored, and 160 exceeds 128, so the field stays at 16 while the edit
  // shows what was typed. Leaving the edit brings back 16.
  edit->SimulateKeyPress(u'1');
  EXPECT_EQ(size->Value(), 8);
  edit->SimulateKeyPress(u'6');
  EXPECT_EQ(size->Value(), 16);
  edit->SimulateKeyPress(u'0');
  EXPECT_EQ(edit->Text(), u"160");
  form->SetActiveControl(other);
  EXPECT_EQ(edit->Text(), u"16");
  size->SetValue(42);
  EXPECT_EQ(edit->Text(), u"42");
}

TEST_F(PropControlsTest, HistoryComboBoxOffersTheListAndStoresItsText) {
  THistoryManager history(nullptr);
  history.GetHistoryList(u"hlFiles").SetText(u"b.tmx\na.tmx");
  file->SetValue(u"a.tmx");
  auto* box = Control<TPropHistoryComboBox>();
  box->SetPropSet(set);
  box->SetPropName(u"Filename");
  box->SetHistoryManager(&history);
  box->SetHistoryName(u"hlFiles");
  EXPECT_EQ(box->Items().Text(), u"b.tmx\r\na.tmx\r\n");
  EXPECT_EQ(box->Text(), u"a.tmx");
  // The text comes from the field, and the matching history entry, the second, is selected.
  EXPECT_EQ(box->ItemIndex(), 1);
  // Text set by code (a browse button) reaches the field as well.
  box->SetText(u"c.tmx");
  EXPECT_EQ(file->Value(), u"c.tmx");
  // The current text is put at the head of the history and must survive the refilling of the list.
  box->UpdateHistory();
  EXPECT_EQ(box->Items().Text(), u"c.tmx\r\nb.tmx\r\na.tmx\r\n");
  EXPECT_EQ(box->Text(), u"c.tmx");
  box->SimulateSelect(2);
  EXPECT_EQ(file->Value(), u"a.tmx");
}

TEST_F(PropControlsTest, ControlsOutliveTheirFieldsAndSets) {
  auto* box = Control<TPropCheckBox>();
  auto* edit = Control<TPropEdit>();
  box->SetPropSet(set);
  box->SetPropName(u"Flag");
  edit->SetPropSet(set);
  edit->SetPropName(u"Size");
  delete flag;
  EXPECT_EQ(box->Field(), nullptr);
  // Without its field the box still works as an ordinary check box.
  box->SimulateClick();
  EXPECT_TRUE(box->Checked());
  // This destroys the set and the fields left in it, and the edit has to drop its pointers to
  // both.
  module.reset();
  EXPECT_EQ(edit->PropSet(), nullptr);
  EXPECT_EQ(edit->Field(), nullptr);
  // Must not reach the destroyed field.
  edit->SetText(u"3");
}

}  // namespace
}  // namespace hostkit
