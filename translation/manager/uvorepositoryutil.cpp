#include "translation/manager/uvorepositoryutil.h"

#include "translation/manager/uvorepository.h"
#include "translation/model/uvonewrepositoryengine.h"

namespace uvobase {

using namespace pantil;

void RepositoryExec() {
  frmRepository->SetBorderIcons(frmRepository->BorderIcons() - TBorderIcons{biMinimize});
  frmRepository->ShowModal();
  if (frmRepository->WindowState() == wsMinimized) frmRepository->SetWindowState(wsNormal);
}

void RepositoryOpen(const rtl::String& FileName) {
  // Inside the host there is no stand-alone window: the process's
  // repository is opened on its own.
  if (frmRepository) {
    frmRepository->Open(FileName);
    return;
  }
  UVORepositorySetFileName(FileName);
  UVORepositoryOpen();
}

}  // namespace uvobase
