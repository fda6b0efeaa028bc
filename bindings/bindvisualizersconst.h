// Texts of the value visualizers and of the value window.
#pragma once

#include "platform/rtl/system.h"

namespace wirebench {

inline const rtl::String sStringVisualizer = u"字符串";
inline const rtl::String sTypeVisualizer = u"类型";
inline const rtl::String sPictureVisualizer = u"图片";

inline const rtl::String sNilValue = u"(nil)";
inline const rtl::String sEmptyValue = u"(empty)";
inline const rtl::String sUndefinedValue = u"(undefined)";
// The type name is appended directly to this text and to sTypePrefix, so the trailing space
// belongs to both: a type named T reads "Type: T".
inline const rtl::String sUnsupportedType = u"Visualizer does not support type: ";
inline const rtl::String sTypePrefix = u"Type: ";

inline const rtl::String sValueWindowCaption = u"表达式结果";
inline const rtl::String sValueWindowView = u"查看:";
inline const rtl::String sValueWindowOK = u"确定";

}  // namespace wirebench
