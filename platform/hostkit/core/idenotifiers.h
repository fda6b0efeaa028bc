// What the host tells packages about open modules and about itself: a
// module notifier is attached to one open document (TDocModule::AddModuleNotifier)
// and hears of its saving, renaming and closing; an IDE notifier is added
// to the notifier list (IWQEServices::AddNotifier) and hears of files
// opened and closed and of compiles. The interfaces live in their own
// namespace because the to-do list's notifier already holds the plain name
// IWQENotifier in this one.
#pragma once

#include "platform/hostkit/core/modules.h"

namespace hostkit::ide {

struct IWQENotifier : rtl::IInterface {
  static constexpr rtl::TGUID IID = rtl::GUID("{F17A7BCF-E07D-11D1-AB0B-00C04FB16FB3}");
  using Inherited = rtl::IInterface;

  virtual void AfterSave() = 0;
  virtual void BeforeSave() = 0;
  virtual void Destroyed() = 0;
  virtual void Modified() = 0;

 protected:
  ~IWQENotifier() = default;
};

struct IWQEModuleNotifier : IWQENotifier {
  static constexpr rtl::TGUID IID = rtl::GUID("{F17A7BCE-E07D-11D1-AB0B-00C04FB16FB3}");
  using Inherited = IWQENotifier;

  // Whether the module may be written over its file.
  virtual bool CheckOverwrite() = 0;
  virtual void ModuleRenamed(const String& NewName) = 0;

 protected:
  ~IWQEModuleNotifier() = default;
};

struct IWQEIDENotifier : IWQENotifier {
  static constexpr rtl::TGUID IID = rtl::GUID("{E052204F-ECE9-11D1-AB19-00C04FB16FB3}");
  using Inherited = IWQENotifier;

  // NotifyCode is the host's: 0 a file is opening, 1 it opened, 2 it
  // closed, 9 a project group opened; other codes are the host's own.
  virtual void FileNotification(Integer NotifyCode, const String& FileName, bool& Cancel) = 0;
  virtual void BeforeCompile(const ComPtr<IWQEProject>& Project, bool& Cancel) = 0;
  virtual void AfterCompile(bool Succeeded) = 0;

 protected:
  ~IWQEIDENotifier() = default;
};

// A toolbar notifier (IWJEServices::AddToolbarNotifier) hears, besides what
// every notifier hears, when the host's toolbars are made, shown and
// brought up to date.
struct IWJEToolbarNotifier : IWQENotifier {
  static constexpr rtl::TGUID IID = rtl::GUID("{4D7A2E19-B8C3-4F60-9A15-3E0C6B8D2F47}");
  using Inherited = IWQENotifier;

  virtual void ToolbarCreated(const String& ToolbarName) = 0;
  virtual void ToolbarShown(const String& ToolbarName) = 0;
  virtual void ToolbarUpdated(const String& ToolbarName) = 0;

 protected:
  ~IWJEToolbarNotifier() = default;
};

// The compile notifications that tell the host's background compiles for
// code completion (IsCodeGlance) from the user's.
struct IWQEIDENotifier50 : IWQEIDENotifier {
  static constexpr rtl::TGUID IID = rtl::GUID("{AC7D29F1-D9A9-11D2-A8C1-00C04FA32F53}");
  using Inherited = IWQEIDENotifier;

  virtual void BeforeCompile(const ComPtr<IWQEProject>& Project, bool IsCodeGlance, bool& Cancel) = 0;
  virtual void AfterCompile(bool Succeeded, bool IsCodeGlance) = 0;

  using IWQEIDENotifier::AfterCompile;
  using IWQEIDENotifier::BeforeCompile;

 protected:
  ~IWQEIDENotifier50() = default;
};

// The host's notifier base: what a notifier does not hear of does nothing.
// Is: the interfaces the class implements, a notifier among them.
template <class... Is>
class TNotifierObject : public rtl::TInterfaced<Is...> {
 public:
  void AfterSave() override {}
  void BeforeSave() override {}
  void Destroyed() override {}
  void Modified() override {}
};

// The module notifier's base: the module may be written over its file, and
// its renaming is nothing to the notifier.
template <class... Is>
class TModuleNotifierObject : public TNotifierObject<IWQEModuleNotifier, Is...> {
 public:
  bool CheckOverwrite() override { return true; }
  void ModuleRenamed(const String&) override {}
};

}  // namespace hostkit::ide
