/*
 * Shows the original and the translated form of a file as live windows, with one slot for each in
 * a viewer. The first ShowForm for a slot has the Creator write the form in binary to a temporary
 * file, loads that into a designer form and keeps the result. Hiding leaves the window in its
 * slot, and a filled slot is used again whatever file name is passed, so another file's form needs
 * DestroyForm first. The designer and its options come from the translated form alone.
 */
#include "translation/forms/uvomfmviewer.h"

#include <algorithm>
#include <memory>

#include "platform/pantil/forms.h"
#include "platform/rtl/fileutils.h"
#include "platform/rtl/scopeguard.h"
#include "platform/rtl/tempfolder.h"
#include "translation/forms/uvomfmcommon.h"
#include "translation/model/uvointoptionprop.h"
#include "translation/model/uvotranslatormgr.h"
#include "translation/model/uvoutils_files.h"

namespace mfm160 {

using namespace uvobase;

namespace {

std::unique_ptr<TMFMViewer> PackageViewer;
TMFMViewer* Installed = nullptr;

// Appended to the temporary name when a file of that name stays.
const String sTempSuffix = u".$UVOMFM$";

// Brings the form in front now to the front again when it ends.
class TKeepForeground {
 public:
  TKeepForeground() : form_(pantil::Screen->ActiveForm()) {}
  ~TKeepForeground() {
    // A form hidden in the meantime is left hidden.
    if (form_ && form_->Visible()) form_->BringToFront();
  }
  TKeepForeground(const TKeepForeground&) = delete;
  TKeepForeground& operator=(const TKeepForeground&) = delete;

 private:
  pantil::TCustomForm* form_;
};

// A name in the process's private folder, claimed by creating the file, so
// that what the builder writes cannot reach a file somebody else placed.
String ClaimTempFile(const String& AFileName) {
  String name = PrivateTempDir() + ExtractFileName(AFileName);
  UVORemoveTempFile(name, true);
  // The file is still there if it could not be removed, so the suffixed name is used instead.
  if (FileExists(name)) {
    name += sTempSuffix;
    UVORemoveTempFile(name, true);
  }
  WriteNewFile(name, {});
  return name;
}

}  // namespace

// Centres each form in its half of the screen. With a screen of 1000, a width of 300 gives 100 for
// the original and 600 for the translation. A width of 700 gives 0 and first 500, which is pulled
// back to 300 so that the right edge fits.
Integer FormLeft(Integer W, Integer ScreenWidth, bool Orig) {
  const Integer half = ScreenWidth / 2;
  const Integer d = std::min(half, W);
  Integer left = Orig ? (half - d) / 2 : half + (half - d) / 2;
  if (!Orig && left + W > ScreenWidth) left = ScreenWidth - W;
  return std::max(left, 0);
}

TMFMViewer::~TMFMViewer() {
  DestroyForm(true);
  DestroyForm(false);
}

void TMFMViewer::CreateForm(const String& AFileName, bool Orig) {
  ComPtr<IUVODesignerForm>& form = Orig ? FOrigForm : FXlatForm;
  if (form) return;
  const ComPtr<IUVOFormType> formType = UVOFormTypes->IndexOfExt(ExtractFileExt(AFileName));
  if (!formType) return;
  if (!Creator) return;
  const String tempName = ClaimTempFile(AFileName);
  // Runs on every way out, after the designer form has loaded the file.
  const TScopeExit removeTemp([&] { DeleteFile(tempName); });
  win::LCID lcid = 0;
  if (TUVOTranslatorMgr* mgr = FindMgr(AFileName))
    lcid = Orig ? mgr->GetStats()->GetOrigLCID() : mgr->GetStats()->GetXlatLCID();
  TUVOFormCreatorData data;
  data.Original = Orig;
  data.Format = iffBinary;
  if (!Creator->Execute(FileNameToNoteName(AFileName), tempName, lcid, &data)) return;
  // A form type may offer no live forms.
  const ComPtr<IUVODesignerForm> built = formType->CreateDesignerForm(!Orig);
  if (!built) return;
  built->LoadFormFile(tempName, lcid, Orig);
  built->SetNotifier(MakeInterfaced<TUVOMFMViewerNotifier>(this));
  built->SetTop(5);
  built->SetLeft(FormLeft(built->GetWidth(), pantil::Screen->Width(), Orig));
  // Filled last, so a failure on the way leaves the slot empty and the next call tries again.
  form = built;
}

void TMFMViewer::ShowForm(const String& AFileName, bool Orig, bool StayOnTop) {
  CreateForm(AFileName, Orig);
  const ComPtr<IUVODesignerForm> form = Form(Orig);
  if (!form) return;
  // Must be set up before the form is shown, while the earlier active form can still be found.
  const TKeepForeground keep;
  form->SetVisible(true);
  form->SetStayOnTop(StayOnTop);
}

void TMFMViewer::HideForm(bool Orig) {
  if (const ComPtr<IUVODesignerForm> form = Form(Orig)) form->SetVisible(false);
}

void TMFMViewer::DestroyForm(bool Orig) {
  ComPtr<IUVODesignerForm>& form = Orig ? FOrigForm : FXlatForm;
  if (!form) return;
  form->FreeForm();
  form = nullptr;
}

void TMFMViewer::UpdateFormStyle(bool Orig, bool StayOnTop) {
  if (const ComPtr<IUVODesignerForm> form = Form(Orig)) form->SetStayOnTop(StayOnTop);
}

void TMFMViewer::UpdateDesignerOptions() {
  const ComPtr<IUVOFormDesignerOptions> options = DesignerOptions();
  if (!options) return;
  options->SetDisplayGrid(UVOINTOptionProps->DisplayGrid->Value());
  options->SetSnapToGrid(UVOINTOptionProps->SnapToGrid->Value());
  options->SetGridSize({UVOINTOptionProps->GridSizeX->Value(), UVOINTOptionProps->GridSizeY->Value()});
}

ComPtr<IUVOFormDesigner> TMFMViewer::Designer() {
  return FXlatForm ? FXlatForm->QueryDesigner() : nullptr;
}

ComPtr<IUVOFormDesignerOptions> TMFMViewer::DesignerOptions() {
  return FXlatForm ? FXlatForm->QueryDesignerOptions() : nullptr;
}

// The closed form stays in its slot until DestroyForm.
void TUVOMFMViewerNotifier::FormClosed(bool Original) {
  if (FViewer->OnClose) FViewer->OnClose(Original);
}

TMFMViewer& MFMViewer() {
  if (Installed) return *Installed;
  if (!PackageViewer) PackageViewer = std::make_unique<TMFMViewer>();
  return *PackageViewer;
}

// The viewer is not owned here and must outlive its use; null brings back the package's own.
void SetMFMViewer(TMFMViewer* AViewer) {
  Installed = AViewer;
}

namespace uvomfmviewer {

void Finalize() {
  PackageViewer.reset();
}

}  // namespace uvomfmviewer
}  // namespace mfm160
