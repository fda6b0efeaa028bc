// The dialog that asks for a localized project's root directory when the
// resource-DLL project of one of its languages cannot be found where the
// stored root directory or the project's own folder says it is.
#pragma once

#include "platform/pantil/forms.h"
#include "platform/pantil/stdctrls.h"

namespace uvohost {

using namespace rtl;

// 405 by 189 pixels, fixed border, centred on the screen. The user sees the
// project in ebProject and types or picks its root directory in ebRootDir.
class TfrmSetRootDirectory : public pantil::TForm {
 public:
  explicit TfrmSetRootDirectory(TComponent* AOwner);

  pantil::TLabel* Label1;
  pantil::TLabel* Label2;
  pantil::TEdit* ebProject;
  pantil::TLabel* Label3;
  pantil::TEdit* ebRootDir;
  pantil::TButton* Button1;
  pantil::TButton* btnOk;
  pantil::TButton* btnCancel;

  // The folder chooser; a chosen folder goes into ebRootDir.
  void Button1Click(TObject* Sender);
};

}  // namespace uvohost
