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
  TSharedMarkerNode* marker = slots_[SlotOf(Name, Value)].get();
  // The name as the document keys it, letter case included.
  if (!marker || marker->Value() != Value) return false;
  const String& name = marker->Get_Name();
  if (name.size() != Name.size() || std::memcmp(name.data(), Name.data(), Name.size() * sizeof(char16_t)) != 0)
    return false;
  Node->AddAttribute(marker);
  return true;
}

void TMarkerCache::Note(StringView Name, std::string_view Value, const ComPtr<IDOMNode>& Added) {
  if (auto* shared = dynamic_cast<TSharedMarkerNode*>(Added.get())) slots_[SlotOf(Name, Value)] = shared;
}

void TMarkerCache::Clear() {
  for (ComPtr<TSharedMarkerNode>& slot : slots_) slot = nullptr;
}

}  // namespace markdesk::builder
