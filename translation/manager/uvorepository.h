// The stand-alone repository window: the repository editor frame in a
// window of its own, outside the host.
#pragma once

#include "platform/pantil/forms.h"
#include "translation/manager/uvorepositoryframe.h"

namespace uvobase {

class TfrmRepository : public pantil::TForm {
 public:
  // Builds the frame F; the form's events hand over to the frame's
  // handlers.
  explicit TfrmRepository(TComponent* AOwner);
  // Runs FormDestroy: a form's own clean-up runs before the form is gone.
  ~TfrmRepository() override;

  // The frame is created with the form, so it may name the window's width.
  void FormCreate(TObject* Sender);
  void FormDestroy(TObject* Sender);
  void FormHide(TObject* Sender);
  void FormResize(TObject* Sender);
  void FormShow(TObject* Sender);

  // Names the repository after FileName (a missing file empties it) and
  // loads it.
  void Open(const String& FileName);
  void UpdateStatusBar(Integer ARow);

  TRepositoryFrame* F;
};

}  // namespace uvobase
