/*
 * Maps the enumeration to the predefined registry keys and reads one string value. GetRegStr asks
 * for type and size first, then fetches the data and builds the text from byte pairs.
 */
#include "langswap/registryex.h"

#include <string>

#include "platform/rtl/sysutils.h"
#include "platform/win/regapi.h"

namespace langswap {

win::HKEY RegistryEx::HkeyEnumToHKEY(HkeyEnum Hkey) {
  switch (Hkey) {
    case hkClassesRoot:
      return win::HKEY_CLASSES_ROOT;
    case hkCurrentUser:
      return win::HKEY_CURRENT_USER;
    case hkLocalMachine:
      return win::HKEY_LOCAL_MACHINE;
    case hkUsers:
      return win::HKEY_USERS;
    case hkCurrentConfig:
      return win::HKEY_CURRENT_CONFIG;
  }
  return win::HKEY_DYN_DATA;
}

bool RegistryEx::GetRegStr(HkeyEnum Hkey, const String& SubKey, bool CreateBool, String& Value,
                           const String& ValueKey) {
  // Clearing comes before the names are trimmed, so Value must not be the same object as SubKey or
  // ValueKey.
  Value.clear();
  const String subKey = rtl::Trim(SubKey);
  const String valueKey = rtl::Trim(ValueKey);
  win::HKEY key{};
  const win::LONG opened =
      CreateBool ? win::RegCreateKeyExW(HkeyEnumToHKEY(Hkey), subKey.c_str(), 0, nullptr, win::REG_OPTION_NON_VOLATILE,
                                        win::KEY_READ, nullptr, &key, nullptr)
                 : win::RegOpenKeyExW(HkeyEnumToHKEY(Hkey), subKey.c_str(), 0, win::KEY_READ, &key);
  if (opened != win::ERROR_SUCCESS) return true;
  win::DWORD type = 0;
  win::DWORD size = 0;
  // Without a data buffer the call gives just the type and the size in bytes.
  if (win::RegQueryValueExW(key, valueKey.c_str(), nullptr, &type, nullptr, &size) == win::ERROR_SUCCESS &&
      (type == win::REG_SZ || type == win::REG_EXPAND_SZ)) {
    std::string data(size, '\0');
    if (win::RegQueryValueExW(key, valueKey.c_str(), nullptr, &type, reinterpret_cast<win::BYTE*>(data.data()),
                              &size) == win::ERROR_SUCCESS) {
      // Two bytes make one character, low byte first: 41 00 gives "A". An odd last byte is
      // dropped.
      for (std::size_t i = 0; i + 1 < size; i += 2) {
        const auto c =
            static_cast<rtl::Char>(static_cast<unsigned char>(data[i]) | static_cast<unsigned char>(data[i + 1]) << 8);
        // Stored data may include the terminator, which must not end up in Value.
        if (c == 0) break;
        Value += c;
      }
    }
  }
  win::RegCloseKey(key);
  return true;
}

}  // namespace langswap
