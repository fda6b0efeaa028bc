#include "translation/forms/uvoformdesigneroptionpage.h"

#include "platform/pantil/controls_place.h"
#include "translation/forms/uvomfmviewer.h"
#include "translation/manager/uvoextoptionpage.h"
#include "translation/model/uvointoptionprop.h"

namespace mfm160 {

using namespace pantil;

namespace {

template <class T>
T* Bound(TComponent* Owner, TWinControl* Parent, const String& Name, const TRect& Bounds, const String& Field) {
  T* control = Place<T>(Owner, Parent, Name, Bounds);
  control->SetPropSet(uvobase::UVOINTOptionProps->FormDesignerPropSet);
  control->SetPropName(Field);
  return control;
}

TForm* NewFormDesignerOptionPage(TComponent* AOwner) {
  return CreateForm<TfrmUVOFormDesignerOptionPage>(AOwner);
}

}  // namespace

TfrmUVOFormDesignerOptionPage::TfrmUVOFormDesignerOptionPage(TComponent* AOwner) : TForm(AOwner) {
  SetClientWidth(505);
  SetClientHeight(317);
  PageControl = Place<TPageControl>(this, this, u"PageControl", Bounds(0, 0, 505, 317));
  tsFormDesigner = Place<TTabSheet>(this, nullptr, u"tsFormDesigner", sUVOFormDesignerPage);
  tsFormDesigner->SetPageControl(PageControl);
  tsFormDesigner->SetHelpContext(7315);
  gbFormDesigner =
      Place<TGroupBox>(this, tsFormDesigner, u"gbFormDesigner", sUVOFormDesignerGroup, Bounds(8, 8, 481, 73));
  pcbDisplayGrid =
      Bound<hostkit::TPropCheckBox>(this, gbFormDesigner, u"pcbDisplayGrid", Bounds(12, 20, 150, 17), u"Display Grid");
  pcbDisplayGrid->SetCaption(sUVOFormDesignerDisplayGrid);
  pcbSnapToGrid =
      Bound<hostkit::TPropCheckBox>(this, gbFormDesigner, u"pcbSnapToGrid", Bounds(12, 44, 150, 17), u"Snap to Grid");
  pcbSnapToGrid->SetCaption(sUVOFormDesignerSnapToGrid);
  lbGridSizeX =
      Place<TLabel>(this, gbFormDesigner, u"lbGridSizeX", sUVOFormDesignerGridSizeX, Bounds(200, 22, 100, 13));
  ebGridSizeX =
      Bound<hostkit::TPropEdit>(this, gbFormDesigner, u"ebGridSizeX", Bounds(304, 18, 41, 21), u"Grid Size X");
  lbGridSizeY =
      Place<TLabel>(this, gbFormDesigner, u"lbGridSizeY", sUVOFormDesignerGridSizeY, Bounds(200, 46, 100, 13));
  ebGridSizeY =
      Bound<hostkit::TPropEdit>(this, gbFormDesigner, u"ebGridSizeY", Bounds(304, 42, 41, 21), u"Grid Size Y");
  lbGridSizeX->SetFocusControl(ebGridSizeX);
  lbGridSizeY->SetFocusControl(ebGridSizeY);
}

TfrmUVOFormDesignerOptionPage::~TfrmUVOFormDesignerOptionPage() {
  FormDestroy(this);
}

void TfrmUVOFormDesignerOptionPage::FormDestroy(TObject*) {
  if (ModalResult() == mrOk) MFMViewer().UpdateDesignerOptions();
}

namespace uvoformdesigneroptionpage {

void Initialize() {
  uvobase::RegisterOptionPage(&NewFormDesignerOptionPage);
}

void Finalize() {
  uvobase::UnregisterOptionPage(&NewFormDesignerOptionPage);
}

}  // namespace uvoformdesigneroptionpage

}  // namespace mfm160
