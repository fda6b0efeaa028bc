// The shared message catalogue of the translation environment: every
// user-visible text that is not part of a form. The IDE integration, the
// native resource-DLL personality and the form-file translator use these
// texts too (noted beside each); they stay defined here only.
//
// Texts with placeholders are format strings: their arguments go in the order
// of the placeholders ("%1:s" reorders them), and every translation must keep
// the same placeholders. A line break inside a text is CR LF.
#pragma once

#include "platform/rtl/system.h"

namespace uvobase {

// One text per line, as the catalogue lists them.
// clang-format off
inline const rtl::String sErrorInFile = u"错误:\"%s\"\r\n文件:\"%s\"\r\n数据:\"%s\"";
inline const rtl::String SRevertToOrigQuestion = u"您想要还原当前翻译为原始值吗？";
inline const rtl::String SDontShowMsgAgain = u"不再显示这个消息(&D)。";
inline const rtl::String sErrorInParsingFile = u"解析文件时出现错误：%s";
inline const rtl::String sPgmNotFound = u"找不到文件：%s\r\n\r\n无法分析窗体资源。";  // also mfm160
inline const rtl::String sCannotFindPgmName = u"无法确定程序名称：%s\r\n\r\n无法分析窗体资源。";  // also mfm160
inline const rtl::String sNoData = u"0/0";
inline const rtl::String sNotAForm = u"此文件不是有效的窗体：%s";  // also mfm160
inline const rtl::String sNoLangsToUpdate = u"没有语言更新。";  // also uvohost
inline const rtl::String sSelectSearchDir = u"选择要搜索的文件夹:";
inline const rtl::String sSrcFileUnknown = u"<未知>";  // also uvohost
inline const rtl::String sNone = u"<无>";  // also uvohost
inline const rtl::String sAscending = u"升序排列";
inline const rtl::String sDescending = u"降序排序";
inline const rtl::String sLoadingFile = u"正在加载： %s";
inline const rtl::String sFileDateChanged = u"模块%s的时间或日期改变,重新载入？";
inline const rtl::String scbtLang = u"无效的语言。";  // also uvohost
inline const rtl::String scbtExt = u"无效的扩展名。";  // also uvohost
inline const rtl::String scbtPath = u"路径无效。";  // also uvohost
inline const rtl::String scbtPathMustExist = u"路径必须存在。";  // also uvohost
inline const rtl::String scbtFileType = u"无效的文件类型。";  // also uvohost
inline const rtl::String scbtUpdateMode = u"无效的更新模式。";  // also uvohost
inline const rtl::String sExtAlreadyExists = u"扩展名已被另一种语言使用。";  // also uvohost
inline const rtl::String sExtLenError = u"扩展名只能是 2 个或 3 个字符。";  // also uvohost
inline const rtl::String sPathAlreadyUsed = u"路径已被另一种语言使用。";  // also uvohost
inline const rtl::String sPathMustDescendFromRoot = u"语言目录必须在工程根目录中。";  // also uvohost
inline const rtl::String sPathMustDescendFromRootF = u"%0:s: 语言\"%2:s\"的目录\"%1:s\"必须在工程\"%3:s\"的根目录下。";  // also uvohost
inline const rtl::String SPreviousLang = u"上一个 %s";
inline const rtl::String sDupLang1 = u"%s (原始)";
inline const rtl::String sDupLang2 = u"%s (翻译)";
inline const rtl::String sUnknown = u"<未知>";  // also uvohost, uvonative
inline const rtl::String sRunUpdaters = u"在最后一次更新运行时添加了文件。\r\n现在运行程序吗？";
inline const rtl::String sFileNotFound = u"文件没找到: %s";  // also mfm160
inline const rtl::String sNoFilesToRemove = u"没有选定要删除的文件。";  // also uvohost
inline const rtl::String sRemoveFiles = u"删除选定的文件吗？";  // also uvohost
inline const rtl::String sUnableToDelLangFromProj = u"无法从\"%1:s\"删除\"%0:s\"";  // also uvohost
inline const rtl::String sSearchingFor = u"正在%1:s中搜索%0:s";
inline const rtl::String sFileSearchingFor = u"正在搜索 %s";
inline const rtl::String sMatchingResults = u"%d 个匹配结果";
inline const rtl::String sSelectDirectoryFor = u"选择%s的目录:";  // also uvohost
inline const rtl::String sSelectRootDirectoryFor = u"选择%s的根目录:";  // also uvohost
inline const rtl::String sSelectAppDir = u"选择应用程序目录:";
inline const rtl::String sSelectRootDirForProjs = u"选择工程的根目录:";  // also uvohost
inline const rtl::String sHour = u"小时";
inline const rtl::String sHours = u"小时";
inline const rtl::String sMinute = u"分钟";
inline const rtl::String sMinutes = u"分钟";
inline const rtl::String sSecond = u"第二";
inline const rtl::String sSeconds = u"秒";
inline const rtl::String sTotal = u"总计 = ";
inline const rtl::String sElapsedTime = u"运行时间: ";
inline const rtl::String sLap = u"Lap ";
inline const rtl::String sDoNotEdit = u"不要编辑。此文件是由资源 DLL 向导生成的。";  // also uvonative
inline const rtl::String sfrmStatsCaption = u"已处理";
inline const rtl::String SExploreForm = u"名称";
inline const rtl::String SExplorePath = u"路径";
inline const rtl::String SSelectAll = u"全选(&S)";
inline const rtl::String SUnselectAll = u"取消选择全部";
inline const rtl::String SCheckAll = u"全部检查";
inline const rtl::String SUncheckAll = u"全部不检查";
inline const rtl::String SAtLeastOneItemSelected = u"必须选定至少一个项目";
inline const rtl::String SAtLeastOneFileChecked = u"必须选择至少一个文件类型";
inline const rtl::String SAtLeastOneFieldChecked = u"文件类型%s必须具有至少一个字段检查";
inline const rtl::String SStringCannotBeBlank = u"搜索字符串不能为空";
inline const rtl::String SStringNotFound = u"搜索的字符串'%s'没找到";
inline const rtl::String SStatLanguage = u"语言";
inline const rtl::String SStatFileType = u"文件类型";
inline const rtl::String SStatFileName = u"文件名";
inline const rtl::String SStatTranslated = u"已翻译";
inline const rtl::String SStatUnTranslated = u"未翻译";
inline const rtl::String SStatPercentDone = u"% 完成";
inline const rtl::String SStatTotal = u"合计";
inline const rtl::String SValidateFormatSpecifierError = u"格式说明符不匹配\r\n%s\r\n是否要忽略该问题？";
inline const rtl::String SValidateEscapeSequencesError = u"转义序列不正确";
inline const rtl::String SValidateQuotesError = u"引号丢失或不正确";
inline const rtl::String SValidateAsciiValueError = u"Ascii 值不正确";
inline const rtl::String SValidateLeadingSpacesError = u"不匹配前导空格。你想要他们匹配吗？";
inline const rtl::String SValidateTrailingSpacesError = u"尾随空格不匹配。你想要他们匹配吗？";
inline const rtl::String SValidateCharPos = u"%s 丢失或不正确地放置在字符串中";
inline const rtl::String SValidateStatus = u"无效的状态";
inline const rtl::String SExtractedFormatSpeciifers = u"提取格式说明符:";
inline const rtl::String SOrigString = u"原始字符串: ";
inline const rtl::String SCurrString = u"当前字符串: ";
inline const rtl::String SIndexOutOfRange = u"下标越界";
inline const rtl::String SCountOutOfRange = u"合计超出范围";
inline const rtl::String SShowAll = u"全部显示(&A)";
inline const rtl::String SShowNone = u"显示空的(&N)";
inline const rtl::String SShowToggle = u"切换(&T)";
inline const rtl::String SShowUntranslated = u"显示未翻译的";
inline const rtl::String SShowTranslated = u"显示已翻译的";
inline const rtl::String SShowAutoTranslated = u"显示自动翻译的";
inline const rtl::String SShowUnused = u"显示未使用的";
inline const rtl::String SShowNewlyTranslated = u"显示新翻译的";
inline const rtl::String SShowDoNotTranslate = u"显示不翻译的";
inline const rtl::String SShowHold = u"显示保留的";
inline const rtl::String SShowEgged = u"显示 Egged";
inline const rtl::String SStatusNull = u"?";
inline const rtl::String SStatusUntranslated = u"未翻译";
inline const rtl::String SStatusTranslated = u"已翻译";
inline const rtl::String SStatusAutoTranslated = u"自动翻译";
inline const rtl::String SStatusUnused = u"未使用";
inline const rtl::String SStatusNewlyTranslated = u"新翻译的";
inline const rtl::String SStatusDoNotTranslate = u"不翻译的";
inline const rtl::String SStatusHold = u"保留的";
inline const rtl::String SStatusEgged = u"Egged";
inline const rtl::String SActionStatus = u"状态(&S)";
inline const rtl::String SActionComment = u"注释(&C)";
inline const rtl::String SSaveDirtyGrid = u"翻译已更改。保存吗？";
inline const rtl::String SSaveProject = u"工程已更改。保存吗？";
inline const rtl::String sNothingToDo = u"什么也不做。";  // also uvohost
inline const rtl::String sNoProject = u"没有激活的工程。";  // also uvohost
inline const rtl::String sNoLangSelectedToRemove = u"需要选择要删除的语言。";  // also uvohost
inline const rtl::String sNoLangSelectedToActive = u"需要选择要激活的语言。";  // also uvohost
inline const rtl::String sXXXUnterminatedString = u"资源文件中的没有结束的字符串。";
inline const rtl::String sXXXReadOnly = u"StringTable 编辑器不允许打开\"只读\"文件。";
inline const rtl::String sProcessing = u"正在处理";
inline const rtl::String sMultipleProjects = u"多个工程";  // also uvohost
inline const rtl::String sRecompileProjectW32 = u"%s: \r\n\r\nMQC 文件未找到。重新编译并生成工程吗？\r\n\r\n -是：编译工程并运行程序\r\n -无： 不会编译该工程且不运行程序\r\n -取消： 运行程序并跳过丢失的MQC文件。";  // also uvonative
inline const rtl::String sCompileProjectW32 = u"%s: \r\n\r\n这个资源 DLL 向导工程需要编译才能完成。编译该工程吗？";  // also uvonative
inline const rtl::String sExeResourceProblem = u"无法将 %s 中的资源进行反编译。";
inline const rtl::String sNoResources = u"%s中没有的资源。";
inline const rtl::String sNoOpenProjectW32 = u"资源DLL向导需要一个工程将其打开。";
inline const rtl::String sNext = u"下一步(&N) >";  // also uvohost
inline const rtl::String sFinish = u"完成(&F)";  // also uvohost
inline const rtl::String sNeedToSelectLang = u"您需要选择工程\"%s\"的语言。";  // also uvohost
inline const rtl::String sNeedToSelectProj = u"您需要选择一个工程。";  // also uvohost
inline const rtl::String sDirNotExists = u"目录%s不存在。";  // also uvohost
inline const rtl::String sNoItemsAreSelected = u"没有选择项目。";  // also uvohost
inline const rtl::String sUnableToActivateProject = u"无法激活工程\"%s\"。";  // also uvohost
inline const rtl::String sUnableToCompileProject = u"无法编译工程\"%s\"。";  // also uvonative
inline const rtl::String sMQCFileNotFoundW32 = u"找不到MQC文件:\r\n  %s\r\n工程: \r\n  %s。";  // also uvonative
inline const rtl::String sSaveAllOpenFilesW32 = u"资源 DLL 向导要求保存所有文件。保存文件并继续吗？";  // also uvohost
inline const rtl::String sTMSaveAllOpenFiles = u"翻译管理器需要保存所有文件。保存文件并继续吗？";
inline const rtl::String sUnableToSaveAllOpenFiles = u"无法保存所有文件。";  // also uvohost
inline const rtl::String sCannotProceedWithOpenFiles = u"无法继续处理未保存的文件。";  // also uvohost
inline const rtl::String sOverwrite = u"覆盖";  // also uvohost
inline const rtl::String sUpdate = u"更新";  // also uvohost
inline const rtl::String sCreateNew = u"创建新的";  // also uvohost
inline const rtl::String SOverwriteConfW32 = u"\"%s\"将覆盖资源 DLL 工程中的所有文件。\r\n您仍然要使用\"%s\"模式吗？";  // also uvohost
inline const rtl::String sQryCloseExpert = u"取消 %s 吗？";  // also uvohost
inline const rtl::String sStop = u"停止";
inline const rtl::String sDone = u"完成(&D)";
inline const rtl::String sPurging = u"正在清除...";
inline const rtl::String sEgging = u"Egging...";
inline const rtl::String sAddingToRepository = u"添加到资源库...";
inline const rtl::String sGettingFromRepository = u"正在从资源库中获取...";
inline const rtl::String sChangingStatus = u"正在修改状态...";
inline const rtl::String sRecreatingXlat = u"正在重新创建翻译的文件...";
inline const rtl::String sUVOMenuCaption = u"语言(&G)";
inline const rtl::String sUVOAddLangDesc = u"添加语言";  // also uvohost
inline const rtl::String sAddLangCaption = u"添加(&A)...";
inline const rtl::String sUVORemoveLangDesc = u"删除语言";  // also uvohost
inline const rtl::String sRemoveLangCaption = u"删除(&R)...";
inline const rtl::String sUVOSetActiveLangDesc = u"设置当前语言-（%s）";  // also uvohost
inline const rtl::String sSetActiveLangCaption = u"激活...（%s）(&S)";  // also uvohost
inline const rtl::String sRepositoryCaption = u"翻译资源库(&A)...";
inline const rtl::String sUVOResDLLWizDescW32 = u"资源DLL向导";  // also uvonative
inline const rtl::String sUVOResDLLWizNameW32 = u"资源DLL向导";  // also uvonative
inline const rtl::String sResDLLWizCaptionW32 = u"资源DLL向导(&W)";
inline const rtl::String sUpdateResDLLCaption = u"更新资源 Dll(&U)";
inline const rtl::String sUVOOptionsCaption = u"翻译工具选项(&N)...";
inline const rtl::String sNewPage = u"新建";  // also uvohost
inline const rtl::String sFinishProject = u"%d) 工程： %s";  // also uvohost
inline const rtl::String sProgressOutput = u"%s %s 语言";  // also uvohost
inline const rtl::String sFinishOutputW32 = u"%d.%d) %s %s 语言 （区域ID：$%08x) 扩展名\"%s\"在目录\"%s\"中";  // also uvohost
inline const rtl::String sFinishOutputRemove = u"%d.%d） 删除 %s 语言 （区域ID：$%08x)";  // also uvohost
inline const rtl::String sProgressOutputRemove = u"删除 %s 语言";  // also uvohost
inline const rtl::String sAllFiles = u"所有文件(*.*)";  // also uvohost
inline const rtl::String sNoOptions = u"%s 没有选项";
inline const rtl::String SNoUntranslatedItemFound = u"找到未翻译的项目。\r\n从头开始吗？";
inline const rtl::String SNoMoreUntranslatedItems = u"没有更多未翻译的项目。";
inline const rtl::String SUserCanceledAndAddedToRepStatus = u"已取消、 添加：%d，替换 %d：跳过：%d;已存在：%d";
inline const rtl::String SUserCanceledAndPulledFromRepStatus = u"已取消，获取：%d，跳过：%d";
inline const rtl::String SAddedToRepStatus = u"添加：%d，替换：%d，跳过：%d;已存在：%d";
inline const rtl::String SPulledFromRepStatus = u"获取：%d，跳过：%d";
inline const rtl::String SCountStatus = u"%s: %d";
inline const rtl::String SRowOfRows = u"%d/%d";
inline const rtl::String SSearchButNoRowSelected = u"试图搜索选定的行，但没有行选择。";
inline const rtl::String SUVOOpenFileTitle = u"打开";  // also uvohost
inline const rtl::String SUVOSaveAsTitle = u"另存为";
inline const rtl::String sInformation = u"信息";
// Texts of the system's own checks of what it reads.
inline const rtl::String sOldNotesRecordNotClosed = u"文件在一条记录结束之前结束（缺少\"%s\"）";
inline const rtl::String sXlatFileOutsideXlatPath = u"文件\"%s\"的翻译文件将不在输出目录\"%s\"之下。";
// clang-format on

}  // namespace uvobase
