// The designer's keyboard: Tab and Shift+Tab walk the named controls in
// child order, depth first; Escape selects the parent; the arrow keys select
// the nearest control in their direction, move the selection with Ctrl (by
// the grid's step with Ctrl+Shift) and size it with Shift.
#include <limits>

#include "translation/forms/uvomfmdesigner.h"

namespace mfm160 {

namespace {

// Turns a key pressed in the designer into a new selection or new bounds for the selected control,
// both set through FGrabHandles, which holds the selection. DesignKeyDown chooses by key and shift
// state. Tab leads to two walks over the control tree that share the Eligible test; the arrows go
// to MoveOrSize, which passes those without Ctrl or Shift on to SelectNearest. A null selection
// means that no control is chosen, and Tab then starts from the form.
constexpr pantil::TPoint kDirections[] = {{-1, 0}, {0, -1}, {1, 0}, {0, 1}};

// The distance of V from the interval [Low, High]; 0 inside.
Integer Outside(Integer V, Integer Low, Integer High) {
  // For the interval [10, 20], 4 gives 6, 25 gives 5 and 20 itself gives 0.
  return V < Low ? Low - V : V > High ? V - High : 0;
}

// The gap between two intervals along one axis; 0 when they overlap.
Integer Gap(Integer Low, Integer High, Integer Low2, Integer High2) {
  // [10, 20] and [35, 50] give 15 in either order; intervals that only touch give 0.
  return High2 < Low ? Low - High2 : High < Low2 ? Low2 - High : 0;
}

}  // namespace

bool TUVOFormDesigner::Eligible(const TControl* C) const {
  return C != FGrabHandles && !dynamic_cast<const TGrabHandle*>(C) && !C->Name().empty();
}

TControl* TUVOFormDesigner::FirstEligible(const TWinControl* Parent) const {
  // Parent is null when the caller's cast met a control that cannot hold children; the loop then
  // ends at once.
  for (Integer i = 0; Parent && i < Parent->ControlCount(); ++i)
    if (Eligible(Parent->Controls(i))) return Parent->Controls(i);
  return nullptr;
}

TControl* TUVOFormDesigner::LastEligible(const TWinControl* Parent) const {
  for (Integer i = Parent ? Parent->ControlCount() - 1 : -1; i >= 0; --i)
    if (Eligible(Parent->Controls(i))) return Parent->Controls(i);
  return nullptr;
}

void TUVOFormDesigner::DesignKeyDown(Word Key) {
  const TShiftState shift = pantil::GetShiftState();
  TControl* selection = FGrabHandles->Selection();
  switch (Key) {
    case pantil::VK_TAB:
      if (shift.Contains(pantil::ssShift))
        SelectPrevious(selection, false);
      else
        SelectNext(selection, true);
      break;
    case pantil::VK_ESCAPE:
      // A control directly on the form clears the selection instead of selecting the form.
      if (selection) FGrabHandles->SetSelection(selection->Parent() == FForm ? nullptr : selection->Parent());
      break;
    case pantil::VK_LEFT:
    case pantil::VK_UP:
    case pantil::VK_RIGHT:
    case pantil::VK_DOWN:
      // The four arrow codes are consecutive, left, up, right, down, so the difference is 0 to 3
      // and indexes kDirections. The null test must stay here, as MoveOrSize and SelectNearest
      // dereference the selection.
      if (selection) MoveOrSize(Key - pantil::VK_LEFT, shift);
      break;
    default:
      break;
  }
}

// Children come first, then later siblings, then the parent's later siblings. With a panel holding
// A and B, followed by C, Tab on B finds no later sibling and calls itself for the panel, reaching
// C. That climbing call passes Descend as false, or it would enter the panel again and return to
// A.
void TUVOFormDesigner::SelectNext(TControl* C, bool Descend) {
  if (!C) {
    if (TControl* first = FirstEligible(FForm)) FGrabHandles->SetSelection(first);
    return;
  }
  if (TControl* child = Descend ? FirstEligible(dynamic_cast<TWinControl*>(C)) : nullptr)
    return FGrabHandles->SetSelection(child);
  TWinControl* parent = C->Parent();
  if (!parent) return;
  for (Integer i = 0; i < parent->ControlCount(); ++i) {
    if (parent->Controls(i) != C) continue;
    for (Integer next = i + 1; next < parent->ControlCount(); ++next)
      if (Eligible(parent->Controls(next))) return FGrabHandles->SetSelection(parent->Controls(next));
    break;
  }
  // Past the last control of the form the walk starts again at its first.
  SelectNext(parent == FForm ? nullptr : parent, false);
}

// Deepest selects the last descendant of C, or C itself when it has none. With a panel holding A
// and B, followed by C, Shift+Tab goes from C to B, from B to A, from A to the panel, and from the
// panel round to C.
void TUVOFormDesigner::SelectPrevious(TControl* C, bool Deepest) {
  if (Deepest || !C) {
    TControl* current = C ? C : FForm;
    while (TControl* last = LastEligible(dynamic_cast<TWinControl*>(current))) current = last;
    FGrabHandles->SetSelection(current == FForm ? nullptr : current);
    return;
  }
  TWinControl* parent = C->Parent();
  if (!parent) return;
  TControl* before = nullptr;
  // Each eligible sibling overwrites the one before it, so the nearest one ahead of C remains.
  for (Integer i = 0; i < parent->ControlCount() && parent->Controls(i) != C; ++i)
    if (Eligible(parent->Controls(i))) before = parent->Controls(i);
  if (before)
    SelectPrevious(before, true);
  else if (parent == FForm)
    SelectPrevious(FForm, true);
  else
    FGrabHandles->SetSelection(parent);
}

void TUVOFormDesigner::MoveOrSize(Integer Direction, TShiftState Shift) {
  const pantil::TPoint vector = kDirections[Direction];
  const bool ctrl = Shift.Contains(pantil::ssCtrl);
  const bool shiftKey = Shift.Contains(pantil::ssShift);
  if (!ctrl && !shiftKey) return SelectNearest(Direction);
  const TControl& selection = *FGrabHandles->Selection();
  if (ctrl) {
    // The grid's step is added without snapping: with a step of 8, a Left of 43 becomes 35, not
    // 40.
    const Integer dx = shiftKey ? vector.X * FGridSize.X : vector.X;
    const Integer dy = shiftKey ? vector.Y * FGridSize.Y : vector.Y;
    FGrabHandles->SetSelectionBounds(selection.Left() + dx, selection.Top() + dy, selection.Width(),
                                     selection.Height());
  } else {
    FGrabHandles->SetSelectionBounds(selection.Left(), selection.Top(), selection.Width() + vector.X,
                                     selection.Height() + vector.Y);
  }
}

void TUVOFormDesigner::SelectNearest(Integer Direction) {
  TControl* selection = FGrabHandles->Selection();
  TWinControl* parent = selection->Parent();
  if (!parent) return;
  const TRect r = selection->BoundsRect();
  const Integer cx = (r.Left + r.Right) / 2;
  const Integer cy = (r.Top + r.Bottom) / 2;
  TControl* best = nullptr;
  Int64 bestDistance = std::numeric_limits<Int64>::max();
  // Only siblings compete. Moving right from a control at 0 to 10 on both axes, one at X 30 to 40
  // and Y 20 to 30 has gaps of 20 and 10, so it qualifies. Its distance is then 20 squared plus 15
  // squared, 625, as Y is measured from the centre line at 5.
  for (Integer i = 0; i < parent->ControlCount(); ++i) {
    TControl* other = parent->Controls(i);
    if (other == selection || !Eligible(other)) continue;
    const TRect r2 = other->BoundsRect();
    const Integer cx2 = (r2.Left + r2.Right) / 2;
    const Integer cy2 = (r2.Top + r2.Bottom) / 2;
    Int64 gapX = Gap(r.Left, r.Right, r2.Left, r2.Right);
    Int64 gapY = Gap(r.Top, r.Bottom, r2.Top, r2.Bottom);
    const bool horizontal = Direction == 0 || Direction == 2;
    // The other centre must lie on the wanted side, and the gap along the direction must be at
    // least the gap across it. Overlapping controls have two zero gaps, so their centres alone
    // decide.
    const bool candidate = Direction == 0   ? cx2 < cx && gapX >= gapY
                           : Direction == 1 ? cy2 < cy && gapY >= gapX
                           : Direction == 2 ? cx2 > cx && gapX >= gapY
                                            : cy2 > cy && gapY >= gapX;
    if (!candidate) continue;
    // Measured from the selection's centre line across the direction.
    if (horizontal)
      gapY = Outside(cy, r2.Top, r2.Bottom);
    else
      gapX = Outside(cx, r2.Left, r2.Right);
    const Int64 distance = gapX * gapX + gapY * gapY;
    // With equal distances the earlier child stays chosen.
    if (distance < bestDistance) {
      bestDistance = distance;
      best = other;
    }
  }
  if (best) FGrabHandles->SetSelection(best);
}

}  // namespace mfm160
