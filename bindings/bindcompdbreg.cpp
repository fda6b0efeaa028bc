/*
 * Edits the columns of a database grid link in a collection window and registers the design-time
 * support for database links. The ways into the window meet in ShowDBGridColumnsEditor, which
 * passes the link, its columns and the property name. Inside the window, commands act on the
 * collection and reach the data set through the owner's DataSource property; a missing step on
 * that path gives null and disables what needs it. Both commands that change columns close their
 * update in a local function that runs on success and on failure. FinalizeBindCompDBReg deletes
 * the windows still open.
 */
#include "bindings/bindcompdbreg.h"

#include "bindings/bindcompdbconst.h"
#include "bindings/bindcompdbdesigners.h"
#include "bindings/bindcompmembernames.h"
#include "platform/hostkit/ide/designwindows.h"
#include "platform/pantil/classes_components.h"
#include "platform/pantil/dialogs.h"
#include "platform/skarrow/bindclasses.h"
#include "platform/skarrow/bindconsts.h"
#include "platform/skarrow/bindhooks.h"

namespace wirebench {

using skarrow::TBaseBindDBGridLink;
using skarrow::TBaseDBGridLinkColumn;
using skarrow::TBaseDBGridLinkColumns;
using skarrow::TDBGridLinkColumnsState;

// --- TBindDBGridColumnsEditor ---

TBindDBGridColumnsEditor::TBindDBGridColumnsEditor(TComponent* AOwner) : hostkit::TCollectionEditor(AOwner) {
  hostkit::SetFreeName(*this, u"BindDBGridColumnsEditor");
  SetHelpContext(16205);
  SetClientWidth(256);
  SetClientHeight(194);
  AddSeparator(true);
  ToolBar1->Buttons(ToolBar1->ButtonCount() - 1)->SetVisible(false);
  // Makes an action owned by the editor and has the base class add its controls. The callers below
  // rely on the new tool button being the last on the bar.
  const auto command = [this](const char16_t* Name, const String& Caption, const String& Hint, Integer Image,
                              void (TBindDBGridColumnsEditor::*Execute)(TObject*)) {
    auto* action = new pantil::TAction(this);
    action->SetName(Name);
    action->SetCaption(Caption);
    action->SetHint(Hint);
    action->SetImageIndex(Image);
    action->SetActionList(ActionList1);
    action->OnExecute = rtl::TNotifyEvent(this, Execute);
    AddCommandControls(action);
    return action;
  };
  AddAllFieldsCmd = command(u"AddAllFieldsCmd", sAddAllFields, sAddAllFieldsHint, 4,
                            &TBindDBGridColumnsEditor::AddAllFieldsCmdExecute);
  // Has to be read before the next command is added, as the last button is then another one.
  ToolButton7 = ToolBar1->Buttons(ToolBar1->ButtonCount() - 1);
  RestoreDefaultsCmd = command(u"RestoreDefaultsCmd", sRestoreDefaults, sRestoreDefaultsHint, 5,
                               &TBindDBGridColumnsEditor::RestoreDefaultsCmdExecute);
  ToolButton8 = ToolBar1->Buttons(ToolBar1->ButtonCount() - 1);
  AddSeparator(false);
  MoveUpCmd->SetVisible(false);
  MoveDownCmd->SetVisible(false);
}

// Null when there is no collection or it is of another class, so callers test the result before
// use.
TBaseDBGridLinkColumns* TBindDBGridColumnsEditor::Columns() const {
  return dynamic_cast<TBaseDBGridLinkColumns*>(Collection());
}

skarrow::TDataSource* TBindDBGridColumnsEditor::DataSource() const {
  // Finds the property by name through type information, so the owner's class need not be known
  // here. The property holds a scope, not the data source itself: link, then BindScopeDB1, then
  // DataSource1. An owner without such a property, or with another kind of object in it, gives
  // null.
  TPersistent* owner = Collection() ? Collection()->Owner() : nullptr;
  const pantil::TClassInfo* info = owner ? pantil::GetClassInfo(*owner) : nullptr;
  const pantil::TPropInfo* prop = info ? pantil::GetPropInfo(*info, "DataSource") : nullptr;
  if (!prop || prop->Kind != pantil::tkClass || !prop->GetObject) return nullptr;
  auto* scope = dynamic_cast<skarrow::TCustomBindScopeDB*>(prop->GetObject(*owner));
  return scope ? scope->DataSource() : nullptr;
}

bool TBindDBGridColumnsEditor::CanAdd(Integer Index) {
  const TBaseDBGridLinkColumns* columns = Columns();
  // Single columns can be added only once the set is customized; in the other state the add
  // command is refused even if the base class would allow it.
  return hostkit::TCollectionEditor::CanAdd(Index) && columns &&
         columns->State() == TDBGridLinkColumnsState::Customized;
}

bool TBindDBGridColumnsEditor::DragOverRow(pantil::TListItem* Target) {
  if (!hostkit::TCollectionEditor::DragOverRow(Target)) return false;
  const TBaseDBGridLinkColumns* columns = Columns();
  if (!columns) return false;
  // The parent field of the first dragged column that has a field; the
  // others and the row dropped on must agree with it.
  bool found = false;
  // Null is a valid parent, that of a top-level field, so found and not this pointer records
  // whether a field was seen. Dragging City and Street, both under Address, passes; adding a
  // top-level Name to the drag is refused.
  const skarrow::TField* parent = nullptr;
  for (const Integer row : SelectedRows()) {
    const skarrow::TField* field = columns->Items(row)->Field();
    if (!field) continue;
    if (!found) {
      found = true;
      parent = field->ParentField();
    } else if (field->ParentField() != parent) {
      return false;
    }
  }
  // Without a target row or any dragged field there is no parent to compare, and the base class's
  // consent stands.
  if (!Target || !found) return true;
  const skarrow::TField* field = columns->Items(Target->Index())->Field();
  return !field || field->ParentField() == parent;
}

void TBindDBGridColumnsEditor::CommandsUpdate() {
  hostkit::TCollectionEditor::CommandsUpdate();
  const skarrow::TDataSource* source = DataSource();
  const skarrow::TDataSet* dataSet = source ? source->DataSet() : nullptr;
  // Adding all fields does not need customized columns, unlike CanAdd, since it can rebuild the
  // set from any state.
  AddAllFieldsCmd->SetEnabled(dataSet && dataSet->FieldCount() > 0);
  const TBaseDBGridLinkColumns* columns = Columns();
  RestoreDefaultsCmd->SetEnabled(columns && columns->State() == TDBGridLinkColumnsState::Customized);
}

void TBindDBGridColumnsEditor::AddAllFieldsCmdExecute(TObject*) {
  TBaseDBGridLinkColumns* columns = Columns();
  if (!columns) return;
  // Yes is preset, so an empty or uncustomized set is rebuilt without a question. Three customized
  // columns bring up the dialog; three default ones do not.
  pantil::TModalResult answer = pantil::mrYes;
  if (columns->Count() > 0 && columns->State() == TDBGridLinkColumnsState::Customized)
    answer = pantil::MessageDlg(sDeleteExistingColumns, pantil::mtConfirmation,
                                {pantil::mbYes, pantil::mbNo, pantil::mbCancel}, 0);
  // A cancelled question changed nothing, so the design stays unmodified.
  const auto finish = [this, answer] {
    // Pairs with LockState below and runs once on either path. After an exception the design is
    // marked modified too, because some columns may already have changed.
    UnlockState();
    UpdateListbox();
    SetSelection();
    if (answer != pantil::mrCancel && Designer()) Designer()->Modified();
  };
  LockState();
  try {
    if (answer == pantil::mrYes) {
      // Replaces the whole set, whereas the No branch below leaves existing columns in place.
      columns->RebuildColumns();
    } else if (answer == pantil::mrNo) {
      // Each pass appends one column: three columns and a field count of five end as eight.
      // Without a data set nothing is added.
      const skarrow::TDataSource* source = DataSource();
      if (const skarrow::TDataSet* dataSet = source ? source->DataSet() : nullptr) {
        columns->BeginUpdate();
        try {
          for (Integer i = 0; i < dataSet->FieldCount(); ++i)
            columns->AddColumn()->FieldName = dataSet->FieldList(i).FullName();
        } catch (...) {
          // Ends the update before the error travels on, so the outer handler refreshes the list
          // with the collection no longer in update.
          columns->EndUpdate();
          throw;
        }
        columns->EndUpdate();
      }
    }
  } catch (...) {
    finish();
    throw;
  }
  finish();
}

void TBindDBGridColumnsEditor::RestoreDefaultsCmdExecute(TObject*) {
  TBaseDBGridLinkColumns* columns = Columns();
  if (!columns) return;
  // Bound to the collection fetched above, so the same object that began the update also ends it.
  const auto finish = [this, columns] {
    columns->EndUpdate();
    UpdateListbox();
    if (Designer()) Designer()->Modified();
  };
  columns->BeginUpdate();
  try {
    // Touches the selected rows only; the other columns keep their settings.
    for (const Integer row : SelectedRows()) columns->Items(row)->RestoreDefaults();
  } catch (...) {
    finish();
    throw;
  }
  finish();
}

hostkit::TCollectionEditor* ShowDBGridColumnsEditor(const ComPtr<hostkit::IDesigner>& Designer, TComponent* Component,
                                                    TBaseDBGridLinkColumns* Columns, const String& PropertyName) {
  return hostkit::ShowCollectionEditorClass(Designer, hostkit::CollectionEditorClassOf<TBindDBGridColumnsEditor>(),
                                            Component, Columns, PropertyName,
                                            {hostkit::coAdd, hostkit::coDelete, hostkit::coMove});
}

// --- TBindDBGridLinkColumnsProperty ---

hostkit::TPropertyAttributes TBindDBGridLinkColumnsProperty::GetAttributes() {
  // The value cannot be typed in; the dialog opened by Edit is the way to change it.
  return hostkit::paDialog | hostkit::paReadOnly;
}

void TBindDBGridLinkColumnsProperty::Edit(bool) {
  ShowDBGridColumnsEditor(DesignerRef(), dynamic_cast<TComponent*>(GetComponent(0)),
                          dynamic_cast<TBaseDBGridLinkColumns*>(GetObjectValue()), GetName());
}

// --- TBindDBGridColumnsSelectionEditor ---

TBaseBindDBGridLink* TBindDBGridColumnsSelectionEditor::GridLink() {
  if (searched_) return FGridLink;
  // Set before the search, so a search that finds nothing is not repeated either. GetVerbCount and
  // ExecuteVerb thus work from one answer for the life of this editor.
  searched_ = true;
  const std::vector<TPersistent*> selection = Designer()->GetSelections();
  // Only the first selected object counts, and it must be a component; the rest of the selection
  // is ignored.
  auto* control = selection.empty() ? nullptr : dynamic_cast<TComponent*>(selection.front());
  if (!control) return nullptr;
  std::vector<String> names;
  Designer()->GetComponentNames(skarrow::BindClassOf<TBaseBindDBGridLink>(),
                                [&names](const String& Name) { names.push_back(Name); });
  for (const String& name : names) {
    auto* link = dynamic_cast<TBaseBindDBGridLink*>(Designer()->GetComponent(name));
    // The link is found from the control's side: the first one whose control is the selected
    // component wins, even if others point at it too.
    if (link && link->ControlComponent() == control) return FGridLink = link;
  }
  return nullptr;
}

Integer TBindDBGridColumnsSelectionEditor::GetVerbCount() {
  return GridLink() ? 1 : 0;
}

String TBindDBGridColumnsSelectionEditor::GetVerb(Integer) {
  return sColumnsEditorVerb;
}

void TBindDBGridColumnsSelectionEditor::ExecuteVerb(Integer) {
  // The index is ignored because at most one verb is offered.
  if (TBaseBindDBGridLink* link = GridLink()) {
    ComPtr<hostkit::IDesigner> designer(Designer());
    ShowDBGridColumnsEditor(designer, link, &link->Columns(), u"Columns");
  }
}

// --- TBindDBGridLinkEditor ---

std::vector<TBindCompExpressionEditor::TOwnVerb> TBindDBGridLinkEditor::OwnVerbs() {
  auto* link = dynamic_cast<TBaseBindDBGridLink*>(Component());
  // The verb runs after this method has returned, so it captures its own reference to the
  // designer.
  const ComPtr<hostkit::IDesigner> designer(Designer());
  return {{sColumnsEditorVerb,
           [link, designer] { ShowDBGridColumnsEditor(designer, link, &link->Columns(), u"Columns"); }}};
}

void FinalizeBindCompDBReg() {
  // Fetches the list of open editors anew after each deletion, so no pointer from an earlier list
  // is used once a window is gone. Editors of other collections are left open.
  const auto columnsEditor = [] {
    for (hostkit::TCollectionEditor* window : hostkit::OpenCollectionEditors())
      if (auto* editor = dynamic_cast<TBindDBGridColumnsEditor*>(window)) return editor;
    return static_cast<TBindDBGridColumnsEditor*>(nullptr);
  };
  while (TBindDBGridColumnsEditor* editor = columnsEditor()) delete editor;
}

// --- Register ---

namespace bindcompdbreg {

void Register() {
  skarrow::PublishBindDBClasses();
  pantil::RegisterComponents(skarrow::SBindingComponentsCategory, {skarrow::BindClassOf<skarrow::TBindScopeDB>()});
  hostkit::RegisterComponentEditor(skarrow::BindClassOf<skarrow::TBaseBindDBFieldLink>(),
                                   hostkit::ComponentEditorClassOf<TBindCompExpressionEditor>());
  hostkit::RegisterComponentEditor(skarrow::BindClassOf<TBaseBindDBGridLink>(),
                                   hostkit::ComponentEditorClassOf<TBindCompExpressionEditor>());
  // Limited to the property called FieldName; the link's other string properties are not affected.
  // Grid columns get the same editor below, so a change to it shows in both places.
  hostkit::RegisterPropertyEditor("string", skarrow::BindClassOf<skarrow::TBaseBindDBFieldLink>(), u"FieldName",
                                  hostkit::PropertyEditorClassOf<TFieldNamePropertyEditor>());
  // Field links and grid links need separate designers, as each one casts to its own link class
  // and raises on the other.
  skarrow::RegisterBindCompDesigner(skarrow::BindClassOf<skarrow::TBaseBindDBFieldLink>(),
                                    ComPtr<IBindCompDesigner>(new TBindDBFieldLinkDesigner));
  skarrow::RegisterBindCompDesigner(skarrow::BindClassOf<TBaseBindDBGridLink>(),
                                    ComPtr<IBindCompDesigner>(new TBindDBGridLinkDesigner));
  hostkit::RegisterPropertyEditor("TBaseDBGridLinkColumns", skarrow::BindClassOf<TBaseBindDBGridLink>(), String(),
                                  hostkit::PropertyEditorClassOf<TBindDBGridLinkColumnsProperty>());
  hostkit::RegisterPropertyEditor("string", skarrow::BindClassOf<TBaseDBGridLinkColumn>(), u"FieldName",
                                  hostkit::PropertyEditorClassOf<TFieldNamePropertyEditor>());
}

}  // namespace bindcompdbreg

}  // namespace wirebench
