// The host's registry property sets: a set groups typed property fields, each
// bound to one value of the set's registry key, and loads or saves them as a
// whole. Option pages bind controls to fields (propctrls.h); code reads and
// writes the values through the typed fields.
//
// Stored forms: Boolean fields as DWORD 1 or 0, integer and enumeration fields
// as DWORDs (an enumeration stores its value's number), string fields as
// REG_SZ. Loading also accepts text in the field's text form (AsString), so
// values written by hand or by scripts are read.
#pragma once

#include <functional>
#include <optional>
#include <vector>

#include "platform/rtl/classes.h"
#include "platform/rtl/exceptions.h"
#include "platform/win/registry.h"

namespace hostkit {

using rtl::Integer;
using rtl::String;
using rtl::TComponent;
using rtl::TNotifyEvent;
using rtl::TObject;

// The host's own settings key under the current user; the host's packages
// keep their settings in sub-keys of it.
inline const String kHostRegistryKey = u"\\Software\\Ondrelle\\KVW\\9.0";

class EPropertyError : public rtl::Exception {
 public:
  using rtl::Exception::Exception;
};

inline const String SInvalidPropValue = u"'%s' is not a valid value for \"%s\"";
inline const String SPropOutOfRange = u"\"%s\" must be between %d and %d";
inline const String SNotAnEnumValue = u"%d is not a value of \"%s\"";
inline const String SInvalidEnumLine = u"\"%s\" is not a value of the form Name=Number";
inline const String SEnumIndexError = u"\"%s\" has no value number %d";
inline const String SFieldNotFound = u"The property set %s has no field \"%s\"";
inline const String SNotAnEnumField = u"\"%s\" is no enumeration field";

class TRegistryPropSet;
class TPropField;

// Told whenever a field's value changes, however (by code, by a control, by
// loading).
class IPropFieldObserver {
 public:
  virtual void FieldChanged(TPropField& Field) = 0;

 protected:
  ~IPropFieldObserver() = default;
};

// A typed value bound to a registry value of its set's key. Fields are
// components of their owner (the module holding the options); SetPropSet
// makes a field the last one of a set.
class TPropField : public TComponent {
 public:
  ~TPropField() override;

  TRegistryPropSet* PropSet() const { return propSet_; }
  void SetPropSet(TRegistryPropSet* Value);
  // The name of the registry value.
  const String& ValueName() const { return valueName_; }
  void SetValueName(const String& Value) { valueName_ = Value; }
  // What option pages show for the field.
  const String& DisplayLabel() const { return displayLabel_; }
  void SetDisplayLabel(const String& Value) { displayLabel_ = Value; }

  // The value as text: "True"/"False", a decimal number, the text itself, or
  // an enumeration value's name.
  virtual String AsString() const = 0;
  // Sets the value from text ("True", "Yes" or "1" and "False", "No" or "0"
  // for a Boolean, letter case ignored; a number; any text; a value's name or
  // number). Text that is no valid value raises EPropertyError.
  virtual void SetAsString(const String& Value) = 0;
  virtual void SetToDefault() = 0;

  void AddObserver(IPropFieldObserver* Observer);
  void RemoveObserver(IPropFieldObserver* Observer);

  // Runs when code or a control changes the value; loading runs only the
  // observers.
  TNotifyEvent OnChange;

 protected:
  explicit TPropField(TComponent* AOwner) : TComponent(AOwner) {}

  // Tells the observers, then (for a change that is not a load) OnChange.
  void Changed(bool Loaded);
  // Takes a stored value in text form; false when it is no valid value.
  virtual bool LoadText(const String& Text) = 0;
  virtual void LoadDefault() = 0;
  // Writes the value to the open key.
  virtual void Save(win::TRegistry& Registry) const = 0;

 private:
  friend class TRegistryPropSet;
  // Reads the value from the open key; a missing or invalid value gives the
  // default.
  void Load(win::TRegistry& Registry);

  TRegistryPropSet* propSet_ = nullptr;
  String valueName_;
  String displayLabel_;
  std::vector<IPropFieldObserver*> observers_;
};

// The common part of the typed fields. Setting the default sets the value
// too, so a new field holds its default; Value starts as T's zero value.
template <class T>
class TTypedPropField : public TPropField {
 public:
  const T& Value() const { return value_; }
  // Raises EPropertyError for a value the field does not take.
  void SetValue(const T& Value) {
    Validate(Value);
    Store(Value, false);
  }
  const T& Default() const { return default_; }
  void SetDefault(const T& Value) {
    default_ = Value;
    Store(Value, true);
  }

  void SetAsString(const String& Text) override {
    const std::optional<T> value = Parse(Text);
    if (!value) throw EPropertyError(SInvalidPropValue, {Text, ValueName()});
    SetValue(*value);
  }
  void SetToDefault() override { SetValue(default_); }

 protected:
  using TPropField::TPropField;

  // The value Text stands for; none when it stands for none.
  virtual std::optional<T> Parse(const String& Text) const = 0;
  // Raises EPropertyError for a value out of the field's range.
  virtual void Validate(const T&) const {}

  bool LoadText(const String& Text) override {
    const std::optional<T> value = Parse(Text);
    if (!value) return false;
    try {
      Validate(*value);
    } catch (const EPropertyError&) {
      return false;
    }
    Store(*value, true);
    return true;
  }
  void LoadDefault() override { Store(default_, true); }

 private:
  void Store(const T& Value, bool Loaded) {
    if (value_ == Value) return;
    value_ = Value;
    Changed(Loaded);
  }

  T value_{};
  T default_{};
};

class TBooleanPropField : public TTypedPropField<bool> {
 public:
  explicit TBooleanPropField(TComponent* AOwner) : TTypedPropField(AOwner) {}

  String AsString() const override;

 protected:
  std::optional<bool> Parse(const String& Text) const override;
  void Save(win::TRegistry& Registry) const override;
};

// An integer, within MinValue to MaxValue unless both are 0.
class TIntegerPropField : public TTypedPropField<Integer> {
 public:
  explicit TIntegerPropField(TComponent* AOwner) : TTypedPropField(AOwner) {}

  Integer MinValue() const { return minValue_; }
  Integer MaxValue() const { return maxValue_; }
  void SetRange(Integer MinValue, Integer MaxValue);

  String AsString() const override;

 protected:
  std::optional<Integer> Parse(const String& Text) const override;
  void Validate(const Integer& Value) const override;
  void Save(win::TRegistry& Registry) const override;

 private:
  Integer minValue_ = 0;
  Integer maxValue_ = 0;
};

class TStringPropField : public TTypedPropField<String> {
 public:
  explicit TStringPropField(TComponent* AOwner) : TTypedPropField(AOwner) {}

  String AsString() const override { return Value(); }

 protected:
  std::optional<String> Parse(const String& Text) const override { return Text; }
  void Save(win::TRegistry& Registry) const override;
};

// One of a list of named numbers ("Skip=0", "Add=1"...); Value is the
// number. With an empty list any number is taken.
class TEnumPropField : public TTypedPropField<Integer> {
 public:
  explicit TEnumPropField(TComponent* AOwner) : TTypedPropField(AOwner) {}

  // Replaces the values by Lines, each "Name=Number"; a line of another form
  // raises EPropertyError and leaves the values as they were.
  void SetValues(const std::vector<String>& Lines);
  Integer ValueCount() const { return static_cast<Integer>(values_.size()); }
  // Raise EPropertyError outside 0..ValueCount-1.
  const String& ValueNames(Integer Index) const;
  Integer ValueNumbers(Integer Index) const;
  // The position of Value in the list; -1 when it is not listed.
  Integer ValueIndex() const;
  // Sets the value to the number of value Index; raises EPropertyError
  // outside 0..ValueCount-1.
  void SetValueIndex(Integer Index);

  // The current value's name; its number when it has none.
  String AsString() const override;

 protected:
  // A value's name (letter case ignored) or number.
  std::optional<Integer> Parse(const String& Text) const override;
  void Validate(const Integer& Value) const override;
  void Save(win::TRegistry& Registry) const override;

 private:
  struct TEnumValue {
    String Name;
    Integer Number = 0;
  };
  const TEnumValue& ValueAt(Integer Index) const;
  Integer IndexOfNumber(Integer Number) const;

  std::vector<TEnumValue> values_;
};

// A group of fields stored as the values of one registry key: RootKey (the
// current user's hive unless set) and KeyPath (from the root when it starts
// with '\').
class TRegistryPropSet : public TComponent {
 public:
  explicit TRegistryPropSet(TComponent* AOwner);
  // The fields stay, without a set.
  ~TRegistryPropSet() override;

  win::HKEY RootKey() const { return rootKey_; }
  void SetRootKey(win::HKEY Value) { rootKey_ = Value; }
  const String& KeyPath() const { return keyPath_; }
  void SetKeyPath(const String& Value) { keyPath_ = Value; }

  // The fields in the order they joined the set.
  Integer FieldCount() const { return static_cast<Integer>(fields_.size()); }
  // Raises EListError "List index out of bounds (<Index>)" outside 0..FieldCount-1.
  TPropField* Fields(Integer Index) const;
  // The field of the value ValueName, letter case ignored; null when none.
  TPropField* FindField(const String& ValueName) const;
  // As FindField, raising EPropertyError when there is none.
  TPropField* FieldByName(const String& ValueName) const;

  // Every field from its value; missing or invalid values (and all, when the
  // key does not exist) take their defaults. Registry errors propagate.
  void LoadPropValues();
  // Every field to its value, creating the key. Registry errors propagate.
  void SavePropValues();

  // Runs Action with the set's key open (created when CanCreate), for values
  // of the key that are no fields; false, and Action not run, when the key
  // does not exist and may not be created.
  bool AccessKey(bool CanCreate, const std::function<void(win::TRegistry& Registry)>& Action) const;

 private:
  friend class TPropField;

  win::HKEY rootKey_;
  String keyPath_;
  std::vector<TPropField*> fields_;
};

}  // namespace hostkit
