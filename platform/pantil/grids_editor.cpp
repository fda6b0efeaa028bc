// The grid's side of in-place editing: when the editor opens, what fills it,
// where its text goes, and the focus it takes over.
#include "platform/pantil/grids_customgrid.h"
#include "platform/rtl/scopeguard.h"

namespace pantil {

// Keeps one text editor over the current cell and reuses it from cell to cell. UpdateEdit does the
// central work, creating, refilling or moving the editor when CanEditShow allows. editorMode_
// holds the wish to edit, while inplaceCol_ and inplaceRow_ name the cell whose text the editor
// holds, -1 meaning none. HideEdit hands that text to SetEditText, as does each change made
// outside a fill.
bool TCustomGrid::IsActiveControl() const {
  const TCustomForm* form = GetParentForm(this);
  return form && form->ActiveControl() == this;
}

bool TCustomGrid::Focused() const {
  return TCustomControl::Focused() && !(editor_ && editor_->Visible());
}

bool TCustomGrid::CanEditShow() const {
  return options_.Contains(goEditing) && !options_.Contains(goRowSelect) && editorMode_ &&
         !ComponentState().Contains(rtl::csDesigning) && (options_.Contains(goAlwaysShowEditor) || IsActiveControl());
}

TInplaceEdit* TCustomGrid::CreateEditor() {
  return new TInplaceEdit(this);
}

void TCustomGrid::SetEditorMode(bool Value) {
  if (!Value) {
    HideEditor();
    return;
  }
  ShowEditor();
  // The fill selects the whole text; without this, the first key typed would replace it.
  if (editor_) editor_->Deselect();
}

void TCustomGrid::ShowEditor() {
  editorMode_ = true;
  UpdateEdit();
}

void TCustomGrid::HideEditor() {
  editorMode_ = false;
  HideEdit();
}

void TCustomGrid::UpdateEdit() {
  if (!CanEditShow()) return;
  if (!editor_) {
    editor_ = CreateEditor();
    editor_->grid_ = this;
    editor_->SetFont(*Font());
    editor_->SetParent(this);
    FillEditor();
  } else if (Col() != inplaceCol_ || Row() != inplaceRow_) {
    HideEdit();
    FillEditor();
  }
  // Asked again because filling and hiding can run the owner's events, which may end the edit
  // mode.
  if (CanEditShow()) editor_->Move(CellRect(Col(), Row()));
}

void TCustomGrid::FillEditor() {
  inplaceCol_ = Col();
  inplaceRow_ = Row();
  filling_ = true;
  {
    // Clears the flag even if fetching throws; while it is set, EditorChanged writes nothing back.
    rtl::TScopeExit cleanUp([&] { filling_ = false; });
    editor_->UpdateContents();
  }
  editor_->SelectAll();
}

void TCustomGrid::HideEdit() {
  if (!editor_) return;
  const Integer col = inplaceCol_;
  const Integer row = inplaceRow_;
  // Cleared before the calls below, so a nested HideEdit finds no cell to write to.
  inplaceCol_ = inplaceRow_ = -1;
  editor_->Hide();
  if (col >= 0 && row >= 0) SetEditText(col, row, editor_->Text());
}

void TCustomGrid::UpdateText() {
  if (editor_ && inplaceCol_ >= 0 && inplaceRow_ >= 0) SetEditText(inplaceCol_, inplaceRow_, editor_->Text());
}

void TCustomGrid::InvalidateEditor() {
  // With no cell recorded, UpdateEdit refetches the text and HideEdit discards the old one.
  inplaceCol_ = inplaceRow_ = -1;
  UpdateEdit();
}

void TCustomGrid::EditorChanged() {
  if (!filling_) UpdateText();
}

void TCustomGrid::DoEnter() {
  TCustomControl::DoEnter();
  UpdateEdit();
}

void TCustomGrid::DoExit() {
  TCustomControl::DoExit();
  if (!options_.Contains(goAlwaysShowEditor)) HideEditor();
}

}  // namespace pantil
