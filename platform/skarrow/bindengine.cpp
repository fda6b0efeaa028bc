/*
 * Keeps the registered methods and output converters in two separate registries, one per factory,
 * and decides which entries are enabled. Find is the base of the other registry operations: it
 * searches linearly, without regard to letter case, and answers null for an unknown identifier. A
 * pointer it returns is good only until the registry changes.
 */
#include "platform/skarrow/bindengine.h"

#include <algorithm>

#include "platform/rtl/sysutils.h"

namespace skarrow {

bool (*IsProxyClassProc)(const TClassInfo* AClass) = nullptr;

bool IsProxyClass(const TClassInfo* AClass) {
  return IsProxyClassProc && IsProxyClassProc(AClass);
}

const TBindArtifactDescription* TBindArtifactRegistry::Find(const String& ID) const {
  const auto found = std::find_if(descriptions_.begin(), descriptions_.end(),
                                  [&ID](const TBindArtifactDescription& d) { return SameText(d.ID, ID); });
  return found == descriptions_.end() ? nullptr : &*found;
}

void TBindArtifactRegistry::Register(const TBindArtifactDescription& Description) {
  // Find answers a const pointer, so its distance from data() gives the index to overwrite; the
  // entry keeps its place in the order.
  if (const TBindArtifactDescription* known = Find(Description.ID))
    descriptions_[static_cast<std::size_t>(known - descriptions_.data())] = Description;
  else
    descriptions_.push_back(Description);
}

void TBindArtifactRegistry::UnRegister(const String& ID) {
  if (const TBindArtifactDescription* known = Find(ID))
    descriptions_.erase(descriptions_.begin() + (known - descriptions_.data()));
}

String TBindArtifactRegistry::UnitName(const String& ID) const {
  const TBindArtifactDescription* known = Find(ID);
  return known ? known->UnitName : String();
}

const TClassInfo* TBindArtifactRegistry::FrameworkClass(const String& ID) const {
  const TBindArtifactDescription* known = Find(ID);
  return known ? known->FrameworkClass : nullptr;
}

bool IsArtifactEnabled(const TBindArtifacts* Artifacts, const TBindArtifactDescription& Description) {
  // The first item with the identifier decides, and a true State disables the entry.
  if (Artifacts)
    for (Integer i = 0; i < Artifacts->Count(); ++i)
      if (SameText(Artifacts->Items(i)->ID, Description.ID)) return !Artifacts->Items(i)->State;
  return Description.DefaultEnabled;
}

TBindArtifactRegistry& TBindingMethodsFactory::Registry() {
  // Built on first use, so registering during static initialization works.
  static TBindArtifactRegistry methods;
  return methods;
}

TBindArtifactRegistry& TValueRefConverterFactory::Registry() {
  static TBindArtifactRegistry converters;
  return converters;
}

}  // namespace skarrow
