/*
 * Builds the repository settings page and registers its class with the host. The controls come
 * from a shared builder, and the page keeps pointers to them and attaches the browse handler
 * itself.
 */
#include "translation/ide/uvooptionrepositorypage.h"

#include "platform/pantil/dialogs_file.h"
#include "translation/manager/uvoextoptionpage.h"
#include "translation/manager/uvooptioncontrols.h"
#include "translation/model/uvonewrepositoryengine_intf.h"
#include "translation/model/uvostrs.h"

namespace uvohost {

using namespace pantil;

namespace {
// The add-in module names the page by this same text, so both strings have to change together or
// the host cannot find the class.
const String kRepositoryPageClassName = u"TUVORepositoryOptionPage";
}  // namespace

TUVORepositoryOptionPage::TUVORepositoryOptionPage(TComponent* AOwner)
    : TUVOOptionPage(AOwner, u"翻译工具选项.资源库", 7316, 350, 200) {
  const uvobase::TUVORepositoryOptionControls c = uvobase::BuildRepositoryOptions(this, this);
  RepositoryGroup = c.RepositoryGroup;
  RepositoryFilenameComboBox = c.RepositoryFilenameComboBox;
  RepositoryBrowse = c.RepositoryBrowse;
  DuplicateActionGroup = c.DuplicateActionGroup;
  MultipleFindActionGroup = c.MultipleFindActionGroup;
  RepositoryBrowse->OnClick = TNotifyEvent(this, &TUVORepositoryOptionPage::RepositoryBrowseClick);
}

void TUVORepositoryOptionPage::RepositoryBrowseClick(TObject*) {
  TOpenDialog dialog(nullptr);
  dialog.SetTitle(uvobase::sUVOExtOptionPageRepositoryTitle);
  dialog.SetDefaultExt(u"tmx");
  dialog.SetFilter(uvobase::sUVORepositoryOpenFilter);
  // The text may hold a root macro, which a file dialog cannot resolve, so it is expanded first. A
  // confirmed choice puts the dialog's own file name in the box; cancelling leaves the text, macro
  // included, as it was.
  dialog.SetFileName(uvobase::UVOExpandRootMacro(RepositoryFilenameComboBox->Text()));
  if (dialog.Execute()) RepositoryFilenameComboBox->SetText(dialog.FileName());
}

namespace uvooptionrepositorypage {

void Initialize() {
  RegisterOptionPage<TUVORepositoryOptionPage>(kRepositoryPageClassName);
}

void Finalize() {
  UnregisterOptionPage(kRepositoryPageClassName);
}

}  // namespace uvooptionrepositorypage

}  // namespace uvohost
