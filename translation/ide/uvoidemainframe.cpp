/*
 * Swaps translator forms in and out of view as files are opened. The current file name and form
 * are file-level variables, so all frames share them, and a resize of one frame's panel sizes the
 * form that another may have opened. OpenFile asks the shown form first, then has the new file's
 * type edit the file, and records the new pair last, so a refusal or an exception leaves the old
 * pair standing.
 */
#include "translation/ide/uvoidemainframe.h"

#include "platform/rtl/fileutils.h"
#include "translation/model/uvowqe.h"

namespace uvohost {

namespace {

String GFileName;
// Not owned: the translator package owns its form.
TUVOTranslatorForm* GForm = nullptr;

}  // namespace

TUVOIDEFrameMain::TUVOIDEFrameMain(TComponent* AOwner)
    : TFrame(AOwner), pnlWorkspace(new pantil::TPanel(this)), ActionList1(new pantil::TActionList(this)) {
  pnlWorkspace->SetName(u"pnlWorkspace");
  pnlWorkspace->SetParent(this);
  pnlWorkspace->SetAlign(pantil::alClient);
  pnlWorkspace->SetBevelOuter(pantil::bvNone);
  pnlWorkspace->OnResize = TNotifyEvent(this, &TUVOIDEFrameMain::pnlWorkspaceResize);
  ActionList1->SetName(u"ActionList1");
  FileOpen = new pantil::TAction(this);
  FileOpen->SetName(u"FileOpen");
  FileOpen->SetActionList(ActionList1);
  FileOpen->OnExecute = [](TObject*) {};
  FileOpen->OnUpdate = [](TObject* Sender) { static_cast<pantil::TAction*>(Sender)->SetEnabled(true); };
}

TUVOIDEFrameMain::~TUVOIDEFrameMain() {
  // Counts down because a control that loses its parent leaves the panel's list, which would shift
  // the indexes still to come when counting up.
  for (Integer i = pnlWorkspace->ControlCount() - 1; i >= 0; --i) {
    pantil::TControl* control = pnlWorkspace->Controls(i);
    if (dynamic_cast<pantil::TCustomForm*>(control) != nullptr) control->SetParent(nullptr);
  }
}

void TUVOIDEFrameMain::OpenFile(const String& AFileName) {
  if (AFileName == GFileName) return;
  if (GForm != nullptr) {
    bool canClose = true;
    GForm->FormCloseQuery(nullptr, canClose);
    if (!canClose) return;
  }
  TUVOTranslatorForm* shown = nullptr;
  if (!AFileName.empty()) {
    const ComPtr<uvobase::IUVOFileType> type =
        uvobase::UVOFileTypes->GetUVOFileType(uvobase::UVOFileTypes->ExtIndexOf(ExtractFileExt(AFileName)));
    type->Edit(AFileName);
    shown = type->GetForm();
  }
  // Two files of one type can share a form; it must then stay visible.
  if (GForm != nullptr && GForm != shown) GForm->SetVisible(false);
  GForm = shown;
  GFileName = AFileName;
}

void TUVOIDEFrameMain::pnlWorkspaceResize(TObject*) {
  if (GForm == nullptr) return;
  GForm->SetClientWidth(pnlWorkspace->Width());
  GForm->SetClientHeight(pnlWorkspace->Height());
}

const String& ShownFileName() {
  return GFileName;
}

TUVOTranslatorForm* ShownForm() {
  return GForm;
}

namespace uvoidemainframe {

void Finalize() {
  GFileName.clear();
  GForm = nullptr;
}

}  // namespace uvoidemainframe

}  // namespace uvohost
