#include "translation/ide/uvoideregister.h"

#include <memory>

#include "platform/hostkit/hostevents.h"
#include "platform/hostkit/personalities.h"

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
  if (hostkit::TPersonalityServices* services = hostkit::PersonalityServices())
    services->AddPersonality(sRQVPersonality);
}

namespace uvoideregister {

void Initialize() {
  ProductStartup = std::make_unique<TProductStartup>(nullptr);
}

void Finalize() {
  ProductStartup.reset();
}

}  // namespace uvoideregister

}  // namespace uvohost
