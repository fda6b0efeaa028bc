// JPEG-2000 streams decoded with OpenJPEG, to check what the converter encodes.
#pragma once

#include <string_view>
#include <vector>

#include "platform/rtl/system.h"

namespace pixport {

struct TDecodedJp2 {
  int Components = 0;
  rtl::Integer Width = 0;
  rtl::Integer Height = 0;
  bool SRgb = false;
  // The components' alpha flags as the decoder sets them from the
  // channel-definition box (0 colour, 1 opacity).
  std::vector<int> AlphaFlags;
  // The first four components as 0xAARRGGBB, in channel order R, G, B, A.
  std::vector<rtl::Cardinal> Pixels;
};

// Decodes a JP2 stream; fails the current test when OpenJPEG cannot.
TDecodedJp2 DecodeJp2(std::string_view stream);

}  // namespace pixport
