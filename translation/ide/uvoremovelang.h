// The language command that removes the chosen languages from the projects' translation options and their resource-DLL
// projects from the group; the projects' files stay on disk.
#pragma once

#include "translation/ide/uvolocalizedprojectwizardform.h"

namespace uvohost {

class TUVORemoveLangExpert : public TInterfaced<IUVOMenuEvent> {
 public:
  // Runs the wizard with the command's pages, DoAction completing it.
  void Execute() override;
  // Sender is the wizard.
  void DoAction(TObject* Sender);
};

}  // namespace uvohost
