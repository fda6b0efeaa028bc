// The repository page of the host's environment-options dialog: the
// repository file with its history, and what adding to and taking from the
// repository do with several matches, bound to the option sets of
// UVOINTOptionProps.
#pragma once

#include "platform/hostkit/core/propctrls.h"
#include "platform/pantil/stdctrls.h"
#include "translation/ide/uvooptionpagebase.h"

namespace uvohost {

class TUVORepositoryOptionPage : public TUVOOptionPage {
 public:
  explicit TUVORepositoryOptionPage(TComponent* AOwner);

  pantil::TGroupBox* RepositoryGroup;
  hostkit::TPropHistoryComboBox* RepositoryFilenameComboBox;
  pantil::TButton* RepositoryBrowse;
  hostkit::TPropRadioGroup* DuplicateActionGroup;
  hostkit::TPropRadioGroup* MultipleFindActionGroup;

  // Chooses the repository file, starting from the one named now.
  void RepositoryBrowseClick(TObject* Sender);
};

namespace uvooptionrepositorypage {
// Start-up registers the page class with the host; shutdown unregisters it.
void Initialize();
void Finalize();
}  // namespace uvooptionrepositorypage

}  // namespace uvohost
