/*
 * Shows one collection as a list of rows and keeps the collection, the rows and the designer's
 * selection in step. Setup binds a window to its collection; after that a command or a drop
 * changes the collection first, rebuilds the rows, hands the selection to the designer and marks
 * the design modified. Rows carry the item's pointer as their data, so a choice is kept by item
 * while row numbers change. The constructor and destructor keep the list of open windows, which
 * ShowCollectionEditorClass searches before it makes a new one.
 */
#include "platform/hostkit/ide/collectioneditor.h"

#include <algorithm>
#include <limits>
#include <set>

#include "platform/rtl/format.h"
#include "platform/rtl/sysutils.h"

namespace hostkit {

using pantil::TAction;
using pantil::TCollectionItem;
using pantil::TListItem;

namespace {

// The editors open now, one per collection.
std::vector<TCollectionEditor*>& OpenEditors() {
  // Made on first use, so it exists before the first editor registers. The pointers own nothing.
  static std::vector<TCollectionEditor*> editors;
  return editors;
}

}  // namespace

const std::vector<TCollectionEditor*>& OpenCollectionEditors() {
  return OpenEditors();
}

TCollectionEditor::TCollectionEditor(TComponent* AOwner) : pantil::TForm(AOwner) {
  SetCaption(u"Editing");
  ActionList1 = new pantil::TActionList(this);
  ToolBar1 = new pantil::TToolBar(this);
  ToolBar1->SetParent(this);
  PopupMenu1 = new pantil::TPopupMenu(this);
  ListView1 = new pantil::TListView(this);
  ListView1->SetParent(this);
  ListView1->SetViewStyle(pantil::vsReport);
  ListView1->SetMultiSelect(true);
  ListView1->SetReadOnly(true);
  ListView1->SetRowSelect(true);
  ListView1->SetPopupMenu(PopupMenu1);
  // The action list, tool bar and menu must exist by now: MakeCommand uses all three. The order of
  // these calls is the order of the buttons and menu items.
  AddCmd = MakeCommand(u"AddCmd", u"&Add", 0, &TCollectionEditor::AddCmdExecute);
  DeleteCmd = MakeCommand(u"DeleteCmd", u"&Delete", 1, &TCollectionEditor::DeleteCmdExecute);
  MoveUpCmd = MakeCommand(u"MoveUpCmd", u"Move &Up", 2, &TCollectionEditor::MoveUpCmdExecute);
  MoveDownCmd = MakeCommand(u"MoveDownCmd", u"Move Dow&n", 3, &TCollectionEditor::MoveDownCmdExecute);
  OpenEditors().push_back(this);
}

TCollectionEditor::~TCollectionEditor() {
  // Without this a later search of the list would read a destroyed window.
  std::erase(OpenEditors(), this);
}

TAction* TCollectionEditor::MakeCommand(const char16_t* Name, const char16_t* Caption, Integer ImageIndex,
                                        void (TCollectionEditor::*Execute)(TObject*)) {
  auto* action = new TAction(this);
  action->SetName(Name);
  action->SetCaption(Caption);
  action->SetImageIndex(ImageIndex);
  action->SetActionList(ActionList1);
  action->OnExecute = rtl::TNotifyEvent(this, Execute);
  AddCommandControls(action);
  return action;
}

// Both controls share the one action, so CommandsUpdate sets states on the actions and never
// touches a button or menu item.
void TCollectionEditor::AddCommandControls(TAction* Action) {
  auto* button = AppendButton(new pantil::TToolButton(this));
  button->SetAction(Action);
  auto* item = new pantil::TMenuItem(this);
  item->SetAction(Action);
  PopupMenu1->Items()->Add(item);
}

pantil::TToolButton* TCollectionEditor::AppendButton(pantil::TToolButton* Button) {
  // The parent comes first, because the left edge set below ranks the button among that parent's
  // buttons. Half the largest Integer leaves room to add a width without overflow.
  Button->SetParent(ToolBar1);
  // A button goes to the place its left edge names: past every other one.
  Button->SetLeft(std::numeric_limits<Integer>::max() / 2);
  return Button;
}

void TCollectionEditor::AddSeparator(bool OnToolBar) {
  if (OnToolBar) {
    AppendButton(new pantil::TToolButton(this))->SetStyle(pantil::tbsSeparator);
    return;
  }
  auto* item = new pantil::TMenuItem(this);
  item->SetCaption(u"-");
  PopupMenu1->Items()->Add(item);
}

// Must run before the window is useful: until then there is no collection, and the commands do
// nothing. A null component leaves its part of the caption empty, as in "Editing .Items".
void TCollectionEditor::Setup(const ComPtr<IDesigner>& ADesigner, TComponent* AComponent,
                              pantil::TCollection* ACollection, const String& APropertyName, TColOptions AOptions) {
  designer_ = ADesigner;
  SetLinkedComponent(component_, AComponent);
  collection_ = ACollection;
  propertyName_ = APropertyName;
  options_ = AOptions;
  SetCaption(rtl::Format(u"Editing %s.%s", {AComponent ? AComponent->Name() : String(), APropertyName}));
  // Comes last, since it reads the collection for the rows and the options for the command states.
  UpdateListbox();
}

void TCollectionEditor::Notification(TComponent* AComponent, rtl::TOperation Operation) {
  pantil::TForm::Notification(AComponent, Operation);
  if (Operation != rtl::opRemove || AComponent != component_) return;
  // The collection goes with its component: forget both and close.
  component_ = nullptr;
  collection_ = nullptr;
  // The rows hold item pointers that would dangle. With collection_ null as well, commands and
  // drops do nothing until the window is gone.
  ListView1->Items().Clear();
  Release();
}

// The index is ignored here but passed for descendants; the callers give the current count, the
// place of an item added at the end.
bool TCollectionEditor::CanAdd(Integer) {
  return options_.Contains(coAdd);
}

bool TCollectionEditor::DragOverRow(TListItem*) {
  return options_.Contains(coMove) && ListView1->SelCount() > 0;
}

// Builds the whole new order first, then applies it. With A B C D, dropping B and D on A gives B D
// A C; dropping A on C gives B A C D.
void TCollectionEditor::DropOnRow(TListItem* Target) {
  if (!collection_ || !DragOverRow(Target)) return;
  const auto* target = Target ? static_cast<const TCollectionItem*>(Target->Data()) : nullptr;
  std::vector<TCollectionItem*> moved;
  for (const Integer row : SelectedRows()) moved.push_back(collection_->Items(row));
  // A target that is itself being dragged marks no place among the rows that stay, so nothing
  // changes. A null target passes and means the end.
  if (std::find(moved.begin(), moved.end(), target) != moved.end()) return;
  // The rows that stay, with the dragged ones put in before the target.
  std::vector<TCollectionItem*> order;
  for (Integer i = 0; i < collection_->Count(); ++i) {
    TCollectionItem* item = collection_->Items(i);
    if (item == target) order.insert(order.end(), moved.begin(), moved.end());
    if (std::find(moved.begin(), moved.end(), item) == moved.end()) order.push_back(item);
  }
  if (!target) order.insert(order.end(), moved.begin(), moved.end());
  collection_->BeginUpdate();
  // Going upwards, places below i are already final and the item for place i still stands at i or
  // later, so moving it disturbs none of them.
  for (Integer i = 0; i < static_cast<Integer>(order.size()); ++i) order[static_cast<size_t>(i)]->SetIndex(i);
  collection_->EndUpdate();
  UpdateListbox();
  SelectItems(moved);
  SetSelection();
  if (designer_) designer_->Modified();
}

// The ascending order matters: DeleteCmdExecute walks it backwards, and MoveSelected takes the
// front and back as the outermost rows.
std::vector<Integer> TCollectionEditor::SelectedRows() const {
  std::vector<Integer> rows;
  for (Integer i = 0; i < ListView1->Items().Count(); ++i)
    if (ListView1->Items().Item(i)->Selected()) rows.push_back(i);
  return rows;
}

// Sets the state of all rows, so those whose item is not in Items lose their selection. Items
// without a row are ignored.
void TCollectionEditor::SelectItems(const std::vector<TCollectionItem*>& Items) {
  const std::set<const TCollectionItem*> chosen(Items.begin(), Items.end());
  for (Integer i = 0; i < ListView1->Items().Count(); ++i) {
    TListItem* row = ListView1->Items().Item(i);
    row->SetSelected(chosen.contains(static_cast<const TCollectionItem*>(row->Data())));
  }
}

void TCollectionEditor::UpdateListbox() {
  std::vector<TCollectionItem*> chosen;
  // Remembered by item, not by row number, because a move changes the numbers. After a delete
  // these pointers may name items that are gone; they are compared but never dereferenced.
  for (const Integer row : SelectedRows())
    chosen.push_back(static_cast<TCollectionItem*>(ListView1->Items().Item(row)->Data()));
  ListView1->Items().BeginUpdate();
  ListView1->Items().Clear();
  if (collection_)
    for (Integer i = 0; i < collection_->Count(); ++i) {
      TCollectionItem* item = collection_->Items(i);
      TListItem* row = ListView1->Items().Add();
      row->SetCaption(rtl::Format(u"%d - %s", {i, item->DisplayName()}));
      row->SetData(item);
    }
  ListView1->Items().EndUpdate();
  SelectItems(chosen);
  UpdateCommands();
}

void TCollectionEditor::SetSelection() {
  if (!designer_) return;
  std::vector<TPersistent*> selection;
  for (const Integer row : SelectedRows())
    selection.push_back(static_cast<TCollectionItem*>(ListView1->Items().Item(row)->Data()));
  // With no row chosen, as after a delete, the selection falls back to the component that holds
  // the collection.
  if (selection.empty() && component_) selection.push_back(component_);
  designer_->SetSelections(selection);
}

void TCollectionEditor::UpdateCommands() {
  CommandsUpdate();
}

// Descendants extend this one; UpdateCommands is the fixed way in. The move commands stay enabled
// at the edges of the list, where MoveSelected simply does nothing.
void TCollectionEditor::CommandsUpdate() {
  const bool chosen = collection_ && ListView1->SelCount() > 0;
  AddCmd->SetEnabled(collection_ && CanAdd(collection_->Count()));
  DeleteCmd->SetEnabled(chosen && options_.Contains(coDelete));
  MoveUpCmd->SetEnabled(chosen && options_.Contains(coMove));
  MoveDownCmd->SetEnabled(chosen && options_.Contains(coMove));
}

void TCollectionEditor::AddCmdExecute(TObject*) {
  // Repeats the test behind the command's enabled state, so a direct call cannot get past the
  // option or a descendant's CanAdd.
  if (!collection_ || !CanAdd(collection_->Count())) return;
  TCollectionItem* item = collection_->Add();
  UpdateListbox();
  SelectItems({item});
  SetSelection();
  if (designer_) designer_->Modified();
}

void TCollectionEditor::DeleteCmdExecute(TObject*) {
  if (!collection_ || !options_.Contains(coDelete)) return;
  const std::vector<Integer> rows = SelectedRows();
  collection_->BeginUpdate();
  // From the last row to the first, so the numbers still to come stay right. For rows 1 and 3,
  // deleting 1 first would shift the other to 2.
  for (auto row = rows.rbegin(); row != rows.rend(); ++row) collection_->Delete(*row);
  collection_->EndUpdate();
  UpdateListbox();
  SetSelection();
  if (designer_) designer_->Modified();
}

void TCollectionEditor::MoveSelected(Integer Delta) {
  if (!collection_ || !options_.Contains(coMove)) return;
  std::vector<Integer> rows = SelectedRows();
  if (rows.empty()) return;
  // The selection moves as a whole or not at all: with rows 0 and 2 chosen, moving up leaves both
  // where they are.
  if (Delta < 0 ? rows.front() == 0 : rows.back() == collection_->Count() - 1) return;
  // Moving down starts with the last row. For rows 1 and 2 of A B C D, C goes to 3 and then B to
  // 2, giving A D B C. Starting with row 1 would put B at row 2, where the next step would move B
  // again instead of C.
  if (Delta > 0) std::reverse(rows.begin(), rows.end());
  std::vector<TCollectionItem*> moved;
  for (const Integer row : rows) {
    TCollectionItem* item = collection_->Items(row);
    item->SetIndex(row + Delta);
    moved.push_back(item);
  }
  UpdateListbox();
  SelectItems(moved);
  SetSelection();
  if (designer_) designer_->Modified();
}

void TCollectionEditor::MoveUpCmdExecute(TObject*) {
  MoveSelected(-1);
}

void TCollectionEditor::MoveDownCmdExecute(TObject*) {
  MoveSelected(1);
}

TCollectionEditor* ShowCollectionEditorClass(const ComPtr<IDesigner>& ADesigner,
                                             const TCollectionEditorClass& EditorClass, TComponent* AComponent,
                                             pantil::TCollection* ACollection, const String& PropertyName,
                                             TColOptions ColOptions) {
  // Matched by the collection alone: an editor already open keeps its own class, designer and
  // options, and the other arguments are ignored.
  for (TCollectionEditor* editor : OpenEditors())
    if (editor->Collection() == ACollection) {
      editor->Show();
      return editor;
    }
  // The constructor enters the new window in the list, so the next request for this collection
  // finds it once Setup has run.
  TCollectionEditor* editor = EditorClass(pantil::Application);
  editor->Setup(ADesigner, AComponent, ACollection, PropertyName, ColOptions);
  editor->Show();
  return editor;
}

}  // namespace hostkit
