/*
 * Puts the repository frame into a dockable window and makes that window known to the host's
 * desktop manager. The form does little itself: its event methods pass each event on to the frame
 * F. Initialize registers the form class, CreateRepositoryForm makes the single window and
 * publishes its variable, and Finalize takes everything back.
 */
#include "translation/ide/uvorepositoryform.h"

#include <utility>

namespace uvohost {

namespace {

const String kDeskSection = u"UVOTranslationForm";
const String kInstanceName = u"RepositoryForm";
const String kFieldName = u"TRepositoryForm";

}  // namespace

pantil::TCustomForm* RepositoryForm = nullptr;

TTRepositoryForm::TTRepositoryForm(TComponent* AOwner) : TDockableForm(AOwner) {
  SetCaption(u"翻译资源库");
  SetWidth(695);
  SetHeight(672);
  F = new uvobase::TRepositoryFrame(this);
  F->SetName(u"F");
  F->SetParent(this);
  F->SetAlign(pantil::alClient);
  // Attached only after F exists, because each of these handlers calls into it.
  OnCreate = TNotifyEvent(this, &TTRepositoryForm::FormCreate);
  OnResize = TNotifyEvent(this, &TTRepositoryForm::FormResize);
  OnShow = TNotifyEvent(this, &TTRepositoryForm::FormShow);
  OnHide = TNotifyEvent(this, &TTRepositoryForm::FormHide);
}

TTRepositoryForm::~TTRepositoryForm() {
  // Called directly while F is still alive; the base destructor, which frees the owned components,
  // runs only after this body.
  FormDestroy(this);
  // Cleared only if it points to this window's frame, so a pointer to another frame survives.
  if (uvobase::RepositoryFrame == F) uvobase::RepositoryFrame = nullptr;
}

void TTRepositoryForm::FormCreate(TObject* Sender) {
  TDockableForm::FormCreate(Sender);
  F->FrameCreate(this);
}

void TTRepositoryForm::FormDestroy(TObject* Sender) {
  TDockableForm::FormDestroy(Sender);
  F->FrameDestroy(this);
}

void TTRepositoryForm::FormResize(TObject*) {
  F->FrameResize(this);
}

void TTRepositoryForm::FormShow(TObject*) {
  F->FrameShow(this);
}

void TTRepositoryForm::FormHide(TObject*) {
  F->FrameHide(this);
}

void CreateRepositoryForm() {
  if (RepositoryForm != nullptr) return;
  auto* form = pantil::CreateForm<TTRepositoryForm>(pantil::Application);
  RepositoryForm = form;
  uvobase::RepositoryFrame = form->F;
  try {
    // If the registration throws, the window is deleted, its destructor clears the frame global,
    // and the null variable lets a later call try again.
    hostkit::RegisterFieldAddress(kFieldName, &RepositoryForm);
  } catch (...) {
    delete form;
    RepositoryForm = nullptr;
    throw;
  }
}

void actnOpenTRepository(TObject*) {
  if (RepositoryForm != nullptr) hostkit::FocusWindow(RepositoryForm);
}

namespace uvorepositoryform {

void Initialize() {
  hostkit::RegisterDesktopFormClass<TTRepositoryForm>(kDeskSection, kInstanceName);
  hostkit::RegisterDefaultForm(kDeskSection);
}

void Finalize() {
  hostkit::UnregisterDefaultForm(kDeskSection);
  // The window and the desktop manager's hold on its class and variable go
  // with the package's code.
  delete std::exchange(RepositoryForm, nullptr);
  // Comes after the deletion above, which sets RepositoryForm to null before the destructor runs,
  // so code reached from there no longer finds the window.
  hostkit::UnregisterFieldAddress(kFieldName);
  hostkit::UnregisterDesktopFormClass(kDeskSection);
}

}  // namespace uvorepositoryform

}  // namespace uvohost
