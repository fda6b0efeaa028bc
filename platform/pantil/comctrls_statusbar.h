// The status bar: a row of text panels along the bottom of a window, or one
// simple panel across it.
#pragma once

#include <memory>
#include <vector>

#include "platform/pantil/controls.h"
#include "platform/pantil/graphics.h"

namespace pantil {

class TStatusBar;
class TStatusPanels;

enum TStatusPanelStyle { psText, psOwnerDraw };
enum TStatusPanelBevel { pbNone, pbLowered, pbRaised };

class TStatusPanel : public rtl::TPersistent {
 public:
  explicit TStatusPanel(TStatusPanels& Collection) : collection_(Collection) {}

  const String& Text() const { return text_; }
  void SetText(const String& Value);
  // 50 pixels unless set; the last panel reaches to the bar's right edge.
  Integer Width() const { return width_; }
  void SetWidth(Integer Value);
  TAlignment Alignment() const { return alignment_; }
  void SetAlignment(TAlignment Value);
  TStatusPanelStyle Style() const { return style_; }
  void SetStyle(TStatusPanelStyle Value);
  TStatusPanelBevel Bevel() const { return bevel_; }
  void SetBevel(TStatusPanelBevel Value);

  // The position among the bar's panels.
  Integer Index() const;
  TStatusPanels& Collection() const { return collection_; }

  // From another panel: text, width, alignment, style and bevel.
  void Assign(const rtl::TPersistent& Source) override;

 private:
  void Changed();

  TStatusPanels& collection_;
  String text_;
  Integer width_ = 50;
  TAlignment alignment_ = taLeftJustify;
  TStatusPanelStyle style_ = psText;
  TStatusPanelBevel bevel_ = pbLowered;
};

// The panels of a status bar, which owns them.
class TStatusPanels : public rtl::TPersistent {
 public:
  explicit TStatusPanels(TStatusBar& StatusBar) : statusBar_(StatusBar) {}
  ~TStatusPanels() override;

  Integer Count() const { return static_cast<Integer>(panels_.size()); }
  // Raises EListError "List index out of bounds (<Index>)" outside 0..Count-1.
  TStatusPanel* Items(Integer Index) const;
  // A new panel at the end.
  TStatusPanel* Add();
  void Delete(Integer Index);
  void Clear();
  TStatusBar& StatusBar() const { return statusBar_; }

  // From other panels: as many panels, each assigned from its counterpart.
  void Assign(const rtl::TPersistent& Source) override;

 private:
  friend class TStatusPanel;
  void Changed();

  TStatusBar& statusBar_;
  std::vector<std::unique_ptr<TStatusPanel>> panels_;
};

using TDrawPanelEvent = rtl::TEvent<void(TStatusBar* StatusBar, TStatusPanel* Panel, const TRect& Rect)>;

class TStatusBar : public TCustomControl {
 public:
  // Aligned to the bottom, 19 pixels high, with a size grip.
  explicit TStatusBar(TComponent* AOwner);
  ~TStatusBar() override;

  TStatusPanels& Panels() { return *panels_; }
  const TStatusPanels& Panels() const { return *panels_; }
  // Shows SimpleText across the whole bar instead of the panels.
  bool SimplePanel() const { return simplePanel_; }
  void SetSimplePanel(bool Value);
  const String& SimpleText() const { return simpleText_; }
  void SetSimpleText(const String& Value);
  bool SizeGrip() const { return sizeGrip_; }
  void SetSizeGrip(bool Value) { sizeGrip_ = Value; }

  // The rectangle of panel Index within the bar.
  TRect PanelRect(Integer Index) const;

  // Paints owner-drawn panels.
  TDrawPanelEvent OnDrawPanel;

 protected:
  // Fills the bar, then writes each text panel's text at its alignment in
  // its rectangle (SimpleText across the bar with SimplePanel) and lets
  // OnDrawPanel paint the owner-drawn ones.
  void Paint() override;

 private:
  std::unique_ptr<TStatusPanels> panels_;
  bool simplePanel_ = false;
  String simpleText_;
  bool sizeGrip_ = true;
};

}  // namespace pantil
