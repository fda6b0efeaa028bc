// What the Design view asks of an HTML snippet on the tool palette: its
// markup, number and editor options.
#pragma once

#include "platform/rtl/interfaces.h"

namespace markdesk {

struct ISnippletItem : rtl::IInterface {
  static constexpr rtl::TGUID IID = rtl::GUID("{78943C0C-724B-424F-9BFA-719D3D5AA6C3}");
  using Inherited = rtl::IInterface;
  virtual rtl::String GetSnippletText() = 0;
  virtual rtl::Integer GetSnippletID() = 0;
  virtual rtl::String GetEditorOpts() = 0;
  virtual void Reserved() = 0;

 protected:
  ~ISnippletItem() = default;
};

}  // namespace markdesk
