/*
 * Puts the repository frame in a window: the constructor builds the frame and ties the form's
 * events to methods that hand over to it. FormCreate has to run before the window is shown or a
 * file is opened, because both go through the grid that the frame builds there.
 */
#include "translation/manager/uvorepository.h"

#include <algorithm>

namespace uvobase {

using namespace pantil;

namespace {
constexpr Integer kHelpContext = 7201;
}  // namespace

TfrmRepository::TfrmRepository(TComponent* AOwner) : TForm(AOwner) {
  SetCaption(u"翻译资源库");
  SetClientWidth(632);
  SetClientHeight(446);
  SetColor(clBtnFace);
  F = new TRepositoryFrame(this);
  F->SetName(u"F");
  F->SetAlign(alClient);
  F->SetHelpContext(kHelpContext);
  OnCreate = TNotifyEvent(this, &TfrmRepository::FormCreate);
  OnHide = TNotifyEvent(this, &TfrmRepository::FormHide);
  OnResize = TNotifyEvent(this, &TfrmRepository::FormResize);
  OnShow = TNotifyEvent(this, &TfrmRepository::FormShow);
}

TfrmRepository::~TfrmRepository() {
  // The frame is still alive here, since owned components go only with the base class.
  FormDestroy(this);
}

void TfrmRepository::FormCreate(TObject*) {
  SetHelpContext(kHelpContext);
  SetHelpFile(Application->HelpFile());
  F->FrameCreate(this);
  // Widens the window if the exit button would be cut off.
  SetClientWidth(std::max(ClientWidth(), F->ExitButton->Left() + F->ExitButton->Width()));
}

void TfrmRepository::FormDestroy(TObject*) {
  F->FrameDestroy(this);
}

void TfrmRepository::FormHide(TObject*) {
  F->FrameHide(this);
}

void TfrmRepository::FormResize(TObject*) {
  F->FrameResize(this);
}

void TfrmRepository::FormShow(TObject*) {
  F->FrameShow(this);
}

void TfrmRepository::Open(const String& FileName) {
  F->SetFileName(FileName);
  F->Open();
}

void TfrmRepository::UpdateStatusBar(Integer ARow) {
  F->UpdateStatusBar(ARow);
}

}  // namespace uvobase
