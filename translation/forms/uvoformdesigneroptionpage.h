// The translated-form designer's page of the options dialog: the designer's
// grid, bound to the designer's option set of UVOINTOptionProps. Closing the
// dialog with OK hands the new grid to a shown translated form at once.
#pragma once

#include "platform/hostkit/core/propctrls.h"
#include "platform/pantil/comctrls.h"
#include "platform/pantil/forms.h"
#include "platform/pantil/stdctrls.h"
#include "translation/manager/uvooptioncontrols.h"

namespace mfm160 {

using namespace rtl;

// clang-format off
inline const String sUVOFormDesignerPage = u"窗体设计器";
// clang-format on

class TfrmUVOFormDesignerOptionPage : public pantil::TForm, public uvobase::TUVOFormDesignerOptionControls {
 public:
  explicit TfrmUVOFormDesignerOptionPage(TComponent* AOwner);
  ~TfrmUVOFormDesignerOptionPage() override;

  pantil::TPageControl* PageControl;
  pantil::TTabSheet* tsFormDesigner;

  // After OK, the viewer's translated form takes the new grid options.
  void FormDestroy(TObject* Sender);
};

namespace uvoformdesigneroptionpage {
// Start-up registers the page with the options dialog; shutdown takes it
// back.
void Initialize();
void Finalize();
}  // namespace uvoformdesigneroptionpage

}  // namespace mfm160
