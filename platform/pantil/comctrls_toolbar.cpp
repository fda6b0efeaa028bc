// Tool bars and their buttons: joining and leaving a bar, order, layout and
// the pressed state of check buttons.
#include "platform/pantil/comctrls_toolbar.h"

#include <algorithm>

#include "platform/pantil/consts.h"
#include "platform/pantil/controls_actionlink.h"
#include "platform/pantil/imglist.h"
#include "platform/pantil/menus.h"
#include "platform/rtl/scopeguard.h"

namespace pantil {

namespace {

// Applied when a button takes a separator style; a later SetBounds may give it another width.
constexpr Integer kSeparatorWidth = 8;
// Room around a caption on a button.
constexpr Integer kCaptionMargin = 8;

// A tool button also shows its action's check (pressed) and image.
class TToolButtonActionLink : public TControlActionLink {
 public:
  explicit TToolButtonActionLink(TToolButton& Client) : TControlActionLink(Client), button_(Client) {}

  void AssignClient(const TCustomAction& Action) override {
    TControlActionLink::AssignClient(Action);
    button_.SetDown(Action.Checked());
    button_.SetImageIndex(Action.ImageIndex());
  }

 protected:
  void SetChecked(bool Value) override {
    // The button follows the action only while it still agrees with it; a button whose Down was
    // set differently keeps its own state. SetImageIndex below works by the same rule.
    if (Linked() && button_.Down() == Linked()->Checked()) button_.SetDown(Value);
  }
  void SetImageIndex(Integer Value) override {
    if (Linked() && button_.ImageIndex() == Linked()->ImageIndex()) button_.SetImageIndex(Value);
  }

 private:
  TToolButton& button_;
};

}  // namespace

// --- Buttons ---

TToolButton::TToolButton(TComponent* AOwner) : TGraphicControl(AOwner) {
  SetBounds(0, 0, 23, 22);
  SetColor(clBtnFace);
}

TToolButton::~TToolButton() {
  // Leaves the bar while still a tool button.
  SetParent(nullptr);
}

void TToolButton::SetParent(TWinControl* AParent) {
  if (AParent == Parent()) return;
  // Leaving the old bar comes before the change of parent and joining the new one after it, so a
  // button is never listed in two bars. With a parent that is no tool bar, toolBar_ stays null.
  if (toolBar_) toolBar_->RemoveButton(this);
  TGraphicControl::SetParent(AParent);
  if (auto* bar = dynamic_cast<TToolBar*>(AParent)) bar->AddButton(this);
}

void TToolButton::SetBounds(Integer ALeft, Integer ATop, Integer AWidth, Integer AHeight) {
  // Off a bar the bounds are taken as given. During a layout the call comes from LayoutButtons
  // itself, and must go straight through rather than start another reordering.
  if (!toolBar_ || toolBar_->layingOut_) {
    TGraphicControl::SetBounds(ALeft, ATop, AWidth, AHeight);
    return;
  }
  // Only a separator's width is the button's own; the place follows Left.
  if (style_ == tbsSeparator || style_ == tbsDivider) TGraphicControl::SetBounds(Left(), Top(), AWidth, Height());
  // A changed Left is read as a wish to move in the order, not as a coordinate; the layout then
  // sets the real place. Otherwise the layout is simply run again, which overrides the requested
  // top and, for ordinary buttons, the size.
  if (ALeft != Left()) {
    toolBar_->ReorderButton(this, ALeft);
  } else {
    toolBar_->LayoutButtons();
  }
}

void TToolButton::SetStyle(TToolButtonStyle Value) {
  if (style_ == Value) return;
  style_ = Value;
  if (Value == tbsSeparator || Value == tbsDivider)
    TGraphicControl::SetBounds(Left(), Top(), kSeparatorWidth, Height());
  // Runs after the width above is set, because the layout takes a separator's width from the
  // button itself.
  if (toolBar_) toolBar_->LayoutButtons();
}

void TToolButton::SetDown(bool Value) {
  if (down_ == Value) return;
  down_ = Value;
  Repaint();
}

void TToolButton::SetDropdownMenu(TPopupMenu* Value) {
  if (dropdownMenu_) RemoveFreeNotification(dropdownMenu_);
  dropdownMenu_ = Value;
  if (Value) FreeNotification(Value);
}

void TToolButton::SetImageIndex(Integer Value) {
  imageIndex_ = Value;
  Repaint();
}

std::unique_ptr<TControlActionLink> TToolButton::CreateActionLink() {
  return std::make_unique<TToolButtonActionLink>(*this);
}

Integer TToolButton::Index() const {
  if (!toolBar_) return -1;
  const auto& buttons = toolBar_->buttons_;
  return static_cast<Integer>(std::find(buttons.begin(), buttons.end(), this) - buttons.begin());
}

void TToolButton::UserClick() {
  // Down changes before Click, so a click handler already sees the new state.
  if (style_ == tbsCheck) SetDown(!down_);
  Click();
}

void TToolButton::Notification(TComponent* AComponent, rtl::TOperation Operation) {
  TGraphicControl::Notification(AComponent, Operation);
  if (Operation == rtl::opRemove && AComponent == dropdownMenu_) dropdownMenu_ = nullptr;
}

void TToolButton::TextChanged() {
  // Captions affect the common button width only while they are shown, so other text changes need
  // no layout.
  if (toolBar_ && toolBar_->ShowCaptions()) toolBar_->LayoutButtons();
}

void TToolButton::VisibleChanged() {
  if (toolBar_) toolBar_->LayoutButtons();
}

void TToolButton::Paint() {
  if (style_ == tbsSeparator || style_ == tbsDivider) return;
  TCanvas& canvas = *Canvas();
  canvas.Brush().SetColor(down_ ? clBtnShadow : Color());
  canvas.FillRect(ClientRect());
  if (toolBar_ && toolBar_->Images() && imageIndex_ >= 0) {
    const TCustomImageList& images = *toolBar_->Images();
    images.Draw(canvas, (Width() - images.Width()) / 2, 2, imageIndex_, Enabled());
  }
  // Off a bar the caption is drawn regardless; on a bar ShowCaptions decides.
  if (toolBar_ && !toolBar_->ShowCaptions()) return;
  const TSize text = canvas.TextExtent(Caption());
  canvas.TextOut((Width() - text.cx) / 2, Height() - text.cy - 2, Caption());
}

// --- The bar ---

TToolBar::TToolBar(TComponent* AOwner) : TCustomControl(AOwner) {
  SetBounds(0, 0, 150, 29);
  SetAlign(alTop);
  SetColor(clBtnFace);
}

TToolBar::~TToolBar() {
  // Marks the bar as being destroyed, so that RemoveButton skips the layout for each leaving
  // button. The loop below ends because every button's destructor calls SetParent(nullptr), which
  // takes it out of buttons_.
  Destroying();
  // The buttons go first, while the bar can still let them leave.
  while (!buttons_.empty()) delete buttons_.back();
}

TToolButton* TToolBar::Buttons(Integer Index) const {
  if (Index < 0 || Index >= ButtonCount()) throw rtl::EListError(SListIndexError, {Index});
  return buttons_[static_cast<size_t>(Index)];
}

void TToolBar::SetButtonHeight(Integer Value) {
  buttonHeight_ = Value;
  LayoutButtons();
}

void TToolBar::SetButtonWidth(Integer Value) {
  buttonWidth_ = Value;
  LayoutButtons();
}

void TToolBar::SetShowCaptions(bool Value) {
  showCaptions_ = Value;
  LayoutButtons();
}

void TToolBar::SetWrapable(bool Value) {
  wrapable_ = Value;
  LayoutButtons();
}

void TToolBar::SetAutoSize(bool Value) {
  autoSize_ = Value;
  LayoutButtons();
}

void TToolBar::SetImages(TCustomImageList* Value) {
  SetLinkedComponent(images_, Value);
  Invalidate();
}

void TToolBar::Notification(TComponent* AComponent, rtl::TOperation Operation) {
  TCustomControl::Notification(AComponent, Operation);
  if (Operation == rtl::opRemove && AComponent == images_) images_ = nullptr;
}

void TToolBar::AddButton(TToolButton* Button) {
  Button->toolBar_ = this;
  // The button's Left from before it joined picks its place: on a bar with buttons 23 wide, Left
  // 30 makes it the second button, and Left 0 the first.
  ReorderButton(Button, Button->Left());
}

void TToolBar::RemoveButton(TToolButton* Button) {
  Button->toolBar_ = nullptr;
  std::erase(buttons_, Button);
  if (!ComponentState().Contains(rtl::csDestroying)) LayoutButtons();
}

void TToolBar::ReorderButton(TToolButton* Button, Integer X) {
  // The place is looked up before Button is taken out, while indexes and bounds still match. With
  // A, B, C at 0, 23 and 46, moving A to X = 50 finds place 2 and gives B, C, A; moving C to X = 0
  // gives C, A, B.
  const auto covering = std::find_if(buttons_.begin(), buttons_.end(), [X](const TToolButton* b) {
    return b->Visible() && X >= b->Left() && X < b->Left() + b->Width();
  });
  const auto place = covering - buttons_.begin();
  std::erase(buttons_, Button);
  // When nothing covers X, place is the old count, one too many if Button was already listed; min
  // brings it back to the end.
  buttons_.insert(buttons_.begin() + std::min(place, static_cast<std::ptrdiff_t>(buttons_.size())), Button);
  LayoutButtons();
}

Integer TToolBar::ButtonFaceWidth() const {
  Integer width = buttonWidth_;
  if (!showCaptions_) return width;
  // Hidden buttons count too, so showing or hiding one does not change the common width.
  for (const TToolButton* b : buttons_) width = std::max(width, MeasureText(*Font(), b->Caption()).cx + kCaptionMargin);
  return width;
}

void TToolBar::LayoutButtons() {
  // Resizing the bar below can lead back here through AlignControls; the flag stops that recursion
  // and also tells TToolButton::SetBounds to accept the bounds.
  if (layingOut_) return;
  layingOut_ = true;
  {
    // Resets the flag even if something below throws; otherwise the bar would never lay out again.
    rtl::TScopeExit cleanUp([&] { layingOut_ = false; });
    const Integer face = ButtonFaceWidth();
    Integer x = 0;
    Integer y = 0;
    for (TToolButton* b : buttons_) {
      if (!b->Visible()) continue;
      const bool separator = b->Style() == tbsSeparator || b->Style() == tbsDivider;
      const Integer w = separator ? b->Width() : face;
      // In a bar 60 wide, a third button of 23 would end at 69, so it starts the next row at y =
      // 22. The test x > 0 keeps a button wider than the bar from leaving an empty row before it.
      if (wrapable_ && x > 0 && x + w > ClientWidth()) {
        x = 0;
        y += buttonHeight_;
      }
      b->SetBounds(x, y, w, buttonHeight_);
      x += w;
    }
    // Two rows of 22 give a height of 44. This stays inside the block, where the flag is still
    // set.
    if (autoSize_) SetHeight(y + buttonHeight_);
  }
  Invalidate();
}

void TToolBar::AlignControls(TRect& Rect) {
  TCustomControl::AlignControls(Rect);
  // Wrapping depends on the client width, so a resize may move buttons between rows.
  LayoutButtons();
}

void TToolBar::Paint() {
  TCanvas& canvas = *Canvas();
  canvas.Brush().SetColor(Color());
  canvas.FillRect(ClientRect());
}

}  // namespace pantil
