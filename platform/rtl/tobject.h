// The root of every class: a virtual destructor and the class's own name.
#pragma once

#include "platform/rtl/system.h"

namespace rtl {

class TObject {
 public:
  TObject() = default;
  TObject(const TObject&) = delete;
  TObject& operator=(const TObject&) = delete;
  virtual ~TObject() = default;

  // The unqualified C++ class name ("TStringList"), as class names are
  // compared and streamed.
  String ClassName() const;
};

}  // namespace rtl
