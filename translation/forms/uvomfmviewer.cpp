#include "translation/forms/uvomfmviewer.h"

namespace mfm160 {
namespace {

TMFMViewer PackageViewer;
TMFMViewer* Installed = nullptr;

}  // namespace

void TMFMViewer::CreateForm(const String&, bool) {}
void TMFMViewer::ShowForm(const String&, bool, bool) {}
void TMFMViewer::HideForm(bool) {}
void TMFMViewer::DestroyForm(bool) {}
void TMFMViewer::UpdateFormStyle(bool, bool) {}
void TMFMViewer::UpdateDesignerOptions() {}

ComPtr<IUVOFormDesigner> TMFMViewer::Designer() {
  return nullptr;
}

TMFMViewer& MFMViewer() {
  return Installed != nullptr ? *Installed : PackageViewer;
}

void SetMFMViewer(TMFMViewer* AViewer) {
  Installed = AViewer;
}

}  // namespace mfm160
