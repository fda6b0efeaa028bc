#include "platform/win/syssettings.h"

#include <unicode/udat.h>
#include <unicode/uloc.h>
#include <unicode/unum.h>

#include <cstdlib>
#include <ctime>
#include <memory>
#include <string_view>

#include "platform/rtl/formatsettings.h"
#include "platform/rtl/sysutils.h"

namespace win {

namespace {

constexpr LCID kEnglishUS = 0x0409;

struct Settings {
  bool loaded = false;
  UINT ansiCodePage = 1252;
  UINT oemCodePage = 437;
  LCID userLocale = kEnglishUS;
  LCID systemLocale = kEnglishUS;
  LCID threadLocale = kEnglishUS;
};

Settings& RawSettings() {
  static Settings settings;
  return settings;
}

// --- Locales ---

// The ICU name of an LCID ("zh_CN" for 0x0804); empty when ICU knows none.
std::string LocaleNameOf(LCID lcid) {
  char name[ULOC_FULLNAME_CAPACITY] = {};
  UErrorCode status = U_ZERO_ERROR;
  const int32_t length = uloc_getLocaleForLCID(lcid, name, sizeof name, &status);
  if (U_FAILURE(status) || length <= 0 || std::string_view(name) == "root") return {};
  return name;
}

std::string LikelyLocale(const std::string& locale) {
  char likely[ULOC_FULLNAME_CAPACITY] = {};
  UErrorCode status = U_ZERO_ERROR;
  uloc_addLikelySubtags(locale.c_str(), likely, sizeof likely, &status);
  return U_SUCCESS(status) ? std::string(likely) : locale;
}

template <typename Part>
std::string LocalePart(const std::string& locale, Part part) {
  char buffer[ULOC_FULLNAME_CAPACITY] = {};
  UErrorCode status = U_ZERO_ERROR;
  part(locale.c_str(), buffer, static_cast<int32_t>(sizeof buffer), &status);
  return U_SUCCESS(status) ? std::string(buffer) : std::string();
}

// The LCID of a POSIX locale value such as "zh_CN.UTF-8" or "sr_RS@latin".
LCID LcidOfPosixLocale(std::string locale) {
  std::string modifier;
  if (const auto at = locale.find('@'); at != std::string::npos) {
    modifier = locale.substr(at + 1);
    locale.erase(at);
  }
  if (const auto dot = locale.find('.'); dot != std::string::npos) locale.erase(dot);
  if (locale.empty() || locale == "C" || locale == "POSIX") return kEnglishUS;
  if (modifier == "latin" || modifier == "cyrillic") {
    const auto language = locale.substr(0, locale.find('_'));
    locale = language + (modifier == "latin" ? "_Latn" : "_Cyrl") + locale.substr(language.size());
  }
  // A language alone names a neutral LCID; the user's locale is the
  // language in its most likely country.
  if (LocalePart(locale, uloc_getCountry).empty()) locale += "_" + LocalePart(LikelyLocale(locale), uloc_getCountry);
  const LCID lcid = uloc_getLCID(locale.c_str());
  return lcid != 0 ? lcid : kEnglishUS;
}

std::string EnvironmentLocale() {
  for (const char* name : {"LC_ALL", "LANG"}) {
    const char* value = std::getenv(name);
    if (value && *value) return value;
  }
  return {};
}

// --- Code pages ---

struct CodePages {
  UINT ansi;
  UINT oem;
};

// The ANSI code page of a language written in a script; an empty language
// or script in a row matches any. The first matching row counts.
struct AnsiCodePageRow {
  std::string_view language;
  std::string_view script;
  UINT codePage;
};

// The code pages by language and script until the checked-in locale table
// supplies them per LCID; this table and OemCodePageOf are the one place to
// replace then.
constexpr AnsiCodePageRow kAnsiCodePages[] = {
    {"zh", "Hant", 950},  {"zh", "", 936},    {"ja", "", 932},      {"ko", "", 949},      {"th", "", 874},
    {"vi", "", 1258},     {"cs", "", 1250},   {"pl", "", 1250},     {"hu", "", 1250},     {"sk", "", 1250},
    {"sl", "", 1250},     {"hr", "", 1250},   {"ro", "", 1250},     {"sq", "", 1250},     {"bs", "Latn", 1250},
    {"sr", "Latn", 1250}, {"tr", "", 1254},   {"az", "Latn", 1254}, {"uz", "Latn", 1254}, {"el", "", 1253},
    {"he", "", 1255},     {"ar", "", 1256},   {"fa", "", 1256},     {"ur", "", 1256},     {"et", "", 1257},
    {"lv", "", 1257},     {"lt", "", 1257},   {"", "Latn", 1252},   {"", "Cyrl", 1251},   {"", "Grek", 1253},
    {"", "Arab", 1256},   {"", "Hebr", 1255}, {"", "Thai", 874},
};

UINT OemCodePageOf(UINT ansi, LCID lcid) {
  switch (ansi) {
    case 1250:
      return 852;
    case 1251:
      return 866;
    case 1252:
      return lcid == kEnglishUS ? 437 : 850;
    case 1253:
      return 737;
    case 1254:
      return 857;
    case 1255:
      return 862;
    case 1256:
      return 720;
    case 1257:
      return 775;
    default:
      return ansi;  // the East Asian and Thai code pages serve both; 0 stays 0
  }
}

CodePages CodePagesOf(LCID lcid) {
  const std::string likely = LikelyLocale(LocaleNameOf(lcid));
  const std::string language = LocalePart(likely, uloc_getLanguage);
  const std::string script = LocalePart(likely, uloc_getScript);
  for (const AnsiCodePageRow& row : kAnsiCodePages) {
    if ((row.language.empty() || row.language == language) && (row.script.empty() || row.script == script))
      return {row.codePage, OemCodePageOf(row.codePage, lcid)};
  }
  return {0, 0};  // written only in Unicode
}

// --- Separators ---

// The symbol when it is one UTF-16 unit, else Fallback.
rtl::Char NumberSymbol(const std::string& locale, UNumberFormatSymbol symbol, rtl::Char fallback) {
  UErrorCode status = U_ZERO_ERROR;
  std::unique_ptr<UNumberFormat, decltype(&unum_close)> format(
      unum_open(UNUM_DECIMAL, nullptr, 0, locale.c_str(), nullptr, &status), unum_close);
  if (U_FAILURE(status)) return fallback;
  UChar text[8] = {};
  const int32_t length = unum_getSymbol(format.get(), symbol, text, 8, &status);
  return U_SUCCESS(status) && length == 1 ? text[0] : fallback;
}

// The character after the hours in the locale's short time pattern
// ("HH:mm" gives ':', "H.mm" gives '.'); ':' when the hours are followed by
// a letter, a quoted text or a space.
rtl::Char TimeSeparator(const std::string& locale) {
  UErrorCode status = U_ZERO_ERROR;
  std::unique_ptr<UDateFormat, decltype(&udat_close)> format(
      udat_open(UDAT_SHORT, UDAT_NONE, locale.c_str(), nullptr, -1, nullptr, -1, &status), udat_close);
  if (U_FAILURE(status)) return u':';
  UChar pattern[64] = {};
  const int32_t length = udat_toPattern(format.get(), false, pattern, 64, &status);
  if (U_FAILURE(status)) return u':';
  const std::u16string_view p(pattern, static_cast<std::size_t>(length));
  const auto hours = p.find_first_of(u"HhKk");
  const auto after = hours == std::u16string_view::npos ? hours : p.find_first_not_of(p[hours], hours);
  if (after == std::u16string_view::npos) return u':';
  const rtl::Char c = p[after];
  const bool letter = (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
  return letter || c == u'\'' || c == u' ' ? u':' : c;
}

void ApplyLocaleToFormatSettings(LCID lcid) {
  const std::string locale = LocaleNameOf(lcid);
  rtl::TFormatSettings& fs = rtl::FormatSettings();
  fs.DecimalSeparator = NumberSymbol(locale, UNUM_DECIMAL_SEPARATOR_SYMBOL, u'.');
  fs.ThousandSeparator = NumberSymbol(locale, UNUM_GROUPING_SEPARATOR_SYMBOL, u',');
  fs.TimeSeparator = TimeSeparator(locale);
}

void LoadFromEnvironment(Settings& s) {
  const LCID lcid = LcidOfPosixLocale(EnvironmentLocale());
  const CodePages codePages = CodePagesOf(lcid);
  s = Settings{true, codePages.ansi, codePages.oem, lcid, lcid, lcid};
  ApplyLocaleToFormatSettings(lcid);
  rtl::SetCollationLocale(LocaleNameOf(lcid));
  tzset();
}

Settings& TheSettings() {
  Settings& s = RawSettings();
  if (!s.loaded) LoadFromEnvironment(s);
  return s;
}

}  // namespace

UINT GetACP() {
  return TheSettings().ansiCodePage;
}
UINT GetOEMCP() {
  return TheSettings().oemCodePage;
}
LCID GetUserDefaultLCID() {
  return TheSettings().userLocale;
}
LCID GetSystemDefaultLCID() {
  return TheSettings().systemLocale;
}
LCID GetThreadLocale() {
  return TheSettings().threadLocale;
}

BOOL SetThreadLocale(LCID Locale) {
  if (LocaleNameOf(Locale).empty()) return FALSE;
  TheSettings().threadLocale = Locale;
  return TRUE;
}

void SetAnsiCodePage(UINT CodePage) {
  TheSettings().ansiCodePage = CodePage;
}
void SetOEMCodePage(UINT CodePage) {
  TheSettings().oemCodePage = CodePage;
}

void SetUserDefaultLCID(LCID Locale) {
  TheSettings().userLocale = Locale;
  const std::string name = LocaleNameOf(Locale);
  if (!name.empty()) rtl::SetCollationLocale(name);
}

void SetSystemDefaultLCID(LCID Locale) {
  TheSettings().systemLocale = Locale;
}

void SetTimeZone(const std::string& tz) {
  setenv("TZ", tz.c_str(), 1);
  tzset();
}

void ResetSystemSettings() {
  LoadFromEnvironment(RawSettings());
}

}  // namespace win
