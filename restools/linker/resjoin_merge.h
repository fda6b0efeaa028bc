// Putting the resources of all inputs into section order and resolving what
// several files bring twice: duplicates, string tables and font directories to
// merge, and icons and cursors whose numbers collide between groups.
#pragma once

#include <vector>

#include "restools/linker/resjoin_host.h"
#include "restools/linker/resjoin_link.h"

namespace resjoin {

// By type, name, language and input file.
void SortItems(std::vector<TResItem>& items);
// Walks the sorted items once (only worth it for two inputs or more) and
// marks what is resolved away as dropped; sorts again after renumbering.
void MergeResources(const THost& host, TLink& link);

}  // namespace resjoin
