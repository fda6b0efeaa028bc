// Class names held once for the many values and items of one class: a large
// form has a few dozen classes for hundreds of thousands of values, and its
// notes as many items.
#pragma once

#include <memory>
#include <unordered_map>

#include "platform/rtl/sysutils.h"

namespace mfm160 {

using namespace rtl;

// A class name shared by whoever holds it; none stands for the empty name.
using TUVOClassName = std::shared_ptr<const String>;

// The text of a shared class name.
inline StringView ClassNameView(const TUVOClassName& Name) {
  return Name ? StringView(*Name) : StringView();
}
inline String ClassNameText(const TUVOClassName& Name) {
  return String(ClassNameView(Name));
}

// The class names met while one form or one notes file is read.
class TUVOClassNames {
 public:
  // The one copy of Name; none for the empty name.
  const TUVOClassName& Of(const String& Name);

 private:
  std::unordered_map<String, TUVOClassName> FNames;
  // Values and items of one object follow each other: the name met last is
  // mostly the next one too.
  TUVOClassName FLast;
};

}  // namespace mfm160
