// The project tree's creator for to-do files: a project's to-do file gets
// no node of its own in the tree, and it follows the renames of its project.
#pragma once

#include "platform/hostkit/ide/itemcontainers.h"

namespace tasknotes {

using hostkit::ComPtr;
using rtl::String;

inline const String sToDoContainerId = u"ToDo";

class TToDoCreator : public rtl::TInterfaced<hostkit::IContainerCreator> {
 public:
  bool CanHandle(const String& FileName) override;
  void DefaultFor(std::vector<String>& List) override { List.push_back(u".todo"); }
  String GetContainerId() override { return sToDoContainerId; }
  // No node; inside a project (no second name) no child node either.
  ComPtr<hostkit::IItemContainer> CreateContainer(const String& FileName, const String& SecondName,
                                                  const ComPtr<hostkit::IProjectItemCreator>& ItemCreator,
                                                  hostkit::TStdContainer* GraphLocation, bool& ShowChildNode) override;
  // The entry becomes NewProjectName's to-do file: an open module of the
  // old file is renamed in place, else the file on disk is moved. False, with
  // nothing changed, when a to-do file of the new name is open or on disk or
  // the file cannot be moved.
  bool Rename(hostkit::TCustomFileEntry* FileEntry, const String& NewProjectName) override;
};

}  // namespace tasknotes
