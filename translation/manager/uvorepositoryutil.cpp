#include "translation/manager/uvorepositoryutil.h"

#include "translation/manager/uvorepository.h"

namespace uvobase {

using namespace pantil;

void RepositoryExec() {
  frmRepository->SetBorderIcons(frmRepository->BorderIcons() - TBorderIcons{biMinimize});
  frmRepository->ShowModal();
  if (frmRepository->WindowState() == wsMinimized) frmRepository->SetWindowState(wsNormal);
}

void RepositoryOpen(const rtl::String& FileName) {
  frmRepository->Open(FileName);
}

}  // namespace uvobase
