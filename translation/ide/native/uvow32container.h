// The project manager's nodes of the files of a native resource-DLL
// project: a container creator for resource scripts and one for form
// files, registered with the host's container manager while the package is
// loaded, and the leaf node they make, which only opens and saves.
#pragma once

#include "platform/hostkit/ide/itemcontainers.h"

namespace uvonative {

using namespace rtl;

inline const String sW32RCContainerId = u"W32RC";
inline const String sW32FormContainerId = u"W32Form";

class TUVOW32BaseResourceTool : public TInterfaced<hostkit::IContainerCreator> {
 public:
  bool CanHandle(const String&) override { return false; }
  // None when SecondName is given.
  ComPtr<hostkit::IItemContainer> CreateContainer(const String& FileName, const String& SecondName,
                                                  const ComPtr<hostkit::IProjectItemCreator>& ItemCreator,
                                                  hostkit::TStdContainer* GraphLocation, bool& Flag) override;
};

class TUVOW32RcTool : public TUVOW32BaseResourceTool {
 public:
  void DefaultFor(std::vector<String>& List) override { List.push_back(u".RC"); }
  String GetContainerId() override { return sW32RCContainerId; }
};

class TUVOW32MfmTool : public TUVOW32BaseResourceTool {
 public:
  void DefaultFor(std::vector<String>& List) override { List.push_back(u".mfm"); }
  String GetContainerId() override { return sW32FormContainerId; }
};

class TUVOStdW32ResourceLeafContainer : public hostkit::TStdItemFileContainer {
 public:
  using TStdItemFileContainer::TStdItemFileContainer;

  // Open and save only.
  void GetProjectManagerMenus(std::vector<String>& List, bool IsMultiSelect) override;
  bool CanInplaceRename() override { return false; }
  // Shows the file's open document, else opens the file through its
  // project, which shows it in the translation editor.
  bool OpenItem() override;
};

namespace uvow32container {
void Initialize();
void Finalize();
}  // namespace uvow32container

}  // namespace uvonative
