// Texts of the expression designers: collection names and descriptions.
#pragma once

#include "platform/rtl/system.h"

namespace wirebench {

// Names and message templates shown to the user in Chinese, kept as inline constants so that the
// sources including them share one object for each text.
inline const rtl::String sFormat = u"格式";
inline const rtl::String sClear = u"清除";
inline const rtl::String sParse = u"解析";
inline const rtl::String sExpression = u"表达式";
inline const rtl::String sFormatControl = u"控件格式化";
inline const rtl::String sClearControl = u"控件清除";
inline const rtl::String sPosControl = u"控件位置";
inline const rtl::String sPosSource = u"源位置";
inline const rtl::String sPosClear = u"位置清除";
inline const rtl::String sColumns = u"列";
inline const rtl::String sFormatColumn = u"列格式";
inline const rtl::String sFormatCell = u"单元格式";
inline const rtl::String sParseCell = u"单元解析";

// Placeholders go by argument position, not by place in the sentence: the control is argument 0
// and the source argument 1, though the source is printed first.
inline const rtl::String sBindExpressionDescription = u"从源 \"%1:s\" 中绑定控件 \"%0:s\"";
// Needs a third argument, an integer, for the number of expressions.
inline const rtl::String sBindExprItemsDescription = u"从源 \"%1:s\" 中绑定控件 \"%0:s\" (%2:d 表达式)";
inline const rtl::String sBindLinkDescription = u"链接 \"%0:s\" 到源 \"%1:s\"";
inline const rtl::String sBindListDescription = u"从源 \"%1:s\"中一般的列表控件 \"%0:s\"";
inline const rtl::String sBindPositionDescription = u"使用源 \"%1:s\" 中的控件 \"%0:s\" 位置链接";
inline const rtl::String sBindGridLinkDescription = u"链接表格控件 \"%0:s\" 到源 \"%1:s\"";

}  // namespace wirebench
