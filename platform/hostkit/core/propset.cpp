/*
 * Ties fields to the set they belong to and moves their values between memory and one registry
 * key. Field and set point at each other; SetPropSet keeps both sides in step, and each destructor
 * clears the other side's pointer. Loading opens the key once and hands it to the fields in turn,
 * which pass stored data on as text for their typed class to parse. Saving hands the open key to
 * each field's Save.
 */
#include "platform/hostkit/core/propset.h"

#include <algorithm>

#include "platform/rtl/sysutils.h"

namespace hostkit {

using win::TRegDataType;

// --- TPropField ---

TPropField::~TPropField() {
  SetPropSet(nullptr);
}

void TPropField::SetPropSet(TRegistryPropSet* Value) {
  if (propSet_ == Value) return;
  // The field leaves its old set before it joins the new one, so it is in one list at most. Null
  // only takes it out.
  if (propSet_) std::erase(propSet_->fields_, this);
  propSet_ = Value;
  if (propSet_) propSet_->fields_.push_back(this);
}

void TPropField::AddObserver(IPropFieldObserver* Observer) {
  observers_.push_back(Observer);
}

void TPropField::RemoveObserver(IPropFieldObserver* Observer) {
  const auto found = std::find(observers_.begin(), observers_.end(), Observer);
  if (found != observers_.end()) observers_.erase(found);
}

void TPropField::Changed(bool Loaded) {
  // An observer may stop observing while it is told.
  const std::vector<IPropFieldObserver*> observers = observers_;
  // The loop walks the copy, because adding or removing an observer would invalidate iterators of
  // the live list. The lookup in the live list skips an observer that an earlier one has removed
  // and that may be gone by now.
  for (IPropFieldObserver* observer : observers) {
    if (std::find(observers_.begin(), observers_.end(), observer) != observers_.end()) observer->FieldChanged(*this);
  }
  if (!Loaded && OnChange) OnChange(this);
}

void TPropField::Load(win::TRegistry& Registry) {
  if (Registry.ValueExists(valueName_)) {
    // Numbers and strings share one path: a stored DWORD 1 becomes "1", which a Boolean field
    // parses as True. A refused text and any other data type both end at LoadDefault.
    switch (Registry.GetDataType(valueName_)) {
      case TRegDataType::rdInteger:
        if (LoadText(rtl::IntToStr(Registry.ReadInteger(valueName_)))) return;
        break;
      case TRegDataType::rdString:
      case TRegDataType::rdExpandString:
        if (LoadText(Registry.ReadString(valueName_))) return;
        break;
      default:
        break;
    }
  }
  LoadDefault();
}

// --- TRegistryPropSet ---

TRegistryPropSet::TRegistryPropSet(TComponent* AOwner) : TComponent(AOwner), rootKey_(win::HKEY_CURRENT_USER) {}

TRegistryPropSet::~TRegistryPropSet() {
  // Clears the pointers directly, since SetPropSet(nullptr) would erase from fields_ while this
  // loop walks it.
  for (TPropField* field : fields_) field->propSet_ = nullptr;
}

TPropField* TRegistryPropSet::Fields(Integer Index) const {
  if (Index < 0 || Index >= FieldCount()) throw rtl::EListError(u"List index out of bounds (%d)", {Index});
  return fields_[static_cast<size_t>(Index)];
}

TPropField* TRegistryPropSet::FindField(const String& ValueName) const {
  for (TPropField* field : fields_) {
    if (rtl::SameText(field->ValueName(), ValueName)) return field;
  }
  return nullptr;
}

TPropField* TRegistryPropSet::FieldByName(const String& ValueName) const {
  TPropField* field = FindField(ValueName);
  if (!field) throw EPropertyError(SFieldNotFound, {Name(), ValueName});
  return field;
}

bool TRegistryPropSet::AccessKey(bool CanCreate, const std::function<void(win::TRegistry& Registry)>& Action) const {
  win::TRegistry registry;
  registry.SetRootKey(rootKey_);
  const bool opened = CanCreate ? registry.OpenKey(keyPath_, true) : registry.OpenKeyReadOnly(keyPath_);
  if (!opened) return false;
  Action(registry);
  return true;
}

void TRegistryPropSet::LoadPropValues() {
  const bool found = AccessKey(false, [this](win::TRegistry& registry) {
    for (TPropField* field : fields_) field->Load(registry);
  });
  if (found) return;
  for (TPropField* field : fields_) field->LoadDefault();
}

void TRegistryPropSet::SavePropValues() {
  const bool opened = AccessKey(true, [this](win::TRegistry& registry) {
    for (const TPropField* field : fields_) field->Save(registry);
  });
  // AccessKey reports an unopened key only by its result, so without this throw the caller would
  // take unsaved values for saved.
  if (!opened) throw win::ERegistryException(win::SRegCreateFailed, {keyPath_});
}

}  // namespace hostkit
