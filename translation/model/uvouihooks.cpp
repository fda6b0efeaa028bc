#include "translation/model/uvouihooks.h"

namespace uvobase {

TGetTranslationDlgFunc GetTranslationDlgFunc = nullptr;
TAddTranslationDlgFunc AddTranslationDlgFunc = nullptr;
TDefaultFontFunc DefaultFontFunc = nullptr;
TSearchLCIDFunc SearchLCIDFunc = nullptr;
TMarkColorsFunc MarkColorsFunc = nullptr;

}  // namespace uvobase
