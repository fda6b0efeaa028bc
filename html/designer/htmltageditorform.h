// The tag editor window: one for the whole host, showing the panel of the
// active designer frame, with the zoom out and zoom in actions. It docks in
// the Design view's dock sites, takes no other window docked onto it, and
// carries out the host's edit commands on the panel's text.
#pragma once

#include "html/designer/htmltageditor.h"
#include "platform/hostkit/ide/dockabletoolbarform.h"
#include "platform/pantil/actnlist.h"
#include "platform/pantil/forms.h"

namespace markdesk {

inline const String sZoomOutCaption = u"缩小";
inline const String sZoomInCaption = u"放大";

class IHTMLDesignView;

class TTagEditorFrm : public hostkit::TDockableToolbarForm {
 public:
  explicit TTagEditorFrm(rtl::TComponent* AOwner);
  ~TTagEditorFrm() override;

  pantil::TToolButton* ZoomoutButton = nullptr;
  pantil::TToolButton* ZoomInButton = nullptr;
  pantil::TAction* ZoomOutAction = nullptr;
  pantil::TAction* ZoomInAction = nullptr;

  // The Design view the window is docked in; none.
  IHTMLDesignView* HTMLViewFrame() const;

  TTagEditorPanel* ActiveTagEditor() const { return activeTagEditor_; }
  // Shows Panel (none: no panel) with the window's file name.
  void SetActiveTagEditor(TTagEditorPanel* Panel);
  void SetFileName(const String& FileName);
  const String& OriginalCaption() const { return originalCaption_; }
  // The editor window of the Design view that shows the window: the panels
  // shown join its edit commands and status bar.
  void SetEditWindow(hostkit::TEditWindow* Window);

  // The host's edit commands on the shown panel's text (print aside); each
  // repaints the text. False without a panel.
  bool EditAction(hostkit::TEditAction Action) override;
  hostkit::TEditState GetEditState() override;

  void FormStartDock(rtl::TObject* Sender, pantil::TDragDockObject*& DragObject);
  void FormDockOver(rtl::TObject* Sender, pantil::TDragDockObject* Source, Integer X, Integer Y,
                    pantil::TDragState State, bool& Accept);

 protected:
  // Forgets the panel shown when it is freed.
  void Notification(rtl::TComponent* AComponent, rtl::TOperation Operation) override;
  // Hidden or closed, the window gives the editor window's status bar back.
  void DoHide() override;
  // Docked, the window is part of the editor window around it: shown, it
  // leaves that window the activation and the focus where they are.
  void VisibleChanged() override;
  // Closed, it tells the Design view it is docked in.
  void DoClose(pantil::TCloseAction& Action) override;
  // The host's window command goes to the editor window around the window.
  void WndProc(pantil::TMessage& Message) override;

 private:
  void ZoomOutActionUpdate(rtl::TObject* Sender);
  void ZoomOutActionExecute(rtl::TObject* Sender);
  void ZoomInActionUpdate(rtl::TObject* Sender);
  void ZoomInActionExecute(rtl::TObject* Sender);
  // After a zoom: the caption and the inspector follow the element shown.
  void ZoomDone();

  TTagEditorPanel* activeTagEditor_ = nullptr;
  hostkit::TEditWindow* editWindow_ = nullptr;
  String originalCaption_ = sTagEditorCaption;
  String fileName_;
};

// Drags the tag editor window. Docked, the window is dragged only within the
// place it is docked in: the cursor stays inside the window's client area,
// widened downwards by the height of the Design view's tool bars and
// narrowed by 5 pixels at each side, until the drag ends. Released where no
// dock site takes it, the window stays where it was rather than floating.
class TTagEditorDragObject : public hostkit::TIDEDragDockObject {
 public:
  explicit TTagEditorDragObject(TTagEditorFrm* Form);
  void WndProc(pantil::TMessage& Message) override;

 protected:
  void Finished(rtl::TObject* Target, Integer X, Integer Y, bool Accepted) override;

 private:
  bool clipped_ = false;
};

// The tag editor window: one for the whole host, made by the first Design
// view shown; the application owns it, and it clears this when it goes.
extern TTagEditorFrm* TagEditorFrm;

}  // namespace markdesk
