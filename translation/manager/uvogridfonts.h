// The fonts that texts of a language are painted in: one font per locale, a
// default font for text without a language and a font for comments, kept per
// user in the registry under UVOBaseRegKey + "\GridFonts" (one sub-key per
// locale, named by its identifier in eight upper-case hexadecimal digits, and
// "Comment"). Grids and dialogs ask for the font of a locale and listen for
// font changes.
#pragma once

#include <memory>
#include <vector>

#include "platform/pantil/graphics.h"
#include "platform/rtl/classes.h"
#include "platform/rtl/system.h"
#include "platform/win/windows.h"

namespace uvobase {

using namespace rtl;
using pantil::TFont;
using pantil::TFontStyles;
using win::LCID;

// Captions of the font option page's font dialog ("%s": the language) and
// grid columns.
inline const String sUVOGridFontDialogCaption = u"字体-%s";
// The text the font and colour samples show.
inline const String sUVOGridFontSampleText = u"AaBbYyZz";
inline const String sUVOGridFontLabelLang = u"语言";
inline const String sUVOGridFontLabelFont = u"字体";
inline const String sUVOGridFontLabelSize = u"尺寸";

class TUVOGridFonts : public TObject {
 public:
  TUVOGridFonts() = default;
  TUVOGridFonts(const TUVOGridFonts&) = delete;
  TUVOGridFonts& operator=(const TUVOGridFonts&) = delete;

  Integer GetCount() const { return static_cast<Integer>(FFontList.size()); }
  Integer Count() const { return GetCount(); }
  // Raises EListError outside 0..Count-1.
  LCID GetLang(Integer Index) const;
  // The entry of a locale; -1 when it has none.
  Integer IndexOf(LCID ALCID) const;
  // The locale's font, or UVOGridDefaultFont itself when it has no entry.
  // Callers change the font in place and never free it.
  TFont* GetFont(LCID ALCID) const;
  // The locale's font; a new entry takes the locale's stored settings, or a
  // copy of the default font when none are stored.
  TFont* Add(LCID ALCID);
  // Raises EListError outside 0..Count-1.
  void Delete(Integer Index);
  void Clear();

  // Every entry of this registry into Target (through Add, then a copy of
  // the font); Target keeps its other entries.
  void CopyTo(TUVOGridFonts& Target) const;
  // The same from Source into this registry.
  void Merge(const TUVOGridFonts& Source);

  // Listeners are called in the order they registered, with the registry as
  // sender. Removing takes out the first registration equal to Event (same
  // object and method); an unknown Event changes nothing.
  void AddFontChangeEvent(const TNotifyEvent& Event);
  void RemoveFontChangeEvent(const TNotifyEvent& Event);
  void FontChanged();

  // From the locale's sub-key, which is never created here: a locale that
  // has one gets an entry with its settings (each missing or unreadable
  // value the default font's); without one, CreateIfMissing gives it an
  // entry with a copy of the default font, else nothing happens.
  void Load(LCID ALCID, bool CreateIfMissing);
  // UVOGridCommentFont from the "Comment" sub-key, when it exists.
  void LoadComment();
  // Load(locale, false) for every locale of UVOLanguages, then LoadComment:
  // stored locales the language list lacks are ignored.
  void LoadAll();
  // Writes a locale's entry to its sub-key, creating it; nothing for a
  // locale without an entry. Saving never deletes sub-keys.
  void Save(LCID ALCID);
  void SaveComment();
  // Every entry in entry order, then the comment font.
  void SaveAll();

 private:
  struct TEntry {
    std::unique_ptr<TFont> Font;
    LCID Lang;
  };

  std::vector<TNotifyEvent> FEvent;
  std::vector<TEntry> FFontList;
};

// Bits 0 to 3: bold, italic, underline, strike-out; other bits are ignored.
Integer TFontStylesToInteger(TFontStyles Styles);
TFontStyles IntegerToTFontStyles(Integer Value);

extern std::unique_ptr<TUVOGridFonts> UVOGridFonts;
// The font of text without a language and of locales without an entry;
// starts with the class library's default font and is never stored.
extern std::unique_ptr<TFont> UVOGridDefaultFont;
extern std::unique_ptr<TFont> UVOGridCommentFont;
// UVOBaseRegKey + "\GridFonts", set at unit start-up.
extern String UVOGridFontsRegKeyBase;

namespace uvogridfonts {
// Unit start-up creates the registry and both fonts and loads them; shutdown
// stores the comment font, then frees everything.
void Initialize();
void Finalize();
}  // namespace uvogridfonts

}  // namespace uvobase
