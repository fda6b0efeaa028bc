// Texts of the binding registration's editors: component editor verbs, the
// new-binding command, the structure view's category node and the inspector
// drop-down's fixed items.
#pragma once

#include "platform/rtl/system.h"

namespace wirebench {

inline const rtl::String SBindCompListEdit = u"绑定组件(&B)...";
inline const rtl::String SBindCompExpressionEdit = u"表达式(&E)...";
inline const rtl::String SBindFillList = u"填充列表";
inline const rtl::String SBindClearList = u"清除列表";
inline const rtl::String SBindFillGrid = u"填充网格";
inline const rtl::String SBindClearGrid = u"清除网格";
inline const rtl::String SEvaluate = u"计算";
inline const rtl::String SEvaluateFormat = u"格式";
inline const rtl::String SEvaluateClear = u"清除";
inline const rtl::String SNewBindCompDialogCommand = u"新建 Skarrow...";
inline const rtl::String SNoCategory = u"(无分类)";
inline const rtl::String SDataBindingsPropertyName = u"Skarrow";
inline const rtl::String SDeleteDataBinding = u"删除";
inline const rtl::String SSelectDataBinding = u"请选择";
inline const rtl::String SConfirmDeleteDataBinding = u"删除 %s 吗?";

}  // namespace wirebench
