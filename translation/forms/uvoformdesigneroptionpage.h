// The translated-form designer's page of the options dialog: the designer's
// grid, bound to the designer's option set of UVOINTOptionProps. Closing the
// dialog with OK hands the new grid to a shown translated form at once.
#pragma once

#include "platform/hostkit/propctrls.h"
#include "platform/pantil/comctrls.h"
#include "platform/pantil/forms.h"
#include "platform/pantil/stdctrls.h"

namespace mfm160 {

using namespace rtl;

// clang-format off
inline const String sUVOFormDesignerPage = u"窗体设计器";
inline const String sUVOFormDesignerGroup = u" 窗体设计器 ";
inline const String sUVOFormDesignerDisplayGrid = u"显示网格(&G)";
inline const String sUVOFormDesignerSnapToGrid = u"吸附网格(&P)";
inline const String sUVOFormDesignerGridSizeX = u"表格尺寸X(&X): ";
inline const String sUVOFormDesignerGridSizeY = u"表格尺寸Y(&Y): ";
// clang-format on

class TfrmUVOFormDesignerOptionPage : public pantil::TForm {
 public:
  explicit TfrmUVOFormDesignerOptionPage(TComponent* AOwner);
  ~TfrmUVOFormDesignerOptionPage() override;

  pantil::TPageControl* PageControl;
  pantil::TTabSheet* tsFormDesigner;
  pantil::TGroupBox* gbFormDesigner;
  hostkit::TPropCheckBox* pcbDisplayGrid;
  hostkit::TPropCheckBox* pcbSnapToGrid;
  pantil::TLabel* lbGridSizeX;
  hostkit::TPropEdit* ebGridSizeX;
  pantil::TLabel* lbGridSizeY;
  hostkit::TPropEdit* ebGridSizeY;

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
