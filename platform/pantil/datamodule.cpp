/*
 * Fires a data module's OnCreate and OnDestroy events when they are set; the destructor calls
 * Destroying before OnDestroy.
 */
#include "platform/pantil/datamodule.h"

namespace pantil {

TDataModule::TDataModule(rtl::TComponent* AOwner) : rtl::TComponent(AOwner) {}

TDataModule::~TDataModule() {
  Destroying();
  if (OnDestroy) OnDestroy(this);
}

void TDataModule::AfterConstruction() {
  if (OnCreate) OnCreate(this);
}

}  // namespace pantil
