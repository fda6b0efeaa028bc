// The language command that adds languages to projects: the wizard's project, language, path and update-mode pages,
// then the run.
#pragma once

#include "translation/ide/uvolocalizedprojectwizardform.h"

namespace uvohost {

class TUVOAddLangExpert : public TInterfaced<IUVOMenuEvent> {
 public:
  // Runs the wizard with the command's pages, DoAction completing it.
  void Execute() override;
  // Sender is the wizard.
  void DoAction(TObject* Sender);
};

}  // namespace uvohost
