#include "platform/hostkit/ide/componentdesigner.h"

#include "platform/hostkit/ide/designwindow.h"
#include "platform/rtl/sysutils.h"

namespace hostkit {

namespace {

bool ClassInherits(const pantil::TClassInfo* Class, const pantil::TClassInfo* Ancestor) {
  for (; Class; Class = Class->Parent)
    if (Class == Ancestor) return true;
  return false;
}

}  // namespace

void TComponentDesigner::Modified() {
  ++modifiedCount_;
  NotifyItemsModified(this);
}

void TComponentDesigner::GetComponentNames(const pantil::TClassInfo* Class,
                                           const std::function<void(const String&)>& Proc) {
  for (Integer i = 0; i < root_.ComponentCount(); ++i) {
    const TComponent* component = root_.Components(i);
    if (ClassInherits(pantil::GetClassInfo(*component), Class)) Proc(component->Name());
  }
}

TComponent* TComponentDesigner::GetComponent(const String& Name) {
  for (Integer i = 0; i < root_.ComponentCount(); ++i)
    if (SameText(root_.Components(i)->Name(), Name)) return root_.Components(i);
  return nullptr;
}

}  // namespace hostkit
