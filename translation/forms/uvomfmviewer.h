// The viewer of the edited form file's original and translated forms, as
// the form editor drives it: Orig selects the original form, else the
// translated one. A form is built by the translated-form builder into a
// temporary binary form file and read into a designer form; the translated
// form carries the designer. Without a form type for the file's extension,
// or when the builder fails, there is no form: showing, hiding and styling
// it do nothing and there is no designer. Another viewer may take the
// package's place through SetMFMViewer.
#pragma once

#include "platform/rtl/events.h"
#include "platform/rtl/tobject.h"
#include "translation/forms/uvoformdesigner.h"
#include "translation/forms/uvoformtype.h"
#include "translation/model/uvoutils_registry.h"

namespace mfm160 {

class TMFMViewer : public TObject {
 public:
  ~TMFMViewer() override;

  // Builds the form when it does not exist.
  virtual void CreateForm(const String& AFileName, bool Orig);
  // Builds when needed, then shows; the window in front stays in front.
  virtual void ShowForm(const String& AFileName, bool Orig, bool StayOnTop);
  virtual void HideForm(bool Orig);
  virtual void DestroyForm(bool Orig);
  virtual void UpdateFormStyle(bool Orig, bool StayOnTop);
  // Copies the grid options of the settings into the translated form's
  // designer.
  virtual void UpdateDesignerOptions();
  // The translated form's designer; nil without a translated form.
  virtual ComPtr<IUVOFormDesigner> Designer();
  virtual ComPtr<IUVOFormDesignerOptions> DesignerOptions();
  // The form held; nil when there is none.
  ComPtr<IUVODesignerForm> Form(bool Orig) const { return Orig ? FOrigForm : FXlatForm; }

  // The user closed a shown form; the argument tells whether it was the
  // original one. The viewer keeps the form.
  TEvent<void(bool Original)> OnClose;

 private:
  ComPtr<IUVODesignerForm> FOrigForm;
  ComPtr<IUVODesignerForm> FXlatForm;
};

// Tells the viewer that one of its forms was closed.
class TUVOMFMViewerNotifier : public uvobase::TUVOStubIDispatch<IUVODesignerFormNotifier> {
 public:
  explicit TUVOMFMViewerNotifier(TMFMViewer* Viewer) : FViewer(Viewer) {}
  void FormClosed(bool Original) override;

 private:
  TMFMViewer* FViewer;
};

// The left edge of a form W pixels wide on a screen ScreenWidth pixels wide:
// the original form centred in the left half, the translated one in the
// right half but within the screen, and never left of 0.
Integer FormLeft(Integer W, Integer ScreenWidth, bool Orig);

// The package's viewer, created on the first call, or the one put in its
// place.
TMFMViewer& MFMViewer();
// Puts AViewer (not owned) in place of the package's viewer; nil puts the
// package's viewer back.
void SetMFMViewer(TMFMViewer* AViewer);

namespace uvomfmviewer {
// Frees the package's viewer and its forms.
void Finalize();
}  // namespace uvomfmviewer

}  // namespace mfm160
