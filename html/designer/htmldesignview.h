// What a designer frame and the tag editor window ask of the Design view they
// are shown in; the view frame answers. Below the frame and the window, so
// neither needs the view frame's header.
#pragma once

#include "platform/rtl/system.h"

namespace browser {
class TWebBrowserEx;
}
namespace hostkit {
class TEditWindow;
}
namespace pantil {
class TControl;
class TPopupMenu;
class TWinControl;
}  // namespace pantil

namespace markdesk {

class THTMLBaseFrameWindow;

class IHTMLDesignView {
 public:
  // The view itself, the root its toolbars' combos are found under.
  virtual pantil::TWinControl* ViewControl() = 0;
  // Where the designer frame shown is placed.
  virtual pantil::TWinControl* FramePanel() const = 0;
  // The editor window the view is a tab of; none.
  virtual hostkit::TEditWindow* EditWindow() const = 0;
  virtual pantil::TPopupMenu* DesignLocalMenu() const = 0;
  // The height of the view's toolbar band.
  virtual rtl::Integer ToolbarsHeight() const = 0;
  // The designer frame shown now; none.
  virtual THTMLBaseFrameWindow* ActiveHTMLFrame() const = 0;
  // The module was modified when the view was shown.
  virtual bool ModuleModified() const = 0;
  // The user closed the tag editor window: later displays leave it closed
  // until it is shown through the command.
  virtual void TagEditorClosed() = 0;

 protected:
  ~IHTMLDesignView() = default;
};

// The Design view around a control (its nearest parent that is one), or the
// one around the control that owns a browser; none.
IHTMLDesignView* FindDesignView(const pantil::TControl* Control);
IHTMLDesignView* FindDesignView(const browser::TWebBrowserEx* Browser);

}  // namespace markdesk
