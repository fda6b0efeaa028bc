// What a form offers the designer attached to it: the designer hook, which
// sees the messages of the form and of its controls in the designing state
// before they do and paints over the form, and the form's system menu, to
// which a designer adds its own commands.
#pragma once

#include <vector>

#include "platform/pantil/messages.h"
#include "platform/rtl/interfaces.h"

namespace pantil {

class TControl;
class TCustomForm;

struct IDesignerHook : rtl::IInterface {
  static constexpr rtl::TGUID IID = rtl::GUID("{1E431DA5-2BEA-4DE7-A330-CC45FD2FB1EC}");
  using Inherited = rtl::IInterface;

  // The designed form.
  virtual TCustomForm* GetForm() = 0;
  // True when the designer consumed the message Sender was about to handle.
  virtual bool IsDesignMsg(TControl* Sender, TMessage& Message) = 0;
  // Runs after the form painted itself, on the form's canvas.
  virtual void PaintGrid() = 0;

 protected:
  ~IDesignerHook() = default;
};

// Offers Message to the designer of Sender's form when Sender is in the
// designing state; true when the designer consumed it. Every message a
// control receives passes here first.
bool OfferToDesigner(TControl& Sender, TMessage& Message);

// The commands a form's system menu carries, in order; a separator has
// command 0 and no caption.
struct TSystemMenuItem {
  UINT Command = 0;
  rtl::String Caption;
  bool Checked = false;
};

class TSystemMenu {
 public:
  void AppendSeparator() { items_.push_back({}); }
  void AppendItem(UINT Command, const rtl::String& Caption) { items_.push_back({Command, Caption, false}); }
  // False when no item has the command.
  bool CheckItem(UINT Command, bool Checked);
  const std::vector<TSystemMenuItem>& Items() const { return items_; }

 private:
  std::vector<TSystemMenuItem> items_;
};

}  // namespace pantil
