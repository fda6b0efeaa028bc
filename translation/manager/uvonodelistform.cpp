/*
 * Fills a report list with one row per child of a tree node and keeps it sorted. LoadListView
 * decides whether a listing is due, BuildRows turns the children's node records into text and adds
 * up their counts, and ShowSums puts the sums in the status bar. Sorting works on the row texts,
 * which CountOf and PercentOf read back into numbers, so texts and parsers have to change
 * together. The sort column belongs to the form, while the direction is a variable outside it,
 * held by reference.
 */
#include "translation/manager/uvonodelistform.h"

#include <algorithm>

#include "platform/rtl/format.h"
#include "platform/rtl/scopeguard.h"
#include "platform/rtl/sysutils.h"
#include "translation/manager/uvotextlabels.h"
#include "translation/model/uvoconst.h"

namespace uvobase {

using namespace pantil;

namespace {

// Null when no record is attached to the node, which callers have to check.
TNodeInfo* InfoOf(const TTreeNode& Node) {
  return static_cast<TNodeInfo*>(Node.Data());
}

// A negative count means not known, while 0 is a real count and is shown as a number.
String CountText(Integer Count) {
  return Count >= 0 ? IntToStr(Count) : sUnknown;
}

// Nothing to translate counts as fully done, which also avoids a division by zero. The factor
// 100.0 keeps the division out of integer arithmetic: 1 of 3 gives 33.33, not 0.
String PercentText(Integer Translated, Integer Total) {
  return FloatToPercentString(Total == 0 ? 100.0 : Translated * 100.0 / Total);
}

// Reverses CountText for sorting. Unknown becomes -1 and so sorts below a count of 0.
Integer CountOf(const String& Text) {
  return Text == sUnknown ? -1 : StrToInt(Text);
}

// Reverses PercentText in the same way, so rows compare with the precision of the text shown, not
// that of the counts behind it.
double PercentOf(const String& Text) {
  return Text == sUnknown ? -1.0 : StrToFloat(Text);
}

}  // namespace

TUVONodeListForm::TUVONodeListForm(TComponent* AOwner, Integer& SortDirection, std::initializer_list<String> Columns,
                                   Integer TextColumns)
    : TForm(AOwner), FSortDirection(SortDirection), FTextColumns(TextColumns) {
  // Without a parent panel the form stays a window of its own.
  if (TPanel* panel = GlobalParentPanel()) SetParent(panel);
  SetBorderStyle(bsNone);

  ListView1 = new TListView(this);
  ListView1->SetName(u"ListView1");
  ListView1->SetParent(this);
  ListView1->SetViewStyle(vsReport);
  ListView1->SetReadOnly(true);
  ListView1->SetHideSelection(false);
  ListView1->SetAlign(alClient);
  ListView1->OnColumnClick = TLVColumnClickEvent(this, &TUVONodeListForm::ListView1ColumnClick);
  ListView1->OnDblClick = TNotifyEvent(this, &TUVONodeListForm::ListView1DblClick);
  SetActiveControl(ListView1);

  ImageList1 = new TImageList(this);
  ImageList1->SetName(u"ImageList1");
  popTextLabels = new TPopupMenu(this);
  popTextLabels->SetName(u"popTextLabels");
  TextLabelsItem = new TMenuItem(this);
  TextLabelsItem->SetName(u"TextLabelsItem");
  TextLabelsItem->SetCaption(sUVONodeListTextLabels);
  TextLabelsItem->OnClick = TNotifyEvent(this, &TUVONodeListForm::TextLabelsItemClick);
  popTextLabels->Items()->Add(TextLabelsItem);

  ToolBar1 = new TToolBar(this);
  ToolBar1->SetName(u"ToolBar1");
  ToolBar1->SetParent(this);
  ToolBar1->Hide();
  ToolBar1->SetFlat(true);
  ToolBar1->SetAutoSize(true);
  ToolBar1->SetBorderWidth(1);
  ToolBar1->SetButtonHeight(24);
  ToolBar1->SetButtonWidth(25);
  ToolBar1->SetEdgeBorders({ebLeft, ebTop, ebRight, ebBottom});
  ToolBar1->SetImages(ImageList1);
  ToolBar1->SetPopupMenu(popTextLabels);
  tbRefresh = new TToolButton(this);
  tbRefresh->SetName(u"tbRefresh");
  tbRefresh->SetParent(ToolBar1);
  tbRefresh->SetCaption(sUVONodeListRefresh);
  tbRefresh->SetHint(sUVONodeListRefreshHint);
  tbRefresh->SetImageIndex(0);
  tbRefresh->OnClick = TNotifyEvent(this, &TUVONodeListForm::tbRefreshClick);

  StatusBar1 = new TStatusBar(this);
  StatusBar1->SetName(u"StatusBar1");
  StatusBar1->SetParent(this);
  StatusBar1->SetAlign(alBottom);
  StatusBar1->SetSizeGrip(false);

  // Only the column starts afresh; the direction is left as the shared variable has it.
  FLastSortCol = 0;
  if (GlobalConfigureChildForm) GlobalConfigureChildForm(this, false);
  ListView1->Items().BeginUpdate();
  for (const String& caption : Columns) {
    TListColumn* column = ListView1->Columns().Add();
    column->SetCaption(caption);
    column->SetWidth(50);
  }
  ListView1->Items().EndUpdate();
  StatusBar1->SetSimplePanel(false);
  StatusBar1->Panels().Clear();
  // ShowSums fills panels 0 to 3; the fifth is left empty here.
  for (Integer i = 0; i < 5; ++i) StatusBar1->Panels().Add();
}

void TUVONodeListForm::LoadListView(TTreeNode* Node, bool Force) {
  if (!Node) return;
  TNodeInfo* info = InfoOf(*Node);
  // A repeated call for the listed node returns here unless its record is marked modified or Force
  // is set, so simply selecting a node again costs nothing.
  if (!Force && !(info && info->Modified) && Node == FNode) return;
  FNode = Node;
  // The object has to stay in a named variable: it is destroyed when this method returns, after
  // the sums are shown.
  const std::unique_ptr<TObject> loading = StartLoading(info);
  Integer translated = 0;
  Integer untranslated = 0;
  ListView1->Items().BeginUpdate();
  {
    // Ends the update even when building or sorting throws; otherwise the list would stay frozen.
    // The inner block makes this happen before the key message below.
    rtl::TScopeExit endUpdate([&] { ListView1->Items().EndUpdate(); });
    ListView1->Items().Clear();
    for (Integer c = 0; c < ListView1->Columns().Count(); ++c) ListView1->Columns().Items(c)->SetWidth(50);
    BuildRows(*Node, translated, untranslated);
    Sort();
    // Widths are fitted only now because the measurement needs the finished rows.
    for (Integer c = 0; c < ListView1->Columns().Count(); ++c)
      ListView1->Columns().Items(c)->SetWidth(LVSCW_AUTOSIZE_USEHEADER);
  }
  ListView1->Perform(WM_KEYDOWN, VK_DOWN, 0);
  // The sums go into the node's own record, where BuildRows finds them when the parent of this
  // node is listed.
  if (info) {
    info->XCount = translated;
    info->UnXCount = untranslated;
  }
  ShowSums(translated, untranslated);
}

// Adds to the two sums, which the caller has to set to zero first. Example: a child with 30
// translated and 10 untranslated shows 40 and 75 percent, and adds 30 and 10 to the sums.
void TUVONodeListForm::BuildRows(TTreeNode& Node, Integer& Translated, Integer& UnTranslated) {
  for (Integer i = 0; i < Node.Count(); ++i) {
    TTreeNode& child = *Node.Item(i);
    static const TNodeInfo kUnknown{false, String(), nullptr, -1, -1};
    const TNodeInfo* record = InfoOf(child);
    const TNodeInfo& info = record ? *record : kUnknown;
    TListItem& item = *ListView1->Items().Add();
    // The row points at the tree node without owning it; SelectRowNode follows this pointer, so
    // the row must not outlive the node.
    item.SetData(&child);
    // This has to add exactly FTextColumns - 1 sub-items, because CompareRows finds the counts by
    // position. With two text columns the counts are columns 2 to 4 and the percentage is column
    // 5.
    AddRowTexts(item, child, info);
    // Unknown counts are left out, as a -1 would lower the sum.
    if (info.XCount >= 0) Translated += info.XCount;
    if (info.UnXCount >= 0) UnTranslated += info.UnXCount;
    const Integer total = info.XCount + info.UnXCount;
    item.SubItems().Add(CountText(info.XCount));
    item.SubItems().Add(CountText(info.UnXCount));
    item.SubItems().Add(CountText(total));
    item.SubItems().Add(total >= 0 ? PercentText(info.XCount, total) : sUnknown);
  }
}

void TUVONodeListForm::ShowSums(Integer Translated, Integer UnTranslated) {
  const Integer total = Translated + UnTranslated;
  SetPanelText(StatusBar1, Format(u"%s: %d", {SStatTranslated, Translated}), 0);
  SetPanelText(StatusBar1, Format(u"%s: %d", {SStatUnTranslated, UnTranslated}), 1);
  SetPanelText(StatusBar1, Format(u"%s: %d", {SStatTotal, total}), 2);
  SetPanelText(StatusBar1, Format(u"%s: ", {SStatPercentDone}) + PercentText(Translated, total), 3);
}

void TUVONodeListForm::ChangeSize() {
  if (GlobalConfigureChildForm) GlobalConfigureChildForm(this, true);
}

void TUVONodeListForm::ClearListView() {
  ListView1->Items().Clear();
}

// Example: with column 0 current, a click on column 2 sorts it ascending, and a second click turns
// the direction to -1.
void TUVONodeListForm::ProcessSort(Integer Column, bool Toggle) {
  if (Column != FLastSortCol) {
    FLastSortCol = Column;
    FSortDirection = 1;
  } else if (Toggle) {
    FSortDirection = -FSortDirection;
  }
  Sort();
}

void TUVONodeListForm::Sort() {
  ListView1->CustomSort([this](TListItem* Item1, TListItem* Item2,
                               LPARAM Column) { return CompareRows(Item1, Item2, static_cast<Integer>(Column)); },
                        FLastSortCol);
}

// Column 0 is the caption and column n is sub-item n - 1. A column past the percentage compares as
// equal.
Integer TUVONodeListForm::CompareRows(TListItem* Item1, TListItem* Item2, Integer Column) const {
  auto text = [Column](const TListItem* Item) {
    return Column == 0 ? Item->Caption() : Item->SubItems().Strings(Column - 1);
  };
  Integer result = 0;
  // The percentage difference is multiplied by 100 before it is cut to an integer, so 75.5 against
  // 75.25 gives 25 instead of 0. Differences below 0.01 count as equal.
  if (Column < FTextColumns)
    result = CompareStr(text(Item1), text(Item2));
  else if (Column < FTextColumns + 3)
    result = CountOf(text(Item1)) - CountOf(text(Item2));
  else if (Column == FTextColumns + 3)
    result = static_cast<Integer>((PercentOf(text(Item1)) - PercentOf(text(Item2))) * 100);
  return result * FSortDirection;
}

void TUVONodeListForm::SelectRowNode() {
  TListItem* item = ListView1->Selected();
  if (item && GlobalParentTreeView) GlobalParentTreeView->SetSelected(static_cast<TTreeNode*>(item->Data()));
}

void TUVONodeListForm::ListView1ColumnClick(TObject*, TListColumn* Column) {
  ProcessSort(Column->Index(), true);
}

void TUVONodeListForm::ListView1DblClick(TObject*) {
  SelectRowNode();
}

void TUVONodeListForm::tbRefreshClick(TObject*) {
  LoadListView(FNode, true);
  // Setting the column first makes ProcessSort see no change of column, so the refresh returns to
  // column 0 but keeps the current direction.
  FLastSortCol = 0;
  ProcessSort(0, false);
}

void TUVONodeListForm::TextLabelsItemClick(TObject*) {
  const bool labels = !TextLabelsItem->Checked();
  TextLabelsItem->SetChecked(labels);
  ShowTextLabels(*ToolBar1, labels, FButtonHeightHold);
  // Hints are shown only while the captions are hidden.
  for (Integer i = 0; i < ToolBar1->ButtonCount(); ++i) ToolBar1->Buttons(i)->SetShowHint(!labels);
}

}  // namespace uvobase
