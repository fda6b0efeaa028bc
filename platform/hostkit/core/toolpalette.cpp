#include "platform/hostkit/core/toolpalette.h"

#include <algorithm>

#include "platform/rtl/sysutils.h"

namespace hostkit {

void TToolPaletteServices::AddToolPaletteContext(const rtl::String& Context) {
  if (!HasToolPaletteContext(Context)) contexts_.push_back(Context);
}

void TToolPaletteServices::RemoveToolPaletteContext(const rtl::String& Context) {
  std::erase_if(contexts_, [&](const rtl::String& C) { return rtl::SameText(C, Context); });
}

bool TToolPaletteServices::HasToolPaletteContext(const rtl::String& Context) {
  return std::any_of(contexts_.begin(), contexts_.end(),
                     [&](const rtl::String& C) { return rtl::SameText(C, Context); });
}

void TToolPaletteServices::EndUpdate() {
  if (updateDepth_ > 0 && --updateDepth_ == 0) Update();
}

}  // namespace hostkit
