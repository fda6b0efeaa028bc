// The host's to-do declarations: the item every to-do source hands out, the
// per-module managers, the updaters that read a module's comments and write
// into it, the list service outside packages register with, and the hooks a
// to-do package fills when it loads (all null while none is loaded).
#pragma once

#include <functional>
#include <string_view>

#include "platform/pantil/graphics_canvas.h"
#include "platform/rtl/interfaces.h"

namespace hostkit {

using rtl::ComPtr;
using rtl::Integer;
using rtl::String;

// Answers the object that implements an interface, for code that knows the
// class behind it.
struct IObjectInstance : rtl::IInterface {
  static constexpr rtl::TGUID IID = rtl::GUID("{F9D448F2-50BC-11D1-9FB5-0020AF3D82DA}");
  using Inherited = rtl::IInterface;

  virtual rtl::TObject* GetObjectInstance() = 0;

 protected:
  ~IObjectInstance() = default;
};

struct IWJEToDoItem : rtl::IInterface {
  static constexpr rtl::TGUID IID = rtl::GUID("{CAC5FA2D-BBC2-11D2-98AC-00C04FA35CE8}");
  using Inherited = rtl::IInterface;

  virtual bool CanDelete() = 0;
  virtual bool CanEdit() = 0;
  virtual bool CanShow() = 0;
  virtual void Delete() = 0;
  virtual void DrawImage(pantil::TCanvas* Canvas, const pantil::TRect& Rect) = 0;
  virtual void DoubleClicked() = 0;
  virtual void Edit() = 0;
  virtual String GetText() = 0;
  virtual Integer GetPriority() = 0;
  virtual String GetCategory() = 0;
  virtual bool GetChecked() = 0;
  virtual String GetModuleName() = 0;
  virtual String GetKind() = 0;
  virtual Integer GetData() = 0;
  virtual String GetOwner() = 0;
  virtual bool IsValid() = 0;
  virtual void SetChecked(bool Value) = 0;
  virtual void Show() = 0;

 protected:
  ~IWJEToDoItem() = default;
};

// Called once per comment of a module, in module order: the comment's UTF-8
// text (opener and closer included) and the module position of its first
// byte, in the updater's own scale.
using TToDoCommentProc = std::function<void(std::string_view Comment, Integer Position)>;

// Reads a module's comments and edits its text at the positions it reported.
struct IToDoUpdater : rtl::IInterface {
  static constexpr rtl::TGUID IID = rtl::GUID("{3EA8F7DA-C213-11D2-98B1-00C04FA35CE8}");
  using Inherited = rtl::IInterface;

  virtual void ParseItems(const TToDoCommentProc& Callback) = 0;
  virtual void AddText(Integer Position, const String& Text, Integer Section) = 0;
  virtual void DeleteText(Integer Start, Integer End, Integer Section) = 0;
  // Replaces Start..End by Text in one update.
  virtual void UpdateText(Integer Start, Integer End, const String& Text, Integer Section) = 0;
  // Wraps a comment body in the module's comment syntax.
  virtual void MakeComment(String& Text) = 0;

 protected:
  ~IToDoUpdater() = default;
};

struct IToDoManager : rtl::IInterface {
  static constexpr rtl::TGUID IID = rtl::GUID("{CAC5FA2E-BBC2-11D2-98AC-00C04FA35CE8}");
  using Inherited = rtl::IInterface;

  virtual Integer GetItemCount() = 0;
  virtual ComPtr<IWJEToDoItem> GetItem(Integer Index) = 0;
  virtual bool GetIsParsed() = 0;
  virtual void SetIsParsed(bool Value) = 0;
  virtual void Parse() = 0;
  virtual bool IsManager(const String& Name) = 0;
  virtual void Rename(const String& OldName, const String& NewName) = 0;
  virtual void ProjectChanged() = 0;

 protected:
  ~IToDoManager() = default;
};

struct ISourceToDoManager : IToDoManager {
  static constexpr rtl::TGUID IID = rtl::GUID("{3EA8F7D9-C213-11D2-98B1-00C04FA35CE8}");
  using Inherited = IToDoManager;

  virtual String GetSourceFileName() = 0;
  virtual bool InProject() = 0;
  virtual bool HasView() = 0;
  virtual ComPtr<IToDoUpdater> GetUpdater() = 0;
  virtual void SetUpdater(const ComPtr<IToDoUpdater>& Updater) = 0;
  virtual void AddItem(Integer Position, const String& Text) = 0;
  virtual void AddManagedItem(const ComPtr<IToDoManager>& Manager) = 0;
  virtual Integer GetManagedItemCount() = 0;
  virtual ComPtr<IToDoManager> GetManagedItem(Integer Index) = 0;

 protected:
  ~ISourceToDoManager() = default;
};

// A manager of another package: the list collects its items after its own.
struct IWQEToDoManager : rtl::IInterface {
  static constexpr rtl::TGUID IID = rtl::GUID("{3EA8F7DB-C213-11D2-98B1-00C04FA35CE8}");
  using Inherited = rtl::IInterface;

  virtual Integer GetItemCount() = 0;
  virtual ComPtr<IWJEToDoItem> GetItem(Integer Index) = 0;

 protected:
  ~IWQEToDoManager() = default;
};

struct IWQENotifier : rtl::IInterface {
  static constexpr rtl::TGUID IID = rtl::GUID("{3EA8F7DC-C213-11D2-98B1-00C04FA35CE8}");
  using Inherited = rtl::IInterface;

  virtual void Modified() = 0;

 protected:
  ~IWQENotifier() = default;
};

// The to-do list service a loaded to-do package registers.
struct IWQEToDoServices : rtl::IInterface {
  static constexpr rtl::TGUID IID = rtl::GUID("{3EA8F7DD-C213-11D2-98B1-00C04FA35CE8}");
  using Inherited = rtl::IInterface;

  virtual Integer AddManager(const ComPtr<IWQEToDoManager>& Manager) = 0;
  virtual void RemoveManager(Integer Index) = 0;
  virtual Integer AddNotifier(const ComPtr<IWQENotifier>& Notifier) = 0;
  virtual void RemoveNotifier(Integer Index) = 0;
  virtual void UpdateList() = 0;
  virtual Integer GetItemCount() = 0;
  virtual ComPtr<IWJEToDoItem> GetItem(Integer Index) = 0;

 protected:
  ~IWQEToDoServices() = default;
};

enum TToDoSortOrder : rtl::Byte { tsoText, tsoChecked, tsoKind, tsoPriority, tsoModule, tsoOwner, tsoCategory };

// Makes the manager of the files it can handle.
class TToDoManagerCreator : public rtl::TObject {
 public:
  virtual bool CanHandleFile(const String& FileName) = 0;
  virtual ComPtr<IToDoManager> CreateManager(const String& Name, bool IsManaged) = 0;
};

// A class that reads C and C++ sources for the to-do list: whether it handles
// a file, and an updater over that file.
struct TCFileHandlerClass {
  std::function<bool(const String& FileName)> HandlesFile;
  std::function<ComPtr<IToDoUpdater>(const String& FileName)> Create;
};

// The hooks of a loaded to-do package.
extern std::function<ComPtr<IToDoManager>(const String& Name, const String& SourceFileName, bool IsManaged)>
    CreateSourceToDoManagerProc;
extern std::function<ComPtr<IToDoManager>(const String& Name)> CreateProjectToDoManagerProc;
extern std::function<void(const TCFileHandlerClass* Class)> RegisterCFileHandlerProc;
extern std::function<void(const TCFileHandlerClass* Class)> UnregisterCFileHandlerProc;
extern std::function<const TCFileHandlerClass*(const String& FileName)> GetCFileHandlerProc;
extern std::function<Integer(TToDoManagerCreator* Creator)> RegisterToDoManagerCreatorProc;
extern std::function<void(TToDoManagerCreator* Creator)> UnRegisterToDoManagerCreatorProc;

// A new to-do comment body the to-do comment grammar reads back with the same
// text, owner, category, priority and checked state.
String FormatItem(const String& Text, const String& Owner, const String& Category, Integer Priority, bool Checked);

}  // namespace hostkit
