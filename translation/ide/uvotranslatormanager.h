// Loading the translator packages inside the host: each package's start-up
// registers its translation file type. The default packages are looked for
// once in the host's folder; missing ones are skipped.
#pragma once

#include "platform/rtl/packages.h"
#include "platform/rtl/system.h"

namespace uvohost {

using namespace rtl;

// Loads the package FileName when the file exists; 0 otherwise. A package
// that fails to load raises the loader's error.
TPackageHandle AddTranslator(const String& FileName);
// Loads "mfm160.qpl", "rc160.qpl" and "ResX160.qpl" from the host's folder,
// until one call has completed.
void LoadTranslators();

namespace uvotranslatormanager {
// The packages loaded here go with the host integration, which hosts their
// forms.
void Finalize();
}  // namespace uvotranslatormanager

}  // namespace uvohost
