/*
 * Holds the process-wide list of editor windows and, for each window, the views, handlers and
 * module file names it works with. A window enters the list at the end of its constructor and
 * leaves it in its destructor, so the lookups at the end of the file see only windows in between.
 * Views are owned by the window, whereas handlers are only pointed to. Selecting a view hides the
 * handlers' editors, lets the view choose its editor and then shows that control alone.
 */
#include "platform/hostkit/ide/editwindow.h"

#include <algorithm>

#include "platform/hostkit/ide/editorsubviews.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/fileutils.h"
#include "platform/rtl/sysutils.h"

namespace hostkit {

namespace {

std::vector<TEditWindow*>& Windows() {
  static std::vector<TEditWindow*> windows;
  return windows;
}

// Numbers the windows' names, which stay unique among the application's.
Integer GMade = 0;

}  // namespace

TEditWindow::TEditWindow(rtl::TComponent* AOwner)
    : TForm(AOwner), viewArea_(new pantil::TPanel(this)), statusBar_(new TEditorStatusBar(this)) {
  statusBar_->SetName(u"Status");
  statusBar_->SetParent(this);
  // The counter only grows, so a name is not used again after its window closes: with EditWindow_0
  // gone, the window after EditWindow_1 is still EditWindow_2.
  SetName(u"EditWindow_" + rtl::IntToStr(GMade++));
  viewArea_->SetName(u"ViewArea");
  viewArea_->SetParent(this);
  viewArea_->SetAlign(pantil::alClient);
  viewArea_->SetBevelOuter(pantil::bvNone);
  Windows().push_back(this);
}

TEditWindow::~TEditWindow() {
  // A view still shown hears its window close while the window stands, so
  // that it hands its work back to its module.
  try {
    CloseShownEditorSubView(*this);
  } catch (const rtl::Exception& E) {
    // An exception must not leave a destructor, which would end the process, so it is shown here
    // and the teardown goes on.
    if (pantil::Application) pantil::Application->ShowException(E);
  }
  // Out of the list before the views go, so that a lookup made during their destruction no longer
  // finds this window.
  std::erase(Windows(), this);
  activeView_ = nullptr;
  // The views go before the controls they placed in the window.
  while (!views_.empty()) views_.pop_back();
}

TCustomEditView* TEditWindow::Views(Integer Index) const {
  if (Index < 0 || Index >= ViewCount()) throw rtl::EListError(u"List index out of bounds (%d)", {Index});
  return views_[static_cast<std::size_t>(Index)].get();
}

TCustomEditView* TEditWindow::AddView(std::unique_ptr<TCustomEditView> View) {
  views_.push_back(std::move(View));
  return views_.back().get();
}

void TEditWindow::Activate() {
  pantil::TForm::Activate();
  if (TViewFrame* frame = ShownEditorSubViewFrame(*this)) frame->WindowActivated();
}

void TEditWindow::CloseView(TCustomEditView* View) {
  // Cleared before the view is freed, so ActiveView never answers a dead pointer. No other tab is
  // selected in its place, and the module's file name stays until RemoveModuleFile is called.
  if (View == activeView_) activeView_ = nullptr;
  std::erase_if(views_, [View](const std::unique_ptr<TCustomEditView>& view) { return view.get() == View; });
}

void TEditWindow::RemoveCustomEditEventHandler(TEditEventHandler* Handler) {
  std::erase(handlers_, Handler);
}

void TEditWindow::AddModuleFile(const String& FileName) {
  if (!HasModuleFile(FileName)) moduleFiles_.push_back(FileName);
}

void TEditWindow::RemoveModuleFile(const String& FileName) {
  std::erase_if(moduleFiles_, [&](const String& file) { return rtl::SameFileName(file, FileName); });
}

bool TEditWindow::HasModuleFile(const String& FileName) const {
  return std::ranges::any_of(moduleFiles_, [&](const String& file) { return rtl::SameFileName(file, FileName); });
}

void TEditWindow::SelectView(TCustomEditView* View) {
  // Loops over a copy, since a handler may add or remove handlers while it hides its editor, which
  // would invalidate iterators into the member.
  for (TEditEventHandler* handler : std::vector<TEditEventHandler*>(handlers_)) handler->HideEditor();
  TCustomEditView* shown = View->SelectView(View->GetSavedChildIndex());
  // The view may answer another view than itself, and that one counts as active and supplies the
  // editor.
  activeView_ = shown;
  for (Integer i = 0; i < viewArea_->ControlCount(); ++i) {
    pantil::TControl* control = viewArea_->Controls(i);
    // A view without a current editor matches no control, so the whole area is then hidden.
    control->SetVisible(control == shown->CurrentEditor());
  }
}

Integer EditWindowCount() {
  return static_cast<Integer>(Windows().size());
}

TEditWindow* EditWindows(Integer Index) {
  if (Index < 0 || Index >= EditWindowCount()) throw rtl::EListError(u"List index out of bounds (%d)", {Index});
  return Windows()[static_cast<std::size_t>(Index)];
}

TEditWindow* ModuleEditWindow(const String& FileName) {
  for (TEditWindow* window : Windows())
    if (window->HasModuleFile(FileName)) return window;
  return nullptr;
}

TEditWindow* FirstEditWindow() {
  return Windows().empty() ? nullptr : Windows().front();
}

}  // namespace hostkit
