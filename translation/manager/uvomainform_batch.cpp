// Operations over many translation files at once: the workspace commands
// (purge, pseudo-translation build, re-creating the translated files,
// repository transfers, status changes, dictionaries) dispatched to the file
// types node by node, find in files, and the run of the updaters over every
// project and language.
#include <vector>

#include "platform/pantil/dialogs.h"
#include "platform/rtl/fileutils.h"
#include "platform/rtl/format.h"
#include "platform/rtl/scopeguard.h"
#include "translation/manager/uvoaddtorepositorydlg.h"
#include "translation/manager/uvochangestatusdlg.h"
#include "translation/manager/uvofind.h"
#include "translation/manager/uvogetfromrepositorydlg.h"
#include "translation/manager/uvomainform.h"
#include "translation/manager/uvostats.h"
#include "translation/manager/uvotiming.h"
#include "translation/manager/uvowaitcursor.h"
#include "translation/model/uvoconst.h"
#include "translation/model/uvointlutils.h"
#include "translation/model/uvointoptionprop.h"
#include "translation/model/uvonewrepositoryengine.h"
#include "translation/model/uvoutils_files.h"

namespace uvobase {

using namespace pantil;

namespace {

constexpr std::int64_t kProgressInterval = 333;

const String sRQVPurgeQuestion = u"清除所有文件吗？";
const String sRQVRecreateQuestion = u"重新创建翻译的文件？";
const String sRQVAddToRepositoryQuestion = u"将字符串添加到资源库吗？";
const String sRQVGetFromRepositoryQuestion = u"从资源库中获取字符串吗？";
const String sRQVChangeStatusQuestion = u"改变状态？";
const String sRQVDictionaryQuestion = u"建立一个字典吗？";
const String sRQVMakingDictionary = u"正在构建词典";
const String sRQVProcessingLanguage = u"  正在处理语言: %s";

// Shared by the callbacks of one dispatch or one language of a run.
Integer ProgressCounter = 0;

const TNodeInfo* InfoOf(const TTreeNode* Node) {
  return static_cast<const TNodeInfo*>(Node->Data());
}

// The translation files below Node.
Integer FileCount(const TTreeNode* Node) {
  switch (Node->Level()) {
    case 0:
    case 1: {
      Integer count = 0;
      for (Integer i = 0; i < Node->Count(); ++i) count += FileCount(Node->Item(i));
      return count;
    }
    case 2:
      return Node->Count();
    case 3:
      return 1;
    default:
      return 0;
  }
}

// The callbacks' data pointers are objects passed as untyped pointers.
Pointer AsData(TObject* Object) {
  return Object;
}

TObject* DataObject(Pointer Data) {
  return static_cast<TObject*>(Data);
}

TResStatuses StatusesOf(std::initializer_list<std::pair<hostkit::TBooleanPropField*, TResStatus>> Flags) {
  TResStatuses statuses;
  for (const auto& [field, status] : Flags)
    if (field->Value()) statuses.Include(status);
  return statuses;
}

}  // namespace

void TUVOfrmMain::ProcessListRequest(const String& Question, const String& Done, const String& Title,
                                     TListEventType EventType, Pointer Data) {
  TTreeNode* node = tvWorkspace->Selected();
  if (node == nullptr || node->Data() == nullptr) return;
  if (!BatchMode() && MessageDlg(Question, mtConfirmation, {mbYes, mbNo}, 0) != mrYes) return;
  TWaitCursor cursor(true);
  TUVOListRequestData request{AsData(&cursor), Data};
  ProgressCounter = 0;
  cursor.ProgressBar(0, FileCount(node), 0, true, true, Title, kProgressInterval);
  TStringList files;
  const TCallBackFunc callBack(this, &TUVOfrmMain::ProcessListRequestCallBackFunc);
  const auto processType = [&](const TTreeNode* TypeNode) {
    files.Clear();
    for (Integer i = 0; i < TypeNode->Count(); ++i) files.Add(InfoOf(TypeNode->Item(i))->Path);
    InfoOf(TypeNode)->TypeId->List(EventType, &files, &request, callBack);
  };
  const auto processLanguage = [&](const TTreeNode* LangNode) {
    for (Integer t = 0; t < LangNode->Count() && !cursor.Cancelled(); ++t) processType(LangNode->Item(t));
  };
  switch (node->Level()) {
    case 0:
      for (Integer l = 0; l < node->Count() && !cursor.Cancelled(); ++l) processLanguage(node->Item(l));
      break;
    case 1:
      processLanguage(node);
      break;
    case 2:
      processType(node);
      break;
    case 3:
      files.Add(InfoOf(node)->Path);
      InfoOf(node)->TypeId->List(EventType, &files, &request, callBack);
      break;
    default:
      break;
  }
  if (cursor.Cancelled()) return;
  if (Done.empty()) {
    cursor.ProgressDone(!BatchMode());
  } else {
    cursor.ProgressDone(false);
    if (!BatchMode()) MessageDlg(Done, mtInformation, {mbOK}, 0);
  }
}

bool TUVOfrmMain::ProcessListRequestCallBackFunc(const String&, Pointer Data) {
  auto* cursor = static_cast<TWaitCursor*>(DataObject(Data));
  cursor->SetProgress(++ProgressCounter);
  return !cursor->Cancelled();
}

bool TUVOfrmMain::UpdaterCallBack(const String& S, Pointer Data) {
  bool result = true;
  if (Data != nullptr) {
    TObject* object = DataObject(Data);
    if (auto* statusBar = dynamic_cast<TStatusBar*>(object)) {
      statusBar->Panels().Items(1)->SetText(S);
    } else if (auto* cursor = dynamic_cast<TWaitCursor*>(object)) {
      cursor->SetProgress(++ProgressCounter);
      result = !cursor->Cancelled();
    }
  }
  Application->ProcessMessages();
  return result;
}

bool TUVOfrmMain::LanguageFoldersApart() {
  bool apart = true;
  for (Integer p = 0; p < FBaseProjectFileList->Count(); ++p) {
    const TUVOBaseProjectFile& project = FBaseProjectFileList->GetProject(p);
    const String baseDir = project.FileName().empty() ? GetBaseDir() : ExtractFilePath(project.FileName());
    // The folders with "." and ".." resolved, as the updaters reach them.
    std::vector<String> folders;
    for (Integer l = 0; l < project.LangCount(); ++l) {
      folders.push_back(AbsoluteFileName(baseDir, project.GetLang(l).XlatPath(), u""));
      for (Integer k = 0; k < l; ++k) {
        if (!SameFileName(folders[static_cast<std::size_t>(k)], folders.back())) continue;
        ShowRQVError(Format(sRQVLanguagesShareFolder,
                            {LCIDToLangName(project.GetLang(k).LocaleID()),
                             LCIDToLangName(project.GetLang(l).LocaleID()), folders.back(), project.FileName()}));
        apart = false;
        break;
      }
    }
  }
  return apart;
}

void TUVOfrmMain::ProjectRunUpdatersExecute(TObject* Sender) {
  UpdaterCallBack(u"", AsData(sbFiles));
  FFilesAddedButNotUpdated = false;
  tvWorkspace->SetSelected(nullptr);
  ClearSearchResults();
  TStats stats;
  {
    const TScopeExit clearStatus([this] { UpdaterCallBack(u"", AsData(sbFiles)); });
    TWaitCursor cursor(true);
    if (!AllFieldsEntered(true)) return;
    SaveData();
    if (!LanguageFoldersApart()) return;
    ClearStats(stats);
    TStringList steps;
    for (Integer p = 0; p < FBaseProjectFileList->Count(); ++p) {
      const TUVOBaseProjectFile& project = FBaseProjectFileList->GetProject(p);
      steps.Add(lvProject->Items().Item(p)->Caption());
      for (Integer l = 0; l < project.LangCount(); ++l)
        steps.Add(Format(sRQVProcessingLanguage, {LCIDToLangName(project.GetLang(l).LocaleID())}));
    }
    cursor.BulletMess(steps, u"");
    Integer bullet = 0;
    cursor.SetCurrBullet(bullet);
    const TCallBackFunc callBack(this, &TUVOfrmMain::UpdaterCallBack);
    StopWatch->Start();
    for (Integer p = 0; p < FBaseProjectFileList->Count(); ++p) {
      const TUVOBaseProjectFile& project = FBaseProjectFileList->GetProject(p);
      cursor.SetCurrBullet(++bullet);
      const String baseDir = project.FileName().empty() ? GetBaseDir() : ExtractFilePath(project.FileName());
      const TUVOStringPairList& sources = project.SourceFiles();
      // The source files found on disk; one the project lists but the disk
      // lacks is reported once per run and handed to no updater.
      std::vector<String> found(static_cast<std::size_t>(sources.Count()));
      for (Integer i = 0; i < sources.Count(); ++i) {
        const String name = AbsoluteFileName(baseDir, sources.Strings(i), u"");
        if (FileExists(name)) {
          found[static_cast<std::size_t>(i)] = name;
        } else {
          ShowRQVError(Format(sRQVFileNotFound, {name}));
        }
      }
      for (Integer l = 0; l < project.LangCount(); ++l) {
        const TUVOLang& lang = project.GetLang(l);
        ProgressCounter = 0;
        ++stats.LangCount;
        const String xlatDir = AbsoluteFileName(baseDir, lang.XlatPath(), u"");
        for (Integer t = 0; t < UVOFileTypes->Count(); ++t) {
          TStringList files;
          for (Integer i = 0; i < sources.Count(); ++i) {
            Integer index = UVOFileTypes->IndexOf(sources.Get2(i));
            if (index < 0) index = UVOFileTypes->ExtIndexOf(AnsiUpperCase(ExtractFileExt(sources.Strings(i))));
            const String& name = found[static_cast<std::size_t>(i)];
            if (index == t && !name.empty()) files.Add(name);
          }
          UVOFileTypes->GetUVOFileType(t)->GetUpdater()->Execute(&files, u"", u"", baseDir, xlatDir, stats, false,
                                                                 project.BaseLang(), lang.LocaleID(), AsData(sbFiles),
                                                                 callBack);
        }
        cursor.SetCurrBullet(++bullet);
      }
    }
    StopWatch->Stop(false, u"");
    stats.ProjCount = 1;
  }
  if (!SenderIsCmdLine(Sender)) ShowStats(stats, StopWatch->GetTimeStr(0));
}

void TUVOfrmMain::ProjectRunUpdatersUpdate(TObject* Sender) {
  static_cast<TAction*>(Sender)->SetEnabled(pcProject->ActivePage() == tsProjFiles && AllFieldsEntered(false));
}

void TUVOfrmMain::WorkspacePurgeExecute(TObject*) {
  ProcessListRequest(sRQVPurgeQuestion, u"", sPurging, lePurge, nullptr);
}

void TUVOfrmMain::WorkspaceEggBuildExecute(TObject*) {
  ProcessListRequest(sRQVEggBuildQuestion, u"", sEgging, leEggBuild, nullptr);
}

void TUVOfrmMain::WorkspaceRecreateXlatExecute(TObject*) {
  ProcessListRequest(sRQVRecreateQuestion, u"", sRecreatingXlat, leRecreateXlat, nullptr);
}

void TUVOfrmMain::OptionsMakeDictionaryExecute(TObject*) {
  if (!DictionarySaveDialog->Execute()) return;
  // The file types read the dictionary's name as a string.
  String fileName = DictionarySaveDialog->FileName();
  ProcessListRequest(sRQVDictionaryQuestion, u"", sRQVMakingDictionary, leMakeDictionary, &fileName);
}

void TUVOfrmMain::WorkspaceAddToRepositoryExecute(TObject*) {
  const std::unique_ptr<TfrmUVOAddToRepositoryDlg> dialog(CreateForm<TfrmUVOAddToRepositoryDlg>(this));
  if (dialog->ShowModal() != mrOk) return;
  TUVOINTOptionProps& options = *UVOINTOptionProps;
  TUVOAddToRepositoryData data;
  data.Status = StatusesOf({{options.AddToRepositoryTranslated, rsTranslated},
                            {options.AddToRepositoryTranslated, rsAutoTranslated},
                            {options.AddToRepositoryUntranslated, rsUnTranslated},
                            {options.AddToRepositoryNewlyTranslated, rsNewlyTranslated},
                            {options.AddToRepositoryHold, rsHold},
                            {options.AddToRepositoryDoNotTranslate, rsDoNotTranslate},
                            {options.AddToRepositoryUnused, rsUnused}});
  data.IncludeContext = options.AddToRepositoryIncludeContext->Value();
  data.ValueType = options.AddToRepositoryValue->Value();
  data.Comment = options.AddToRepositoryComment->Value();
  data.CommentAction = options.AddToRepositoryCommentAction->Value();
  data.CommentString = dialog->iewCommentString->Text();
  const ComPtr<IUVORepository> repository = UVORepositoryGetRepository();
  repository->BeginUpdate();
  const TScopeExit endUpdate([&] { repository->EndUpdate(); });
  ProcessListRequest(sRQVAddToRepositoryQuestion, u"", sAddingToRepository, leAddToRepository, &data);
}

void TUVOfrmMain::WorkspaceGetFromRepositoryExecute(TObject*) {
  const std::unique_ptr<TfrmUVOGetFromRepositoryDlg> dialog(CreateForm<TfrmUVOGetFromRepositoryDlg>(this));
  if (dialog->ShowModal() != mrOk) return;
  TUVOINTOptionProps& options = *UVOINTOptionProps;
  TUVOGetFromRepositoryData data;
  data.CurrentStatus = StatusesOf({{options.GetFromRepositoryUntranslated, rsUnTranslated},
                                   {options.GetFromRepositoryTranslated, rsTranslated},
                                   {options.GetFromRepositoryAutoTranslated, rsAutoTranslated},
                                   {options.GetFromRepositoryNewlyTranslated, rsNewlyTranslated},
                                   {options.GetFromRepositoryHold, rsHold},
                                   {options.GetFromRepositoryDoNotTranslate, rsDoNotTranslate}});
  data.NewStatus = static_cast<TResStatus>(options.GetFromRepositoryNewStatus->Value());
  data.UseContext = options.GetFromRepositoryUseContext->Value();
  data.Comment = options.GetFromRepositoryComment->Value();
  data.CommentAction = options.GetFromRepositoryCommentAction->Value();
  data.CommentString = dialog->iewCommentString->Text();
  ProcessListRequest(sRQVGetFromRepositoryQuestion, u"", sGettingFromRepository, leGetFromRepository, &data);
}

void TUVOfrmMain::WorkspaceChangeStatusExecute(TObject*) {
  const std::unique_ptr<TfrmUVOChangeStatusDlg> dialog(CreateForm<TfrmUVOChangeStatusDlg>(this));
  if (dialog->ShowModal() != mrOk) return;
  TUVOINTOptionProps& options = *UVOINTOptionProps;
  TUVOChangeStatusData data;
  data.CurrentStatus = StatusesOf({{options.ChangeStatusUntranslated, rsUnTranslated},
                                   {options.ChangeStatusTranslated, rsTranslated},
                                   {options.ChangeStatusAutoTranslated, rsAutoTranslated},
                                   {options.ChangeStatusNewlyTranslated, rsNewlyTranslated},
                                   {options.ChangeStatusHold, rsHold},
                                   {options.ChangeStatusDoNotTranslate, rsDoNotTranslate}});
  data.NewStatus = static_cast<TResStatus>(options.ChangeStatusNewStatus->Value());
  // Reverting to the original text only makes sense for statuses that drop
  // the translation.
  const bool dropsTranslation =
      data.NewStatus == rsUnTranslated || data.NewStatus == rsHold || data.NewStatus == rsDoNotTranslate;
  data.Revert = dropsTranslation && options.ChangeStatusRevertToOriginal->Value();
  data.UseRepository = options.ChangeStatusUseRepository->Value();
  data.UseContext = options.ChangeStatusUseContext->Value();
  data.Comment = options.ChangeStatusComment->Value();
  data.CommentAction = options.ChangeStatusCommentAction->Value();
  data.CommentString = dialog->iewCommentString->Text();
  ProcessListRequest(sRQVChangeStatusQuestion, u"", sChangingStatus, leChangeStatus, &data);
}

void TUVOfrmMain::WorkspaceFindInFilesExecute(TObject*) {
  frmUVOSearchForm->InitSearchInFilesListBoxes();
  const TScopeExit release([] { frmUVOSearchForm->FreeListBoxes(); });
  frmUVOSearchForm->SetDockResults(this, true);
  ShowSearchDlg(TSearchTabs{stSearchInFiles}, stSearchInFiles, nullptr);
}

}  // namespace uvobase
