/*
 * Builds registry-backed settings and carries edits between option pages and their fields. The New
 * functions make a property set and attach typed fields to it, which a settings module then loads.
 * TDesignerAddInOptions puts its page's class name into the host's dialog and reports its own
 * destruction. The page base watches for OK and otherwise reloads the set, while TPropEnumComboBox
 * translates between list positions and enumeration values.
 */
#include "html/designer/options/optionsupport.h"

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
  // The separator is added here, so SubKey starts without a backslash.
  set->SetKeyPath(kHostRegistryKey + u"\\" + SubKey);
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
  // Range and default are both set before the caller loads the set, so a stored number outside the
  // range leaves the default standing.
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

TDesignerAddInOptions::TDesignerAddInOptions(TComponent* AOwner, const String& APageClassName)
    : hostkit::TAddInOptionsEx(AOwner), FPageClassName(APageClassName) {}

TDesignerAddInOptions::~TDesignerAddInOptions() {
  // The derived part is already destroyed at this point, so the host must not expect more than the
  // base module behind the pointer.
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

// The whole WParam is compared, so its high word, the notification code, must be 0, as it is for a
// button click. Once set, FAccepted stays set for the life of the page.
void TDesignerOptionsPage::PropertySheetBroadcast(TObject*, pantil::TMessage& Msg) {
  if (Msg.Msg == pantil::WM_COMMAND && Msg.WParam == static_cast<pantil::WPARAM>(pantil::IDOK)) FAccepted = true;
}

// The reload covers the whole set, not just the fields on this page. For a new user who types an
// indent size of 4 and cancels, the registry holds no value and the field returns to 2. A page
// without a set skips this.
void TDesignerOptionsPage::PropertySheetDestroy(TObject*) {
  if (!FAccepted && FPropSet) FPropSet->LoadPropValues();
}

TPropEnumComboBox::TPropEnumComboBox(TComponent* AOwner)
    : pantil::TComboBox(AOwner), link_(*this, [this](hostkit::TPropField& Field) {
        // The cast is unchecked, so the list may be bound to enumeration fields alone.
        SetItemIndex(static_cast<hostkit::TEnumPropField&>(Field).ValueIndex());
      }) {
  SetStyle(pantil::csDropDownList);
}

void TPropEnumComboBox::Change() {
  link_.Write([this](hostkit::TPropField& Field) {
    // With nothing selected the index is -1 and the field keeps its value. Choosing item 1 of the
    // tag case list stores Upper=1, which TagCase then returns as ncUpper.
    if (ItemIndex() >= 0) static_cast<hostkit::TEnumPropField&>(Field).SetValueIndex(ItemIndex());
  });
  pantil::TComboBox::Change();
}

// Passed on so that the link, too, hears when a component is removed.
void TPropEnumComboBox::Notification(TComponent* AComponent, TOperation Operation) {
  pantil::TComboBox::Notification(AComponent, Operation);
  link_.Notification(AComponent, Operation);
}

}  // namespace markdesk
