/*
 * Shows the form designer's settings as an options page, using the shared builder for its controls
 * and adding no handlers of its own.
 */
#include "translation/ide/uvooptionformdesignerpage.h"

#include "platform/pantil/controls_place.h"

namespace uvohost {

using namespace pantil;

namespace {

const String kFormDesignerPageClassName = u"TUVOFormDesignerOptionPage";

}  // namespace

TUVOFormDesignerOptionPage::TUVOFormDesignerOptionPage(TComponent* AOwner)
    : TUVOOptionPage(AOwner, u"翻译工具选项.窗体设计器", 7315, 330, 80) {
  // The assignment fills the whole inherited control structure at once. Bounds takes a width and a
  // height, so the area runs from 8 to 321 across and from 8 to 73 down.
  static_cast<uvobase::TUVOFormDesignerOptionControls&>(*this) =
      uvobase::BuildFormDesignerOptions(this, this, Bounds(8, 8, 313, 65));
}

namespace uvooptionformdesignerpage {

void Initialize() {
  RegisterOptionPage<TUVOFormDesignerOptionPage>(kFormDesignerPageClassName);
}

void Finalize() {
  UnregisterOptionPage(kFormDesignerPageClassName);
}

}  // namespace uvooptionformdesignerpage

}  // namespace uvohost
