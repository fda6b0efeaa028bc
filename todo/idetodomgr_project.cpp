// The project manager's to-do file: found in the project, or made and added
// to it on the first item.
#include "platform/hostkit/addins/moduleintf.h"
#include "platform/hostkit/core/host.h"
#include "platform/hostkit/ide/editbuffers.h"
#include "platform/rtl/fileutils.h"
#include "platform/rtl/sysutils.h"
#include "todo/idetodomgr.h"
#include "todo/idetodoupdaters.h"

namespace tasknotes {

void TProjectToDoManager::CreateUpdater() {
  const ComPtr<hostkit::IWQEProject> project = hostkit::GetActiveProject();
  if (!project) return;
  FName = rtl::ChangeFileExt(project->GetFileName(), u".todo");
  auto* owner = dynamic_cast<hostkit::TDocModule*>(project.get());
  if (!hostkit::FindEditBuffer(FName))
    OpenToDoModule(TToDoFileCreator(FName), owner, dynamic_cast<hostkit::TCustomProject*>(project.get()));
  // The module is looked up by name whether it was open already or just made. If none is found,
  // the updater stays as it was.
  if (const ComPtr<rtl::IInterface> module = hostkit::GetModuleIntf(FName))
    SetUpdater(module.Query<hostkit::IToDoUpdater>());
}

void TProjectToDoManager::AddItem(Integer Position, const String& Text) {
  if (!GetUpdater()) CreateUpdater();
  const ComPtr<hostkit::IToDoUpdater> updater = GetUpdater();
  if (!updater) return;
  String comment = Text;
  updater->MakeComment(comment);
  updater->AddText(Position - 1, comment, 1);
  // The new item is not put into the item list here; clearing the flag marks the list as out of
  // date.
  SetIsParsed(false);
}

}  // namespace tasknotes
