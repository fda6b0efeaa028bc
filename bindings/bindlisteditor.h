// The bindings list editor: the design window that lists the bindings of one
// bindings list by category, makes new ones (through the new-binding dialog
// or of the remembered common class), deletes, reorders, drags, cuts, copies
// and pastes them, and keeps its selection in step with the form designer's,
// so the object inspector shows the bindings picked in the list.
#pragma once

#include <memory>
#include <vector>

#include "platform/hostkit/ide/designwindows.h"
#include "platform/pantil/comctrls_listview.h"
#include "platform/pantil/controls_drag.h"
#include "platform/pantil/imglist.h"
#include "platform/pantil/stdctrls.h"
#include "platform/pantil/stdctrls_lists.h"
#include "platform/skarrow/bindcomponents.h"

namespace wirebench {

using namespace rtl;
using hostkit::IDesigner;
using hostkit::TDesignerSelections;
using skarrow::TContainedBindCompClass;
using skarrow::TContainedBindComponent;
using skarrow::TCustomBindingsList;

enum TCategoryKind { ckCategory, ckNone, ckAll };
// The kind of a category-list entry by its object number.
inline constexpr TCategoryKind CategoryKinds[] = {ckCategory, ckNone, ckAll};

// The message that pushes a changed list selection to the designer a turn
// of the message loop later (the application's message base plus 100).
inline constexpr pantil::UINT WM_PUSHSELECTION = pantil::WM_USER + 100;

// Tells drop targets that a drag comes from a bindings list editor.
class TDataBindingDragObject : public pantil::TDragControlObject {
 public:
  using TDragControlObject::TDragControlObject;
};

class TDataBindingListDesigner : public hostkit::TToolbarDesignWindow {
 public:
  explicit TDataBindingListDesigner(TComponent* AOwner);
  ~TDataBindingListDesigner() override;

  String UniqueName(TComponent* Component) override;
  hostkit::TEditState GetEditState() override;
  bool EditAction(hostkit::TEditAction Action) override;
  void ItemDeleted(IDesigner* ADesigner, TPersistent* Item) override;
  void SelectionChanged(IDesigner*, const TDesignerSelections&) override {}
  void DesignerClosed(IDesigner* ADesigner, bool GoingDormant) override;
  void ItemsModified(IDesigner* ADesigner) override;
  void Activated() override;
  // For windows derived from this one: offer the registered new-binding
  // factories.
  virtual void BuildNewDataBindings() {}

  void NotifyDataBindingListChange() { BuildNewDataBindings(); }
  void NotifyNewDataBindings(const TContainedBindCompClass*, Integer) { BuildNewDataBindings(); }

  // The categories, then the rows of the bindings that pass the filter;
  // the window's settings first when ReadSettings.
  void UpdateView(bool ReadSettings);
  // Switches the filter to the binding's category when it does not pass,
  // and focuses its row.
  void FocusDataBinding(TContainedBindComponent* DataBinding);
  void SetCommonDataBindingClass(TContainedBindCompClass Value);
  TCustomBindingsList* DataBindingList() const { return FDataBindingList; }

  pantil::TToolButton* ToolButton1;
  pantil::TToolButton* ToolButton2;
  pantil::TToolButton* ToolButton3;
  pantil::TToolButton* ToolButton4;
  pantil::TPanel* CategoryPanel;
  pantil::TPanel* Panel3;
  pantil::TListBox* ListBox1;
  pantil::TSplitter* Splitter2;
  pantil::TPanel* ActionPanel;
  pantil::TPanel* Panel4;
  pantil::TListView* ListView1;
  pantil::TImageList* ImageList1;
  pantil::TPopupMenu* NewDataBindingsPopup;
  pantil::TAction* NewCommonDataBinding;
  pantil::TAction* NewBindCompDialog;
  pantil::TAction* RemoveBindComp;
  pantil::TAction* MoveUp;
  pantil::TAction* MoveDown;
  pantil::TAction* DescriptionsAction;
  pantil::TAction* SelectAllAction;
  pantil::TAction* EditCopy1;
  pantil::TAction* EditCut1;
  pantil::TAction* EditPaste1;

  // The registry section: the edited list's class name and "1".
  String FDataBindingListClassName;
  String FCategory;
  TCategoryKind FCategoryKind = ckAll;
  TContainedBindCompClass FCommonDataBindingClass = nullptr;
  // The bindings this window last gave the designer as its selection.
  std::vector<TComponent*> FItemIDList;
  Integer FStateLock = 0;
  Integer FUpdateCount = 0;
  // Once pushing the selection failed the window pushes no more.
  bool FSelectionError = false;
  std::vector<TComponent*> FFixups;
  std::unique_ptr<TDataBindingDragObject> FDragObject;
  // Null once the list is gone.
  TCustomBindingsList* FDataBindingList = nullptr;

 protected:
  void WndProc(pantil::TMessage& Message) override;

 private:
  friend TDataBindingListDesigner* ShowDataBindingListDesignerClass(const ComPtr<IDesigner>&,
                                                                    TDataBindingListDesigner* (*)(TComponent*),
                                                                    TCustomBindingsList*);

  // The window's parts, made in this order: the actions, the context and
  // new-binding menus over them, the tool bar's buttons, the category list
  // and the bindings' list.
  void CreateActions();
  void CreateMenus();
  void CreateToolButtons();
  void CreateControls();
  String SettingsKey() const;
  void ReadSettings();
  void WriteSettings();
  void UpdateCaption();
  // The category list, with an entry for the bindings of no category when
  // there are some (returned).
  bool FillCategories();
  // The filter's entry selected again, or all bindings when it went.
  void SelectCategory(bool Uncategorized);
  // A row for each binding that passes the filter.
  void FillRows();
  bool PassesFilter(const TContainedBindComponent& DataBinding) const;
  TContainedBindComponent* RowBinding(const pantil::TListItem* Row) const;
  pantil::TListItem* RowOf(const TContainedBindComponent* DataBinding) const;
  // The bindings of the selected rows, in row order.
  std::vector<TContainedBindComponent*> SelectedBindings() const;
  bool Inherited(TComponent* Component) const;
  void ClearListSelection();

  void SetSelection();
  void PushSelection(const std::vector<TContainedBindComponent*>& Bindings);
  void GetSelection();
  void Remove();
  void Move(bool Up);
  void SelectAll();
  void Copy();
  void Paste();
  // The clipboard's bindings read into the list's owner and the list, each
  // named uniquely.
  std::vector<TContainedBindComponent*> ReadClipboard();
  void DoNewDataBinding(const String& Category, TContainedBindComponent* DataBinding);

  void ListBox1Click(TObject* Sender);
  void ListView1Change(TObject* Sender, pantil::TListItem* Item, pantil::TItemChange Change);
  void ListView1DblClick(TObject* Sender);
  void ListView1KeyPress(TObject* Sender, Char& Key);
  void ListView1StartDrag(TObject* Sender, pantil::TDragObject*& DragObject);
  void ListView1DragOver(TObject* Sender, TObject* Source, Integer X, Integer Y, pantil::TDragState State,
                         bool& Accept);
  void ListView1DragDrop(TObject* Sender, TObject* Source, Integer X, Integer Y);
  void ListView1EndDrag(TObject* Sender, TObject* Target, Integer X, Integer Y);
  void FormKeyPress(TObject* Sender, Char& Key);
  void FormKeyDown(TObject* Sender, Word& Key, pantil::TShiftState Shift);
  void FormClose(TObject* Sender, pantil::TCloseAction& Action);
  void NewDataBindingsPopupPopup(TObject* Sender);
  void NewBindCompDialogExecute(TObject* Sender);
  void NewCommonDataBindingExecute(TObject* Sender);
  void DescriptionsActionExecute(TObject* Sender);
  void UpdateActions(TObject* Sender);

  bool selectionPosted_ = false;
};

// The open list editors, made on first use.
std::vector<TDataBindingListDesigner*>& DesignersList();

// Calls NotifyDataBindingListChange on every open list editor while the
// package is loaded; null otherwise.
using TNotifyDataBindingListChange = void (*)();
extern TNotifyDataBindingListChange NotifyDataBindingListChange;

// The open editor of the designer and list, brought to the front, else a
// new one made by Create (owned by the application) and shown; null when
// making it failed.
TDataBindingListDesigner* ShowDataBindingListDesignerClass(const ComPtr<IDesigner>& Designer,
                                                           TDataBindingListDesigner* (*Create)(TComponent*),
                                                           TCustomBindingsList* DataBindingList);
TDataBindingListDesigner* ShowBindCompListDesigner(const ComPtr<IDesigner>& Designer,
                                                   TCustomBindingsList* DataBindingList);

void InitializeBindCompEdit();
// Also frees the list editors still open: their code goes with the
// package, and the host would tell them of every change.
void FinalizeBindCompEdit();

}  // namespace wirebench
