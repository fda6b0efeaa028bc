/*
 * Holds the hook pointers and the public routines that forward to them. Each routine tests its own
 * hook just before calling it, so a design package may fill some hooks and leave others null.
 * Nothing is stored or queued here: a registration made while its hook is null is not replayed
 * when the hook is filled later.
 */
#include "platform/skarrow/bindhooks.h"

namespace skarrow {

// A null initializer is a constant one, so the hooks are set before any dynamic initializer runs.
// A static object elsewhere may therefore call the routines below during startup, or fill a hook,
// without its value being overwritten afterwards.
void (*RegisterBindCompFactoryProc)(const ComPtr<IBindCompFactory>& Factory) = nullptr;
void (*EnumRegisteredBindCompFactoriesProc)(const TEnumBindCompFactoryProc& Proc, void* Info) = nullptr;
void (*RegisterBindCompDesignerProc)(TContainedBindCompClass DataBindingClass,
                                     const ComPtr<IBindCompDesigner>& Designer) = nullptr;
ComPtr<IBindCompDesigner> (*GetBindCompDesignerProc)(TContainedBindCompClass DataBindingClass) = nullptr;
void (*RegisterBindCompProc)(const String& Category, TContainedBindCompClasses Classes) = nullptr;
void (*UnRegisterBindCompProc)(TContainedBindCompClasses Classes) = nullptr;
void (*EnumRegisteredBindCompsProc)(const TEnumBindCompProc& Proc, void* Info) = nullptr;
TContainedBindComponent* (*CreateBindCompProc)(TComponent* Owner, TContainedBindCompClass DataBindingClass) = nullptr;
void (*RegisterBoundComponentsProc)(TComponentClasses Classes, TBoundComponentOptions Options) = nullptr;
TBoundComponentOptions (*GetBoundComponentOptionsProc)(TComponentClass AClass) = nullptr;

void RegisterBindCompFactory(const ComPtr<IBindCompFactory>& Factory) {
  if (RegisterBindCompFactoryProc) RegisterBindCompFactoryProc(Factory);
}

void EnumRegisteredBindCompFactories(const TEnumBindCompFactoryProc& Proc, void* Info) {
  if (EnumRegisteredBindCompFactoriesProc) EnumRegisteredBindCompFactoriesProc(Proc, Info);
}

void RegisterBindCompDesigner(TContainedBindCompClass DataBindingClass, const ComPtr<IBindCompDesigner>& Designer) {
  if (RegisterBindCompDesignerProc) RegisterBindCompDesignerProc(DataBindingClass, Designer);
}

ComPtr<IBindCompDesigner> GetBindCompDesigner(TContainedBindCompClass DataBindingClass) {
  // The null branch becomes an empty ComPtr, so callers must test the result before using it.
  return GetBindCompDesignerProc ? GetBindCompDesignerProc(DataBindingClass) : nullptr;
}

void RegisterBindComponents(const String& Category, std::initializer_list<TContainedBindCompClass> Classes) {
  // The span only views the initializer list's array, which usually dies with the caller's
  // statement. A hook that wants to keep the classes must copy them before it returns.
  if (RegisterBindCompProc) RegisterBindCompProc(Category, TContainedBindCompClasses(Classes.begin(), Classes.size()));
}

void UnRegisterBindComponents(std::initializer_list<TContainedBindCompClass> Classes) {
  if (UnRegisterBindCompProc) UnRegisterBindCompProc(TContainedBindCompClasses(Classes.begin(), Classes.size()));
}

void EnumRegisteredBindComponents(const TEnumBindCompProc& Proc, void* Info) {
  if (EnumRegisteredBindCompsProc) EnumRegisteredBindCompsProc(Proc, Info);
}

TContainedBindComponent* CreateBindComponent(TComponent* Owner, TContainedBindCompClass DataBindingClass) {
  // With no hook nothing is created and Owner is left untouched.
  return CreateBindCompProc ? CreateBindCompProc(Owner, DataBindingClass) : nullptr;
}

void RegisterBoundComponents(std::initializer_list<TComponentClass> Classes, TBoundComponentOptions Options) {
  if (RegisterBoundComponentsProc)
    RegisterBoundComponentsProc(TComponentClasses(Classes.begin(), Classes.size()), Options);
}

TBoundComponentOptions GetBoundComponentOptions(TComponentClass AClass) {
  // Default options are also what a hook may answer, so the result does not tell whether a hook
  // was there.
  return GetBoundComponentOptionsProc ? GetBoundComponentOptionsProc(AClass) : TBoundComponentOptions();
}

}  // namespace skarrow
