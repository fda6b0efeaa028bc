// Resampling of icons to the size they are asked for.
#pragma once

#include "pixport/icon.h"

namespace pixport {

// Icon at Size x Size pixels. An icon with alpha is resampled by area
// (each new pixel averages the part of the image it covers, weighted by
// alpha, so transparent pixels lend no colour); the masks and the colours of
// an icon without alpha are sampled at each new pixel's centre, keeping every
// pixel's colour and mask bit together.
TIcon ScaleIcon(const TIcon& icon, rtl::Integer size);

}  // namespace pixport
