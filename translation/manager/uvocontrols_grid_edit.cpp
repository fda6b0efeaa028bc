// Editing the translation grid in place: the editor timer that opens the text
// editor (or shows the combo box) a moment after a cell became current, the
// closing of the editors, and the validation and reporting of changed cells.
#include "platform/pantil/forms.h"
#include "translation/manager/uvocontrols_grid.h"
#include "translation/manager/uvocontrols_referencefont.h"
#include "translation/manager/uvocontrols_small.h"

namespace uvobase {

using namespace pantil;

namespace {

// The requests the editor timer carries in its tag.
constexpr std::intptr_t kOpenEditor = 1;
constexpr std::intptr_t kEditingOnly = -1;
constexpr std::intptr_t kShowComboBox = 2;
constexpr std::intptr_t kNoComboBox = -2;

// Once armed, the request runs as soon as the navigation's own handling is
// over.
constexpr Cardinal kArmedInterval = 10;

}  // namespace

void TUVOGrid::UpdateEditorMode(Integer ACol, Integer ARow, bool Activate) {
  TurnOffEditors(false);
  if (!FHasData || FInMultipleLineEditor || RowHeights(ARow) < 1) return;
  // A shown data row as target answers "is any data row shown" at once;
  // counting the shown rows would cost a pass over all rows on every step.
  const bool shownDataRow = ARow >= FixedRows() && ARow < RowCount();
  if (!shownDataRow && GetUnfilteredRowCount() == 0) return;
  FTimer->SetInterval(kArmedInterval);
  std::intptr_t request = 0;
  if (const TBaseColDef* def = ColDef(ACol)) {
    switch (def->EditType()) {
      case etEditor:
        request = Activate ? kOpenEditor : kEditingOnly;
        break;
      case etComboBox:
        request = Activate ? kShowComboBox : kNoComboBox;
        break;
      case etNone:
        break;
    }
  }
  FTimer->SetTag(request);
  FTimer->SetEnabled(request != 0 && ShowCol(ACol));
}

void TUVOGrid::TurnOnEditors(bool Activate) {
  UpdateEditorMode(Col(), Row(), Activate);
}

void TUVOGrid::UVOGridTimer(TObject*) {
  FTimer->SetEnabled(false);
  const std::intptr_t request = FTimer->Tag();
  if (!FInMultipleLineEditor) {
    const TBaseColDef* def = ColDef(Col());
    const TEditType editType = def != nullptr ? def->EditType() : etNone;
    if ((request == kOpenEditor || request == kEditingOnly) && editType == etEditor) {
      // Switching the option may repaint; the user should only see the
      // editor appear.
      if (!Designing()) Perform(WM_SETREDRAW, 0, 0);
      SetOptions(Options() + TGridOptions{goEditing});
      if (request == kOpenEditor) {
        SetEditorMode(true);
        if (InplaceEditor() != nullptr) InplaceEditor()->SelectAll();
      }
      if (!Designing() && !InUpdateMode()) Perform(WM_SETREDRAW, 1, 0);
    } else if ((request == kShowComboBox || request == kNoComboBox) && editType == etComboBox && !Designing() &&
               FInplaceComboBox != nullptr) {
      bool canShow = request == kShowComboBox;
      if (canShow && !FInplaceComboBox->Visible() && OnInplaceComboBoxShowing) OnInplaceComboBoxShowing(this, canShow);
      if (canShow) {
        FInplaceComboBox->SetTag(1);
        PlaceComboBox(Col(), Row());
      }
    }
  }
  FPrevTimerTag = static_cast<Integer>(request);
  FTimer->SetTag(0);
}

void TUVOGrid::TurnOffEditors(bool Force) {
  // A request armed before must not open an editor once they are closed.
  FTimer->SetEnabled(false);
  const bool editorOpen = EditorOpenOn(Col(), Row());
  const bool comboShown = FInplaceComboBox != nullptr && FInplaceComboBox->Visible();
  if (!Force && !editorOpen && !comboShown && !Options().Contains(goEditing)) return;
  Update();
  if (!Designing()) Perform(WM_SETREDRAW, 0, 0);
  SetOptions(Options() - TGridOptions{goEditing});
  if (!InUpdateMode()) {
    if (!Designing()) Perform(WM_SETREDRAW, 1, 0);
    InvalidateCell(Col(), Row());
  }
  if (editorOpen) SetEditorMode(false);
  if (comboShown) InplaceComboBoxExit(this);
}

bool TUVOGrid::InEditMode() const {
  return EditorOpenOn(Col(), Row()) || (FInplaceComboBox != nullptr && FInplaceComboBox->Visible());
}

bool TUVOGrid::IsCurrCellOk() {
  return Cells(Col(), Row()) == FOldValue || ValidateCell(Col(), Row());
}

bool TUVOGrid::ValidateCell(Integer ACol, Integer ARow) {
  const TBaseColDef* def = ColDef(ACol);
  const TValidateEvent validate = def != nullptr ? def->Validate() : TValidateEvent();
  return !validate || validate(this, ACol, ARow);
}

void TUVOGrid::Flush() {
  if (Cells(Col(), Row()) != FOldValue) DoCellValueChangedEvent(Col(), Row());
  ValidateCell(Col(), Row());
}

void TUVOGrid::DoCellValueChangedEvent(Integer ACol, Integer ARow) {
  if (OnCellValueChangedEvent) OnCellValueChangedEvent(this, ACol, ARow);
}

void TUVOGrid::DoUndo() {
  if (EditorOpenOn(Col(), Row())) InplaceEditor()->Undo();
}

void TUVOGrid::Saved() {
  TurnOffEditors(false);
  if (OnEnter) OnEnter(nullptr);
}

void TUVOGrid::UVOGridEnter(TObject*) {
  FOldValue = Cells(Col(), Row());
}

TInplaceEdit* TUVOGrid::CreateEditor() {
  auto* editor = new TUVOInplaceEdit(this);
  // The owner that gave a cell a pick list also fills it.
  editor->OnGetPickListItems = [this](Integer ACol, Integer ARow, TStrings* Items) {
    if (OnGetPickListItems) OnGetPickListItems(ACol, ARow, Items);
  };
  return editor;
}

void TUVOGrid::DoExit() {
  TUVOCustomGrid::DoExit();
  Flush();
  if (OnExitAfterUpdate) OnExitAfterUpdate(this);
}

void TUVOInplaceEdit::UpdateContents() {
  TUVOCustomInplaceEdit::UpdateContents();
  const auto* grid = dynamic_cast<TUVOGrid*>(Grid());
  if (grid == nullptr) return;
  const TBaseColDefs* defs = grid->ColDefs();
  if (defs == nullptr || grid->Col() >= defs->Count()) return;
  if (const TFont* font = defs->Items(grid->Col())->Font()) SetFont(*font);
}

void TUVOInplaceEdit::FontChanged() {
  TUVOCustomInplaceEdit::FontChanged();
  // Before the unit's start-up (or after its shutdown) there is no one to
  // ask; the editor keeps the locale it had.
  if (ReferenceFont == nullptr) return;
  const auto* grid = dynamic_cast<TUVOGrid*>(Grid());
  SetLCID(grid != nullptr ? ReferenceFont->GetLCID(Font(), grid->OrigLCID(), grid->XlatLCID())
                          : ReferenceFont->GetLCID(Font(), 0, 0));
}

}  // namespace uvobase
