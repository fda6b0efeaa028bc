// The options of a batch that takes translations from the repository into
// the workspace's files: which statuses to fill, the status the filled items
// get, what to do with a source text the repository holds several
// translations of, the context and the comment. Bound to
// UVOINTOptionProps->GetFromRepositoryPropSet; the stand-alone manager's
// workspace command builds its request from those fields and the comment
// text in iewCommentString.
#pragma once

#include "translation/manager/uvooptionsdlg.h"

namespace uvobase {

// "从资源库中获取", client area 302 x 384. Created by its caller with the
// caller as owner, shown modally and freed by the caller.
class TfrmUVOGetFromRepositoryDlg : public TUVOOptionsDlg {
 public:
  explicit TfrmUVOGetFromRepositoryDlg(TComponent* AOwner);

  TGroupBox* gbCurrentStatus;
  TPropCheckBox* pcbUntranslated;
  TPropCheckBox* pcbTranslated;
  TPropCheckBox* pcbAutoTranslated;
  TPropCheckBox* pcbNewlyTranslated;
  TPropCheckBox* pcbHold;
  TPropCheckBox* pcbDoNotTranslate;
  // Item i stands for "NewStatus" value number i: statuses 0, 1, 2, 4, 5, 6.
  TPropRadioGroup* rgNewStatus;
  // Item i stands for "MultipleFindAction" value number i: skip, take the
  // first, show the choice.
  TPropRadioGroup* rgMultipleFindAction;
  TGroupBox* gbOptions;
  TPropCheckBox* pcbUseContext;
  TPropCheckBox* pcbComment;
  TPanel* pnlComment;
  // "CommentAction" true (add) and false (remove).
  TRadioButton* rbCommentAdd;
  TRadioButton* rbCommentRemove;
  TEdit* iewCommentString;
};

}  // namespace uvobase
