// File-name helpers for controls that show file names.
#pragma once

#include "platform/pantil/graphics_canvas.h"

namespace pantil {

// FileName shortened to fit MaxLen pixels in Canvas's font: leading folders
// are replaced by "..." one at a time (the drive kept as long as any folder
// is left), then the drive goes; the file name itself is never cut, so the
// result may still be wider.
rtl::String MinimizeName(const rtl::String& FileName, const TCanvas& Canvas, rtl::Integer MaxLen);

}  // namespace pantil
