/*
 * Keeps a list of locale and font pairs in memory and moves it to and from the registry. Add and
 * Load call each other: Add creates an entry and lets Load fill it, while Load asks Add for the
 * entry to fill. Lookups fall back to the shared default font, which also supplies the values a
 * stored font lacks. Initialize has to run before fonts are loaded or saved, since the key paths
 * and fallbacks come from the globals it sets.
 */
#include "translation/manager/uvogridfonts.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "platform/rtl/stringlist.h"
#include "platform/rtl/sysutils.h"
#include "platform/win/regstore.h"
#include "translation/model/uvointlutils.h"
#include "translation/model/uvostrs.h"
#include "translation/model/uvouihooks.h"
#include "translation/model/uvoutils_registry.h"

namespace uvobase {

std::unique_ptr<TUVOGridFonts> UVOGridFonts;
std::unique_ptr<TFont> UVOGridDefaultFont;
std::unique_ptr<TFont> UVOGridCommentFont;
String UVOGridFontsRegKeyBase;

namespace {

using pantil::TFontPitch;
using pantil::TFontStyle;

void CheckIndex(Integer Index, std::size_t Count) {
  if (Index < 0 || static_cast<std::size_t>(Index) >= Count)
    throw EListError(u"List index out of bounds (%d)", {Index});
}

// Locale 1033 gives "00000409". Saving, loading and LoadAll's search share this form, so a change
// here would leave fonts already stored unfound.
String LocaleKeyName(LCID ALCID) {
  return IntToHex(static_cast<Integer>(ALCID), 8);
}

String LocaleKey(LCID ALCID) {
  return UVOGridFontsRegKeyBase + u"\\" + LocaleKeyName(ALCID);
}

// The names of the keys below the fonts' key, in the registry's order, which
// is that of CompareRegistryNames.
std::vector<String> FontKeyNames() {
  TUVORegistry registry;
  TStringList names;
  // Without the key the list stays empty, and LoadAll then loads no locale's font.
  if (registry.OpenKeyReadOnly(UVOGridFontsRegKeyBase)) registry.GetKeyNames(names);
  std::vector<String> result;
  for (Integer i = 0; i < names.Count(); ++i) result.push_back(names.Strings(i));
  return result;
}

String CommentKey() {
  return UVOGridFontsRegKeyBase + u"\\Comment";
}

// Each value the registry lacks, or holds in a form that is not the value's,
// is the default font's.
void ReadFont(TUVORegistry& Registry, TFont& Font) {
  const TFont& defaults = *UVOGridDefaultFont;
  Font.SetName(Registry.SafeReadStr(u"Name", defaults.Name()));
  // Stored in points, whatever the screen's resolution.
  Font.SetSize(Registry.SafeReadInt(u"Height", defaults.Size()));
  // The number is checked before the cast, so a stored value outside fpDefault to fpFixed gives
  // the default font's pitch.
  const Integer pitch = Registry.SafeReadInt(u"Pitch", defaults.Pitch());
  Font.SetPitch(pitch >= pantil::fpDefault && pitch <= pantil::fpFixed ? static_cast<TFontPitch>(pitch)
                                                                       : defaults.Pitch());
  Font.SetStyle(IntegerToTFontStyles(Registry.SafeReadInt(u"Style", TFontStylesToInteger(defaults.Style()))));
  Font.SetCharset(static_cast<pantil::TFontCharset>(Registry.SafeReadInt(u"Charset", defaults.Charset())));
  Font.SetColor(Registry.SafeReadInt(u"Color", defaults.Color()));
}

void WriteFont(const String& Key, const TFont& Font) {
  TUVORegistry registry;
  // When the key can be neither opened nor created, nothing is written and the caller gets no
  // result to tell it so.
  if (!registry.OpenKey(Key, true)) return;
  registry.WriteString(u"Name", Font.Name());
  registry.WriteInteger(u"Height", Font.Size());
  registry.WriteInteger(u"Pitch", Font.Pitch());
  registry.WriteInteger(u"Style", TFontStylesToInteger(Font.Style()));
  registry.WriteInteger(u"Charset", Font.Charset());
  registry.WriteInteger(u"Color", Font.Color());
}

}  // namespace

Integer TFontStylesToInteger(TFontStyles Styles) {
  return Styles.Bits();
}

// The mask drops the bits beyond the four styles: 19 (binary 10011) becomes 3, bold and italic.
TFontStyles IntegerToTFontStyles(Integer Value) {
  return TFontStyles::FromBits(static_cast<TFontStyles::Storage>(Value & 0x0F));
}

// --- TUVOGridFonts ---

LCID TUVOGridFonts::GetLang(Integer Index) const {
  CheckIndex(Index, FFontList.size());
  return FFontList[Index].Lang;
}

// Each locale has at most one entry, because Add, the one place that appends, looks here first.
Integer TUVOGridFonts::IndexOf(LCID ALCID) const {
  for (Integer i = 0; i < GetCount(); ++i)
    if (FFontList[i].Lang == ALCID) return i;
  return -1;
}

TFont* TUVOGridFonts::GetFont(LCID ALCID) const {
  const Integer index = IndexOf(ALCID);
  return index < 0 ? UVOGridDefaultFont.get() : FFontList[index].Font.get();
}

TFont* TUVOGridFonts::Add(LCID ALCID) {
  const Integer index = IndexOf(ALCID);
  if (index >= 0) return FFontList[index].Font.get();
  // The entry must be in the list before Load runs: Load calls Add again, which then finds the
  // entry instead of recursing without end. The font is held by pointer, so its address stays
  // valid when the vector moves its entries.
  TFont* font = FFontList.emplace_back(TEntry{std::make_unique<TFont>(), ALCID}).Font.get();
  Load(ALCID, true);
  return font;
}

void TUVOGridFonts::Delete(Integer Index) {
  CheckIndex(Index, FFontList.size());
  FFontList.erase(FFontList.begin() + Index);
}

void TUVOGridFonts::Clear() {
  while (!FFontList.empty()) FFontList.pop_back();
}

void TUVOGridFonts::CopyTo(TUVOGridFonts& Target) const {
  // For a locale new to Target, Add first fills the entry from the registry or the default font;
  // Assign then overwrites that, so the source's font wins.
  for (const TEntry& entry : FFontList) Target.Add(entry.Lang)->Assign(*entry.Font);
}

void TUVOGridFonts::Merge(const TUVOGridFonts& Source) {
  Source.CopyTo(*this);
}

void TUVOGridFonts::AddFontChangeEvent(const TNotifyEvent& Event) {
  FEvent.push_back(Event);
}

void TUVOGridFonts::RemoveFontChangeEvent(const TNotifyEvent& Event) {
  const auto found = std::find(FEvent.begin(), FEvent.end(), Event);
  if (found != FEvent.end()) FEvent.erase(found);
}

void TUVOGridFonts::FontChanged() {
  // A listener may unregister while it is called: each is taken afresh from
  // the list, by copy.
  for (std::size_t i = 0; i < FEvent.size(); ++i) {
    const TNotifyEvent listener = FEvent[i];
    listener(this);
  }
}

void TUVOGridFonts::Load(LCID ALCID, bool CreateIfMissing) {
  TUVORegistry registry;
  // For a locale without an entry, Add creates one and comes back here through its own Load, so
  // the settings are read twice into the same font.
  if (registry.OpenKeyReadOnly(LocaleKey(ALCID)))
    ReadFont(registry, *Add(ALCID));
  else if (CreateIfMissing)
    Add(ALCID)->Assign(*UVOGridDefaultFont);
}

void TUVOGridFonts::LoadComment() {
  TUVORegistry registry;
  if (registry.OpenKeyReadOnly(CommentKey())) ReadFont(registry, *UVOGridCommentFont);
}

void TUVOGridFonts::LoadAll() {
  // Most languages have no font of their own: each is looked for among the
  // keys there are, rather than by opening its key from the root, a walk
  // down the whole path for each of the several hundred languages.
  const std::vector<String> keys = FontKeyNames();
  // The search must use the order the keys were listed in; under another comparison it could miss
  // a stored locale. The "Comment" key in the list equals no locale name and is loaded separately.
  const auto before = [](const String& A, const String& B) { return win::CompareRegistryNames(A, B) < 0; };
  for (Integer i = 0; i < UVOLanguages->Count(); ++i) {
    const LCID id = UVOLanguages->GetLCID(i);
    if (std::ranges::binary_search(keys, LocaleKeyName(id), before)) Load(id, false);
  }
  LoadComment();
}

void TUVOGridFonts::Save(LCID ALCID) {
  const Integer index = IndexOf(ALCID);
  if (index >= 0) WriteFont(LocaleKey(ALCID), *FFontList[index].Font);
}

void TUVOGridFonts::SaveComment() {
  WriteFont(CommentKey(), *UVOGridCommentFont);
}

void TUVOGridFonts::SaveAll() {
  for (const TEntry& entry : FFontList) WriteFont(LocaleKey(entry.Lang), *entry.Font);
  SaveComment();
}

namespace uvogridfonts {

namespace {
// The hook start-up found, which shutdown puts back.
TDefaultFontFunc FoundDefaultFontFunc = nullptr;
}  // namespace

// The order matters: LoadAll builds its paths from the key base, takes missing values from the
// default font and reads into the comment font. The hook is set last, when the font it hands out
// exists.
void Initialize() {
  UVOGridFontsRegKeyBase = UVOBaseRegKey() + u"\\GridFonts";
  UVOGridFonts = std::make_unique<TUVOGridFonts>();
  UVOGridDefaultFont = std::make_unique<TFont>();
  UVOGridCommentFont = std::make_unique<TFont>();
  UVOGridFonts->LoadAll();
  FoundDefaultFontFunc = std::exchange(DefaultFontFunc, [] { return UVOGridDefaultFont.get(); });
}

// The hook goes back first, because the one set at start-up returns the default font freed below.
// The comment font is saved while it and the key base still exist. Locale fonts are not written
// here, so changes to them last only if Save or SaveAll ran before.
void Finalize() {
  DefaultFontFunc = std::exchange(FoundDefaultFontFunc, nullptr);
  if (UVOGridFonts) UVOGridFonts->SaveComment();
  UVOGridCommentFont.reset();
  UVOGridDefaultFont.reset();
  UVOGridFonts.reset();
  UVOGridFontsRegKeyBase.clear();
}

}  // namespace uvogridfonts

}  // namespace uvobase
