// The registry of form types: which form-file extension goes with which notes
// extension, and who builds a designer form for it.
#pragma once

#include <memory>

#include "platform/rtl/interfaces.h"
#include "platform/rtl/intflist.h"
#include "platform/win/oleauto.h"

namespace mfm160 {

using namespace rtl;

// Reports to the viewer that a designer form was closed.
struct IUVODesignerFormNotifier : win::IDispatch {
  static constexpr TGUID IID = GUID("{445EE013-F2C4-487D-9B53-82B168634191}");
  using Inherited = win::IDispatch;

  virtual void FormClosed(bool Original) = 0;

 protected:
  ~IUVODesignerFormNotifier() = default;
};

struct IUVOFormDesigner;
struct IUVOFormDesignerOptions;

// One form file shown as a live form.
struct IUVODesignerForm : win::IDispatch {
  static constexpr TGUID IID = GUID("{AD21CB78-00E5-4F83-B6B0-8FB219A0A01C}");
  using Inherited = win::IDispatch;

  virtual void AttachDesigner(const String& RootName) = 0;
  virtual void FreeForm() = 0;
  // Original: the form of the original file, shown without a designer.
  virtual void LoadFormFile(const String& FileName, win::LCID ALCID, bool Original) = 0;
  // Nil without a designer.
  virtual ComPtr<IUVOFormDesigner> QueryDesigner() = 0;
  virtual ComPtr<IUVOFormDesignerOptions> QueryDesignerOptions() = 0;
  virtual Integer GetLeft() = 0;
  virtual Integer GetTop() = 0;
  virtual Integer GetWidth() = 0;
  virtual Integer GetHeight() = 0;
  virtual void SetLeft(Integer Value) = 0;
  virtual void SetTop(Integer Value) = 0;
  virtual void SetWidth(Integer Value) = 0;
  virtual void SetHeight(Integer Value) = 0;
  virtual bool GetStayOnTop() = 0;
  virtual bool GetVisible() = 0;
  virtual void SetStayOnTop(bool Value) = 0;
  virtual void SetVisible(bool Value) = 0;
  virtual void SetNotifier(const ComPtr<IUVODesignerFormNotifier>& Notifier) = 0;

 protected:
  ~IUVODesignerForm() = default;
};

// One kind of form file. An exception that escapes a method reaches the
// caller as it is.
struct IUVOFormType : win::IDispatch {
  static constexpr TGUID IID = GUID("{C0F9DE68-C582-4813-99D4-2CE9603FEBFB}");
  using Inherited = win::IDispatch;

  virtual ComPtr<IUVODesignerForm> CreateDesignerForm(bool DesignMode) = 0;
  // Both with the dot.
  virtual String GetFileExt() = 0;
  virtual String GetNotesExt() = 0;
  // Whether the property belongs to the host's localizable category for the
  // class.
  virtual bool IsLocalizable(const String& ClassName, const String& PropName, const String& PropPath) = 0;

 protected:
  ~IUVOFormType() = default;
};

// The registered form types in registration order.
class TUVOFormTypes : public TObject {
 public:
  TUVOFormTypes();

  ComPtr<IUVOFormType> Get(Integer Index);
  Integer GetCount();
  Integer Count() { return GetCount(); }
  // Every type's file extension, separated by ";".
  String GetExts();
  // The first type whose extension equals Ext as file names compare
  // (ignoring case), else nil.
  ComPtr<IUVOFormType> IndexOfExt(const String& Ext);
  ComPtr<IUVOFormType> IndexOfNotesExt(const String& NotesExt);
  // Nil is ignored.
  void RegisterFormType(const ComPtr<IUVOFormType>& FormType);
  void UnregisterFormType(const ComPtr<IUVOFormType>& FormType);

 private:
  ComPtr<IInterfaceList> FFormTypes;
};

// The only instance, from the unit's start-up to its shutdown.
extern std::unique_ptr<TUVOFormTypes> UVOFormTypes;

namespace uvoformtype {
void Initialize();
void Finalize();
}  // namespace uvoformtype

}  // namespace mfm160
