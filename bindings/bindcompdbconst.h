// Texts of the database link editors.
#pragma once

#include "platform/rtl/system.h"

namespace wirebench {

// The letter after the ampersand is the access key, put in parentheses because the Chinese caption
// has no Latin letter to underline.
inline const rtl::String sAddAllFields = u"添加全部字段(&F)";
inline const rtl::String sAddAllFieldsHint = u"添加全部字段";
inline const rtl::String sRestoreDefaults = u"恢复默认值(&R)";
inline const rtl::String sRestoreDefaultsHint = u"恢复默认值";
// Asked before customized columns change: Yes rebuilds them, No keeps them and appends the fields
// of the data set, Cancel leaves them alone.
inline const rtl::String sDeleteExistingColumns = u"删除已有的列吗?";
inline const rtl::String sColumnsEditorVerb = u"列编辑器(&L)...";

inline const rtl::String sNewDBLinkCaption = u"新建 DB 链接";
inline const rtl::String sNewDBLinkFieldLabel = u"DB 字段(&D)";
// SetOptions swaps the field label for one of these two.
inline const rtl::String sSelectDataSource = u"请选择一个数据源";
inline const rtl::String sSelectField = u"请选择一个字段";
inline const rtl::String sOKButton = u"确定";
inline const rtl::String sCancelButton = u"取消";
inline const rtl::String sHelpButton = u"帮助";

// Offered to other design packages; nothing here shows them.
inline const rtl::String SNewDBLinkFieldDlgCommand = u"链接到 DB 字段...";
inline const rtl::String SNewDBLinkDataSourceDlgCommand = u"链接到 DB 数据源...";

}  // namespace wirebench
