// The filter dialog: which categories, owners or item kinds the list shows.
#pragma once

#include "platform/pantil/checklst.h"
#include "platform/pantil/forms.h"
#include "platform/pantil/stdctrls.h"
#include "todo/idetodolist.h"

namespace tasknotes {

class TToDoFilterDlg : public pantil::TForm {
 public:
  explicit TToDoFilterDlg(rtl::TComponent* AOwner);

  // Shows the names of the categories (0), owners (1) or kinds (2) that are
  // hidden or have shown items, checked unless hidden; on OK the unchecked
  // ones are hidden and the list collated again.
  void EditFilter(Integer FilterType);

  pantil::TLabel* Label1;
  pantil::TCheckListBox* CheckList;
  pantil::TButton* btnAdd;
  pantil::TButton* btnOK;
  pantil::TButton* btnCancel;
  pantil::TButton* btnShowAll;
  pantil::TButton* btnHelp;

 private:
  void btnShowAllClick(rtl::TObject* Sender);
  // Asks for a new name and adds it, hidden, to the table and the list.
  void btnAddClick(rtl::TObject* Sender);
  void btnHelpClick(rtl::TObject* Sender);
  // Adding is offered only while the list is empty; showing all while it
  // is not.
  void UpdateButtons(rtl::TObject* Sender);

  TToDoFilterList* FFilterList = nullptr;
  Integer FFilterType = 0;
};

}  // namespace tasknotes
