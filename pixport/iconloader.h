// Loading an icon from an icon file at a size, as the system's icon loader
// does: it picks the image that suits the size best and scales it to that size.
#pragma once

#include <optional>

#include "pixport/icon.h"

namespace pixport {

// The size the loader picks an image for when asked for none.
inline constexpr rtl::Integer kStandardIconSize = 32;

// The icon of the file at Size x Size pixels; Size 0 loads the image picked
// for the standard icon size at that image's own size. The image picked is
// the one of exactly that size, else the smallest larger one, else the
// largest one; among images of one size, the one with most bits per pixel
// (PNG images count as 32), then the first. An image that cannot be decoded
// is passed over for the next best. Empty when the file cannot be read or
// none of its images can be decoded.
std::optional<TIcon> LoadIconFromFile(const rtl::String& fileName, rtl::Integer size);

}  // namespace pixport
