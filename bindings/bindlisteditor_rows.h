// What the bindings list editor's files share: a row names its binding by
// the binding's position in the list, and a nesting count that holds the
// editor's reactions back while it changes the list itself.
#pragma once

#include <cstdint>
#include <unordered_map>

#include "bindings/bindlisteditor.h"
#include "platform/pantil/classes_registry.h"
#include "platform/skarrow/bindhooks.h"

namespace wirebench {

inline void* IndexData(Integer Index) {
  return reinterpret_cast<void*>(static_cast<std::intptr_t>(Index));
}

inline Integer DataIndex(const pantil::TListItem* Row) {
  return static_cast<Integer>(reinterpret_cast<std::intptr_t>(Row->Data()));
}

// The description column's text: what the binding's expression designer says
// of it.
inline String Description(TContainedBindComponent* DataBinding) {
  const ComPtr<skarrow::IBindCompDesigner> designer = skarrow::GetBindCompDesigner(pantil::GetClassInfo(*DataBinding));
  return designer ? designer->GetDescription(DataBinding) : String();
}

// Each binding of the list by its position, found without walking the list
// once per binding.
inline std::unordered_map<const TContainedBindComponent*, Integer> Positions(const TCustomBindingsList& List) {
  std::unordered_map<const TContainedBindComponent*, Integer> positions;
  positions.reserve(static_cast<std::size_t>(List.BindCompCount()));
  for (Integer i = 0; i < List.BindCompCount(); ++i) positions.emplace(List.BindComps(i), i);
  return positions;
}

// Counts a nesting level for as long as it lives.
struct TNested {
  explicit TNested(Integer& Counter) : counter(Counter) { ++counter; }
  ~TNested() { --counter; }
  TNested(const TNested&) = delete;
  TNested& operator=(const TNested&) = delete;
  Integer& counter;
};

}  // namespace wirebench
