// The windows of the host's designers (collection and list editors), which
// hear of deleted components, modifications, selections and a designer's
// closing; the host's messages about inherited forms; and the clipboard of
// components a design window copies.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "platform/hostkit/ide/componentdesigner.h"
#include "platform/hostkit/ide/editstate.h"
#include "platform/pantil/actnlist.h"
#include "platform/pantil/comctrls_toolbar.h"
#include "platform/pantil/extctrls_panels.h"
#include "platform/pantil/forms.h"
#include "platform/pantil/menus.h"
#include "platform/rtl/streams.h"

namespace hostkit {

// The host's messages about inherited forms and its name of the category
// of what has none.
inline const String SCantDeleteAncestor = u"选定内容包含从祖先窗体引入的组件，不能删除。";
inline const String SCantAddToAncestor = u"无法向从祖先窗体引入的组件添加内容。";
inline const String SActionCategoryNone = u"(无分类)";

// The key a window gets while an input method composes.
inline constexpr rtl::Word kImeProcessKey = 229;

// A window of a designer (a collection or list editor). Every open design
// window hears what any designer reports; each tells by the designer
// whether the report concerns it.
class TDesignWindow : public pantil::TForm {
 public:
  explicit TDesignWindow(TComponent* AOwner);
  ~TDesignWindow() override;

  const ComPtr<IDesigner>& Designer() const { return designer_; }
  void SetDesigner(const ComPtr<IDesigner>& Value) { designer_ = Value; }

  virtual String UniqueName(TComponent* Component);
  virtual TEditState GetEditState() { return {}; }
  // True when the window carried the action out.
  virtual bool EditAction(TEditAction) { return false; }
  virtual void ItemDeleted(IDesigner*, TPersistent*) {}
  virtual void SelectionChanged(IDesigner*, const TDesignerSelections&) {}
  virtual void DesignerClosed(IDesigner*, bool) {}
  virtual void ItemsModified(IDesigner*) {}
  // The window became the active one.
  virtual void Activated() {}

 protected:
  void Activate() override;
  // The components on the clipboard as the designer copies them (those of
  // the list that are components).
  void CopyComponents(const TDesignerSelections& Components);

 private:
  ComPtr<IDesigner> designer_;
};

// A design window with a tool bar at the top, a splitter below it, two pop-up
// menus (the first the window's own) and an action list, whose actions update
// themselves whenever the application is idle and the window shown.
class TToolbarDesignWindow : public TDesignWindow {
 public:
  explicit TToolbarDesignWindow(TComponent* AOwner);

  // Buttons of 39 x 38 pixels instead of 23 x 22.
  bool LargeButtons() const { return largeButtons_; }
  void SetLargeButtons(bool Value);

  pantil::TToolBar* ToolBar1;
  pantil::TSplitter* Splitter1;
  pantil::TPopupMenu* PopupMenu1;
  pantil::TPopupMenu* PopupMenu2;
  pantil::TActionList* ActionList1;

 protected:
  // A key the window sees (it previews its controls' keys) runs the first
  // enabled action of the list with that shortcut, and goes no further.
  void KeyDown(rtl::Word& Key, pantil::TShiftState Shift) override;

 private:
  bool largeButtons_ = false;
};

// Names Window Name, else Name_1, Name_2 and so on, the first its owner
// has free: designers' windows of one class stay open side by side, one for
// each list or collection they edit.
void SetFreeName(TComponent& Window, const String& Name);

// The open design windows, in the order they were made.
const std::vector<TDesignWindow*>& DesignWindows();
// Tells every design window open now; one that a report closes and frees
// hears no more.
void TellDesignWindows(const std::function<void(TDesignWindow&)>& Tell);

// Whether the clipboard holds components, and the stream of them (empty
// when it does not).
bool ClipboardComponents();
std::unique_ptr<rtl::TMemoryStream> GetClipboardStream();

}  // namespace hostkit
