// The dialog that adds a to-do item (to the active module or the project's
// to-do file) and edits one: text, priority, owner, category and, when
// editing, the checked state. It remembers the last confirmed values for the
// next add.
#pragma once

#include "platform/pantil/comctrls_updown.h"
#include "platform/pantil/forms.h"
#include "platform/pantil/stdctrls.h"
#include "platform/pantil/stdctrls_lists.h"
#include "platform/pantil/stdctrls_memo.h"
#include "todo/idetodomgr.h"

namespace tasknotes {

class TAddToDoItemForm : public pantil::TForm {
 public:
  explicit TAddToDoItemForm(rtl::TComponent* AOwner);

  // A new comment body from the confirmed values; empty when cancelled.
  String Add();
  // Writes the confirmed values into Item, one change after another; false
  // without an item or when cancelled.
  bool Edit(const ComPtr<hostkit::IWJEToDoItem>& Item);

  pantil::TMemo* Memo;
  pantil::TEdit* PriorityEdit;
  pantil::TUpDown* PriorityUpDown;
  pantil::TComboBox* cbOwner;
  pantil::TComboBox* cbCategory;
  pantil::TCheckBox* CheckedBox;
  pantil::TButton* OKButton;
  pantil::TButton* CancelButton;
  pantil::TButton* HelpButton;

  String FLastText;
  String FLastOwner;
  String FLastCategory;
  Integer FLastPriority = 0;

 private:
  void OKButtonClick(rtl::TObject* Sender);
  void HelpButtonClick(rtl::TObject* Sender);
  // Escape in the memo cancels the dialog, as it does elsewhere in it.
  void MemoKeyPress(rtl::TObject* Sender, rtl::Char& Key);
  void FormShow(rtl::TObject* Sender);
  void Fill(const String& Text, Integer Priority, const String& Owner, const String& Category);

  // The item being edited; null while adding.
  TSourceToDoItem* editItem_ = nullptr;
};

// The dialog shared by every add and edit; made on first use.
TAddToDoItemForm& AddToDoItemForm();

void InitializeIDEToDoAddDlg();
void FinalizeIDEToDoAddDlg();

}  // namespace tasknotes
