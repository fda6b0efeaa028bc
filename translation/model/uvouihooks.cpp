/*
 * Stores the interface hooks and ties the hourglass one to a scope.
 */
#include "translation/model/uvouihooks.h"

namespace uvobase {

// Null is a constant initializer, so no start-up code's hook gets overwritten.
TErrorBoxFunc ErrorBoxFunc = nullptr;
TInformationBoxFunc InformationBoxFunc = nullptr;
TConfirmBoxFunc ConfirmBoxFunc = nullptr;
THourGlassFunc HourGlassFunc = nullptr;
TGetTranslationDlgFunc GetTranslationDlgFunc = nullptr;
TAddTranslationDlgFunc AddTranslationDlgFunc = nullptr;
TDefaultFontFunc DefaultFontFunc = nullptr;
TSearchLCIDFunc SearchLCIDFunc = nullptr;
TMarkColorsFunc MarkColorsFunc = nullptr;

THourGlass::THourGlass() {
  if (HourGlassFunc) restore_ = HourGlassFunc();
}

THourGlass::~THourGlass() {
  // Calling an empty std::function throws, which in a destructor ends the program.
  if (restore_) restore_();
}

}  // namespace uvobase
