// Editor sub-views: the view tabs packages add to the host's editor windows
// beside the code tab. A sub-view says whether it applies to a module (the
// context), and fills its tab with a view frame (viewframe.h) of its own
// class; each editor window makes that frame once, on the sub-view's first
// display there, and keeps it. The window shows one view of its module at a
// time: showing the sub-view hides the one shown before; the code tab hides
// the sub-view and reports it closed, as closing the module's view or the
// window does.
#pragma once

#include <vector>

#include "platform/hostkit/ide/editwindow.h"
#include "platform/hostkit/ide/viewframe.h"

namespace hostkit {

struct IWQEEditorSubView : rtl::IInterface {
  static constexpr rtl::TGUID IID = rtl::GUID("{655AA26C-5898-4DB5-B21F-4F55E9B2B407}");
  using Inherited = rtl::IInterface;

  virtual bool GetCanCloneView() = 0;
  virtual String GetCaption() = 0;
  // Where the tab goes among the window's tabs; the host's.
  virtual Integer GetPriority() = 0;
  virtual String GetViewIdentifier() = 0;
  // ViewObject is the window's frame of the sub-view.
  virtual void Display(const ComPtr<rtl::IInterface>& Context, rtl::TObject* ViewObject) = 0;
  virtual bool EditAction(const ComPtr<rtl::IInterface>& Context, TEditAction Action, rtl::TObject* ViewObject) = 0;
  virtual TEditState GetEditState(const ComPtr<rtl::IInterface>& Context, rtl::TObject* ViewObject) = 0;
  // Whether the module Context gets the sub-view's tab.
  virtual bool Handles(const ComPtr<rtl::IInterface>& Context) = 0;
  virtual void Hide(const ComPtr<rtl::IInterface>& Context, rtl::TObject* ViewObject) = 0;
  virtual void ViewClosed(const ComPtr<rtl::IInterface>& Context, rtl::TObject* ViewObject) = 0;
  // A new frame of the sub-view's class, owned by Owner.
  virtual TViewFrame* CreateFrame(rtl::TComponent* Owner) = 0;
  virtual void FrameCreated(TViewFrame* Frame) = 0;

 protected:
  ~IWQEEditorSubView() = default;
};

// The base of the sub-views whose tab is a view frame: each call goes to the
// frame's event of the same name.
class TCustomEditorFrameView : public rtl::TInterfaced<IWQEEditorSubView> {
 public:
  void Display(const ComPtr<rtl::IInterface>& Context, rtl::TObject* ViewObject) override;
  bool EditAction(const ComPtr<rtl::IInterface>& Context, TEditAction Action, rtl::TObject* ViewObject) override;
  TEditState GetEditState(const ComPtr<rtl::IInterface>& Context, rtl::TObject* ViewObject) override;
  void Hide(const ComPtr<rtl::IInterface>& Context, rtl::TObject* ViewObject) override;
  void ViewClosed(const ComPtr<rtl::IInterface>& Context, rtl::TObject* ViewObject) override;
  void FrameCreated(TViewFrame*) override {}
};

// Registers a sub-view with every editor window; the index answered
// unregisters it and stays unused afterwards.
Integer RegisterEditorSubView(const ComPtr<IWQEEditorSubView>& SubView);
void UnregisterEditorSubView(Integer Index);
// The sub-view registered under ViewIdentifier (letter case ignored); none.
ComPtr<IWQEEditorSubView> FindEditorSubView(const String& ViewIdentifier);

// What an editor window does with the sub-views of the module it shows.
// ShowEditorSubView: the sub-view ViewIdentifier of the module Context
// becomes the window's view (false when no sub-view of that name applies to
// the module); the window makes its frame on first use, parented to its
// view area, hides the sub-view shown before (for its own module), and
// displays. ShowEditorCode: back to the code tab, the sub-view hidden and
// closed.
// CloseEditorSubView: the module's view in the window closes; a sub-view
// shown for it hears it closed.
bool ShowEditorSubView(TEditWindow& Window, const ComPtr<rtl::IInterface>& Context, const String& ViewIdentifier);
void ShowEditorCode(TEditWindow& Window);
void CloseEditorSubView(TEditWindow& Window, const ComPtr<rtl::IInterface>& Context);
// The sub-view shown now in the window, with its frame and the module it
// shows; all none while the code tab is.
struct TShownSubView {
  ComPtr<IWQEEditorSubView> SubView;
  TViewFrame* Frame = nullptr;
  ComPtr<rtl::IInterface> Context;
};
TShownSubView ShownEditorSubView(const TEditWindow& Window);
// The sub-view shown in the window hears it hidden and closed (the window
// closes, or shows its code tab).
void CloseShownEditorSubView(TEditWindow& Window);
// The sub-views registered, in the order registered.
std::vector<ComPtr<IWQEEditorSubView>> RegisteredEditorSubViews();
// What the host hands a sub-view as the module Module: the first of the
// module's handlers the sub-view handles, else the module itself when the
// sub-view handles it; none.
ComPtr<rtl::IInterface> EditorSubViewContext(const ComPtr<IWQEModule>& Module, IWQEEditorSubView& SubView);
// The window's frame of the sub-view ViewIdentifier; none before its first
// display there.
TViewFrame* EditorSubViewFrame(const TEditWindow& Window, const String& ViewIdentifier);
// The frame shown now in the window; none while the code tab is.
TViewFrame* ShownEditorSubViewFrame(const TEditWindow& Window);

}  // namespace hostkit
