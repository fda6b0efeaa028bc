// The new-binding dialog: the registered binding classes in a tree under
// their categories, for the user to pick one; and TExecuteNewDataBinding,
// which runs the dialog and makes a binding of the picked class for a
// bindings list.
#pragma once

#include <functional>

#include "platform/hostkit/ide/componentdesigner.h"
#include "platform/pantil/actnlist.h"
#include "platform/pantil/comctrls_treeview.h"
#include "platform/pantil/forms.h"
#include "platform/pantil/stdctrls.h"
#include "platform/skarrow/bindcomponents.h"

namespace wirebench {

using namespace rtl;
using skarrow::TContainedBindCompClass;
using skarrow::TContainedBindComponent;
using skarrow::TCustomBindingsList;

using TAllowClassFunc = std::function<bool(TContainedBindCompClass)>;

class TNewStdDataBindingDlg : public pantil::TForm {
 public:
  explicit TNewStdDataBindingDlg(TComponent* AOwner);

  pantil::TTreeView* ActionTree;
  pantil::TButton* OKBtn;
  pantil::TButton* CancelBtn;
  pantil::TButton* HelpBtn;
  pantil::TActionList* ActionList1;
  pantil::TAction* AcceptAction;

  Integer FSortColumn = 0;
  Integer FActiveClassGroup = 0;
  ComPtr<hostkit::IDesigner> FDesigner;
  TAllowClassFunc FAllowClass;

  void SetDesigner(const ComPtr<hostkit::IDesigner>& Value);
  // The class a node carries; null for a category node.
  static TContainedBindCompClass NodeClass(const pantil::TTreeNode* Node);

 private:
  void FormShow(TObject* Sender);
  void AcceptActionUpdate(TObject* Sender);
  void ActionTreeDblClick(TObject* Sender);
  void HelpBtnClick(TObject* Sender);
};

class TExecuteNewDataBinding : public TObject {
 public:
  TExecuteNewDataBinding(TCustomBindingsList* BindingsList, ComPtr<hostkit::IDesigner> Designer)
      : FBindingsList(BindingsList), FDesigner(std::move(Designer)) {}
  // Raises SCantAddToAncestor for a list of an ancestor form. Shows the
  // dialog; on OK calls Before, makes a binding of the picked class owned by
  // the designer's root and hands it to Created with its category, then
  // calls After. True when OK was chosen.
  bool Execute(const std::function<void()>& Before,
               const std::function<void(const String& Category, TContainedBindComponent* DataBinding)>& Created,
               const TAllowClassFunc& AllowClass, const std::function<void()>& After);

  TCustomBindingsList* FBindingsList;
  ComPtr<hostkit::IDesigner> FDesigner;
};

}  // namespace wirebench
