/*
 * Gives the shared node list its five columns, captions each row with its child's tree text and
 * turns a key press into a jump to the selected row's node.
 */
#include "translation/manager/uvoprojectstatusform.h"

#include "translation/model/uvoconst.h"

namespace uvobase {

using namespace pantil;

TfrmUVOProjectStatus* frmUVOProjectStatus = nullptr;
Integer UVOProjectStatusSortDirection = 1;

// A page starts with the direction the namespace variable holds at that moment.
TfrmUVOProjectStatus::TfrmUVOProjectStatus(TComponent* AOwner)
    : TUVONodeListForm(AOwner, UVOProjectStatusSortDirection,
                       {SStatFileType, SStatTranslated, SStatUnTranslated, SStatTotal, SStatPercentDone}, 1) {
  SetName(u"frmUVOProjectStatus");
  ListView1->OnKeyPress = TKeyPressEvent(this, &TfrmUVOProjectStatus::ListView1KeyPress);
}

void TfrmUVOProjectStatus::ListView1KeyPress(TObject*, Char&) {
  SelectRowNode();
}

void TfrmUVOProjectStatus::AddRowTexts(TListItem& Item, const TTreeNode& Child, const TNodeInfo&) {
  Item.SetCaption(Child.Text());
}

}  // namespace uvobase
