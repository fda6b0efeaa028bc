#include "todo/idetodocontainer.h"

#include "platform/hostkit/editbuffers.h"
#include "platform/hostkit/hostpaths.h"
#include "platform/rtl/fileutils.h"
#include "platform/rtl/sysutils.h"

namespace tasknotes {

bool TToDoCreator::CanHandle(const String& FileName) {
  return rtl::SameText(rtl::ExtractFileExt(FileName), u".todo");
}

ComPtr<hostkit::IItemContainer> TToDoCreator::CreateContainer(const String&, const String& SecondName,
                                                              const ComPtr<hostkit::IProjectItemCreator>&,
                                                              hostkit::TStdContainer*, bool& ShowChildNode) {
  if (SecondName.empty()) ShowChildNode = false;
  return nullptr;
}

bool TToDoCreator::Rename(hostkit::TCustomFileEntry* FileEntry, const String& NewProjectName) {
  const String oldName = FileEntry->FileName();
  const String newName = rtl::ChangeFileExt(NewProjectName, u".todo");
  FileEntry->SetFileName(newName);
  if (hostkit::TDocModule* module = hostkit::FindEditBuffer(oldName))
    module->Rename(newName);
  else if (rtl::FileExists(hostkit::MapHostPath(oldName)))
    rtl::RenameFile(hostkit::MapHostPath(oldName), hostkit::MapHostPath(newName));
  return true;
}

}  // namespace tasknotes
