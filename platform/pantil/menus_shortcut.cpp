/*
 * Converts shortcuts between a 16-bit code, a key with its shift state, and English text. One
 * function names the keys and both text directions go through it: writing puts the modifier names
 * before the key's name, while reading strips them off and then tries the key codes until one has
 * the same name. Text written here therefore reads back as the same key and modifiers.
 */
#include "platform/pantil/menus_shortcut.h"

#include <array>
#include <utility>

#include "platform/rtl/sysutils.h"

namespace pantil {

namespace {

constexpr TShortCut kModifiers = scShift | scCtrl | scAlt;

struct KeyName {
  rtl::Word key;
  const char16_t* name;
};

constexpr KeyName kKeyNames[] = {
    {0x08, u"BkSp"},    {0x09, u"Tab"},   {0x0D, u"Enter"}, {0x1B, u"Esc"},   {0x20, u"Space"}, {0x21, u"PgUp"},
    {0x22, u"PgDn"},    {0x23, u"End"},   {0x24, u"Home"},  {0x25, u"Left"},  {0x26, u"Up"},    {0x27, u"Right"},
    {0x28, u"Down"},    {0x2D, u"Ins"},   {0x2E, u"Del"},   {0x6A, u"Num *"}, {0x6B, u"Num +"}, {0x6D, u"Num -"},
    {0x6E, u"Num Del"}, {0x6F, u"Num /"}, {0xBA, u";"},     {0xBB, u"="},     {0xBC, u","},     {0xBD, u"-"},
    {0xBE, u"."},       {0xBF, u"/"},     {0xC0, u"`"},     {0xDB, u"["},     {0xDC, u"\\"},    {0xDD, u"]"},
    {0xDE, u"'"},
};

constexpr std::array<std::pair<TShortCut, const char16_t*>, 3> kModifierNames = {{
    {scShift, u"Shift+"},
    {scCtrl, u"Ctrl+"},
    {scAlt, u"Alt+"},
}};

// Pad digits and function keys are computed from the start of their range: 0x73 gives 0x73 - 0x70
// + 1 = 4, so "F4". An empty result means the key has no name, and both callers test for it.
rtl::String KeyText(rtl::Word key) {
  if ((key >= '0' && key <= '9') || (key >= 'A' && key <= 'Z')) return rtl::String(1, static_cast<rtl::Char>(key));
  if (key >= 0x60 && key <= 0x69) return u"Num " + rtl::String(1, static_cast<rtl::Char>(u'0' + key - 0x60));
  if (key >= 0x70 && key <= 0x87) return u"F" + rtl::IntToStr(static_cast<rtl::Integer>(key - 0x70 + 1));
  for (const auto& entry : kKeyNames)
    if (entry.key == key) return entry.name;
  return {};
}

}  // namespace

TShortCut ShortCut(rtl::Word Key, TShiftState Shift) {
  if ((Key & 0xFF00) != 0) return 0;
  TShortCut result = Key;
  if (Shift.Contains(ssShift)) result |= scShift;
  if (Shift.Contains(ssCtrl)) result |= scCtrl;
  if (Shift.Contains(ssAlt)) result |= scAlt;
  return result;
}

void ShortCutToKey(TShortCut ShortCut, rtl::Word& Key, TShiftState& Shift) {
  Key = ShortCut & ~kModifiers;
  Shift = {};
  if (ShortCut & scShift) Shift.Include(ssShift);
  if (ShortCut & scCtrl) Shift.Include(ssCtrl);
  if (ShortCut & scAlt) Shift.Include(ssAlt);
}

rtl::String ShortCutToText(TShortCut ShortCut) {
  const rtl::String name = KeyText(ShortCut & 0xFF);
  if (name.empty()) return {};
  rtl::String result;
  for (const auto& [bit, prefix] : kModifierNames)
    if (ShortCut & bit) result += prefix;
  return result + name;
}

TShortCut TextToShortCut(rtl::StringView Text) {
  TShortCut modifiers = 0;
  bool found = true;
  // Another pass follows a match, which frees the order: "ctrl+shift+s" loses "ctrl+" in the first
  // pass and "shift+" in the second, ending as 0x4000 | 0x2000 | 0x53 = 0x6053.
  while (found) {
    found = false;
    for (const auto& [bit, prefix] : kModifierNames) {
      const rtl::StringView p(prefix);
      // The text must be longer than the prefix, so that something is left to name the key.
      if (Text.size() > p.size() && rtl::SameText(Text.substr(0, p.size()), p)) {
        modifiers |= bit;
        Text.remove_prefix(p.size());
        found = true;
      }
    }
  }
  for (rtl::Word key = 1; key <= 0xFF; ++key) {
    const rtl::String name = KeyText(key);
    if (!name.empty() && rtl::SameText(Text, name)) return static_cast<TShortCut>(key | modifiers);
  }
  return 0;
}

}  // namespace pantil
