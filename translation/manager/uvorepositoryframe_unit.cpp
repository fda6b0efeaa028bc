// Start-up and shutdown of the repository editor's unit: outside the host it
// makes the stand-alone window, which lives until the unit shuts down.
#include <utility>

#include "translation/manager/uvorepository.h"
#include "translation/manager/uvorepositoryframe.h"
#include "translation/model/uvointoptionprop.h"
#include "translation/model/uvonewrepositoryengine.h"
#include "translation/model/uvostrs.h"

namespace uvobase {

TfrmRepository* frmRepository = nullptr;

namespace uvorepositoryframe {

void Initialize() {
  if (InIDE) return;
  frmRepository = pantil::CreateForm<TfrmRepository>(nullptr);
  RepositoryFrame = frmRepository->F;
  UVORepositoryFormattedXML = UVOINTOptionProps->RepositoryFormattedXML->Value();
}

void Finalize() {
  // Freeing the window saves pending repository changes (its frame's
  // destruction) and detaches the grid from the repository.
  delete std::exchange(frmRepository, nullptr);
}

}  // namespace uvorepositoryframe
}  // namespace uvobase
