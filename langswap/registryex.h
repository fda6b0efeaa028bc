// Registry helper: the predefined keys by enumeration, and reading a string
// value in one call.
#pragma once

#include "platform/rtl/system.h"
#include "platform/win/windows.h"

namespace langswap {

using rtl::String;

enum HkeyEnum { hkClassesRoot, hkCurrentUser, hkLocalMachine, hkUsers, hkCurrentConfig };

class RegistryEx {
 public:
  // The predefined key, in the enumeration's order; any other value gives
  // HKEY_DYN_DATA.
  static win::HKEY HkeyEnumToHKEY(HkeyEnum Hkey);
  // Trims SubKey and ValueKey, opens the key (creating it when CreateBool)
  // and reads the string value into Value: empty when the key or the value
  // is missing or holds no string. Always answers true.
  static bool GetRegStr(HkeyEnum Hkey, const String& SubKey, bool CreateBool, String& Value, const String& ValueKey);
};

}  // namespace langswap
