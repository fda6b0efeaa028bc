// The collapsible tool bar: its inner layout, collapsing and expanding, its
// buttons and what their clicks report.
#include <algorithm>

#include "platform/pantil/forms.h"
#include "platform/pantil/grids_stringgrid.h"
#include "translation/manager/uvocommon.h"
#include "translation/manager/uvocontrols_small.h"
#include "translation/model/uvoconst.h"

namespace uvobase {

using namespace pantil;

namespace {

// Marlett's small triangles: up while expanded, down while collapsed.
const String kExpandedGlyph = u"t";
const String kCollapsedGlyph = u"u";

}  // namespace

TUVOToolBar::TUVOToolBar(TComponent* AOwner) : TPanel(AOwner) {
  if (auto* parent = dynamic_cast<TWinControl*>(AOwner)) {
    SetParent(parent);
    SetColor(parent->Color());
  }
  SetAlign(alTop);
  // 38 pixels plus the border; Toggle later saves and restores whatever height the bar has at the
  // time of collapsing.
  SetHeight(FMinHeight + BorderWidth());

  // The inner controls are owned by the tool bar and freed with it, so the raw pointers need no
  // deletes.
  FControlPanel = new TPanel(this);
  FControlPanel->SetParent(this);
  FControlPanel->SetAlign(alTop);
  FControlPanel->SetBevelOuter(bvNone);
  FControlPanel->SetHeight(15);

  FResizeButton = new TSpeedButton(this);
  FResizeButton->SetParent(FControlPanel);
  FResizeButton->SetBounds(0, 0, 17, 15);
  FResizeButton->SetCaption(kExpandedGlyph);
  FResizeButton->Font()->SetName(u"Marlett");
  FResizeButton->Font()->SetStyle({fsBold});
  FResizeButton->Font()->SetHeight(-11);
  FResizeButton->Font()->SetColor(clWindowText);
  FResizeButton->SetFlat(true);
  FResizeButton->OnClick = TNotifyEvent(this, &TUVOToolBar::Toggle);

  FCaptionLabel = new TUVOLabel(this);
  FCaptionLabel->SetParent(FControlPanel);
  // Starts at the button's right edge, 0 + 17 = 17; SetCaption later replaces the width of 27.
  FCaptionLabel->SetBounds(FResizeButton->Left() + FResizeButton->Width(), 1, 27, 13);
  FCaptionLabel->SetAutoHiLight(true);
  // The expand button lights up with the caption.
  FCaptionLabel->OnMouseEnter = [this](TObject*) { FResizeButton->Perform(CM_MOUSEENTER, 0, 0); };
  FCaptionLabel->OnMouseLeave = [this](TObject*) { FResizeButton->Perform(CM_MOUSELEAVE, 0, 0); };
  FCaptionLabel->OnClick = TNotifyEvent(this, &TUVOToolBar::Toggle);

  FPageScroller = new TPageScroller(this);
  FPageScroller->SetParent(this);
  FPageScroller->SetAutoScroll(false);
  FToolBar = new TToolBar(this);
  FToolBar->SetAlign(alNone);
  FToolBar->SetFlat(true);
  FToolBar->SetEdgeBorders({});
  FToolBar->SetShowCaptions(true);
  FToolBar->SetWrapable(false);
  FToolBar->SetBounds(0, 0, FToolBar->Width(), FToolBar->Height());
  FPageScroller->SetControl(FToolBar);
  // Attached before the scroller is aligned, because the resize caused by the alignment is what
  // gives the strip its height.
  FPageScroller->OnResize = TNotifyEvent(this, &TUVOToolBar::PageScrollerResize);
  FPageScroller->OnScroll = TPageScrollEvent(this, &TUVOToolBar::PageScrollerScroll);
  // Filling the room below the caption row sizes the strip's buttons.
  FPageScroller->SetAlign(alClient);

  SetCaption(Name());
}

String TUVOToolBar::Caption() const {
  return FCaptionLabel->Caption();
}

void TUVOToolBar::SetCaption(const String& Value) {
  // AutoSize is on just long enough to measure the text. It has to be off before the width is
  // written, or the label would shrink back to its text. A text 40 pixels wide gives a label of 45
  // at 96 dots per inch, and right alignment puts the spare room on the left.
  FCaptionLabel->SetAutoSize(true);
  FCaptionLabel->SetCaption(Value);
  FCaptionLabel->SetAutoSize(false);
  FCaptionLabel->SetWidth(FCaptionLabel->Width() + PPI96(5, 96));
  FCaptionLabel->SetAlignment(taRightJustify);
}

void TUVOToolBar::SetGrid(TStringGrid* Value) {
  // The old grid's notification is dropped before the new one is requested; null just detaches the
  // grid.
  if (FGrid) RemoveFreeNotification(FGrid);
  FGrid = Value;
  if (Value) FreeNotification(Value);
}

void TUVOToolBar::Notification(TComponent* AComponent, TOperation Operation) {
  TPanel::Notification(AComponent, Operation);
  // Forgets a grid that is being destroyed, so SetBtnCaption does not write into a freed object.
  if (Operation == opRemove && AComponent == FGrid) FGrid = nullptr;
}

void TUVOToolBar::SetAllOfTheAbove(Integer Value) {
  // Buttons have to be added first: with three of them 0 to 2 are accepted, while 3 resets the
  // setting and throws. Negative values pass and mean no select-all button.
  if (Value >= ButtonCount()) {
    FAllOfTheAbove = -1;
    throw TUVOException(SIndexOutOfRange);
  }
  FAllOfTheAbove = Value;
}

void TUVOToolBar::SetMinButtonsDown(Integer Value) {
  // The count itself is allowed: with three buttons 3 passes and 4 throws. Nothing is pressed
  // here; the minimum takes effect when a button is released by a click.
  if (Value > ButtonCount()) {
    FMinButtonsDown = 0;
    throw TUVOException(SCountOutOfRange);
  }
  FMinButtonsDown = Value;
}

void TUVOToolBar::SetExpanded(bool Value) {
  // Writing the current state does nothing, so neither OnCollapsed nor OnExpanded is raised.
  if (Value != FExpanded) Toggle(this);
}

Integer TUVOToolBar::ClientOffset() const {
  Integer offset = BorderWidth();
  // Only lowered and raised bevels take room. A border of 2 with both bevels raised at width 1
  // gives 2 + 1 + 1 = 4.
  for (TPanelBevel bevel : {BevelInner(), BevelOuter()}) {
    if (bevel == bvLowered || bevel == bvRaised) offset += BevelWidth();
  }
  return offset;
}

void TUVOToolBar::Toggle(TObject*) {
  if (FExpanded) {
    FResizeButton->SetCaption(kCollapsedGlyph);
    FPageScroller->Hide();
    // Must be read before the next line shrinks the panel; expanding restores this value. The bar
    // starts expanded, so a height has been saved before the other branch first runs.
    FSavedHeight = Height();
    SetClientHeight(2 * ClientOffset() + FControlPanel->Height());
    // Set before the event, so that a handler reading Expanded sees the new state.
    FExpanded = false;
    if (OnCollapsed) OnCollapsed(this);
  } else {
    FResizeButton->SetCaption(kExpandedGlyph);
    FPageScroller->Show();
    SetHeight(FSavedHeight);
    FExpanded = true;
    if (OnExpanded) OnExpanded(this);
  }
}

void TUVOToolBar::PageScrollerResize(TObject*) {
  const Integer height = FPageScroller->Height();
  FToolBar->SetHeight(height);
  FToolBar->SetButtonHeight(height);
}

void TUVOToolBar::PageScrollerScroll(TObject*, TShiftState, Integer, Integer, TPageScrollerOrientation,
                                     Integer& Delta) {
  const Integer width = FToolBar->ButtonCount() > 0 ? FToolBar->Buttons(0)->Width() : FToolBar->ButtonWidth();
  // Rounds the scroll step down to whole buttons, but to at least one, taking the first button's
  // width for all. With width 50, a Delta of 120 becomes 100 and one of 30 becomes 50. The test on
  // width keeps the division from a zero divisor.
  if (width > 0) Delta = std::max(1, Delta / width) * width;
}

TToolButton* TUVOToolBar::Button(Integer Index) const {
  // Searches by tag, whereas BtnCaption and SetBtnCaption index by position; AddButton and
  // MoveButton keep the two in step.
  for (Integer i = 0; i < FToolBar->ButtonCount(); ++i) {
    if (FToolBar->Buttons(i)->Tag() == Index) return FToolBar->Buttons(i);
  }
  return nullptr;
}

String TUVOToolBar::BtnCaption(Integer Index) const {
  return FToolBar->Buttons(Index)->Caption();
}

void TUVOToolBar::SetBtnCaption(Integer Index, const String& Value) {
  FToolBar->Buttons(Index)->SetCaption(Value);
  // The button's position is the grid column and row 0 is the header.
  if (FGrid && FSyncWithGrid) FGrid->SetCells(Index, 0, Value);
}

Integer TUVOToolBar::ButtonCount() const {
  return FToolBar->ButtonCount();
}

Integer TUVOToolBar::ButtonDownCount() const {
  Integer count = 0;
  for (Integer i = 0; i < FToolBar->ButtonCount(); ++i) count += FToolBar->Buttons(i)->Down() ? 1 : 0;
  return count;
}

Integer TUVOToolBar::ButtonUpCount() const {
  return ButtonCount() - ButtonDownCount();
}

Integer TUVOToolBar::AddButton(const String& Caption) {
  const Integer count = FToolBar->ButtonCount();
  // Fetched before the new button joins, since its right edge is where the new one goes.
  const TToolButton* last = count > 0 ? FToolBar->Buttons(count - 1) : nullptr;
  auto* button = new TToolButton(this);
  button->SetStyle(tbsCheck);
  button->SetCaption(Caption);
  // A button joins the bar at the place its left edge names: the right end.
  button->SetLeft(last ? last->Left() + last->Width() : 0);
  button->SetParent(FToolBar);
  // The count already includes the new button: a third button gets 3 - 1 = 2.
  button->SetTag(FToolBar->ButtonCount() - 1);
  button->OnClick = TNotifyEvent(this, &TUVOToolBar::ToolButtonClick);
  // Widens the strip to the new button's right edge, so the scroller's control spans all of its
  // buttons.
  FToolBar->SetWidth(button->Left() + button->Width());
  return static_cast<Integer>(button->Tag());
}

void TUVOToolBar::ClearButtons() {
  // Each delete takes a button out of the bar and shortens the list; going backwards keeps the
  // remaining indexes valid.
  for (Integer i = FToolBar->ButtonCount() - 1; i >= 0; --i) delete FToolBar->Buttons(i);
}

void TUVOToolBar::MoveButton(Integer FromIndex, Integer ToIndex) {
  TToolButton* moving = FToolBar->Buttons(FromIndex);
  // The bar orders its buttons by their left edges, so taking over the target's edge is what moves
  // the button. The tags are then renumbered, because clicks and Button go by tag.
  moving->SetLeft(FToolBar->Buttons(ToIndex)->Left());
  for (Integer i = 0; i < FToolBar->ButtonCount(); ++i) FToolBar->Buttons(i)->SetTag(i);
  FToolBar->Repaint();
}

bool TUVOToolBar::ButtonClicked(Integer Index, bool ClickAllButtons) {
  // The handler gets ClickAllButtons by reference and may clear it; without a handler the value
  // comes back unchanged.
  if (OnButtonClick) OnButtonClick(this, Index, ClickAllButtons);
  return ClickAllButtons;
}

void TUVOToolBar::ToolButtonClick(TObject* Sender) {
  auto* button = dynamic_cast<TToolButton*>(Sender);
  if (!button) return;
  const auto index = static_cast<Integer>(button->Tag());
  // The select-all button is handled apart and returns early: either all the others get pressed or
  // it is pressed again, so no syncing is needed.
  if (FAllOfTheAbove >= 0 && index == FAllOfTheAbove) {
    if (button->Down()) {
      ClickAllOthers(button);
    } else {
      // Clicked while pressed: selecting all cannot be undone by itself.
      button->SetDown(true);
      Beep();
    }
    return;
  }
  // Down already shows the state after the click, so the released button is no longer counted.
  // With a minimum of 2 and two pressed, releasing one leaves 1, and it is pressed again without a
  // report; with three pressed, 2 remain and the click is reported.
  if (!button->Down() && ButtonDownCount() < FMinButtonsDown) {
    button->SetDown(true);
  } else {
    ButtonClicked(index, false);
  }
  SyncAllOfTheAbove();
}

void TUVOToolBar::ClickAllOthers(TToolButton* SelectAll) {
  // The select-all button is reported first, and the answer decides whether the others are
  // reported too.
  bool clickAll = ButtonClicked(static_cast<Integer>(SelectAll->Tag()), true);
  for (Integer i = 0; i < FToolBar->ButtonCount(); ++i) {
    TToolButton* other = FToolBar->Buttons(i);
    if (other == SelectAll || other->Down()) continue;
    other->SetDown(true);
    // Once a handler clears the flag it stays cleared: the remaining buttons are still pressed,
    // but silently. Buttons that were already down are skipped above and not reported again.
    if (clickAll) clickAll = ButtonClicked(static_cast<Integer>(other->Tag()), clickAll);
  }
}

void TUVOToolBar::SyncAllOfTheAbove() {
  TToolButton* selectAll = FAllOfTheAbove >= 0 ? Button(FAllOfTheAbove) : nullptr;
  // Also covers an index that no button's tag matches.
  if (!selectAll) return;
  bool allDown = true;
  for (Integer i = 0; i < FToolBar->ButtonCount(); ++i) {
    const TToolButton* other = FToolBar->Buttons(i);
    if (other != selectAll && !other->Down()) allDown = false;
  }
  selectAll->SetDown(allDown);
}

}  // namespace uvobase
