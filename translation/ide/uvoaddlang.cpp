/*
 * Runs the wizard that adds languages to projects. Execute passes it the pages and DoAction as its
 * callback, and DoAction turns the two check boxes into the request.
 */
#include "translation/ide/uvoaddlang.h"

#include "translation/manager/uvocommon.h"
#include "translation/model/uvoconst.h"

namespace uvohost {

void TUVOAddLangExpert::Execute() {
  ResDLLWizardExec({pgSelectProjects, pgSelectLanguages, pgPath, pgUpdateMode, pgFinish}, uvobase::sUVOAddLangDesc,
                   rdmAddLang, TNotifyEvent(this, &TUVOAddLangExpert::DoAction));
}

void TUVOAddLangExpert::DoAction(TObject* Sender) {
  auto& wizard = dynamic_cast<TfrmLocalizedProjectWizard&>(*Sender);
  wizard.ProcessRequest(wizard.cbStats->Checked(), wizard.cbSkipNotFoundMQCs->Checked());
  // The hook may be unset, and it runs last so that it sees the finished request.
  if (uvobase::GlobalRefreshTM) uvobase::GlobalRefreshTM(Sender);
}

}  // namespace uvohost
