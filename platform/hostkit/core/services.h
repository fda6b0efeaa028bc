// The host's services object: packages cast it to the service interfaces
// they use (IWQEModuleServices, ...). It is empty outside the host, and a
// package then does without what the host would have told it. The in-memory
// host sets it while it runs (host.h).
#pragma once

#include <utility>
#include <vector>

#include "platform/rtl/interfaces.h"

namespace pantil {
class TBasicAction;
class TCustomActionList;
class TCustomImageList;
class TMainMenu;
class TMenu;
class TMenuItem;
}  // namespace pantil

namespace hostkit {

extern rtl::ComPtr<rtl::IInterface> QuorvanIDEServices;

// Keeps a list of the notifiers a package adds (IWQEIDENotifier and its
// kin); the index answered by Add removes it again.
struct IWQEServices : rtl::IInterface {
  static constexpr rtl::TGUID IID = rtl::GUID("{86602DE0-50BF-4AE5-BAF4-D9438BD33218}");
  using Inherited = rtl::IInterface;

  virtual rtl::Integer AddNotifier(const rtl::ComPtr<rtl::IInterface>& Notifier) = 0;
  virtual void RemoveNotifier(rtl::Integer Index) = 0;
  // Slot 12: the folder of the host's code templates, without a trailing
  // delimiter.
  virtual rtl::String GetTemplateDirectory() = 0;
  // The user's application-data folder of the host.
  virtual rtl::String GetApplicationDataDirectory() = 0;
  // The folder of the host's programs, without a trailing delimiter.
  virtual rtl::String GetBinDirectory() = 0;

 protected:
  ~IWQEServices() = default;
};

// The host's native services: its main menu, whose items are found by their
// component names ("FileMenu", "FileSaveAllItem", "ViewDesktopsMenu"), and
// its images, which packages' action images join.
struct IWJEServices : rtl::IInterface {
  static constexpr rtl::TGUID IID = rtl::GUID("{8209041F-F37F-4570-88B8-6C310FFFF81A}");
  using Inherited = rtl::IInterface;

  virtual pantil::TMainMenu* GetMainMenu() = 0;
  // Appends the images of Images to the host's; answers the index the first
  // one got there.
  virtual rtl::Integer AddImages(pantil::TCustomImageList* Images) = 0;
  // Moves NewItem into the menu of the host's item named ItemName: before it,
  // after it (InsertAfter), or as its last child (InsertAsChild). Action,
  // when given, becomes the new item's action. Raises EMenuError when the
  // host has no item of that name.
  virtual void InsertMenuItem(const rtl::String& ItemName, pantil::TBasicAction* Action, pantil::TMenuItem* NewItem,
                              bool InsertAfter, bool InsertAsChild) = 0;
  // Lets the actions of every item of Menu update the items, as the host
  // does after packages changed its menu.
  virtual void UpdateMenuActions(pantil::TMenu* Menu) = 0;
  // The host's own actions ("HelpContentsCommand" among them), whose
  // categories packages give their actions.
  virtual pantil::TCustomActionList* GetActionList() = 0;
  // Registers a toolbar notifier (IWJEToolbarNotifier); the index answered
  // removes it again, and stays unused once it is removed.
  virtual rtl::Integer AddToolbarNotifier(const rtl::ComPtr<rtl::IInterface>& Notifier) = 0;
  virtual void RemoveToolbarNotifier(rtl::Integer Index) = 0;

 protected:
  ~IWJEServices() = default;
};

// The host's image list, which packages add their images to.
struct IWQEImageListServices : rtl::IInterface {
  static constexpr rtl::TGUID IID = rtl::GUID("{194440BB-468D-4F0B-B02B-FE38131F97E3}");
  using Inherited = rtl::IInterface;

  // Appends the images of Images; answers the index the first one got.
  virtual rtl::Integer AddImages(pantil::TCustomImageList* Images) = 0;

 protected:
  ~IWQEImageListServices() = default;
};

// The in-memory host's services object: each service is an object of its
// own, registered under its interface; a removed service is simply absent,
// as it is from a host that does not offer it.
class TIDEServices : public rtl::TInterfaced<rtl::IInterface> {
 public:
  void SetService(const rtl::TGUID& Interface, const rtl::ComPtr<rtl::IInterface>& Service);
  void RemoveService(const rtl::TGUID& Interface);

 protected:
  bool GetInterface(const rtl::TGUID& iid, void** obj) override;

 private:
  std::vector<std::pair<rtl::TGUID, rtl::ComPtr<rtl::IInterface>>> services_;
};

// The notifiers added through IWQEServices; removed ones leave their index
// unused, so later indexes stay valid.
class TNotifierServices : public rtl::TInterfaced<IWQEServices> {
 public:
  rtl::Integer AddNotifier(const rtl::ComPtr<rtl::IInterface>& Notifier) override;
  void RemoveNotifier(rtl::Integer Index) override;
  rtl::String GetTemplateDirectory() override { return templateDirectory_; }
  rtl::String GetApplicationDataDirectory() override { return applicationDataDirectory_; }
  // The folder of the running program until set.
  rtl::String GetBinDirectory() override;

  // The notifiers still present, in the order added.
  std::vector<rtl::ComPtr<rtl::IInterface>> Notifiers() const;
  void SetTemplateDirectory(const rtl::String& Value) { templateDirectory_ = Value; }
  void SetApplicationDataDirectory(const rtl::String& Value) { applicationDataDirectory_ = Value; }
  void SetBinDirectory(const rtl::String& Value) { binDirectory_ = Value; }

 private:
  std::vector<rtl::ComPtr<rtl::IInterface>> notifiers_;
  rtl::String templateDirectory_;
  rtl::String applicationDataDirectory_;
  rtl::String binDirectory_;
};

}  // namespace hostkit
