/*
 * Copies a form's toolbars into host toolbars and calls the form's virtual operations while
 * toolbars are built, rebuilt, saved and loaded. AddToolbar makes its copies under one shared
 * owner, which is created on first use and is where FindIDEToolbar later looks. The copies use the
 * form's own action objects rather than duplicates of them.
 */
#include "platform/hostkit/ide/toolbarform.h"

#include "platform/rtl/sysutils.h"

namespace hostkit {

namespace {

// Owns the host's toolbars while the class library runs.
class TIDEToolbars final : public rtl::TComponent {
 public:
  using rtl::TComponent::TComponent;
  ~TIDEToolbars() override;
};

TIDEToolbars*& Toolbars() {
  static TIDEToolbars* toolbars = nullptr;
  return toolbars;
}

// Application owns this object and destroys it with itself. Clearing the pointer keeps
// FindIDEToolbar off a dead owner and lets ToolbarsOwner make a new one.
TIDEToolbars::~TIDEToolbars() {
  if (Toolbars() == this) Toolbars() = nullptr;
}

TIDEToolbars& ToolbarsOwner() {
  if (!Toolbars()) Toolbars() = new TIDEToolbars(pantil::Application);
  return *Toolbars();
}

// The toolbars of Container: itself, or its children.
std::vector<pantil::TWinControl*> ToolbarsIn(pantil::TWinControl& Container) {
  // A toolbar counts as itself and its children are not searched; otherwise only direct children
  // are looked at.
  if (dynamic_cast<pantil::TToolBar*>(&Container)) return {&Container};
  std::vector<pantil::TWinControl*> toolbars;
  for (Integer i = 0; i < Container.ControlCount(); ++i)
    if (auto* toolbar = dynamic_cast<pantil::TToolBar*>(Container.Controls(i))) toolbars.push_back(toolbar);
  return toolbars;
}

}  // namespace

TIDEToolbarForm::TComboData::TComboData(pantil::TControl* Control)
    : Name(Control->Name()),
      ActionName(Control->Action() ? Control->Action()->Name() : String()),
      Width(Control->Width()) {}

TIDEToolbarForm::TIDEToolbarForm(rtl::TComponent* AOwner)
    : pantil::TForm(AOwner), ActionList(new pantil::TActionList(this)) {
  ActionList->SetName(u"ActionList");
}

TIDEToolbarForm::~TIDEToolbarForm() = default;

void TIDEToolbarForm::FormCreate() {
  for (Integer i = 0; i < ActionList->ActionCount(); ++i) {
    const String& category = ActionList->Actions(i)->Category();
    // The check keeps a category once, at its first place: File, Edit, File gives File, Edit.
    if (!category.empty() && categories_.IndexOf(category) < 0) categories_.Add(category);
  }
}

pantil::TToolBar* TIDEToolbarForm::AddToolbar(pantil::TToolBar* Toolbar) {
  return CopyToolbar(&ToolbarsOwner(), *Toolbar);
}

pantil::TToolBar* TIDEToolbarForm::CopyToolbar(rtl::TComponent* Owner, const pantil::TToolBar& Toolbar) {
  auto* hosted = new pantil::TToolBar(Owner);
  hosted->SetName(Toolbar.Name());
  hosted->SetCaption(Toolbar.Caption());
  hosted->SetButtonWidth(Toolbar.ButtonWidth());
  hosted->SetWrapable(Toolbar.Wrapable());
  hosted->SetImages(Toolbar.Images());
  for (Integer i = 0; i < Toolbar.ControlCount(); ++i) {
    pantil::TControl* source = Toolbar.Controls(i);
    const auto* button = dynamic_cast<pantil::TToolButton*>(source);
    pantil::TControl* control = nullptr;
    if (pantil::TBasicAction* action = source->Action()) {
      // CreateButton gets control by reference; if it is still null afterwards, a plain tool
      // button of the action stands in.
      CreateButton(hosted, control, action);
      if (control == nullptr) {
        auto* made = new pantil::TToolButton(hosted);
        made->SetAction(action);
        control = made;
      }
    } else if (button && (button->Style() == pantil::tbsSeparator || button->Style() == pantil::tbsDivider)) {
      auto* separator = new pantil::TToolButton(hosted);
      separator->SetStyle(button->Style());
      separator->SetWidth(button->Width());
      control = separator;
    }
    // Still null for a control with no action that is neither separator nor divider; it is left
    // out of the copy.
    if (control) control->SetParent(hosted);
  }
  return hosted;
}

pantil::TToolBar* FindIDEToolbar(const String& Name) {
  // No owner yet means no toolbar was added; asking does not create one.
  if (!Toolbars()) return nullptr;
  for (Integer i = 0; i < Toolbars()->ComponentCount(); ++i)
    if (auto* toolbar = dynamic_cast<pantil::TToolBar*>(Toolbars()->Components(i));
        toolbar && rtl::SameText(toolbar->Name(), Name))
      return toolbar;
  return nullptr;
}

std::vector<pantil::TBasicAction*> CustomizableActions(TIDEToolbarForm& Form) {
  std::vector<pantil::TBasicAction*> actions;
  for (Integer i = 0; i < Form.ActionList->ActionCount(); ++i)
    if (Form.CanAddAction(Form.ActionList->Actions(i))) actions.push_back(Form.ActionList->Actions(i));
  return actions;
}

void RebuildIDEToolbar(TIDEToolbarForm& Form, pantil::TToolBar& Toolbar) {
  std::vector<pantil::TControl*> controls;
  // The list is taken first because the loop below adds and deletes controls on the bar.
  for (Integer i = 0; i < Toolbar.ControlCount(); ++i) controls.push_back(Toolbar.Controls(i));
  for (pantil::TControl* control : controls) {
    if (dynamic_cast<pantil::TToolButton*>(control)) continue;
    const Integer before = Toolbar.ControlCount();
    // The answer is not used; the count shows whether a control was added. From 5 to 6 the old
    // control goes, at 5 it stays.
    Form.CreateToolbarControl(&Toolbar, control);
    // A new control took the old one's place on the bar.
    if (Toolbar.ControlCount() > before) delete control;
  }
}

void SaveToolbarLayout(TIDEToolbarForm& Form, pantil::TWinControl& Container) {
  Form.BeforeSave(&Container);
  Form.AfterSave(&Container);
}

void LoadToolbarLayout(TIDEToolbarForm& Form, pantil::TWinControl& Container) {
  // Called once per toolbar, whereas the saving operations get the container itself.
  for (pantil::TWinControl* toolbar : ToolbarsIn(Container)) Form.ToolbarLoaded(toolbar);
}

}  // namespace hostkit
