// The expression editor: a non-modal design window showing every
// expression of one binding, grouped by its expression collections (a list
// of collections, or a tree when collections own further collections),
// where each side of an expression is edited, saved, evaluated and
// assigned. It knows no binding class: all it shows and does goes through
// the binding's expression designer.
#pragma once

#include <memory>
#include <unordered_map>
#include <vector>

#include "bindings/bindcompexprvis.h"
#include "bindings/bindlisteditor.h"
#include "platform/hostkit/ide/designwindows.h"
#include "platform/pantil/comctrls_listview.h"
#include "platform/pantil/comctrls_treeview.h"
#include "platform/pantil/imglist.h"
#include "platform/pantil/stdctrls_memo.h"
#include "platform/skarrow/binddesign.h"

namespace wirebench {

using skarrow::IBindCompDesigner;
using skarrow::TBindCompDesignerExpressionTypes;
using skarrow::TBindCompDesignExpression;
using skarrow::TBindCompDesignExpressionCollection;
using skarrow::TCollection;
using skarrow::TCollectionItem;
using skarrow::TContainedBindComponent;

// The places of the editor's images in its image list.
enum TExprEditorImage : Integer {
  kImageAdd,
  kImageDelete,
  kImageMoveUp,
  kImageMoveDown,
  kImageApply,
  kImageCancel,
  kImageCount
};

enum class TExpressionOrder { eorOutputValue, eorValueOutput, eorControlSource };

// What the lists have selected, read from the controls on demand.
struct TSelectedState {
  bool FSelectedCollectionIsLeaf = true;
  TCollection* FSelectedCollection = nullptr;
  TCollectionItem* FSelectedCollectionItem = nullptr;
  TCollectionItem* FSelectedExpressionCollectionItem = nullptr;
  TCollectionItem* FSelectedCollectionOwnerItem = nullptr;
};

class TBindCompExprDesigner : public hostkit::TToolbarDesignWindow {
 public:
  explicit TBindCompExprDesigner(TComponent* AOwner);
  ~TBindCompExprDesigner() override;

  pantil::TPanel* PanelTop;
  pantil::TPanel* PanelCollections;
  pantil::TPanel* PanelCollectionsLabel;
  pantil::TListBox* ListBoxCollections;
  pantil::TTreeView* TreeViewCollections;
  pantil::TSplitter* Splitter5;
  pantil::TPanel* PanelExpressionsAndEditors;
  pantil::TPanel* PanelExpressions;
  pantil::TPanel* PanelExpressionsLabel;
  pantil::TListView* ListView1;
  pantil::TPanel* MemosPanel;
  pantil::TLabel* LabelControlScope;
  pantil::TMemo* MemoControl;
  pantil::TLabel* LabelSourceScope;
  pantil::TMemo* MemoSource;
  // The images of TExprEditorImage, for the tool bars and the context menu.
  pantil::TImageList* ImageList1;
  pantil::TToolButton* ToolButtonMoveSep;
  // Apply and cancel beside each text box.
  pantil::TToolBar* ToolBar4;
  pantil::TToolBar* ToolBarSource;
  pantil::TButton* ButtonEvalControl;
  pantil::TButton* ButtonEvalSource;
  pantil::TButton* ButtonAssignToControl;
  pantil::TButton* ButtonAssignToSource;
  pantil::TAction* actEvalControl;
  pantil::TAction* actEvalSource;
  pantil::TAction* actAssignToControl;
  pantil::TAction* actAssignToSource;
  pantil::TAction* actApplyControl;
  pantil::TAction* actApplySource;
  pantil::TAction* actCancelControl;
  pantil::TAction* actCancelSource;
  pantil::TAction* DescriptionsAction;
  pantil::TAction* AddExprCmd;
  pantil::TAction* DeleteExprCmd;
  pantil::TAction* AddCollectionCmd;
  pantil::TAction* DeleteCollectionCmd;
  pantil::TAction* MoveExprUpCmd;
  pantil::TAction* MoveExprDownCmd;
  pantil::TAction* MoveCollectionUpCmd;
  pantil::TAction* MoveCollectionDownCmd;
  pantil::TAction* actCut;
  pantil::TAction* actCopy;
  pantil::TAction* actDelete;
  pantil::TAction* actPaste;
  pantil::TAction* actAddItem;
  pantil::TAction* actMultilineExpr;

  TContainedBindComponent* BindComp() const { return FBindComp; }
  bool ShowListBox() const { return FShowListBox; }
  bool ShowTreeView() const { return FShowTreeView; }
  bool Editing() const { return FEditing; }
  TBindCompExprVisualizer* Visualizer() const { return FVisualizer; }

  // Reads the expressions and collections afresh and fills the controls;
  // with AUpdateColumns also restores the remembered sizes.
  void UpdateView(bool AUpdateColumns);
  TSelectedState GetSelectedState() const;
  void ListExpressions();
  bool SelectFirstCollection();
  void SelectFirstExpression();
  // Selects the first row with the record's collection name and name.
  bool SelectExpression(const String& ACollectionName, const String& AName);
  void DisplayExpressionText();
  void SetSelection();
  void SaveMemoEdits();
  void UpdateCaption();
  // Shows the value in the value window, modally.
  void DisplayValue(const String& AScope, const String& AExpression, const ComPtr<IValue>& AValue);

  // The user's clicks on a row and on a collection.
  void ListView1Click(TObject* Sender);
  void CollectionsClick(TObject* Sender);

  void ItemsModified(hostkit::IDesigner* ADesigner) override;
  void ItemDeleted(hostkit::IDesigner* ADesigner, TPersistent* AItem) override;
  void DesignerClosed(hostkit::IDesigner* ADesigner, bool AGoingDormant) override;
  void Activated() override;

  void WndProc(pantil::TMessage& Message) override;

  // The structural commands.
  void AddExpression();
  bool CanAddExpression() const;
  void AddCollectionItem(TCollection* ACollection);
  void DeleteExpression(bool AConfirm);
  void DeleteCollectionItem(bool AConfirm);
  void MoveExpressionUp() { MoveExpression(-1); }
  void MoveExpressionDown() { MoveExpression(1); }
  void MoveCollectionItemUp() { MoveCollectionItem(-1); }
  void MoveCollectionItemDown() { MoveCollectionItem(1); }
  bool MultilineExpressions() const { return FMultilineExpressions; }
  void SetMultilineExpressions(bool Value);
  bool GetDescriptionsVisible() const;
  void SetDescriptionsVisible(bool Value);

  void LockState() { ++FStateLock; }
  void UnlockState() { --FStateLock; }
  void BeginEditCollection() { ++FEditCollectionCount; }
  void EndEditCollection() { --FEditCollectionCount; }

 private:
  friend void ShowBindCompExpDesignerClass(const ComPtr<hostkit::IDesigner>& ADesigner,
                                           TContainedBindComponent* AComponent);
  void AMDeferUpdate();
  void CreateControls();
  // The actions on the shown expression's sides: evaluate, assign, apply and
  // cancel.
  void CreateActions();
  // The commands on expressions, collection items, the clipboard and the
  // panels.
  void CreateCommands();
  // The tool bars, buttons and context menu items, each linked to its
  // action.
  void CreateActionControls();
  void MoveExpression(Integer Delta);
  void MoveCollectionItem(Integer Delta);
  bool ReadOnly(TCollection* Collection) const;
  // The text box with the keyboard focus; null when neither has it.
  pantil::TMemo* FocusedMemo() const;
  void SelectTreeViewData(void* AData);
  void ListView1KeyPress(TObject* Sender, Char& Key);
  void MemoChange(TObject* Sender);
  void FillCollectionListBox();
  void FillCollectionTree();
  bool IsListed(const TBindCompDesignExpression& Expression, const TSelectedState& State) const;
  String RowCaption(const TBindCompDesignExpression& Expression, const TSelectedState& State) const;
  String ItemName(TCollectionItem* Item) const;
  String CollectionName(TCollection* Collection) const;
  const TBindCompDesignExpression* SelectedRecord() const;
  bool ReadOnly(const TBindCompDesignExpression& Expression) const;
  bool ReadOnly(TCollectionItem* Item) const;
  // Whether the side's text box holds changes the user has not applied.
  bool HasPendingChanges(const pantil::TMemo& Memo, const String& Stored) const;
  bool CanSave(const skarrow::TSaveDesignExpression& Save) const;
  void ApplySide(pantil::TMemo& Memo, const skarrow::TSaveDesignExpression& Save);
  // Calls Run with a value callback bound to this window; errors of the
  // run-time library show in a message box.
  void Execute(const String& AScope, pantil::TMemo& Memo,
               const std::function<void(const skarrow::TValueCallback&)>& Run);
  void MemoKeyDown(TObject* Sender, Word& Key, pantil::TShiftState Shift);
  void FormClose(TObject* Sender, pantil::TCloseAction& Action);
  void ReadSettings();
  void WriteSettings();
  String SettingsKey() const;

  TExpressionOrder FExpressionOrder = TExpressionOrder::eorControlSource;
  std::vector<TBindCompDesignExpression> FExpressions;
  TBindCompDesignerExpressionTypes FExpressionTypes;
  std::vector<TBindCompDesignExpressionCollection> FExpressionCollections;
  std::unordered_map<const pantil::TListItem*, TBindCompDesignExpression> FExpressionDictionary;
  // Names shown in row paths, looked up once per refresh.
  std::unordered_map<const TCollectionItem*, String> FItemNames;
  std::unordered_map<const TCollection*, String> FCollectionNames;
  TBindCompDesignExpression FEditingExpression;
  // The shown item's ID: a new item may take a freed one's address, never
  // its ID in the collection.
  Integer FEditingItemID = -1;
  bool FEditing = false;
  Integer FStateLock = 0;
  bool FSelectionError = false;
  bool FDeferUpdatePosted = false;
  Integer FUpdateCount = 0;
  Integer FEditCollectionCount = 0;
  Integer FSingleLineHeight = 0;
  Integer FMultiLineHeight = 0;
  bool FShowListBox = false;
  bool FShowTreeView = false;
  bool FMultilineExpressions = false;
  TBindCompExprVisualizer* FVisualizer = nullptr;
  std::unique_ptr<TDataBindingDragObject> FDragObject;
  TContainedBindComponent* FBindComp = nullptr;
  ComPtr<IBindCompDesigner> FBindCompDesigner;
};

// Opens the editor of AComponent in ADesigner, or brings forward the one
// already open for both.
void ShowBindCompExprDesigner(const ComPtr<hostkit::IDesigner>& ADesigner, TContainedBindComponent* AComponent);
void ShowBindCompExpDesignerClass(const ComPtr<hostkit::IDesigner>& ADesigner, TContainedBindComponent* AComponent);

// The editor windows open now, oldest first.
const std::vector<TBindCompExprDesigner*>& OpenExprDesigners();

// The package's unload frees the editor windows still open: their code
// goes with the package, and the host would tell them of every change.
void FinalizeBindCompExprEdit();

}  // namespace wirebench
