// The host's code template expander. A template is a text file in the
// host's template folder; "$(Name)" stands for a named value, and a block
// "<#Name>...</#Name>" is repeated for each entry of the named collection,
// with the entry's own values (and nested collections) inside it. Names a
// template uses but nobody set expand to nothing.
#pragma once

#include <map>
#include <memory>
#include <vector>

#include "platform/rtl/interfaces.h"

namespace hostkit {

// One entry of a collection: values by name, and nested collections.
struct TPropertyValues {
  std::map<rtl::String, rtl::String> Values;
  std::map<rtl::String, std::vector<TPropertyValues>> Collections;
};
using THostCollection = std::vector<TPropertyValues>;

struct IWQETemplateExpander : rtl::IInterface {
  static constexpr rtl::TGUID IID = rtl::GUID("{3D0F6B28-91C4-4E7A-8B35-6A2E1C9D7F40}");
  using Inherited = rtl::IInterface;
  virtual rtl::HResult SetValue(const rtl::String& Name, const rtl::String& Value) = 0;                // 3
  virtual rtl::HResult SetCollection(const rtl::String& Name, const THostCollection& Collection) = 0;  // 4
  virtual rtl::HResult Reset() = 0;                                                                    // 9
  // E_FAIL when the template file cannot be read.
  virtual rtl::HResult Expand(const rtl::String& Folder, const rtl::String& TemplateName,
                              rtl::String& Text) = 0;  // 10

 protected:
  ~IWQETemplateExpander() = default;
};

rtl::ComPtr<IWQETemplateExpander> CreateTemplateExpander();

}  // namespace hostkit
