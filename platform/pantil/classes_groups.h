// Class groups as the host numbers them: the design packages of one
// framework load and unload together as a group, and a group may build on
// another (a form's framework sees the classes of the groups it inherits
// from). Whoever registers something on behalf of a package records
// CurrentGroup with it and forgets it again when the host reports that the
// group changed (its packages were unloaded).
#pragma once

#include "platform/pantil/classes_published.h"

namespace pantil {

// The base group every group inherits from.
constexpr Integer kBaseClassGroup = 0;

// The group whose packages are registering at this moment.
extern Integer CurrentGroup;

// Makes Group inherit from Parent (and so from Parent's ancestors).
void SetClassGroupParent(Integer Group, Integer Parent);
// True when Group is Ancestor or inherits from it; every group inherits
// from the base group.
bool GroupInherits(Integer Group, Integer Ancestor);
// Puts AClass and the descendants that have no group of their own into
// Group.
void SetClassGroupOf(const TClassInfo& AClass, Integer Group);
// AClass has no group of its own any more; unpublishing a class does this.
void ForgetClassGroupOf(const TClassInfo& AClass);
// The group of AClass or of its nearest base that has one; the base group
// when none has.
Integer ClassGroupOf(const TClassInfo& AClass);

using TGroupChangeProc = void (*)(Integer Group);
// Adds a handler called with a group's number when the group changes;
// adding one twice calls it twice.
void NotifyGroupChange(TGroupChangeProc Proc);
// Removes one registration of Proc; nothing when it has none.
void UnnotifyGroupChange(TGroupChangeProc Proc);
// Calls every handler, in the order they were added, with Group. A handler
// added or removed by a handler takes effect from the next change on.
void GroupChanged(Integer Group);

}  // namespace pantil
