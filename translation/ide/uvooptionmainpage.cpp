/*
 * Presents the general translation settings as an options page built from shared controls, saves
 * the option sets on the OK command and lets the user browse for the outside editor.
 */
#include "translation/ide/uvooptionmainpage.h"

#include "platform/pantil/dialogs_file.h"
#include "translation/manager/uvoextoptionpage.h"
#include "translation/manager/uvooptioncontrols.h"
#include "translation/model/uvointoptionprop.h"

namespace uvohost {

using namespace pantil;

namespace {
const String kMainPageClassName = u"TUVOMainOptionPage";
}  // namespace

TUVOMainOptionPage::TUVOMainOptionPage(TComponent* AOwner) : TUVOOptionPage(AOwner, u"翻译工具选项", 7311, 350, 260) {
  // Only the inherited control structure is assigned, and btnEditor is part of it, so its handler
  // can be connected only afterwards.
  static_cast<uvobase::TUVOGeneralOptionControls&>(*this) = uvobase::BuildGeneralOptions(this, this);
  btnEditor->OnClick = TNotifyEvent(this, &TUVOMainOptionPage::btnEditorClick);
}

void TUVOMainOptionPage::PropertySheetBroadcast(TObject*, TMessage& Msg) {
  if (Msg.Msg == WM_COMMAND && Msg.WParam == 1) uvobase::UVOINTOptionProps->SaveOptions();
}

void TUVOMainOptionPage::btnEditorClick(TObject*) {
  TOpenDialog dialog(nullptr);
  dialog.SetTitle(uvobase::sUVOExtOptionPageOpen);
  dialog.SetFilter(uvobase::sUVOExtOptionPageExeFilter);
  // Cancelling the dialog leaves the text as it was. A chosen file only goes into the edit box
  // here, and saving waits for OK.
  if (dialog.Execute()) ebEditor->SetText(dialog.FileName());
}

namespace uvooptionmainpage {

void Initialize() {
  RegisterOptionPage<TUVOMainOptionPage>(kMainPageClassName);
}

void Finalize() {
  UnregisterOptionPage(kMainPageClassName);
}

}  // namespace uvooptionmainpage

}  // namespace uvohost
