#include "platform/markup/mlschema.h"

#include <algorithm>
#include <mutex>
#include <utility>

#include "platform/markup/asciicase.h"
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

}  // namespace

String TMLSchemaAttribute::GetValue(Integer Index) {
  if (Index < 0 || Index >= GetValueCount()) throw rtl::EListError(u"List index out of bounds");
  return values_[static_cast<std::size_t>(Index)];
}

TMLSchemaAttribute* TMLTag::FindAttribute(std::string_view Name) const {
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
    tag->endTagRequired_ = true;
    for (std::size_t k = 2; k < row.size(); ++k) {
      if (row[k] == "empty") tag->empty_ = true, tag->endTagRequired_ = false;
      if (row[k] == "end-optional") tag->endTagRequired_ = false;
      if (row[k] == "cdata") tag->rawText_ = true;
    }
    keys_.emplace_back(row[1]);
    tags_.push_back(std::move(tag));
  }
  TMLTag* current = nullptr;
  for (const auto& row : rows) {
    if (row.empty()) continue;
    if (row[0] == "element") {
      current = FindTag(row[1]);
    } else if (row[0] == "groups") {
      for (std::size_t k = 1; k < row.size(); ++k) current->groups_.push_back(Ascii(row[k]));
    } else if (row[0] == "children") {
      current->children_.assign(tags_.size(), false);
      for (std::size_t k = 1; k < row.size(); ++k)
        current->children_[static_cast<std::size_t>(FindTag(row[k])->index_)] = true;
    } else if (row[0] == "attr") {
      std::vector<String> values;
      for (std::size_t k = 2; k < row.size(); ++k) values.push_back(Ascii(row[k]));
      current->attributes_.push_back(rtl::MakeInterfaced<TMLSchemaAttribute>(Ascii(row[1]), std::move(values)));
      current->attributeKeys_.emplace_back(row[1]);
    }
  }
}

const TMLSchema* TMLSchema::Find(StringView PublicId) {
  static std::once_flag made;
  static std::vector<std::unique_ptr<TMLSchema>>* schemas = nullptr;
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

TMLTag* TMLSchema::FindTag(std::string_view Name) const {
  char upper[16];
  if (Name.empty() || Name.size() > sizeof upper) return nullptr;
  for (std::size_t i = 0; i < Name.size(); ++i) upper[i] = UpperAscii(Name[i]);
  const std::string_view key(upper, Name.size());
  const auto it = std::lower_bound(keys_.begin(), keys_.end(), key);
  if (it == keys_.end() || *it != key) return nullptr;
  return tags_[static_cast<std::size_t>(it - keys_.begin())].get();
}

bool TMLSchema::ContainsChild(const TMLTag& Parent, const TMLTag& Child) {
  const auto index = static_cast<std::size_t>(Child.index_);
  return Child.index_ >= 0 && index < Parent.children_.size() && Parent.children_[index];
}

}  // namespace markup
