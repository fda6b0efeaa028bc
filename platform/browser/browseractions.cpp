/*
 * Turns the editing commands of the browser into actions: plain commands by number, arranging of
 * selected controls, table edits at the caret, and insertion of a tag. Each action reaches the
 * browser through its command updater and works on the active document. Update asks the subclass
 * through IsEnabled and IsChecked; Execute updates first, then calls Run and finally tells the
 * updater. The Run methods lean on that order, since they take for granted what IsEnabled has
 * tested.
 */
#include "platform/browser/browseractions.h"

#include <algorithm>
#include <optional>

#include "platform/browser/elements.h"
#include "platform/browser/layout.h"
#include "platform/browser/selection.h"
#include "platform/browser/style.h"
#include "platform/rtl/sysutils.h"

namespace browser {

namespace {

// Caption and Hint are what the constructors pass to SetTexts; UndoTitle names the undo unit that
// Run opens. The tables below are indexed by casting the enum, so their rows must keep its order.
struct ActionTexts {
  const char16_t* Caption;
  const char16_t* Hint;
  const char16_t* UndoTitle;
};

// Indexed by ControlsArrangement.
constexpr ActionTexts kControlsTexts[] = {
    {u"左对齐", u"控件左对齐", u"AlignControlsLeft"},
    {u"右对齐", u"控件右对齐", u"AlignControlsRight"},
    {u"顶部对齐", u"控件的顶部对齐", u"AlignControlsTop"},
    {u"底部对齐", u"控件底部对齐", u"AlignControlsBottom"},
    {u"居中", u"垂直居中对齐", u"AlignVerticalCenters"},
    {u"中间", u"水平居中对齐", u"AlignHorizontalCenters"},
    {u"宽度", u"相同宽度", u"MakeSameWidth"},
    {u"高度", u"相同高度", u"MakeSameHeight"},
    {u"两者", u"相同尺寸", u"MakeSameSize"},
};

// Indexed by TableEdit.
constexpr ActionTexts kTableTexts[] = {
    {u"删除表", u"删除表", u"TableDelete"},
    {u"上移一行", u"向上移动一行", u"TableMoveRowUp"},
    {u"下移一行", u"向下移动一行", u"TableMoveRowDown"},
    {u"删除单元格", u"删除单元格", u"TableDeleteCell"},
    {u"单元格(&C)", u"插入单元格", u"TableInsertCell"},
    {u"删除行", u"删除行", u"TableDeleteRow"},
    {u"行上面(&A)", u"当前行上方插入行", u"TableInsertRowAbove"},
    {u"行下面(&B)", u"当前行的下方插入行", u"TableInsertRowBelow"},
    {u"左侧列(&L)", u"插入列到左边", u"TableInsertColumnLeft"},
    {u"右边一列(&R)", u"插入列到右边", u"TableInsertColumnRight"},
    {u"列", u"删除列", u"TableDeleteColumn"},
};

// Empty for any other kind of selection, so callers can go by the count alone.
std::vector<Element*> SelectedControls(Document& Doc) {
  if (Doc.Selection().GetSelectionType() != SelectionType::Control) return {};
  return Doc.SelectedControls();
}

Element* ElementParent(Element& E) {
  return E.Parent() != nullptr ? E.Parent()->AsElement() : nullptr;
}

// The search begins with E itself and stops at the nearest match, so in nested tables it finds the
// innermost cell. A null E gives null.
Element* EnclosingTag(Element* E, std::initializer_list<StringView> Tags) {
  for (; E != nullptr; E = ElementParent(*E)) {
    for (StringView tag : Tags) {
      if (E->IsTag(tag)) return E;
    }
  }
  return nullptr;
}

// The cell that holds the caret, unless objects are selected.
Element* CellAtCaret(Document& Doc) {
  if (Doc.Selection().GetSelectionType() == SelectionType::Control || !Doc.Caret().IsPositioned()) return nullptr;
  return EnclosingTag(Doc.Caret().CurrentScope(), {u"td", u"th"});
}

}  // namespace

// --- TWebBrowserAction ---

TWebBrowserAction::TWebBrowserAction(rtl::TComponent* AOwner) : pantil::TCustomAction(AOwner) {}

// Takes the action off the updater's list, which would otherwise keep a pointer to a destroyed
// action.
TWebBrowserAction::~TWebBrowserAction() {
  SetCommandUpdater(nullptr);
}

void TWebBrowserAction::SetCommandUpdater(TWebBrowserCommandUpdater* Value) {
  if (updater_ == Value) return;
  // The old updater must be told while updater_ still points to it. A command number of 0 means
  // there is no command to register with the new one.
  if (updater_ != nullptr) updater_->RemoveAction(*this);
  SetLinkedComponent(updater_, Value);
  if (updater_ == nullptr) return;
  updater_->AddAction(*this);
  if (CommandID() != 0) updater_->RegisterCommand(CommandID());
}

TWebBrowserEx* TWebBrowserAction::Browser() const {
  return updater_ != nullptr ? updater_->Browser() : nullptr;
}

void TWebBrowserAction::Notification(rtl::TComponent* AComponent, rtl::TOperation Operation) {
  pantil::TCustomAction::Notification(AComponent, Operation);
  // The updater is itself going away, so the pointer is just dropped, without a call to
  // RemoveAction.
  if (Operation == rtl::opRemove && AComponent == updater_) updater_ = nullptr;
}

bool TWebBrowserAction::Update() {
  // When the base class reports the update as handled, the enabled and checked states are left as
  // it set them.
  if (TContainedAction::Update()) return true;
  TWebBrowserEx* browser = Browser();
  // In user mode the page is not being edited, so the document counts as absent and the action is
  // both disabled and unchecked. A non-null doc also implies a non-null browser, which the
  // dereferences below depend on.
  Document* doc = browser != nullptr && !browser->UserMode() ? browser->GetActiveDocument() : nullptr;
  SetEnabled(doc != nullptr && IsEnabled(*browser, *doc));
  SetChecked(doc != nullptr && IsChecked(*browser, *doc));
  return true;
}

bool TWebBrowserAction::Execute() {
  // The selection may have changed since the last update, so the state is worked out afresh; Run
  // then meets the conditions IsEnabled has just tested.
  Update();
  if (!Enabled()) return false;
  TWebBrowserEx* browser = Browser();
  Document* doc = browser != nullptr ? browser->GetActiveDocument() : nullptr;
  // The command and what the updater's listeners do after it are one step
  // for Undo (Undo and Redo walk the steps themselves).
  std::optional<UndoUnitScope> unit;
  // Being declared outside the condition, the scope stays open until Execute returns, after
  // CommandExecuted. Units that Run opens lie within it.
  if (doc != nullptr && RunsInAnUndoUnit() && CommandID() != IDM_UNDO && CommandID() != IDM_REDO)
    unit.emplace(*doc, String());
  // If the base class handles the execution, Run is skipped but the updater is still told. That
  // path needs no document, and perhaps no updater either, hence the check below.
  if (!TContainedAction::Execute()) {
    if (doc == nullptr) return false;
    Run(*browser, *doc);
  }
  if (updater_ != nullptr) updater_->CommandExecuted(CommandID());
  return true;
}

void TWebBrowserAction::SetTexts(StringView Caption, StringView Hint, pantil::TShortCut ShortCut) {
  SetCaption(String(Caption));
  SetHint(String(Hint));
  SetShortCut(ShortCut);
}

// --- TWebBrowserCommandAction ---

TWebBrowserCommandAction::TWebBrowserCommandAction(rtl::TComponent* AOwner, rtl::Cardinal CmdID)
    : TWebBrowserAction(AOwner), cmdID_(CmdID) {}

// CommandState returns a set of flags: the enabled bit is read here and the latched bit, for a
// command that is switched on, in IsChecked.
bool TWebBrowserCommandAction::IsEnabled(TWebBrowserEx& Browser, Document&) {
  return (Browser.CommandState(cmdID_) & OLECMDF_ENABLED) != 0;
}

bool TWebBrowserCommandAction::IsChecked(TWebBrowserEx& Browser, Document&) {
  return (Browser.CommandState(cmdID_) & OLECMDF_LATCHED) != 0;
}

void TWebBrowserCommandAction::Run(TWebBrowserEx& Browser, Document&) {
  Browser.CommandTarget().Exec(cmdID_);
}

TWebBrowserZeroBorder::TWebBrowserZeroBorder(rtl::TComponent* AOwner)
    : TWebBrowserCommandAction(AOwner, IDM_SHOWZEROBORDERATDESIGNTIME) {
  SetTexts(u"显示边框", u"显示边框");
}

// Execute has just set Checked from the browser's state, so inverting it gives the state wanted.
// The new value goes along as the command's argument: an unchecked action sends true.
void TWebBrowserZeroBorder::Run(TWebBrowserEx& Browser, Document&) {
  SetChecked(!Checked());
  Browser.CommandTarget().Exec(IDM_SHOWZEROBORDERATDESIGNTIME, OLECMDEXECOPT_DONTPROMPTUSER, Checked());
}

TWebBrowserAbsolutePosition::TWebBrowserAbsolutePosition(rtl::TComponent* AOwner)
    : TWebBrowserCommandAction(AOwner, IDM_ABSOLUTE_POSITION) {
  SetTexts(u"绝对位置", u"绝对位置");
}

// --- TWebBrowserControlsAction ---

TWebBrowserControlsAction::TWebBrowserControlsAction(rtl::TComponent* AOwner, ControlsArrangement Arrangement)
    : TWebBrowserAction(AOwner), arrangement_(Arrangement) {
  const ActionTexts& texts = kControlsTexts[static_cast<std::size_t>(Arrangement)];
  SetTexts(texts.Caption, texts.Hint);
}

// The first control is the model for the others, so fewer than two leave nothing to arrange.
bool TWebBrowserControlsAction::IsEnabled(TWebBrowserEx&, Document& Doc) {
  return SelectedControls(Doc).size() >= 2;
}

void TWebBrowserControlsAction::Run(TWebBrowserEx&, Document& Doc) {
  const std::vector<Element*> controls = SelectedControls(Doc);
  // Every box is read before any moves: a move may shift the others.
  std::vector<TRect> boxes;
  boxes.reserve(controls.size());
  for (Element* e : controls) {
    const ElementBox box(*e);
    boxes.push_back(TRect{box.offsetLeft(), box.offsetTop(), box.offsetLeft() + box.offsetWidth(),
                          box.offsetTop() + box.offsetHeight()});
  }
  // The first selected control is the reference and is never changed, which is why the loop starts
  // at 1. Taking front() needs a non-empty list, which IsEnabled ensures.
  const TRect& primary = boxes.front();
  UndoUnitScope unit(Doc, kControlsTexts[static_cast<std::size_t>(arrangement_)].UndoTitle);
  for (std::size_t i = 1; i < controls.size(); ++i) {
    HTMLStyle style(*controls[i]);
    const TRect& box = boxes[i];
    const Integer width = box.Width();
    const Integer height = box.Height();
    switch (arrangement_) {
      case ControlsArrangement::AlignLeft:
        style.setPixelLeft(primary.Left);
        break;
      // Only the left edge is written and the width is kept. With a primary from 10 to 110 and a
      // control 40 wide, left becomes 110 - 40 = 70.
      case ControlsArrangement::AlignRight:
        style.setPixelLeft(primary.Right - width);
        break;
      case ControlsArrangement::AlignTop:
        style.setPixelTop(primary.Top);
        break;
      case ControlsArrangement::AlignBottom:
        style.setPixelTop(primary.Bottom - height);
        break;
      // Top plus bottom is twice the centre, so one halving is enough. With a primary from 20 to
      // 80 and a height of 30, top becomes (100 - 30) / 2 = 35, and both centres lie at 50.
      case ControlsArrangement::AlignVerticalCenters:
        style.setPixelTop((primary.Top + primary.Bottom - height) / 2);
        break;
      case ControlsArrangement::AlignHorizontalCenters:
        style.setPixelLeft((primary.Left + primary.Right - width) / 2);
        break;
      case ControlsArrangement::SameWidth:
        style.setPixelWidth(primary.Width());
        break;
      case ControlsArrangement::SameHeight:
        style.setPixelHeight(primary.Height());
        break;
      case ControlsArrangement::SameSize:
        style.setPixelWidth(primary.Width());
        style.setPixelHeight(primary.Height());
        break;
    }
  }
}

// --- TWebBrowserTableEditAction ---

TWebBrowserTableEditAction::TWebBrowserTableEditAction(rtl::TComponent* AOwner, TableEdit Edit)
    : TWebBrowserAction(AOwner), edit_(Edit) {
  const ActionTexts& texts = kTableTexts[static_cast<std::size_t>(Edit)];
  SetTexts(texts.Caption, texts.Hint);
}

namespace {

// A table selected alone as an object.
Element* SelectedTable(Document& Doc) {
  // Exactly one object must be selected; a table among several does not count.
  const std::vector<Element*> controls = SelectedControls(Doc);
  return controls.size() == 1 && controls.front()->IsTag(u"table") ? controls.front() : nullptr;
}

// The row beside Row in its section (Step -1 before, +1 after), or null.
Element* SiblingRow(Element& Row, int Step) {
  // Only rows of the same section are considered, so the first row of a body has none before it
  // even when a head precedes it. In a section of three rows, the last has index 2, and a Step of
  // +1 gives 3, which is out of range and returns null.
  const auto rows = HTMLTableSection::From(ElementParent(Row))->rows();
  const auto at = std::find(rows.begin(), rows.end(), &Row) - rows.begin() + Step;
  return at >= 0 && at < static_cast<std::ptrdiff_t>(rows.size()) ? rows[static_cast<std::size_t>(at)] : nullptr;
}

// After a command deleted the cell holding the caret, the caret would stand
// between rows or cells, where typed text has no place in a table: it goes
// to the start of the cell that took the deleted one's place (or the one
// before it), or after the table when no cell is left there.
void PlaceCaretAfterDeletion(Document& Doc, Element& Table, std::size_t RowIndex, std::size_t CellIndex) {
  // RowIndex counts through the whole table, as rows() does here. Both indexes are clamped: after
  // row 3 of four rows is deleted, three are left and the caret goes to row 2, in the same column
  // if that row is long enough.
  const std::vector<Element*> rows = HTMLTable(Table).rows();
  const std::vector<Element*> cells =
      rows.empty() ? std::vector<Element*>() : HTMLTableRow(*rows[std::min(RowIndex, rows.size() - 1)]).cells();
  // Reached when the table has no rows left, or when the chosen row has lost its last cell.
  if (cells.empty()) {
    Doc.Caret().MoveAdjacentToElement(Table, Adjacency::AfterEnd);
  } else {
    Doc.Caret().MoveAdjacentToElement(*cells[std::min(CellIndex, cells.size() - 1)], Adjacency::AfterBegin);
  }
}

}  // namespace

// Deleting the table is the one edit that also works without a caret in a cell, on a table
// selected as an object. Moving a row also needs a neighbour in the same section, and Run
// dereferences that neighbour without a test.
bool TWebBrowserTableEditAction::IsEnabled(TWebBrowserEx&, Document& Doc) {
  Element* cell = CellAtCaret(Doc);
  switch (edit_) {
    case TableEdit::DeleteTable:
      return cell != nullptr || SelectedTable(Doc) != nullptr;
    case TableEdit::MoveRowUp:
    case TableEdit::MoveRowDown:
      return cell != nullptr && SiblingRow(*ElementParent(*cell), edit_ == TableEdit::MoveRowUp ? -1 : 1) != nullptr;
    default:
      return cell != nullptr;
  }
}

namespace {

// A new row of Cells empty cells at At in Section.
void InsertRowOfCells(Element& Section, Integer At, Integer Cells) {
  Element* added = HTMLTableSection::From(&Section)->insertRow(At);
  for (Integer i = 0; i < Cells; ++i) HTMLTableRow::From(added)->insertCell(i);
}

}  // namespace

void TWebBrowserTableEditAction::Run(TWebBrowserEx&, Document& Doc) {
  UndoUnitScope unit(Doc, kTableTexts[static_cast<std::size_t>(edit_)].UndoTitle);
  Element* cell = CellAtCaret(Doc);
  // Without a cell, DeleteTable is the only edit IsEnabled lets through, and then a selected table
  // exists.
  if (cell == nullptr) {
    Doc.RemoveNode(*SelectedTable(Doc));
    return;
  }
  Element& row = *ElementParent(*cell);
  Element& section = *ElementParent(row);
  Element& table = *EnclosingTag(&section, {u"table"});
  // The indexes and the cell count are read before the switch, because a deletion takes the cell
  // or its row out of the table, and the caret is placed from them afterwards.
  const Integer cellIndex = HTMLTableCell::From(cell)->cellIndex();
  const Integer rowIndex = HTMLTableRow::From(&row)->rowIndex();
  const auto rowCells = static_cast<Integer>(HTMLTableRow::From(&row)->cells().size());
  // Change is given each row's own cell count, as rows may differ in length and a column index
  // that suits one may lie past the end of another.
  const auto forEachRow = [&](auto Change) {
    for (Element* r : HTMLTable::From(&table)->rows())
      Change(*HTMLTableRow::From(r), static_cast<Integer>(HTMLTableRow::From(r)->cells().size()));
  };
  switch (edit_) {
    case TableEdit::DeleteTable:
      Doc.RemoveNode(table);
      break;
    case TableEdit::MoveRowUp:
      // Positions for MoveNode come from IndexInParent, the place among the section's child nodes,
      // not from a row number.
      Doc.MoveNode(row, section, SiblingRow(row, -1)->IndexInParent());
      break;
    case TableEdit::MoveRowDown:
      // The row below is moved up in front of this one, so the row with the caret is not itself
      // taken out.
      Doc.MoveNode(*SiblingRow(row, 1), section, row.IndexInParent());
      break;
    case TableEdit::DeleteCell:
      HTMLTableRow::From(&row)->deleteCell(cellIndex);
      break;
    case TableEdit::InsertCell:
      HTMLTableRow::From(&row)->insertCell(cellIndex + 1);
      break;
    case TableEdit::DeleteRow:
      // The section's methods count rows within the section, not the table. After a head of one
      // row, the first body row has rowIndex 1 but sectionRowIndex 0.
      HTMLTableSection::From(&section)->deleteRow(HTMLTableRow::From(&row)->sectionRowIndex());
      break;
    case TableEdit::InsertRowAbove:
      InsertRowOfCells(section, HTMLTableRow::From(&row)->sectionRowIndex(), rowCells);
      break;
    case TableEdit::InsertRowBelow:
      InsertRowOfCells(section, HTMLTableRow::From(&row)->sectionRowIndex() + 1, rowCells);
      break;
    case TableEdit::InsertColumnLeft:
    case TableEdit::InsertColumnRight: {
      const Integer at = cellIndex + (edit_ == TableEdit::InsertColumnRight ? 1 : 0);
      // Shorter rows get the cell at their end: to the right of cell 2, at is 3, and a row of two
      // cells takes it at 2.
      forEachRow([at](HTMLTableRow R, Integer Cells) { R.insertCell(std::min(at, Cells)); });
      break;
    }
    case TableEdit::DeleteColumn:
      forEachRow([cellIndex](HTMLTableRow R, Integer Cells) {
        // Rows too short to reach the column are left as they are.
        if (cellIndex < Cells) R.deleteCell(cellIndex);
      });
      break;
  }
  // The other edits leave the caret's cell in place, except DeleteTable, after which there is no
  // table to put the caret in.
  if (edit_ == TableEdit::DeleteRow || edit_ == TableEdit::DeleteCell || edit_ == TableEdit::DeleteColumn)
    PlaceCaretAfterDeletion(Doc, table, static_cast<std::size_t>(rowIndex), static_cast<std::size_t>(cellIndex));
}

// --- TWebBrowserInsertTag ---

TWebBrowserInsertTag::TWebBrowserInsertTag(rtl::TComponent* AOwner, StringView Tag)
    : TWebBrowserAction(AOwner), tag_(Tag) {
  // Only the hint shows the tag in lower case; the caption and tag_ keep the spelling given.
  SetTexts(tag_, u"插入 " + rtl::LowerCase(tag_) + u" 标签");
}

bool TWebBrowserInsertTag::IsEnabled(TWebBrowserEx&, Document& Doc) {
  return Doc.Selection().GetSelectionType() != SelectionType::Control && Doc.Body() != nullptr;
}

void TWebBrowserInsertTag::Run(TWebBrowserEx& Browser, Document& Doc) {
  MarkupServices& services = Browser.GetMarkupServices();
  auto start = services.CreateMarkupPointer();
  auto finish = services.CreateMarkupPointer();
  SelectionServices& selection = Doc.Selection();
  // Only the first segment of a text selection is used. When there is none, both pointers stay
  // unpositioned and the caret decides the place.
  if (selection.GetSelectionType() == SelectionType::Text && selection.SegmentCount() > 0) {
    selection.GetSegment(0, *start, *finish);
  }
  // The element can wrap the selection only if both ends lie in the same container. Otherwise it
  // goes in empty at one point: for a selection running from one paragraph into another, the
  // caret's position replaces both ends.
  if (!start->IsPositioned() || start->Container() != finish->Container()) {
    if (Doc.Caret().IsPositioned()) start->MoveToPointer(Doc.Caret());
    ValidateInsertablePosition(Browser, *start);
    // Copied only after the validation, which is handed start itself, so that both pointers name
    // the same place.
    finish->MoveToPointer(*start);
  }
  UndoUnitScope unit(Doc, u"InsertTag");
  Element* created = services.CreateElement(services.GetTagIDForName(tag_), u"");
  services.InsertElement(*created, *start, *finish);
  // The undo unit is still open here, so what a listener changes in the new element is undone
  // together with the insertion.
  if (OnElementCreated) OnElementCreated(this, created);
}

}  // namespace browser
