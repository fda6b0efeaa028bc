// What the engine asks of the user interface, without knowing it: the
// manager's units install these at start-up and empty them at shutdown.
// Without a user interface (a hook left empty) the engine does without:
// the transaction dialogs answer trNone, image variants stay unmarked, texts
// carry no font, and a search uses the file's own locales.
#pragma once

#include <array>
#include <cstdint>

#include "platform/pantil/graphics.h"
#include "platform/rtl/system.h"
#include "platform/win/windows.h"
#include "translation/model/uvotypes.h"
#include "translation/model/uvoutils_lists.h"

namespace uvobase {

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

extern TGetTranslationDlgFunc GetTranslationDlgFunc;
extern TAddTranslationDlgFunc AddTranslationDlgFunc;
extern TDefaultFontFunc DefaultFontFunc;
extern TSearchLCIDFunc SearchLCIDFunc;
extern TMarkColorsFunc MarkColorsFunc;

}  // namespace uvobase
