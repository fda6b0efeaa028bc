// The options of a batch that sets a new status on the items of the
// workspace's translation files, optionally reverting their translations or
// taking them from the repository, and adding or removing a comment. Bound
// to UVOINTOptionProps->ChangeStatusPropSet; the stand-alone manager's
// workspace command builds its request from those fields and the comment
// text in iewCommentString.
#pragma once

#include "translation/manager/uvooptionsdlg.h"

namespace uvobase {

// "更改状态", client area 302 x 386. Created by its caller with the caller as
// owner, shown modally and freed by the caller.
class TfrmUVOChangeStatusDlg : public TUVOOptionsDlg {
 public:
  explicit TfrmUVOChangeStatusDlg(TComponent* AOwner);

  TGroupBox* gbCurrentStatus;
  TPropCheckBox* pcbUntranslated;
  TPropCheckBox* pcbTranslated;
  TPropCheckBox* pcbAutoTranslated;
  TPropCheckBox* pcbNewlyTranslated;
  TPropCheckBox* pcbHold;
  TPropCheckBox* pcbDoNotTranslate;
  // Item i stands for "NewStatus" value number i: statuses 0, 1, 2, 4, 5, 6.
  TPropRadioGroup* rgNewStatus;
  TGroupBox* gbOptions;
  TPropCheckBox* pcbRevertToOriginal;
  TPropCheckBox* pcbUseRepository;
  TPanel* pnlUseRepository;
  TPropCheckBox* pcbUseContext;
  TPropCheckBox* pcbComment;
  TPanel* pnlComment;
  // "CommentAction" true (add) and false (remove).
  TRadioButton* rbCommentAdd;
  TRadioButton* rbCommentRemove;
  TEdit* iewCommentString;

  // Reverting is offered only for the new statuses untranslated, on hold and
  // do not translate (the first, fifth and sixth item).
  void rgNewStatusClick(TObject* Sender);
  // The context is offered only when the repository is used.
  void pcbUseRepositoryClick(TObject* Sender);
};

}  // namespace uvobase
