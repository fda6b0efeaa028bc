/*
 * Keeps one process-wide table of class descriptions, split into groups, and finds them by name.
 * Registration checks the name against every group and then files the class by descent, while
 * lookup searches only the default group and the active one. A group has to be started before its
 * classes are registered, because classes already filed are not moved. The table stores pointers,
 * so a registered description must outlive its registration.
 */
#include "platform/pantil/classes_registry.h"

#include <algorithm>
#include <vector>

#include "platform/pantil/classes_filer.h"
#include "platform/rtl/sysutils.h"

namespace pantil {

namespace {

struct TClassGroup {
  // Null for the default group.
  const TClassInfo* Root = nullptr;
  std::vector<const TClassInfo*> Classes;
};

struct TRegistry {
  // The default group first.
  std::vector<TClassGroup> Groups{TClassGroup{}};
  // Root of the active group, null when only the default group is searched.
  const TClassInfo* Active = nullptr;
};

TRegistry& Registry() {
  static TRegistry registry;
  return registry;
}

// A class counts as its own descendant, so a group's root class lands in its own group.
bool DescendsFrom(const TClassInfo* AClass, const TClassInfo& Root) {
  for (; AClass; AClass = AClass->Parent)
    if (AClass == &Root) return true;
  return false;
}

// The group AClass belongs to by descent.
TClassGroup& GroupOf(const TClassInfo& AClass) {
  auto& groups = Registry().Groups;
  // Starts past the default group, whose null Root must not be dereferenced. The first match in
  // starting order wins.
  for (auto group = groups.begin() + 1; group != groups.end(); ++group)
    if (DescendsFrom(&AClass, *group->Root)) return *group;
  return groups.front();
}

const TClassInfo* FindIn(const TClassGroup& Group, std::string_view ClassName) {
  const String name = Utf8ToString(ClassName);
  for (const TClassInfo* info : Group.Classes)
    if (SameText(Utf8ToString(info->ClassName), name)) return info;
  return nullptr;
}

}  // namespace

void RegisterClass(const TClassInfo& AClass) {
  // Inactive groups are searched too, so "TEdit" and "tedit" clash wherever they are filed.
  for (const TClassGroup& group : Registry().Groups)
    if (const TClassInfo* found = FindIn(group, AClass.ClassName)) {
      if (found == &AClass) return;
      throw EFilerError(Format(u"A class named %s already exists", {Utf8ToString(AClass.ClassName)}));
    }
  GroupOf(AClass).Classes.push_back(&AClass);
}

void RegisterClasses(std::initializer_list<const TClassInfo*> AClasses) {
  for (const TClassInfo* info : AClasses) RegisterClass(*info);
}

void UnRegisterClass(const TClassInfo& AClass) {
  for (TClassGroup& group : Registry().Groups) std::erase(group.Classes, &AClass);
}

void UnRegisterClasses(std::initializer_list<const TClassInfo*> AClasses) {
  for (const TClassInfo* info : AClasses) UnRegisterClass(*info);
}

const TClassInfo* GetClass(std::string_view ClassName) {
  const auto& groups = Registry().Groups;
  if (const TClassInfo* found = FindIn(groups.front(), ClassName)) return found;
  // With Active null nothing matches here, as started groups have non-null roots.
  for (auto group = groups.begin() + 1; group != groups.end(); ++group)
    if (group->Root == Registry().Active) return FindIn(*group, ClassName);
  return nullptr;
}

const TClassInfo& FindClass(std::string_view ClassName) {
  const TClassInfo* found = GetClass(ClassName);
  if (!found) throw EClassNotFound(Format(SClassNotFound, {Utf8ToString(ClassName)}));
  return *found;
}

void StartClassGroup(const TClassInfo& AClass) {
  auto& groups = Registry().Groups;
  if (std::any_of(groups.begin(), groups.end(), [&](const TClassGroup& group) { return group.Root == &AClass; }))
    return;
  groups.push_back({&AClass, {}});
}

const TClassInfo* ActivateClassGroup(const TClassInfo* AClass) {
  const TClassInfo* previous = Registry().Active;
  // A class of the default group yields a null Root, which activates none. Passing the returned
  // root back later restores the earlier group.
  Registry().Active = AClass ? GroupOf(*AClass).Root : nullptr;
  return previous;
}

}  // namespace pantil
