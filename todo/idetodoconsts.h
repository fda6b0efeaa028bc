// The to-do list's texts.
#pragma once

#include "platform/rtl/system.h"

namespace tasknotes {

inline const rtl::String sSourceKind = u"$Source";
inline const rtl::String sProjectToDoFile = u"工程的待办事项文件";
inline const rtl::String sOpenSourceFiles = u"打开源代码文件";
inline const rtl::String sProjectSourceFiles = u"当前工程源文件";
inline const rtl::String sToDoListCaption = u"待办事项列表";
inline const rtl::String sActionItem = u"操作项目";
inline const rtl::String sStatus = u"状态";
inline const rtl::String sPriority = u"优先";
inline const rtl::String sOwner = u"所有者";
inline const rtl::String sCategory = u"类别";
inline const rtl::String sModule = u"模块";
inline const rtl::String sDone = u"已完成";
inline const rtl::String sPending = u"挂起";
// The section of the host's settings file that holds the list's settings.
inline const rtl::String sSection = u"ToDo List";

}  // namespace tasknotes
