// Property-bound controls: class library controls that show one field of a
// registry property set and write the user's changes into it at once. A
// control is bound by naming its set (PropSet) and the field's value name
// (PropName); from then on it follows every change of the field, also
// those made by code or by loading the set.
#pragma once

#include <functional>

#include "platform/hostkit/core/history.h"
#include "platform/hostkit/core/propset.h"
#include "platform/pantil/extctrls.h"
#include "platform/pantil/stdctrls.h"

namespace hostkit {

using pantil::Char;

// The binding of one control to one field, shared by the bound controls.
class TPropFieldLink final : private IPropFieldObserver {
 public:
  // ShowValue makes the control show the field's value; it runs when the
  // binding is made and whenever the field changes, except while the
  // control itself writes the field.
  TPropFieldLink(TComponent& Control, std::function<void(TPropField& Field)> ShowValue);
  ~TPropFieldLink();
  TPropFieldLink(const TPropFieldLink&) = delete;
  TPropFieldLink& operator=(const TPropFieldLink&) = delete;

  TRegistryPropSet* PropSet() const { return propSet_; }
  // Binding to a name the set lacks raises EPropertyError.
  void SetPropSet(TRegistryPropSet* Value);
  const String& PropName() const { return propName_; }
  void SetPropName(const String& Value);
  // The bound field; null until both the set and a name are given.
  TPropField* Field() const { return field_; }

  // Runs Write on the field when one is bound and the control is not just
  // showing its value (its changes then are no user's).
  void Write(const std::function<void(TPropField& Field)>& Write);
  // Runs Action as the control showing a value: changes it makes are not
  // written back.
  void WhileShowing(const std::function<void()>& Action);
  // Shows the field's value again, when one is bound.
  void ShowField();
  // The control's Notification passes on here: a freed set or field
  // unbinds.
  void Notification(TComponent* AComponent, rtl::TOperation Operation);

 private:
  void Bind();
  void Unbind();
  void FieldChanged(TPropField& Field) override;

  TComponent& control_;
  std::function<void(TPropField& Field)> showValue_;
  TRegistryPropSet* propSet_ = nullptr;
  String propName_;
  TPropField* field_ = nullptr;
  // The control is showing the field's value, or writing it.
  bool showing_ = false;
  bool writing_ = false;
};

// A check box that writes the first of ValueChecked's ";"-separated texts
// when ticked and the first of ValueUnchecked's when not; it shows ticked
// when the field's text is one of ValueChecked's (letter case ignored).
class TPropCheckBox : public pantil::TCheckBox {
 public:
  explicit TPropCheckBox(TComponent* AOwner);

  TRegistryPropSet* PropSet() const { return link_.PropSet(); }
  void SetPropSet(TRegistryPropSet* Value) { link_.SetPropSet(Value); }
  const String& PropName() const { return link_.PropName(); }
  void SetPropName(const String& Value) { link_.SetPropName(Value); }
  TPropField* Field() const { return link_.Field(); }

  // "True;Yes;1" and "False;No;0" unless set.
  const String& ValueChecked() const { return valueChecked_; }
  void SetValueChecked(const String& Value);
  const String& ValueUnchecked() const { return valueUnchecked_; }
  void SetValueUnchecked(const String& Value);

  // Writes the field, then runs OnClick.
  void Click() override;

 protected:
  void Notification(TComponent* AComponent, rtl::TOperation Operation) override;

 private:
  void ShowValue(TPropField& Field);

  String valueChecked_ = u"True;Yes;1";
  String valueUnchecked_ = u"False;No;0";
  TPropFieldLink link_;
};

// A radio group bound to an enumeration field by position: item i stands
// for the field's value number i, so the items' texts (which may be
// translated) never reach the registry. Binding to a field of another kind
// raises EPropertyError.
class TPropRadioGroup : public pantil::TRadioGroup {
 public:
  explicit TPropRadioGroup(TComponent* AOwner);

  TRegistryPropSet* PropSet() const { return link_.PropSet(); }
  void SetPropSet(TRegistryPropSet* Value) { link_.SetPropSet(Value); }
  const String& PropName() const { return link_.PropName(); }
  void SetPropName(const String& Value) { link_.SetPropName(Value); }
  TEnumPropField* Field() const { return static_cast<TEnumPropField*>(link_.Field()); }

  // Writes the chosen item's value into the field, then runs OnClick.
  void Click() override;

 protected:
  // Shows the field's value among the new items.
  void ItemsChanged() override;
  void Notification(TComponent* AComponent, rtl::TOperation Operation) override;

 private:
  void ShowValue(TPropField& Field);

  TPropFieldLink link_;
};

// A drop-down list bound to an enumeration field by position, as
// TPropRadioGroup: item i stands for the field's value number i. Bind it once
// its items are filled. Binding to a field of another kind raises
// EPropertyError.
class TPropEnumComboBox : public pantil::TComboBox {
 public:
  explicit TPropEnumComboBox(TComponent* AOwner);

  TRegistryPropSet* PropSet() const { return link_.PropSet(); }
  void SetPropSet(TRegistryPropSet* Value) { link_.SetPropSet(Value); }
  const String& PropName() const { return link_.PropName(); }
  void SetPropName(const String& Value) { link_.SetPropName(Value); }
  TEnumPropField* Field() const { return static_cast<TEnumPropField*>(link_.Field()); }

 protected:
  // Writes the chosen item's value into the field, then runs OnChange.
  void Change() override;
  void Notification(TComponent* AComponent, rtl::TOperation Operation) override;

 private:
  TPropFieldLink link_;
};

// An edit that writes its text into the field whenever the text is a valid
// value of it; text that is not (a number out of range, half typed) stays in
// the edit only, and leaving the edit shows the field's value again.
class TPropEdit : public pantil::TEdit {
 public:
  explicit TPropEdit(TComponent* AOwner);

  TRegistryPropSet* PropSet() const { return link_.PropSet(); }
  void SetPropSet(TRegistryPropSet* Value) { link_.SetPropSet(Value); }
  const String& PropName() const { return link_.PropName(); }
  void SetPropName(const String& Value) { link_.SetPropName(Value); }
  TPropField* Field() const { return link_.Field(); }

 protected:
  void Change() override;
  void DoExit() override;
  void Notification(TComponent* AComponent, rtl::TOperation Operation) override;

 private:
  TPropFieldLink link_;
};

// A combo box whose text is bound to a field, like TPropEdit (whoever
// changes the text), and whose items are a history list of a history
// manager, newest first.
class TPropHistoryComboBox : public pantil::TComboBox {
 public:
  explicit TPropHistoryComboBox(TComponent* AOwner);

  TRegistryPropSet* PropSet() const { return link_.PropSet(); }
  void SetPropSet(TRegistryPropSet* Value) { link_.SetPropSet(Value); }
  const String& PropName() const { return link_.PropName(); }
  void SetPropName(const String& Value) { link_.SetPropName(Value); }
  TPropField* Field() const { return link_.Field(); }

  // The list's entries become the items when both are set.
  TCustomHistoryManager* HistoryManager() const { return historyManager_; }
  void SetHistoryManager(TCustomHistoryManager* Value);
  const String& HistoryName() const { return historyName_; }
  void SetHistoryName(const String& Value);
  // Takes the items from the history list again, keeping the text.
  void RefreshHistory();
  // Makes the text the newest entry of the history list, then refreshes.
  void UpdateHistory();

 protected:
  void TextChanged() override;
  void DoExit() override;
  void Notification(TComponent* AComponent, rtl::TOperation Operation) override;

 private:
  TPropFieldLink link_;
  TCustomHistoryManager* historyManager_ = nullptr;
  String historyName_;
};

}  // namespace hostkit
