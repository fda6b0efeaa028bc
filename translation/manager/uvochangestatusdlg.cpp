/*
 * Builds the dialog's controls in code, ties the check boxes and the radio group to named
 * properties, and keeps two dependent boxes enabled just when they apply. The constructor creates
 * the groups and buttons first, then attaches the click handlers and loads the stored values. It
 * ends by running both handlers itself, so the first display already agrees with what was loaded.
 */
#include "translation/manager/uvochangestatusdlg.h"

#include "translation/model/uvointoptionprop.h"

namespace uvobase {

using namespace pantil;

namespace {

const String sChangeStatusCaption = u"更改状态";
const String sCurrentStatus = u" 当前状态 ";
const String sNewStatus = u" 新状态 ";
const String sStatusOptions = u" 选项 ";
const String sStatusUntranslated = u"未翻译(&U)";
const String sStatusTranslated = u"翻译(&T)";
const String sAutoTranslated = u"自动翻译(&A)";
const String sStatusNewlyTranslated = u"新翻译(&N)";
const String sStatusHold = u"保留(&H)";
const String sStatusDoNotTranslate = u"不翻译(&D)";
// The translated status has its own wording as a new status; the other five radio items reuse the
// check boxes' captions.
const String sNewTranslated = u"已翻译(&T)";
const String sRevertToOriginal = u"还原为原始值(&O)";
const String sUseRepository = u"使用资源库(&R)";
const String sUseContext = u"使用上下文信息(&C)";
const String sCommentAdd = u"添加(&A)";
const String sCommentRemove = u"删除(&E)";

}  // namespace

TfrmUVOChangeStatusDlg::TfrmUVOChangeStatusDlg(TComponent* AOwner)
    : TUVOOptionsDlg(AOwner, UVOINTOptionProps ? UVOINTOptionProps->ChangeStatusPropSet : nullptr, sChangeStatusCaption,
                     302, 386) {
  // The two upper groups span the client width of 302: this one ends at 8 + 140 = 148, the next
  // starts 6 further at 154 and ends at 294, which leaves the same margin of 8.
  gbCurrentStatus = AddGroupBox(this, u"gbCurrentStatus", sCurrentStatus, Bounds(8, 8, 140, 146));
  AddStatusBoxes(gbCurrentStatus, 120,
                 {{pcbUntranslated, u"pcbUntranslated", sStatusUntranslated, u"Untranslated"},
                  {pcbTranslated, u"pcbTranslated", sStatusTranslated, u"Translated"},
                  {pcbAutoTranslated, u"pcbAutoTranslated", sAutoTranslated, u"AutoTranslated"},
                  {pcbNewlyTranslated, u"pcbNewlyTranslated", sStatusNewlyTranslated, u"NewlyTranslated"},
                  {pcbHold, u"pcbHold", sStatusHold, u"Hold"},
                  {pcbDoNotTranslate, u"pcbDoNotTranslate", sStatusDoNotTranslate, u"DoNotTranslate"}});
  // The order of the items is fixed: rgNewStatusClick tests positions, so an item moved or
  // inserted here needs the same change there.
  rgNewStatus = AddRadioGroup(this, u"rgNewStatus", sNewStatus, u"NewStatus",
                              {sStatusUntranslated, sNewTranslated, sAutoTranslated, sStatusNewlyTranslated,
                               sStatusHold, sStatusDoNotTranslate},
                              Bounds(154, 8, 140, 146));

  gbOptions = AddGroupBox(this, u"gbOptions", sStatusOptions, Bounds(8, 160, 286, 181));
  pcbRevertToOriginal =
      AddCheckBox(gbOptions, u"pcbRevertToOriginal", sRevertToOriginal, u"RevertToOriginal", Bounds(12, 20, 260, 17));
  pcbUseRepository =
      AddCheckBox(gbOptions, u"pcbUseRepository", sUseRepository, u"UseRepository", Bounds(12, 44, 260, 17));
  pnlUseRepository = AddPanel(gbOptions, u"pnlUseRepository", Bounds(28, 64, 244, 21));
  pcbUseContext = AddCheckBox(pnlUseRepository, u"pcbUseContext", sUseContext, u"UseContext", Bounds(0, 2, 244, 17));
  const TCommentBlock comment = AddCommentBlock(gbOptions, Bounds(12, 92, 260, 82), u"rbCommentAdd", sCommentAdd,
                                                u"rbCommentRemove", sCommentRemove);
  pcbComment = comment.Check;
  pnlComment = comment.Panel;
  rbCommentAdd = comment.First;
  rbCommentRemove = comment.Second;
  iewCommentString = comment.Text;
  AddButtons();

  rgNewStatus->OnClick = TNotifyEvent(this, &TfrmUVOChangeStatusDlg::rgNewStatusClick);
  pcbUseRepository->OnClick = TNotifyEvent(this, &TfrmUVOChangeStatusDlg::pcbUseRepositoryClick);
  LoadOptions();
  // Run by hand because the enabled states must follow the loaded values even if loading raises no
  // click.
  rgNewStatusClick(rgNewStatus);
  pcbUseRepositoryClick(pcbUseRepository);
}

// Tests item positions, not status numbers: item 4 is on hold, whose status number is 5. A tick
// already set is not cleared here.
void TfrmUVOChangeStatusDlg::rgNewStatusClick(TObject*) {
  const Integer item = rgNewStatus->ItemIndex();
  pcbRevertToOriginal->SetEnabled(item == 0 || item == 4 || item == 5);
}

void TfrmUVOChangeStatusDlg::pcbUseRepositoryClick(TObject*) {
  pcbUseContext->SetEnabled(pcbUseRepository->Checked());
}

}  // namespace uvobase
