/*
 * Shows a modal list of help topics and hands back the URL of the row the user picks. ChooseTopic
 * drives it: it fills the rows, sorts them by rank through the same handler a column click uses,
 * then runs the dialog. A double click or Enter stores the URL and sets a flag, and that flag, not
 * the modal result, decides what ChooseTopic answers. Each row keeps its location, rank and URL as
 * sub-items at fixed positions, which the compare and choose methods read back by index.
 */
#include "addins/help/topicsfound.h"

#include "addins/help/helpideshim.h"
#include "platform/rtl/format.h"
#include "platform/rtl/sysutils.h"

namespace topicsfound {

namespace {

// Column numbers count the title as 0, while sub-items start after it, so a column's text is in
// the sub-item one lower: location is column 1 but Strings(0), rank is column 2 but Strings(1).
constexpr Integer kLocationColumn = 1;
constexpr Integer kRankColumn = 2;
// The sub-item that holds the topic's URL, after location and rank.
constexpr Integer kURLSubItem = 2;

pantil::TListColumn* AddColumn(pantil::TListView* ListView, const String& Caption, Integer Width) {
  pantil::TListColumn* column = ListView->Columns().Add();
  column->SetCaption(Caption);
  column->SetWidth(Width);
  return column;
}

// The product's own topics rank 1, the others 0.
Integer RankOf(const String& Location) {
  // Pos counts from 1 and answers 0 when the text is absent. "Corvel RTL" becomes "CORVEL RTL", is
  // found at 1 and ranks 1; "MSDN Library" gives 0.
  return rtl::Pos(u"CORVEL", rtl::AnsiUpperCase(Location)) > 0 ? 1 : 0;
}

}  // namespace

TFormTopicsFound::TFormTopicsFound(rtl::TComponent* AOwner) : pantil::TForm(AOwner) {
  SetCaption(sTopicsFoundCaption);
  SetBorderStyle(pantil::bsDialog);
  SetPosition(pantil::poScreenCenter);
  PanelResults = new pantil::TPanel(this);
  PanelResults->SetName(u"PanelResults");
  PanelResults->SetParent(this);
  PanelResults->SetAlign(pantil::alTop);
  PanelResults->SetBevelOuter(pantil::bvLowered);
  PanelResults->SetAlignment(pantil::taLeftJustify);
  ListViewTopics = new pantil::TListView(this);
  ListViewTopics->SetName(u"ListViewTopics");
  ListViewTopics->SetParent(this);
  ListViewTopics->SetAlign(pantil::alClient);
  ListViewTopics->SetViewStyle(pantil::vsReport);
  // The first argument is the mask of style bits to change and the second their new values, so the
  // other extended styles stay as they are.
  ListViewTopics->Perform(pantil::LVM_SETEXTENDEDLISTVIEWSTYLE, pantil::LVS_EX_GRIDLINES, pantil::LVS_EX_GRIDLINES);
  ListViewTopics->SetReadOnly(true);
  ListViewTopics->SetRowSelect(true);
  ListViewTopics->SetHideSelection(false);
  AddColumn(ListViewTopics, u"标题", 275);
  AddColumn(ListViewTopics, u"位置", 185);
  AddColumn(ListViewTopics, u"排列", 75);
  ListViewTopics->OnColumnClick = {this, &TFormTopicsFound::ListViewTopicsColumnClick};
  ListViewTopics->OnCompare = {this, &TFormTopicsFound::ListViewTopicsCompare};
  ListViewTopics->OnDblClick = {this, &TFormTopicsFound::ListViewTopicsDblClick};
  ListViewTopics->OnKeyDown = {this, &TFormTopicsFound::ListViewTopicsKeyDown};
  OnCreate = {this, &TFormTopicsFound::FormCreate};
  OnShow = {this, &TFormTopicsFound::FormShow};
}

// The order of the three Add calls is a contract: ListViewTopicsCompare reads sub-items 0 and 1,
// and ChooseSelected reads the URL from 2. The URL has no column of its own, so the list does not
// display it.
void TFormTopicsFound::AddTopic(const String& Title, const String& URL, Integer Rank, const String& Location) {
  pantil::TListItem* item = ListViewTopics->Items().Add();
  item->SetCaption(Title);
  item->SubItems().Add(Location);
  item->SubItems().Add(rtl::IntToStr(Rank));
  item->SubItems().Add(URL);
}

void TFormTopicsFound::ClearTopics() {
  ListViewTopics->Items().BeginUpdate();
  ListViewTopics->Items().Clear();
  ListViewTopics->Items().EndUpdate();
}

void TFormTopicsFound::FormCreate(rtl::TObject*) {
  FAscending = true;
  // -1 means that no column has been sorted yet, which SortByColumn needs to recognise the opening
  // sort.
  FFirstColumnClicked = -1;
  FUrlSelected = false;
}

void TFormTopicsFound::FormShow(rtl::TObject*) {
  const Integer count = ListViewTopics->Items().Count();
  PanelResults->SetCaption(rtl::Format(sTopicsFoundPanel, {FKeyWord, count, count >= 2 ? u"s" : u""}));
  // An empty list has no row 0 to select. Otherwise the top row after sorting is preselected, so
  // Enter chooses it at once.
  if (count == 0) return;
  pantil::TListItem* first = ListViewTopics->Items()[0];
  first->SetSelected(true);
  first->SetFocused(true);
}

void TFormTopicsFound::ListViewTopicsColumnClick(rtl::TObject*, pantil::TListColumn* Column) {
  SortByColumn(Column->Index());
}

// Sorts in the current direction and then flips it for the next click, whichever column that is.
// The exception is a first sort by rank, which runs downwards and leaves the direction ascending:
// after ChooseTopic's opening sort, a title click gives A to Z and the next click sorts downwards.
void TFormTopicsFound::SortByColumn(Integer Column) {
  FColumnToSort = Column;
  if (FFirstColumnClicked == -1) {
    FFirstColumnClicked = Column;
    if (Column == kRankColumn) {
      // The product's own topics, ranked 1, come first.
      FAscending = false;
      ListViewTopics->AlphaSort();
      FAscending = true;
      return;
    }
  }
  ListViewTopics->AlphaSort();
  FAscending = !FAscending;
}

void TFormTopicsFound::ListViewTopicsCompare(rtl::TObject*, pantil::TListItem* Item1, pantil::TListItem* Item2, Integer,
                                             Integer& Compare) {
  // Swapping the two items reverses the order for every column at once, and ties still answer 0.
  if (!FAscending) std::swap(Item1, Item2);
  switch (FColumnToSort) {
    case 0:
      Compare = rtl::AnsiCompareText(Item1->Caption(), Item2->Caption());
      break;
    case kLocationColumn:
      Compare = rtl::AnsiCompareText(Item1->SubItems().Strings(0), Item2->SubItems().Strings(0));
      break;
    default: {
      // Ranks are compared as numbers, so 10 sorts after 2, which a text comparison would reverse.
      // Text that is no number counts as 0.
      const Integer rank1 = rtl::StrToIntDef(Item1->SubItems().Strings(1), 0);
      const Integer rank2 = rtl::StrToIntDef(Item2->SubItems().Strings(1), 0);
      Compare = rank1 < rank2 ? -1 : (rank1 > rank2 ? 1 : 0);
    }
  }
}

void TFormTopicsFound::ChooseSelected() {
  pantil::TListItem* item = ListViewTopics->Selected();
  // With no row selected, the dialog stays open and no URL is recorded.
  if (!item) return;
  FURL = item->SubItems().Strings(kURLSubItem);
  FUrlSelected = true;
  SetModalResult(pantil::mrOk);
}

void TFormTopicsFound::ListViewTopicsDblClick(rtl::TObject*) {
  ChooseSelected();
}

void TFormTopicsFound::ListViewTopicsKeyDown(rtl::TObject*, rtl::Word& Key, pantil::TShiftState) {
  if (Key == pantil::VK_RETURN)
    ChooseSelected();
  else if (Key == pantil::VK_ESCAPE)
    SetModalResult(pantil::mrCancel);
}

// URL is written only after a choice, so a caller's value survives a cancelled dialog. The form
// lives until the function returns, which lets the URL be copied out after the dialog has closed.
bool ChooseTopic(const String& Keyword, const hostkit::THelp2TopicList& Topics, String& URL) {
  std::unique_ptr<TFormTopicsFound> form(pantil::CreateForm<TFormTopicsFound>(nullptr));
  form->SetKeyWord(Keyword);
  form->ListViewTopics->Items().BeginUpdate();
  for (const hostkit::THelp2Topic& topic : Topics)
    form->AddTopic(topic.Title, topic.URL, RankOf(topic.Location), topic.Location);
  form->ListViewTopics->Items().EndUpdate();
  // This has to follow the filling, since it sorts the rows present. As the first sort of a new
  // form it takes the downward rank branch of SortByColumn.
  form->ListViewTopicsColumnClick(form->ListViewTopics, form->ListViewTopics->Columns().Items(kRankColumn));
  helpideshim::Trace(u"vUrlDlg.ShowModal");
  form->ShowModal();
  if (!form->UrlSelected()) return false;
  URL = form->URL();
  return true;
}

}  // namespace topicsfound
