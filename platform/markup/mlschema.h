// The tag schemas of the markup parser: per element its name, whether it is
// empty, whether its end tag is required, the elements it may hold directly,
// the groups of the document type definition it belongs to ("block",
// "inline", "flow", ...), and its attributes with their allowed values. The
// schemas are generated from the W3C's definitions (tools/genmarkupschemas.py)
// and named by their public identifiers.
#pragma once

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "platform/rtl/interfaces.h"

namespace markup {

using rtl::ComPtr;
using rtl::Integer;
using rtl::String;
using rtl::StringView;

// An attribute's definition: its name and the values it allows (none listed:
// any value).
struct IWQEMLTagAttribute : rtl::IInterface {
  static constexpr rtl::TGUID IID = rtl::GUID("{9D90964C-E7BD-419E-B9B7-FEB2D9871FE5}");
  using Inherited = rtl::IInterface;

  virtual String GetName() = 0;
  virtual Integer GetValueCount() = 0;
  virtual String GetValue(Integer Index) = 0;

 protected:
  ~IWQEMLTagAttribute() = default;
};

// A tag: the schema's entry for an element, or, for a name the schema does
// not know, the name as written with no rules attached.
struct IWQEMLTag : rtl::IInterface {
  static constexpr rtl::TGUID IID = rtl::GUID("{CE942B07-4A6C-4243-BE19-482490827D5E}");
  using Inherited = rtl::IInterface;

  virtual String GetName() = 0;
  // The element has no content and no end tag.
  virtual bool GetEmpty() = 0;
  virtual bool GetEndTagRequired() = 0;
  // The definition of the attribute Name (letter case ignored); none when
  // the element has no such attribute.
  virtual ComPtr<IWQEMLTagAttribute> GetAttributeByName(StringView Name) = 0;
  virtual Integer GetAttributeCount() = 0;
  virtual ComPtr<IWQEMLTagAttribute> GetAttribute(Integer Index) = 0;
  virtual Integer GetGroupCount() = 0;
  virtual String GetGroup(Integer Index) = 0;

 protected:
  ~IWQEMLTag() = default;
};

class TMLSchema;

// An attribute's definition, or, for a name the schema does not know, the
// name as written with no values.
class TMLSchemaAttribute : public rtl::TInterfaced<IWQEMLTagAttribute> {
 public:
  explicit TMLSchemaAttribute(String Name, std::vector<String> Values = {})
      : name_(std::move(Name)), values_(std::move(Values)) {}
  String GetName() override { return name_; }
  Integer GetValueCount() override { return static_cast<Integer>(values_.size()); }
  String GetValue(Integer Index) override;

  // The parser reuses one object for the unknown attributes it reports
  // while no caller holds on to it; the name, in UTF-8, goes into the room
  // the last one left.
  void Rename(std::string_view Name);

 private:
  String name_;
  std::vector<String> values_;
};

// A schema entry, or a tag the schema does not know (no schema, index -1).
class TMLTag : public rtl::TInterfaced<IWQEMLTag> {
 public:
  explicit TMLTag(String Name) : name_(std::move(Name)) {}
  String GetName() override { return name_; }
  bool GetEmpty() override { return empty_; }
  bool GetEndTagRequired() override { return endTagRequired_; }
  ComPtr<IWQEMLTagAttribute> GetAttributeByName(StringView Name) override;
  Integer GetAttributeCount() override { return static_cast<Integer>(attributes_.size()); }
  ComPtr<IWQEMLTagAttribute> GetAttribute(Integer Index) override;
  Integer GetGroupCount() override { return static_cast<Integer>(groups_.size()); }
  String GetGroup(Integer Index) override;

  // The parser reuses one object for the unknown tags it reports while no
  // caller holds on to it; the name as for an attribute's Rename.
  void Rename(std::string_view Name);
  bool Empty() const { return empty_; }
  bool EndTagRequired() const { return endTagRequired_; }
  // Its content is text up to its own end tag (script, style).
  bool RawText() const { return rawText_; }
  Integer Index() const { return index_; }
  // The schema it is an entry of; none for an unknown tag.
  const TMLSchema* Schema() const { return schema_; }
  // The definition of an attribute named in UTF-8, letter case ignored.
  TMLSchemaAttribute* FindAttribute(std::string_view Name) const;

 private:
  friend class TMLSchema;
  String name_;
  const TMLSchema* schema_ = nullptr;
  Integer index_ = -1;
  bool empty_ = false;
  bool endTagRequired_ = false;
  bool rawText_ = false;
  std::vector<ComPtr<TMLSchemaAttribute>> attributes_;
  std::vector<std::string> attributeKeys_;  // lower-case names, in order
  // A bit for the first letter of each (FirstLetterBit): most names asked
  // for and not defined (the designer's markers) are known absent at once.
  std::uint32_t attributeLetters_ = 0;
  std::vector<String> groups_;
  std::vector<bool> children_;  // by element index
};

class TMLSchema {
 public:
  // The schema of a public identifier ("-//W3C//DTD HTML 4.01
  // Transitional//EN"); none when no schema has it. Schemas are made once
  // and live as long as the process.
  static const TMLSchema* Find(StringView PublicId);
  // The identifier of the schema a new symbol manager starts with.
  static constexpr std::u16string_view DefaultPublicId = u"-//W3C//DTD HTML 4.01 Transitional//EN";

  const String& PublicId() const { return publicId_; }
  // Its entries, by name.
  const std::vector<ComPtr<TMLTag>>& Tags() const { return tags_; }
  // The entry of an element named in UTF-8 or UTF-16, letter case ignored;
  // none when the schema does not know it.
  TMLTag* FindTag(std::string_view Name) const;
  TMLTag* FindTag(StringView Name) const;
  // Whether Parent may hold Child directly.
  static bool ContainsChild(const TMLTag& Parent, const TMLTag& Child);

  TMLSchema(String PublicId, std::string_view Data);

 private:
  // The entry of the upper-case name Key.
  TMLTag* FindUpper(std::string_view Key) const;

  String publicId_;
  std::vector<ComPtr<TMLTag>> tags_;
  // Names are looked up for every tag of every page read: by a hash of the
  // upper-case name into an open table of indexes into tags_ (-1: empty),
  // with room for four times the names, so that a probe rarely goes on.
  std::vector<std::string> keys_;  // upper-case names; tags_ in the same order
  std::vector<std::int16_t> slots_;
};

}  // namespace markup
