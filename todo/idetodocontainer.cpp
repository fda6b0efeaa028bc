#include "todo/idetodocontainer.h"

#include "platform/hostkit/editbuffers.h"
#include "platform/hostkit/hostpaths.h"
#include "platform/rtl/fileutils.h"
#include "platform/rtl/sysutils.h"

namespace tasknotes {

namespace {

// A rename cannot cross file systems, so the file is then copied and the old
// one deleted. The copy never replaces a file, and a move that does not
// complete leaves only the old file behind.
bool MoveFile(const String& From, const String& To) {
  if (rtl::RenameFile(From, To)) return true;
  if (!rtl::CopyFile(From, To, true)) return false;
  if (rtl::DeleteFile(From)) return true;
  rtl::DeleteFile(To);
  return false;
}

}  // namespace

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
  hostkit::TDocModule* module = hostkit::FindEditBuffer(oldName);
  // A to-do file already under the new name, open or on disk, holds another
  // project's items: taking its name over would lose them.
  hostkit::TDocModule* target = hostkit::FindEditBuffer(newName);
  if ((target && target != module) || (newPath != oldPath && rtl::FileExists(newPath))) return false;
  if (module)
    module->Rename(newName);
  else if (rtl::FileExists(oldPath) && !MoveFile(oldPath, newPath))
    return false;
  FileEntry->SetFileName(newName);
  return true;
}

}  // namespace tasknotes
