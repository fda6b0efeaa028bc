/*
 * Answers the member-names interface for a scope by walking the class information of its linked
 * component.
 */
#include "platform/skarrow/bindscope.h"

#include <vector>

#include "platform/pantil/classes_published.h"

namespace skarrow {

HResult TCustomBindScope::QueryInterface(const TGUID& iid, void** obj) {
  // No AddRef is needed before handing out the pointer, since counting does nothing here.
  if (iid == IScopeMemberNames::IID || iid == IInterface::IID) {
    *obj = static_cast<IScopeMemberNames*>(this);
    return S_OK;
  }
  *obj = nullptr;
  return E_NOINTERFACE;
}

void TCustomBindScope::GetMemberNames(TStrings& List) {
  if (!component_) return;
  std::vector<const pantil::TClassInfo*> classes;
  // The walk climbs from the class to its bases, so it is replayed backwards: C, B, A collected
  // gives names in the order A, B, C.
  for (const pantil::TClassInfo* info = pantil::GetClassInfo(*component_); info; info = info->Parent)
    classes.push_back(info);
  for (auto info = classes.rbegin(); info != classes.rend(); ++info)
    for (const pantil::TPropInfo& prop : (*info)->Props) List.Add(Utf8ToString(prop.Name));
}

void TCustomBindScope::Notification(TComponent* AComponent, TOperation Operation) {
  TComponent::Notification(AComponent, Operation);
  if (Operation == opRemove && AComponent == component_) component_ = nullptr;
}

}  // namespace skarrow
