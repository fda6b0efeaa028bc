/*
 * Places the translation editor into the host's editor windows and routes translation files to it.
 * ShowTranslationEditorView loads the translators, finds or adds the view, selects it so that it
 * has a frame, and then fills the global parent panel, dock panel and splitter from that frame.
 * OpenFile goes through the same path, so a file reaches a frame that already exists. The view
 * only borrows the frame, which the editor window owns under a fixed name. Teardown therefore
 * closes the views first and deletes the frames afterwards.
 */
#include "translation/ide/uvotranslationeditorform.h"

#include "translation/ide/uvotranslatormanager.h"
#include "translation/manager/uvocommon.h"
#include "translation/model/uvowqe.h"

namespace uvohost {

namespace {

const String kFrameName = u"TranslationEditorView";
constexpr Integer kHelpContext = 7107;

}  // namespace

TTranslationEditorFrame::TTranslationEditorFrame(TComponent* AOwner)
    : TUVOIDEFrameMain(AOwner),
      pnlDock(new pantil::TPanel(this)),
      DockSplitter(new pantil::TSplitter(this)),
      ApplicationEvents1(new pantil::TApplicationEvents(this)) {
  pnlDock->SetName(u"pnlDock");
  pnlDock->SetParent(this);
  pnlDock->SetAlign(pantil::alBottom);
  pnlDock->SetHeight(36);
  DockSplitter->SetName(u"DockSplitter");
  DockSplitter->SetParent(this);
  DockSplitter->SetAlign(pantil::alBottom);
  DockSplitter->SetHeight(3);
  // Starts hidden, although the dock panel below it is visible with its 36 pixels.
  DockSplitter->SetVisible(false);
  ApplicationEvents1->SetName(u"ApplicationEvents1");
  ApplicationEvents1->OnIdle = pantil::TIdleEvent(this, &TTranslationEditorFrame::ApplicationEvents1Idle);
}

TTranslationEditorFrame::~TTranslationEditorFrame() {
  // Each global is cleared only if it still points into this frame, so a target set by someone
  // else survives.
  if (uvobase::GlobalParentPanel() == pnlWorkspace) uvobase::SetGlobalParentPanel(nullptr);
  if (uvobase::GlobalParentDockPanel == pnlDock) uvobase::GlobalParentDockPanel = nullptr;
  if (uvobase::GlobalParentDockSplitter == DockSplitter) uvobase::GlobalParentDockSplitter = nullptr;
}

void TTranslationEditorFrame::ApplicationEvents1Idle(TObject* Sender, bool& Done) {
  // Done is passed by reference from type to type, so each one sees what the types before it left
  // there.
  for (Integer i = 0; i < uvobase::UVOFileTypes->Count(); ++i)
    uvobase::UVOFileTypes->GetUVOFileType(i)->Idle(Sender, Done);
}

TTranslationEditorView::TTranslationEditorView(hostkit::TEditWindow* AOwner,
                                               PTranslationEditorLayout ATranslationEditorLayout, TObject* AViewOwner,
                                               hostkit::TCustomEditView* AAttachedView)
    : TCustomEditView(AOwner, AAttachedView, AViewOwner), FTranslationEditorLayout(ATranslationEditorLayout) {}

TTranslationEditorView::~TTranslationEditorView() {
  // An exception must not leave a destructor, so a failure while the form closes its file is shown
  // to the user instead.
  try {
    // The empty name opens no new file. The frame is null if the view was never selected.
    if (FOwnedFrame != nullptr) FOwnedFrame->OpenFile(String());
  } catch (const Exception& E) {
    pantil::Application->ShowException(E);
  }
  uvobase::SetGlobalParentPanel(nullptr);
}

hostkit::TCustomEditView* TTranslationEditorView::SelectView(Integer) {
  hostkit::TEditWindow* window = EditWindow();
  // Looked up by name, so selecting the view again reuses the window's frame instead of making a
  // second one.
  auto* frame = dynamic_cast<TTranslationEditorFrame*>(window->FindComponent(kFrameName));
  if (frame == nullptr) {
    frame = new TTranslationEditorFrame(window);
    frame->SetAlign(pantil::alClient);
    frame->SetParent(window->ViewArea());
    frame->SetName(kFrameName);
  }
  FOwnedFrame = frame;
  // The layout is applied once; later selections find the pointer cleared and leave the frame
  // alone.
  if (FTranslationEditorLayout != nullptr) {
    frame->SetLayout(FTranslationEditorLayout->_dummy);
    FTranslationEditorLayout = nullptr;
  }
  SetCurrentEditor(frame);
  return this;
}

// Needs an earlier SelectView, which sets FOwnedFrame.
void TTranslationEditorView::OpenFile(const String& AFileName) {
  FOwnedFrame->OpenFile(AFileName);
}

TTranslationEditorView* ShowTranslationEditorView() {
  LoadTranslators();
  TTranslationEditorView* view = nullptr;
  // Both loops also test view, so the search stops at the first match across all windows.
  for (Integer i = 0; i < hostkit::EditWindowCount() && view == nullptr; ++i) {
    hostkit::TEditWindow* window = hostkit::EditWindows(i);
    for (Integer j = 0; j < window->ViewCount() && view == nullptr; ++j)
      view = dynamic_cast<TTranslationEditorView*>(window->Views(j));
  }
  if (view == nullptr) {
    hostkit::TEditWindow* owner = hostkit::FirstEditWindow();
    if (owner == nullptr) owner = pantil::CreateForm<hostkit::TEditWindow>(pantil::Application);
    view = static_cast<TTranslationEditorView*>(
        owner->AddView(std::make_unique<TTranslationEditorView>(owner, nullptr, nullptr, nullptr)));
  }
  hostkit::TEditWindow* window = view->EditWindow();
  // A new view has its frame only once it is selected.
  window->SelectView(view);
  TTranslationEditorFrame* frame = view->OwnedFrame();
  // Globals that are already set stay as they are; only empty ones are pointed at this frame.
  if (uvobase::GlobalParentPanel() == nullptr) uvobase::SetGlobalParentPanel(frame->pnlWorkspace);
  if (uvobase::GlobalParentDockPanel == nullptr) uvobase::GlobalParentDockPanel = frame->pnlDock;
  if (uvobase::GlobalParentDockSplitter == nullptr) uvobase::GlobalParentDockSplitter = frame->DockSplitter;
  window->Show();
  window->SetHelpContext(kHelpContext);
  return view;
}

void OpenFile(const String& AFileName) {
  ShowTranslationEditorView()->OpenFile(AFileName);
}

namespace uvotranslationeditorform {

void Finalize() {
  for (Integer i = 0; i < hostkit::EditWindowCount(); ++i) {
    hostkit::TEditWindow* window = hostkit::EditWindows(i);
    // Runs backwards because closing a view shortens the list and would shift the indexes still to
    // come.
    for (Integer j = window->ViewCount() - 1; j >= 0; --j)
      if (dynamic_cast<TTranslationEditorView*>(window->Views(j)) != nullptr) window->CloseView(window->Views(j));
    // Comes after the views, whose destructor still calls into the frame. Deleting the null of a
    // window without a frame does nothing.
    delete window->FindComponent(kFrameName);
  }
}

}  // namespace uvotranslationeditorform

}  // namespace uvohost
