// An attribute of an element. Pages hold many of them (the designer marks
// most elements with several), so an attribute is kept small: its name is
// the one its document keeps for every attribute and element of that name,
// and a short value is held in place of the pointer to a longer one.
#pragma once

#include <cstdint>

#include "platform/rtl/system.h"

namespace browser {

using rtl::String;
using rtl::StringView;

class Document;

class Attribute {
 public:
  // Name lower case, but as written on foreign and unknown elements.
  Attribute(Document& Owner, String Name, StringView Value, char16_t Quote = u'"');
  Attribute(Attribute&& Other) noexcept;
  Attribute& operator=(Attribute&& Other) noexcept;
  Attribute(const Attribute&) = delete;
  Attribute& operator=(const Attribute&) = delete;
  ~Attribute();

  const String& Name() const { return *name_; }
  StringView Value() const { return {InPlace() ? value_.inPlace : value_.outOfPlace, size_}; }
  // The quote the page wrote the value in ('"' or '\''; 0 for a name
  // written without a value), which writing it back keeps where the value
  // allows; a value set is written in '"'.
  char16_t Quote() const { return quote_; }

 private:
  friend class Document;
  static constexpr std::uint32_t kInPlace = 4;
  bool InPlace() const { return size_ <= kInPlace; }
  void SetValue(StringView Value, char16_t Quote);
  void Release();

  union Storage {
    char16_t* outOfPlace;
    char16_t inPlace[kInPlace];
  };

  const String* name_;
  Storage value_{};
  std::uint32_t size_ = 0;
  char16_t quote_;
};

}  // namespace browser
