// The actions on the elements the user selected as objects: select all of
// them, lock them in place, bring them to the front or send them to the
// back; and the property actions that find the table, cell, image or input
// at the selection for a dialog to edit.
#pragma once

#include "platform/browser/browseractions.h"

namespace browser {

// Selects as objects every element of the page that can be selected so,
// but none inside another one selected.
class TWebBrowserSelectAllControls : public TWebBrowserAction {
 public:
  explicit TWebBrowserSelectAllControls(rtl::TComponent* AOwner);

 protected:
  bool IsEnabled(TWebBrowserEx& Browser, Document& Doc) override;
  void Run(TWebBrowserEx& Browser, Document& Doc) override;
};

// Locks the selected objects in place ("Design_Time_Lock" true), or unlocks
// them when all are locked; checked when all are.
class TWebBrowserDesignTimeLock : public TWebBrowserAction {
 public:
  explicit TWebBrowserDesignTimeLock(rtl::TComponent* AOwner);

 protected:
  bool IsEnabled(TWebBrowserEx& Browser, Document& Doc) override;
  bool IsChecked(TWebBrowserEx& Browser, Document& Doc) override;
  void Run(TWebBrowserEx& Browser, Document& Doc) override;
};

// Gives every selected object, each absolutely positioned, the z-index
// OnGetZIndex answers; without a handler one above the page's highest
// (below its lowest), counting an element without one as 0.
class TWebBrowserZOrderAction : public TWebBrowserAction {
 public:
  using TGetZIndexEvent = rtl::TEvent<rtl::Integer(rtl::TObject* Sender)>;
  TWebBrowserZOrderAction(rtl::TComponent* AOwner, bool Front);

  TGetZIndexEvent OnGetZIndex;

 protected:
  bool IsEnabled(TWebBrowserEx& Browser, Document& Doc) override;
  void Run(TWebBrowserEx& Browser, Document& Doc) override;

 private:
  bool front_;
};

class TWebBrowserBringToFront : public TWebBrowserZOrderAction {
 public:
  explicit TWebBrowserBringToFront(rtl::TComponent* AOwner) : TWebBrowserZOrderAction(AOwner, true) {}
};
class TWebBrowserSendToBack : public TWebBrowserZOrderAction {
 public:
  explicit TWebBrowserSendToBack(rtl::TComponent* AOwner) : TWebBrowserZOrderAction(AOwner, false) {}
};

// Enabled while an element of its kind is at the selection (around the
// current element, or the current element itself for images and inputs);
// its OnExecute shows the dialog that edits SelectedElement.
class TWebBrowserElementAction : public TWebBrowserAction {
 public:
  // Null when there is none (or no browser).
  Element* SelectedElement() const;

 protected:
  explicit TWebBrowserElementAction(rtl::TComponent* AOwner);
  virtual Element* Find(Element& Current) const = 0;
  bool IsEnabled(TWebBrowserEx& Browser, Document& Doc) override;
  // The dialog is the handler's: the action itself changes nothing.
  void Run(TWebBrowserEx&, Document&) override {}
  // The dialog keeps its changes in an undo unit of its own, which Cancel
  // takes back: inside another unit that one would not enter the history.
  bool RunsInAnUndoUnit() const override { return false; }
};

class TWebBrowserTableAction : public TWebBrowserElementAction {
 public:
  explicit TWebBrowserTableAction(rtl::TComponent* AOwner) : TWebBrowserElementAction(AOwner) {}

 protected:
  Element* Find(Element& Current) const override;
};
class TWebBrowserTableCellAction : public TWebBrowserElementAction {
 public:
  explicit TWebBrowserTableCellAction(rtl::TComponent* AOwner) : TWebBrowserElementAction(AOwner) {}

 protected:
  Element* Find(Element& Current) const override;
};
class TWebBrowserImageAction : public TWebBrowserElementAction {
 public:
  explicit TWebBrowserImageAction(rtl::TComponent* AOwner) : TWebBrowserElementAction(AOwner) {}

 protected:
  Element* Find(Element& Current) const override;
};
class TWebBrowserInputAction : public TWebBrowserElementAction {
 public:
  explicit TWebBrowserInputAction(rtl::TComponent* AOwner) : TWebBrowserElementAction(AOwner) {}

 protected:
  Element* Find(Element& Current) const override;
};

}  // namespace browser
