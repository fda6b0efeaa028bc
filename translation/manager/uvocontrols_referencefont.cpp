/*
 * Matches fonts to locales through ANSI code pages. One table is read in both directions: from the
 * system's code page to a character set, and from a font's character set to the code page that
 * GetLCID compares candidate locales against. Start-up creates the shared instance and hooks it
 * into SearchLCIDFunc, so a locale search goes from the grid font of the wanted locale to GetLCID;
 * shutdown undoes both.
 */
#include "translation/manager/uvocontrols_referencefont.h"

#include <array>
#include <utility>

#include "platform/win/syssettings.h"
#include "translation/manager/uvocommon.h"
#include "translation/manager/uvogridfonts.h"
#include "translation/model/uvointlutils.h"
#include "translation/model/uvouihooks.h"

namespace uvobase {

using rtl::Integer;

std::unique_ptr<TReferenceFont> ReferenceFont;

namespace {

// The system's translation from character set to ANSI code page.
constexpr std::array<std::pair<pantil::TFontCharset, Integer>, 16> kCharsetCodePages = {{
    {pantil::ANSI_CHARSET, 1252},
    {pantil::SYMBOL_CHARSET, 42},
    {pantil::SHIFTJIS_CHARSET, 932},
    {pantil::HANGEUL_CHARSET, 949},
    {pantil::JOHAB_CHARSET, 1361},
    {pantil::GB2312_CHARSET, 936},
    {pantil::CHINESEBIG5_CHARSET, 950},
    {pantil::GREEK_CHARSET, 1253},
    {pantil::TURKISH_CHARSET, 1254},
    {pantil::VIETNAMESE_CHARSET, 1258},
    {pantil::HEBREW_CHARSET, 1255},
    {pantil::ARABIC_CHARSET, 1256},
    {pantil::BALTIC_CHARSET, 1257},
    {pantil::RUSSIAN_CHARSET, 1251},
    {pantil::THAI_CHARSET, 874},
    {pantil::EASTEUROPE_CHARSET, 1250},
}};

// What the screen makes of a font of the default character set: the
// character set of the system's ANSI code page.
pantil::TFontCharset ScreenCharset() {
  const auto ACP = static_cast<Integer>(win::GetACP());
  for (const auto& [Charset, CodePage] : kCharsetCodePages)
    if (CodePage == ACP) return Charset;
  // A system code page outside the table, such as 65001 (UTF-8), ends here, so SetFont then works
  // with 1252.
  return pantil::ANSI_CHARSET;
}

}  // namespace

Integer CharsetToCodePage(pantil::TFontCharset Charset) {
  for (const auto& [Set, CodePage] : kCharsetCodePages)
    if (Set == Charset) return CodePage;
  return 0;
}

void TReferenceFont::SetFont(pantil::TFont* Font) {
  // A null font leaves the earlier font and code page in force, and GetLCID goes on to compare
  // against those.
  if (Font == nullptr) return;
  FFont = Font;
  // Must come before the lookup: DEFAULT_CHARSET is not in the table and would give code page 0.
  // The caller's own font object is changed.
  if (Font->Charset() == pantil::DEFAULT_CHARSET) Font->SetCharset(ScreenCharset());
  FCodePage = CharsetToCodePage(Font->Charset());
}

Integer TReferenceFont::GetCodePage(pantil::TFont* Font) {
  // Compares the pointer only; a character set changed on the same font object is picked up by the
  // next SetFont, which GetLCID always runs.
  if (Font != FFont) SetFont(Font);
  return FCodePage;
}

win::LCID TReferenceFont::GetLCID(pantil::TFont* Font, win::LCID LCID1, win::LCID LCID2) {
  SetFont(Font);
  const auto Suits = [this](win::LCID ALCID) { return static_cast<Integer>(LCIDToCodePage(ALCID)) == FCodePage; };
  if (LCID1 != 0 && Suits(LCID1)) return LCID1;
  // For a RUSSIAN_CHARSET font (1251), an LCID1 of code page 1252 is passed over and an LCID2 of
  // code page 1251 is returned.
  if (LCID2 != 0 && Suits(LCID2)) return LCID2;
  const win::LCID Default = UVODefaultLCID();
  if (Suits(Default)) return Default;
  if (UVOLanguages)
    for (Integer i = 0; i < UVOLanguages->Count(); ++i)
      if (static_cast<Integer>(UVOLanguages->GetCodePage(i)) == FCodePage) return UVOLanguages->GetLCID(i);
  return Default;
}

namespace uvocontrols_referencefont {

namespace {
// The hook start-up found, which shutdown puts back.
TSearchLCIDFunc FoundSearchLCIDFunc = nullptr;
}  // namespace

void Initialize() {
  ReferenceFont = std::make_unique<TReferenceFont>();
  // The hook dereferences ReferenceFont, so the instance has to exist before this line.
  FoundSearchLCIDFunc = std::exchange(SearchLCIDFunc, [](win::LCID ALCID, win::LCID OrigLCID, win::LCID XlatLCID) {
    return ReferenceFont->GetLCID(UVOGridFonts->GetFont(ALCID), OrigLCID, XlatLCID);
  });
}

void Finalize() {
  // Unhook first, so that no search can reach the instance once it is freed.
  SearchLCIDFunc = std::exchange(FoundSearchLCIDFunc, nullptr);
  ReferenceFont.reset();
}

}  // namespace uvocontrols_referencefont

}  // namespace uvobase
