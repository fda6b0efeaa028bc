// The input query: asks for one value, typed into a text box or chosen from
// a list, shown in the grid font of a given language.
#pragma once

#include "platform/pantil/forms.h"
#include "platform/pantil/stdctrls.h"
#include "platform/rtl/stringlist.h"
#include "platform/win/windows.h"
#include "translation/manager/uvocontrols.h"

namespace uvobase {

using namespace rtl;

// Laid out in dialog units of its font when created: the prompt, the input
// boxes (both hidden) one over the other, OK and Cancel below. Named and
// first captioned "frmUvoInputQuery"; dialog border with only the system
// menu, centred on the screen, key preview on.
class TfrmUVOInputQuery : public pantil::TForm {
 public:
  explicit TfrmUVOInputQuery(TComponent* AOwner);

  // Focus control: Edit.
  pantil::TLabel* Prompt;
  // A drop-down list of at most 255 characters.
  pantil::TComboBox* Combo;
  pantil::TEdit* Edit;
  pantil::TButton* ButtonOk;
  pantil::TButton* ButtonCancel;

  // The form grows by what Edit's font added to its height, the buttons
  // move down by it, and the visible input box takes the focus with its
  // text selected.
  void FormShow(TObject* Sender);
  // Within an input box Return closes with OK and Escape with Cancel;
  // elsewhere the keys do what the focused control does with them.
  void FormKeyDown(TObject* Sender, Word& Key, pantil::TShiftState Shift);
  void InputEnter(TObject* Sender);
  void InputExit(TObject* Sender);

 private:
  // The focus is in Edit or Combo.
  bool FInEdit = false;
  // The input box's height as laid out at creation.
  Integer FOrigEditHeight = 0;
};

// Asks for Value in a new dialog captioned "<ACaption> - <ASubCaption>" with
// APrompt: etEditor types it into the text box, etComboBox chooses it from
// List (the entry equal to Value, else the first); other kinds show no input
// box. Both boxes take the grid font of ALCID. After OK, Value becomes the
// text box's text for etEditor and the list's otherwise, and the result is
// true; otherwise Value stays.
bool UVOInputQuery(const String& ACaption, const String& ASubCaption, const String& APrompt, String& Value,
                   TEditType AEditType, const TStrings* List, win::LCID ALCID);

}  // namespace uvobase
