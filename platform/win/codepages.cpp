#include "platform/win/codepages.h"

#include <unicode/ucnv.h>
#include <unicode/utf16.h>

#include <algorithm>
#include <array>
#include <climits>
#include <cstring>
#include <iterator>
#include <memory>
#include <mutex>
#include <vector>

#include "platform/rtl/exceptions.h"
#include "platform/win/syssettings.h"

namespace win {

namespace {

constexpr char16_t kReplacement = u'\uFFFD';
// In a pair table: the second byte cannot follow the lead byte, which then
// stands alone. No code page maps anything to this noncharacter.
constexpr char16_t kIllegalPair = u'\uFFFF';
constexpr char kDefaultChar = '?';

enum class Encoding { Tables, Utf7, Utf8 };

struct CodePageName {
  UINT id;
  const char* icuName;
  Encoding encoding = Encoding::Tables;
};

// Ascending by id.
constexpr CodePageName kCodePages[] = {
    {437, "ibm-437_P100-1995"},
    {720, "ibm-720_P100-1997"},
    {737, "ibm-737_P100-1997"},
    {775, "ibm-775_P100-1996"},
    {850, "ibm-850_P100-1995"},
    {852, "ibm-852_P100-1995"},
    {857, "ibm-857_P100-1995"},
    {862, "ibm-862_P100-1995"},
    {866, "ibm-866_P100-1995"},
    {874, "windows-874-2000"},
    {932, "ibm-943_P15A-2003"},
    {936, "windows-936-2000"},
    {949, "windows-949-2000"},
    {950, "windows-950-2000"},
    {1250, "windows-1250"},
    {1251, "windows-1251"},
    {1252, "windows-1252"},
    {1253, "windows-1253"},
    {1254, "windows-1254"},
    {1255, "windows-1255"},
    {1256, "windows-1256"},
    {1257, "windows-1257"},
    {1258, "windows-1258"},
    {20127, "US-ASCII"},
    {28591, "ISO-8859-1"},
    {28592, "ISO-8859-2"},
    {28593, "ISO-8859-3"},
    {28594, "ISO-8859-4"},
    {28595, "ISO-8859-5"},
    {28596, "ISO-8859-6"},
    {28597, "ISO-8859-7"},
    {28598, "ISO-8859-8"},
    {28599, "ISO-8859-9"},
    {28603, "ISO-8859-13"},
    {28605, "ISO-8859-15"},
    {CP_UTF7, "UTF-7", Encoding::Utf7},
    {CP_UTF8, "UTF-8", Encoding::Utf8},
};

// Where ICU's table is IBM's variant of the system's (beyond the ASCII half,
// which is corrected for every code page).
struct ByteCorrection {
  UINT codePage;
  unsigned char byte;
  char16_t ch;
};
constexpr ByteCorrection kCorrections[] = {
    {852, 0xAA, u'\u00AC'}, {932, 0x80, u'\u0080'}, {932, 0xA0, u'\uF8F0'},
    {932, 0xFD, u'\uF8F1'}, {932, 0xFE, u'\uF8F2'}, {932, 0xFF, u'\uF8F3'},
};

// A single- or double-byte code page as lookup tables, built once and only
// read afterwards, so any thread converts with them. The decoding half is
// built at first use of the code page, the encoding half at its first
// conversion to 8-bit text: a program that only reads text or asks for lead
// bytes, as every tokenizer does when it is made, never builds it.
struct ByteTables {
  const CodePageName* name = nullptr;
  bool doubleByte = false;
  std::array<bool, 256> lead{};
  // The character of each byte that is not a lead byte; kReplacement when
  // unassigned.
  std::array<char16_t, 256> single{};
  // Double-byte code pages: the character of lead << 8 | trail;
  // kReplacement when unassigned, kIllegalPair when malformed.
  std::vector<char16_t> pairs;
  // The bytes of each character of the Basic Multilingual Plane: one byte,
  // or lead << 8 | trail (always above 0xFF); 0 when unmapped, except for
  // U+0000. Read through EncodeTable.
  mutable std::once_flag encodeBuilt;
  mutable std::vector<std::uint16_t> encode;
};

struct ConverterClose {
  void operator()(UConverter* c) const { ucnv_close(c); }
};
using ConverterPtr = std::unique_ptr<UConverter, ConverterClose>;

// The converter with exact mappings only; null when ICU lacks it.
ConverterPtr OpenConverter(const char* name, bool stopOnInvalid) {
  UErrorCode status = U_ZERO_ERROR;
  ConverterPtr converter(ucnv_open(name, &status));
  if (U_FAILURE(status)) return nullptr;
  ucnv_setFallback(converter.get(), false);
  if (stopOnInvalid) {
    ucnv_setToUCallBack(converter.get(), UCNV_TO_U_CALLBACK_STOP, nullptr, nullptr, nullptr, &status);
    ucnv_setFromUCallBack(converter.get(), UCNV_FROM_U_CALLBACK_STOP, nullptr, nullptr, nullptr, &status);
  }
  return U_SUCCESS(status) ? std::move(converter) : nullptr;
}

char16_t DecodeSequence(UConverter* converter, const char* bytes, int32_t length) {
  UErrorCode status = U_ZERO_ERROR;
  UChar out[2];
  const int32_t n = ucnv_toUChars(converter, out, 2, bytes, length, &status);
  if (status == U_INVALID_CHAR_FOUND) return kReplacement;
  if (U_FAILURE(status)) return kIllegalPair;
  return n == 1 ? out[0] : kReplacement;
}

void FillDecoding(UConverter* converter, ByteTables& t) {
  if (t.doubleByte) {
    UBool starters[256];
    UErrorCode status = U_ZERO_ERROR;
    ucnv_getStarters(converter, starters, &status);
    for (int b = 0; b < 256; ++b) t.lead[b] = U_SUCCESS(status) && starters[b];
    t.pairs.assign(0x10000, kIllegalPair);
  }
  for (int b = 0; b < 256; ++b) {
    char bytes[2] = {static_cast<char>(b), 0};
    if (!t.lead[b]) {
      const char16_t c = DecodeSequence(converter, bytes, 1);
      t.single[b] = c == kIllegalPair ? kReplacement : c;
      continue;
    }
    for (int trail = 0; trail < 256; ++trail) {
      bytes[1] = static_cast<char>(trail);
      t.pairs[b << 8 | trail] = DecodeSequence(converter, bytes, 2);
    }
  }
}

// Every character of the Basic Multilingual Plane converted, a block at a
// time: the buffers of one conversion in one go would touch close to a
// megabyte of fresh memory. The offsets tell
// which character each output byte belongs to; every character stands
// alone, so the blocks convert independently. Nothing is mapped when ICU
// fails.
void FillEncoding(UConverter* converter, std::vector<std::uint16_t>& encode) {
  constexpr UChar32 kBlock = 4096;
  std::vector<UChar> chars(kBlock);
  std::vector<char> bytes(2 * kBlock);
  std::vector<int32_t> offsets(bytes.size());
  UErrorCode status = U_ZERO_ERROR;
  ucnv_setFromUCallBack(converter, UCNV_FROM_U_CALLBACK_SKIP, nullptr, nullptr, nullptr, &status);
  for (UChar32 first = 0; first < 0x10000 && U_SUCCESS(status); first += kBlock) {
    std::size_t count = 0;
    for (UChar32 c = first; c < first + kBlock; ++c)
      if (!U16_IS_SURROGATE(c)) chars[count++] = static_cast<UChar>(c);
    const UChar* source = chars.data();
    char* target = bytes.data();
    ucnv_fromUnicode(converter, &target, bytes.data() + bytes.size(), &source, chars.data() + count, offsets.data(),
                     true, &status);
    if (U_FAILURE(status)) break;
    const std::size_t written = static_cast<std::size_t>(target - bytes.data());
    for (std::size_t i = 0; i < written;) {
      const UChar c = chars[static_cast<std::size_t>(offsets[i])];
      const auto lead = static_cast<unsigned char>(bytes[i]);
      if (i + 1 < written && offsets[i + 1] == offsets[i]) {
        encode[c] = static_cast<std::uint16_t>(lead << 8 | static_cast<unsigned char>(bytes[i + 1]));
        i += 2;
      } else {
        encode[c] = lead;
        i += 1;
      }
    }
  }
  if (U_FAILURE(status)) std::ranges::fill(encode, std::uint16_t{0});
}

void ApplyDecodeCorrections(UINT codePage, ByteTables& t) {
  for (char16_t c = 0; c < 0x80; ++c) t.single[c] = c;
  for (const ByteCorrection& fix : kCorrections)
    if (fix.codePage == codePage) t.single[fix.byte] = fix.ch;
}

void ApplyEncodeCorrections(UINT codePage, std::vector<std::uint16_t>& encode) {
  for (char16_t c = 0; c < 0x80; ++c) encode[c] = c;
  for (const ByteCorrection& fix : kCorrections)
    if (fix.codePage == codePage) encode[fix.ch] = fix.byte;
}

char16_t DecodeCode(const ByteTables& t, std::uint16_t code) {
  return code > 0xFF ? t.pairs[code] : t.single[code];
}

// Conversion to 8-bit text keeps only mappings that read back as the same
// character (ICU's 932 writes U+F86F as the bytes of U+2116).
void DropOneWayMappings(const ByteTables& t, std::vector<std::uint16_t>& encode) {
  for (std::size_t c = 1; c < encode.size(); ++c)
    if (encode[c] != 0 && DecodeCode(t, encode[c]) != c) encode[c] = 0;
}

std::unique_ptr<const ByteTables> BuildTables(const CodePageName& name) {
  const ConverterPtr converter = OpenConverter(name.icuName, true);
  if (!converter) return nullptr;
  auto t = std::make_unique<ByteTables>();
  t->name = &name;
  t->doubleByte = ucnv_getMaxCharSize(converter.get()) > 1;
  FillDecoding(converter.get(), *t);
  ApplyDecodeCorrections(name.id, *t);
  return t;
}

// A single-byte code page read with exact mappings only gives each character
// at most one byte, and writes each character as the byte that reads as it:
// its encoding is its decoding turned round, without putting the whole Basic
// Multilingual Plane through ICU.
void InvertDecoding(const ByteTables& t, std::vector<std::uint16_t>& encode) {
  for (int b = 1; b < 256; ++b)
    if (t.single[b] != kReplacement) encode[t.single[b]] = static_cast<std::uint16_t>(b);
}

const std::vector<std::uint16_t>& EncodeTable(const ByteTables& t) {
  std::call_once(t.encodeBuilt, [&t] {
    t.encode.assign(0x10000, 0);
    if (!t.doubleByte) {
      InvertDecoding(t, t.encode);
    } else if (const ConverterPtr converter = OpenConverter(t.name->icuName, true)) {
      // The converter opened for the decoding half opens again.
      FillEncoding(converter.get(), t.encode);
    }
    ApplyEncodeCorrections(t.name->id, t.encode);
    DropOneWayMappings(t, t.encode);
  });
  return t.encode;
}

// Tables are built at first use of their code page.
const ByteTables* TablesOf(std::size_t index) {
  struct Slot {
    std::once_flag once;
    std::unique_ptr<const ByteTables> tables;
  };
  static std::array<Slot, std::size(kCodePages)> slots;
  Slot& slot = slots[index];
  std::call_once(slot.once, [&] { slot.tables = BuildTables(kCodePages[index]); });
  return slot.tables.get();
}

// A supported code page: how it converts and, for single- and double-byte
// code pages, its tables.
struct Conversion {
  const CodePageName* name = nullptr;
  const ByteTables* tables = nullptr;

  explicit operator bool() const { return name && (name->encoding != Encoding::Tables || tables); }
  bool IsLeadByte(unsigned char b) const { return tables && tables->lead[b]; }
};

Conversion FindConversion(UINT id) {
  if (id == CP_ACP)
    id = GetACP();
  else if (id == CP_OEMCP)
    id = GetOEMCP();
  // A locale written only in Unicode has no 8-bit code page of its own.
  if (id == 0) id = CP_UTF8;
  const auto* end = std::end(kCodePages);
  const auto* it =
      std::lower_bound(std::begin(kCodePages), end, id, [](const CodePageName& n, UINT value) { return n.id < value; });
  if (it == end || it->id != id) return {};
  const auto index = static_cast<std::size_t>(it - std::begin(kCodePages));
  return {it, it->encoding == Encoding::Tables ? TablesOf(index) : nullptr};
}

// Collects converted output into a buffer of fixed capacity, or only counts
// it when there is no buffer.
template <typename T>
class Sink {
 public:
  Sink(T* buffer, std::size_t capacity) : buffer_(capacity ? buffer : nullptr), capacity_(capacity) {}

  // False when the buffer has no room (nothing is written then).
  bool Put(const T* items, std::size_t count) {
    if (buffer_) {
      if (capacity_ - size_ < count) return false;
      std::memcpy(buffer_ + size_, items, count * sizeof(T));
    }
    size_ += count;
    return true;
  }
  bool Put(T item) {
    if (buffer_) {
      if (size_ == capacity_) return false;
      buffer_[size_] = item;
    }
    ++size_;
    return true;
  }
  std::size_t Size() const { return size_; }

 private:
  T* buffer_;
  std::size_t capacity_;
  std::size_t size_ = 0;
};

// False when the output has no room or, when strict, for a sequence without
// a mapping.
bool DecodeWithTables(const ByteTables& t, std::string_view in, bool strict, Sink<char16_t>& out) {
  const auto* p = reinterpret_cast<const unsigned char*>(in.data());
  const std::size_t n = in.size();
  for (std::size_t i = 0; i < n;) {
    const unsigned char b = p[i];
    char16_t c;
    if (!t.lead[b]) {
      c = t.single[b];
      i += 1;
    } else if (i + 1 < n && t.pairs[b << 8 | p[i + 1]] != kIllegalPair) {
      c = t.pairs[b << 8 | p[i + 1]];
      i += 2;
    } else {
      c = kReplacement;
      i += 1;
    }
    if ((strict && c == kReplacement) || !out.Put(c)) return false;
  }
  return true;
}

bool EncodeWithTables(const ByteTables& t, std::u16string_view in, std::string_view defaultChar, Sink<char>& result,
                      bool& usedDefault) {
  // Stores through a char pointer may alias anything: working on local
  // copies keeps the sink's fields and the table in registers.
  Sink<char> out = result;
  const std::uint16_t* encode = EncodeTable(t).data();
  bool used = false;
  bool room = true;
  const std::size_t n = in.size();
  for (std::size_t i = 0; i < n && room;) {
    const char16_t c = in[i++];
    const std::uint16_t code = encode[c];
    if (code <= 0xFF && (code != 0 || c == 0)) [[likely]] {
      room = out.Put(static_cast<char>(code));
    } else if (code > 0xFF) {
      const char pair[2] = {static_cast<char>(code >> 8), static_cast<char>(code & 0xFF)};
      room = out.Put(pair, 2);
    } else {
      if (U16_IS_LEAD(c) && i < n && U16_IS_TRAIL(in[i])) ++i;
      used = true;
      room = out.Put(defaultChar.data(), defaultChar.size());
    }
  }
  result = out;
  usedDefault = used;
  return room;
}

// The result of a conversion through an ICU converter: the length, or
// 0 when it failed for another reason than counting without a buffer.
int IcuResult(UErrorCode status, int32_t length, int capacity) {
  if (status == U_BUFFER_OVERFLOW_ERROR && capacity == 0) return length;
  return U_FAILURE(status) ? 0 : length;
}

// A converted Text into the caller's buffer, as the API answers: its length,
// and no more than that without a buffer; 0 when it does not fit.
template <class C>
int Delivered(std::basic_string_view<C> text, C* out, int capacity) {
  if (text.size() > static_cast<std::size_t>(INT_MAX)) return 0;
  const auto length = static_cast<int>(text.size());
  if (capacity == 0) return length;
  if (length > capacity) return 0;
  std::copy(text.begin(), text.end(), out);
  return length;
}

int DecodeUtf8(std::string_view in, bool strict, WCHAR* out, int capacity) {
  if (strict && !rtl::IsUtf8(in)) return 0;
  return Delivered<WCHAR>(rtl::Utf8ToString(in), out, capacity);
}

int EncodeUtf8(std::u16string_view in, char* out, int capacity) {
  return Delivered<char>(rtl::StringToUtf8(in), out, capacity);
}

// UTF-7 is rare enough to open its converter for each conversion.
int DecodeUtf7(std::string_view in, bool strict, WCHAR* out, int capacity) {
  const ConverterPtr converter = OpenConverter("UTF-7", strict);
  if (!converter) return 0;
  UErrorCode status = U_ZERO_ERROR;
  const int32_t length =
      ucnv_toUChars(converter.get(), out, capacity, in.data(), static_cast<int32_t>(in.size()), &status);
  return IcuResult(status, length, capacity);
}

int EncodeUtf7(std::u16string_view in, char* out, int capacity) {
  const ConverterPtr converter = OpenConverter("UTF-7", false);
  if (!converter) return 0;
  UErrorCode status = U_ZERO_ERROR;
  const int32_t length =
      ucnv_fromUChars(converter.get(), out, capacity, in.data(), static_cast<int32_t>(in.size()), &status);
  return IcuResult(status, length, capacity);
}

int SinkResult(bool ok, std::size_t size) {
  return ok && size <= static_cast<std::size_t>(INT_MAX) ? static_cast<int>(size) : 0;
}

[[noreturn]] void RaiseUnsupported(UINT CodePage) {
  throw rtl::EConvertError(u"Code page %d is not supported", {CodePage});
}

// The length of a text or a conversion's result as the API takes it; a
// result of 0 is a conversion whose output would not fit an int.
int CheckedSize(std::size_t size) {
  if (size == 0 || size > static_cast<std::size_t>(INT_MAX))
    throw rtl::EConvertError(u"Text too long to convert between code pages");
  return static_cast<int>(size);
}

}  // namespace

int MultiByteToWideChar(UINT CodePage, DWORD dwFlags, const char* lpMultiByteStr, int cbMultiByte, WCHAR* lpWideCharStr,
                        int cchWideChar) {
  if (!lpMultiByteStr || cbMultiByte == 0 || cbMultiByte < -1 || cchWideChar < 0 || (cchWideChar > 0 && !lpWideCharStr))
    return 0;
  const std::size_t length = cbMultiByte == -1 ? std::strlen(lpMultiByteStr) + 1 : std::size_t(cbMultiByte);
  if (length > static_cast<std::size_t>(INT_MAX)) return 0;
  const std::string_view in(lpMultiByteStr, length);
  const Conversion cp = FindConversion(CodePage);
  if (!cp) return 0;
  const bool strict = (dwFlags & MB_ERR_INVALID_CHARS) != 0;
  switch (cp.name->encoding) {
    case Encoding::Utf8:
      return DecodeUtf8(in, strict, lpWideCharStr, cchWideChar);
    case Encoding::Utf7:
      return DecodeUtf7(in, strict, lpWideCharStr, cchWideChar);
    case Encoding::Tables:
      break;
  }
  Sink<char16_t> out(lpWideCharStr, static_cast<std::size_t>(cchWideChar));
  const bool ok = DecodeWithTables(*cp.tables, in, strict, out);
  return SinkResult(ok, out.Size());
}

int WideCharToMultiByte(UINT CodePage, DWORD /*dwFlags*/, const WCHAR* lpWideCharStr, int cchWideChar,
                        char* lpMultiByteStr, int cbMultiByte, const char* lpDefaultChar, BOOL* lpUsedDefaultChar) {
  if (!lpWideCharStr || cchWideChar == 0 || cchWideChar < -1 || cbMultiByte < 0 || (cbMultiByte > 0 && !lpMultiByteStr))
    return 0;
  const std::size_t length =
      cchWideChar == -1 ? std::char_traits<WCHAR>::length(lpWideCharStr) + 1 : std::size_t(cchWideChar);
  if (length > static_cast<std::size_t>(INT_MAX)) return 0;
  const std::u16string_view in(lpWideCharStr, length);
  const Conversion cp = FindConversion(CodePage);
  if (!cp) return 0;
  if (cp.name->encoding != Encoding::Tables) {
    if (lpDefaultChar || lpUsedDefaultChar) return 0;
    return cp.name->encoding == Encoding::Utf8 ? EncodeUtf8(in, lpMultiByteStr, cbMultiByte)
                                               : EncodeUtf7(in, lpMultiByteStr, cbMultiByte);
  }
  std::string_view defaultChar(&kDefaultChar, 1);
  if (lpDefaultChar) {
    const bool pair = cp.IsLeadByte(static_cast<unsigned char>(lpDefaultChar[0])) && lpDefaultChar[1] != '\0';
    defaultChar = std::string_view(lpDefaultChar, pair ? 2 : 1);
  }
  Sink<char> out(lpMultiByteStr, static_cast<std::size_t>(cbMultiByte));
  bool usedDefault = false;
  const bool ok = EncodeWithTables(*cp.tables, in, defaultChar, out, usedDefault);
  if (lpUsedDefaultChar) *lpUsedDefaultChar = usedDefault ? TRUE : FALSE;
  return SinkResult(ok, out.Size());
}

BOOL GetCPInfo(UINT CodePage, CPINFO* lpCPInfo) {
  const Conversion cp = FindConversion(CodePage);
  if (!lpCPInfo || !cp) return FALSE;
  *lpCPInfo = CPINFO{};
  lpCPInfo->DefaultChar[0] = static_cast<BYTE>(kDefaultChar);
  switch (cp.name->encoding) {
    case Encoding::Utf7:
      lpCPInfo->MaxCharSize = 5;
      return TRUE;
    case Encoding::Utf8:
      lpCPInfo->MaxCharSize = 4;
      return TRUE;
    case Encoding::Tables:
      break;
  }
  lpCPInfo->MaxCharSize = cp.tables->doubleByte ? 2 : 1;
  // Ranges of lead bytes, leaving room for the closing 0, 0.
  int at = 0;
  for (int b = 0; b < 256 && at < MAX_LEADBYTES - 2; ++b) {
    if (!cp.tables->lead[b] || (b > 0 && cp.tables->lead[b - 1])) continue;
    int last = b;
    while (last < 255 && cp.tables->lead[last + 1]) ++last;
    lpCPInfo->LeadByte[at++] = static_cast<BYTE>(b);
    lpCPInfo->LeadByte[at++] = static_cast<BYTE>(last);
  }
  return TRUE;
}

BOOL IsDBCSLeadByteEx(UINT CodePage, BYTE TestChar) {
  return FindConversion(CodePage).IsLeadByte(TestChar) ? TRUE : FALSE;
}

BOOL IsDBCSLeadByte(BYTE TestChar) {
  return IsDBCSLeadByteEx(CP_ACP, TestChar);
}

const char* CharNextExA(WORD CodePage, const char* lpCurrentChar, DWORD /*dwFlags*/) {
  if (!lpCurrentChar || *lpCurrentChar == '\0') return lpCurrentChar;
  const bool lead = FindConversion(CodePage).IsLeadByte(static_cast<unsigned char>(*lpCurrentChar));
  return lead && lpCurrentChar[1] != '\0' ? lpCurrentChar + 2 : lpCurrentChar + 1;
}

const char* CharNextA(const char* lpsz) {
  return CharNextExA(CP_ACP, lpsz, 0);
}

const char* CharPrevA(const char* lpszStart, const char* lpszCurrent) {
  if (!lpszStart || !lpszCurrent || lpszCurrent <= lpszStart) return lpszStart;
  const Conversion cp = FindConversion(CP_ACP);
  for (const char* p = lpszStart;;) {
    const bool pair = cp.IsLeadByte(static_cast<unsigned char>(*p)) && p + 1 < lpszCurrent;
    const char* next = p + (pair ? 2 : 1);
    if (next >= lpszCurrent) return p;
    p = next;
  }
}

rtl::String AnsiToString(std::string_view s, UINT CodePage) {
  const Conversion cp = FindConversion(CodePage);
  if (!cp) RaiseUnsupported(CodePage);
  if (s.empty()) return {};
  const int size = CheckedSize(s.size());
  if (cp.name->encoding == Encoding::Utf8) return rtl::Utf8ToString(s);
  // No code page makes more than one UTF-16 unit of a byte, so the text
  // converts in one pass without measuring it first.
  rtl::String out(s.size(), u'\0');
  out.resize(static_cast<std::size_t>(MultiByteToWideChar(CodePage, 0, s.data(), size, out.data(), size)));
  return out;
}

std::string StringToAnsi(rtl::StringView s, UINT CodePage) {
  const Conversion cp = FindConversion(CodePage);
  if (!cp) RaiseUnsupported(CodePage);
  if (s.empty()) return {};
  const int size = CheckedSize(s.size());
  if (cp.name->encoding == Encoding::Utf8) {
    std::string out = rtl::StringToUtf8(s);
    CheckedSize(out.size());
    return out;
  }
  // Every code page read through tables writes ASCII as itself (its ASCII
  // half is corrected so): text of ASCII alone, such as the identifiers a
  // tokenizer looks for in each of thousands of units, converts without the
  // encoding table that a first conversion would build.
  if (cp.name->encoding == Encoding::Tables && std::ranges::all_of(s, [](char16_t c) { return c < 0x80; })) {
    std::string out(s.size(), '\0');
    std::ranges::transform(s, out.begin(), [](char16_t c) { return static_cast<char>(c); });
    return out;
  }
  const int needed = CheckedSize(WideCharToMultiByte(CodePage, 0, s.data(), size, nullptr, 0, nullptr, nullptr));
  std::string out(static_cast<std::size_t>(needed), '\0');
  WideCharToMultiByte(CodePage, 0, s.data(), size, out.data(), needed, nullptr, nullptr);
  return out;
}

}  // namespace win
