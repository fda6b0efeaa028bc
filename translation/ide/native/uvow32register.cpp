#include "translation/ide/native/uvow32register.h"

#include <memory>

#include "platform/hostkit/core/hostevents.h"
#include "translation/ide/native/uvow32personality.h"
#include "translation/ide/uvorepositoryform.h"

namespace uvonative {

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
}

void TProductStartup::MainFormCreated(TObject*) {
  hostkit::MainFormCreated.Remove(TNotifyEvent(this, &TProductStartup::MainFormCreated));
  RegisterW32ResourceDLLPersonality();
  uvohost::CreateRepositoryForm();
}

void IDERegister() {
  ProductStartup = std::make_unique<TProductStartup>(nullptr);
}

namespace uvow32register {

void Finalize() {
  ProductStartup.reset();
}

}  // namespace uvow32register

}  // namespace uvonative
