// The container creators a package registers with the container manager
// (containers.h): each answers one container identifier and makes the nodes
// of its files, which the tree opens as item containers.
#pragma once

#include <vector>

#include "platform/hostkit/core/containers.h"

namespace hostkit {

// A file node as the tree opens it.
struct IItemContainer : rtl::IInterface {
  static constexpr rtl::TGUID IID = rtl::GUID("{2E92AE03-0487-41F4-AD2B-DB7AF41327A9}");
  using Inherited = rtl::IInterface;

  virtual String GetItemFileName() = 0;
  // True when the node has shown the file itself.
  virtual bool OpenItem() = 0;

 protected:
  ~IItemContainer() = default;
};

// Makes the nodes of one container identifier.
struct IContainerCreator : rtl::IInterface {
  static constexpr rtl::TGUID IID = rtl::GUID("{DE9D7AFD-C74D-11D2-AA8E-00C04FA370E9}");
  using Inherited = rtl::IInterface;

  // Whether the creator claims a file whatever its extension.
  virtual bool CanHandle(const String& FileName) = 0;
  // Adds the extensions the creator is the default for.
  virtual void DefaultFor(std::vector<String>& List) = 0;
  virtual String GetContainerId() = 0;
  // The node of FileName under GraphLocation; none when the creator makes
  // none.
  virtual ComPtr<IItemContainer> CreateContainer(const String& FileName, const String& SecondName,
                                                 const ComPtr<IProjectItemCreator>& ItemCreator,
                                                 TStdContainer* GraphLocation, bool& Flag) = 0;
  // The project of FileEntry is renamed to NewProjectName: a creator whose
  // file follows the project's name renames it and the entry and answers
  // true. Creators of files that keep their names answer false.
  virtual bool Rename(TCustomFileEntry* /*FileEntry*/, const String& /*NewProjectName*/) { return false; }

 protected:
  ~IContainerCreator() = default;
};

}  // namespace hostkit
