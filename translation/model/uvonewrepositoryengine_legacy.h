// Repositories of earlier releases: binary files (".rps") that are read and
// never written. A file starts with "FBMD"; the repository reads it into
// records and saves it in the TMX form under the name with ".tmx".
//
// The file is a 256-byte header (version, creation and modification times,
// language and record counts), a table of locale identifiers, then for every
// record one text per language: a 32-bit length and the 8-bit text in the
// language's ANSI code page, padded with zero bytes to a multiple of four.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/rtl/system.h"

namespace uvobase {

using namespace rtl;

// The first four bytes of a legacy repository, "FBMD", read little-endian.
inline constexpr std::uint32_t UVORepositoryLegacyMagic = 0x444D4246;
inline constexpr std::size_t UVORepositoryLegacyHeaderSize = 256;

inline const String sUVORepositoryBadVersion = u"无效的资源库文件版本。";
inline const String sUVORepositoryBadFormat = u"无效的资源库文件格式。";
// The notices of the upgrade to TMX: when a legacy file is read, and when it
// is saved (the new file's name, then the old one's, without folders).
inline const String sUVORepositoryOldFormat = u"资源库文件是较旧的格式。它将保存为.TMX 格式。";
inline const String sUVORepositorySaveAsTMX = u"将当前资源库保存为\"%s\"。不会更改原始文件 (%s)。";
inline const String sUVORepositoryOverwrite = u"文件\"%s\"已经存在。覆盖吗？";

// A stored text as the repository holds it: the control-character escapes
// of the translation files undone, then a C++ or else an Object Pascal
// string literal replaced by its value.
String LegacyTextToRaw(const String& S);

}  // namespace uvobase
