// The page the stand-alone manager shows for a group node of its workspace
// tree: one row per translation file with its name, folder and counts,
// sortable by any column, with the sums in the status bar; a double click
// or Enter on a row selects the file's node in the tree.
#pragma once

#include "translation/manager/uvonodelistform.h"

namespace uvobase {

class TfrmUVOExplorer : public TUVONodeListForm {
 public:
  // Columns: name, path, translated, untranslated, total, percent. The
  // small label sits hidden on the status bar.
  explicit TfrmUVOExplorer(TComponent* AOwner);

  // Selects the selected row's node in the workspace tree.
  void LaunchFormViewer();
  void ListView1KeyPress(TObject* Sender, pantil::Char& Key);

  pantil::TLabel* UVOLabel1;

 protected:
  void AddRowTexts(pantil::TListItem& Item, const pantil::TTreeNode& Child, const TNodeInfo& Info) override;
  // Shows the wait cursor while the node is listed, and clears the node's
  // modified mark.
  std::unique_ptr<TObject> StartLoading(TNodeInfo* Info) override;
};

// The sort direction of every workspace file list: +1 ascending, -1
// descending.
extern Integer UVOExplorerSortDirection;

}  // namespace uvobase
