// The common open and save dialogs. Execute runs the dialog's window, a
// TFileDialogForm, modally through the answering hook: an answerer picks a
// file by setting the form's FileName (as a user selects or types one) and
// answering mrOk (see SetModalAnswerer); a run nobody answers is cancelled.
#pragma once

#include "platform/pantil/forms.h"

namespace pantil {

enum TOpenOption {
  ofReadOnly,
  ofOverwritePrompt,
  ofHideReadOnly,
  ofNoChangeDir,
  ofShowHelp,
  ofNoValidate,
  ofAllowMultiSelect,
  ofExtensionDifferent,
  ofPathMustExist,
  ofFileMustExist,
  ofCreatePrompt,
  ofShareAware,
  ofNoReadOnlyReturn,
  ofNoTestFileCreate,
  ofNoNetworkButton,
  ofNoLongNames,
  ofOldStyleDialog,
  ofNoDereferenceLinks,
  ofEnableIncludeNotify,
  ofEnableSizing
};
using TOpenOptions = rtl::Set<TOpenOption, 32>;

class TOpenDialog;

// The window of a running file dialog, captioned with the dialog's title
// ("Open" or "Save As" when it has none). FileName starts as the dialog's.
class TFileDialogForm : public TForm {
 public:
  TFileDialogForm(TComponent* AOwner, TOpenDialog& Dialog, const String& DefaultTitle);

  TOpenDialog& Dialog() const { return dialog_; }
  const String& FileName() const { return fileName_; }
  void SetFileName(const String& Value) { fileName_ = Value; }

  String ModalQuestion() const override;

 private:
  TOpenDialog& dialog_;
  String fileName_;
};

class TOpenDialog : public TComponent {
 public:
  explicit TOpenDialog(TComponent* AOwner);

  const String& FileName() const { return fileName_; }
  void SetFileName(const String& Value) { fileName_ = Value; }
  // Without its full stop ("tmx"); given to a chosen name without an
  // extension.
  const String& DefaultExt() const { return defaultExt_; }
  void SetDefaultExt(const String& Value) { defaultExt_ = Value; }
  // "Description|*.ext|..." pairs.
  const String& Filter() const { return filter_; }
  void SetFilter(const String& Value) { filter_ = Value; }
  const String& Title() const { return title_; }
  void SetTitle(const String& Value) { title_ = Value; }
  const String& InitialDir() const { return initialDir_; }
  void SetInitialDir(const String& Value) { initialDir_ = Value; }
  // [ofHideReadOnly, ofEnableSizing] by default. Only the default
  // extension's rule is carried out; the others are kept for the callers.
  TOpenOptions Options() const { return options_; }
  void SetOptions(TOpenOptions Value) { options_ = Value; }

  // Shows the dialog. OK with a name stores it in FileName (with DefaultExt
  // added to a name without an extension) and returns true; otherwise
  // FileName stays and the result is false.
  bool Execute();

 protected:
  virtual String DefaultTitle() const;

 private:
  String fileName_;
  String defaultExt_;
  String filter_;
  String title_;
  String initialDir_;
  TOpenOptions options_{ofHideReadOnly, ofEnableSizing};
};

class TSaveDialog : public TOpenDialog {
 public:
  using TOpenDialog::TOpenDialog;

 protected:
  String DefaultTitle() const override;
};

}  // namespace pantil
