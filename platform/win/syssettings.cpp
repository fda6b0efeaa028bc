#include "platform/win/syssettings.h"

#include <unicode/dcfmtsym.h>
#include <unicode/udat.h>
#include <unicode/uloc.h>
#include <unicode/ures.h>

#include <algorithm>
#include <cstdlib>
#include <ctime>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/rtl/formatsettings.h"
#include "platform/rtl/sysutils.h"
#include "platform/win/localetable.h"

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

// What the modifier of a POSIX locale value says in ICU's terms: a script
// ("sr_RS@latin") or a variant ("ca_ES@valencia"). Other modifiers ("@euro")
// say nothing about the locale.
struct PosixModifier {
  std::string_view modifier;
  std::string_view script;
  std::string_view variant;
};
constexpr PosixModifier kPosixModifiers[] = {
    {"latin", "Latn", ""}, {"cyrillic", "Cyrl", ""}, {"devanagari", "Deva", ""}, {"valencia", "", "VALENCIA"}};

PosixModifier ModifierOf(std::string_view value) {
  const auto at = value.find('@');
  if (at == std::string_view::npos) return {};
  const auto it = std::ranges::find(kPosixModifiers, value.substr(at + 1), &PosixModifier::modifier);
  return it != std::end(kPosixModifiers) ? *it : PosixModifier{};
}

// The LCID of a POSIX locale value such as "zh_CN.UTF-8" or "sr_RS@latin":
// the locale table's row of the value with its likely script and country
// filled in ("sr_RS" is written in Cyrillic, "de" is German in Germany),
// found as tag lookups find it ("zh-Hans-CN" finds zh-CN).
LCID LcidOfPosixLocale(std::string_view value) {
  const std::string_view locale = value.substr(0, value.find_first_of(".@"));
  if (locale.empty() || locale == "C" || locale == "POSIX") return kEnglishUS;
  const PosixModifier modifier = ModifierOf(value);
  const std::string_view language = locale.substr(0, locale.find('_'));
  const std::string_view country = locale.substr(std::min(locale.size(), language.size() + 1));
  std::string name(language);
  if (!modifier.script.empty()) name.append("_").append(modifier.script);
  if (!country.empty() || !modifier.variant.empty()) name.append("_").append(country);
  if (!modifier.variant.empty()) name.append("_").append(modifier.variant);

  char likely[ULOC_FULLNAME_CAPACITY] = {};
  char tag[ULOC_FULLNAME_CAPACITY] = {};
  UErrorCode status = U_ZERO_ERROR;
  uloc_addLikelySubtags(name.c_str(), likely, sizeof likely, &status);
  uloc_toLanguageTag(likely, tag, sizeof tag, false, &status);
  const TLocaleEntry* entry = U_SUCCESS(status) ? FindLocaleByTag(tag) : nullptr;
  return entry ? entry->Id : kEnglishUS;
}

std::string EnvironmentLocale() {
  for (const char* name : {"LC_ALL", "LANG"}) {
    const char* value = std::getenv(name);
    if (value && *value) return value;
  }
  return {};
}

// --- Separators ---

// The symbol when it is one UTF-16 unit, else Fallback.
rtl::Char NumberSymbol(const icu::DecimalFormatSymbols& symbols, icu::DecimalFormatSymbols::ENumberFormatSymbol symbol,
                       rtl::Char fallback) {
  const icu::UnicodeString& text = symbols.getConstSymbol(symbol);
  return text.length() == 1 ? text.charAt(0) : fallback;
}

// The locale's short time pattern as its data holds it for the Gregorian
// calendar, read straight from the locale's resources: a date format made
// for it builds a calendar, a time zone and all of the locale's date symbols,
// two to four milliseconds at every start of a program. Nothing when the
// data holds no such pattern or ICU knows the locale only by its default.
std::optional<std::u16string> ShortTimePatternOfData(const std::string& locale) {
  using ResBundle = std::unique_ptr<UResourceBundle, decltype(&ures_close)>;
  UErrorCode status = U_ZERO_ERROR;
  const ResBundle bundle(ures_open(nullptr, locale.c_str(), &status), ures_close);
  if (status == U_USING_DEFAULT_WARNING) return std::nullopt;
  const ResBundle calendar(ures_getByKey(bundle.get(), "calendar", nullptr, &status), ures_close);
  const ResBundle gregorian(ures_getByKey(calendar.get(), "gregorian", nullptr, &status), ures_close);
  const ResBundle patterns(ures_getByKey(gregorian.get(), "DateTimePatterns", nullptr, &status), ures_close);
  // The date-time patterns are the full, long, medium and short time
  // patterns, then the dates'; a pattern may come with its overrides.
  const ResBundle shortTime(ures_getByIndex(patterns.get(), 3, nullptr, &status), ures_close);
  if (U_FAILURE(status)) return std::nullopt;
  int32_t length = 0;
  const UChar* text = ures_getType(shortTime.get()) == URES_ARRAY
                          ? ures_getStringByIndex(shortTime.get(), 0, &length, &status)
                          : ures_getString(shortTime.get(), &length, &status);
  if (U_FAILURE(status) || text == nullptr) return std::nullopt;
  return std::u16string(text, static_cast<std::size_t>(length));
}

// The short time pattern of ICU's own time format of the locale.
std::optional<std::u16string> ShortTimePatternOfFormat(const std::string& locale) {
  UErrorCode status = U_ZERO_ERROR;
  std::unique_ptr<UDateFormat, decltype(&udat_close)> format(
      udat_open(UDAT_SHORT, UDAT_NONE, locale.c_str(), nullptr, -1, nullptr, -1, &status), udat_close);
  if (U_FAILURE(status)) return std::nullopt;
  UChar pattern[64] = {};
  const int32_t length = udat_toPattern(format.get(), false, pattern, 64, &status);
  if (U_FAILURE(status)) return std::nullopt;
  return std::u16string(pattern, static_cast<std::size_t>(length));
}

// The character after the hours in the locale's short time pattern
// ("HH:mm" gives ':', "H.mm" gives '.'); ':' when the hours are followed by
// a letter, a quoted text or a space. The time format of a locale may spell
// the hours otherwise than its data (the hour cycle of its region) and use
// another calendar's patterns, but it keeps the character after them.
rtl::Char TimeSeparator(const std::string& locale) {
  std::optional<std::u16string> pattern = ShortTimePatternOfData(locale);
  if (!pattern) pattern = ShortTimePatternOfFormat(locale);
  if (!pattern) return u':';
  const std::u16string_view p(*pattern);
  const auto hours = p.find_first_of(u"HhKk");
  const auto after = hours == std::u16string_view::npos ? hours : p.find_first_not_of(p[hours], hours);
  if (after == std::u16string_view::npos) return u':';
  const rtl::Char c = p[after];
  const bool letter = (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
  return letter || c == u'\'' || c == u' ' ? u':' : c;
}

void ApplyLocaleToFormatSettings(LCID lcid) {
  const std::string locale = IcuLocaleName(lcid);
  rtl::TFormatSettings& fs = rtl::FormatSettings();
  // The symbols alone, read once: a number format made for each symbol
  // costs a millisecond at every start of a program.
  UErrorCode status = U_ZERO_ERROR;
  const icu::DecimalFormatSymbols symbols(icu::Locale(locale.c_str()), status);
  const bool known = U_SUCCESS(status);
  fs.DecimalSeparator = known ? NumberSymbol(symbols, icu::DecimalFormatSymbols::kDecimalSeparatorSymbol, u'.') : u'.';
  fs.ThousandSeparator =
      known ? NumberSymbol(symbols, icu::DecimalFormatSymbols::kGroupingSeparatorSymbol, u',') : u',';
  fs.TimeSeparator = TimeSeparator(locale);
}

void LoadFromEnvironment(Settings& s) {
  const LCID lcid = LcidOfPosixLocale(EnvironmentLocale());
  const TLocaleEntry& entry = *FindLocale(lcid);
  s = Settings{true, entry.AnsiCodePage, entry.OemCodePage, lcid, lcid, lcid};
  ApplyLocaleToFormatSettings(lcid);
  rtl::SetCollationLocale(IcuLocaleName(lcid));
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
  if (!FindLocale(Locale)) return FALSE;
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
  const std::string name = IcuLocaleName(Locale);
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
