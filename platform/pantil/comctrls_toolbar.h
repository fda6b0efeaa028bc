// Tool bars: a row of tool buttons that the bar lays out itself, left to
// right in their order, wrapping into further rows when allowed.
#pragma once

#include <vector>

#include "platform/pantil/controls.h"
#include "platform/pantil/graphics.h"

namespace pantil {

class TCustomImageList;
class TPopupMenu;
class TToolBar;

enum TToolButtonStyle { tbsButton, tbsCheck, tbsDropDown, tbsSeparator, tbsDivider };
enum TEdgeBorder { ebLeft, ebTop, ebRight, ebBottom };
using TEdgeBorders = rtl::Set<TEdgeBorder, 4>;

// A button of a tool bar; it joins the bar by being placed in it (SetParent).
class TToolButton : public TGraphicControl {
 public:
  // 23 x 22 pixels until a tool bar sizes it.
  explicit TToolButton(TComponent* AOwner);
  ~TToolButton() override;

  // A separator or divider becomes 8 pixels wide; the bar keeps the width
  // it is given then.
  TToolButtonStyle Style() const { return style_; }
  void SetStyle(TToolButtonStyle Value);
  // A check button stays pressed between clicks.
  bool Down() const { return down_; }
  void SetDown(bool Value);
  // Not owned.
  TPopupMenu* DropdownMenu() const { return dropdownMenu_; }
  void SetDropdownMenu(TPopupMenu* Value);
  Integer ImageIndex() const { return imageIndex_; }
  void SetImageIndex(Integer Value);
  // The position among the bar's buttons; -1 off a bar.
  Integer Index() const;
  TToolBar* ToolBar() const { return toolBar_; }

  void SetParent(TWinControl* AParent) override;
  // On a bar the bar decides the bounds; a new Left moves the button to the
  // place of the button that covers that position (the end when none), the
  // buttons between shifting by one place.
  void SetBounds(Integer ALeft, Integer ATop, Integer AWidth, Integer AHeight) override;

 protected:
  // A user's click: a check button changes Down, then Click runs.
  void UserClick() override;
  void Notification(TComponent* AComponent, rtl::TOperation Operation) override;
  // Linked to an action, the button also follows its check (Down) and image.
  std::unique_ptr<TControlActionLink> CreateActionLink() override;
  void TextChanged() override;
  void VisibleChanged() override;
  // The face (pressed: the shadow colour) and the caption.
  void Paint() override;

 private:
  friend class TToolBar;
  TToolButtonStyle style_ = tbsButton;
  bool down_ = false;
  TPopupMenu* dropdownMenu_ = nullptr;
  Integer imageIndex_ = -1;
  TToolBar* toolBar_ = nullptr;
};

// The bar lays its visible buttons out from the top-left corner, each
// ButtonHeight high and ButtonWidth wide (separators as wide as they are);
// with ShowCaptions all buttons are at least as wide as the widest caption
// plus 8 pixels. With Wrapable a button that does not fit the bar's width
// starts a new row; with AutoSize the bar's height follows its rows.
class TToolBar : public TCustomControl {
 public:
  // Aligned to the top, 150 x 29, buttons 23 x 22, wrapping, edge border at
  // the top, button-face colour.
  explicit TToolBar(TComponent* AOwner);
  ~TToolBar() override;

  Integer ButtonCount() const { return static_cast<Integer>(buttons_.size()); }
  // In their order on the bar. Raises EListError "List index out of bounds
  // (<Index>)" outside 0..ButtonCount-1.
  TToolButton* Buttons(Integer Index) const;

  Integer ButtonHeight() const { return buttonHeight_; }
  void SetButtonHeight(Integer Value);
  Integer ButtonWidth() const { return buttonWidth_; }
  void SetButtonWidth(Integer Value);
  bool ShowCaptions() const { return showCaptions_; }
  void SetShowCaptions(bool Value);
  bool Wrapable() const { return wrapable_; }
  void SetWrapable(bool Value);
  bool AutoSize() const { return autoSize_; }
  void SetAutoSize(bool Value);
  bool Flat() const { return flat_; }
  void SetFlat(bool Value) { flat_ = Value; }
  TEdgeBorders EdgeBorders() const { return edgeBorders_; }
  void SetEdgeBorders(TEdgeBorders Value) { edgeBorders_ = Value; }
  Integer BorderWidth() const { return borderWidth_; }
  void SetBorderWidth(Integer Value) { borderWidth_ = Value; }
  // Not owned.
  TCustomImageList* Images() const { return images_; }
  void SetImages(TCustomImageList* Value);

 protected:
  void Notification(TComponent* AComponent, rtl::TOperation Operation) override;
  void AlignControls(TRect& Rect) override;
  void Paint() override;

 private:
  friend class TToolButton;
  void AddButton(TToolButton* Button);
  void RemoveButton(TToolButton* Button);
  // Moves Button to the place of the button covering X.
  void ReorderButton(TToolButton* Button, Integer X);
  void LayoutButtons();
  Integer ButtonFaceWidth() const;

  std::vector<TToolButton*> buttons_;
  Integer buttonHeight_ = 22;
  Integer buttonWidth_ = 23;
  bool showCaptions_ = false;
  bool wrapable_ = true;
  bool autoSize_ = false;
  bool flat_ = false;
  TEdgeBorders edgeBorders_{ebTop};
  Integer borderWidth_ = 0;
  TCustomImageList* images_ = nullptr;
  bool layingOut_ = false;
};

}  // namespace pantil
