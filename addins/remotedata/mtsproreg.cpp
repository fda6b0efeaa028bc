/*
 * Runs the host's wizard for a remote data module and hands it back only when it was finished.
 */
#include "addins/remotedata/mtsproreg.h"

#include "addins/remotedata/comentconst.h"

namespace mtsproreg {

void TNewRemoteDataModule::ShowExpert(std::shared_ptr<hostkit::IComWizardExpert>& Expert) {
  // Replaces whatever the caller passed in, so an earlier expert does not survive a failed
  // creation.
  Expert = hostkit::CreateExpert(kRemoteDataModuleWizard, Personality());
  if (!Expert) return;
  Expert->SetCaption(comentconst::sRemoteDataModuleWizardCaption);
  Expert->SetName(comentconst::sRemoteDataModuleWizardName);
  Expert->SetHelpContext(kRemoteDataModuleHelpContext);
  Expert->SetDescription(comentconst::sRemoteDataModuleWizardDescription);
  constexpr Integer kFinished = 1;
  if (Expert->Run() != kFinished) Expert = nullptr;
}

}  // namespace mtsproreg
