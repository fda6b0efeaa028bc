/*
 * Gives the host the wizard's name, description, category and page sequence, and ties the wizard's
 * registration to one start-up object. Initialize creates that object, which listens for the main
 * window; when the event comes it makes the wizard and registers it. Finalize destroys the object,
 * and its destructor undoes whatever had been done by then, so it must run while the host can
 * still be called.
 */
#include "translation/ide/native/uvow32resourcedllwizard.h"

#include <memory>

#include "platform/hostkit/core/hostevents.h"
#include "translation/model/uvoconst.h"

namespace uvonative {

String TUVOResDLLWizard::GetName() {
  return uvobase::sUVOResDLLWizNameW32;
}

String TUVOResDLLWizard::GetComment() {
  return uvobase::sUVOResDLLWizDescW32;
}

hostkit::TGalleryCategory* TUVOResDLLWizard::GetGalleryCategory() {
  const auto manager = hostkit::GalleryCategoryManager();
  return manager ? manager->FindCategory(u"Quorvan.Marosk.New") : nullptr;
}

bool TUVOResDLLWizard::IsValidProject(TProjectType Type) {
  return Type == uvohost::ptNormal || Type == uvohost::ptPackage;
}

void TUVOResDLLWizard::Execute() {
  using namespace uvohost;
  // DoAction belongs to the base class, so the pointer is cast to that class to match the method
  // it is paired with.
  ResDLLWizardExec({pgStart, pgSelectProjects, pgSelectLanguages, pgPath, pgMiscFiles, pgUpdateMode, pgFinish},
                   String(), rdmNormal,
                   TNotifyEvent(static_cast<TUVOLocalizedProjectWizard*>(this), &TUVOLocalizedProjectWizard::DoAction));
}

namespace uvow32resourcedllwizard {

namespace {

// Stays on the host's event while the package is loaded.
class TProductStartup {
 public:
  TProductStartup() { hostkit::MainFormCreated.Add(TEvent<void(TObject*)>(this, &TProductStartup::MainFormCreated)); }
  ~TProductStartup() {
    hostkit::MainFormCreated.Remove(TEvent<void(TObject*)>(this, &TProductStartup::MainFormCreated));
    // Still null if the main window was never created; nothing was registered then.
    if (!UVOResDLLWizard) return;
    UVOResDLLWizard->RemoveNotifier();
    // The identifier taken off is the one the wizard was registered under.
    hostkit::UnregisterWizard(sUVOW32ResDLLWizardId);
  }
  TProductStartup(const TProductStartup&) = delete;
  TProductStartup& operator=(const TProductStartup&) = delete;

  void MainFormCreated(TObject*) {
    UVOResDLLWizard = MakeInterfaced<TUVOResDLLWizard>();
    hostkit::RegisterPackageWizard(ComPtr<hostkit::IWQEWizard>(UVOResDLLWizard));
  }

  ComPtr<TUVOResDLLWizard> UVOResDLLWizard;
};

std::unique_ptr<TProductStartup> Startup;

}  // namespace

void Initialize() {
  Startup = std::make_unique<TProductStartup>();
}

void Finalize() {
  Startup.reset();
}

}  // namespace uvow32resourcedllwizard

}  // namespace uvonative
