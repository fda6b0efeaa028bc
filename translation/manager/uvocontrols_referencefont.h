// Which locale a font suits: a font shows the characters of one ANSI code
// page, and the grid's editor and the translator manager's search pick the
// locale whose code page matches the font chosen for a language.
#pragma once

#include <memory>

#include "platform/pantil/graphics.h"
#include "platform/rtl/system.h"
#include "platform/rtl/tobject.h"
#include "platform/win/windows.h"

namespace uvobase {

// Remembers the font it examined last and that font's code page.
class TReferenceFont : public rtl::TObject {
 public:
  // Nothing for a null font. Otherwise remembers it; a font of
  // DEFAULT_CHARSET gets the character set the screen gives it written
  // back; the code page becomes that character set's ANSI code page (0 when
  // it has none).
  void SetFont(pantil::TFont* Font);
  // From memory for the font examined last, else after SetFont.
  rtl::Integer GetCodePage(pantil::TFont* Font);
  // After SetFont: the first of LCID1, LCID2 (each when not 0), the
  // environment's default locale and the installed languages in their order
  // whose ANSI code page is the font's; the default locale when none is.
  win::LCID GetLCID(pantil::TFont* Font, win::LCID LCID1, win::LCID LCID2);

 private:
  rtl::Integer FCodePage = 0;
  // Not owned.
  pantil::TFont* FFont = nullptr;
};

// The ANSI code page of a character set; 0 when it has none.
rtl::Integer CharsetToCodePage(pantil::TFontCharset Charset);

// The one instance; exists while the unit is started.
extern std::unique_ptr<TReferenceFont> ReferenceFont;

namespace uvocontrols_referencefont {
// Unit start-up creates ReferenceFont; shutdown frees it.
void Initialize();
void Finalize();
}  // namespace uvocontrols_referencefont

}  // namespace uvobase
