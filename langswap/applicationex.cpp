/*
 * Turns the fixed version of an executable image into dotted text, keeping "nothing to report"
 * (empty) apart from "present but damaged" ("-1").
 */
#include "langswap/applicationex.h"

#include <fstream>
#include <iterator>
#include <vector>

#include "platform/formats/peimage_version.h"
#include "platform/rtl/sysutils.h"
#include "platform/rtl/utf8.h"

namespace langswap {

namespace {

// The high word comes first: 0x00100000 gives "16.0", and two such pairs make the four numbers.
rtl::String Pair(rtl::Cardinal value) {
  return rtl::IntToStr(static_cast<rtl::Integer>(value >> 16)) + u"." +
         rtl::IntToStr(static_cast<rtl::Integer>(value & 0xFFFF));
}

}  // namespace

rtl::String ApplicationEx::FileVersionToString(const rtl::String& FileName) {
  std::ifstream file(rtl::StringToUtf8(FileName), std::ios::binary);
  if (!file) return u"";
  const std::vector<rtl::Byte> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  // Only an executable image can carry version information.
  if (bytes.size() < 2 || bytes[0] != 'M' || bytes[1] != 'Z') return u"";
  // Just the parser's format error becomes "-1"; another exception goes on to the caller.
  try {
    const auto version = formats::ReadFixedFileVersion(formats::TFieldReader(bytes));
    if (!version) return u"";
    return Pair(version->FileVersionMS) + u"." + Pair(version->FileVersionLS);
  } catch (const formats::EFormatError&) {
    return u"-1";
  }
}

}  // namespace langswap
