// The common save dialog. Execute runs the dialog's window, a
// TSaveDialogForm, modally through the answering hook: an answerer chooses
// a name by setting the dialog's FileName (through the form) and answering
// mrOk; a run nobody answers is cancelled.
#pragma once

#include "platform/pantil/forms.h"

namespace pantil {

class TSaveDialog;

// The window of a running save dialog, captioned with the dialog's Title
// ("Save As" without one).
class TSaveDialogForm : public TForm {
 public:
  TSaveDialogForm(TComponent* AOwner, TSaveDialog& Dialog);

  TSaveDialog& Dialog() const { return dialog_; }

  String ModalQuestion() const override;

 private:
  TSaveDialog& dialog_;
};

class TSaveDialog : public TComponent {
 public:
  using TComponent::TComponent;

  // The chosen name; the starting name while the dialog runs.
  const String& FileName() const { return fileName_; }
  void SetFileName(const String& Value) { fileName_ = Value; }
  // Kept for the callers that set it: no extension is added here.
  const String& DefaultExt() const { return defaultExt_; }
  void SetDefaultExt(const String& Value) { defaultExt_ = Value; }
  // "Description|Pattern|Description|Pattern...".
  const String& Filter() const { return filter_; }
  void SetFilter(const String& Value) { filter_ = Value; }
  const String& Title() const { return title_; }
  void SetTitle(const String& Value) { title_ = Value; }
  const String& InitialDir() const { return initialDir_; }
  void SetInitialDir(const String& Value) { initialDir_ = Value; }

  // True when the user confirmed a name (FileName); Cancel leaves FileName
  // as it was.
  bool Execute();

 private:
  String fileName_;
  String defaultExt_;
  String filter_;
  String title_;
  String initialDir_;
};

}  // namespace pantil
