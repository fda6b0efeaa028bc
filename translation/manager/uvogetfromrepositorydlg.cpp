/*
 * Builds the options dialog for taking translations from the repository, entirely in its
 * constructor. The base class receives the property set, and the status boxes, radio groups and
 * context box are each created with the name of a property in it. The comment controls come as one
 * block from a helper and are then spread over the dialog's fields. Buttons and the loading of
 * options come last, when all controls exist.
 */
#include "translation/manager/uvogetfromrepositorydlg.h"

#include "translation/model/uvointoptionprop.h"

namespace uvobase {

using namespace pantil;

namespace {

const String sGetFromRepositoryCaption = u"从资源库中获取";
const String sCurrentStatus = u" 当前状态 ";
// The six status captions serve both the check boxes for the current status and the radio items
// for the new one.
const String sUntranslated = u"未翻译(&U)";
const String sTranslated = u"已翻译(&T)";
const String sAutoTranslated = u"自动翻译(&A)";
const String sNewlyTranslated = u"新翻译(&N)";
const String sHold = u"保留(&H)";
const String sDoNotTranslate = u"不翻译(&D)";
const String sNewStatus = u" 新状态 ";
const String sMultipleFindAction = u" 多个查找操作 ";
const String sMultipleFindSkip = u"跳过(&S)";
const String sMultipleFindFirst = u"第一次使用(&F)";
const String sMultipleFindSelection = u"显示选定内容(&I)";
const String sGetOptions = u" 选项 ";
const String sUseContext = u"使用上下文信息(&C)。";
const String sCommentAdd = u"添加(&A)";
const String sCommentRemove = u"删除(&E)";

}  // namespace

// The property set is null when the option properties do not exist.
TfrmUVOGetFromRepositoryDlg::TfrmUVOGetFromRepositoryDlg(TComponent* AOwner)
    : TUVOOptionsDlg(AOwner, UVOINTOptionProps ? UVOINTOptionProps->GetFromRepositoryPropSet : nullptr,
                     sGetFromRepositoryCaption, 302, 384) {
  gbCurrentStatus = AddGroupBox(this, u"gbCurrentStatus", sCurrentStatus, Bounds(8, 8, 140, 146));
  AddStatusBoxes(gbCurrentStatus, 120,
                 {{pcbUntranslated, u"pcbUntranslated", sUntranslated, u"Untranslated"},
                  {pcbTranslated, u"pcbTranslated", sTranslated, u"Translated"},
                  {pcbAutoTranslated, u"pcbAutoTranslated", sAutoTranslated, u"AutoTranslated"},
                  {pcbNewlyTranslated, u"pcbNewlyTranslated", sNewlyTranslated, u"NewlyTranslated"},
                  {pcbHold, u"pcbHold", sHold, u"Hold"},
                  {pcbDoNotTranslate, u"pcbDoNotTranslate", sDoNotTranslate, u"DoNotTranslate"}});
  // The order of the items is their meaning, since a choice is known by its index: newly
  // translated is item 3. Reordering the captions would change what a stored value selects.
  rgNewStatus = AddRadioGroup(this, u"rgNewStatus", sNewStatus, u"NewStatus",
                              {sUntranslated, sTranslated, sAutoTranslated, sNewlyTranslated, sHold, sDoNotTranslate},
                              Bounds(154, 8, 140, 146));
  rgMultipleFindAction =
      AddRadioGroup(this, u"rgMultipleFindAction", sMultipleFindAction, u"MultipleFindAction",
                    {sMultipleFindSkip, sMultipleFindFirst, sMultipleFindSelection}, Bounds(8, 160, 286, 80));

  // The groups are stacked with gaps of 6: the first row ends at 8 + 146 = 154, the next runs from
  // 160 to 240, and this one from 246 to 345, leaving 39 of the 384 for the buttons.
  gbOptions = AddGroupBox(this, u"gbOptions", sGetOptions, Bounds(8, 246, 286, 99));
  pcbUseContext = AddCheckBox(gbOptions, u"pcbUseContext", sUseContext, u"UseContext", Bounds(12, 18, 260, 17));
  // The bounds are relative to the group box: 36 + 61 = 97 just fits its height of 99.
  const TCommentBlock comment = AddCommentBlock(gbOptions, Bounds(12, 36, 260, 61), u"rbCommentAdd", sCommentAdd,
                                                u"rbCommentRemove", sCommentRemove);
  pcbComment = comment.Check;
  pnlComment = comment.Panel;
  rbCommentAdd = comment.First;
  rbCommentRemove = comment.Second;
  iewCommentString = comment.Text;
  AddButtons();
  LoadOptions();
}

}  // namespace uvobase
