#include "todo/idetodocontainer.h"

#include "platform/hostkit/core/hostpaths.h"
#include "platform/hostkit/ide/editbuffers.h"
#include "platform/rtl/fileutils.h"
#include "platform/rtl/sysutils.h"
#include "todo/idetodomove.h"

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
  const String oldPath = hostkit::MapHostPath(oldName);
  const String newPath = hostkit::MapHostPath(newName);
  // A move to this name that was cut short ends now; when it ends as the
  // move of this very file, the file stands under the new name already.
  const bool moved = CompleteToDoFileMove(newPath) == oldPath;
  hostkit::TDocModule* module = hostkit::FindEditBuffer(oldName);
  // A to-do file already under the new name, open or on disk, holds another
  // project's items: taking its name over would lose them.
  hostkit::TDocModule* target = hostkit::FindEditBuffer(newName);
  if ((target && target != module) || (!moved && newPath != oldPath && rtl::FileExists(newPath))) return false;
  if (module)
    module->Rename(newName);
  else if (!moved && rtl::FileExists(oldPath) && !MoveToDoFile(oldPath, newPath))
    return false;
  FileEntry->SetFileName(newName);
  return true;
}

}  // namespace tasknotes
