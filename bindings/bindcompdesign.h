// The design-time registries behind the binding framework's hooks: the
// factories that make new bindings, the expression designers by binding
// class, the binding classes by category and the component classes that
// bindings may target. Each entry remembers the class group that made it and
// goes when the host reports that its group changed; the binding classes
// leave only when they are unregistered.
#pragma once

#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/skarrow/bindhooks.h"

namespace wirebench {

using namespace rtl;
using skarrow::IBindCompDesigner;
using skarrow::IBindCompFactory;
using skarrow::TBoundComponentOptions;
using skarrow::TComponentClass;
using skarrow::TContainedBindCompClass;

class TDataBindingFactoryItem : public TObject {
 public:
  TDataBindingFactoryItem(ComPtr<IBindCompFactory> Factory, Integer Group)
      : FFactory(std::move(Factory)), FGroup(Group) {}
  ComPtr<IBindCompFactory> FFactory;
  Integer FGroup;
};

class TDataBindingFactoryItems : public TObject {
 public:
  // Becomes DataBindingFactories until freed.
  TDataBindingFactoryItems();
  ~TDataBindingFactoryItems() override;
  std::vector<std::unique_ptr<TDataBindingFactoryItem>> FList;
};

class TDataBindingDesignerItem : public TObject {
 public:
  TDataBindingDesignerItem(ComPtr<IBindCompDesigner> Designer, TContainedBindCompClass AClass, Integer Group)
      : FDesigner(std::move(Designer)), FClass(AClass), FGroup(Group) {}
  ComPtr<IBindCompDesigner> FDesigner;
  TContainedBindCompClass FClass;
  Integer FGroup;
};

class TDataBindingDesignerItems : public TObject {
 public:
  // Becomes DataBindingDesigners until freed.
  TDataBindingDesignerItems();
  ~TDataBindingDesignerItems() override;
  std::vector<std::unique_ptr<TDataBindingDesignerItem>> FList;
};

class TDataBoundComponentsItem : public TObject {
 public:
  TDataBoundComponentsItem(TComponentClass AClass, TBoundComponentOptions Flags, Integer Group)
      : FClass(AClass), FFlags(Flags), FGroup(Group) {}
  TComponentClass FClass;
  TBoundComponentOptions FFlags;
  Integer FGroup;
};

class TDataBoundComponentsItems : public TObject {
 public:
  // Becomes DataBoundComponents until freed.
  TDataBoundComponentsItems();
  ~TDataBoundComponentsItems() override;
  std::unordered_map<TComponentClass, std::unique_ptr<TDataBoundComponentsItem>> FDictionary;
};

struct TCustomDataBindingRecord {
  // Null for an entry that was unregistered.
  TContainedBindCompClass DataBindingClass = nullptr;
  // The registering group; -1 for an unregistered entry.
  Integer GroupId = -1;
};
using TCustomDataBindingRecordArray = std::vector<TCustomDataBindingRecord>;

struct TCustomDataBindingClassesRecord {
  String Category;
  TCustomDataBindingRecordArray DataBindingRecords;
};

// Each registry is made by its first registration; null until then and after
// the unit finalizes.
extern TDataBindingFactoryItems* DataBindingFactories;
extern TDataBindingDesignerItems* DataBindingDesigners;
extern TDataBoundComponentsItems* DataBoundComponents;
// Categories in the order of their first registration.
extern std::vector<TCustomDataBindingClassesRecord> DataBindingClasses;

// The first call fills the framework's ten hooks and listens for group
// changes; only the call that balances it empties the hooks again and frees
// the registries with every reference they hold.
void InitializeBindCompDesign();
void FinalizeBindCompDesign();

}  // namespace wirebench
