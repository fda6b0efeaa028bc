// pugixml's nodes read in place, for the walks over many nodes (a reader of
// every unit of a large file, the writer of a whole document): each member
// of a pugixml handle is a call into the library, which in such a walk costs
// more than the walk. The nodes are plain structs, read here as the library
// lays them out. Not part of the interface.
#pragma once

#include <bit>
#include <cstdint>
#include <pugixml.hpp>

namespace xml::detail {

// The layout below is that of these versions, built without compact nodes.
static_assert(PUGIXML_VERSION >= 190 && PUGIXML_VERSION <= 1140, "check the node layout against this version");
#ifdef PUGIXML_COMPACT
#error "compact nodes have another layout"
#endif

struct TRawAttribute {
  std::uintptr_t header;
  char* name;
  char* value;
  TRawAttribute* previous;
  TRawAttribute* next;
};

struct TRawNode {
  // The node's kind in the lowest four bits.
  std::uintptr_t header;
  char* name;
  char* value;
  TRawNode* parent;
  TRawNode* firstChild;
  TRawNode* previous;
  TRawNode* next;
  TRawAttribute* firstAttribute;
};

inline TRawNode* RawNode(pugi::xml_node_struct* node) {
  return reinterpret_cast<TRawNode*>(node);
}
inline TRawNode* RawNode(pugi::xml_node node) {
  return RawNode(std::bit_cast<pugi::xml_node_struct*>(node));
}
inline pugi::xml_node_struct* NodeOf(TRawNode* node) {
  return reinterpret_cast<pugi::xml_node_struct*>(node);
}
// The handles of raw nodes and attributes, each a pointer and nothing else.
inline pugi::xml_node HandleOf(TRawNode* node) {
  return std::bit_cast<pugi::xml_node>(NodeOf(node));
}
inline pugi::xml_attribute HandleOf(TRawAttribute* attr) {
  return std::bit_cast<pugi::xml_attribute>(reinterpret_cast<pugi::xml_attribute_struct*>(attr));
}

inline pugi::xml_node_type Kind(const TRawNode* node) {
  constexpr std::uintptr_t kKindMask = 15;
  return static_cast<pugi::xml_node_type>(node->header & kKindMask);
}

// A name or value, which pugixml leaves null when empty.
inline const char* Text(const char* utf8) {
  return utf8 ? utf8 : "";
}

}  // namespace xml::detail
