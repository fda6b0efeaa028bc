// The framework's design-time services. The framework keeps none of its own:
// the public routines below forward to ten hooks that a design package fills
// when it loads and empties when it unloads. While a hook is empty,
// registrations are dropped, lookups answer nothing (no designer, no
// options) and enumerations make no call.
#pragma once

#include <functional>
#include <initializer_list>
#include <span>

#include "platform/skarrow/binddesign.h"

namespace skarrow {

using TEnumBindCompFactoryProc = std::function<void(const ComPtr<IBindCompFactory>& Factory, void* Info)>;
using TEnumBindCompProc =
    std::function<void(const String& Category, TContainedBindCompClass BindCompClass, void* Info)>;

using TContainedBindCompClasses = std::span<const TContainedBindCompClass>;
using TComponentClasses = std::span<const TComponentClass>;

extern void (*RegisterBindCompFactoryProc)(const ComPtr<IBindCompFactory>& Factory);
extern void (*EnumRegisteredBindCompFactoriesProc)(const TEnumBindCompFactoryProc& Proc, void* Info);
extern void (*RegisterBindCompDesignerProc)(TContainedBindCompClass DataBindingClass,
                                            const ComPtr<IBindCompDesigner>& Designer);
extern ComPtr<IBindCompDesigner> (*GetBindCompDesignerProc)(TContainedBindCompClass DataBindingClass);
extern void (*RegisterBindCompProc)(const String& Category, TContainedBindCompClasses Classes);
extern void (*UnRegisterBindCompProc)(TContainedBindCompClasses Classes);
extern void (*EnumRegisteredBindCompsProc)(const TEnumBindCompProc& Proc, void* Info);
extern TContainedBindComponent* (*CreateBindCompProc)(TComponent* Owner, TContainedBindCompClass DataBindingClass);
extern void (*RegisterBoundComponentsProc)(TComponentClasses Classes, TBoundComponentOptions Options);
extern TBoundComponentOptions (*GetBoundComponentOptionsProc)(TComponentClass AClass);

void RegisterBindCompFactory(const ComPtr<IBindCompFactory>& Factory);
void EnumRegisteredBindCompFactories(const TEnumBindCompFactoryProc& Proc, void* Info);
void RegisterBindCompDesigner(TContainedBindCompClass DataBindingClass, const ComPtr<IBindCompDesigner>& Designer);
// Null when no designer answers for the class.
ComPtr<IBindCompDesigner> GetBindCompDesigner(TContainedBindCompClass DataBindingClass);
void RegisterBindComponents(const String& Category, std::initializer_list<TContainedBindCompClass> Classes);
void UnRegisterBindComponents(std::initializer_list<TContainedBindCompClass> Classes);
void EnumRegisteredBindComponents(const TEnumBindCompProc& Proc, void* Info);
// The new binding owned by Owner; null while nobody creates bindings.
TContainedBindComponent* CreateBindComponent(TComponent* Owner, TContainedBindCompClass DataBindingClass);
void RegisterBoundComponents(std::initializer_list<TComponentClass> Classes, TBoundComponentOptions Options);
TBoundComponentOptions GetBoundComponentOptions(TComponentClass AClass);

}  // namespace skarrow
