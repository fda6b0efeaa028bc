// The shell's folder browser. BrowseForFolder runs its window, a
// TFolderDialogForm, modally through the answering hook: an answerer picks a
// folder by setting the form's Directory (as a user selects a folder or
// types its name into the edit box) and answering mrOk (see
// SetModalAnswerer); a run nobody answers is cancelled.
#pragma once

#include "platform/pantil/forms.h"

namespace pantil {

// Options of the class library's extended folder chooser.
enum TSelectDirExtOpt { sdNewFolder, sdShowEdit, sdShowShares, sdNewUI, sdShowFiles, sdValidateDir };
using TSelectDirExtOpts = rtl::Set<TSelectDirExtOpt, 8>;

// Flags of the folder browser, with the shell's values.
inline constexpr Cardinal BIF_RETURNONLYFSDIRS = 0x0001;
inline constexpr Cardinal BIF_EDITBOX = 0x0010;
inline constexpr Cardinal BIF_VALIDATE = 0x0020;
inline constexpr Cardinal BIF_NEWDIALOGSTYLE = 0x0040;
inline constexpr Cardinal BIF_NONEWFOLDERBUTTON = 0x0200;
inline constexpr Cardinal BIF_BROWSEINCLUDEFILES = 0x4000;
inline constexpr Cardinal BIF_SHAREABLE = 0x8000;

// The class library's message for a name that is no folder.
inline const rtl::String SInvalidPath = u"\"%s\" is an invalid path";

// The window of a running folder browser, captioned with its title and
// centred on the screen.
class TFolderDialogForm : public TForm {
 public:
  TFolderDialogForm(TComponent* AOwner, const String& Title, const String& Root, HWND OwnerWnd, Cardinal Flags);

  // The text above the folders.
  const String& Title() const { return title_; }
  // The folder the tree starts from; empty for the whole file system.
  const String& Root() const { return root_; }
  HWND OwnerWnd() const { return ownerWnd_; }
  Cardinal Flags() const { return flags_; }
  // The folder selected, or the name typed into the edit box.
  const String& Directory() const { return directory_; }
  void SetDirectory(const String& Value) { directory_ = Value; }

  String ModalQuestion() const override;
  // With BIF_VALIDATE, OK on a name that is no existing folder (nor an
  // existing file, with BIF_BROWSEINCLUDEFILES) shows SInvalidPath with the
  // name in an error box and keeps the dialog open.
  bool CloseQuery() override;

 private:
  bool DirectoryValid() const;

  String title_;
  String root_;
  HWND ownerWnd_;
  Cardinal flags_;
  String directory_;
};

// Shows the folder browser with Directory preselected, the application's
// other forms disabled while it runs. OK with a folder stores the folder in
// Directory and returns true; otherwise Directory stays and the result is
// false.
bool BrowseForFolder(const String& Title, const String& Root, HWND OwnerWnd, Cardinal Flags, String& Directory);

}  // namespace pantil
