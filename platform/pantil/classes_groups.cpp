/*
 * Keeps the parent of a group, the group of a class and the handlers for group changes in three
 * containers shared by the whole process. A class is looked up through its bases until one has a
 * group, and GroupInherits then tells whether that group builds on another. The containers are
 * local statics made on first use, so code that registers during static initialization finds them
 * ready.
 */
#include "platform/pantil/classes_groups.h"

#include <algorithm>
#include <map>
#include <vector>

namespace pantil {

Integer CurrentGroup = kBaseClassGroup;

namespace {

std::map<Integer, Integer>& GroupParents() {
  static std::map<Integer, Integer> parents;
  return parents;
}

std::map<const TClassInfo*, Integer>& ClassGroups() {
  static std::map<const TClassInfo*, Integer> groups;
  return groups;
}

std::vector<TGroupChangeProc>& GroupChangeProcs() {
  static std::vector<TGroupChangeProc> procs;
  return procs;
}

}  // namespace

void SetClassGroupParent(Integer Group, Integer Parent) {
  GroupParents()[Group] = Parent;
}

bool GroupInherits(Integer Group, Integer Ancestor) {
  if (Ancestor == kBaseClassGroup) return true;
  const auto& parents = GroupParents();
  // A chain that comes back to itself ends after as many steps as there are
  // links.
  for (std::size_t steps = 0; steps <= parents.size(); ++steps) {
    // With the links 3 to 2 and 2 to 1, asking whether 3 inherits from 1 compares 3, 2 and 1 and
    // succeeds on the third pass, the last one that two links allow.
    if (Group == Ancestor) return true;
    const auto parent = parents.find(Group);
    if (parent == parents.end()) return false;
    Group = parent->second;
  }
  return false;
}

void SetClassGroupOf(const TClassInfo& AClass, Integer Group) {
  ClassGroups()[&AClass] = Group;
}

void ForgetClassGroupOf(const TClassInfo& AClass) {
  ClassGroups().erase(&AClass);
}

Integer ClassGroupOf(const TClassInfo& AClass) {
  const auto& groups = ClassGroups();
  for (const TClassInfo* info = &AClass; info; info = info->Parent)
    if (const auto found = groups.find(info); found != groups.end()) return found->second;
  return kBaseClassGroup;
}

void NotifyGroupChange(TGroupChangeProc Proc) {
  GroupChangeProcs().push_back(Proc);
}

void UnnotifyGroupChange(TGroupChangeProc Proc) {
  auto& procs = GroupChangeProcs();
  if (const auto found = std::find(procs.begin(), procs.end(), Proc); found != procs.end()) procs.erase(found);
}

void GroupChanged(Integer Group) {
  // A copy, because a handler may add or remove handlers, which would invalidate the loop's
  // iterators.
  const std::vector<TGroupChangeProc> procs = GroupChangeProcs();
  for (const TGroupChangeProc proc : procs) proc(Group);
}

}  // namespace pantil
