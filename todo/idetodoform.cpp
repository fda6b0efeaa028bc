/*
 * Shows the to-do list in a dockable grid and answers other windows' questions about it. The items
 * stay in the shared list service; the window keeps the selection, the pressed header and the hint
 * setting. An IDEM_UPDATE message carries the new item count and resizes the grid. Grid row 0 is
 * the heading, so grid row n shows item n - 1, and handlers check the row against the item count
 * before they use it. WndProc serves the TDM requests, sending texts and rectangles back through
 * Reply.
 */
#include "todo/idetodoform.h"

#include <algorithm>
#include <utility>

#include "platform/hostkit/addins/parsethread.h"
#include "platform/rtl/format.h"
#include "platform/rtl/sysutils.h"
#include "todo/idetodoconsts.h"
#include "todo/idetodoimages.h"
#include "todo/idetodomgr.h"

namespace tasknotes {

namespace {

// In column order: text, priority, module, owner, category. FieldText and the sort items in
// GridMouseUp follow the same order.
const Integer DefaultWidths[5] = {200, 30, 100, 70, 70};
// Counts characters including the closing null: a text of 5000 characters is cut to 4095 and sent
// as 8192 bytes.
constexpr Integer TextBufferLength = 4096;

}  // namespace

// An item for which OwnItem gives nothing counts as parsed.
bool TToDoListWindow::IsParsing(const ComPtr<hostkit::IWJEToDoItem>& Item) {
  const TSourceToDoItem* own = OwnItem(Item);
  return own && !own->Manager()->GetIsParsed();
}

TToDoListWindow::TToDoListWindow(rtl::TComponent* AOwner) : TDockableForm(AOwner) {
  SetCaption(sToDoListCaption);
  SetClientWidth(576);
  SetClientHeight(224);
  SetPosition(pantil::poScreenCenter);
  ImageList = new pantil::TImageList(this);
  MakeToDoImages(*ImageList);
  Grid = new TTDStringGrid(this);
  Grid->SetParent(this);
  Grid->SetAlign(pantil::alClient);
  Grid->SetBorderStyle(pantil::bsNone);
  Grid->SetDefaultDrawing(false);
  Grid->SetFixedCols(0);
  Grid->SetColCount(5);
  Grid->SetFixedRows(1);
  // The heading and one blank row, the same as IDEMUpdate sets for an empty list.
  Grid->SetRowCount(2);
  Grid->SetOptions({pantil::goDrawFocusSelected, pantil::goColSizing, pantil::goRowSelect, pantil::goThumbTracking});
  Grid->SetShowHint(true);
  Grid->SetHelpContext(6005);
  Grid->OnDblClick = rtl::TNotifyEvent(this, &TToDoListWindow::GridDblClick);
  Grid->OnDrawCell = pantil::TDrawCellEvent(this, &TToDoListWindow::GridDrawCell);
  Grid->OnKeyPress = pantil::TKeyPressEvent(this, &TToDoListWindow::GridKeyPress);
  Grid->OnMouseDown = pantil::TMouseEvent(this, &TToDoListWindow::GridMouseDown);
  Grid->OnMouseMove = pantil::TMouseMoveEvent(this, &TToDoListWindow::GridMouseMove);
  Grid->OnMouseUp = pantil::TMouseEvent(this, &TToDoListWindow::GridMouseUp);
  Grid->OnSelectCell = pantil::TSelectCellEvent(this, &TToDoListWindow::GridSelectCell);
  Grid->OnHint = TGridHintEvent(this, &TToDoListWindow::GridHint);
  Status = new pantil::TStatusBar(this);
  Status->SetParent(this);
  Status->Panels().Add()->SetWidth(150);
  Status->Panels().Add()->SetWidth(50);
  CreateActions();
  CreatePopup();
  SetPopupMenu(GridPopup);
  OnCreate = rtl::TNotifyEvent(this, &TToDoListWindow::FormCreate);
  OnShow = rtl::TNotifyEvent(this, &TToDoListWindow::FormShow);
}

TToDoListWindow::~TToDoListWindow() {
  FormDestroy(this);
  // The list must let go of this window before it is destroyed, or it would keep a dangling
  // display form.
  if (TToDoList* list = ToDoList()) list->SetDisplayForm(nullptr);
}

void TToDoListWindow::FormCreate(rtl::TObject* Sender) {
  TDockableForm::FormCreate(Sender);
  SetDeskSection(sSection);
  if (TToDoList* list = ToDoList()) list->SetDisplayForm(this);
  SetShowChecked(true);
  // The taller of text and image decides, plus 4 pixels: text of 13 and an image of 16 give rows
  // of 20.
  Grid->SetDefaultRowHeight(std::max(Grid->Canvas()->TextHeight(u"X"), ImageList->Height()) + 4);
  for (Integer i = 0; i < 5; ++i) Grid->SetColWidths(i, DefaultWidths[i]);
  SetWidth(470);
  // -1 stands for no selected row, and below for no pressed header.
  FSelectedRow = -1;
  FShowHints = true;
  FHeaderPressed = -1;
}

void TToDoListWindow::FormShow(rtl::TObject*) {
  if (hostkit::TParseThread* thread = hostkit::ParseThread()) thread->Modified();
  if (TToDoList* list = ToDoList()) list->UpdateDisplayCaption();
}

void TToDoListWindow::LoadWindowState(rtl::TCustomIniFile& Desktop) {
  TDockableForm::LoadWindowState(Desktop);
  for (Integer i = 0; i < 5; ++i) {
    // -1 marks a width that was not saved, so the column keeps the one it has; a saved 0 is
    // applied.
    const Integer width = Desktop.ReadInteger(DeskSection(), rtl::Format(u"Column%dWidth", {i}), -1);
    if (width >= 0) Grid->SetColWidths(i, width);
  }
  if (TToDoList* list = ToDoList()) list->SetSortOrder(Desktop.ReadInteger(DeskSection(), u"SortOrder", 0));
  CheckSortItem();
  FShowHints = Desktop.ReadBool(DeskSection(), u"ShowHints", true);
  SetShowChecked(Desktop.ReadBool(DeskSection(), u"ShowChecked", true));
  ShowHintsAction->SetChecked(FShowHints);
}

void TToDoListWindow::SaveWindowState(rtl::TCustomIniFile& Desktop, bool IsProject) {
  TDockableForm::SaveWindowState(Desktop, IsProject);
  for (Integer i = 0; i < 5; ++i)
    Desktop.WriteInteger(DeskSection(), rtl::Format(u"Column%dWidth", {i}), Grid->ColWidths(i));
  // Sort order and the show-checked setting belong to the list, so they are written only while it
  // exists. The keys must match those in LoadWindowState.
  if (TToDoList* list = ToDoList()) {
    Desktop.WriteInteger(DeskSection(), u"SortOrder", list->FSortOrder);
    Desktop.WriteBool(DeskSection(), u"ShowChecked", list->FShowChecked);
  }
  Desktop.WriteBool(DeskSection(), u"ShowHints", FShowHints);
}

void TToDoListWindow::IDEMUpdate(Integer Count) {
  // Seven items give 8 rows with the heading; no items give 2, leaving a blank row below it.
  Grid->SetRowCount(Count == 0 ? Grid->FixedRows() + 1 : Count + Grid->FixedRows());
  Grid->Invalidate();
  // Takes back the hourglass that GridMouseMove may have set over an item still being parsed.
  Grid->SetCursor(pantil::crDefault);
  TToDoList* list = ToDoList();
  if (!list) return;
  Status->Panels().Items(0)->SetText(rtl::Format(u"%d 个项目 (%d 个隐藏）", {list->FTotalCount, list->FNumHidden}));
  Status->Panels().Items(1)->SetText(rtl::Format(u"%d 个项目被挂起", {list->FNumPending}));
}

void TToDoListWindow::GridMouseDown(rtl::TObject*, pantil::TMouseButton Button, pantil::TShiftState, Integer X,
                                    Integer Y) {
  Integer col = 0, row = 0;
  Grid->MouseToCell(X, Y, col, row);
  // GridDblClick gets no coordinates and uses this row to ignore double clicks on the heading.
  mouseRow_ = row;
  if (Button == pantil::mbLeft && row == 0 && col >= 0) {
    FHeaderPressed = col;
    // The release must reach the grid wherever it happens, or the header
    // would stay pressed.
    pantil::SetCaptureControl(Grid);
    Grid->InvalidateCell(col, 0);
  }
  // A right click selects the row under the mouse first, so that the selection is on that row when
  // the popup menu opens.
  if (Button == pantil::mbRight && row >= Grid->FixedRows()) {
    Grid->SetSelection({0, row, Grid->ColCount() - 1, row});
    FSelectedRow = row;
    Grid->InvalidateRow(row);
  }
}

// Finishes a header press by sorting, then toggles the check if the button was released on an
// item's image.
void TToDoListWindow::GridMouseUp(rtl::TObject*, pantil::TMouseButton, pantil::TShiftState, Integer X, Integer Y) {
  TToDoList* list = ToDoList();
  if (FHeaderPressed >= 0) {
    pantil::SetCaptureControl(nullptr);
    // The pressed state is cleared before the sort item's handler runs. The column that was
    // pressed is sorted, wherever the button is released.
    const Integer column = std::exchange(FHeaderPressed, -1);
    static constexpr pantil::TMenuItem* TToDoListWindow::*SortItems[5] = {
        &TToDoListWindow::SortActionItem, &TToDoListWindow::SortPriority, &TToDoListWindow::SortModule,
        &TToDoListWindow::SortOwner, &TToDoListWindow::SortCategory};
    if (column < 5) (this->*SortItems[column])->Click();
    Grid->InvalidateCell(column, 0);
  }
  Integer col = 0, row = 0;
  Grid->MouseToCell(X, Y, col, row);
  // The last test also rules out the blank row of an empty list, where row 1 exceeds a count of 0.
  if (!list || col != 0 || row < 1 || row > list->GetItemCount()) return;
  // With an image 16 pixels wide, a release up to 20 pixels from the cell's left edge toggles the
  // check; at 21 it does not.
  if (X - Grid->CellRect(0, row).Left > ImageList->Width() + 4) return;
  const auto item = list->GetItem(row - 1);
  if (!item->CanEdit() || !item->IsValid()) return;
  item->SetChecked(!item->GetChecked());
  Grid->InvalidateCell(0, row);
}

void TToDoListWindow::GridMouseMove(rtl::TObject*, pantil::TShiftState, Integer X, Integer Y) {
  TToDoList* list = ToDoList();
  Integer col = 0, row = 0;
  Grid->MouseToCell(X, Y, col, row);
  // Over the heading or below the last item the cursor stays as it was.
  if (!list || row < 1 || row > list->GetItemCount()) return;
  Grid->SetCursor(IsParsing(list->GetItem(row - 1)) ? pantil::crHourGlass : pantil::crDefault);
}

void TToDoListWindow::GridSelectCell(rtl::TObject*, Integer, Integer ARow, bool& CanSelect) {
  TToDoList* list = ToDoList();
  // The heading and the blank row of an empty list cannot be selected; a refused selection also
  // clears FSelectedRow.
  CanSelect = list && list->GetItemCount() > 0 && ARow >= Grid->FixedRows();
  FSelectedRow = CanSelect ? ARow : -1;
  if (CanSelect) Grid->InvalidateRow(ARow);
}

void TToDoListWindow::GridDblClick(rtl::TObject*) {
  TToDoList* list = ToDoList();
  // The list may have shrunk since the row was selected, so the row is checked against the current
  // count.
  if (!list || mouseRow_ == 0 || FSelectedRow < 1 || FSelectedRow > list->GetItemCount()) return;
  list->GetItem(FSelectedRow - 1)->DoubleClicked();
}

void TToDoListWindow::GridKeyPress(rtl::TObject*, rtl::Char& Key) {
  if (Key == u'\r') OpenAction->Execute();
}

// Callers must make sure that the list exists. An rtl::Exception raised while reading the item
// becomes the field's text, so it does not escape into the message handling.
String TToDoListWindow::FieldText(Integer Field, Integer Index) {
  try {
    const auto item = ToDoList()->GetItem(Index);
    switch (Field) {
      case 0:
        return item->GetText();
      case 1:
        return rtl::IntToStr(item->GetPriority());
      case 2:
        return item->GetModuleName();
      case 3:
        return item->GetOwner();
      case 4:
        return item->GetCategory();
      default:
        return {};
    }
  } catch (const rtl::Exception& E) {
    return E.Message;
  }
}

// SendMessage returns after the receiver has handled the data, so Data may point to the caller's
// locals. While it waits, the receiver may send a further request; replying_ makes that nested
// reply drop out.
void TToDoListWindow::Reply(pantil::HWND Target, pantil::UINT Request, const void* Data, std::uint32_t Size) {
  if (replying_ || !pantil::IsWindow(Target)) return;
  replying_ = true;
  TCopyDataStruct copy{Request, Size, Data};
  try {
    pantil::SendMessage(Target, pantil::WM_COPYDATA, Handle(), reinterpret_cast<pantil::LPARAM>(&copy));
  } catch (...) {
    // Left set, the flag would block every later reply.
    replying_ = false;
    throw;
  }
  replying_ = false;
}

void TToDoListWindow::WndProc(pantil::TMessage& Message) {
  TToDoList* list = ToDoList();
  // The low word is the column or field and the high word the row or item: 0x00030002 asks for
  // field 2 of item 3. For TDM_GETCELLRECT the high word is a grid row, which counts the heading;
  // for the texts it is an item index from 0.
  const auto low = static_cast<Integer>(Message.WParam & 0xFFFF);
  const auto high = static_cast<Integer>((Message.WParam >> 16) & 0xFFFF);
  const auto target = static_cast<pantil::HWND>(Message.LParam);
  switch (Message.Msg) {
    case IDEM_UPDATE:
      IDEMUpdate(static_cast<Integer>(Message.LParam));
      return;
    case TDM_GETITEMCOUNT:
      Message.Result = list ? list->GetItemCount() : 0;
      return;
    case TDM_GETSELROW:
      Message.Result = Grid->Selection().Top;
      return;
    case TDM_GETSELCOL:
      Message.Result = Grid->Selection().Left;
      return;
    case TDM_GETCELLRECT: {
      const pantil::TRect rect = Grid->CellRect(low, high);
      // Copied into four 32-bit numbers so that the receiver gets a fixed layout of 16 bytes.
      const std::int32_t data[4] = {rect.Left, rect.Top, rect.Right, rect.Bottom};
      Reply(target, Message.Msg, data, sizeof data);
      Message.Result = 0;
      return;
    }
    case TDM_GETTEXTLEN:
      // The full length without the closing null, which can exceed what TDM_GETTEXT sends.
      Message.Result = list ? static_cast<pantil::LRESULT>(FieldText(low, high).size()) : 0;
      return;
    case TDM_GETTEXT: {
      if (!list) return;
      String text = FieldText(low, high);
      if (text.size() > TextBufferLength - 1) text.resize(TextBufferLength - 1);
      // The size is in bytes, two for each character and two for the null: "abc" sends 8 bytes and
      // the result is 3.
      Reply(target, Message.Msg, text.c_str(), static_cast<std::uint32_t>(2 * text.size() + 2));
      Message.Result = static_cast<pantil::LRESULT>(text.size());
      return;
    }
    case TDM_GETCHECKED: {
      // Here the whole WParam is the item index, not just its low word. An index out of range
      // answers 0.
      const auto index = static_cast<Integer>(Message.WParam);
      Message.Result = list && index >= 0 && index < list->GetItemCount() && list->GetItem(index)->GetChecked();
      return;
    }
    default:
      TDockableForm::WndProc(Message);
  }
}

void InitializeIDEToDoForm() {
  // The section is the one FormCreate sets and the name the one under which TToDoCommands
  // registers its window field, so they have to stay the same.
  hostkit::RegisterDesktopFormClass<TToDoListWindow>(sSection, u"ToDoListWindow");
}

void FinalizeIDEToDoForm() {
  hostkit::UnregisterDesktopFormClass(sSection);
}

}  // namespace tasknotes
