/*
 * Builds a fixed-size options dialog in its constructor: a group of status boxes, two radio
 * groups, a context box and a comment block. Most of these controls are made by helpers of the
 * base class, which receive the property name a control stands for. The base constructor gets the
 * property set itself, or null while UVOINTOptionProps does not exist. LoadOptions comes last,
 * after every control has been made.
 */
#include "translation/manager/uvoaddtorepositorydlg.h"

#include "translation/model/uvointoptionprop.h"

namespace uvobase {

using namespace pantil;

namespace {

const String sAddToRepositoryCaption = u"添加到资源库";
const String sStatus = u" 状态 ";
const String sTranslated = u"翻译/自动翻译(&T)";
const String sUntranslated = u"未翻译(&R)";
const String sNewlyTranslated = u"新翻译(&E)";
const String sHold = u"保留(&H)";
const String sDoNotTranslate = u"不翻译(&D)";
const String sUnused = u"未使用(&S)";
const String sDuplicateAction = u" 重复操作 ";
const String sDuplicateSkip = u"跳过(&K)";
const String sDuplicateAdd = u"添加(&A)";
const String sDuplicateForceAdd = u"强制添加(&F)";
const String sDuplicateReplace = u"替换(&P)";
const String sDuplicateSelection = u"显示选定内容(&I)";
const String sOptions = u" 选项 ";
const String sIncludeContext = u"包含上下文信息(&C)";
const String sValue = u" 翻译与原始值 ";
const String sValueChanged = u"更改(&G)";
const String sValueUnchanged = u"未改变(&U)";
const String sValueDontCare = u"不在意(&O)";
const String sCommentInclude = u"包含(&L)";
const String sCommentNotInclude = u"不包含(&N)";

}  // namespace

TfrmUVOAddToRepositoryDlg::TfrmUVOAddToRepositoryDlg(TComponent* AOwner)
    : TUVOOptionsDlg(AOwner, UVOINTOptionProps ? UVOINTOptionProps->AddToRepositoryPropSet : nullptr,
                     sAddToRepositoryCaption, 382, 338) {
  // The two upper groups are 180 wide with 6 between them: 8 + 180 + 6 = 194 and 194 + 180 = 374,
  // which leaves the margin of 8 in a client width of 382.
  gbStatus = AddGroupBox(this, u"gbStatus", sStatus, Bounds(8, 8, 180, 142));
  AddStatusBoxes(gbStatus, 160,
                 {{pcbTranslated, u"pcbTranslated", sTranslated, u"Translated"},
                  {pcbUntranslated, u"pcbUntranslated", sUntranslated, u"Untranslated"},
                  {pcbNewlyTranslated, u"pcbNewlyTranslated", sNewlyTranslated, u"NewlyTranslated"},
                  {pcbHold, u"pcbHold", sHold, u"Hold"},
                  {pcbDoNotTranslate, u"pcbDoNotTranslate", sDoNotTranslate, u"DoNotTranslate"},
                  {pcbUnused, u"pcbUnused", sUnused, u"Unused"}});
  // The order of the captions is the meaning of the stored number: index 0 is skip and index 3 is
  // replace. Moving a caption changes what an already saved option selects.
  rgDuplicateAction =
      AddRadioGroup(this, u"rgDuplicateAction", sDuplicateAction, u"DuplicateAction",
                    {sDuplicateSkip, sDuplicateAdd, sDuplicateForceAdd, sDuplicateReplace, sDuplicateSelection},
                    Bounds(194, 8, 180, 142));

  gbOptions = AddGroupBox(this, u"gbOptions", sOptions, Bounds(8, 156, 366, 145));
  pcbIncludeContext =
      AddCheckBox(gbOptions, u"pcbIncludeContext", sIncludeContext, u"IncludeContext", Bounds(12, 18, 340, 17));
  rgValue = AddRadioGroup(gbOptions, u"rgValue", sValue, u"Value", {sValueChanged, sValueUnchanged, sValueDontCare},
                          Bounds(12, 38, 340, 40));
  // Three captions in three columns make a single row, which fits the group's height of 40.
  rgValue->SetColumns(3);
  const TCommentBlock comment = AddCommentBlock(gbOptions, Bounds(12, 80, 340, 62), u"rbCommentInclude",
                                                sCommentInclude, u"rbCommentNotInclude", sCommentNotInclude);
  pcbComment = comment.Check;
  pnlComment = comment.Panel;
  rbCommentInclude = comment.First;
  rbCommentNotInclude = comment.Second;
  iewCommentString = comment.Text;
  AddButtons();
  LoadOptions();
}

}  // namespace uvobase
