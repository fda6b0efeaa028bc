// The language command that makes one language (or the base language) the one the active project's program starts in.
#pragma once

#include "translation/ide/uvolocalizedprojectwizardform.h"

namespace uvohost {

class TUVOSetActiveLangExpert : public TInterfaced<IUVOMenuEvent> {
 public:
  // Runs the wizard with the command's pages, DoAction completing it.
  void Execute() override;
  // Sender is the wizard.
  void DoAction(TObject* Sender);
};

}  // namespace uvohost
