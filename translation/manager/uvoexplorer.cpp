/*
 * Fills in what the shared node list form leaves open for a list of translation files: the
 * columns, the text cells of a row and the preparation before loading. Loading and sorting stay
 * with the base class, while Enter on a row is handled here and leads to the row's node.
 */
#include "translation/manager/uvoexplorer.h"

#include "platform/rtl/fileutils.h"
#include "translation/manager/uvocontrols_small.h"
#include "translation/manager/uvowaitcursor.h"
#include "translation/model/uvoconst.h"

namespace uvobase {

using namespace pantil;

Integer UVOExplorerSortDirection = 1;

TfrmUVOExplorer::TfrmUVOExplorer(TComponent* AOwner)
    : TUVONodeListForm(AOwner, UVOExplorerSortDirection,
                       {SExploreForm, SExplorePath, SStatTranslated, SStatUnTranslated, SStatTotal, SStatPercentDone},
                       2) {
  SetName(u"frmUVOExplorer");
  SetWindowState(wsMaximized);
  ListView1->OnKeyPress = TKeyPressEvent(this, &TfrmUVOExplorer::ListView1KeyPress);
  auto* label = new TUVOLabel(this);
  label->SetName(u"UVOLabel1");
  label->Font()->SetName(u"Marlett");
  label->Font()->SetStyle({fsBold});
  label->SetCaption(u"56");
  label->Hide();
  label->SetParent(StatusBar1);
  UVOLabel1 = label;
}

void TfrmUVOExplorer::LaunchFormViewer() {
  SelectRowNode();
}

void TfrmUVOExplorer::ListView1KeyPress(TObject*, Char& Key) {
  if (Key == u'\r') LaunchFormViewer();
}

void TfrmUVOExplorer::AddRowTexts(TListItem& Item, const TTreeNode&, const TNodeInfo& Info) {
  // The name column drops folder and extension, so a path ending in \Unit1.dfm shows as Unit1.
  Item.SetCaption(ChangeFileExt(ExtractFileName(Info.Path), u""));
  Item.SubItems().Add(FormatFilePath(Info.Path, false));
}

std::unique_ptr<TObject> TfrmUVOExplorer::StartLoading(TNodeInfo* Info) {
  auto cursor = std::make_unique<TWaitCursor>(false);
  // Info may be null, in which case there is no mark to clear.
  if (Info) Info->Modified = false;
  return cursor;
}

}  // namespace uvobase
