// The host's collection editor: a window that lists the items of a
// component's collection property, one row per item ("<index> - <display
// name>"), and adds, deletes and moves them through its commands, tool bar
// and pop-up menu, each as the options allow. The rows chosen are pushed to
// the designer as its selection. While the state is locked the editor does
// not follow the collection. A descendant adds commands of its own and may
// narrow adding (CanAdd) and dropping rows (DragOverRow).
//
// ShowCollectionEditorClass opens one editor per collection: asked again for
// the same collection it brings that one to the front. An editor closes when
// its component is destroyed.
#pragma once

#include <functional>
#include <vector>

#include "platform/hostkit/ide/componentdesigner.h"
#include "platform/pantil/actnlist.h"
#include "platform/pantil/classes_collections.h"
#include "platform/pantil/comctrls_listview.h"
#include "platform/pantil/comctrls_toolbar.h"
#include "platform/pantil/forms.h"
#include "platform/pantil/menus.h"

namespace hostkit {

enum TColOption { coAdd, coDelete, coMove };
using TColOptions = Set<TColOption, 3>;

class TCollectionEditor : public pantil::TForm {
 public:
  explicit TCollectionEditor(TComponent* AOwner);
  ~TCollectionEditor() override;

  pantil::TListView* ListView1;
  pantil::TToolBar* ToolBar1;
  pantil::TPopupMenu* PopupMenu1;
  pantil::TActionList* ActionList1;
  pantil::TAction* AddCmd;
  pantil::TAction* DeleteCmd;
  pantil::TAction* MoveUpCmd;
  pantil::TAction* MoveDownCmd;

  IDesigner* Designer() const { return designer_.get(); }
  TComponent* Component() const { return component_; }
  pantil::TCollection* Collection() const { return collection_; }
  const String& PropertyName() const { return propertyName_; }
  TColOptions Options() const { return options_; }

  // Takes the collection of Component's property PropertyName and lists it.
  void Setup(const ComPtr<IDesigner>& ADesigner, TComponent* AComponent, pantil::TCollection* ACollection,
             const String& APropertyName, TColOptions AOptions);

  // Whether an item may be added at Index: the add option.
  virtual bool CanAdd(Integer Index);
  // Whether the selected rows may be dropped over Target (null: past the
  // last row): moving is allowed and some row is selected.
  virtual bool DragOverRow(pantil::TListItem* Target);
  // Moves the selected rows to Target's place (the end for null).
  void DropOnRow(pantil::TListItem* Target);

  void LockState() { ++stateLock_; }
  void UnlockState() { --stateLock_; }
  bool StateLocked() const { return stateLock_ > 0; }
  // Lists the collection anew, keeping the chosen rows by item.
  void UpdateListbox();
  // Hands the items of the chosen rows to the designer (the component when
  // none is chosen).
  void SetSelection();
  // The indices of the chosen rows, in row order.
  std::vector<Integer> SelectedRows() const;
  // Updates every command's enabled state.
  void UpdateCommands();

 protected:
  void Notification(TComponent* AComponent, rtl::TOperation Operation) override;
  // Runs OnUpdate of every command: descendants add theirs.
  virtual void CommandsUpdate();
  // A tool button and a pop-up item for Action, after those there are.
  void AddCommandControls(pantil::TAction* Action);
  void AddSeparator(bool OnToolBar);
  // Puts Button on the tool bar after the buttons there are.
  pantil::TToolButton* AppendButton(pantil::TToolButton* Button);

 private:
  void AddCmdExecute(TObject* Sender);
  void DeleteCmdExecute(TObject* Sender);
  void MoveUpCmdExecute(TObject* Sender);
  void MoveDownCmdExecute(TObject* Sender);
  void MoveSelected(Integer Delta);
  void SelectItems(const std::vector<pantil::TCollectionItem*>& Items);
  pantil::TAction* MakeCommand(const char16_t* Name, const char16_t* Caption, Integer ImageIndex,
                               void (TCollectionEditor::*Execute)(TObject*));

  ComPtr<IDesigner> designer_;
  TComponent* component_ = nullptr;
  pantil::TCollection* collection_ = nullptr;
  String propertyName_;
  TColOptions options_;
  Integer stateLock_ = 0;
};

using TCollectionEditorClass = std::function<TCollectionEditor*(TComponent* Owner)>;

template <class T>
TCollectionEditorClass CollectionEditorClassOf() {
  return [](TComponent* Owner) -> TCollectionEditor* { return pantil::CreateForm<T>(Owner); };
}

// The editors open now, one per collection, oldest first.
const std::vector<TCollectionEditor*>& OpenCollectionEditors();

// Shows the editor of ACollection (of class EditorClass when a new one is
// made, owned by the application) and answers it.
TCollectionEditor* ShowCollectionEditorClass(const ComPtr<IDesigner>& ADesigner,
                                             const TCollectionEditorClass& EditorClass, TComponent* AComponent,
                                             pantil::TCollection* ACollection, const String& PropertyName,
                                             TColOptions ColOptions);

}  // namespace hostkit
