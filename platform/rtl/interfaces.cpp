/*
 * Resolves interface queries and converts and creates GUIDs. A query arrives at DoQueryInterface,
 * which asks the virtual GetInterface or forwards to the controller. The GetInterface versions
 * here end the chain of TImplements overrides, so reaching one means that no interface matched.
 */
#include "platform/rtl/interfaces.h"

#include <random>

namespace rtl {

bool TInterfacedObject::GetInterface(const TGUID&, void**) {
  return false;
}

HResult TInterfacedObject::DoQueryInterface(const TGUID& iid, void** obj) {
  *obj = nullptr;
  // On a match the TImplements override has already added the caller's reference.
  return GetInterface(iid, obj) ? S_OK : E_NOINTERFACE;
}

bool TAggregatedObject::GetInterface(const TGUID&, void**) {
  return false;
}

HResult TAggregatedObject::DoQueryInterface(const TGUID& iid, void** obj) {
  // The object's own GetInterface is not consulted here; the answer is the controller's.
  return controller_->QueryInterface(iid, obj);
}

HResult TContainedObject::DoQueryInterface(const TGUID& iid, void** obj) {
  *obj = nullptr;
  return GetInterface(iid, obj) ? S_OK : E_NOINTERFACE;
}

String GUIDToString(const TGUID& g) {
  // The precisions keep leading zeros, so a D1 of 0x1A prints as 0000001A.
  return Format(u"{%.8x-%.4x-%.4x-%.2x%.2x-%.2x%.2x%.2x%.2x%.2x%.2x}",
                {g.D1, g.D2, g.D3, g.D4[0], g.D4[1], g.D4[2], g.D4[3], g.D4[4], g.D4[5], g.D4[6], g.D4[7]});
}

namespace {

[[noreturn]] void InvalidGUID(StringView s) {
  throw EConvertError(u"'" + String(s) + u"' is not a valid GUID value");
}

}  // namespace

TGUID StringToGUID(StringView s) {
  auto fail = [&]() -> TGUID { InvalidGUID(s); };
  // The length is tested first, which keeps every index below in range.
  if (s.size() != 38 || s[0] != u'{' || s[37] != u'}' || s[9] != u'-' || s[14] != u'-' || s[19] != u'-' ||
      s[24] != u'-')
    return fail();
  auto hex = [&](std::size_t from, std::size_t count) -> UInt64 {
    UInt64 v = 0;
    for (std::size_t i = from; i < from + count; ++i) {
      const Char c = s[i];
      unsigned d;
      if (c >= u'0' && c <= u'9')
        d = c - u'0';
      else if (c >= u'A' && c <= u'F')
        d = c - u'A' + 10;
      else if (c >= u'a' && c <= u'f')
        d = c - u'a' + 10;
      else
        InvalidGUID(s);
      v = v * 16 + d;
    }
    return v;
  };
  TGUID g;
  g.D1 = static_cast<Cardinal>(hex(1, 8));
  g.D2 = static_cast<Word>(hex(10, 4));
  g.D3 = static_cast<Word>(hex(15, 4));
  g.D4[0] = static_cast<Byte>(hex(20, 2));
  g.D4[1] = static_cast<Byte>(hex(22, 2));
  // The last pair is read at 35 and 36, just before the closing brace.
  for (std::size_t i = 0; i < 6; ++i) g.D4[2 + i] = static_cast<Byte>(hex(25 + 2 * i, 2));
  return g;
}

HResult CreateGUID(TGUID& guid) {
  // One engine per thread, seeded once, so no lock is needed.
  static thread_local std::mt19937_64 engine{std::random_device{}()};
  const UInt64 hi = engine();
  const UInt64 lo = engine();
  guid.D1 = static_cast<Cardinal>(hi >> 32);
  guid.D2 = static_cast<Word>(hi >> 16);
  // Keeps twelve random bits below the version digit: 0xABCD becomes 0x4BCD.
  guid.D3 = static_cast<Word>((hi & 0x0FFF) | 0x4000);
  for (int i = 0; i < 8; ++i) guid.D4[i] = static_cast<Byte>(lo >> (8 * (7 - i)));
  // Sets the top two bits to the variant 10: 0xFF becomes 0xBF.
  guid.D4[0] = static_cast<Byte>((guid.D4[0] & 0x3F) | 0x80);
  return S_OK;
}

}  // namespace rtl
