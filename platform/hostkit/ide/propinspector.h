// The property inspector's interfaces: one property object per row the
// inspector shows, asked for its name, value, allowed values and how it may
// be edited, and told the new value the user typed or chose; the selection
// that hands the inspector its rows and header; and the inspector's services,
// through which packages give it a selection.
#pragma once

#include <functional>
#include <vector>

#include "platform/rtl/interfaces.h"
#include "platform/rtl/system.h"

namespace pantil {
class TControl;
struct TPropInfo;
}  // namespace pantil

namespace rtl {
class TPersistent;
}

namespace hostkit {

// What the inspector offers for a row: bits of one set, at the places the
// host gives them (0x840 is read-only and not nestable).
using TPropertyAttributes = rtl::Cardinal;
// A drop-down of GetValues.
inline constexpr TPropertyAttributes paValueList = 1u << 0;
// The row expands into the rows GetProperties hands out.
inline constexpr TPropertyAttributes paSubProperties = 1u << 1;
// An ellipsis button that runs Edit.
inline constexpr TPropertyAttributes paDialog = 1u << 2;
// The drop-down shows GetValues sorted.
inline constexpr TPropertyAttributes paSortList = 1u << 5;
// The value cannot be typed over.
inline constexpr TPropertyAttributes paReadOnly = 1u << 6;
// The sub-rows are asked for again after every change of the row.
inline constexpr TPropertyAttributes paVolatileSubProperties = 1u << 9;
// Bit 10: kept for the editors that set it; the inspector reads nothing
// from it.
inline constexpr TPropertyAttributes paAttribute10 = 1u << 10;
// The row is not offered below another row.
inline constexpr TPropertyAttributes paNotNestable = 1u << 11;
// The row's drop-down is its own control, shown through IProperty80.Edit.
inline constexpr TPropertyAttributes paCustomDropDown = 1u << 13;
// The row is drawn as read-only.
inline constexpr TPropertyAttributes paDisplayReadOnly = 1u << 14;

struct IProperty;
// Receives the rows GetProperties hands out, one call per row.
using TGetPropProc = std::function<void(const rtl::ComPtr<IProperty>&)>;

// One row. The operations after Edit have the answers most rows give; a row
// that knows better overrides them.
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

  // Once, after the inspector made the row.
  virtual void Initialize() {}
  // The row is the one the user works in.
  virtual void Activate() {}
  // The edited objects hold the same value.
  virtual bool AllEqual() { return true; }
  // Typing completes the value from GetValues.
  virtual bool AutoFill() { return true; }
  // The most characters the value may have; -1: no limit.
  virtual rtl::Integer GetEditLimit() { return -1; }
  // The text the in-place editor starts from; false when there is none.
  virtual bool GetEditValue(rtl::String& Value) {
    Value = GetValue();
    return true;
  }
  // The sub-rows of a row with paSubProperties.
  virtual void GetProperties(const TGetPropProc&) {}
  // The published property the row stands on (its type kind and type name
  // say its type); none for a row that stands on no property.
  virtual const pantil::TPropInfo* GetPropInfo() { return nullptr; }
  // Instance is one of the objects the row edits.
  virtual bool HasInstance(rtl::TPersistent*) { return false; }
  // Escape in the in-place editor.
  virtual void Revert() {}
  // The value can be read (it is shown).
  virtual bool ValueAvailable() { return true; }

 protected:
  ~IProperty() = default;
};

// The inspector's drop-down host: a row with paCustomDropDown shows its own
// control below the row and closes it again.
struct IPropertyHost : rtl::IInterface {
  static constexpr rtl::TGUID IID = rtl::GUID("{5B0E3C71-8D24-4A9F-B6E1-2F7A90C4D318}");
  using Inherited = rtl::IInterface;

  virtual void DropDownControl(pantil::TControl* Control) = 0;
  virtual void CloseDropDown() = 0;

 protected:
  ~IPropertyHost() = default;
};

// A drop-down host that knows how wide its drop-downs are; a host may lack it.
struct IPropertyHostWidth : rtl::IInterface {
  static constexpr rtl::TGUID IID = rtl::GUID("{46000055-6FD3-4C80-8E4C-8B28D0CD0593}");
  using Inherited = rtl::IInterface;

  virtual rtl::Integer GetDropDownWidth() = 0;

 protected:
  ~IPropertyHostWidth() = default;
};

// A row edited in place through the inspector's drop-down host.
struct IProperty80 : rtl::IInterface {
  static constexpr rtl::TGUID IID = rtl::GUID("{A4E7D2B9-1C35-4F80-9E6A-7B3C5D0F2E14}");
  using Inherited = rtl::IInterface;

  virtual void Edit(const rtl::ComPtr<IPropertyHost>& Host, bool DblClick) = 0;

 protected:
  ~IProperty80() = default;
};

// A row that wants its drop-down opened through IProperty80 even where the
// inspector would open a plain value list.
struct IPropertyHostedDropDown : rtl::IInterface {
  static constexpr rtl::TGUID IID = rtl::GUID("{ECD009DA-C711-4C7F-912B-3AB5A6A4B290}");
  using Inherited = rtl::IInterface;

  virtual bool UsesHostedDropDown() = 0;

 protected:
  ~IPropertyHostedDropDown() = default;
};

// The type kind of a row that stands on no published property (the integer
// of the run-time type-kind enumeration).
struct IPropertyKind : rtl::IInterface {
  static constexpr rtl::TGUID IID = rtl::GUID("{6F2D8A13-4B7C-49E5-A0D6-C3E1F58B9274}");
  using Inherited = rtl::IInterface;

  virtual rtl::Integer GetKind() = 0;

 protected:
  ~IPropertyKind() = default;
};

// The text the inspector's description pane shows for a row.
struct IPropertyDescription : rtl::IInterface {
  static constexpr rtl::TGUID IID = rtl::GUID("{D81C5E40-2A9B-4E73-8F15-6B0A3C7D9E28}");
  using Inherited = rtl::IInterface;

  virtual rtl::String GetDescription() = 0;

 protected:
  ~IPropertyDescription() = default;
};

// What the inspector shows: the rows of the current selection, rebuilt each
// time it asks for the count, and the name and value in its header. The
// operations after GetActiveItemValue have the answers of a selection that
// offers nothing more; one that does overrides them.
struct IPropInspSelection : rtl::IInterface {
  static constexpr rtl::TGUID IID = rtl::GUID("{0078EE6B-FB6D-4082-BB8A-189FD58395F6}");
  using Inherited = rtl::IInterface;

  virtual rtl::Integer GetCount() = 0;
  virtual rtl::ComPtr<IProperty> GetItem(rtl::Integer Index) = 0;
  virtual rtl::String GetActiveItemName() = 0;
  virtual rtl::String GetActiveItemValue() = 0;

  virtual rtl::String GetHint() { return {}; }
  virtual rtl::String GetStatusText() { return {}; }
  virtual rtl::String GetDropDownHint() { return {}; }
  // The description pane's text when no row is active.
  virtual rtl::String GetDescription() { return {}; }
  // Whether the description pane and the hot commands show.
  virtual bool ShowDescriptionPane() { return true; }
  virtual bool ShowHotCommands() { return false; }
  // The rows open expanded.
  virtual bool ExpandAll() { return false; }
  virtual bool IsItemExpandable(rtl::Integer) { return false; }
  // F1 on a row.
  virtual void Help(rtl::Integer) {}

 protected:
  ~IPropInspSelection() = default;
};

// How the inspector orders the rows.
enum class TPropInspArrangeMode { ByCategory, ByName };

// The rows' arrangement and the active row, kept by the selection for the
// inspector and handed back.
struct IPropInspArrangement : rtl::IInterface {
  static constexpr rtl::TGUID IID = rtl::GUID("{3E9A70C5-B12D-4F68-8A4E-D5C06B1F7392}");
  using Inherited = rtl::IInterface;

  virtual TPropInspArrangeMode GetArrangeMode() = 0;
  virtual void SetArrangeMode(TPropInspArrangeMode Mode) = 0;
  virtual rtl::String GetActiveItem() = 0;
  virtual void SetActiveItem(const rtl::String& Name) = 0;

 protected:
  ~IPropInspArrangement() = default;
};

// The drop-down of instances above the rows: each entry reads "name=value".
struct IPropInspInstanceList : rtl::IInterface {
  static constexpr rtl::TGUID IID = rtl::GUID("{8C4F1B26-E7D3-4A05-9B68-1F2E0A7C5D93}");
  using Inherited = rtl::IInterface;

  virtual rtl::Integer GetInstanceCount() = 0;
  virtual rtl::String GetInstance(rtl::Integer Index) = 0;
  virtual rtl::Integer GetItemIndex() = 0;
  // The user chose entry Index.
  virtual void SetItemIndex(rtl::Integer Index) = 0;

 protected:
  ~IPropInspInstanceList() = default;
};

// The tabs of the inspector.
struct IPropInspPages : rtl::IInterface {
  static constexpr rtl::TGUID IID = rtl::GUID("{B5D92E07-3F41-4C8A-A7E0-96C1D4F2B853}");
  using Inherited = rtl::IInterface;

  virtual rtl::Integer GetPageCount() = 0;
  virtual rtl::String GetPageName(rtl::Integer Index) = 0;
  virtual rtl::Integer GetPageIndex() = 0;
  virtual void SetPageIndex(rtl::Integer Index) = 0;

 protected:
  ~IPropInspPages() = default;
};

// The commands shown as links below the rows.
struct IPropInspHotCommands : rtl::IInterface {
  static constexpr rtl::TGUID IID = rtl::GUID("{2A6C8E91-D05F-4B37-8C12-E4A9F07B6D35}");
  using Inherited = rtl::IInterface;

  virtual rtl::Integer GetHotCommandCount() = 0;
  virtual rtl::String GetHotCommand(rtl::Integer Index) = 0;
  virtual bool GetHotCommandEnabled(rtl::Integer Index) = 0;
  virtual void ExecuteHotCommand(rtl::Integer Index) = 0;

 protected:
  ~IPropInspHotCommands() = default;
};

// The inspector's services: the selection it shows.
struct IWQEPropInspServices : rtl::IInterface {
  static constexpr rtl::TGUID IID = rtl::GUID("{F04B7D62-9E18-4C53-B2A7-0D86E3C15F49}");
  using Inherited = rtl::IInterface;

  // Shows Selection's rows (none: the inspector is empty).
  virtual void SetSelection(const rtl::ComPtr<IPropInspSelection>& Selection) = 0;
  virtual rtl::ComPtr<IPropInspSelection> GetSelection() = 0;
  virtual void ClearSelection() = 0;
  // Slot 11: the rows are out of date; the inspector asks the selection for
  // them again once the call that said so has returned, and lets the old
  // rows go then.
  virtual void InvalidateRows() = 0;
  // Slot 12: ends the in-place edit of the active row, keeping what the
  // user typed.
  virtual void EndEdit() = 0;

 protected:
  ~IWQEPropInspServices() = default;
};

}  // namespace hostkit
