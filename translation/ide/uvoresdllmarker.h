// The marker comment that ties an entry of a generated resource-DLL library
// source to its translated file, so that later runs find the entry again:
//
//   {UVO} {<file type name>} {<file path relative to the source's folder>}
//
// A path holding "}" would end its brace comment early: it goes into a
// "(*" "*)" comment instead (no Windows name can hold "*"):
//
//   {UVO} {<file type name>} (*<file path>*)
//
// The generator writes one marker a line, in a block above the resource
// lines, in both language editions; whatever reads the markers back (the
// language containers) takes this one definition. A file whose extension
// no translator registered is named by sUnknown ("<未知>").
#pragma once

#include "platform/rtl/format.h"
#include "platform/rtl/system.h"

namespace uvohost {

// The token that opens a marker; the type name and the path follow it as
// two brace comments.
inline constexpr char kResDLLMarkerToken[] = "{UVO}";
inline const rtl::String sUVOResDLLMarker = u"{UVO} {%s} {%s}";

inline const rtl::String sUVOResDLLMarkerStarred = u"{UVO} {%s} (*%s*)";

inline rtl::String FormatResDLLMarker(const rtl::String& TypeName, const rtl::String& RelativePath) {
  const bool starred = RelativePath.find(u'}') != rtl::String::npos;
  return rtl::Format(starred ? sUVOResDLLMarkerStarred : sUVOResDLLMarker, {TypeName, RelativePath});
}

}  // namespace uvohost
