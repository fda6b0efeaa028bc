// What the stand-alone manager's two report pages share (the project status
// page and the workspace file list): a report list with one row per child
// of a node of the workspace tree, the translated, untranslated and total
// counts and the percentage done taken from the children's node records,
// sums in the status bar and written back into the node's own record,
// sorting by any column, a refresh button on a hidden tool bar with
// switchable text labels, and a way back to the tree from a row. The pages
// hold no data: the tree and its records belong to the main window.
#pragma once

#include <initializer_list>
#include <memory>

#include "platform/pantil/comctrls.h"
#include "platform/pantil/forms.h"
#include "platform/pantil/imglist.h"
#include "platform/pantil/menus.h"
#include "translation/manager/uvocommon.h"

namespace uvobase {

using namespace rtl;

inline const String sUVONodeListRefresh = u"刷新";
inline const String sUVONodeListRefreshHint = u"树视图刷新";
inline const String sUVONodeListTextLabels = u"文本标签(&L)";

class TUVONodeListForm : public pantil::TForm {
 public:
  // Lists Node's children (see the derived pages for what else happens).
  // Nothing for no node, nor when Force is false, Node's record is not
  // marked modified and Node is the one listed.
  void LoadListView(pantil::TTreeNode* Node, bool Force);
  // Asks the main window to fit the page into its panel again.
  void ChangeSize();
  void ClearListView();
  // Column becomes the sort column in ascending order when it is another
  // one; for the same column Toggle reverses the order. Then sorts.
  void ProcessSort(Integer Column, bool Toggle);

  pantil::TTreeNode* Node() const { return FNode; }
  Integer LastSortCol() const { return FLastSortCol; }

  // Events.
  void ListView1ColumnClick(TObject* Sender, pantil::TListColumn* Column);
  void ListView1DblClick(TObject* Sender);
  void tbRefreshClick(TObject* Sender);
  void TextLabelsItemClick(TObject* Sender);

  pantil::TListView* ListView1;
  pantil::TToolBar* ToolBar1;
  pantil::TToolButton* tbRefresh;
  pantil::TStatusBar* StatusBar1;
  pantil::TImageList* ImageList1;
  pantil::TPopupMenu* popTextLabels;
  pantil::TMenuItem* TextLabelsItem;

 protected:
  // The page's columns, each 50 pixels wide: first TextColumns compared as
  // texts, then translated, untranslated and total compared as integers,
  // then the percentage compared as a decimal number. SortDirection is the
  // page unit's direction (+1 or -1), shared by its instances. The page
  // asks the main window to place it.
  TUVONodeListForm(TComponent* AOwner, Integer& SortDirection, std::initializer_list<String> Columns,
                   Integer TextColumns);

  // The caption and the sub-items ahead of the counts of Child's row.
  virtual void AddRowTexts(pantil::TListItem& Item, const pantil::TTreeNode& Child, const TNodeInfo& Info) = 0;
  // Runs as a listing starts, for the record of the node about to be
  // listed (null when it has none); what it answers lives until the
  // listing ends.
  virtual std::unique_ptr<TObject> StartLoading(TNodeInfo*) { return nullptr; }
  // Selects the tree node of the selected row in the workspace tree.
  void SelectRowNode();

 private:
  void BuildRows(pantil::TTreeNode& Node, Integer& Translated, Integer& UnTranslated);
  void ShowSums(Integer Translated, Integer UnTranslated);
  Integer CompareRows(pantil::TListItem* Item1, pantil::TListItem* Item2, Integer Column) const;
  void Sort();

  Integer& FSortDirection;
  Integer FTextColumns;
  Integer FButtonHeightHold = 0;
  Integer FLastSortCol = 0;
  pantil::TTreeNode* FNode = nullptr;
};

}  // namespace uvobase
