/*
 * Registers sub-views and switches an editor window between them and its code tab. The registry is
 * shared by the windows, while each window's frames and its current sub-view live in a
 * TSubViewFrames component found by name among the window's components. ShowEditorSubView finds
 * the sub-view, makes or reuses its frame, hides the one shown before and displays the new one.
 * Going back to code both hides and closes the sub-view. TCustomEditorFrameView passes the calls a
 * sub-view receives on to the frame given as ViewObject.
 */
#include "platform/hostkit/ide/editorsubviews.h"

#include <vector>

#include "platform/rtl/exceptions.h"
#include "platform/rtl/sysutils.h"

namespace hostkit {

namespace {

std::vector<ComPtr<IWQEEditorSubView>>& SubViews() {
  static std::vector<ComPtr<IWQEEditorSubView>> subViews;
  return subViews;
}

// Null when ViewObject is no view frame; the callers then do nothing, or answer false or an empty
// edit state.
TViewFrame* AsFrame(rtl::TObject* ViewObject) {
  return dynamic_cast<TViewFrame*>(ViewObject);
}

// What a window keeps of its sub-views: a component of the window, so that
// it goes with it; the frames are the window's components too.
class TSubViewFrames : public rtl::TComponent {
 public:
  // FramesOf looks the component up by this name, so the two strings must stay the same.
  explicit TSubViewFrames(rtl::TComponent* AOwner) : rtl::TComponent(AOwner) { SetName(u"EditorSubViewFrames"); }

  // The interface references keep the sub-view and its context alive while shown, so that Hide and
  // ViewClosed can still be called after the sub-view is unregistered.
  struct TShown {
    ComPtr<IWQEEditorSubView> SubView;
    TViewFrame* Frame = nullptr;
    ComPtr<rtl::IInterface> Context;
  };
  std::vector<std::pair<String, TViewFrame*>> Frames;
  TShown Shown;

 protected:
  // Forgets a frame that is being destroyed, so that no later lookup returns it. If it was the one
  // shown, the record is cleared without calling Hide or ViewClosed.
  void Notification(rtl::TComponent* AComponent, rtl::TOperation Operation) override {
    rtl::TComponent::Notification(AComponent, Operation);
    if (Operation != rtl::opRemove) return;
    std::erase_if(Frames, [&](const auto& entry) { return entry.second == AComponent; });
    if (Shown.Frame == AComponent) Shown = {};
  }
};

// Queries pass Make as false and so leave a window that never showed a sub-view unchanged.
TSubViewFrames* FramesOf(const TEditWindow& Window, bool Make) {
  if (auto* frames = dynamic_cast<TSubViewFrames*>(Window.FindComponent(u"EditorSubViewFrames"))) return frames;
  return Make ? new TSubViewFrames(const_cast<TEditWindow*>(&Window)) : nullptr;
}

// The sub-view shown is hidden; leaving it for another view of the same
// module (its code tab) also closes it there, which is when a view hands its
// work back to the module.
void HideShown(TSubViewFrames& Frames, bool Close) {
  // The record is emptied before the sub-view is called: if Hide or ViewClosed leads back here,
  // nothing counts as shown and nothing is reported twice.
  TSubViewFrames::TShown shown = std::exchange(Frames.Shown, {});
  if (!shown.Frame) return;
  shown.SubView->Hide(shown.Context, shown.Frame);
  if (Close) shown.SubView->ViewClosed(shown.Context, shown.Frame);
  shown.Frame->SetVisible(false);
}

}  // namespace

void TCustomEditorFrameView::Display(const ComPtr<rtl::IInterface>& Context, rtl::TObject* ViewObject) {
  if (TViewFrame* frame = AsFrame(ViewObject)) frame->Display(Context, ViewObject);
}

bool TCustomEditorFrameView::EditAction(const ComPtr<rtl::IInterface>&, TEditAction Action, rtl::TObject* ViewObject) {
  TViewFrame* frame = AsFrame(ViewObject);
  return frame && frame->EditAction(Action);
}

TEditState TCustomEditorFrameView::GetEditState(const ComPtr<rtl::IInterface>&, rtl::TObject* ViewObject) {
  TViewFrame* frame = AsFrame(ViewObject);
  return frame ? frame->GetEditState({}) : TEditState();
}

void TCustomEditorFrameView::Hide(const ComPtr<rtl::IInterface>& Context, rtl::TObject* ViewObject) {
  if (TViewFrame* frame = AsFrame(ViewObject)) frame->Hide(Context, ViewObject);
}

void TCustomEditorFrameView::ViewClosed(const ComPtr<rtl::IInterface>& Context, rtl::TObject* ViewObject) {
  if (TViewFrame* frame = AsFrame(ViewObject)) frame->ViewClosed(Context, ViewObject);
}

Integer RegisterEditorSubView(const ComPtr<IWQEEditorSubView>& SubView) {
  SubViews().push_back(SubView);
  return static_cast<Integer>(SubViews().size()) - 1;
}

void UnregisterEditorSubView(Integer Index) {
  if (Index < 0 || Index >= static_cast<Integer>(SubViews().size()) || !SubViews()[static_cast<std::size_t>(Index)])
    throw rtl::EListError(u"List index out of bounds (%d)", {Index});
  // The slot is emptied, not erased, so the indexes held for the other sub-views stay valid.
  SubViews()[static_cast<std::size_t>(Index)] = nullptr;
  while (!SubViews().empty() && !SubViews().back()) SubViews().pop_back();
}

ComPtr<IWQEEditorSubView> FindEditorSubView(const String& ViewIdentifier) {
  for (const ComPtr<IWQEEditorSubView>& subView : SubViews())
    if (subView && rtl::SameText(subView->GetViewIdentifier(), ViewIdentifier)) return subView;
  return nullptr;
}

bool ShowEditorSubView(TEditWindow& Window, const ComPtr<rtl::IInterface>& Context, const String& ViewIdentifier) {
  const ComPtr<IWQEEditorSubView> subView = FindEditorSubView(ViewIdentifier);
  // Both checks come before anything is made or hidden, so a refusal leaves the window as it was.
  if (!subView || !subView->Handles(Context)) return false;
  TSubViewFrames& frames = *FramesOf(Window, true);
  TViewFrame* frame = EditorSubViewFrame(Window, ViewIdentifier);
  if (!frame) {
    frame = subView->CreateFrame(&Window);
    // Asks the frame to report its destruction to the component, whose Notification then drops the
    // pointers to it.
    frame->FreeNotification(&frames);
    frame->SetParent(Window.ViewArea());
    frame->SetAlign(pantil::alClient);
    frames.Frames.emplace_back(subView->GetViewIdentifier(), frame);
    subView->FrameCreated(frame);
  }
  // Hidden only, not closed. Showing the same sub-view again also passes here, so it gets Hide and
  // then Display, possibly with another context.
  HideShown(frames, false);
  frame->SetVisible(true);
  // Recorded before Display, so that code called from there already finds this sub-view as the one
  // shown.
  frames.Shown = {subView, frame, Context};
  subView->Display(Context, frame);
  return true;
}

void ShowEditorCode(TEditWindow& Window) {
  if (TSubViewFrames* frames = FramesOf(Window, false)) HideShown(*frames, true);
}

void CloseEditorSubView(TEditWindow& Window, const ComPtr<rtl::IInterface>& Context) {
  TSubViewFrames* frames = FramesOf(Window, false);
  // Contexts are compared as interface pointers, so the caller must pass the same pointer the
  // sub-view was shown with; for another context nothing happens.
  if (!frames || !frames->Shown.Frame || frames->Shown.Context.get() != Context.get()) return;
  const TSubViewFrames::TShown shown = std::exchange(frames->Shown, {});
  shown.SubView->ViewClosed(shown.Context, shown.Frame);
  shown.Frame->SetVisible(false);
}

TViewFrame* EditorSubViewFrame(const TEditWindow& Window, const String& ViewIdentifier) {
  if (const TSubViewFrames* frames = FramesOf(Window, false))
    for (const auto& [name, frame] : frames->Frames)
      if (rtl::SameText(name, ViewIdentifier)) return frame;
  return nullptr;
}

TViewFrame* ShownEditorSubViewFrame(const TEditWindow& Window) {
  const TSubViewFrames* frames = FramesOf(Window, false);
  return frames ? frames->Shown.Frame : nullptr;
}

TShownSubView ShownEditorSubView(const TEditWindow& Window) {
  const TSubViewFrames* frames = FramesOf(Window, false);
  if (!frames || !frames->Shown.Frame) return {};
  return {frames->Shown.SubView, frames->Shown.Frame, frames->Shown.Context};
}

void CloseShownEditorSubView(TEditWindow& Window) {
  if (TSubViewFrames* frames = FramesOf(Window, false)) HideShown(*frames, true);
}

std::vector<ComPtr<IWQEEditorSubView>> RegisteredEditorSubViews() {
  std::vector<ComPtr<IWQEEditorSubView>> registered;
  // Emptied slots are skipped, so a position in the result is not a registration index: with slots
  // A, empty, C, the last is at 1 here but registered as 2.
  for (const ComPtr<IWQEEditorSubView>& subView : SubViews())
    if (subView) registered.push_back(subView);
  return registered;
}

ComPtr<rtl::IInterface> EditorSubViewContext(const ComPtr<IWQEModule>& Module, IWQEEditorSubView& SubView) {
  // Handlers are tried in their order before the module, so one the sub-view accepts wins even
  // when it would accept the module too.
  if (const TDocModule* doc = FindDocModule(Module->GetFileName()))
    for (const ComPtr<rtl::IInterface>& handler : doc->ModuleHandlers())
      if (SubView.Handles(handler)) return handler;
  const ComPtr<rtl::IInterface> module(Module);
  return SubView.Handles(module) ? module : nullptr;
}

}  // namespace hostkit
