/*
 * Maps names by testing for a drive, then a share, then a rooted name, and puts those three below
 * one root folder shared by the process.
 */
#include "platform/hostkit/core/hostpaths.h"

#include <algorithm>

#include "platform/rtl/fileutils.h"

namespace hostkit {

namespace {

rtl::String GRoot;

bool IsDriveLetter(char16_t C) {
  return (C >= u'A' && C <= u'Z') || (C >= u'a' && C <= u'z');
}

rtl::String Slashed(rtl::StringView Path) {
  rtl::String result(Path);
  std::replace(result.begin(), result.end(), u'\\', u'/');
  return result;
}

rtl::String UnderRoot(rtl::StringView Rest) {
  const rtl::String root = GRoot.empty() ? rtl::String(u"/") : rtl::IncludeTrailingPathDelimiter(GRoot);
  return root + Slashed(Rest);
}

}  // namespace

const rtl::String& HostPathRoot() {
  return GRoot;
}

void SetHostPathRoot(const rtl::String& Folder) {
  GRoot = Folder;
}

rtl::String MapHostPath(const rtl::String& Path) {
  if (Path.size() >= 2 && IsDriveLetter(Path[0]) && Path[1] == u':') {
    // Setting bit 0x20 lowers an ASCII letter, 'C' (0x43) to 'c' (0x63), so both spellings reach
    // one folder.
    const char16_t drive = static_cast<char16_t>(Path[0] | 0x20);
    const rtl::StringView rest = rtl::StringView(Path).substr(2);
    // One separator is dropped: with no root set, "C:\a" and "C:a" both give "/c/a".
    const rtl::StringView tail = !rest.empty() && (rest[0] == u'\\' || rest[0] == u'/') ? rest.substr(1) : rest;
    return UnderRoot(rtl::String(1, drive) + u"/" + rtl::String(tail));
  }
  // Must precede the next test, which a share name would also pass.
  if (Path.starts_with(u"\\\\")) return UnderRoot(u"unc/" + Path.substr(2));
  if (Path.starts_with(u"\\")) return UnderRoot(u"c/" + Path.substr(1));
  return Slashed(Path);
}

}  // namespace hostkit
