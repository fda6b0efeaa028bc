// Addresses as the browser takes them, as URL monikers do: an address that
// names its place from a root of its own (a scheme, a drive path, a share)
// stands as it is; any other is taken on the page at a base address. Drive
// paths, shares and paths of the host's file system are file addresses; back
// slashes are read as slashes.
#pragma once

#include <optional>

#include "platform/rtl/system.h"

namespace browser {

using rtl::String;
using rtl::StringView;

// Whether Url names its place from a root of its own.
bool IsAbsoluteURL(StringView Url);
// Url as the browser takes it on a page at Base (a folder ends with its
// separator; an empty base is the root of drive C:), in the form
// "scheme://host/path?query#fragment", or "scheme:rest" for an address that
// names no place in a tree ("mailto:").
String ResolveURL(StringView Base, StringView Url);
// The address Url, taken on the page at Base, as a path relative to that
// page; none when it cannot be (another scheme, server or drive, or an
// address that names no place in a tree).
std::optional<String> RelativeURLPath(StringView Base, StringView Url);

}  // namespace browser
