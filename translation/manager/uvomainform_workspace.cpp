// The change between the project page and the workspace page, and the
// workspace tree: projects, their languages, file types and translation
// files with their counts and icons, the forms shown for its nodes, and the
// commands of the tree.
#include <sys/stat.h>

#include <cstdint>
#include <optional>
#include <set>
#include <utility>

#include "platform/rtl/fileutils.h"
#include "platform/rtl/format.h"
#include "platform/rtl/scopeguard.h"
#include "platform/rtl/sysutils.h"
#include "platform/rtl/tempfolder.h"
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

// A file on disk by its device and node: another spelling of its name, or
// a link to it, is the same file.
using TFileIdentity = std::pair<std::uintmax_t, std::uintmax_t>;
std::optional<TFileIdentity> IdentityOf(const String& Name) {
  struct stat info {};
  if (::stat(StringToUtf8(Name).c_str(), &info) != 0) return std::nullopt;
  return TFileIdentity{info.st_dev, info.st_ino};
}
constexpr std::int64_t kProgressInterval = 333;

bool IsPlaceholder(const TTreeNode* Node) {
  return Node != nullptr && Node->Text() == sRQVNoFilesToShow;
}

TNodeInfo* InfoOf(const TTreeNode* Node) {
  return static_cast<TNodeInfo*>(Node->Data());
}

bool Marked(const TNodeInfo& Info) {
  return Info.UnXCount != 0 && UVOColorSchemes && UVOColorSchemes->UseColors();
}

void SetImage(TTreeNode* Node, Integer Index) {
  Node->SetImageIndex(Index);
  Node->SetSelectedIndex(Index);
}

}  // namespace

// What one build of the tree keeps while it runs.
struct TUVOfrmMain::TTreeBuild {
  TWaitCursor* Cursor = nullptr;
  Integer Progress = 0;
  TStringList BadStats;
};

void TUVOfrmMain::pcExternalTMChanging(TObject*, bool& AllowChange) {
  if (pcExternalTM->ActivePage() == tsEnv) {
    if (ebRootPath->Text().empty()) {
      ShowError(sRQVNoRootDir);
      AllowChange = false;
      pcProject->SetActivePage(tsProjLang);
      if (ebRootPath->CanFocus()) ebRootPath->SetFocus();
      return;
    }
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
  FormCloseQuery(nullptr, AllowChange);
}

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
  for (Integer i = 0; i < pnlWorkspace->ControlCount(); ++i) {
    auto* form = dynamic_cast<TForm*>(pnlWorkspace->Controls(i));
    if (form != nullptr && form->OnHide) form->OnHide(this);
  }
}

void TUVOfrmMain::BuildTree() {
  Integer total = 0;
  for (Integer p = 0; p < FBaseProjectFileList->Count(); ++p) {
    const TUVOBaseProjectFile& project = FBaseProjectFileList->GetProject(p);
    total += project.SourceFiles().Count() * project.LangCount();
  }
  TWaitCursor cursor(total > kProgressThreshold);
  cursor.ProgressBar(0, total, 0, true, true, sRQVProcessing, kProgressInterval);
  TTreeBuild build;
  build.Cursor = &cursor;
  const auto finish = [&] {
    if (build.BadStats.Count() > 0) {
      const String name = PrivateTempDir() + sRQVBadStatsFile;
      UVORemoveTempFile(name, true);
      WriteNewFile(name, StringToUtf8(build.BadStats.Text()));
      UVOAddTempFile(name);
      ShowRQVError(Format(sRQVSavedFile, {name, build.BadStats.Text()}));
    }
    cursor.ProgressDone(false);
    Delay(10);
  };
  try {
    tvWorkspace->Items().BeginUpdate();
    tvWorkspace->Items().Clear();
    for (Integer p = 0; p < FBaseProjectFileList->Count() && !cursor.Cancelled(); ++p) {
      const TUVOBaseProjectFile& project = FBaseProjectFileList->GetProject(p);
      TTreeNode* projectNode =
          tvWorkspace->Items().AddChildObject(nullptr, lvProject->Items().Item(p)->Caption(), new TNodeInfo);
      for (Integer l = 0; l < project.LangCount() && !cursor.Cancelled(); ++l) {
        TTreeNode* langNode = tvWorkspace->Items().AddChildObject(
            projectNode, LCIDToLangName(project.GetLang(l).LocaleID()), new TNodeInfo);
        for (Integer t = 0; t < UVOFileTypes->Count() && !cursor.Cancelled(); ++t)
          AddTypeFiles(build, project, project.GetLang(l), UVOFileTypes->GetUVOFileType(t), langNode);
      }
    }
    tvWorkspace->AlphaSort(true);
    tvWorkspace->Items().EndUpdate();
  } catch (...) {
    tvWorkspace->Items().EndUpdate();
    finish();
    throw;
  }
  if (TTreeNode* first = tvWorkspace->Items().GetFirstNode()) {
    tvWorkspace->SetSelected(first);
  } else {
    SetImage(tvWorkspace->Items().AddChild(nullptr, sRQVNoFilesToShow), 1);
  }
  finish();
}

void TUVOfrmMain::AddTypeFiles(TTreeBuild& Build, const TUVOBaseProjectFile& Project, const TUVOLang& Lang,
                               const ComPtr<IUVOFileType>& Type, TTreeNode* LangNode) {
  TTreeNode* typeNode = nullptr;
  const TUVOStringPairList& files = Project.SourceFiles();
  const String baseDir = Project.FileName().empty() ? GetBaseDir() : ExtractFilePath(Project.FileName());
  const String xlatDir = AbsoluteFileName(baseDir, Lang.XlatPath(), u"");
  std::set<TFileIdentity> sources;
  for (Integer i = 0; i < files.Count(); ++i)
    if (const auto identity = IdentityOf(AbsoluteFileName(baseDir, files.Strings(i), u""))) sources.insert(*identity);
  for (Integer i = 0; i < files.Count(); ++i) {
    if (Type->GetExts()->IndexOf(AnsiUpperCase(ExtractFileExt(files.Strings(i)))) < 0) continue;
    if (typeNode == nullptr) {
      auto* info = new TNodeInfo;
      info->TypeId = Type;
      typeNode = tvWorkspace->Items().AddChildObject(LangNode, Type->GetDesc(), info);
      SetImage(typeNode, Type->GetKindBitmap(0)->Index);
    }
    const String source = AbsoluteFileName(baseDir, files.Strings(i), u"");
    const String path = Type->GetUpdater()->GetXlatFileName(source, xlatDir, baseDir, nullptr);
    Build.Cursor->SetProgress(++Build.Progress);
    if (Build.Cursor->Cancelled()) break;
    // Whatever its notes record as their original, a translation file that
    // is one of the project's sources is never listed, so no command of the
    // workspace writes over it.
    if (const auto identity = IdentityOf(path); identity && sources.contains(*identity)) {
      ShowRQVError(Format(sRQVXlatIsSource, {LCIDToLangName(Lang.LocaleID()), path}));
      continue;
    }
    TFileStats stats;
    try {
      stats = Type->GetStats(path, true);
    } catch (const Exception&) {
      // A translation file not made yet has nothing to show: the next run
      // of the updaters makes it. One that is there but cannot be read
      // counts as unknown, and the tree goes on with the others.
      if (!FileExists(path)) continue;
      stats.Translated = -1;
      stats.UnTranslated = -1;
    }
    if (UVOINTOptionProps->HideEmptyItems->Value() && stats.Translated == 0 && stats.UnTranslated == 0) continue;
    auto* info = new TNodeInfo;
    info->Path = path;
    info->TypeId = Type;
    if (stats.Translated == -1) {
      info->XCount = -1;
      info->UnXCount = -1;
      Build.BadStats.Add(path);
      UVOAssert(Format(sRQVNoFileStats, {path}), false);
    } else {
      info->XCount = stats.Translated;
      info->UnXCount = stats.UnTranslated;
    }
    tvWorkspace->Items().AddChildObject(typeNode, ChangeFileExt(ExtractFileName(path), u""), info);
    if (info->XCount == -1) continue;
    for (TTreeNode* node = typeNode; node != nullptr; node = node->Parent()) {
      InfoOf(node)->XCount += info->XCount;
      InfoOf(node)->UnXCount += info->UnXCount;
    }
  }
  UpdateTreeViewImages(this);
  Build.Cursor->SetProgress(Build.Progress);
}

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

void TUVOfrmMain::tvWorkspaceChange(TObject*, TTreeNode* Node) {
  if (Node == nullptr || IsPlaceholder(Node)) return;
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
  if (AllowChange && !IsPlaceholder(selected)) SetIconAndParents(selected);
}

void TUVOfrmMain::tvWorkspaceDeletion(TObject*, TTreeNode* Node) {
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
  tvWorkspace->SetSelected(nullptr);
  if (tvWorkspace->Selected() == nullptr) pcExternalTMChange(nullptr);
}

void TUVOfrmMain::RefreshDisplay() {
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
  WorkspaceFindInFilesItem->SetVisible(node != nullptr && !IsPlaceholder(node) && node->Level() != 3);
}

void TUVOfrmMain::pnlWorkspaceResize(TObject* Sender) {
  for (Integer i = 0; i < UVOFileTypes->Count(); ++i) UVOFileTypes->GetUVOFileType(i)->ChangeSize(Sender);
  if (frmUVOProjectStatus != nullptr) frmUVOProjectStatus->ChangeSize();
  if (frmUVOExplorer != nullptr) frmUVOExplorer->ChangeSize();
}

void TUVOfrmMain::ClearSearchResults() {
  if (frmUVOSearchResults == nullptr) return;
  frmUVOSearchResults->RequestToClear(true);
  if (frmUVOSearchResults->Docked()) frmUVOSearchResults->Close();
}

}  // namespace uvobase
