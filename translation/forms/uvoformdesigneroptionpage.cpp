/*
 * Builds the options page that holds the form designer's grid controls and offers it to the
 * options dialog through a factory function; a page destroyed after OK makes the viewer refresh
 * its designer's options.
 */
#include "translation/forms/uvoformdesigneroptionpage.h"

#include "platform/pantil/controls_place.h"
#include "translation/forms/uvomfmviewer.h"
#include "translation/manager/uvoextoptionpage.h"
#include "translation/model/uvointoptionprop.h"

namespace mfm160 {

using namespace pantil;

namespace {

TForm* NewFormDesignerOptionPage(TComponent* AOwner) {
  return CreateForm<TfrmUVOFormDesignerOptionPage>(AOwner);
}

}  // namespace

TfrmUVOFormDesignerOptionPage::TfrmUVOFormDesignerOptionPage(TComponent* AOwner) : TForm(AOwner) {
  SetClientWidth(505);
  SetClientHeight(317);
  PageControl = Place<TPageControl>(this, this, u"PageControl", Bounds(0, 0, 505, 317));
  // Placed without a parent, since SetPageControl is what attaches the sheet.
  tsFormDesigner = Place<TTabSheet>(this, nullptr, u"tsFormDesigner", sUVOFormDesignerPage);
  tsFormDesigner->SetPageControl(PageControl);
  tsFormDesigner->SetHelpContext(7315);
  // Assigns the built set of controls to the base-class part of this form, leaving the TForm part
  // untouched.
  static_cast<uvobase::TUVOFormDesignerOptionControls&>(*this) =
      uvobase::BuildFormDesignerOptions(this, tsFormDesigner, Bounds(8, 8, 481, 73));
}

TfrmUVOFormDesignerOptionPage::~TfrmUVOFormDesignerOptionPage() {
  // The modal result is still readable here, because the TForm base is destroyed only after this
  // body.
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
  // Must name the same function as Initialize did.
  uvobase::UnregisterOptionPage(&NewFormDesignerOptionPage);
}

}  // namespace uvoformdesigneroptionpage

}  // namespace mfm160
