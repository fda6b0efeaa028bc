// The translation grid's life, its data binding, its row definitions and its
// update brackets.
#include "translation/manager/uvocontrols_grid.h"

#include <utility>

#include "platform/pantil/forms.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/scopeguard.h"
#include "platform/rtl/sysutils.h"
#include "translation/manager/uvocontrols_small.h"
#include "translation/manager/uvogridfonts.h"

namespace uvobase {

bool ReopenEditorFlag = true;
bool ComboKeyForwarding = false;
bool RowSelecting = false;

TUVOGrid::TUVOGrid(TComponent* AOwner) : TUVOGrid(AOwner, nullptr) {}

TUVOGrid::TUVOGrid(TComponent* AOwner, std::unique_ptr<TBaseColDefs> AColDefs)
    : TUVOCustomGrid(AOwner), FColDefs(AColDefs ? std::move(AColDefs) : std::make_unique<TColDefs>(this)) {
  auto* parent = dynamic_cast<pantil::TWinControl*>(AOwner);
  if (parent == nullptr) throw EInvalidOperation(u"The translation grid's owner must be a windowed control");
  OnSelectCell = pantil::TSelectCellEvent(this, &TUVOGrid::UVOGridSelectCell);
  OnEnter = TNotifyEvent(this, &TUVOGrid::UVOGridEnter);
  // The timer has the grid as its component owner, so it is freed with the grid. It starts
  // disabled; once armed, it gives the editors their delay of 100 ms.
  FTimer = new pantil::TTimer(this);
  FTimer->SetEnabled(false);
  FTimer->SetInterval(100);
  FTimer->OnTimer = TNotifyEvent(this, &TUVOGrid::UVOGridTimer);
  SetParent(parent);
  // A grid made while the grid fonts are not loaded (a test of cells alone)
  // has nobody to hear from.
  if (UVOGridFonts) UVOGridFonts->AddFontChangeEvent(TNotifyEvent(this, &TUVOGrid::DoFontChanged));
  // The combo box takes the grid's parent as its own, so this must follow SetParent.
  if (!Designing()) CreateInplaceComboBox();
  ClearRangeSelection(true);
}

TUVOGrid::~TUVOGrid() {
  // The combo box belongs to the owner but its handlers are bound to this
  // grid: it must not outlive it.
  delete FInplaceComboBox;
  if (UVOGridFonts) UVOGridFonts->RemoveFontChangeEvent(TNotifyEvent(this, &TUVOGrid::DoFontChanged));
  // First is -1 here, so the definitions go without an update bracket and the row count is left
  // alone.
  ClearGrid(-1, -1, -1, -1);
}

void TUVOGrid::SetColDefs(std::unique_ptr<TBaseColDefs> Value) {
  // Every column lookup goes through the list: an empty list stands for none.
  FColDefs = Value ? std::move(Value) : std::make_unique<TColDefs>(this);
}

void TUVOGrid::SetOrigLCID(win::LCID Value) {
  FOrigLCID = Value;
  AdjustRowHeight();
}

void TUVOGrid::SetXlatLCID(win::LCID Value) {
  FXlatLCID = Value;
  AdjustRowHeight();
}

// Returns null for a column without a definition, where asking the list directly would raise
// EListError.
TBaseColDef* TUVOGrid::ColDef(Integer ACol) const {
  return ACol >= 0 && ACol < FColDefs->Count() ? FColDefs->Items(ACol) : nullptr;
}

bool TUVOGrid::EditorOpenOn(Integer ACol, Integer ARow) const {
  return EditorMode() && InplaceEditor() != nullptr && InplaceEditor()->Visible() && ACol == Col() && ARow == Row();
}

// An open editor may hold text the owner has not received yet, so it takes precedence. If the
// handler leaves value untouched, the cell reads as empty.
String TUVOGrid::Cells(Integer ACol, Integer ARow) {
  if (EditorOpenOn(ACol, ARow)) return InplaceEditor()->Text();
  if (!OnGetCellValue) return GetEditText(ACol, ARow);
  String value;
  OnGetCellValue(this, ACol, ARow, value);
  return value;
}

void TUVOGrid::SetCells(Integer ACol, Integer ARow, const String& Value) {
  // Without this, Cells would go on returning the editor's old text after the owner had received
  // the new value.
  if (EditorOpenOn(ACol, ARow)) InplaceEditor()->SetText(Value);
  if (OnSetCellValue) OnSetCellValue(this, ACol, ARow, Value);
}

// A slot in column 0 that is empty or holds another kind of object gives null, which the row
// accessors treat as a row without a definition.
TRowDef* TUVOGrid::RowDef(Integer ARow) const {
  return dynamic_cast<TRowDef*>(Objects(0, ARow));
}

Integer TUVOGrid::MgrIndex(Integer ARow) const {
  const TRowDef* def = RowDef(ARow);
  return def != nullptr ? def->MgrIndex() : -1;
}

void TUVOGrid::SetMgrIndex(Integer ARow, Integer Value) {
  if (TRowDef* def = RowDef(ARow)) def->SetMgrIndex(Value);
}

Integer TUVOGrid::DisplayIndex(Integer ARow) const {
  const TRowDef* def = RowDef(ARow);
  return def != nullptr ? def->DisplayIndex() : -1;
}

void TUVOGrid::SetDisplayIndex(Integer ARow, Integer Value) {
  if (TRowDef* def = RowDef(ARow)) def->SetDisplayIndex(Value);
}

Integer TUVOGrid::ObjectDelimeter(Integer ARow) const {
  const TRowDef* def = RowDef(ARow);
  return def != nullptr ? def->ObjDel() : 0;
}

void TUVOGrid::SetObjectDelimeter(Integer ARow, Integer Value) {
  TRowDef* def = RowDef(ARow);
  // For row 4 of a 10-row grid the message reads "10, 4: 0".
  if (def == nullptr) throw Exception(IntToStr(RowCount()) + u", " + IntToStr(ARow) + u": 0");
  def->SetObjDel(Value);
}

bool TUVOGrid::Selected(Integer ARow) const {
  const TRowDef* def = RowDef(ARow);
  return def != nullptr && def->Selected();
}

// The scan is linear and starts below the fixed rows. Searching for -1 does not mean "no match":
// it finds the first row whose definition has no manager item.
Integer TUVOGrid::MgrToRow(Integer AMgrIndex) const {
  for (Integer row = FixedRows(); row < RowCount(); ++row)
    if (const TRowDef* def = RowDef(row); def != nullptr && def->MgrIndex() == AMgrIndex) return row;
  return -1;
}

Integer TUVOGrid::DisplayToRow(Integer AIndex) const {
  for (Integer row = FixedRows(); row < RowCount(); ++row)
    if (const TRowDef* def = RowDef(row); def != nullptr && def->DisplayIndex() == AIndex) return row;
  return -1;
}

Integer TUVOGrid::IndexToRow(Integer AIndex) const {
  for (Integer row = 0; row < RowCount(); ++row)
    if (const TRowDef* def = RowDef(row); def != nullptr && def->DisplayIndex() == AIndex) return row;
  return -1;
}

void TUVOGrid::AddRowDef(Integer ARow, ComPtr<IInterface> Intf) {
  // The definition starts with no manager item, no display position and delimiter 0; only the
  // attached interface is set.
  AddRowDef(-1, -1, 0, ARow, std::move(Intf));
}

void TUVOGrid::AddRowDef(Integer MgrIndex, Integer DisplayIndex, Integer ObjDel, Integer ARow,
                         ComPtr<IInterface> Intf) {
  AttachRowDef(ARow, std::make_unique<TRowDef>(MgrIndex, DisplayIndex, ObjDel, std::move(Intf)));
}

void TUVOGrid::AddRowDef(std::unique_ptr<TRowDef> RowDef, Integer ARow) {
  AttachRowDef(ARow, std::move(RowDef));
}

// The new definition enters FRowDefs before the slot points to it, and the scope guard removes it
// again if SetObjects throws. The old one is freed only after the slot has been changed, so the
// slot does not point to a freed object. A null Value just empties the slot.
void TUVOGrid::AttachRowDef(Integer ARow, std::unique_ptr<TRowDef> Value) {
  TRowDef* old = RowDef(ARow);
  TRowDef* def = Value.get();
  if (def != nullptr) FRowDefs.emplace(def, std::move(Value));
  {
    rtl::TScopeFail cleanUp([&] { FRowDefs.erase(def); });
    SetObjects(0, ARow, def);
  }
  if (old != nullptr && old != def) FRowDefs.erase(old);
}

void TUVOGrid::ClearGrid(Integer First, Integer, Integer, Integer) {
  const bool bracket = First != -1;
  if (bracket) BeginUpdate();
  // The event handler is set aside while the rows are emptied and comes back even on an exception.
  // It is restored before EndUpdate, which runs pending messages that may need it.
  const rtl::TScopeExit restore([this, bracket, changed = std::exchange(OnCellValueChangedEvent, nullptr)] {
    OnCellValueChangedEvent = changed;
    if (bracket) EndUpdate(true);
  });
  // The slots hold plain pointers into FRowDefs, so they are emptied before the definitions are
  // freed.
  for (Integer row = 0; row < RowCount(); ++row)
    if (Objects(0, row) != nullptr) SetObjects(0, row, nullptr);
  FRowDefs.clear();
  // With one fixed row this leaves two rows, the header and an empty data row.
  if (bracket) SetRowCount(FixedRows() + 1);
}

void TUVOGrid::BeginUpdate() {
  // The depth is raised before the editors close, so InUpdateMode already answers true while they
  // do.
  ++FUpdating;
  TurnOffEditors(false);
  if (!Designing()) Perform(pantil::WM_SETREDRAW, 0, 0);
  for (Integer col = 0; col < ColCount(); ++col) Cols(col)->BeginUpdate();
}

void TUVOGrid::EndUpdate(bool Invalidate) {
  for (Integer col = 0; col < ColCount(); ++col) Cols(col)->EndUpdate();
  if (!Designing()) {
    Perform(pantil::WM_SETREDRAW, 1, 0);
    // Messages run before the depth drops, so code they trigger still sees the grid in update
    // mode. Painting resumes even in a nested bracket: after two BeginUpdate calls and one
    // EndUpdate the grid repaints while the depth is still 1.
    pantil::Application->ProcessMessages();
  }
  if (FUpdating > 0) --FUpdating;
  if (Invalidate) InvalidateGrid();
}

void TUVOGrid::ForceEndUpdate(bool Invalidate) {
  // EndUpdate does not count below zero, so any depth, say 3, ends at 0 after this one call.
  FUpdating = 0;
  EndUpdate(Invalidate);
}

Integer TUVOGrid::BeginFiltering() {
  // Filtering is marked before BeginUpdate closes the editors, and EndFiltering unmarks it only
  // after EndUpdate has run its messages, so both steps count as filtering.
  ++FFiltering;
  BeginUpdate();
  return FFiltering;
}

Integer TUVOGrid::EndFiltering() {
  EndUpdate(true);
  if (FFiltering > 0) --FFiltering;
  return FFiltering;
}

void TUVOGrid::UpdateRow(Integer ARow) {
  // Rows out of range are ignored, so the -1 of a failed MgrToRow or DisplayToRow can be passed
  // straight in.
  if (HandleAllocated() && ARow >= 0 && ARow < RowCount()) InvalidateRow(ARow);
}

void TUVOGrid::UVOInvalidateRow(Integer ARow) {
  UpdateRow(ARow);
}

void TUVOGrid::UpdateGrid() {
  // Clearing the selection would otherwise reopen the editors, which are closed and armed again
  // just below for the current cell.
  ReopenEditorFlag = false;
  ClearRangeSelection(false);
  TurnOffEditors(false);
  TurnOnEditors(true);
}

}  // namespace uvobase
