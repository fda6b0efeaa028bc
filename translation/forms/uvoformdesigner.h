// The interfaces between the designer of a shown translated form and the
// form editor: the editor pushes edited values into the form through the
// designer, the designer reports moves, resizes and selections back through
// the editor's notifier. An exception that escapes a method reaches the
// caller as it is.
#pragma once

#include "platform/pantil/graphics_geometry.h"
#include "platform/rtl/interfaces.h"
#include "platform/win/oleauto.h"

namespace mfm160 {

using namespace rtl;
using pantil::TPoint;

// The designer's grid: its dots, its step and the snapping of dragged
// edges to it. The offset keeps the grid fixed to the form's scrolled
// origin.
struct IUVOFormDesignerOptions : win::IDispatch {
  static constexpr TGUID IID = GUID("{5F32E557-0E06-421B-BEE2-C884010A3EC6}");
  using Inherited = win::IDispatch;

  virtual bool GetDisplayGrid() = 0;
  virtual TPoint GetGridOffset() = 0;
  virtual TPoint GetGridSize() = 0;
  virtual bool GetSnapToGrid() = 0;
  virtual void SetDisplayGrid(bool Value) = 0;
  virtual void SetGridSize(TPoint Value) = 0;
  virtual void SetSnapToGrid(bool Value) = 0;

 protected:
  ~IUVOFormDesignerOptions() = default;
};

// A component path: "O:" + the name of the root and of each visual parent
// down to the component, joined by ".".
struct IUVOFormDesignerNotifier : win::IDispatch {
  static constexpr TGUID IID = GUID("{8666FBE3-68A0-4D90-A841-102DC161532D}");
  using Inherited = win::IDispatch;

  virtual void ComponentMoved(const String& Path, Integer Left, Integer Top) = 0;
  virtual void ComponentResized(const String& Path, Integer Width, Integer Height) = 0;
  virtual void ComponentSelected(const String& Path) = 0;

 protected:
  ~IUVOFormDesignerNotifier() = default;
};

struct IUVOFormDesigner : win::IDispatch {
  static constexpr TGUID IID = GUID("{95EE0730-9CE2-45D2-AC81-C435F3382DA5}");
  using Inherited = win::IDispatch;

  // True while designing, false in test mode.
  virtual bool GetEnabled() = 0;
  virtual void SetEnabled(bool Value) = 0;
  virtual void SetNotifier(const ComPtr<IUVOFormDesignerNotifier>& Notifier) = 0;
  virtual void SelectComponent(const String& Name) = 0;
  // Unknown components and values that do not convert are ignored.
  virtual void SetPropertyValue(const String& Name, const String& PropName, const String& Value) = 0;

 protected:
  ~IUVOFormDesigner() = default;
};

}  // namespace mfm160
