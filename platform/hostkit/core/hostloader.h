// Fills an in-memory host from a project description on disk, so the host
// can be set up without code. The format is described in README.md beside
// this file; names in it are project data (Windows-style names are kept as
// text and mapped by the path layer only where files are read).
#pragma once

#include "platform/hostkit/core/host.h"
#include "platform/rtl/exceptions.h"

namespace hostkit {

// "<file>(<line>): <what was wrong>".
using rtl::Exception;
RTL_DECLARE_EXCEPTION(EHostDescriptionError, Exception);

// Reads the description in FileName (a name of this system) into Host.
void LoadHostDescription(THost& Host, const String& FileName);

}  // namespace hostkit
