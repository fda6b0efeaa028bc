// The framework's binding components: a binding lives in a bindings list,
// carries a category and the control it drives, and is created by class
// through the class library's class entries (a class reference is the
// class's entry). The list also holds the methods and output converters the
// bindings may use, each by identifier and whether it is left out.
#pragma once

#include "platform/pantil/classes_collections.h"
#include "platform/pantil/classes_parent.h"
#include "platform/pantil/classes_published.h"

namespace skarrow {

using namespace rtl;
using pantil::TClassInfo;
using pantil::TCollection;
using pantil::TCollectionItem;
using pantil::TOwnedCollection;

// A class reference: the class's entry in the class library.
using TComponentClass = const TClassInfo*;
using TContainedBindCompClass = const TClassInfo*;

// True when AClass is Ancestor or descends from it.
bool InheritsFrom(TComponentClass AClass, TComponentClass Ancestor);

enum TBoundComponentOption { dbcoptAddDataBindingsProperty, dbcoptApplyToDescendents };
using TBoundComponentOptions = Set<TBoundComponentOption, 2>;

class TCustomBindingsList;

// A binding's parent component is its bindings list, so a binding read
// into a list (a paste) joins it. A binding heeds only the components it is
// linked to, so a form of thousands of bindings does not tell each of them
// of every component that comes and goes.
class TContainedBindComponent : public TComponent, public pantil::THasParentComponent {
 public:
  explicit TContainedBindComponent(TComponent* AOwner) : TComponent(AOwner) { ListenToLinksOnly(); }
  ~TContainedBindComponent() override;

  const String& Category() const { return category_; }
  void SetCategory(const String& Value) { category_ = Value; }
  TCustomBindingsList* BindingsList() const { return bindingsList_; }
  // Leaves the present list and joins Value at its end (null: none).
  void SetBindingsList(TCustomBindingsList* Value);
  TComponent* GetParentComponent() const override;
  // A parent that is not a bindings list is ignored.
  void SetParentComponent(TComponent* Value) override;
  virtual TComponent* ControlComponent() const { return controlComponent_; }
  // The binding forgets the control when the control is destroyed.
  void SetControlComponent(TComponent* Value) { SetLinkedComponent(controlComponent_, Value); }
  // The position in the bindings list, -1 outside one.
  Integer Index() const;
  // Moves the binding within its list; raises EListError
  // "List index out of bounds (<Value>)" outside it.
  void SetIndex(Integer Value);

 protected:
  void Notification(TComponent* AComponent, TOperation Operation) override;

 private:
  String category_;
  TCustomBindingsList* bindingsList_ = nullptr;
  TComponent* controlComponent_ = nullptr;
};

class TBindArtifactItem : public TCollectionItem {
 public:
  using TCollectionItem::TCollectionItem;
  String ID;
  bool State = true;
};

// Methods or output converters of a bindings list.
class TBindArtifacts : public TOwnedCollection {
 public:
  explicit TBindArtifacts(TPersistent* AOwner)
      : TOwnedCollection(AOwner, TCollection::ItemClassOf<TBindArtifactItem>()) {}
  TBindArtifactItem* Items(Integer Index) const { return static_cast<TBindArtifactItem*>(TCollection::Items(Index)); }
};
using TMethods = TBindArtifacts;
using TOutputConverters = TBindArtifacts;

class TCustomBindingsList : public TComponent {
 public:
  explicit TCustomBindingsList(TComponent* AOwner) : TComponent(AOwner), methods_(this), outputConverters_(this) {}
  ~TCustomBindingsList() override;

  Integer BindCompCount() const { return static_cast<Integer>(bindComps_.Count()); }
  // Raises EListError "List index out of bounds (<Index>)" outside the list.
  TContainedBindComponent* BindComps(Integer Index) const;
  TMethods& Methods() { return methods_; }
  TOutputConverters& OutputConverters() { return outputConverters_; }

 private:
  friend class TContainedBindComponent;
  TSlotList<TContainedBindComponent> bindComps_;
  TMethods methods_;
  TOutputConverters outputConverters_;
};

class TBindingsList : public TCustomBindingsList {
 public:
  using TCustomBindingsList::TCustomBindingsList;
};

}  // namespace skarrow
