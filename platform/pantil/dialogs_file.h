// The common open and save dialogs. Execute runs the dialog's window, a
// TOpenDialogForm, modally through the answering hook: an answerer picks a
// file by setting the form's FileName (as a user types or selects it) and
// answering mrOk (see SetModalAnswerer); a run nobody answers is cancelled.
#pragma once

#include <vector>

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
  ofEnableSizing,
  ofDontAddToRecent,
  ofForceShowHidden
};
using TOpenOptions = rtl::Set<TOpenOption, 32>;

class TOpenDialog;

// The masks of filter entry Index (1-based) of a filter "Text|Masks|...",
// the masks separated by ';'; empty outside the entries.
std::vector<String> FilterMasks(const String& Filter, Integer Index);
// Whether FileName's name part matches Mask ('*' any run, '?' one
// character), letter case ignored as file names compare.
bool MatchesFileMask(const String& FileName, const String& Mask);

// The window of a running open or save dialog, captioned with the dialog's
// title. FileName starts as the dialog's file name.
class TOpenDialogForm : public TForm {
 public:
  TOpenDialogForm(TComponent* AOwner, TOpenDialog& Dialog);

  TOpenDialog& Dialog() const { return dialog_; }
  const String& FileName() const { return fileName_; }
  void SetFileName(const String& Value) { fileName_ = Value; }
  // The names picked together in a dialog with ofAllowMultiSelect; FileName
  // is set too (to the first of them, as the dialog shows it).
  const std::vector<String>& Files() const { return files_; }
  void SetFiles(const std::vector<String>& Value) { files_ = Value; }

  String ModalQuestion() const override;

 private:
  TOpenDialog& dialog_;
  String fileName_;
  std::vector<String> files_;
};

class TOpenDialog : public TComponent {
 public:
  explicit TOpenDialog(TComponent* AOwner);

  const String& FileName() const { return fileName_; }
  void SetFileName(const String& Value) { fileName_ = Value; }
  // Without the dot; added to a picked name that has no extension.
  const String& DefaultExt() const { return defaultExt_; }
  void SetDefaultExt(const String& Value) { defaultExt_ = Value; }
  // "Text|Masks|Text|Masks..."; FilterIndex counts its entries from 1.
  const String& Filter() const { return filter_; }
  void SetFilter(const String& Value) { filter_ = Value; }
  Integer FilterIndex() const { return filterIndex_; }
  void SetFilterIndex(Integer Value) { filterIndex_ = Value; }
  const String& InitialDir() const { return initialDir_; }
  void SetInitialDir(const String& Value) { initialDir_ = Value; }
  // Empty: the kind's own ("Open", "Save As").
  const String& Title() const { return title_; }
  void SetTitle(const String& Value) { title_ = Value; }
  // [ofHideReadOnly, ofEnableSizing] by default.
  TOpenOptions Options() const { return options_; }
  void SetOptions(TOpenOptions Value) { options_ = Value; }

  // Whether FileName matches a mask of the filter's selected entry (every
  // name matches without a filter).
  bool FilterMatches(const String& FileName) const;

  // Shows the dialog. OK with a file name stores it in FileName (with
  // DefaultExt added when it has no extension, a relative name taken from
  // InitialDir) and returns true; otherwise FileName stays and the result
  // is false. With ofFileMustExist (ofPathMustExist) a name of a missing
  // file (folder) is refused like a cancel.
  bool Execute();
  // The names of the last Execute that returned true, each as FileName is;
  // several with ofAllowMultiSelect.
  const std::vector<String>& Files() const { return files_; }

  // The window's caption when Title is empty.
  virtual String DefaultTitle() const;

 private:
  String fileName_;
  std::vector<String> files_;
  String defaultExt_;
  String filter_;
  Integer filterIndex_ = 1;
  String initialDir_;
  String title_;
  TOpenOptions options_{ofHideReadOnly, ofEnableSizing};
};

class TSaveDialog : public TOpenDialog {
 public:
  using TOpenDialog::TOpenDialog;

  String DefaultTitle() const override;
};

}  // namespace pantil
