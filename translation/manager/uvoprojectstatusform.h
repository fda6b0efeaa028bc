// The page the stand-alone manager shows for a project or language node of
// its workspace tree: one row per child node (a language, a file type) with
// its translated and untranslated counts, sortable by any column, with the
// sums in the status bar.
#pragma once

#include "translation/manager/uvonodelistform.h"

namespace uvobase {

class TfrmUVOProjectStatus : public TUVONodeListForm {
 public:
  // Columns: the child's text, translated, untranslated, total, percent.
  explicit TfrmUVOProjectStatus(TComponent* AOwner);

  // Any typed character takes the user to the selected row's tree node.
  void ListView1KeyPress(TObject* Sender, pantil::Char& Key);

 protected:
  void AddRowTexts(pantil::TListItem& Item, const pantil::TTreeNode& Child, const TNodeInfo& Info) override;
};

// The single page, created and kept by the main window.
extern TfrmUVOProjectStatus* frmUVOProjectStatus;
// The sort direction of every project status page: +1 ascending, -1
// descending.
extern Integer UVOProjectStatusSortDirection;

}  // namespace uvobase
