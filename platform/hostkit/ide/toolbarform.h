// The host's toolbar form: a package's never-shown form that holds its
// actions and its toolbars. The host turns the toolbars into host toolbars
// the user may customise, and asks the form through eight operations which
// actions to offer, which control stands for an action, and tells it when a
// toolbar was loaded or rebuilt and before and after it saves a layout.
#pragma once

#include <memory>
#include <vector>

#include "platform/pantil/actnlist.h"
#include "platform/pantil/comctrls_toolbar.h"
#include "platform/pantil/forms.h"
#include "platform/rtl/stringlist.h"

namespace hostkit {

using rtl::Integer;
using rtl::String;

class TIDEToolbarForm : public pantil::TForm {
 public:
  explicit TIDEToolbarForm(rtl::TComponent* AOwner);
  ~TIDEToolbarForm() override;

  // What the host keeps of a control of a toolbar while it saves a layout.
  class TComboData : public rtl::TObject {
   public:
    explicit TComboData(pantil::TControl* Control);
    String Name;
    String ActionName;
    Integer Width;
  };

  pantil::TActionList* ActionList;
  // The categories of the actions offered for customising toolbars, in
  // the order the actions first name them (FormCreate fills it).
  rtl::TStringList& Categories() { return categories_; }

  // The eight operations, in the host's slot order.
  virtual bool CanAddAction(pantil::TBasicAction*) { return true; }
  // Control, left none, becomes a tool button of the action.
  virtual void CreateButton(pantil::TWinControl*, pantil::TControl*&, pantil::TBasicAction*) {}
  // The class name of the view frame the toolbars belong to; empty: none.
  virtual String GetRootViewFrameType() { return String(); }
  virtual void ToolbarLoaded(pantil::TWinControl*) {}
  // May put a new control on ToolBar in Control's place; answers Control.
  virtual pantil::TControl* CreateToolbarControl(pantil::TToolBar*, pantil::TControl* Control) { return Control; }
  virtual void BeforeSave(pantil::TWinControl*) {}
  virtual void AfterSave(pantil::TWinControl*) {}
  virtual void Setup() {}

  void FormCreate();
  void FormDestroy() {}

  // Hands Toolbar to the host: the host makes its own toolbar of that name
  // (CopyToolbar) and answers it.
  pantil::TToolBar* AddToolbar(pantil::TToolBar* Toolbar);
  // A host toolbar owned by Owner made from Toolbar's buttons: each action's
  // control from CreateButton where it makes one, else a tool button.
  pantil::TToolBar* CopyToolbar(rtl::TComponent* Owner, const pantil::TToolBar& Toolbar);

 private:
  rtl::TStringList categories_;
};

// The host's toolbars made from toolbar forms, by name (letter case
// ignored); none.
pantil::TToolBar* FindIDEToolbar(const String& Name);
// The actions the host offers for customising: the form's that it accepts.
std::vector<pantil::TBasicAction*> CustomizableActions(TIDEToolbarForm& Form);
// The host rebuilds a toolbar of the form (after the user customised it):
// each control other than a button that the form puts a new one on the bar
// for goes.
void RebuildIDEToolbar(TIDEToolbarForm& Form, pantil::TToolBar& Toolbar);
// The host saves the layouts of Container's toolbars, and loads them.
void SaveToolbarLayout(TIDEToolbarForm& Form, pantil::TWinControl& Container);
void LoadToolbarLayout(TIDEToolbarForm& Form, pantil::TWinControl& Container);

}  // namespace hostkit
