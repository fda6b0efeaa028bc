// The list selection: shows a source text and lets the user pick one string
// of a list. Nothing in the package opens it; the class and its singleton
// are part of what the package offers.
#pragma once

#include <memory>

#include "platform/pantil/forms.h"
#include "platform/pantil/stdctrls.h"
#include "platform/rtl/stringlist.h"
#include "platform/win/windows.h"

namespace uvobase {

using namespace rtl;

// "选择", 282 x 338 pixels, sizeable down to 250 x 300, only the system menu,
// centred on the screen.
class TfrmList : public pantil::TForm {
 public:
  explicit TfrmList(TComponent* AOwner);

  pantil::TLabel* lblOrigText;
  // Read-only, in the button-face colour.
  pantil::TEdit* ebOrigText;
  pantil::TLabel* lblXlatText;
  // Sorted.
  pantil::TListBox* lbItems;
  pantil::TButton* btnOK;
  pantil::TButton* btnCancel;

  // The labels name the languages ("语言文字： %s"), the box shows OrigText
  // and the list takes List's strings (none for a null List).
  void SetData(const String& OrigText, win::LCID OrigLCID, win::LCID XlatLCID, const TStringList* List);
  // The chosen entry; empty when none is chosen.
  String GetData() const;

  // A list with entries starts with the first chosen and the focus.
  void FormShow(TObject* Sender);
};

// The singleton; created without owner by the first frmList() and freed at
// unit shutdown.
extern std::unique_ptr<TfrmList> AfrmList;
TfrmList* frmList();

namespace uvolistselection {
// Shutdown frees AfrmList.
void Finalize();
}  // namespace uvolistselection

}  // namespace uvobase
