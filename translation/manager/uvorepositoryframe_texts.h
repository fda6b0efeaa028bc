// Texts of the repository editor; "%s" is a file or language name.
#pragma once

#include "platform/rtl/system.h"

namespace uvobase {

inline const rtl::String sRpsSaveAsTitle = u"%s另存为";
inline const rtl::String sRpsSaveChangesTo = u"保存修改到%s？";
// The line break puts the statement that the file exists above the question whether to overwrite
// it.
inline const rtl::String sRpsOverwrite = u"%s已存在。\r\n是否覆盖？";
// The ampersand makes D the item's access key; it stands in brackets because the Chinese caption
// has no such letter.
inline const rtl::String sRpsDeleteLangMenu = u"删除 %s(&D)";
inline const rtl::String sRpsDeleteLang = u"删除 %s 吗？";
inline const rtl::String sRpsCaption = u"资源库翻译-%s";
inline const rtl::String sRpsUnnamedCaption = u"翻译资源库";
inline const rtl::String sRpsAll = u"全部";
inline const rtl::String sRpsEmpty = u"空";
inline const rtl::String sRpsOpenTitle = u"打开资源库";
inline const rtl::String sRpsSaveChanges = u"保存更改吗 ？";
inline const rtl::String sRpsDeleteCells = u"删除区域吗？";
inline const rtl::String sRpsFileNotFound = u"文件%s不存在。";

}  // namespace uvobase
