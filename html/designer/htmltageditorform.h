// The tag editor window: one for the whole host, showing the panel of the
// active designer frame, with the zoom out and zoom in actions.
#pragma once

#include "html/designer/htmltageditor.h"
#include "platform/pantil/actnlist.h"
#include "platform/pantil/forms.h"

namespace markdesk {

inline const String sZoomOutCaption = u"缩小";
inline const String sZoomInCaption = u"放大";

class TTagEditorFrm : public pantil::TForm {
 public:
  explicit TTagEditorFrm(rtl::TComponent* AOwner);
  ~TTagEditorFrm() override;

  pantil::TAction* ZoomOutAction = nullptr;
  pantil::TAction* ZoomInAction = nullptr;

  TTagEditorPanel* ActiveTagEditor() const { return activeTagEditor_; }
  // Shows Panel (none: no panel) with the window's file name.
  void SetActiveTagEditor(TTagEditorPanel* Panel);
  void SetFileName(const String& FileName);
  const String& OriginalCaption() const { return originalCaption_; }
  // The editor window of the Design view that shows the window: the panels
  // shown join its edit commands and status bar.
  void SetEditWindow(hostkit::TEditWindow* Window);

 protected:
  // Forgets the panel shown when it is freed.
  void Notification(rtl::TComponent* AComponent, rtl::TOperation Operation) override;
  // Hidden or closed, the window gives the editor window's status bar back.
  void DoHide() override;

 private:
  void ZoomOutActionUpdate(rtl::TObject* Sender);
  void ZoomOutActionExecute(rtl::TObject* Sender);
  void ZoomInActionUpdate(rtl::TObject* Sender);
  void ZoomInActionExecute(rtl::TObject* Sender);

  TTagEditorPanel* activeTagEditor_ = nullptr;
  hostkit::TEditWindow* editWindow_ = nullptr;
  String originalCaption_ = sTagEditorCaption;
  String fileName_;
};

}  // namespace markdesk
