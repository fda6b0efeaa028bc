// A container that scrolls its controls vertically once they reach below its
// client area.
#pragma once

#include "platform/pantil/controls.h"

namespace pantil {

class TScrollBox : public TWinControl {
 public:
  explicit TScrollBox(TComponent* AOwner);

  // The height the visible controls need: the lowest bottom edge among them.
  Integer VertScrollRange() const;
  bool VertScrollBarVisible() const { return VertScrollRange() > ClientHeight(); }
};

}  // namespace pantil
