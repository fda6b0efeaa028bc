// Operations over many translation files at once, on the window: the
// workspace commands (purge, pseudo-translation build, re-creating the
// translated files, repository transfers, status changes, dictionaries) over
// the files below the selected node, find in files, and the run of the
// updaters over every project and language.
#include <array>
#include <vector>

#include "platform/pantil/dialogs.h"
#include "platform/rtl/fileutils.h"
#include "platform/rtl/format.h"
#include "platform/rtl/scopeguard.h"
#include "translation/manager/uvoaddtorepositorydlg.h"
#include "translation/manager/uvobatchprogressbar.h"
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

const String sRQVPurgeQuestion = u"清除所有文件吗？";
const String sRQVRecreateQuestion = u"重新创建翻译的文件？";
const String sRQVAddToRepositoryQuestion = u"将字符串添加到资源库吗？";
const String sRQVGetFromRepositoryQuestion = u"从资源库中获取字符串吗？";
const String sRQVChangeStatusQuestion = u"改变状态？";
const String sRQVDictionaryQuestion = u"建立一个字典吗？";
const String sRQVMakingDictionary = u"正在构建词典";
// The leading spaces indent a language's step under the caption of its project in the list
// UpdateSteps makes.
const String sRQVProcessingLanguage = u"  正在处理语言: %s";

// The place of a node of the tree in the workspace it shows.
TWorkspacePlace PlaceOf(const TTreeNode* Node) {
  // The walk goes from the node up to its root and writes each node's index among its siblings at
  // the slot of its level; levels below the starting node stay -1. A node with index 3 at level 2,
  // under index 0 at level 1, under root 1, gives {1, 0, 3, -1}. The array has four slots, so the
  // tree may not grow deeper than level 3 without widening it and TWorkspacePlace. A null node
  // gives -1 throughout.
  std::array<Integer, 4> indexes{-1, -1, -1, -1};
  for (; Node != nullptr; Node = Node->Parent()) indexes[static_cast<std::size_t>(Node->Level())] = Node->Index();
  return {indexes[0], indexes[1], indexes[2], indexes[3]};
}

// The update run on the window: its steps in the wait window, the file
// being updated in the files page's status bar, its errors as the window's.
class TWindowUpdateProgress : public IUpdateProgress {
 public:
  TWindowUpdateProgress(TUVOfrmMain& Window, TWaitCursor& Cursor) : FWindow(Window), FCursor(Cursor) {}
  // The answer is the same for every text, as no cancel state is kept here.
  bool Step(const String& Text) override {
    FWindow.UpdateStatusBar(Text);
    return true;
  }
  // The step is raised before it is shown, so the first call moves to bullet 1. Bullet 0 is set by
  // ProjectRunUpdatersExecute before the run starts, and the count must keep pace with the entries
  // of UpdateSteps.
  void NextStep() override { FCursor.SetCurrBullet(++FStep); }
  void Error(const String& Message) override { FWindow.ShowRQVError(Message); }

 private:
  TUVOfrmMain& FWindow;
  TWaitCursor& FCursor;
  Integer FStep = 0;
};

// Each pair ties an option to the status it stands for, and the options are read at the moment of
// the call. One option may appear in several pairs to switch several statuses together. With no
// option set the result is the empty set.
TResStatuses StatusesOf(std::initializer_list<std::pair<hostkit::TBooleanPropField*, TResStatus>> Flags) {
  TResStatuses statuses;
  for (const auto& [field, status] : Flags)
    if (field->Value()) statuses.Include(status);
  return statuses;
}

}  // namespace

void TUVOfrmMain::ProcessListRequest(const String& Question, const String& Title, TListEventType EventType,
                                     Pointer Data) {
  // Data is handed on as a bare pointer, and callers pass the address of a local variable. It is
  // valid only until this method returns, so the file types' List must not keep it.
  TTreeNode* node = tvWorkspace->Selected();
  // With no node selected, or one without data, the command ends silently, before the question is
  // asked.
  if (node == nullptr || node->Data() == nullptr) return;
  // BatchMode is tested first so that the modal question never comes up in a batch run, where it
  // counts as answered with yes.
  if (!BatchMode() && MessageDlg(Question, mtConfirmation, {mbYes, mbNo}, 0) != mrYes) return;
  // The groups are collected once and serve both the total of the progress bar and the run itself,
  // so the two agree.
  const std::vector<TWorkspaceFileGroup> groups = FilesBelow(FWorkspace, PlaceOf(node));
  TBatchProgressBar progress(Title, FileCount(groups), true, !BatchMode());
  RunListRequest(groups, EventType, Data, progress);
}

std::unique_ptr<IBatchProgress> TUVOfrmMain::StartProgress(const String& Title, Integer Total) {
  // The caller owns the progress bar, which goes when the returned pointer is let go. The flags
  // match those of ProcessListRequest: the last one is false in a batch run.
  return std::make_unique<TBatchProgressBar>(Title, Total, true, !BatchMode());
}

bool TUVOfrmMain::LanguageFoldersApart() {
  bool apart = true;
  for (Integer p = 0; p < FBaseProjectFileList->Count(); ++p) {
    const TUVOBaseProjectFile& project = FBaseProjectFileList->GetProject(p);
    // A project without a file name has no folder of its own yet, so its translation paths are
    // taken relative to the root directory entered on the page.
    const String baseDir = project.FileName().empty() ? GetBaseDir() : ExtractFilePath(project.FileName());
    // The folders with "." and ".." resolved, as the updaters reach them.
    std::vector<String> folders;
    for (Integer l = 0; l < project.LangCount(); ++l) {
      // The folder is added before the comparison, so folders.back() is language l's and the inner
      // loop looks only at the languages before it. The list is made anew for each project:
      // folders shared between two projects are not compared.
      folders.push_back(AbsoluteFileName(baseDir, project.GetLang(l).XlatPath(), u""));
      for (Integer k = 0; k < l; ++k) {
        if (!SameFileName(folders[static_cast<std::size_t>(k)], folders.back())) continue;
        ShowRQVError(Format(sRQVLanguagesShareFolder,
                            {LCIDToLangName(project.GetLang(k).LocaleID()),
                             LCIDToLangName(project.GetLang(l).LocaleID()), folders.back(), project.FileName()}));
        apart = false;
        // One error for each language is enough. With folders A, B, A the third language is
        // reported against the first; with A, A, A the second and the third are each reported
        // against the first, giving two errors and not three. The outer loops go on, so one call
        // names the clashes of every project.
        break;
      }
    }
  }
  return apart;
}

void TUVOfrmMain::UpdateSteps(TStringList& Steps) {
  for (Integer p = 0; p < FBaseProjectFileList->Count(); ++p) {
    const TUVOBaseProjectFile& project = FBaseProjectFileList->GetProject(p);
    // The caption comes from the row with the project's index, so lvProject must list the projects
    // in the order of FBaseProjectFileList. Two projects with two and one languages give five
    // steps: project, language, language, project, language, numbered 0 to 4 as the wait window's
    // bullets.
    Steps.Add(lvProject->Items().Item(p)->Caption());
    for (Integer l = 0; l < project.LangCount(); ++l)
      Steps.Add(Format(sRQVProcessingLanguage, {LCIDToLangName(project.GetLang(l).LocaleID())}));
  }
}

void TUVOfrmMain::ProjectRunUpdatersExecute(TObject* Sender) {
  UpdateStatusBar(u"");
  FFilesAddedButNotUpdated = false;
  tvWorkspace->SetSelected(nullptr);
  ClearSearchResults();
  TStats stats;
  {
    // The guard clears the status text on every way out of the block, early returns and exceptions
    // included. Being declared before the cursor, it runs after the cursor is gone.
    const TScopeExit clearStatus([this] { UpdateStatusBar(u""); });
    TWaitCursor cursor(true);
    if (!AllFieldsEntered(true)) return;
    // The page must be written back before the folders are checked and the run starts, since both
    // read the project objects and not the page's fields.
    SaveData();
    if (!LanguageFoldersApart()) return;
    ClearStats(stats);
    TStringList steps;
    // The list has to be complete before the bullets are shown, because the progress object only
    // moves an index along it.
    UpdateSteps(steps);
    cursor.BulletMess(steps, u"");
    cursor.SetCurrBullet(0);
    TWindowUpdateProgress progress(*this, cursor);
    StopWatch->Start();
    UpdateTranslations(*FBaseProjectFileList, GetBaseDir(), stats, progress);
    StopWatch->Stop(false, u"");
    stats.ProjCount = 1;
  }
  // This stands outside the block so that the wait cursor is already gone when the statistics
  // appear. A run refused by the checks above returns from the whole method and shows none.
  if (!SenderIsCmdLine(Sender)) ShowStats(stats, StopWatch->GetTimeStr(0));
}

void TUVOfrmMain::ProjectRunUpdatersUpdate(TObject* Sender) {
  // The fields are checked without messages here, unlike in ProjectRunUpdatersExecute, because
  // this only decides whether the action is enabled. Sender must be a TAction, as the cast does
  // not check it.
  static_cast<TAction*>(Sender)->SetEnabled(pcProject->ActivePage() == tsProjFiles && AllFieldsEntered(false));
}

void TUVOfrmMain::WorkspacePurgeExecute(TObject*) {
  ProcessListRequest(sRQVPurgeQuestion, sPurging, lePurge, nullptr);
}

void TUVOfrmMain::WorkspaceEggBuildExecute(TObject*) {
  ProcessListRequest(sRQVEggBuildQuestion, sEgging, leEggBuild, nullptr);
}

void TUVOfrmMain::WorkspaceRecreateXlatExecute(TObject*) {
  ProcessListRequest(sRQVRecreateQuestion, sRecreatingXlat, leRecreateXlat, nullptr);
}

void TUVOfrmMain::OptionsMakeDictionaryExecute(TObject*) {
  if (!DictionarySaveDialog->Execute()) return;
  // The file types read the dictionary's name as a string.
  String fileName = DictionarySaveDialog->FileName();
  // The pointer passed is to the String object itself, not to its characters, so the receiver of
  // leMakeDictionary must read it as a String.
  ProcessListRequest(sRQVDictionaryQuestion, sRQVMakingDictionary, leMakeDictionary, &fileName);
}

void TUVOfrmMain::WorkspaceAddToRepositoryExecute(TObject*) {
  const std::unique_ptr<TfrmUVOAddToRepositoryDlg> dialog(CreateForm<TfrmUVOAddToRepositoryDlg>(this));
  if (dialog->ShowModal() != mrOk) return;
  TUVOINTOptionProps& options = *UVOINTOptionProps;
  TUVOAddToRepositoryData data;
  // One option covers both rsTranslated and rsAutoTranslated here, while the two dialogs below
  // have an option for each. With only the translated and hold options set, the result is
  // rsTranslated, rsAutoTranslated and rsHold.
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
  // The comment's text is taken from the dialog itself, the other values from the shared options,
  // so the dialog must still exist at this point.
  data.CommentString = dialog->iewCommentString->Text();
  const ComPtr<IUVORepository> repository = UVORepositoryGetRepository();
  repository->BeginUpdate();
  // EndUpdate is paired with BeginUpdate even when the user declines the question or the run
  // throws. The guard is declared after the repository pointer, so the reference is still held
  // when it runs.
  const TScopeExit endUpdate([&] { repository->EndUpdate(); });
  ProcessListRequest(sRQVAddToRepositoryQuestion, sAddingToRepository, leAddToRepository, &data);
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
  // The option's value is cast straight to the enumeration, so the option's numbering and the
  // order of TResStatus must stay in step.
  data.NewStatus = static_cast<TResStatus>(options.GetFromRepositoryNewStatus->Value());
  data.UseContext = options.GetFromRepositoryUseContext->Value();
  data.Comment = options.GetFromRepositoryComment->Value();
  data.CommentAction = options.GetFromRepositoryCommentAction->Value();
  data.CommentString = dialog->iewCommentString->Text();
  ProcessListRequest(sRQVGetFromRepositoryQuestion, sGettingFromRepository, leGetFromRepository, &data);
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
  // The option counts only together with such a status: with revert set, a change to rsHold
  // reverts, while a change to rsTranslated leaves Revert false. The stored option is not altered.
  data.Revert = dropsTranslation && options.ChangeStatusRevertToOriginal->Value();
  data.UseRepository = options.ChangeStatusUseRepository->Value();
  data.UseContext = options.ChangeStatusUseContext->Value();
  data.Comment = options.ChangeStatusComment->Value();
  data.CommentAction = options.ChangeStatusCommentAction->Value();
  data.CommentString = dialog->iewCommentString->Text();
  ProcessListRequest(sRQVChangeStatusQuestion, sChangingStatus, leChangeStatus, &data);
}

void TUVOfrmMain::WorkspaceFindInFilesExecute(TObject*) {
  frmUVOSearchForm->InitSearchInFilesListBoxes();
  // The lists made by InitSearchInFilesListBoxes are released when ShowSearchDlg returns or
  // throws, so nothing may use them after that.
  const TScopeExit release([] { frmUVOSearchForm->FreeListBoxes(); });
  frmUVOSearchForm->SetDockResults(this, true);
  ShowSearchDlg(TSearchTabs{stSearchInFiles}, stSearchInFiles, nullptr);
}

}  // namespace uvobase
