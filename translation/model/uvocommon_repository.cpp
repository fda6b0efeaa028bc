/*
 * Runs one lookup on the shared UVORepositoryServices object: both locales and the options are set
 * after Init and before the lookup, whose origin flag is returned.
 */
#include "translation/model/uvocommon_repository.h"

#include "translation/model/uvorepositoryservice.h"

namespace uvobase {

bool GetTranslation(win::LCID OrigLCID, win::LCID XlatLCID, rtl::String& S) {
  TUVORepositoryServices& services = *UVORepositoryServices;
  services.Init();
  services.FCommentEnabled = false;
  services.FOrigLCID = OrigLCID;
  services.FXlatLCID = XlatLCID;
  services.FSkipEnabled = true;
  S = services.GetTranslation(S);
  return services.FFromRepository;
}

}  // namespace uvobase
