// The property inspector's interfaces: one property object per row the
// inspector shows, asked for its name, value, allowed values and how it may
// be edited, and told the new value the user typed or chose.
#pragma once

#include <vector>

#include "platform/rtl/interfaces.h"
#include "platform/rtl/system.h"

namespace hostkit {

// What the inspector offers for a row.
enum TPropertyAttribute : unsigned {
  paValueList = 1,       // a drop-down of GetValues
  paDialog = 2,          // an ellipsis button that runs Edit
  paReadOnly = 4,        // the value cannot be typed over
  paDisplayReadOnly = 8  // the row is drawn as read-only
};
using TPropertyAttributes = unsigned;

struct IProperty : rtl::IInterface {
  static constexpr rtl::TGUID IID = rtl::GUID("{7C1F2A40-5E3B-4D86-9A17-C2B4E8D06F51}");
  using Inherited = rtl::IInterface;

  virtual rtl::String GetName() = 0;
  virtual TPropertyAttributes GetAttributes() = 0;
  virtual rtl::String GetValue() = 0;
  virtual void SetValue(const rtl::String& Value) = 0;
  // The allowed values, for a value-list row.
  virtual std::vector<rtl::String> GetValues() = 0;
  // The ellipsis button or a double click (DblClick) on the row.
  virtual void Edit(bool DblClick) = 0;

 protected:
  ~IProperty() = default;
};

// What the inspector shows: the rows of the current selection, rebuilt each
// time it asks for the count, and the name and value in its header.
struct IPropInspSelection : rtl::IInterface {
  static constexpr rtl::TGUID IID = rtl::GUID("{0078EE6B-FB6D-4082-BB8A-189FD58395F6}");
  using Inherited = rtl::IInterface;

  virtual rtl::Integer GetCount() = 0;
  virtual rtl::ComPtr<IProperty> GetItem(rtl::Integer Index) = 0;
  virtual rtl::String GetActiveItemName() = 0;
  virtual rtl::String GetActiveItemValue() = 0;

 protected:
  ~IPropInspSelection() = default;
};

}  // namespace hostkit
