/*
 * Backs the binding framework's hooks with in-memory registries: InitializeBindCompDesign points
 * the hooks at the functions here, and calls through them then add to the registries or search
 * them. Factory, designer and bound-component entries are stamped with pantil::CurrentGroup as
 * they are added, and GroupChange drops those whose stamp matches the group the host reports. The
 * enumerations run caller code in mid-loop, so they work from copies or counts taken at the start.
 * Each initialization needs its matching FinalizeBindCompDesign; the last one detaches the hooks
 * before it frees the registries.
 */
#include "bindings/bindcompdesign.h"

#include <algorithm>

#include "platform/pantil/classes_components.h"
#include "platform/pantil/classes_groups.h"
#include "platform/pantil/classes_registry.h"
#include "platform/rtl/sysutils.h"
#include "platform/skarrow/bindclasses.h"

namespace wirebench {

TDataBindingFactoryItems* DataBindingFactories = nullptr;
TDataBindingDesignerItems* DataBindingDesigners = nullptr;
TDataBoundComponentsItems* DataBoundComponents = nullptr;
std::vector<TCustomDataBindingClassesRecord> DataBindingClasses;

TDataBindingFactoryItems::TDataBindingFactoryItems() {
  DataBindingFactories = this;
}

// The global is cleared in the destructor body, before the members go, so the factories are
// released when DataBindingFactories is already null. A later registration makes a fresh registry.
// The other two registries follow the same pattern.
TDataBindingFactoryItems::~TDataBindingFactoryItems() {
  DataBindingFactories = nullptr;
}

TDataBindingDesignerItems::TDataBindingDesignerItems() {
  DataBindingDesigners = this;
}

TDataBindingDesignerItems::~TDataBindingDesignerItems() {
  DataBindingDesigners = nullptr;
}

TDataBoundComponentsItems::TDataBoundComponentsItems() {
  DataBoundComponents = this;
}

TDataBoundComponentsItems::~TDataBoundComponentsItems() {
  DataBoundComponents = nullptr;
}

namespace {

// Initializations not yet balanced. The hooks are filled on the step from 0 to 1 and emptied on
// the step from 1 to 0, so after two starts the first shutdown only lowers the count to 1.
int GInitCount = 0;

// The new registry is not stored here because its constructor assigns the global itself;
// RegisterDesigner and RegisterBoundComps rely on the same.
void RegisterFactory(const ComPtr<IBindCompFactory>& Factory) {
  if (!DataBindingFactories) new TDataBindingFactoryItems;
  DataBindingFactories->FList.push_back(std::make_unique<TDataBindingFactoryItem>(Factory, pantil::CurrentGroup));
}

// The factories registered when the enumeration began: the callback may
// register or drop factories meanwhile.
void EnumFactories(const skarrow::TEnumBindCompFactoryProc& Proc, void* Info) {
  if (!DataBindingFactories) return;
  // The copied ComPtrs also keep each factory alive until its turn, even if the callback has
  // dropped its registry entry.
  std::vector<ComPtr<IBindCompFactory>> factories;
  for (const auto& item : DataBindingFactories->FList) factories.push_back(item->FFactory);
  for (const ComPtr<IBindCompFactory>& factory : factories) Proc(factory, Info);
}

void RegisterDesigner(TContainedBindCompClass DataBindingClass, const ComPtr<IBindCompDesigner>& Designer) {
  if (!DataBindingDesigners) new TDataBindingDesignerItems;
  DataBindingDesigners->FList.push_back(
      std::make_unique<TDataBindingDesignerItem>(Designer, DataBindingClass, pantil::CurrentGroup));
}

// The earliest registration for the class itself, else the latest for one of
// its bases: registering a general class before its descendants gives every
// class the designer of its nearest registered base.
ComPtr<IBindCompDesigner> GetDesigner(TContainedBindCompClass DataBindingClass) {
  if (!DataBindingDesigners) return nullptr;
  const auto& list = DataBindingDesigners->FList;
  for (const auto& item : list)
    if (item->FClass == DataBindingClass) return item->FDesigner;
  // With A registered first and its descendant B second, a class C derived from B meets B first in
  // this backward scan and gets B's designer. Registered the other way round, C would get A's.
  for (auto item = list.rbegin(); item != list.rend(); ++item)
    if (skarrow::InheritsFrom(DataBindingClass, (*item)->FClass)) return (*item)->FDesigner;
  return nullptr;
}

// A class reference of the class library may name any class; only bindings
// can be registered and created as bindings.
void CheckBindingClass(TContainedBindCompClass DataBindingClass) {
  if (!skarrow::InheritsFrom(DataBindingClass, skarrow::BindClassOf<skarrow::TContainedBindComponent>()))
    throw EInvalidCast(u"Invalid class typecast");
}

void RegisterBindComps(const String& Category, skarrow::TContainedBindCompClasses Classes) {
  // Every class is checked before the first change, so one bad class throws with no category added
  // and nothing registered.
  for (const TContainedBindCompClass c : Classes) CheckBindingClass(c);
  auto record = std::find_if(
      DataBindingClasses.begin(), DataBindingClasses.end(),
      [&Category](const TCustomDataBindingClassesRecord& r) { return CompareText(r.Category, Category) == 0; });
  if (record == DataBindingClasses.end()) record = DataBindingClasses.emplace(DataBindingClasses.end());
  // Only classes the category held before this call count as known, so a
  // class given twice here is taken twice.
  const TCustomDataBindingRecordArray known = record->DataBindingRecords;
  // Only this category is searched, so a class may stand in several categories. A class
  // unregistered earlier left a null slot, which does not match, so it can be added again at the
  // end.
  std::vector<TContainedBindCompClass> added;
  for (const TContainedBindCompClass c : Classes)
    if (std::none_of(known.begin(), known.end(),
                     [c](const TCustomDataBindingRecord& r) { return r.DataBindingClass == c; }))
      added.push_back(c);
  // Categories match without regard to case and the latest spelling wins: "Data" followed by
  // "DATA" leaves one record named "DATA".
  record->Category = Category;
  for (const TContainedBindCompClass c : added) {
    pantil::RegisterNoIcon({c});
    pantil::RegisterClass(*c);
    record->DataBindingRecords.push_back({c, pantil::CurrentGroup});
  }
}

// Slots are blanked, not erased, so an enumeration in progress keeps its indexes. Every occurrence
// in every category is blanked.
void UnRegisterBindComps(skarrow::TContainedBindCompClasses Classes) {
  for (const TContainedBindCompClass c : Classes)
    for (auto& record : DataBindingClasses)
      for (auto& entry : record.DataBindingRecords)
        if (entry.DataBindingClass == c) entry = {nullptr, -1};
}

// The entries registered when the enumeration began, each read where it
// stands at its turn: the callback may register or unregister classes, which
// moves the arrays, and an entry unregistered before its turn is passed over.
void EnumBindComps(const skarrow::TEnumBindCompProc& Proc, void* Info) {
  std::vector<std::size_t> counts;
  for (const auto& record : DataBindingClasses) counts.push_back(record.DataBindingRecords.size());
  for (std::size_t category = 0; category < counts.size(); ++category) {
    bool called = false;
    for (std::size_t i = 0; i < counts[category]; ++i) {
      const TCustomDataBindingRecordArray& entries = DataBindingClasses[category].DataBindingRecords;
      if (i >= entries.size()) break;
      if (const TContainedBindCompClass c = entries[i].DataBindingClass) {
        // A copy, because the callback may add a category and so move the record that holds the
        // string.
        const String name = DataBindingClasses[category].Category;
        Proc(name, c, Info);
        called = true;
      }
    }
    if (!called) DataBindingClasses[category].DataBindingRecords.clear();
  }
}

skarrow::TContainedBindComponent* CreateBindComp(TComponent* Owner, TContainedBindCompClass DataBindingClass) {
  CheckBindingClass(DataBindingClass);
  TComponent* made = DataBindingClass->Create(Owner);
  // Create returns a plain TComponent, so the object is checked as well as the class. One of the
  // wrong type is deleted before the throw, since the caller never gets a pointer to it.
  auto* binding = dynamic_cast<skarrow::TContainedBindComponent*>(made);
  if (!binding) {
    delete made;
    throw EInvalidCast(u"Invalid class typecast");
  }
  return binding;
}

// Registering a class again replaces both its options and its group, so the entry then goes with
// the latest group and not the first.
void RegisterBoundComps(skarrow::TComponentClasses Classes, TBoundComponentOptions Options) {
  if (!DataBoundComponents) new TDataBoundComponentsItems;
  for (const TComponentClass c : Classes)
    DataBoundComponents->FDictionary[c] = std::make_unique<TDataBoundComponentsItem>(c, Options, pantil::CurrentGroup);
}

// The class's own options, else those of the first registered base met in
// the dictionary's order (not necessarily the nearest).
TBoundComponentOptions GetBoundOptions(TComponentClass AClass) {
  if (!DataBoundComponents) return {};
  const auto& dictionary = DataBoundComponents->FDictionary;
  if (const auto own = dictionary.find(AClass); own != dictionary.end()) return own->second->FFlags;
  for (const auto& [key, item] : dictionary)
    if (skarrow::InheritsFrom(AClass, item->FClass)) return item->FFlags;
  return {};
}

// Walks from the end so that an erase shifts only entries already visited. With groups 3, 5, 3 and
// Group 3, indexes 2 and 0 are erased and the 5 remains.
template <class TItems>
void DropGroup(TItems* Items, Integer Group) {
  if (!Items) return;
  auto& list = Items->FList;
  for (std::size_t i = list.size(); i-- > 0;)
    if (list[i]->FGroup == Group) list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
}

void GroupChange(Integer Group) {
  DropGroup(DataBindingFactories, Group);
  DropGroup(DataBindingDesigners, Group);
  if (DataBoundComponents) {
    auto& dictionary = DataBoundComponents->FDictionary;
    // Erasing inside the loop would invalidate the iterator it stands on, so the keys are gathered
    // first.
    std::vector<TComponentClass> doomed;
    for (const auto& [key, item] : dictionary)
      if (item->FGroup == Group) doomed.push_back(key);
    for (const TComponentClass key : doomed) dictionary.erase(key);
  }
}

}  // namespace

void InitializeBindCompDesign() {
  if (GInitCount++ != 0) return;
  pantil::NotifyGroupChange(GroupChange);
  skarrow::RegisterBindCompFactoryProc = RegisterFactory;
  skarrow::EnumRegisteredBindCompFactoriesProc = EnumFactories;
  skarrow::RegisterBindCompDesignerProc = RegisterDesigner;
  skarrow::GetBindCompDesignerProc = GetDesigner;
  skarrow::RegisterBindCompProc = RegisterBindComps;
  skarrow::UnRegisterBindCompProc = UnRegisterBindComps;
  skarrow::EnumRegisteredBindCompsProc = EnumBindComps;
  skarrow::CreateBindCompProc = CreateBindComp;
  skarrow::RegisterBoundComponentsProc = RegisterBoundComps;
  skarrow::GetBoundComponentOptionsProc = GetBoundOptions;
}

void FinalizeBindCompDesign() {
  // A shutdown that balances no start-up leaves the count for the next one.
  if (GInitCount == 0 || --GInitCount != 0) return;
  // The notification and the hooks are detached first, so code that runs while the registries are
  // being freed finds the hooks empty.
  pantil::UnnotifyGroupChange(GroupChange);
  skarrow::RegisterBindCompFactoryProc = nullptr;
  skarrow::EnumRegisteredBindCompFactoriesProc = nullptr;
  skarrow::RegisterBindCompDesignerProc = nullptr;
  skarrow::GetBindCompDesignerProc = nullptr;
  skarrow::RegisterBindCompProc = nullptr;
  skarrow::UnRegisterBindCompProc = nullptr;
  skarrow::EnumRegisteredBindCompsProc = nullptr;
  skarrow::CreateBindCompProc = nullptr;
  skarrow::RegisterBoundComponentsProc = nullptr;
  skarrow::GetBoundComponentOptionsProc = nullptr;
  delete DataBindingFactories;
  delete DataBindingDesigners;
  delete DataBoundComponents;
  DataBindingClasses.clear();
  DataBindingClasses.shrink_to_fit();
}

}  // namespace wirebench
