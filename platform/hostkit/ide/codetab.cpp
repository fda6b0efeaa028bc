/*
 * Puts a code editor on a module into an edit window as one of its views, with a read-only menu
 * item and a drop target for palette items. The view creates the control, builds an edit view over
 * the module with it, and gives the control that edit view's buffer. During a drag the drop target
 * finds the palette item behind the data object and passes enter, move, leave and drop on to it.
 * Two lookups find the code view of a file or the one now shown in a window.
 */
#include "platform/hostkit/ide/codetab.h"

#include "platform/hostkit/core/toolpalette.h"
#include "platform/pantil/forms.h"
#include "platform/rtl/fileutils.h"
#include "platform/rtl/sysutils.h"

namespace hostkit {

namespace {

// The code editor as a drop target: it takes the palette items that can be
// dragged into a code editor, and nothing else.
class TCodeEditorDropTarget : public rtl::TInterfaced<win::IDropTarget> {
 public:
  // Keeps a reference only, so the control must outlive the registration; TCodeEditView's
  // destructor revokes it before deleting the control.
  explicit TCodeEditorDropTarget(TCustomEditControl& Editor) : editor_(Editor) {}

  rtl::HResult DragEnter(win::IDataObject* DataObject, win::DWORD, win::POINTL Point, win::DWORD& Effect) override {
    // Drops the item of an earlier drag, so data that offers no suitable item leaves item_ null
    // and the drag refused.
    item_ = nullptr;
    if (const auto drag = rtl::ComPtr<win::IDataObject>(DataObject).Query<IWJEPaletteDragItem>())
      if (const auto item = drag->GetDragItem()) item_ = item.Query<IWJEPaletteEditorDragItem>();
    accepted_ = item_ && item_->EditorDragEnter(editor_);
    // Sets Effect for the entry point as well. When there is an item, DragOver asks it again, and
    // that answer replaces the one from EditorDragEnter.
    return DragOver(0, Point, Effect);
  }
  rtl::HResult DragOver(win::DWORD, win::POINTL Point, win::DWORD& Effect) override {
    // Without an item accepted_ is still false from DragEnter, and the effect is none.
    if (item_) {
      const pantil::TPoint at = editor_.ScreenToClient({Point.x, Point.y});
      accepted_ = item_->EditorDragOver(editor_, at.X, at.Y);
    }
    Effect = accepted_ ? win::DROPEFFECT_COPY : win::DROPEFFECT_NONE;
    return rtl::S_OK;
  }
  rtl::HResult DragLeave() override {
    if (item_) item_->EditorDragLeave(editor_);
    item_ = nullptr;
    return rtl::S_OK;
  }
  rtl::HResult Drop(win::IDataObject*, win::DWORD KeyState, win::POINTL Point, win::DWORD& Effect) override {
    // Asks once more at the point of the drop, so that acceptance and Effect fit the final place
    // and not the last move.
    DragOver(KeyState, Point, Effect);
    // Moved into a local, which keeps the item alive during EditorDragDrop while the target gives
    // up its hold.
    const rtl::ComPtr<IWJEPaletteEditorDragItem> item = std::move(item_);
    if (item && accepted_) item->EditorDragDrop(editor_);
    return rtl::S_OK;
  }

 private:
  TCustomEditControl& editor_;
  rtl::ComPtr<IWJEPaletteEditorDragItem> item_;
  bool accepted_ = false;
};

}  // namespace

TCodeEditView::TCodeEditView(TEditWindow& Window, const ComPtr<IWQEModule>& Module)
    : TCustomEditView(&Window, nullptr, nullptr),
      module_(Module),
      control_(new TCustomEditControl(&Window)),
      localMenu_(nullptr) {
  control_->SetParent(Window.ViewArea());
  control_->SetAlign(pantil::alClient);
  control_->SetTabStop(true);
  // Needs the control to exist already, and must come before the next step, since the buffer shown
  // belongs to this edit view.
  view_ = std::make_unique<TEditView>(Module, control_);
  control_->SetEditBuffer(&view_->Buffer());
  SetCurrentEditor(control_);
  // Owned by the control and so destroyed with it; the handlers below capture this view, which
  // deletes the control in its destructor.
  localMenu_ = new pantil::TPopupMenu(control_);
  auto* readOnly = new pantil::TMenuItem(localMenu_);
  readOnly->SetName(u"ReadOnlyItem");
  readOnly->SetCaption(sReadOnlyItemCaption);
  readOnly->OnClick = [this](rtl::TObject*) { Buffer().SetReadOnly(!Buffer().ReadOnly()); };
  localMenu_->Items()->Add(readOnly);
  // The check mark is set at each opening, because the buffer's state can also change by other
  // ways than this item.
  localMenu_->OnPopup = [this, readOnly](rtl::TObject*) { readOnly->SetChecked(Buffer().ReadOnly()); };
  control_->SetPopupMenu(localMenu_);
  // A control has no window to drag over before the application runs.
  if (pantil::Application != nullptr)
    win::RegisterDragDrop(control_->Handle(), rtl::MakeInterfaced<TCodeEditorDropTarget>(*control_).get());
}

TCodeEditView::~TCodeEditView() {
  // Revoked while the handle still exists; a control that never got one has nothing to revoke.
  if (control_->HandleAllocated()) win::RevokeDragDrop(control_->Handle());
  // The edit view was built with the control, so it goes before the control does.
  view_.reset();
  delete control_;
}

String TCodeEditView::GetCaption() {
  return rtl::ExtractFileName(Buffer().FileName());
}

TCustomEditView* TCodeEditView::SelectView(Integer) {
  // Makes this view's edit view the top one. The index plays no part, as the same view is returned
  // for every value.
  SetTopEditView(view_.get());
  return this;
}

TCodeEditView* FindCodeEditView(const TEditWindow& Window, const String& FileName) {
  // Views of other kinds fail the cast and are passed over; the first match in window order wins.
  for (Integer i = 0; i < Window.ViewCount(); ++i)
    if (auto* view = dynamic_cast<TCodeEditView*>(Window.Views(i)))
      if (rtl::SameFileName(view->Buffer().FileName(), FileName)) return view;
  return nullptr;
}

TCodeEditView* ShownCodeEditView(const TEditWindow& Window) {
  // Null when the active view is of another kind or there is none.
  return dynamic_cast<TCodeEditView*>(Window.ActiveView());
}

}  // namespace hostkit
