// What the batch option dialogs (add to the repository, get from the
// repository, change status) share: a dialog border with only the system
// menu, centred on the screen; OK and Cancel; check boxes and radio groups
// bound to the fields of one property set of UVOINTOptionProps, so the dialog
// holds no option state of its own; and the comment block, whose text is the
// registry value "CommentString" of the set's key. The set is reloaded when
// the dialog is built, so a cancelled run leaves no trace, and written (with
// the comment text) when a dialog closed with OK is freed.
#pragma once

#include <initializer_list>

#include "platform/hostkit/core/propctrls.h"
#include "platform/pantil/extctrls.h"
#include "platform/pantil/forms.h"
#include "platform/pantil/stdctrls.h"

namespace uvobase {

using namespace rtl;
using hostkit::TPropCheckBox;
using hostkit::TPropRadioGroup;
using hostkit::TRegistryPropSet;
using pantil::TButton;
using pantil::TEdit;
using pantil::TGroupBox;
using pantil::TPanel;
using pantil::TRadioButton;
using pantil::TRect;
using pantil::TWinControl;

// The texts every batch option dialog shows.
inline const String sUVOOptionsDlgOK = u"确定";
inline const String sUVOOptionsDlgCancel = u"取消";
inline const String sUVOOptionsDlgComment = u"注释(&M)";

class TUVOOptionsDlg : public pantil::TForm {
 public:
  // After OK: the set and "CommentString" are written. A failure goes to
  // the application's error display, as the dialog is already going.
  ~TUVOOptionsDlg() override;

  // A run that does not end with OK puts the option set back to what the
  // registry holds, so a cancelled choice never reaches a later batch.
  pantil::TModalResult ShowModal() override;

  TButton* btnOK = nullptr;
  TButton* btnCancel = nullptr;

 protected:
  // A dialog of the given client size bound to PropSet (a set of
  // UVOINTOptionProps).
  TUVOOptionsDlg(TComponent* AOwner, TRegistryPropSet* PropSet, const String& ACaption, Integer AClientWidth,
                 Integer AClientHeight);

  TRegistryPropSet* PropSet() const { return FPropSet; }

  // Controls, each placed in Parent at Bounds and named Name; the derived
  // dialog makes them in its component order.
  TGroupBox* AddGroupBox(TWinControl* Parent, const String& Name, const String& ACaption, const TRect& Bounds);
  TPanel* AddPanel(TWinControl* Parent, const String& Name, const TRect& Bounds);
  // Bound to the field of the value ValueName.
  TPropCheckBox* AddCheckBox(TWinControl* Parent, const String& Name, const String& ACaption, const String& ValueName,
                             const TRect& Bounds);
  // One check box bound to the field of each status that selects items, in
  // one column of boxes Width wide inside Group, in the order given.
  struct TStatusBox {
    TPropCheckBox*& Box;
    const char16_t* Name;
    const String& Caption;
    const char16_t* ValueName;
  };
  void AddStatusBoxes(TWinControl* Group, Integer Width, std::initializer_list<TStatusBox> Boxes);
  // Item i stands for the field's value number i.
  TPropRadioGroup* AddRadioGroup(TWinControl* Parent, const String& Name, const String& ACaption,
                                 const String& ValueName, std::initializer_list<String> Items, const TRect& Bounds);

  // The comment block at Bounds in Parent: the check box pcbComment (field
  // "Comment") over the panel pnlComment with the two radio buttons for
  // "CommentAction" (the first one stands for true and starts selected) and
  // the text box iewCommentString.
  struct TCommentBlock {
    TPropCheckBox* Check;
    TPanel* Panel;
    TRadioButton* First;
    TRadioButton* Second;
    TEdit* Text;
  };
  TCommentBlock AddCommentBlock(TWinControl* Parent, const TRect& Bounds, const String& FirstName,
                                const String& FirstCaption, const String& SecondName, const String& SecondCaption);
  // btnOK and btnCancel at the bottom right.
  void AddButtons();

  // Once the controls exist: the set reloads its values, the comment text
  // is read, the comment block's controls follow "Comment", and the second
  // comment button is selected when "CommentAction" is false.
  void LoadOptions();

 private:
  // The set's field "CommentAction".
  hostkit::TBooleanPropField& CommentAction() const;
  void CommentClick(TObject* Sender);
  void CommentActionClick(TObject* Sender);
  void SaveOptions();

  TRegistryPropSet* FPropSet;
  TCommentBlock FComment{};
};

}  // namespace uvobase
