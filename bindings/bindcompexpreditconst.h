// Texts of the binding expression editor.
#pragma once

#include "platform/rtl/system.h"

namespace wirebench {

// The texts are inline, so there is one object of each however many files include this header.
inline const rtl::String sAllCollections = u"(全部集合)";
inline const rtl::String sCaptionName = u"名称";
inline const rtl::String sCaptionControl = u"控件";
inline const rtl::String sCaptionSource = u"来源";
inline const rtl::String sCaptionOperation = u"操作";
// These three name the directions of an assignment: to the source, to the control, and both ways.
inline const rtl::String sAssignToSource = u"指定来源";
inline const rtl::String sAssignToControl = u"指定控件";
inline const rtl::String sAssignBidirectional = u"双向分配";
inline const rtl::String sControlExpression = u"控件表达式:";
inline const rtl::String sSourceExpression = u"源表达式:";
// This text and the next take one name through Format. A translation must keep the single
// placeholder, wherever it puts it.
inline const rtl::String sControlExpressionFor = u"控件表达式 %s:";
inline const rtl::String sSourceExpressionFor = u"源表达式 %s:";
// The three placeholders touch, so any separator has to come in as an argument: "A", "." and "B"
// give "编辑 A.B".
inline const rtl::String SDataBindingListEditorCaption = u"编辑 %s%s%s";
inline const rtl::String sCollectionsLabel = u"集合:";
inline const rtl::String sExpressionsLabel = u"表达式:";

// The letter after the ampersand is the access key, put in brackets because the Chinese text has
// no Latin letter to underline.
inline const rtl::String sEvalControlCaption = u"计算(&E)";
inline const rtl::String sEvalSourceCaption = u"计算(&V)";
inline const rtl::String sAssignToControlCaption = u"指定控件(&C)";
inline const rtl::String sAssignToSourceCaption = u"指定来源(&S)";
inline const rtl::String sApplyControlCaption = u"提交";
inline const rtl::String sApplySourceCaption = u"应用";
inline const rtl::String sApplyHint = u"提交";
inline const rtl::String sCancelCaption = u"取消";
inline const rtl::String sCancelHint = u"取消 (Esc)";

inline const rtl::String sButtonEvalControl = u"计算控件(&L)";
inline const rtl::String sButtonEvalControlHint = u"计算控件表达式，并显示结果";
inline const rtl::String sButtonEvalSource = u"计算源(&V)";
inline const rtl::String sButtonEvalSourceHint = u"计算源表达式，并显示结果";
inline const rtl::String sButtonAssignToControlHint = u"从源中使用表达式指定控件";
inline const rtl::String sButtonAssignToSourceHint = u"从控件中使用表达式指定源";

// ConfirmDelete fills the placeholder with the item's display name.
inline const rtl::String SConfirmDelete = u"删除 %s 吗?";
inline const rtl::String sDescriptionsCaption = u"描述面板(&E)";
// The bar splits the hint into a short title and a longer description; both parts belong to the
// one string.
inline const rtl::String sDescriptionsHint = u"描述|显示或隐藏描述面板";
// The collection captions below reuse the letters A, D, U and N of the expression captions. In one
// shared menu such a letter would no longer pick a single command.
inline const rtl::String sAddExprCaption = u"添加表达式(&A)";
inline const rtl::String sAddExprHint = u"添加表达式";
inline const rtl::String sDeleteExprCaption = u"删除表达式(&D)";
inline const rtl::String sDeleteExprHint = u"删除表达式";
inline const rtl::String sAddCollectionCaption = u"添加集合(&A)";
inline const rtl::String sAddCollectionHint = u"添加集合";
inline const rtl::String sDeleteCollectionCaption = u"删除集合(&D)";
inline const rtl::String sDeleteCollectionHint = u"删除集合";
inline const rtl::String sMoveExprUpCaption = u"表达式上移(&U)";
inline const rtl::String sMoveExprUpHint = u"向上移动表达式";
inline const rtl::String sMoveExprDownCaption = u"表达式下移(&N)";
inline const rtl::String sMoveExprDownHint = u"向下移动表达式";
inline const rtl::String sMoveCollectionUpCaption = u"集合上移(&U)";
inline const rtl::String sMoveCollectionUpHint = u"向上移动集合";
inline const rtl::String sMoveCollectionDownCaption = u"集合下移(&N)";
inline const rtl::String sMoveCollectionDownHint = u"向下移动集合";
inline const rtl::String sCutCaption = u"剪切";
inline const rtl::String sCopyCaption = u"复制";
inline const rtl::String sDeleteCaption = u"删除";
inline const rtl::String sPasteCaption = u"粘贴";
inline const rtl::String sAddItemCaption = u"添加";
inline const rtl::String sMultilineCaption = u"多行表达式(&M)";

// Where the window's sizes are kept, below the designer's base key.
inline const rtl::String sPropertyEditorsKey = u"Property Editors";
// Starts with a backslash because it is appended to the key above, giving "Property
// Editors\BindCompExpress Editor". These names are not for translation: a changed key no longer
// finds the sizes stored under the old one.
inline const rtl::String sExprEditorKey = u"\\BindCompExpress Editor";
inline const rtl::String sExprEditorSection = u"TContainedBindComponent";

}  // namespace wirebench
