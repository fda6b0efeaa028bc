/*
 * Switches an editor window between the code tabs of its modules and the sub-views that apply to
 * the module shown, moving the focus along. Code tabs are views the window owns, while sub-view
 * tabs are worked out on each call from the registered sub-views and the module now shown. A
 * sub-view is therefore always reached from a code view: opening a module shows its code first,
 * and the sub-view is then chosen against that module.
 */
#include "platform/hostkit/ide/editortabs.h"

#include "platform/hostkit/core/moduleevents.h"
#include "platform/hostkit/ide/editorsubviews.h"

namespace hostkit {

namespace {

// The control itself when it takes part in focus moves, else the first of
// its controls that does, as a form gives its first focus.
pantil::TWinControl* FocusTarget(pantil::TWinControl* Control) {
  // Asked before the children are, so a control that cannot take the focus rules out everything
  // inside it.
  if (!Control || !Control->CanFocus()) return nullptr;
  if (Control->TabStop()) return Control;
  // Depth first, in control order. The cast gives null for a child that is not a windowed control,
  // and the check at the top turns that into no target.
  for (Integer i = 0; i < Control->ControlCount(); ++i)
    if (pantil::TWinControl* target = FocusTarget(dynamic_cast<pantil::TWinControl*>(Control->Controls(i))))
      return target;
  return nullptr;
}

void FocusWhenPossible(pantil::TWinControl* Control) {
  if (pantil::TWinControl* target = FocusTarget(Control)) target->SetFocus();
}

void ShowCodeTab(TEditWindow& Window, TCodeEditView& View) {
  ShowEditorCode(Window);
  // Selecting makes the editor visible, so it comes before the focus step.
  Window.SelectView(&View);
  FocusWhenPossible(View.EditControl());
  EvEditorSwitchViews.Fire(View.Buffer().FileName());
}

}  // namespace

TCodeEditView& OpenModuleInWindow(TEditWindow& Window, const ComPtr<IWQEModule>& Module) {
  TCodeEditView* view = FindCodeEditView(Window, Module->GetFileName());
  if (!view) {
    view = static_cast<TCodeEditView*>(Window.AddView(std::make_unique<TCodeEditView>(Window, Module)));
    // Recorded so that ModuleEditWindow finds this window the next time the module is asked for.
    Window.AddModuleFile(Module->GetFileName());
  }
  ShowCodeTab(Window, *view);
  return *view;
}

std::vector<String> EditorTabCaptions(const TEditWindow& Window) {
  std::vector<String> captions;
  for (Integer i = 0; i < Window.ViewCount(); ++i) captions.push_back(Window.Views(i)->GetCaption());
  if (const TCodeEditView* shown = ShownCodeEditView(Window))
    for (const ComPtr<IWQEEditorSubView>& subView : RegisteredEditorSubViews())
      if (EditorSubViewContext(shown->Module(), *subView)) captions.push_back(subView->GetCaption());
  return captions;
}

bool SelectEditorTab(TEditWindow& Window, const String& Caption) {
  // Code tabs are searched first, so one wins over a sub-view with the same caption.
  for (Integer i = 0; i < Window.ViewCount(); ++i)
    if (auto* view = dynamic_cast<TCodeEditView*>(Window.Views(i)); view && view->GetCaption() == Caption) {
      ShowCodeTab(Window, *view);
      return true;
    }
  TCodeEditView* shown = ShownCodeEditView(Window);
  if (!shown) return false;
  for (const ComPtr<IWQEEditorSubView>& subView : RegisteredEditorSubViews()) {
    if (subView->GetCaption() != Caption) continue;
    const ComPtr<rtl::IInterface> context = EditorSubViewContext(shown->Module(), *subView);
    // Captions need not be unique: a later sub-view with the same caption may still apply to this
    // module.
    if (!context) continue;
    SetTopEditView(nullptr);
    shown->EditControl()->SetVisible(false);
    // A hidden editor keeps no focus: the keys are not its, nor is the
    // palette's code editor context.
    if (Window.ActiveControl() == shown->EditControl()) Window.SetActiveControl(nullptr);
    if (!ShowEditorSubView(Window, context, subView->GetViewIdentifier())) return false;
    TViewFrame* frame = ShownEditorSubViewFrame(Window);
    FocusWhenPossible(frame ? frame->GetActiveControl() : nullptr);
    EvEditorSwitchViews.Fire(shown->Buffer().FileName());
    return true;
  }
  return false;
}

TEditWindow& ShowModuleInEditor(const ComPtr<IWQEModule>& Module, const String& ViewIdentifier) {
  TEditWindow* window = ModuleEditWindow(Module->GetFileName());
  if (!window) window = FirstEditWindow();
  if (!window) window = new TEditWindow(pantil::Application);
  window->Show();
  // Needed even when a sub-view is wanted, because SelectEditorTab looks only at sub-views of the
  // module shown. If none applies, its false is ignored and the code tab stays.
  OpenModuleInWindow(*window, Module);
  const ComPtr<IWQEEditorSubView> subView = ViewIdentifier.empty() ? nullptr : FindEditorSubView(ViewIdentifier);
  if (subView) SelectEditorTab(*window, subView->GetCaption());
  return *window;
}

}  // namespace hostkit
