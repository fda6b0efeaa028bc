// The general settings page of the host's environment-options dialog: the
// translation environment's switches and the outside editor, bound to the
// option sets of UVOINTOptionProps, which are saved when the dialog closes
// with OK.
#pragma once

#include "platform/hostkit/propctrls.h"
#include "platform/pantil/stdctrls.h"
#include "translation/ide/uvooptionpagebase.h"

namespace uvohost {

class TUVOMainOptionPage : public TUVOOptionPage {
 public:
  explicit TUVOMainOptionPage(TComponent* AOwner);

  pantil::TGroupBox* ResDLLWizardGroup;
  hostkit::TPropCheckBox* AutoQueryRepository;
  hostkit::TPropCheckBox* AutoCompileProject;
  hostkit::TPropCheckBox* ShowTranslationManager;
  pantil::TGroupBox* gbTM;
  hostkit::TPropCheckBox* AutomaticallyQuoteStrings;
  hostkit::TPropCheckBox* UseNewlyTranslated;
  pantil::TGroupBox* gbMisc;
  hostkit::TPropCheckBox* AutoSaveFiles;
  hostkit::TPropCheckBox* HideEmptyItems;
  pantil::TGroupBox* gbExternalEditor;
  hostkit::TPropEdit* ebEditor;
  pantil::TButton* btnEditor;

  // The OK command saves every option set.
  void PropertySheetBroadcast(TObject* Sender, pantil::TMessage& Msg) override;
  // Chooses the outside editor's program.
  void btnEditorClick(TObject* Sender);
};

namespace uvooptionmainpage {
// Start-up registers the page class with the host; shutdown unregisters it.
void Initialize();
void Finalize();
}  // namespace uvooptionmainpage

}  // namespace uvohost
