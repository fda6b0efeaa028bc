// What the designer's two settings modules and their option pages share: the
// host's settings key their keys lie below, typed fields made in one line
// each, the module base that tells the host its page and reports its going,
// and a drop-down list bound to an enumeration field.
#pragma once

#include <vector>

#include "platform/hostkit/core/propctrls.h"
#include "platform/hostkit/ide/envoptions.h"
#include "platform/pantil/stdctrls_lists.h"

namespace markdesk {

using namespace rtl;

// The host's settings key under the current user.
inline const String kHostRegistryKey = u"\\Software\\Ondrelle\\KVW\\9.0";

// A registry property set of Owner at the host's key and below it SubKey.
hostkit::TRegistryPropSet* NewPropSet(TComponent* Owner, const String& Name, const String& SubKey);

hostkit::TBooleanPropField* NewBooleanField(hostkit::TRegistryPropSet* Set, const String& ValueName, bool Default,
                                            const String& Label);
// MinValue and MaxValue both 0: any number.
hostkit::TIntegerPropField* NewIntegerField(hostkit::TRegistryPropSet* Set, const String& ValueName, Integer Default,
                                            const String& Label, Integer MinValue = 0, Integer MaxValue = 0);
hostkit::TStringPropField* NewStringField(hostkit::TRegistryPropSet* Set, const String& ValueName,
                                          const String& Default, const String& Label);
// Values as "Name=Number" lines.
hostkit::TEnumPropField* NewEnumField(hostkit::TRegistryPropSet* Set, const String& ValueName,
                                      const std::vector<String>& Values, Integer Default, const String& Label);

// A settings module that shows one page: loads its sets when it is made,
// names its page to the dialog and tells the host's environment options
// when it goes.
class TDesignerAddInOptions : public hostkit::TAddInOptionsEx {
 public:
  TDesignerAddInOptions(TComponent* AOwner, const String& APageClassName);
  ~TDesignerAddInOptions() override;

  void CustomizeDialog(TStrings& PropertySheets, hostkit::TEnvironmentOptionsDialog& Dialog) override;
  // Tells the host's environment options that the module is gone.
  void DataModuleDestroy(TObject* Sender);

 private:
  String FPageClassName;
};

// A page whose controls write their set at once: when the dialog closes
// without OK, the set is read back from the registry, so the edits of a
// cancelled dialog are gone.
class TDesignerOptionsPage : public hostkit::TPropertySheet {
 public:
  TDesignerOptionsPage(TComponent* AOwner, hostkit::TRegistryPropSet* APropSet);

  void PropertySheetBroadcast(TObject* Sender, pantil::TMessage& Msg) override;
  void PropertySheetDestroy(TObject* Sender) override;

 protected:
  hostkit::TRegistryPropSet* FPropSet;

 private:
  bool FAccepted = false;
};

// A drop-down list bound to an enumeration field by position: item i stands
// for the field's value number i. Bind it once its items are filled.
class TPropEnumComboBox : public pantil::TComboBox {
 public:
  explicit TPropEnumComboBox(TComponent* AOwner);

  void SetPropSet(hostkit::TRegistryPropSet* Value) { link_.SetPropSet(Value); }
  void SetPropName(const String& Value) { link_.SetPropName(Value); }
  hostkit::TPropField* Field() const { return link_.Field(); }

 protected:
  // Writes the chosen item's value into the field, then runs OnChange.
  void Change() override;
  void Notification(TComponent* AComponent, TOperation Operation) override;

 private:
  hostkit::TPropFieldLink link_;
};

}  // namespace markdesk
