#include "html/designer/markup/mldombuilder_markercache.h"

#include <cstdint>
#include <cstring>

namespace markdesk::builder {

std::size_t TMarkerCache::SlotOf(StringView Name, std::string_view Value) {
  // The markers' names differ in their length or last letter; the values
  // are short.
  std::uint64_t hash = Name.empty() ? 0 : Name.size() * 131 + Name.back();
  hash ^= 0xcbf29ce484222325ULL;
  for (const char c : Value) hash = (hash ^ static_cast<unsigned char>(c)) * 0x100000001b3ULL;
  return static_cast<std::size_t>(hash ^ (hash >> 32)) & (kSlots - 1);
}

bool TMarkerCache::AddKnown(IDOMNode* Node, StringView Name, std::string_view Value) {
  const TSlot& slot = slots_[SlotOf(Name, Value)];
  // The name as the document keys it, letter case included.
  if (!slot.Marker || slot.Value != Value || slot.Name.size() != Name.size() ||
      std::memcmp(slot.Name.data(), Name.data(), Name.size() * sizeof(char16_t)) != 0)
    return false;
  Node->AddAttribute(slot.Marker.get());
  return true;
}

void TMarkerCache::Note(StringView Name, std::string_view Value, const ComPtr<IDOMNode>& Added) {
  if (!dynamic_cast<TSharedMarkerNode*>(Added.get())) return;
  TSlot& slot = slots_[SlotOf(Name, Value)];
  slot.Name.assign(Name);
  slot.Value.assign(Value);
  slot.Marker = Added;
}

void TMarkerCache::Clear() {
  for (TSlot& slot : slots_) slot.Marker = nullptr;
}

}  // namespace markdesk::builder
