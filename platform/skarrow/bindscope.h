// Scopes: components that offer the members of another component to
// bindings as their source. A component that can name its members answers
// the member-names interface; the design side lists those names where a
// binding's source member is chosen.
#pragma once

#include "platform/rtl/classes.h"
#include "platform/rtl/interfaces.h"
#include "platform/rtl/stringlist.h"

namespace skarrow {

using namespace rtl;

struct IScopeMemberNames : IInterface {
  static constexpr TGUID IID = GUID("{E6D8BFA3-0453-436B-8434-D10623724644}");
  using Inherited = IInterface;
  // Adds the names of the members a binding may take as its source member.
  virtual void GetMemberNames(TStrings& List) = 0;

 protected:
  ~IScopeMemberNames() = default;
};

// Interface J of a component, or null when it offers none. Components are
// not counted: references to them neither keep them nor free them.
template <class J>
ComPtr<J> ComponentInterface(TComponent* Component) {
  auto* object = dynamic_cast<IInterface*>(Component);
  return object ? ComPtr<IInterface>(object).Query<J>() : nullptr;
}

class TCustomBindScope : public TComponent, public IScopeMemberNames {
 public:
  using TComponent::TComponent;

  // The component whose members the scope offers; forgotten when it is
  // destroyed.
  TComponent* Component() const { return component_; }
  void SetComponent(TComponent* Value) { SetLinkedComponent(component_, Value); }

  HResult QueryInterface(const TGUID& iid, void** obj) override;
  Integer AddRef() override { return -1; }
  Integer Release() override { return -1; }
  // The published properties of the component's class, a base's before
  // those its descendants add; nothing without a component.
  void GetMemberNames(TStrings& List) override;

 protected:
  void Notification(TComponent* AComponent, TOperation Operation) override;

 private:
  TComponent* component_ = nullptr;
};

class TBindScope : public TCustomBindScope {
 public:
  using TCustomBindScope::TCustomBindScope;
};

}  // namespace skarrow
