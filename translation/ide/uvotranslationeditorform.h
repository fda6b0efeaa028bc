// The translation editor tab: a view of the host's editor window whose
// frame hosts the translator forms, made on first demand in the first
// editor window (or a new one), and the way a translation file reaches it.
#pragma once

#include "platform/hostkit/ide/editwindow.h"
#include "platform/pantil/appevnts.h"
#include "translation/ide/uvoidemainframe.h"

namespace uvohost {

inline const String sTranslationEditor = u"翻译编辑器";

struct TTranslationEditorLayout {
  Integer _dummy = 0;
};
using PTranslationEditorLayout = TTranslationEditorLayout*;

class TTranslationEditorFrame : public TUVOIDEFrameMain {
 public:
  explicit TTranslationEditorFrame(TComponent* AOwner);
  // Leaves no global pointing into the frame.
  ~TTranslationEditorFrame() override;

  void SetLayout(Integer) {}
  // Hands the application's idle time to every registered file type, in
  // registry order.
  void ApplicationEvents1Idle(TObject* Sender, bool& Done);

  pantil::TPanel* pnlDock;
  pantil::TSplitter* DockSplitter;
  pantil::TApplicationEvents* ApplicationEvents1;
};

class TTranslationEditorView : public hostkit::TCustomEditView {
 public:
  TTranslationEditorView(hostkit::TEditWindow* AOwner, PTranslationEditorLayout ATranslationEditorLayout,
                         TObject* AViewOwner, hostkit::TCustomEditView* AAttachedView);
  // Asks the shown translator form to save or drop its changes and takes
  // the workspace away from the translator forms.
  ~TTranslationEditorView() override;

  bool GetCanCloneView() override { return false; }
  hostkit::TCustomEditView* CloneEditView() override { return nullptr; }
  String GetCaption() override { return sTranslationEditor; }
  String GetTabText() override { return sTranslationEditor; }
  Integer GetSavedChildIndex() override { return FChildIndex; }
  // Places the frame "TranslationEditorView" in the editor window (made on
  // the first call) and makes it the current editor.
  hostkit::TCustomEditView* SelectView(Integer Index) override;

  void OpenFile(const String& AFileName);
  TTranslationEditorFrame* OwnedFrame() const { return FOwnedFrame; }

 private:
  // Not owned; cleared once the frame took it.
  PTranslationEditorLayout FTranslationEditorLayout;
  Integer FChildIndex = 0;
  // Owned by the editor window.
  TTranslationEditorFrame* FOwnedFrame = nullptr;
};

// Loads the translators, finds the translation editor view or makes it,
// points the translator forms' globals at its frame and shows its window.
TTranslationEditorView* ShowTranslationEditorView();
// Shows AFileName in the translation editor tab.
void OpenFile(const String& AFileName);

namespace uvotranslationeditorform {
// Closes the package's views and frames in the host's editor windows.
void Finalize();
}  // namespace uvotranslationeditorform

}  // namespace uvohost
