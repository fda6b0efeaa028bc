// What the designer's two settings modules and their option pages share:
// typed fields made in one line each below the host's settings key, the
// module base that tells the host its page and reports its going, and the
// page base that forgets the edits of a cancelled dialog.
#pragma once

#include <initializer_list>
#include <vector>

#include "platform/hostkit/core/propctrls.h"
#include "platform/hostkit/ide/envoptions.h"

namespace markdesk {

using namespace rtl;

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

// A drop-down list of Items on Parent, bound to the enumeration field
// ValueName of Set: item i stands for the field's value number i.
hostkit::TPropEnumComboBox* NewEnumList(TComponent* Owner, pantil::TWinControl* Parent, const String& Name,
                                        std::initializer_list<String> Items, hostkit::TRegistryPropSet* Set,
                                        const String& ValueName, const pantil::TRect& Rect);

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

}  // namespace markdesk
