// Column identifiers of a translator's grid.
#pragma once

#include <array>
#include <cstdint>

#include "platform/rtl/system.h"

namespace uvobase {

enum TUVOAllColId : std::uint8_t {
  idColIndex,
  idColId,
  idColOrig,
  idColStatus,
  idColCurr,
  idColCreated,
  idColModified,
  idColPrevOrig,
  idColPrevCurr,
  idColComment,
  idColCanLocalize,
  idColOrder,
  idColType,
  idColOpen,
  idColClose,
  idColInvalid
};
static_assert(idColInvalid == 15, "idColInvalid is the last of sixteen column identifiers");

// The columns every translator has: idColIndex..idColComment.
using TUVOColId = TUVOAllColId;
using TUVOAllColIds = rtl::Set<TUVOAllColId, 16>;
static_assert(sizeof(TUVOAllColIds) == 2);
// Indexed by TUVOColId.
using TUVOColIds = std::array<TUVOAllColId, idColComment - idColIndex + 1>;
static_assert(std::tuple_size_v<TUVOColIds> == 10, "TUVOColId covers the first ten column identifiers");

}  // namespace uvobase
