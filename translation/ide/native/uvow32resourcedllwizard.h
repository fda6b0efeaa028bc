// The native personality's resource-DLL wizard in the host's gallery of new
// projects: it adds languages to the Object Pascal and C++ projects of the
// group and builds their resource DLLs, walking every page of the wizard.
#pragma once

#include "translation/ide/uvolocalizedprojectwizardform.h"

namespace uvonative {

using namespace rtl;
using uvohost::TProjectType;

inline const String sUVOW32ResDLLWizardId = u"Quorvan.UVOW32ResDLLWizard";

class TUVOResDLLWizard : public uvohost::TUVOLocalizedProjectWizard {
 public:
  String GetIDString() override { return sUVOW32ResDLLWizardId; }
  String GetName() override;
  void Execute() override;
  String GetComment() override;
  // The host's "Quorvan.Marosk.New" category; none without a gallery.
  hostkit::TGalleryCategory* GetGalleryCategory() override;
  String GetPersonality() override { return u"Marosk.Personality"; }
  // Source projects and packages.
  bool IsValidProject(TProjectType Type) override;
};

namespace uvow32resourcedllwizard {
// Start-up waits for the host's main window to register the wizard;
// shutdown takes its notifier and the wizard off the host.
void Initialize();
void Finalize();
}  // namespace uvow32resourcedllwizard

}  // namespace uvonative
