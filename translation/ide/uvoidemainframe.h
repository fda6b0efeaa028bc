// The frame that hosts exactly one translator form at a time inside the
// host: its workspace panel is where the translator forms live, and which
// file and form it shows is shared by every frame of the package.
#pragma once

#include "platform/pantil/actnlist.h"
#include "platform/pantil/extctrls.h"
#include "platform/pantil/forms.h"
#include "translation/manager/uvotranslatorform.h"

namespace uvohost {

using namespace rtl;
using uvobase::TUVOTranslatorForm;

class TUVOIDEFrameMain : public pantil::TFrame {
 public:
  explicit TUVOIDEFrameMain(TComponent* AOwner);
  // The translator forms in the workspace belong to their translators,
  // which free them: they leave the panel first.
  ~TUVOIDEFrameMain() override;

  // Shows AFileName in its file type's translator form, once the form shown
  // agreed to close; an empty name shows no form. The same name again does
  // nothing. A name no file type claims raises the registry's index error.
  void OpenFile(const String& AFileName);
  // The form shown takes the workspace's size.
  void pnlWorkspaceResize(TObject* Sender);

  pantil::TPanel* pnlWorkspace;
  pantil::TActionList* ActionList1;
  // Always enabled; opening goes through OpenFile.
  pantil::TAction* FileOpen;
};

// The file name and the translator form the frames show; empty and none at
// the start.
const String& ShownFileName();
TUVOTranslatorForm* ShownForm();

namespace uvoidemainframe {
void Finalize();
}

}  // namespace uvohost
