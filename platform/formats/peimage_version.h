// The fixed file version an executable image carries in its version
// resource: the resource directory is walked from the image's resource data
// directory (type 16, the first name, the first language) to the
// VS_VERSIONINFO block, whose value is the fixed file information.
#pragma once

#include <optional>

#include "platform/formats/peimage.h"

namespace formats {

inline constexpr rtl::Word kVersionResourceType = 16;  // RT_VERSION
inline constexpr rtl::Cardinal kFixedFileInfoSignature = 0xFEEF04BD;

// VS_FIXEDFILEINFO's version fields: each 32-bit value holds two 16-bit
// numbers, the more significant one in the high word.
struct TFixedFileVersion {
  rtl::Cardinal FileVersionMS = 0;
  rtl::Cardinal FileVersionLS = 0;
  rtl::Cardinal ProductVersionMS = 0;
  rtl::Cardinal ProductVersionLS = 0;
};

// The image's fixed file version; none when the image has no resource
// section, no version resource or a version block without fixed
// information. Raises EFormatError for a damaged image or resource
// directory, or a fixed block without its signature.
std::optional<TFixedFileVersion> ReadFixedFileVersion(const TFieldReader& in);

}  // namespace formats
