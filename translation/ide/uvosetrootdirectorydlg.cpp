/*
 * Builds the root directory dialog in code and runs the folder chooser behind its browse button.
 * The constructor places the controls and ties OK and Cancel to modal results, so neither needs a
 * click handler. ebProject supplies the project name for the chooser's prompt, while ebRootDir
 * both feeds the chooser and receives its choice.
 */
#include "translation/ide/uvosetrootdirectorydlg.h"

#include "platform/pantil/controls_place.h"
#include "platform/rtl/format.h"
#include "translation/manager/uvocommon.h"
#include "translation/model/uvoconst.h"

namespace uvohost {

using namespace pantil;

namespace {

const String sSetRootDirectoryCaption = u"设置的根目录";
const String sProjectNotFound = u"无法找到资源只有 DLL 工程。请输入正确的父工程的根目录。";
const String sProject = u"工程:";
const String sRootDir = u"根目录:";
const String sBrowse = u"...";
const String sOK = u"确定";
const String sCancel = u"取消";

}  // namespace

TfrmSetRootDirectory::TfrmSetRootDirectory(TComponent* AOwner) : TForm(AOwner) {
  SetName(u"frmSetRootDirectory");
  SetCaption(sSetRootDirectoryCaption);
  SetBorderStyle(bsDialog);
  SetPosition(poScreenCenter);
  SetWidth(405);
  SetHeight(189);
  Label1 = Place<TLabel>(this, this, u"Label1", sProjectNotFound, TRect{8, 8, 389, 36});
  Label1->SetWordWrap(true);
  Label2 = Place<TLabel>(this, this, u"Label2", sProject, TRect{8, 44, 389, 58});
  ebProject = Place<TEdit>(this, this, u"ebProject", TRect{8, 60, 389, 81});
  // The project is shown for information only; the root directory is the one value the user can
  // edit.
  ebProject->SetReadOnly(true);
  Label3 = Place<TLabel>(this, this, u"Label3", sRootDir, TRect{8, 88, 389, 102});
  ebRootDir = Place<TEdit>(this, this, u"ebRootDir", TRect{8, 104, 361, 125});
  Label2->SetFocusControl(ebProject);
  Label3->SetFocusControl(ebRootDir);
  // Sits in the edit's row, 104 to 125, with a gap of five pixels between 361 and 366.
  Button1 = Place<TButton>(this, this, u"Button1", sBrowse, TRect{366, 104, 389, 125});
  Button1->OnClick = TNotifyEvent(this, &TfrmSetRootDirectory::Button1Click);
  btnOk = Place<TButton>(this, this, u"btnOk", sOK, TRect{226, 134, 301, 159});
  btnOk->SetDefault(true);
  btnOk->SetModalResult(mrOk);
  btnCancel = Place<TButton>(this, this, u"btnCancel", sCancel, TRect{314, 134, 389, 159});
  btnCancel->SetCancel(true);
  btnCancel->SetModalResult(mrCancel);
}

void TfrmSetRootDirectory::Button1Click(TObject*) {
  // The typed text goes in through the same variable that brings the choice back. When the chooser
  // returns false, the edit keeps its text.
  String directory = ebRootDir->Text();
  if (uvobase::UVOSelectDirectory(Format(uvobase::sSelectRootDirectoryFor, {ebProject->Text()}), u"", Handle(),
                                  directory, {sdNewUI}))
    ebRootDir->SetText(directory);
}

}  // namespace uvohost
