/*
 * Lets the user pick languages in the wizard and then removes them from each enabled project.
 * Execute only opens the wizard; the work is done in DoAction, which walks the wizard's projects
 * and their languages. A language leaves the options first, and its project leaves the group only
 * if that worked.
 */
#include "translation/ide/uvoremovelang.h"

#include "platform/rtl/fileutils.h"
#include "platform/rtl/format.h"
#include "translation/ide/uvobaseresdllproject.h"
#include "translation/ide/uvoopts.h"
#include "translation/ide/uvoproject.h"
#include "translation/manager/uvocommon.h"
#include "translation/manager/uvowaitcursor.h"
#include "translation/model/uvoconst.h"

namespace uvohost {

void TUVORemoveLangExpert::Execute() {
  ResDLLWizardExec({pgRemoveLangs, pgFinish}, uvobase::sUVORemoveLangDesc, rdmRemoveLang,
                   TNotifyEvent(this, &TUVORemoveLangExpert::DoAction));
}

void TUVORemoveLangExpert::DoAction(TObject* Sender) {
  // The cast to a reference throws when Sender is anything but the wizard.
  auto& wizard = dynamic_cast<TfrmLocalizedProjectWizard&>(*Sender);
  const uvobase::TWaitCursor cursor(false);
  for (Integer p = 0; p < wizard.ProjList().Count(); ++p) {
    const TProj& proj = *static_cast<TProj*>(wizard.ProjList().Items(p));
    if (!proj.FEnabled) continue;
    TUVOOptions* options = UVOOptionsList ? UVOOptionsList->GetUVOOptions(proj.FName) : nullptr;
    for (Integer l = 0; l < proj.FLangList.Count(); ++l) {
      const TLang& lang = *static_cast<TLang*>(proj.FLangList.Items(l));
      if (!lang.FSelected) continue;
      // A project without options fails here too. The error names the language and the project,
      // and the loop goes on with the next language.
      if (options != nullptr && options->DeleteLang(lang))
        RemoveProjFromPM(ResDLLProjectFileName(lang.FPath, proj.FName));
      else
        uvobase::ShowError(Format(uvobase::sUnableToDelLangFromProj, {lang.FName, proj.FName}));
    }
  }
  // The views are refreshed once after all removals; the callback is optional.
  if (uvobase::GlobalRefreshTM) uvobase::GlobalRefreshTM(Sender);
  RefreshProjContainer();
}

}  // namespace uvohost
