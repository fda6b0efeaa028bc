// The general settings page of the host's environment-options dialog: the
// translation environment's switches and the outside editor, bound to the
// option sets of UVOINTOptionProps, which are saved when the dialog closes
// with OK.
#pragma once

#include "platform/hostkit/core/propctrls.h"
#include "platform/pantil/stdctrls.h"
#include "translation/ide/uvooptionpagebase.h"
#include "translation/manager/uvooptioncontrols.h"

namespace uvohost {

// The general switches are the controls the manager's own dialog shows.
class TUVOMainOptionPage : public TUVOOptionPage, public uvobase::TUVOGeneralOptionControls {
 public:
  explicit TUVOMainOptionPage(TComponent* AOwner);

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
