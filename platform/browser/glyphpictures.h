// The pictures of the tag glyphs, and pictures read from the "res://"
// addresses a glyph table names: "res://" + a loaded module's file name +
// "/" + resource type + "/" + resource name.
#pragma once

#include "platform/pantil/graphics_images.h"
#include "platform/win/windows.h"

namespace browser {

// The glyph pictures, each 15 pixels high: ANCHOR, BR, SCRIPT, COMMENT,
// PBGN, PEND and STYLE 20 wide, UNKNOWN 23, DIVBGN, DIVEND, FORMBGN,
// FORMEND, SPANBGN and SPANEND 43; a framed box in the tag's colour, with
// a notch on the right for a start tag and on the left for an end tag.
// Registers them as GIF resources of type "GIFS" of the module, which a
// package that names them in its glyph table declares when it starts.
void RegisterGlyphPictures(win::HMODULE Module);

// The GIF or PNG resource the address names (module, type and name compared
// without regard to letter case). EResNotFound "Resource <address> not
// found" for another address, a module not loaded or a resource it lacks;
// EInvalidGraphic for a resource that is no picture. The bitmap is left as
// it was on failure.
void LoadResPicture(rtl::StringView URL, pantil::TBitmap& Bitmap);

}  // namespace browser
