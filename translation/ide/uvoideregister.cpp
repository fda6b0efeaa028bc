#include "translation/ide/uvoideregister.h"

#include <memory>

#include "platform/hostkit/core/hostevents.h"
#include "platform/hostkit/core/personalities.h"
#include "translation/ide/uvoidecmds.h"
#include "translation/ide/uvolocalizedprojectwizardform.h"
#include "translation/ide/uvorqvproject.h"

namespace uvohost {

namespace {

// Owned here rather than by the application, so that it goes with the
// package whatever becomes of the application first.
std::unique_ptr<TProductStartup> ProductStartup;

}  // namespace

TProductStartup::TProductStartup(TComponent* AOwner) : TComponent(AOwner) {
  hostkit::MainFormCreated.Add(TNotifyEvent(this, &TProductStartup::MainFormCreated));
}

TProductStartup::~TProductStartup() {
  hostkit::MainFormCreated.Remove(TNotifyEvent(this, &TProductStartup::MainFormCreated));
  if (hostkit::TPersonalityServices* services = hostkit::PersonalityServices())
    services->RemovePersonality(sRQVPersonality);
}

void TProductStartup::MainFormCreated(TObject*) {
  hostkit::MainFormCreated.Remove(TNotifyEvent(this, &TProductStartup::MainFormCreated));
  if (hostkit::TPersonalityServices* services = hostkit::PersonalityServices()) {
    services->AddPersonality(sRQVPersonality);
    // Without it the host could not open the personality's project files;
    // it goes with the personality.
    services->AddPersonalityTrait(sRQVPersonality, hostkit::IWQEProjectCreationTrait::IID,
                                  MakeInterfaced<TUVORQVProjectCreationTrait>());
  }
}

void IDERegister() {
  if (!ProductStartup) ProductStartup = std::make_unique<TProductStartup>(nullptr);
  uvoidecmds::WaitForMainForm();
  // After the commands: it sets their states.
  uvolocalizedprojectwizardform::WaitForMainForm();
}

namespace uvoideregister {

void Finalize() {
  ProductStartup.reset();
}

}  // namespace uvoideregister

}  // namespace uvohost
