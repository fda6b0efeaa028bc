// Writes the rows of the locale table (platform/win/localetable.inc) to
// standard output. Run it through tools/genlocales.sh.
//
// The identifiers are those ICU maps both ways: every primary language
// 0x001..0x3FF with every sublanguage 0x00..0x3F (sort 0) whose ICU locale
// maps back to the same identifier. That takes in the neutral identifiers
// (0x0009 is "en") and leaves out those ICU only approximates (0x4401 would
// come back as 0x0001). The invariant identifier 0x007F is not a language
// and stays out.
//
// Tags are language, script and country; the script is written only where
// one language and country (or one language without a country) occur in
// several scripts, so "sr-Latn-RS" and "sr-Cyrl-RS" but "zh-CN" and "ha-NG".
// Variants stay ("ca-ES-valencia"); ICU keywords do not (0x040A, Spanish in
// traditional sort order, shares "es-ES" with 0x0C0A, and tag lookups take
// the lower identifier).
//
// ICU knows no code pages of locales: they follow the language and its
// script below. A locale written in a script no ANSI code page covers has 0
// for both code pages.
#include <unicode/uloc.h>
#include <unicode/ustring.h>

#include <cctype>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace {

using LCID = std::uint32_t;

constexpr LCID kInvariant = 0x007F;
constexpr LCID kEnglishUS = 0x0409;

void Fail(const char* what, const std::string& locale) {
  std::fprintf(stderr, "genlocales: %s failed for '%s'\n", what, locale.c_str());
  std::exit(1);
}

template <typename Part>
std::string LocalePart(const std::string& locale, Part part, const char* what) {
  char buffer[ULOC_FULLNAME_CAPACITY] = {};
  UErrorCode status = U_ZERO_ERROR;
  part(locale.c_str(), buffer, static_cast<int32_t>(sizeof buffer), &status);
  if (U_FAILURE(status)) Fail(what, locale);
  return buffer;
}

std::string LikelyScript(const std::string& locale) {
  char likely[ULOC_FULLNAME_CAPACITY] = {};
  UErrorCode status = U_ZERO_ERROR;
  uloc_addLikelySubtags(locale.c_str(), likely, sizeof likely, &status);
  if (U_FAILURE(status)) Fail("uloc_addLikelySubtags", locale);
  return LocalePart(likely, uloc_getScript, "uloc_getScript");
}

std::string EnglishDisplayName(const std::string& locale) {
  UChar name[256] = {};
  UErrorCode status = U_ZERO_ERROR;
  const int32_t length = uloc_getDisplayName(locale.c_str(), "en", name, 256, &status);
  if (U_FAILURE(status)) Fail("uloc_getDisplayName", locale);
  char utf8[1024] = {};
  u_strToUTF8(utf8, sizeof utf8, nullptr, name, length, &status);
  if (U_FAILURE(status)) Fail("u_strToUTF8", locale);
  return utf8;
}

// The ANSI code page of a language written in a script; an empty language
// or script matches any. The first matching row counts.
struct AnsiCodePageRow {
  std::string_view language;
  std::string_view script;
  unsigned codePage;
};

constexpr AnsiCodePageRow kAnsiCodePages[] = {
    {"zh", "Hant", 950},  {"zh", "", 936},    {"ja", "", 932},      {"ko", "", 949},      {"th", "", 874},
    {"vi", "", 1258},     {"cs", "", 1250},   {"pl", "", 1250},     {"hu", "", 1250},     {"sk", "", 1250},
    {"sl", "", 1250},     {"hr", "", 1250},   {"ro", "", 1250},     {"sq", "", 1250},     {"bs", "Latn", 1250},
    {"sr", "Latn", 1250}, {"tr", "", 1254},   {"az", "Latn", 1254}, {"uz", "Latn", 1254}, {"et", "", 1257},
    {"lv", "", 1257},     {"lt", "", 1257},   {"", "Latn", 1252},   {"", "Cyrl", 1251},   {"", "Grek", 1253},
    {"", "Arab", 1256},   {"", "Hebr", 1255}, {"", "Thai", 874},
};

unsigned AnsiCodePageOf(const std::string& language, const std::string& script) {
  for (const AnsiCodePageRow& row : kAnsiCodePages) {
    if ((row.language.empty() || row.language == language) && (row.script.empty() || row.script == script))
      return row.codePage;
  }
  return 0;
}

// The DOS code page of the same script; the East Asian, Thai and Vietnamese
// code pages serve both.
unsigned OemCodePageOf(unsigned ansi, LCID lcid) {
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
      return ansi;
  }
}

struct Row {
  LCID id = 0;
  std::string language, script, country, variant;
  std::string englishName;
  unsigned ansi = 0, oem = 0;
};

// Variants are written in lower case in language tags ("ca-ES-valencia").
std::string Tag(const Row& row, bool withScript) {
  std::string variant = row.variant;
  for (char& c : variant) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  std::string tag = row.language;
  for (const std::string& part : {withScript ? row.script : std::string(), row.country, variant}) {
    if (!part.empty()) tag += '-' + part;
  }
  return tag;
}

std::string Quoted(const std::string& s) {
  std::string out = "\"";
  for (char c : s) {
    if (c == '"' || c == '\\') out += '\\';
    out += c;
  }
  return out + '"';
}

}  // namespace

int main() {
  std::vector<Row> rows;
  for (LCID primary = 0x001; primary <= 0x3FF; ++primary) {
    for (LCID sub = 0x00; sub <= 0x3F; ++sub) {
      const LCID id = sub << 10 | primary;
      char name[ULOC_FULLNAME_CAPACITY] = {};
      UErrorCode status = U_ZERO_ERROR;
      const int32_t length = uloc_getLocaleForLCID(id, name, sizeof name, &status);
      if (U_FAILURE(status) || length <= 0 || id == kInvariant || uloc_getLCID(name) != id) continue;
      Row row;
      row.id = id;
      row.language = LocalePart(name, uloc_getLanguage, "uloc_getLanguage");
      row.script = LocalePart(name, uloc_getScript, "uloc_getScript");
      row.country = LocalePart(name, uloc_getCountry, "uloc_getCountry");
      row.variant = LocalePart(name, uloc_getVariant, "uloc_getVariant");
      row.englishName = EnglishDisplayName(name);
      row.ansi = AnsiCodePageOf(row.language, row.script.empty() ? LikelyScript(name) : row.script);
      row.oem = OemCodePageOf(row.ansi, id);
      rows.push_back(std::move(row));
    }
  }
  std::map<std::pair<std::string, std::string>, std::set<std::string>> scripts;
  for (const Row& row : rows) scripts[{row.language, row.country}].insert(row.script);

  std::printf("// Generated by tools/genlocales.sh from ICU %s; do not edit.\n", U_ICU_VERSION);
  std::map<LCID, const Row*> byId;
  for (const Row& row : rows) byId.emplace(row.id, &row);
  for (const auto& [id, row] : byId) {
    const bool withScript = scripts[{row->language, row->country}].size() > 1;
    std::printf("{0x%04X, %s, %s, %s, %s, %u, %u},\n", id, Quoted(Tag(*row, withScript)).c_str(),
                Quoted(row->language).c_str(), Quoted(row->country).c_str(), Quoted(row->englishName).c_str(),
                row->ansi, row->oem);
  }
}
