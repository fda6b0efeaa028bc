// The host's remove-from-project dialog: the files of a project in a list
// the user selects from, the active module's file selected at the start.
#pragma once

#include "platform/hostkit/core/projects.h"
#include "platform/pantil/forms.h"
#include "platform/pantil/stdctrls.h"
#include "platform/pantil/stdctrls_lists.h"

namespace hostkit {

class TRemoveModulesDlg : public pantil::TForm {
 public:
  // Lists the modules of Project's group-project face (nothing for a
  // project without one) and selects ActiveModule's line.
  TRemoveModulesDlg(rtl::TComponent* AOwner, const ComPtr<ICustomProject>& Project, const String& ActiveModule);

  // The file names, in the project's order; several may be selected.
  pantil::TListBox* FileList;
  pantil::TButton* OKButton;
  pantil::TButton* CancelButton;
};

}  // namespace hostkit
