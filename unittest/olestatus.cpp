/*
 * Turns status codes into texts and exceptions: OleCheck throws EOleSysError for a negative code
 * and passes zero or positive ones through, and the exception keeps the code for SafeCall to
 * return.
 */
#include "unittest/olestatus.h"

namespace probewiz {

EOleSysError::EOleSysError(rtl::HResult Code) : rtl::Exception(SysErrorMessage(Code)), ErrorCode(Code) {}

rtl::String SysErrorMessage(rtl::HResult Code) {
  switch (static_cast<std::uint32_t>(Code)) {
    case 0x80004001u:
      return u"Not implemented";
    case 0x80004002u:
      return u"No such interface supported";
    case 0x80004005u:
      return u"Unspecified error";
    case 0x80040154u:
      return u"Class not registered";
    case 0x80070002u:
      return u"The system cannot find the file specified";
    default:
      // Codes without a text here show as eight hex digits.
      return rtl::Format(u"Error 0x%.8x", {static_cast<rtl::Cardinal>(Code)});
  }
}

rtl::HResult OleCheck(rtl::HResult Code) {
  if (Code < 0) throw EOleSysError(Code);
  return Code;
}

}  // namespace probewiz
