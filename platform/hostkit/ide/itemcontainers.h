// The project manager's file nodes that packages make with their container
// creators (containercreators.h): the interfaces the tree asks a node
// through, and the host's standard item file node, which answers the tree's
// menu, in-place rename and open requests.
#pragma once

#include <vector>

#include "platform/hostkit/core/containercreators.h"

namespace hostkit {

// The project manager's menu commands, by identifier.
inline const String PMMOpen = u"PMMOpen";
inline const String PMMSave = u"PMMSave";
inline const String PMMSaveAs = u"PMMSaveAs";
inline const String PMMRename = u"PMMRename";
inline const String PMMRemove = u"PMMRemove";

// The commands of a node's context menu.
struct IProjectManagerMenus : rtl::IInterface {
  static constexpr rtl::TGUID IID = rtl::GUID("{B11D3921-1706-44D3-9015-EFE38092BBED}");
  using Inherited = rtl::IInterface;

  virtual void GetProjectManagerMenus(std::vector<String>& List, bool IsMultiSelect) = 0;

 protected:
  ~IProjectManagerMenus() = default;
};

struct IInplaceRename : rtl::IInterface {
  static constexpr rtl::TGUID IID = rtl::GUID("{BD3022FA-B288-4BF5-BC6A-64361C0161F0}");
  using Inherited = rtl::IInterface;

  virtual bool CanInplaceRename() = 0;
  virtual void InplaceRename(const String& NewName) = 0;

 protected:
  ~IInplaceRename() = default;
};

// Hands a node the creator that made it.
struct IContainerCreatorHolder : rtl::IInterface {
  static constexpr rtl::TGUID IID = rtl::GUID("{D9ECCA2F-4949-458E-B9B7-673FF0099F79}");
  using Inherited = rtl::IInterface;

  virtual void SetContainerCreator(const ComPtr<IContainerCreator>& Creator) = 0;

 protected:
  ~IContainerCreatorHolder() = default;
};

// The host's standard node of a project file.
class TStdItemFileContainer : public rtl::TImplements<TStdFileContainer, IProjectManagerMenus, IInplaceRename,
                                                      IItemContainer, IContainerCreatorHolder> {
 public:
  explicit TStdItemFileContainer(const TProjectItem& Item, const String& ContainerId);

  // Open, remove, save, save as and rename.
  void GetProjectManagerMenus(std::vector<String>& List, bool IsMultiSelect) override;
  bool CanInplaceRename() override { return true; }
  void InplaceRename(const String& NewName) override { SetName(NewName); }
  String GetItemFileName() override { return FileName(); }
  // Shows the file's open document; false when it is not open.
  bool OpenItem() override;
  void SetContainerCreator(const ComPtr<IContainerCreator>& Creator) override { creator_ = Creator; }

  const ComPtr<IContainerCreator>& ContainerCreator() const { return creator_; }
  // The project the file belongs to; none for a file outside a project.
  const ComPtr<ICustomProjectGroupProject>& OwnerProject() const { return project_; }
  // The tree's state bits of the node.
  Integer StateFlags() const { return stateFlags_; }
  void SetStateFlags(Integer Value) { stateFlags_ = Value; }

 private:
  const ComPtr<ICustomProjectGroupProject> project_;
  ComPtr<IContainerCreator> creator_;
  Integer stateFlags_ = 0;
};

}  // namespace hostkit
