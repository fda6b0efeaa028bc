// The in-place editor: a text box over the grid's current cell that passes
// navigation keys to the grid and reports its text to it.
#include "platform/pantil/clipbrd.h"
#include "platform/pantil/grids_customgrid.h"

namespace pantil {

namespace {

// Marks the text changes made within its life as the user's.
class TUserEdit {
 public:
  // The destructor clears the flag instead of restoring its earlier value, so these objects must
  // not be nested on one flag.
  explicit TUserEdit(bool& Flag) : flag_(Flag) { flag_ = true; }
  ~TUserEdit() { flag_ = false; }
  TUserEdit(const TUserEdit&) = delete;
  TUserEdit& operator=(const TUserEdit&) = delete;

 private:
  bool& flag_;
};

}  // namespace

TInplaceEdit::TInplaceEdit(TComponent* AOwner) : TEdit(AOwner) {
  SetAutoSize(false);
  SetTabStop(false);
  SetVisible(false);
}

TInplaceEdit::~TInplaceEdit() {
  // Lets the grid create a new editor when it next needs one, instead of using a destroyed one.
  if (grid_ && grid_->editor_ == this) grid_->editor_ = nullptr;
}

void TInplaceEdit::Move(const TRect& Loc) {
  // CellRect returns an empty rectangle for a cell out of view, which hides the editor here.
  if (Loc.Width() <= 0 || Loc.Height() <= 0) {
    Hide();
    return;
  }
  SetBoundsRect(Loc);
  Show();
}

void TInplaceEdit::Deselect() {
  SetSelStart(static_cast<Integer>(Text().size()));
}

// Undo has one level and swaps the two texts, so a second call brings the undone text back.
void TInplaceEdit::Undo() {
  if (!canUndo_) return;
  const String redo = Text();
  {
    // Without the mark, TextChanged would take this for a change by the program and clear
    // canUndo_.
    TUserEdit edit(userEdit_);
    SetText(undoText_);
  }
  undoText_ = redo;
  runOpen_ = false;
}

void TInplaceEdit::CopyToClipboard() const {
  Clipboard().SetAsText(SelText());
}

bool TInplaceEdit::Focused() const {
  // The keyboard focus stays with the grid; its own Focused answers false while the editor is
  // visible, so the two don't both claim it.
  return grid_ && Visible() && grid_->TCustomControl::Focused();
}

void TInplaceEdit::UpdateContents() {
  // Undo must not bring the previous cell's text into this one.
  canUndo_ = runOpen_ = false;
  if (grid_) SetText(grid_->GetEditText(grid_->Col(), grid_->Row()));
}

void TInplaceEdit::Change() {
  if (grid_) {
    grid_->Perform(WM_COMMAND, static_cast<WPARAM>(EN_CHANGE) << 16,
                   static_cast<LPARAM>(HandleAllocated() ? Handle() : 0));
  }
  TEdit::Change();
}

void TInplaceEdit::TextChanged() {
  if (!userEdit_) canUndo_ = runOpen_ = false;
  TEdit::TextChanged();
}

void TInplaceEdit::GridKeyDown(Word& Key, TShiftState Shift) {
  if (grid_) grid_->KeyDown(Key, Shift);
}

void TInplaceEdit::GridKeyDownEvent(Word& Key, TShiftState Shift) {
  if (grid_ && grid_->OnKeyDown) grid_->OnKeyDown(grid_, Key, Shift);
}

void TInplaceEdit::KeyDown(Word& Key, TShiftState Shift) {
  if (!grid_) {
    TEdit::KeyDown(Key, Shift);
    return;
  }
  const bool forward = grid_->Options().Contains(goAlwaysShowEditor);
  const bool ctrl = Shift.Contains(ssCtrl);
  const auto length = static_cast<Integer>(Text().size());
  const Integer start = SelStart();
  const Integer end = start + SelLength();
  // The caret (or a selection of the whole text) at the start or the end.
  const bool atStart = start == 0 && (end == 0 || end == length);
  // In a text of 5, a caret at 5 or a selection from 0 to 5 counts as the end; a selection from 2
  // to 5 doesn't.
  const bool atEnd = (start == 0 || end == start) && end == length;
  bool toGrid = false;
  switch (Key) {
    case VK_UP:
    case VK_DOWN:
    case VK_PRIOR:
    case VK_NEXT:
    case VK_ESCAPE:
      toGrid = true;
      break;
    case VK_INSERT:
      // Insert with a modifier stays with the text box.
      toGrid = Shift.Empty();
      break;
    case VK_LEFT:
    case VK_HOME:
      // Unless the editor is always shown, these keys keep moving the caret within the text.
      toGrid = forward && (ctrl || atStart);
      break;
    case VK_RIGHT:
    case VK_END:
      toGrid = forward && (ctrl || atEnd);
      break;
    case VK_TAB:
      toGrid = !Shift.Contains(ssAlt);
      break;
    case VK_DELETE:
      toGrid = ctrl;
      break;
    case VK_F2:
      GridKeyDownEvent(Key, Shift);
      // The owner's handler can suppress this by changing Key.
      if (Key == VK_F2) {
        Deselect();
        Key = 0;
      }
      return;
    default:
      break;
  }
  if (toGrid) {
    GridKeyDown(Key, Shift);
    // Keeps the text box from acting on a key the grid has already received.
    Key = 0;
    return;
  }
  GridKeyDownEvent(Key, Shift);
  if (Key != 0) TEdit::KeyDown(Key, Shift);
}

void TInplaceEdit::KeyPress(Char& Key) {
  // The grid sees the character first and can reject it by setting Key to 0.
  if (grid_) grid_->KeyPress(Key);
  switch (Key) {
    case VK_TAB:
    case VK_ESCAPE:
      Key = 0;
      break;
    case VK_RETURN:
      // Return in an editor the grid keeps open toggles selecting the text.
      if (SelStart() == 0 && SelLength() == static_cast<Integer>(Text().size()))
        Deselect();
      else
        SelectAll();
      Key = 0;
      break;
    default:
      break;
  }
  if (Key == 0) return;
  const String before = Text();
  {
    TUserEdit edit(userEdit_);
    TEdit::KeyPress(Key);
  }
  // Only the first change of a run stores the earlier text: typing abc after x leaves x in
  // undoText_, and one Undo removes all three letters.
  if (!runOpen_ && Text() != before) {
    undoText_ = before;
    canUndo_ = runOpen_ = true;
  }
}

void TInplaceEdit::KeyUp(Word& Key, TShiftState Shift) {
  if (grid_)
    grid_->KeyUp(Key, Shift);
  else
    TEdit::KeyUp(Key, Shift);
}

void TInplaceEdit::DblClick() {
  // A double click on the editor counts as one on the grid, in place of the text box's own
  // handling.
  if (grid_)
    grid_->DblClick();
  else
    TEdit::DblClick();
}

}  // namespace pantil
