/*
 * Runs the folder browser as a modal form and hands the chosen folder back through an in-out
 * string. BrowseForFolder builds the form, seeds its directory, disables the other visible forms
 * through a scope object and then waits in ShowModal. CloseQuery can turn an OK down, in which
 * case the user corrects the name in the same run.
 */
#include "platform/pantil/dialogs_folder.h"

#include <memory>
#include <vector>

#include "platform/pantil/consts.h"
#include "platform/pantil/dialogs.h"
#include "platform/rtl/fileutils.h"
#include "platform/rtl/format.h"

namespace pantil {

namespace {

// Disables the application's visible forms but one for its lifetime, as a
// modal system dialog keeps the user out of the other windows.
class TTaskWindowsDisabled {
 public:
  explicit TTaskWindowsDisabled(const TCustomForm* Except) {
    if (!Screen) return;
    for (Integer i = 0; i < Screen->FormCount(); ++i) {
      TCustomForm* form = Screen->Forms(i);
      // Forms that are already disabled are passed over, so the destructor does not enable a form
      // that was disabled before the dialog ran.
      if (form == Except || !form->Visible() || !form->Enabled()) continue;
      form->SetEnabled(false);
      form->FreeNotification(&watcher_);
      disabled_.push_back(form);
    }
  }
  ~TTaskWindowsDisabled() {
    for (TCustomForm* form : disabled_) {
      form->RemoveFreeNotification(&watcher_);
      form->SetEnabled(true);
    }
  }
  TTaskWindowsDisabled(const TTaskWindowsDisabled&) = delete;
  TTaskWindowsDisabled& operator=(const TTaskWindowsDisabled&) = delete;

 private:
  // Forgets a form freed while the dialog runs.
  class TWatcher : public TComponent {
   public:
    explicit TWatcher(std::vector<TCustomForm*>& Forms) : TComponent(nullptr), forms_(Forms) {}

   protected:
    void Notification(TComponent* AComponent, rtl::TOperation Operation) override {
      TComponent::Notification(AComponent, Operation);
      if (Operation == rtl::opRemove) std::erase(forms_, AComponent);
    }

   private:
    std::vector<TCustomForm*>& forms_;
  };

  std::vector<TCustomForm*> disabled_;
  // Declared after disabled_, which it refers to, so it is built after the list and destroyed
  // before it.
  TWatcher watcher_{disabled_};
};

}  // namespace

TFolderDialogForm::TFolderDialogForm(TComponent* AOwner, const String& Title, const String& Root, HWND OwnerWnd,
                                     Cardinal Flags)
    : TForm(AOwner), title_(Title), root_(Root), ownerWnd_(OwnerWnd), flags_(Flags) {
  SetBorderStyle(bsDialog);
  SetPosition(poScreenCenter);
  SetCaption(Title);
}

String TFolderDialogForm::ModalQuestion() const {
  return u"Browse for folder \"" + title_ + u"\" (" + directory_ + u")";
}

bool TFolderDialogForm::DirectoryValid() const {
  return rtl::DirectoryExists(directory_) || ((flags_ & BIF_BROWSEINCLUDEFILES) && rtl::FileExists(directory_));
}

bool TFolderDialogForm::CloseQuery() {
  // Only OK is checked, so Cancel can still close the dialog while the name in it is invalid.
  if (ModalResult() == mrOk && (flags_ & BIF_VALIDATE) && !DirectoryValid()) {
    MessageDlg(rtl::Format(SInvalidPath, {directory_}), mtError, {mbOK}, 0);
    return false;
  }
  return TForm::CloseQuery();
}

bool BrowseForFolder(const String& Title, const String& Root, HWND OwnerWnd, Cardinal Flags, String& Directory) {
  if (!Application) throw rtl::EInvalidOperation(SNotStarted);
  std::unique_ptr<TFolderDialogForm> dialog(new TFolderDialogForm(Application, Title, Root, OwnerWnd, Flags));
  dialog->SetDirectory(Directory);
  // Declared after dialog, so the other forms are enabled again before the dialog is destroyed,
  // also when ShowModal throws.
  const TTaskWindowsDisabled disabled(dialog.get());
  if (dialog->ShowModal() != mrOk || dialog->Directory().empty()) return false;
  Directory = dialog->Directory();
  return true;
}

}  // namespace pantil
