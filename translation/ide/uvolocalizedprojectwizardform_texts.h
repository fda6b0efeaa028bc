// The resource-DLL wizard's texts.
#pragma once

#include "platform/rtl/system.h"

namespace uvohost {

// Being inline, each text is one object shared by all the sources that include this header.
inline const rtl::String sWizardCaption = u"资源DLL向导";
// The letter after & is the caption's shortcut key, put in parentheses because the Chinese words
// have no letter to mark; buttons shown together need different letters.
inline const rtl::String sPrev = u"< 上一步(&B)";
inline const rtl::String sNext = u"下一步(&N) >";
inline const rtl::String sFinish = u"完成(&F)";
inline const rtl::String sCancel = u"取消";

inline const rtl::String sWelcome = u"欢迎使用DLL向导！";
inline const rtl::String sWizardAllows = u"此向导允许您:";
inline const rtl::String sAllowsProjects = u"选择多个工程";
inline const rtl::String sAllowsLanguages = u"选择工程的多语言";
inline const rtl::String sAllowsUpdate = u"更新或覆盖现有资源 DLL 工程";
// Quotes the captions of sNext and sCancel, so a new wording there has to be repeated here.
inline const rtl::String sPressNext = u"按\"下一步\"按钮继续，或按\"取消\"退出。";

inline const rtl::String sProjectNameCol = u"工程名称";
inline const rtl::String sRootDirCol = u"根目录";
inline const rtl::String sBaseLangCol = u"基础语言";
inline const rtl::String sSelectAllBtn = u"全选(&S)";
inline const rtl::String sDeselectAllBtn = u"取消选择所有(&D)";
inline const rtl::String sEditRootDirBtn = u"编辑根目录(&E)";

inline const rtl::String sActivateText = u"选择要激活的语言。";
inline const rtl::String sRemoveText = u"选择一个或多个要删除的语言。";
inline const rtl::String sLanguagesText = u"选择要为其生成资源 Dll 的一个或多个语言。要编辑扩展，只需单击它。";
inline const rtl::String sPathsText =
    u"这些都是您选择的语言。设置为每个资源 DLL 工程的路径。若要编辑的路径，只需单击它。";
inline const rtl::String sMiscFilesText = u"添加要与工程一起翻译的其他文件，并选择每个文件的类型。";
inline const rtl::String sUpdateModeText = u"请说明每种语言的更新模式。要更改更新模式，只需单击它。";
// Quotes the wording of sCreateNew; the two change together.
inline const rtl::String sUpdateModeNote = u"注意： 没有\"创建新的\"更新模式的选项。";
inline const rtl::String sProjectHeader = u"工程";
inline const rtl::String sLanguageCol = u"语言";
inline const rtl::String sLocaleIdCol = u"区域设置 ID";
inline const rtl::String sExtensionCol = u"扩展名";
inline const rtl::String sPathCol = u"路径";
inline const rtl::String sFileCol = u"文件";
inline const rtl::String sTypeCol = u"类型";
inline const rtl::String sUpdateModeCol = u"更新模式";
inline const rtl::String sAddFileBtn = u"添加文件(&A)";
inline const rtl::String sRemoveFileBtn = u"删除文件(&R)";

inline const rtl::String sFinishText = u"按\"完成\"按钮以创建/更新/覆盖资源 Dll，\"后退\"进行更改，或\"取消\"退出。";
inline const rtl::String sWizardWillDo = u"该向导将执行以下操作:";
inline const rtl::String sShowStats = u"显示完成后的统计信息(&S)";
inline const rtl::String sSkipNotFoundMQCs = u"跳过找不到的MQC文件(&D)";

inline const rtl::String sUpdate = u"更新";
inline const rtl::String sCreateNew = u"创建新的";
// More than a label: CheckedUpdateMode compares the editor's text with it to decide whether to ask
// for confirmation.
inline const rtl::String sOverwrite = u"覆盖";
inline const rtl::String sUnknown = u"<未知>";
inline const rtl::String sSrcFileUnknown = u"<未知>";
inline const rtl::String sMultipleProjects = u"多个工程";
inline const rtl::String sNoProject = u"没有激活的工程。";
inline const rtl::String sQryCloseExpert = u"取消 %s 吗？";

inline const rtl::String sDirNotExists = u"目录%s不存在。";
inline const rtl::String sNeedToSelectProj = u"您需要选择一个工程。";
inline const rtl::String sNoLangSelectedToActive = u"需要选择要激活的语言。";
inline const rtl::String sNoLangSelectedToRemove = u"需要选择要删除的语言。";
inline const rtl::String sNeedToSelectLang = u"您需要选择工程\"%s\"的语言。";
// The indexes pick arguments by position, counted from 0, so the sentence can name the language
// (2) before its folder (1).
inline const rtl::String sPathMustDescendFromRootF = u"%0:s: 语言\"%2:s\"的目录\"%1:s\"必须在工程\"%3:s\"的根目录下。";

// CheckedExtension tests the length first: "zh" and "chs" pass, while "c" and "chsx" bring up this
// message.
inline const rtl::String sExtLenError = u"扩展名只能是 2 个或 3 个字符。";
// Letter case is ignored, so "CHS" clashes with "chs". In rdmAddLang mode the project's original
// languages count as well as the other rows.
inline const rtl::String sExtAlreadyExists = u"扩展名已被另一种语言使用。";
// CheckedLanguagePath reports one problem at a time: a path already used first, then the project's
// own folder, then a folder outside the root.
inline const rtl::String sPathAlreadyUsed = u"路径已被另一种语言使用。";
inline const rtl::String sPathMustDescendFromRoot = u"语言目录必须在工程根目录中。";
// A language's files written into the project's own folder would take the
// place of the project's (its main source, its forms).
inline const rtl::String sPathIsProjectFolder = u"语言目录不能是工程本身的目录。";
// LanguageFoldersApart passes four arguments, but the text uses only 0 to 2; the root directory
// goes unused.
inline const rtl::String sPathIsProjectFolderF = u"%0:s: 语言\"%2:s\"的目录\"%1:s\"不能是工程本身的目录。";
// Both placeholders receive sOverwrite. Any answer but yes brings back the row's old mode.
inline const rtl::String SOverwriteConfW32 = u"\"%s\"将覆盖资源 DLL 工程中的所有文件。\r\n您仍然要使用\"%s\"模式吗？";
// The empty-value messages, by TUVOComboBoxType.
inline const rtl::String sInvalidLanguage = u"无效的语言。";
// CheckedExtension returns an empty text without reporting anything when the length is right but
// the text is no identifier, such as "1ab".
inline const rtl::String sInvalidExtension = u"无效的扩展名。";
inline const rtl::String sInvalidPath = u"路径无效。";
inline const rtl::String sPathMustExist = u"路径必须存在。";
inline const rtl::String sInvalidFileType = u"无效的文件类型。";
inline const rtl::String sInvalidUpdateMode = u"无效的更新模式。";

inline const rtl::String sSelectRootDirectoryFor = u"选择%s的根目录:";
inline const rtl::String sSelectDirectoryFor = u"选择%s的目录:";
inline const rtl::String sSelectRootDirForProjs = u"选择工程的根目录:";
inline const rtl::String sNoItemsAreSelected = u"没有选择项目。";
inline const rtl::String SUVOOpenFileTitle = u"打开";
inline const rtl::String sAllFiles = u"所有文件(*.*)";
inline const rtl::String sNoFilesToRemove = u"没有选定要删除的文件。";
inline const rtl::String sRemoveFiles = u"删除选定的文件吗？";

inline const rtl::String sFinishProject = u"%d) 工程： %s";
inline const rtl::String sNothingToDo = u"什么也不做。";
inline const rtl::String sProgressOutputRemove = u"删除 %s 语言";
// The locale ID is printed as eight hexadecimal digits padded with zeros: 2052 appears as
// $00000804.
inline const rtl::String sFinishOutputRemove = u"%d.%d） 删除 %s 语言 （区域ID：$%08x)";
inline const rtl::String sProgressOutput = u"%s %s 语言";
// Seven arguments, taken in order: two numbers, two strings, the locale ID, then the extension and
// the folder. Moving a placeholder means moving its argument too, or using indexes.
inline const rtl::String sFinishOutputW32 = u"%d.%d) %s %s 语言 （区域ID：$%08x) 扩展名\"%s\"在目录\"%s\"中";

// Takes the project's file name, whereas the next text takes a personality. Both appear only when
// the lookup is called with ShowError, so GetProjectType never shows them.
inline const rtl::String sNoProjectHandler = u"没有找到工程\"%s\"的处理器。";
inline const rtl::String sNoProjectCreator = u"没有找到风格\"%s\"的创建器。";

// A run that made a project active but was never told so by the host.
inline const rtl::String sProjectNotActivated = u"工程\"%s\"在 %d 毫秒内没有成为当前工程。";

}  // namespace uvohost
