#include "html/designer/options/optionsupport.h"

#include "platform/pantil/controls_place.h"

namespace markdesk {

namespace {

template <class TField>
TField* NewField(hostkit::TRegistryPropSet* Set, const String& ValueName, const String& Label) {
  // Fields belong to the module that holds the set.
  auto* field = new TField(Set->Owner());
  field->SetValueName(ValueName);
  field->SetDisplayLabel(Label);
  field->SetPropSet(Set);
  return field;
}

}  // namespace

hostkit::TRegistryPropSet* NewPropSet(TComponent* Owner, const String& Name, const String& SubKey) {
  auto* set = new hostkit::TRegistryPropSet(Owner);
  set->SetName(Name);
  set->SetKeyPath(hostkit::kHostRegistryKey + u"\\" + SubKey);
  return set;
}

hostkit::TBooleanPropField* NewBooleanField(hostkit::TRegistryPropSet* Set, const String& ValueName, bool Default,
                                            const String& Label) {
  auto* field = NewField<hostkit::TBooleanPropField>(Set, ValueName, Label);
  field->SetDefault(Default);
  return field;
}

hostkit::TIntegerPropField* NewIntegerField(hostkit::TRegistryPropSet* Set, const String& ValueName, Integer Default,
                                            const String& Label, Integer MinValue, Integer MaxValue) {
  auto* field = NewField<hostkit::TIntegerPropField>(Set, ValueName, Label);
  field->SetRange(MinValue, MaxValue);
  field->SetDefault(Default);
  return field;
}

hostkit::TStringPropField* NewStringField(hostkit::TRegistryPropSet* Set, const String& ValueName,
                                          const String& Default, const String& Label) {
  auto* field = NewField<hostkit::TStringPropField>(Set, ValueName, Label);
  field->SetDefault(Default);
  return field;
}

hostkit::TEnumPropField* NewEnumField(hostkit::TRegistryPropSet* Set, const String& ValueName,
                                      const std::vector<String>& Values, Integer Default, const String& Label) {
  auto* field = NewField<hostkit::TEnumPropField>(Set, ValueName, Label);
  field->SetValues(Values);
  field->SetDefault(Default);
  return field;
}

hostkit::TPropEnumComboBox* NewEnumList(TComponent* Owner, pantil::TWinControl* Parent, const String& Name,
                                        std::initializer_list<String> Items, hostkit::TRegistryPropSet* Set,
                                        const String& ValueName, const pantil::TRect& Rect) {
  auto* list = pantil::Place<hostkit::TPropEnumComboBox>(Owner, Parent, Name, Rect);
  // Filled before it is bound, so that it shows the field's value.
  for (const String& item : Items) list->Items().Add(item);
  list->SetPropSet(Set);
  list->SetPropName(ValueName);
  return list;
}

TDesignerAddInOptions::TDesignerAddInOptions(TComponent* AOwner, const String& APageClassName)
    : hostkit::TAddInOptionsEx(AOwner), FPageClassName(APageClassName) {}

TDesignerAddInOptions::~TDesignerAddInOptions() {
  DataModuleDestroy(this);
}

void TDesignerAddInOptions::CustomizeDialog(TStrings& PropertySheets, hostkit::TEnvironmentOptionsDialog&) {
  PropertySheets.Add(FPageClassName);
}

void TDesignerAddInOptions::DataModuleDestroy(TObject*) {
  hostkit::EnvironmentOptions().AddInDestroyed(this);
}

// The pages are laid out for 96 pixels per inch, which is what the screen
// has here, so no page needs scaling when it is made.
TDesignerOptionsPage::TDesignerOptionsPage(TComponent* AOwner, hostkit::TRegistryPropSet* APropSet)
    : hostkit::TPropertySheet(AOwner), FPropSet(APropSet) {}

void TDesignerOptionsPage::PropertySheetBroadcast(TObject*, pantil::TMessage& Msg) {
  if (Msg.Msg == pantil::WM_COMMAND && Msg.WParam == static_cast<pantil::WPARAM>(pantil::IDOK)) FAccepted = true;
}

void TDesignerOptionsPage::PropertySheetDestroy(TObject*) {
  if (!FAccepted && FPropSet) FPropSet->LoadPropValues();
}

}  // namespace markdesk
