// Data modules: containers of non-visual components (option sets, image
// lists, actions), built like a form but without a window.
#pragma once

#include "platform/rtl/classes.h"

namespace pantil {

class TDataModule : public rtl::TComponent {
 public:
  explicit TDataModule(rtl::TComponent* AOwner);
  // Runs OnDestroy first. It runs after a derived module's destructor, so a
  // module's own clean-up belongs in its destructor; OnDestroy is for others.
  ~TDataModule() override;

  // Runs OnCreate; CreateForm calls it once the derived module is fully
  // built.
  void AfterConstruction();

  rtl::TNotifyEvent OnCreate;
  rtl::TNotifyEvent OnDestroy;
};

}  // namespace pantil
