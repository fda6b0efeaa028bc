// The design-package facts the form translator reads: the information flags
// straight from the package file, so that a package is refused before any of
// its code is loaded, and the whole descriptor of a loaded package.
#pragma once

#include <cstdint>

#include "platform/rtl/packages.h"
#include "platform/rtl/system.h"
#include "translation/forms/uvoformoptionpage_descriptor.h"

namespace mfm160 {

using namespace rtl;

RTL_DECLARE_EXCEPTION(EDesignPackageError, Exception);

// The information flags of the design package in FileName, read from the
// file as data. Raises EFOpenError when the file cannot be read, and
// EDesignPackageError "%s is not a design package" when it is no shared
// library of this machine exporting a descriptor.
std::uint32_t ReadDesignPackageFlags(const String& FileName);
// The descriptor of a loaded package; EDesignPackageError "%s is not a
// design package" (with FileName) when it exports none.
const TDesignPackageDescriptor& DesignPackageDescriptor(TPackageHandle Handle, const String& FileName);

}  // namespace mfm160
