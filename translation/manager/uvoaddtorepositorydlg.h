// The options of a batch that copies translations of the workspace's files
// into the repository: which statuses to take, what to do with a source text
// the repository holds already, the context, which values (changed or not)
// and the comment. Bound to UVOINTOptionProps->AddToRepositoryPropSet; the
// stand-alone manager's workspace command builds its request from those
// fields and the comment text in iewCommentString.
#pragma once

#include "translation/manager/uvooptionsdlg.h"

namespace uvobase {

// "添加到资源库", client area 382 x 338. Created by its caller with the caller
// as owner, shown modally and freed by the caller.
class TfrmUVOAddToRepositoryDlg : public TUVOOptionsDlg {
 public:
  explicit TfrmUVOAddToRepositoryDlg(TComponent* AOwner);

  TGroupBox* gbStatus;
  TPropCheckBox* pcbTranslated;
  TPropCheckBox* pcbUntranslated;
  TPropCheckBox* pcbNewlyTranslated;
  TPropCheckBox* pcbHold;
  TPropCheckBox* pcbDoNotTranslate;
  TPropCheckBox* pcbUnused;
  // Item i stands for "DuplicateAction" value number i: skip, add, force add,
  // replace, show the choice.
  TPropRadioGroup* rgDuplicateAction;
  TGroupBox* gbOptions;
  TPropCheckBox* pcbIncludeContext;
  // Item i stands for "Value" value number i: changed, unchanged, either.
  TPropRadioGroup* rgValue;
  TPropCheckBox* pcbComment;
  TPanel* pnlComment;
  // "CommentAction" true (include) and false (do not include).
  TRadioButton* rbCommentInclude;
  TRadioButton* rbCommentNotInclude;
  TEdit* iewCommentString;
};

}  // namespace uvobase
