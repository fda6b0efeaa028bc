// The find form of the repository editor: the text to find with its history,
// the case and whole-word options bound to the repository's search options,
// and the direction.
#pragma once

#include "platform/hostkit/core/propctrls.h"
#include "platform/pantil/extctrls_panels.h"
#include "platform/pantil/forms.h"
#include "platform/pantil/stdctrls.h"
#include "translation/manager/uvocontrols_small.h"

namespace uvobase {

class TfrmRepositorySearchForm : public pantil::TForm {
 public:
  explicit TfrmRepositorySearchForm(TComponent* AOwner);

  // Selects the stored direction; the history lives under the environment
  // key.
  void FormCreate(TObject* Sender);
  // The chosen direction goes into the options (in memory).
  void FormClose(TObject* Sender, pantil::TCloseAction& Action);

  pantil::TLabel* TextToFindLabel;
  TUVOHistoryComboBox* TextToFind;
  pantil::TPanel* Panel;
  pantil::TGroupBox* OptionsGroup;
  hostkit::TPropCheckBox* CaseSense;
  hostkit::TPropCheckBox* WholeWords;
  pantil::TGroupBox* DirectionGroup;
  pantil::TRadioButton* ForwardDir;
  pantil::TRadioButton* BackwardDir;
  pantil::TButton* OKButton;
  pantil::TButton* CancelButton;
};

}  // namespace uvobase
