/*
 * Builds the tag schemas from text rows compiled into the program and answers lookups in them. The
 * first Find makes every schema at once; each reads its rows twice, first giving each element an
 * entry and an index, then attaching groups, children and attributes. Elements are found through a
 * hash table keyed by upper-case name, attributes by a search in order behind a first-letter
 * filter.
 */
#include "platform/markup/mlschema.h"

#include <algorithm>
#include <mutex>
#include <utility>

#include "platform/markup/asciicase.h"
#include "platform/markup/mlparserutils.h"
#include "platform/rtl/utf8.h"

namespace markup {

namespace {

struct TSchemaSource {
  std::u16string_view PublicId;
  std::string_view Data;
};

// Rows: "element NAME [empty|end-optional] [cdata]", then
// for it "groups ...", "children ..." and one "attr NAME VALUE..." per
// attribute.
constexpr TSchemaSource kSchemas[] = {
#include "platform/markup/schemadata.inc"
};

// The words are views into line. Runs of spaces give no empty words, and a blank line gives an
// empty list.
std::vector<std::string_view> Words(std::string_view line) {
  std::vector<std::string_view> words;
  std::size_t i = 0;
  while (i < line.size()) {
    const std::size_t end = std::min(line.find(' ', i), line.size());
    if (end > i) words.push_back(line.substr(i, end - i));
    i = end + 1;
  }
  return words;
}

String Ascii(std::string_view s) {
  return String(s.begin(), s.end());
}

// No element's name is longer: a longer one is known to no schema.
constexpr std::size_t kLongestName = 16;

// Folds no case, so the caller passes upper case. Callers mask the result to the table's size and
// use only its low bits.
std::size_t HashOfName(std::string_view Upper) {
  std::size_t hash = 2166136261u;
  for (const char c : Upper) hash = (hash ^ static_cast<unsigned char>(c)) * 16777619u;
  return hash;
}

// A name's first letter as a bit of 32, letter case ignored; other
// characters share the bits.
std::uint32_t FirstLetterBit(std::string_view Name) {
  // Name must not be empty. "align" and "ALIGN" both give bit 1, as 'a' is 0x61 and 0x61 & 31 is
  // 1.
  return 1u << (static_cast<unsigned char>(LowerAscii(Name[0])) & 31);
}

}  // namespace

void TMLSchemaAttribute::Rename(std::string_view Name) {
  AssignName(name_, Name);
}

void TMLTag::Rename(std::string_view Name) {
  AssignName(name_, Name);
}

String TMLSchemaAttribute::GetValue(Integer Index) {
  if (Index < 0 || Index >= GetValueCount()) throw rtl::EListError(u"List index out of bounds");
  return values_[static_cast<std::size_t>(Index)];
}

TMLSchemaAttribute* TMLTag::FindAttribute(std::string_view Name) const {
  // A clear bit proves the name absent; a set bit only lets the search go on. With "align" and
  // "class" defined, bits 1 and 3 are set: "title" (bit 20) ends here, "color" (bit 3) is still
  // compared.
  if (Name.empty() || !(attributeLetters_ & FirstLetterBit(Name))) return nullptr;
  for (std::size_t i = 0; i < attributeKeys_.size(); ++i)
    if (SameIgnoringCase(attributeKeys_[i], Name)) return attributes_[i].get();
  return nullptr;
}

ComPtr<IWQEMLTagAttribute> TMLTag::GetAttributeByName(StringView Name) {
  return FindAttribute(rtl::StringToUtf8(Name));
}

ComPtr<IWQEMLTagAttribute> TMLTag::GetAttribute(Integer Index) {
  if (Index < 0 || Index >= GetAttributeCount()) throw rtl::EListError(u"List index out of bounds");
  return attributes_[static_cast<std::size_t>(Index)];
}

String TMLTag::GetGroup(Integer Index) {
  if (Index < 0 || Index >= GetGroupCount()) throw rtl::EListError(u"List index out of bounds");
  return groups_[static_cast<std::size_t>(Index)];
}

TMLSchema::TMLSchema(String PublicId, std::string_view Data) : publicId_(std::move(PublicId)) {
  // These words point into Data, which need only last for this call: what the schema keeps is
  // copied.
  std::vector<std::vector<std::string_view>> rows;
  for (std::size_t i = 0; i < Data.size();) {
    const std::size_t end = std::min(Data.find('\n', i), Data.size());
    rows.push_back(Words(Data.substr(i, end - i)));
    i = end + 1;
  }
  // Elements first, so that children can be named by index.
  for (const auto& row : rows) {
    if (row.size() < 2 || row[0] != "element") continue;
    auto tag = rtl::MakeInterfaced<TMLTag>(Ascii(row[1]));
    tag->schema_ = this;
    tag->index_ = static_cast<Integer>(tags_.size());
    // Required unless a flag says otherwise: "empty" and "end-optional" both clear it, but only
    // "empty" also marks the element as having no content.
    tag->endTagRequired_ = true;
    for (std::size_t k = 2; k < row.size(); ++k) {
      if (row[k] == "empty") tag->empty_ = true, tag->endTagRequired_ = false;
      if (row[k] == "end-optional") tag->endTagRequired_ = false;
      if (row[k] == "cdata") tag->rawText_ = true;
    }
    keys_.emplace_back(row[1]);
    tags_.push_back(std::move(tag));
  }
  // A power of two, so that a mask can replace the remainder: 91 elements need 364 slots and get
  // 512. At least three quarters stay free, so every probe reaches an empty slot and ends.
  std::size_t room = 16;
  while (room < tags_.size() * 4) room *= 2;
  slots_.assign(room, -1);
  for (std::size_t i = 0; i < keys_.size(); ++i) {
    std::size_t slot = HashOfName(keys_[i]) & (room - 1);
    while (slots_[slot] >= 0) slot = (slot + 1) & (room - 1);
    slots_[slot] = static_cast<std::int16_t>(i);
  }
  // The element the rows below belong to; a "groups", "children" or "attr" row must follow its
  // "element" row.
  TMLTag* current = nullptr;
  for (const auto& row : rows) {
    if (row.empty()) continue;
    if (row[0] == "element") {
      current = FindTag(row[1]);
    } else if (row[0] == "groups") {
      for (std::size_t k = 1; k < row.size(); ++k) current->groups_.push_back(Ascii(row[k]));
    } else if (row[0] == "children") {
      // Sized by the final element count, which is why all entries are made first. An element
      // without this row keeps an empty list and may hold nothing.
      current->children_.assign(tags_.size(), false);
      for (std::size_t k = 1; k < row.size(); ++k)
        current->children_[static_cast<std::size_t>(FindTag(row[k])->index_)] = true;
    } else if (row[0] == "attr") {
      std::vector<String> values;
      for (std::size_t k = 2; k < row.size(); ++k) values.push_back(Ascii(row[k]));
      current->attributes_.push_back(rtl::MakeInterfaced<TMLSchemaAttribute>(Ascii(row[1]), std::move(values)));
      // Pushed together with the definition, since FindAttribute uses one index for both lists.
      current->attributeKeys_.emplace_back(row[1]);
      current->attributeLetters_ |= FirstLetterBit(row[1]);
    }
  }
}

const TMLSchema* TMLSchema::Find(StringView PublicId) {
  static std::once_flag made;
  static std::vector<std::unique_ptr<TMLSchema>>* schemas = nullptr;
  // Threads that arrive during the first call wait here until the whole list is made; afterwards
  // it is only read.
  std::call_once(made, [] {
    // Never freed: entries handed out may be held until the process ends.
    schemas = new std::vector<std::unique_ptr<TMLSchema>>();
    for (const TSchemaSource& source : kSchemas)
      schemas->push_back(std::make_unique<TMLSchema>(String(source.PublicId), source.Data));
  });
  for (const auto& schema : *schemas)
    if (schema->publicId_ == PublicId) return schema.get();
  return nullptr;
}

TMLTag* TMLSchema::FindUpper(std::string_view Key) const {
  const std::size_t mask = slots_.size() - 1;
  // Probes as the constructor placed the names: of two that hash to slot 5, the second stands in 6
  // and is found after 5 fails to match. Entries are never removed, so an empty slot proves the
  // name absent.
  for (std::size_t slot = HashOfName(Key) & mask; slots_[slot] >= 0; slot = (slot + 1) & mask) {
    const auto index = static_cast<std::size_t>(slots_[slot]);
    if (keys_[index] == Key) return tags_[index].get();
  }
  return nullptr;
}

TMLTag* TMLSchema::FindTag(std::string_view Name) const {
  char upper[kLongestName];
  // The length check also keeps the loop below within upper.
  if (Name.empty() || Name.size() > sizeof upper) return nullptr;
  for (std::size_t i = 0; i < Name.size(); ++i) upper[i] = UpperAscii(Name[i]);
  return FindUpper(std::string_view(upper, Name.size()));
}

TMLTag* TMLSchema::FindTag(StringView Name) const {
  // Every schema name is ASCII: a name with another character is none of
  // them, and the rest are narrowed a unit to a byte, with no UTF-8 copy.
  char upper[kLongestName];
  if (Name.empty() || Name.size() > sizeof upper) return nullptr;
  for (std::size_t i = 0; i < Name.size(); ++i) {
    // Must come before the narrowing: U+0141 cut to a byte would be 0x41 and pass for "A".
    if (Name[i] >= 0x80) return nullptr;
    upper[i] = UpperAscii(static_cast<char>(Name[i]));
  }
  return FindUpper(std::string_view(upper, Name.size()));
}

// Both must be entries of the same schema, as an index means nothing in another. An unknown tag,
// with index -1 and no children, gives false on either side.
bool TMLSchema::ContainsChild(const TMLTag& Parent, const TMLTag& Child) {
  const auto index = static_cast<std::size_t>(Child.index_);
  return Child.index_ >= 0 && index < Parent.children_.size() && Parent.children_[index];
}

}  // namespace markup
