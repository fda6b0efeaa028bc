// The selection frame: its handles, the drags that move and size the
// selection on the grid, and the reports of every change to the editor.
#include <cmath>

#include "platform/pantil/typinfo.h"
#include "translation/forms/uvomfmdesigner.h"

namespace mfm160 {

namespace {

// Indexed by handle number, clockwise from the top left corner: 0 to 2 along the top, 3 right, 4
// to 6 along the bottom from right to left, 7 left. UpdateSelection and SelectionMouseMove rely on
// the same order.
constexpr pantil::TCursor kHandleCursors[8] = {pantil::crSizeNWSE, pantil::crSizeNS,   pantil::crSizeNESW,
                                               pantil::crSizeWE,   pantil::crSizeNWSE, pantil::crSizeNS,
                                               pantil::crSizeNESW, pantil::crSizeWE};
// The constants 2, 3 and 5 in UpdateSelection are worked out for this size and must change with
// it.
constexpr Integer kHandleSize = 5;

}  // namespace

TGrabHandles::TGrabHandles(TComponent* AOwner, const ComPtr<IUVOFormDesignerOptions>& ADesignerOptions,
                           const String& ARootName)
    : TWinControl(AOwner), FDesignerOptions(ADesignerOptions), FRootName(ARootName) {
  SetVisible(false);
  for (Integer i = 0; i < 8; ++i) {
    auto* handle = new TGrabHandle(this);
    handle->SetBounds(0, 0, kHandleSize, kHandleSize);
    handle->SetBevelOuter(pantil::bvNone);
    handle->SetColor(pantil::clBlack);
    handle->SetVisible(false);
    // SelectionMouseMove reads the tag to tell which edges this handle drags.
    handle->SetTag(i);
    handle->SetCursor(kHandleCursors[i]);
    handle->OnMouseDown = {this, &TGrabHandles::SelectionMouseDown};
    handle->OnMouseMove = {this, &TGrabHandles::SelectionMouseMove};
    handle->OnMouseUp = {this, &TGrabHandles::SelectionMouseUp};
    FHandles[static_cast<std::size_t>(i)] = handle;
  }
}

void TGrabHandles::SetParent(TWinControl* AParent) {
  if (AParent == Parent()) return;
  TWinControl::SetParent(AParent);
  // The handles become siblings of the frame, not its children, because children of an invisible
  // control would not show.
  for (TGrabHandle* handle : FHandles) handle->SetParent(AParent);
}

THackForm* TGrabHandles::Form() const {
  return static_cast<THackForm*>(Parent());
}

pantil::TPoint TGrabHandles::ToForm(const TControl* Control, Integer X, Integer Y) const {
  return Form()->ScreenToClient(Control->ClientToScreen({X, Y}));
}

String TGrabHandles::ComponentPath(const TControl* Control) const {
  String path;
  // Walks outward and puts each name in front, stopping at the form, which has no parent and is
  // named by FRootName instead. A control OK on Panel1 under the root Main gives
  // "O:Main.O:Panel1.O:OK".
  for (const TControl* c = Control; c && c->Parent(); c = c->Parent()) path = u".O:" + c->Name() + path;
  return u"O:" + FRootName + path;
}

void TGrabHandles::SetSelection(TControl* V) {
  if (V == FSelection) return;
  // Set before the calls below, which read it. For a null V the path is the form's own, so
  // clearing the selection is reported as selecting the form.
  FSelection = V;
  if (V) UpdateSelection();
  SetGrabVisible(V != nullptr);
  if (FDesignerNotifier) FDesignerNotifier->ComponentSelected(ComponentPath(V));
}

void TGrabHandles::SetGrabVisible(bool Value) {
  FGrabVisible = Value;
  // FGrabVisible keeps what was asked for, but the handles show only when something is selected
  // too.
  for (TGrabHandle* handle : FHandles) handle->SetVisible(Value && FSelection);
}

void TGrabHandles::UpdateSelection() {
  if (!FSelection) return;
  const pantil::TPoint origin = ToForm(FSelection, 0, 0);
  const Integer x = origin.X;
  const Integer y = origin.Y;
  const Integer right = x + FSelection->Width();
  const Integer bottom = y + FSelection->Height();
  // Each handle is centred on an edge pixel or near the middle of a side. For x = 10 and a width
  // of 50, right is 60 and the left positions are 8, 32 and 57; the last covers 57 to 61, around
  // the control's last pixel, 59.
  const Integer lefts[8] = {x - 2,     (x + right - 5) / 2, right - 3, right - 3,
                            right - 3, (x + right - 5) / 2, x - 2,     x - 2};
  const Integer tops[8] = {y - 2,      y - 2,      y - 2,      (y + bottom - 5) / 2,
                           bottom - 3, bottom - 3, bottom - 3, (y + bottom - 5) / 2};
  for (std::size_t i = 0; i < 8; ++i) FHandles[i]->SetBounds(lefts[i], tops[i], kHandleSize, kHandleSize);
}

Integer TGrabHandles::SnapToGridValue(Integer V, Integer Offset, Integer Step) const {
  if (!FDesignerOptions->GetSnapToGrid()) return V;
  // Adding half a step before the floor rounds to the nearest line, halves upward: with offset 4
  // and step 8, 15 gives 12 and 16 gives 20. The division is done in floating point because
  // integer division would round negative values towards zero; -3 correctly gives -4.
  return Offset + static_cast<Integer>(std::floor(static_cast<double>(V - Offset + Step / 2) / Step)) * Step;
}

// The pen is in XOR mode, so drawing the same rectangle twice removes it. FSnappedRect must
// therefore not change between the call that draws the band and the one that erases it.
void TGrabHandles::DrawRubberBand() {
  FCanvas->Rectangle(FSnappedRect.Left + 1, FSnappedRect.Top + 1, FSnappedRect.Right, FSnappedRect.Bottom);
}

void TGrabHandles::SelectionMouseDown(TObject* Sender, TMouseButton, TShiftState, Integer X, Integer Y) {
  auto* control = static_cast<TControl*>(Sender);
  FMousePos = ToForm(control, X, Y);
  // Pressing a handle keeps the selection and starts sizing it; pressing any other control selects
  // that control and starts moving it.
  if (!dynamic_cast<TGrabHandle*>(control)) SetSelection(control);
  // FSelectionRect follows the mouse exactly, while FSnappedRect holds the result on the grid.
  // Both start from the present bounds, so a click without movement changes nothing, even for a
  // control that lies off the grid.
  FSelectionRect = FSnappedRect = FSelection->BoundsRect();
  SetGrabVisible(false);
  if (!FCanvas) {
    FCanvas = std::make_unique<TNoClipCanvas>();
    // The band is drawn over what the form shows once its pending painting is done.
    if (Form()->Invalidated()) Form()->Repaint();
    FCanvas->Pen().SetColor(0x808080);
    FCanvas->Pen().SetStyle(pantil::psSolid);
    FCanvas->Pen().SetWidth(2);
    FCanvas->Pen().SetMode(pantil::pmXor);
    FCanvas->Brush().SetStyle(pantil::bsClear);
  }
  DrawRubberBand();
  // Capture keeps the moves coming when the mouse leaves the control, and SelectionMouseMove
  // ignores any control that does not hold it.
  pantil::SetCaptureControl(control);
}

void TGrabHandles::SelectionMouseMove(TObject* Sender, TShiftState, Integer X, Integer Y) {
  auto* control = static_cast<TControl*>(Sender);
  if (pantil::GetCaptureControl() != control || !FCanvas) return;
  const pantil::TPoint at = ToForm(control, X, Y);
  if (at == FMousePos) return;
  const TPoint step = FDesignerOptions->GetGridSize();
  const TPoint offset = FDesignerOptions->GetGridOffset();
  // Erases the band at its old place, before FSnappedRect changes.
  DrawRubberBand();
  const Integer dx = at.X - FMousePos.X;
  const Integer dy = at.Y - FMousePos.Y;
  const auto snapX = [&](Integer V) { return SnapToGridValue(V, offset.X, step.X); };
  const auto snapY = [&](Integer V) { return SnapToGridValue(V, offset.Y, step.Y); };
  if (auto* handle = dynamic_cast<TGrabHandle*>(control)) {
    const auto h = handle->Tag();
    // Movement is added to the unsnapped edge so that small steps add up: with step 8 and offset
    // 0, a top of 16 moved by 3 twice becomes 19, shown at 16, then 22, shown at 24. Corner
    // handles match two of these lines; edges not dragged stay unsnapped.
    if (h <= 2) FSnappedRect.Top = snapY(FSelectionRect.Top += dy);
    if (h >= 4 && h <= 6) FSnappedRect.Bottom = snapY(FSelectionRect.Bottom += dy);
    if (h == 0 || h == 6 || h == 7) FSnappedRect.Left = snapX(FSelectionRect.Left += dx);
    if (h >= 2 && h <= 4) FSnappedRect.Right = snapX(FSelectionRect.Right += dx);
  } else {
    FSelectionRect.Left += dx;
    FSelectionRect.Top += dy;
    FSnappedRect.Left = snapX(FSelectionRect.Left);
    FSnappedRect.Top = snapY(FSelectionRect.Top);
    // The far edges follow from the control's size, not from snapping, so a move cannot resize it.
    FSnappedRect.Right = FSnappedRect.Left + FSelection->Width();
    FSnappedRect.Bottom = FSnappedRect.Top + FSelection->Height();
  }
  DrawRubberBand();
  FMousePos = at;
}

void TGrabHandles::SelectionMouseUp(TObject*, TMouseButton, TShiftState, Integer, Integer) {
  if (!FSelection) return;
  pantil::SetCaptureControl(nullptr);
  // The band is erased before the control moves, while what lies beneath it is still unchanged.
  if (FCanvas) DrawRubberBand();
  FCanvas.reset();
  SetSelectionBounds(FSnappedRect.Left, FSnappedRect.Top, FSnappedRect.Width(), FSnappedRect.Height());
  SetGrabVisible(true);
}

void TGrabHandles::SetSelectionBounds(Integer ALeft, Integer ATop, Integer AWidth, Integer AHeight) {
  if (pantil::Bounds(ALeft, ATop, AWidth, AHeight) == FSelection->BoundsRect()) return;
  if (FDesignerNotifier) {
    const THackForm& form = *Form();
    // Converts pixels to the units of the form file: with a stored text height of 13 and a current
    // one of 16, 160 becomes 130. ReadState sets both heights to 1 when no scaling applies.
    const auto scale = [&](Integer V) { return pantil::MulDiv(V, form.OldTextHeight(), form.NewTextHeight()); };
    const String path = ComponentPath(FSelection);
    // The reports compare with the control's old bounds, so they must come before SetBounds.
    if (ALeft != FSelection->Left() || ATop != FSelection->Top())
      FDesignerNotifier->ComponentMoved(path, scale(ALeft), scale(ATop));
    if (AWidth != FSelection->Width() || AHeight != FSelection->Height())
      FDesignerNotifier->ComponentResized(path, scale(AWidth), scale(AHeight));
  }
  FSelection->SetBounds(ALeft, ATop, AWidth, AHeight);
  UpdateSelection();
}

void TGrabHandles::FormResized(TObject*) {
  if (!FDesignerNotifier) return;
  THackForm& form = *Form();
  // A form that stores its Width is reported with its outer size, unscaled; otherwise the client
  // size is reported in form-file units.
  if (pantil::IsStoredProp(form, "Width"))
    return FDesignerNotifier->ComponentResized(ComponentPath(&form), form.Width(), form.Height());
  FDesignerNotifier->ComponentResized(ComponentPath(&form),
                                      pantil::MulDiv(form.ClientWidth(), form.OldTextHeight(), form.NewTextHeight()),
                                      pantil::MulDiv(form.ClientHeight(), form.OldTextHeight(), form.NewTextHeight()));
}

}  // namespace mfm160
