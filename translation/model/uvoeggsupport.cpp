/*
 * Marks texts by patterns read from the registry and holds the status that marked items get.
 * GetEggString fetches the pattern through Pattern, which remembers the last value read, and
 * ApplyPattern puts the text in. One state object serves all calls; before Initialize and after
 * Finalize its status is rsAutoTranslated.
 */
#include "translation/model/uvoeggsupport.h"

#include <array>
#include <memory>

#include "platform/win/registry.h"
#include "translation/model/uvostrs.h"

namespace uvobase {

using rtl::String;

namespace {

const String kSection = u"EggFormat";

// Indexed by TResStatus, so the order must follow that enumeration; at() throws for a status past
// the end.
const std::array<String, 8> kStatusKeys = {u"UnTranslated",    u"Translated", u"AutoTranslated", u"Unused",
                                           u"NewlyTranslated", u"Hold",       u"DoNotTranslate", u"Egged"};

struct TEggState {
  std::unique_ptr<win::TRegistryIniFile> IniFile;
  String CachedName;
  String CachedPattern;
  TResStatus EggStatus = rsAutoTranslated;
};

TEggState& State() {
  static TEggState Value;
  return Value;
}

win::TRegistryIniFile& IniFile() {
  auto& Ini = State().IniFile;
  if (!Ini) Ini = std::make_unique<win::TRegistryIniFile>(UVOBaseRegKey());
  return *Ini;
}

// The result refers to the shared cache, so a call with another name changes it. An empty pattern
// is cached too.
const String& Pattern(TResStatus Status, const String& Kind) {
  auto& S = State();
  const String Name = kStatusKeys.at(Status) + u"." + Kind;
  if (Name != S.CachedName) {
    S.CachedPattern = IniFile().ReadString(kSection, Name, u"");
    S.CachedName = Name;
  }
  return S.CachedPattern;
}

// One pass, so a percent sign or marker character inside Text is never
// taken for part of the pattern.
String ApplyPattern(const String& APattern, const String& Text) {
  String Result;
  for (size_t i = 0; i < APattern.size(); ++i) {
    // With the text "Abc", "<%s>" gives "<Abc>" and "%%s" gives "%s"; a "%" before any other
    // character, or at the end, is copied.
    const bool HasNext = i + 1 < APattern.size();
    if (APattern[i] == u'%' && HasNext && APattern[i + 1] == u'%') {
      Result += u'%';
      ++i;
    } else if (APattern[i] == u'%' && HasNext && (APattern[i + 1] == u'S' || APattern[i + 1] == u's')) {
      Result += Text;
      ++i;
    } else {
      Result += APattern[i];
    }
  }
  return Result;
}

}  // namespace

// Res is assigned before Text is read, so the two must not be the same string.
bool GetEggString(TResStatus Status, const String& Kind, const String& Text, const String& Default, String& Res) {
  Res = Default;
  const String& P = Pattern(Status, Kind);
  if (P.empty()) return false;
  Res = ApplyPattern(P, Text);
  return true;
}

TResStatus GetEggStatus(TResStatus, const String&) {
  return State().EggStatus;
}

namespace uvoeggsupport {

void Initialize() {
  auto& S = State();
  S.CachedName.clear();
  S.CachedPattern.clear();
  S.EggStatus = IniFile().ReadBool(kSection, u"UseEggedStatus", false) ? rsEgged : rsAutoTranslated;
}

void Finalize() {
  auto& S = State();
  S.IniFile.reset();
  S.CachedName.clear();
  S.CachedPattern.clear();
  S.EggStatus = rsAutoTranslated;
}

}  // namespace uvoeggsupport

}  // namespace uvobase
