// The change between the project page and the workspace page, and the
// workspace tree: projects, their languages, file types and translation
// files with their counts and icons, the forms shown for its nodes, and the
// commands of the tree.
#include <vector>

#include "platform/rtl/fileutils.h"
#include "platform/rtl/format.h"
#include "platform/rtl/scopeguard.h"
#include "platform/rtl/sysutils.h"
#include "platform/rtl/tempfolder.h"
#include "translation/manager/uvobatchprogressbar.h"
#include "translation/manager/uvocolors.h"
#include "translation/manager/uvoexplorer.h"
#include "translation/manager/uvomainform.h"
#include "translation/manager/uvoprojectstatusform.h"
#include "translation/manager/uvosearchresults.h"
#include "translation/manager/uvotranslatorform.h"
#include "translation/manager/uvowaitcursor.h"
#include "translation/model/uvointlutils.h"
#include "translation/model/uvointoptionprop.h"
#include "translation/model/uvoutils_files.h"

namespace uvobase {

using namespace pantil;

namespace {

// More (file, language) pairs than this show the progress window.
constexpr Integer kProgressThreshold = 50;

// The row shown for an empty tree is known by its text alone. It carries no TNodeInfo, so code
// that reads the info of a node has to rule it out or test for null.
bool IsPlaceholder(const TTreeNode* Node) {
  return Node != nullptr && Node->Text() == sRQVNoFilesToShow;
}

// Each node made by ShowTree owns its TNodeInfo, which tvWorkspaceDeletion frees. The result is
// null for the placeholder.
TNodeInfo* InfoOf(const TTreeNode* Node) {
  return static_cast<TNodeInfo*>(Node->Data());
}

bool Marked(const TNodeInfo& Info) {
  return Info.UnXCount != 0 && UVOColorSchemes && UVOColorSchemes->UseColors();
}

// Both indexes are set so that a node keeps its icon while it is selected.
void SetImage(TTreeNode* Node, Integer Index) {
  Node->SetImageIndex(Index);
  Node->SetSelectedIndex(Index);
}

}  // namespace

// Decides whether the page may be left. The project page needs a root directory and a ticked
// language, and the focus goes to the control that lacks its value.
void TUVOfrmMain::pcExternalTMChanging(TObject*, bool& AllowChange) {
  if (pcExternalTM->ActivePage() == tsEnv) {
    if (ebRootPath->Text().empty()) {
      ShowError(sRQVNoRootDir);
      AllowChange = false;
      pcProject->SetActivePage(tsProjLang);
      if (ebRootPath->CanFocus()) ebRootPath->SetFocus();
      return;
    }
    // A language list without rows passes, as there is nothing to tick.
    bool checked = lvEnv->Items().Count() == 0;
    for (Integer i = 0; i < lvEnv->Items().Count() && !checked; ++i) checked = lvEnv->Items().Item(i)->Checked();
    if (!checked) {
      ShowError(sRQVNoLanguage);
      AllowChange = false;
      if (lvEnv->CanFocus()) lvEnv->SetFocus();
      return;
    }
    ebRootPath->SetText(AbsoluteFileName(GetCurrentDir(), GetBaseDir(), u""));
  }
  // The null Sender makes FormCloseQuery ask the editors but skip the question about saving the
  // project, which stays open here.
  FormCloseQuery(nullptr, AllowChange);
}

// Runs after a page change, and is also called directly to rebuild the tree. The order matters:
// the open cell editor is committed to its row, SaveData takes the rows into the project, and
// BuildTree reads the project.
void TUVOfrmMain::pcExternalTMChange(TObject*) {
  CommitInplaceEditor();
  SaveData();
  if (pcExternalTM->ActivePage() == tsWorkspace && FFilesAddedButNotUpdated && lvFiles->Items().Count() > 0)
    ProjectRunUpdatersExecute(this);
  if (pcProject->ActivePage() == tsProjFiles) AddFilesToProjectDialog->SetInitialDir(GetBaseDir());
  if (pcExternalTM->ActivePage() == tsWorkspace) {
    BuildTree();
    return;
  }
  // On the way back to the project page the forms in the workspace panel get their OnHide, though
  // they themselves are not hidden here.
  for (Integer i = 0; i < pnlWorkspace->ControlCount(); ++i) {
    auto* form = dynamic_cast<TForm*>(pnlWorkspace->Controls(i));
    if (form != nullptr && form->OnHide) form->OnHide(this);
  }
}

// Rebuilds the workspace from the projects and shows it. Unreadable files don't stop the build;
// they are gathered in FWorkspace and reported at the end.
void TUVOfrmMain::BuildTree() {
  const Integer total = WorkspaceSteps(*FBaseProjectFileList);
  TBatchProgressBar progress(sRQVProcessing, total, total > kProgressThreshold, false);
  std::vector<String> names;
  // Captions are read by project index, so lvProject must have a row for each project, in the same
  // order.
  for (Integer p = 0; p < FBaseProjectFileList->Count(); ++p) names.push_back(lvProject->Items().Item(p)->Caption());
  // Runs on success and on failure, to close the progress window and report the files that
  // couldn't be read. If BuildWorkspace itself throws, FWorkspace is still empty from
  // ClearWorkspace and there is nothing to report.
  const auto finish = [&] {
    if (!FWorkspace.Unreadable.empty()) {
      TStringList unreadable;
      for (const String& file : FWorkspace.Unreadable) unreadable.Add(file);
      const String name = PrivateTempDir() + sRQVBadStatsFile;
      UVORemoveTempFile(name, true);
      WriteNewFile(name, StringToUtf8(unreadable.Text()));
      UVOAddTempFile(name);
      ShowRQVError(Format(sRQVSavedFile, {name, unreadable.Text()}));
    }
    progress.Finished();
    Delay(10);
  };
  try {
    tvWorkspace->Items().BeginUpdate();
    ClearWorkspace();
    FWorkspace = BuildWorkspace({*FBaseProjectFileList, names, GetBaseDir()}, progress,
                                [this](const String& Message) { ShowRQVError(Message); });
    ShowTree();
    tvWorkspace->Items().EndUpdate();
  } catch (...) {
    // Pairs with BeginUpdate; without it the tree would stay frozen after an exception.
    tvWorkspace->Items().EndUpdate();
    finish();
    throw;
  }
  // Selecting the first node brings up its form through tvWorkspaceChange, so it waits until the
  // tree is complete and its update has ended.
  if (TTreeNode* first = tvWorkspace->Items().GetFirstNode()) {
    tvWorkspace->SetSelected(first);
  } else {
    SetImage(tvWorkspace->Items().AddChild(nullptr, sRQVNoFilesToShow), 1);
  }
  finish();
}

void TUVOfrmMain::ClearWorkspace() {
  tvWorkspace->Items().Clear();
  FWorkspace = {};
}

// Makes the nodes from FWorkspace: projects at level 0, languages at 1, file types at 2 and files
// at 3. Other methods here choose what to do by these levels.
void TUVOfrmMain::ShowTree() {
  TTreeNodes& nodes = tvWorkspace->Items();
  for (const TWorkspaceProject& project : FWorkspace.Projects) {
    TTreeNode* projectNode = nodes.AddChildObject(nullptr, project.Name, new TNodeInfo);
    for (const TWorkspaceLanguage& language : project.Languages) {
      TTreeNode* langNode = nodes.AddChildObject(projectNode, language.Name, new TNodeInfo);
      for (const TWorkspaceFileType& type : language.Types) {
        TTreeNode* typeNode = nodes.AddChildObject(langNode, type.Type->GetDesc(), new TNodeInfo{false, u"", type.Type});
        SetImage(typeNode, type.Type->GetKindBitmap(0)->Index);
        for (const TWorkspaceFile& file : type.Files) {
          nodes.AddChildObject(typeNode, WorkspaceFileName(file.Path),
                               new TNodeInfo{false, file.Path, type.Type, file.XCount, file.UnXCount});
          // A count of -1 is no number to add up: the file keeps its node but is left out of the
          // sums.
          if (file.XCount == -1) continue;
          // Adds the file to its type, language and project. Two files with XCount 10 and 5 and
          // UnXCount 2 and 0 give 15 and 2 on each of the three.
          for (TTreeNode* node = typeNode; node != nullptr; node = node->Parent()) {
            InfoOf(node)->XCount += file.XCount;
            InfoOf(node)->UnXCount += file.UnXCount;
          }
        }
      }
    }
  }
  // The icons depend on the sums, so they are set after the last file has been added.
  UpdateTreeViewImages(this);
}

// Picks the plain or the marked icon from the node's counts. Project nodes keep the icon they
// have, and the placeholder, which has no info, is skipped.
void TUVOfrmMain::SetOneIcon(TTreeNode* Node) {
  const TNodeInfo* info = InfoOf(Node);
  if (info == nullptr) return;
  const Integer variant = Marked(*info) ? 1 : 0;
  switch (Node->Level()) {
    case 1:
      SetImage(Node, UVOFileTypes->GlobeBitmap(variant)->Index);
      break;
    case 2:
      SetImage(Node, info->TypeId->GetKindBitmap(variant)->Index);
      break;
    case 3:
      SetImage(Node, info->TypeId->GetFileBitmap(variant)->Index);
      break;
    default:
      break;
  }
}

void TUVOfrmMain::SetIconAndParents(TTreeNode* Node) {
  for (; Node != nullptr; Node = Node->Parent()) SetOneIcon(Node);
}

void TUVOfrmMain::UpdateTreeViewImages(TObject*) {
  tvWorkspace->Items().BeginUpdate();
  for (TTreeNode* node = tvWorkspace->Items().GetFirstNode(); node != nullptr; node = node->GetNext()) SetOneIcon(node);
  tvWorkspace->Items().EndUpdate();
}

// Shows the form for the selected node: the status form for projects and languages, the explorer
// for a file type, and the type's own editor for a file.
void TUVOfrmMain::tvWorkspaceChange(TObject*, TTreeNode* Node) {
  if (Node == nullptr || IsPlaceholder(Node)) return;
  // While the form loads, tvWorkspaceChanging refuses another selection, so a click handled
  // meanwhile can't start a second load.
  FTreeBusy = true;
  // A file that fails to open must not leave the tree refusing every change.
  const TScopeExit notBusy([this] { FTreeBusy = false; });
  const TWaitCursor cursor(false);
  const TNodeInfo* info = InfoOf(Node);
  switch (Node->Level()) {
    case 0:
    case 1:
      frmUVOProjectStatus->LoadListView(Node, FRefresh);
      ShowThisForm(frmUVOProjectStatus);
      break;
    case 2:
      frmUVOExplorer->LoadListView(Node, false);
      ShowThisForm(frmUVOExplorer);
      break;
    default: {
      TForm* form = info->TypeId->GetForm();
      // Going from one file to another with the same editor leaves the form in place and just
      // loads the new path.
      if (form != FCurrForm) {
        ShowThisForm(nullptr);
        FCurrForm = form;
        for (Integer i = 0; i < UVOFileTypes->Count(); ++i)
          if (TUVOTranslatorForm* f = UVOFileTypes->GetUVOFileType(i)->GetForm()) f->SetVisible(f == FCurrForm);
      }
      info->TypeId->Edit(info->Path);
      break;
    }
  }
}

// Refuses the change while a node is still loading, or when a visible editor says no. The editors
// get the node being left as Sender, and the first refusal ends the questions.
void TUVOfrmMain::tvWorkspaceChanging(TObject*, TTreeNode*, bool& AllowChange) {
  if (FTreeBusy) {
    AllowChange = false;
    return;
  }
  TTreeNode* selected = tvWorkspace->Selected();
  if (selected == nullptr) return;
  for (Integer i = 0; i < UVOFileTypes->Count() && AllowChange; ++i) {
    TUVOTranslatorForm* form = UVOFileTypes->GetUVOFileType(i)->GetForm();
    if (form != nullptr && form->Visible() && form->OnCloseQuery) form->OnCloseQuery(selected, AllowChange);
  }
  // The marks of the node being left and of its parents are drawn again from the counts as they
  // now stand.
  if (AllowChange && !IsPlaceholder(selected)) SetIconAndParents(selected);
}

void TUVOfrmMain::tvWorkspaceDeletion(TObject*, TTreeNode* Node) {
  // The info belongs to the node and goes with it. For the placeholder the pointer is null, which
  // delete accepts.
  delete InfoOf(Node);
  Node->SetData(nullptr);
}

void TUVOfrmMain::WorkspaceExpandOneLevelExecute(TObject*) {
  if (TTreeNode* node = tvWorkspace->Selected()) node->Expand(false);
}

void TUVOfrmMain::WorkspaceExpandAllLevelsExecute(TObject*) {
  if (TTreeNode* node = tvWorkspace->Selected()) node->Expand(true);
}

void TUVOfrmMain::WorkspaceCollapseExecute(TObject*) {
  if (TTreeNode* node = tvWorkspace->Selected()) node->Collapse(true);
}

void TUVOfrmMain::WorkspaceRefreshExecute(TObject*) {
  // Dropping the selection makes the editor ask about its changes. If the user cancels, the node
  // is still selected and the tree is not rebuilt.
  tvWorkspace->SetSelected(nullptr);
  if (tvWorkspace->Selected() == nullptr) pcExternalTMChange(nullptr);
}

void TUVOfrmMain::RefreshDisplay() {
  // BuildTree selects the first node, and tvWorkspaceChange passes this flag on to the status form
  // during that selection.
  FRefresh = true;
  WorkspaceRefreshExecute(this);
  FRefresh = false;
}

void TUVOfrmMain::WorkspaceRefreshUpdate(TObject* Sender) {
  const TTreeNode* node = tvWorkspace->Selected();
  static_cast<TAction*>(Sender)->SetEnabled(node != nullptr && !IsPlaceholder(node));
}

void TUVOfrmMain::popWorkspacePopup(TObject*) {
  const TTreeNode* node = tvWorkspace->Selected();
  // Offered for projects, languages and file types, but not for a single file, which is level 3.
  WorkspaceFindInFilesItem->SetVisible(node != nullptr && !IsPlaceholder(node) && node->Level() != 3);
}

void TUVOfrmMain::pnlWorkspaceResize(TObject* Sender) {
  for (Integer i = 0; i < UVOFileTypes->Count(); ++i) UVOFileTypes->GetUVOFileType(i)->ChangeSize(Sender);
  if (frmUVOProjectStatus != nullptr) frmUVOProjectStatus->ChangeSize();
  if (frmUVOExplorer != nullptr) frmUVOExplorer->ChangeSize();
}

// Can be called before the results form exists. A docked form is closed as well as cleared, while
// a floating one stays open.
void TUVOfrmMain::ClearSearchResults() {
  if (frmUVOSearchResults == nullptr) return;
  frmUVOSearchResults->RequestToClear(true);
  if (frmUVOSearchResults->Docked()) frmUVOSearchResults->Close();
}

}  // namespace uvobase
