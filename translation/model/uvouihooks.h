// What the engine asks of the user interface, without knowing it: the
// manager's units install these at start-up and put back at shutdown what
// they found. Without a user interface (a hook left empty) the engine does
// without: errors go to standard error, an information is not shown (its
// "don't ask again" state unchanged), a confirmation is not given, there is
// no hourglass, the transaction dialogs answer trNone, image variants stay
// unmarked, texts carry no font, and a search uses the file's own locales.
#pragma once

#include <array>
#include <cstdint>
#include <functional>

#include "platform/pantil/graphics_colors.h"
#include "platform/rtl/system.h"
#include "platform/win/windows.h"
#include "translation/model/uvotypes.h"
#include "translation/model/uvoutils_lists.h"

namespace pantil {
class TFont;
}  // namespace pantil

namespace uvobase {

// The error box with an OK button.
using TErrorBoxFunc = void (*)(const String& Msg);
// An information with an OK button and the check box "don't show again",
// checked as DontAsk is; DontAsk receives its state when the box closes.
using TInformationBoxFunc = void (*)(const String& Msg, bool& DontAsk);
// A confirmation with OK and Cancel: true for OK.
using TConfirmBoxFunc = bool (*)(const String& Msg);
// Shows the hourglass; answers what puts back the cursor it replaced
// (nothing when there is none to show).
using THourGlassFunc = std::function<void()> (*)();

// The buttons a run of the add-or-replace dialog offers.
enum TAddDlgButton : std::uint8_t { adbOK, adbSkip, adbCancel };
using TAddDlgButtons = Set<TAddDlgButton, 3>;

// The pick-a-translation dialog for the repository services' current call:
// trOK (the choice in FXlatStr), trSkip or trCancel.
using TGetTranslationDlgFunc = TTransactionResult (*)();
// The add-or-replace dialog for a pair: trAdd, trReplace (StringToReplace
// holds the stored translation chosen), trSkip or trCancel.
using TAddTranslationDlgFunc = TTransactionResult (*)(const String& OrigStr, win::LCID OrigLCID,
                                                      const ComPtr<IUVOWideStrings>& Translations,
                                                      const String& XlatStr, String& StringToReplace,
                                                      win::LCID XlatLCID, TAddDlgButtons Buttons);
// The font of text without a language.
using TDefaultFontFunc = pantil::TFont* (*)();
// The locale a search in texts of ALCID uses: the one that suits the font
// those texts are shown in, trying OrigLCID and XlatLCID first.
using TSearchLCIDFunc = win::LCID (*)(win::LCID ALCID, win::LCID OrigLCID, win::LCID XlatLCID);
// The colours that mark untranslated and auto-translated items.
using TMarkColorsFunc = std::array<pantil::TColor, 2> (*)();

extern TErrorBoxFunc ErrorBoxFunc;
extern TInformationBoxFunc InformationBoxFunc;
extern TConfirmBoxFunc ConfirmBoxFunc;
extern THourGlassFunc HourGlassFunc;
extern TGetTranslationDlgFunc GetTranslationDlgFunc;
extern TAddTranslationDlgFunc AddTranslationDlgFunc;
extern TDefaultFontFunc DefaultFontFunc;
extern TSearchLCIDFunc SearchLCIDFunc;
extern TMarkColorsFunc MarkColorsFunc;

// The hourglass (HourGlassFunc) while it lives.
class THourGlass {
 public:
  THourGlass();
  ~THourGlass();
  THourGlass(const THourGlass&) = delete;
  THourGlass& operator=(const THourGlass&) = delete;

 private:
  std::function<void()> restore_;
};

}  // namespace uvobase
