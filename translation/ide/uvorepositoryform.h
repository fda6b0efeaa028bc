// The translation repository as a dockable tool window of the host, kept in
// the host's desktops; one window per package, made when the native
// personality starts.
#pragma once

#include "platform/hostkit/ide/desktop.h"
#include "translation/manager/uvorepositoryframe.h"

namespace uvohost {

using namespace rtl;

class TTRepositoryForm : public hostkit::TDockableForm {
 public:
  explicit TTRepositoryForm(TComponent* AOwner);
  // Runs FormDestroy: the frame saves its place and the repository while it
  // is still there.
  ~TTRepositoryForm() override;

  void FormCreate(TObject* Sender);
  void FormDestroy(TObject* Sender);
  void FormResize(TObject* Sender);
  void FormShow(TObject* Sender);
  void FormHide(TObject* Sender);

  uvobase::TRepositoryFrame* F;
};

// The window; none until CreateRepositoryForm made it.
extern pantil::TCustomForm* RepositoryForm;

// Makes the window once, points the repository frame global at its frame
// and registers the window variable with the desktop manager.
void CreateRepositoryForm();
// Brings the window to the front with the focus; nothing before it exists.
void actnOpenTRepository(TObject* Sender);

namespace uvorepositoryform {
void Initialize();
void Finalize();
}  // namespace uvorepositoryform

}  // namespace uvohost
