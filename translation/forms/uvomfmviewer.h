// The viewer of the edited form file's original and translated forms, as
// the form editor drives it: Orig selects the original form, else the
// translated one. Live forms are not built here: the package's own viewer
// holds none, so it shows nothing and offers no designer. A viewer that
// builds forms takes its place through SetMFMViewer.
#pragma once

#include "platform/rtl/events.h"
#include "platform/rtl/tobject.h"
#include "translation/forms/uvoformdesigner.h"

namespace mfm160 {

class TMFMViewer : public TObject {
 public:
  // Builds the form when it does not exist.
  virtual void CreateForm(const String& AFileName, bool Orig);
  virtual void ShowForm(const String& AFileName, bool Orig, bool StayOnTop);
  virtual void HideForm(bool Orig);
  virtual void DestroyForm(bool Orig);
  virtual void UpdateFormStyle(bool Orig, bool StayOnTop);
  // Copies the grid options into the translated form's designer.
  virtual void UpdateDesignerOptions();
  // The translated form's designer; nil without a translated form.
  virtual ComPtr<IUVOFormDesigner> Designer();

  // The user closed a shown form; the argument tells whether it was the
  // original one.
  TEvent<void(bool Original)> OnClose;
};

TMFMViewer& MFMViewer();
// Puts AViewer (not owned) in place of the package's viewer; nil puts the
// package's viewer back.
void SetMFMViewer(TMFMViewer* AViewer);

}  // namespace mfm160
