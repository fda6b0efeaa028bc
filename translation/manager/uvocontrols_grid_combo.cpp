// The translation grid's in-place combo box: created with the grid, shown
// over a cell of a combo-box column once the editor timer asks for it and
// the cell is in view, and closed by writing its choice into the cell.
#include <utility>

#include "platform/pantil/forms.h"
#include "platform/pantil/menus.h"
#include "platform/rtl/scopeguard.h"
#include "translation/manager/uvocommon.h"
#include "translation/manager/uvocontrols_grid.h"
#include "translation/manager/uvocontrols_small.h"

namespace uvobase {

using namespace pantil;

void TUVOGrid::CreateInplaceComboBox() {
  FInplaceComboBox = new TUVOComboBox(Owner());
  // The grid learns when the owner frees the box before the grid.
  FInplaceComboBox->FreeNotification(this);
  FInplaceComboBox->SetParent(Parent());
  FInplaceComboBox->SetGridControl(this);
  FInplaceComboBox->Hide();
  FInplaceComboBox->SetAdjustDroppedWidth(true);
  FInplaceComboBox->SetTag(0);
  FInplaceComboBox->SetCol(0);
  FInplaceComboBox->SetRow(0);
  FInplaceComboBox->SetStyle(csDropDownList);
  FInplaceComboBox->OnExit = TNotifyEvent(this, &TUVOGrid::InplaceComboBoxExit);
  FInplaceComboBox->OnCloseUp = TNotifyEvent(this, &TUVOGrid::InplaceComboBoxCloseUp);
  FInplaceComboBox->OnDropDown = TNotifyEvent(this, &TUVOGrid::InplaceComboBoxDropDown);
}

void TUVOGrid::Notification(TComponent* AComponent, TOperation Operation) {
  TUVOCustomGrid::Notification(AComponent, Operation);
  if (Operation != opRemove) return;
  if (AComponent == FInplaceComboBox) FInplaceComboBox = nullptr;
}

void TUVOGrid::PlaceComboBox(Integer ACol, Integer ARow) {
  if (Designing() || FInplaceComboBox == nullptr) return;
  const TControl* form = GetParentForm(this);
  const TRect r = SourceRectToTargetRect(this, form != nullptr ? form : this, CellRect(ACol, ARow));
  if (FInplaceComboBox->Visible()) return;
  FInplaceComboBox->SetCol(ACol);
  FInplaceComboBox->SetRow(ARow);
  const bool show = FFiltering == 0 && FInplaceComboBox->Tag() == 1 && r.Left < r.Right && r.Top < r.Bottom;
  if (!show) return;
  FInplaceComboBox->Show();
  FInplaceComboBox->SetBounds(r.Left, r.Top, ColWidths(ACol) + 2 * GridLineWidth(),
                              RowHeights(ARow) + 2 * GridLineWidth());
  FInplaceComboBox->SetCoord(TPoint{ACol, ARow});
  if (const TBaseColDef* def = ColDef(ACol); def != nullptr && def->Font() != nullptr)
    FInplaceComboBox->SetFont(*def->Font());
  if (Focused()) FInplaceComboBox->SetFocus();
}

void TUVOGrid::InplaceComboBoxExit(TObject*) {
  // Hiding the focused box moves the focus, which reports this exit again.
  if (Designing() || FInplaceComboBox == nullptr || !FInplaceComboBox->Visible()) return;
  // Without a chosen entry (the owner chose none) the cell keeps its text.
  const Integer chosen = FInplaceComboBox->ItemIndex();
  if (chosen >= 0 && chosen < FInplaceComboBox->Items().Count())
    SetCells(Col(), Row(), FInplaceComboBox->Items().Strings(chosen));
  FInplaceComboBox->Hide();
  FInplaceComboBox->SetTag(0);
  InvalidateCell(Col(), Row());
  if (!Focused()) FocusKeepingOldValue();
}

void TUVOGrid::InplaceComboBoxCloseUp(TObject*) {
  FocusKeepingOldValue();
  if (OnInplaceComboBoxCloseUp) OnInplaceComboBoxCloseUp(this);
  if (CanFocus()) SetFocus();
}

void TUVOGrid::InplaceComboBoxDropDown(TObject*) {
  if (OnInplaceComboBoxDropDown) OnInplaceComboBoxDropDown(this);
}

void TUVOGrid::FocusKeepingOldValue() {
  if (!CanFocus()) return;
  const rtl::TScopeExit reattach([this, enter = std::exchange(OnEnter, nullptr)] { OnEnter = enter; });
  SetFocus();
}

}  // namespace uvobase
