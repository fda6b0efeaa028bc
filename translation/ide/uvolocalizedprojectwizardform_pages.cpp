// The wizard's pages: the projects collected from the host's group, moving
// between pages and the checks made on leaving one, the list views filled
// from the current project and read back into the selected projects, the
// buttons of the project and extra-file pages, and the finish summary.
#include <algorithm>

#include "platform/hostkit/core/hostpaths.h"
#include "platform/pantil/filectrl.h"
#include "platform/rtl/fileutils.h"
#include "platform/rtl/format.h"
#include "platform/rtl/sysutils.h"
#include "platform/win/syssettings.h"
#include "translation/ide/uvolocalizedprojectwizardform.h"
#include "translation/ide/uvolocalizedprojectwizardform_texts.h"
#include "translation/ide/uvoopts.h"
#include "translation/ide/uvoproject.h"
#include "translation/model/uvointlutils.h"

namespace uvohost {

using namespace pantil;

namespace {

// Projects of any other type are left out of the wizard when the group is collected.
bool IsProjectKind(TProjectType Type) {
  return Type == ptNormal || Type == ptPackage;
}

// The same file name in the folder above the file's own.
String ParentTwin(const String& FileName) {
  // The trailing delimiter has to go before the second ExtractFilePath, which would otherwise
  // return the same folder again. C:\App\FRA\App.prj gives C:\App\App.prj.
  return ExtractFilePath(ExcludeTrailingPathDelimiter(ExtractFilePath(FileName))) + ExtractFileName(FileName);
}

// Matches without regard to case and returns the first hit, or -1 when no language has the name.
Integer IndexOfLangName(const TObjectList& List, const String& Name) {
  for (Integer i = 0; i < List.Count(); ++i)
    if (AnsiSameText(LangAt(List, i).FName, Name)) return i;
  return -1;
}

bool AnyLangSelected(const TProj& AProj) {
  for (Integer i = 0; i < AProj.FLangList.Count(); ++i)
    if (LangAt(AProj.FLangList, i).FSelected) return true;
  return false;
}

// The old selection is cleared because GetDataFromUI writes the view into every selected project;
// a row left selected would take over another project's data.
void SelectOnly(THintListBox& List, Integer Row) {
  List.SetItemIndex(Row);
  List.ClearSelection();
  List.SetSelected(Row, true);
}

}  // namespace

// An empty path, one that starts with a delimiter and one with a drive come back unchanged. Others
// are joined to the base: C:\App and FRA give C:\App\FRA.
String FullPath(const String& BaseDir, const String& Path) {
  if (Path.empty() || IsPathDelimiter(Path, 1) || !ExtractFileDrive(Path).empty()) return Path;
  return IncludeTrailingPathDelimiter(BaseDir) + Path;
}

// --- Showing the dialog ---

void TfrmLocalizedProjectWizard::FormShow(TObject*) {
  lvLanguages->Items().Clear();
  FProjList.Clear();
  FObsoleteM7Proj.Clear();
  CollectProjects();
  // The index must be zero before the call below. A null Sender is neither button, so the
  // direction is mdNone and the page at the current index is shown without moving or checking.
  FCurrPageIndex = 0;
  NextPrevClick(nullptr);
  RefreshButtons();
  // The timer starts in the remove and set-active modes when the page just shown has no project
  // list, or an empty one.
  Timer1->SetTag(0);
  if ((FResDLLMode == rdmRemoveLang || FResDLLMode == rdmSetActiveLang) &&
      (FHintListBox == nullptr || FHintListBox->Items().Count() == 0))
    Timer1->SetEnabled(true);
}

// An old-style language project is a copy of its source project's file in
// a folder below it; only those whose source project is in the group too
// are dropped from the group, every other project is offered.
void TfrmLocalizedProjectWizard::CollectProjects() {
  // Works in two passes: the whole group is gathered first, so that a language project is
  // recognised even when its source project comes later in the group.
  ComPtr<hostkit::IWQEProjectGroup> group;
  if (!GetWQEProjectGroup(group)) return;
  struct TEntry {
    String FileName;
    Integer Index;
  };
  std::vector<TEntry> projects;
  for (Integer i = 0; i < group->GetProjectCount(); ++i) {
    ComPtr<hostkit::ICustomProject> project;
    if (!Supports(group->GetProject(i), &project)) continue;
    const String fileName = project->GetFileName();
    // The index kept is the position in the host's group, which differs from the position in this
    // vector once a project has been skipped.
    if (IsProjectKind(GetProjectType(fileName))) projects.push_back({fileName, i});
  }
  const auto inGroup = [&](const String& FileName) {
    return std::any_of(projects.begin(), projects.end(),
                       [&](const TEntry& Entry) { return SameFileName(Entry.FileName, FileName); });
  };
  for (const TEntry& entry : projects) {
    const String twin = ParentTwin(entry.FileName);
    // All three tests must hold: the twin is a different file, it exists on disk, and it is in the
    // group. With C:\App\App.prj and C:\App\FRA\App.prj both in the group, the second is set aside
    // as a language project; without the first it is offered like any other.
    if (!SameFileName(twin, entry.FileName) && FileExists(hostkit::MapHostPath(twin)) && inGroup(twin)) {
      // The object slot carries the group index as a number, not a pointer, and must not be
      // dereferenced.
      FObsoleteM7Proj.AddObject(entry.FileName, reinterpret_cast<TObject*>(static_cast<std::intptr_t>(entry.Index)));
    } else {
      GetLangsForProject(*AddToProjList(entry.FileName, ExtractFileDir(entry.FileName), 0, true, false));
    }
  }
}

// Loads the stored languages twice. FOrigLangList keeps them as stored, for leaving out existing
// languages and for reporting dropped ones; FLangList is the working copy that the pages change. A
// project without options keeps what AddToProjList gave it.
void TfrmLocalizedProjectWizard::GetLangsForProject(TProj& AProj) {
  TUVOOptions* options = UVOOptionsList ? UVOOptionsList->GetUVOOptions(AProj.FName) : nullptr;
  if (options == nullptr) return;
  const String baseDir = options->GetBaseDir();
  // Has to precede the loop, which completes relative language paths from this folder.
  if (!baseDir.empty()) AProj.FBaseDir = baseDir;
  const bool noLanguage = options->GetLangCount() == 0;
  for (Integer i = 0; i < options->GetLangCount(); ++i) {
    const uvobase::TUVOLangRec rec = options->GetLang(i);
    AProj.FOrigLangList.Add(new TLang(rec));
    auto* lang = new TLang(rec);
    lang->FPath = FullPath(AProj.FBaseDir, lang->FPath);
    AProj.FLangList.Add(lang);
  }
  SortLangList(AProj.FLangList);
  for (Integer i = 0; i < options->GetMiscFileCount(); ++i)
    AProj.FMiscFilesList.Add(new TMiscFile(options->GetMiscFile(i)));
  // A stored language of 0 means none was set, and the thread's locale stands in for it.
  AProj.FBaseLang = options->GetProjLang() != 0 ? options->GetProjLang() : win::GetThreadLocale();
  // With nothing to remove, the project starts out disabled, and the list pages leave it out.
  if (FResDLLMode == rdmRemoveLang && noLanguage) AProj.FEnabled = false;
  if (FResDLLMode == rdmSetActiveLang) {
    // Only the active project stays enabled in this mode.
    if (uvobase::UVOCompareFileName(AProj.FName, ActiveProjectName()) != 0) AProj.FEnabled = false;
    // Choosing it activates the base language.
    auto* base = new TLang;
    base->FName = u"<" + uvobase::LCIDToLangName(AProj.FBaseLang) + u">";
    // Inserted after the sort, so it stays first. The angle brackets keep its name distinct from
    // the same language in the list, which matters because the selection is read back by name.
    AProj.FLangList.Insert(0, base);
  }
  // The working list starts empty so that it holds only additions. The existing languages remain
  // in FOrigLangList, where ShowLanguages finds the ones to leave out.
  if (FResDLLMode == rdmAddLang) AProj.FLangList.Clear();
}

// --- Moving between pages ---

TWizPage TfrmLocalizedProjectWizard::FirstPage() const {
  return FWizPages.empty() ? pgDone : FWizPages.front();
}

// Moves FCurrPageIndex as well as returning the page, so it must be called once per move. An index
// outside the list gives pgNoChange, which ShowPage ignores.
TWizPage TfrmLocalizedProjectWizard::NextPage(TMoveDirection Direction) {
  const auto pageAt = [this](Integer Index) {
    return Index >= 0 && Index < static_cast<Integer>(FWizPages.size()) ? FWizPages[static_cast<std::size_t>(Index)]
                                                                        : pgNoChange;
  };
  switch (Direction) {
    case mdPrevious:
      if (FCurrPage == FirstPage()) return pgNoChange;
      return pageAt(--FCurrPageIndex);
    case mdNext:
      if (FCurrPage == pgDone) return pgNoChange;
      return pageAt(++FCurrPageIndex);
    case mdNone:
      break;
  }
  return pageAt(FCurrPageIndex);
}

void TfrmLocalizedProjectWizard::NextPrevClick(TObject* Sender) {
  if (FUVOComboBox != nullptr) {
    // Read before ComboBoxExit, which ends the edit in progress, so that the test below still sees
    // the kind of box that was open. For a language or file type box the click ends there and the
    // page stays.
    const TUVOComboBoxType kind = FUVOComboBoxType;
    FForceIt = true;
    ComboBoxExit(this);
    FForceIt = false;
    if (kind == cbtLang || kind == cbtFileType) return;
  }
  const TMoveDirection direction = Sender == PrevButton ? mdPrevious : Sender == NextButton ? mdNext : mdNone;
  // The page being left is checked and its data stored while FCurrPage and the index still point
  // to it. A refusal leaves both as they were.
  if (direction != mdNone && !OkToChange(direction)) return;
  ShowPage(NextPage(direction));
  RefreshButtons();
}

void TfrmLocalizedProjectWizard::ShowPage(TWizPage Page) {
  // Indexed by page, so the order must follow TWizPage. The value is the tag that picks the page's
  // project list and list view, and must agree with the tags used in OkToChange; -1 marks pages
  // that do not go through FillListPage.
  static constexpr Integer kTags[] = {-1, -1, 5, 4, 1, 2, 6, 3, -1, -1, -1};
  switch (Page) {
    case pgNoChange:
      return;
    case pgDone:
      // The page control is not switched here: setting the modal result ends the dialog.
      FHintListBox = nullptr;
      FCurrPage = pgDone;
      SetModalResult(mrOk);
      return;
    case pgSelectProjects:
      FHintListBox = nullptr;
      // Filled on the first visit only, so that ticks and root folders changed by the user survive
      // moving away and back.
      if (FFirstTimeSelecLang) {
        FFirstTimeSelecLang = false;
        FillProjectsPage();
      }
      break;
    case pgFinish: {
      FHintListBox = nullptr;
      // Removing languages hides both options and leaves them unticked. The ticks are set anew on
      // each visit to this page.
      const bool options = FResDLLMode != rdmRemoveLang;
      cbStats->SetVisible(options);
      cbSkipNotFoundMQCs->SetVisible(options);
      cbStats->SetChecked(options);
      cbSkipNotFoundMQCs->SetChecked(false);
      BuildSummary();
      break;
    }
    case pgStart:
      FHintListBox = nullptr;
      break;
    default:
      FillListPage(kTags[Page]);
      break;
  }
  FCurrPage = Page;
  PageControl1->SetActivePageIndex(Page);
  if (FHintListBox != nullptr && FHintListBox->Items().Count() > 0) SelectOnly(*FHintListBox, 0);
}

void TfrmLocalizedProjectWizard::FillProjectsPage() {
  lvProjects->Items().Clear();
  for (Integer i = 0; i < FProjList.Count(); ++i) {
    TListItem* row = lvProjects->Items().Add();
    // The column order is a contract with ProjectsPageOk: the first subitem is the root folder and
    // the second the language, and both are read back by position.
    row->SetCaption(ProjName(i));
    row->SubItems().Add(ExtractFileDir(ProjName(i)));
    row->SubItems().Add(uvobase::LCIDToStr(ProjLang(i)));
    row->SetChecked(ProjEnabled(i));
  }
}

void TfrmLocalizedProjectWizard::FillListPage(Integer Tag) {
  FHintListBox = ProjectListOf(Tag);
  FHintListBox->Clear();
  for (Integer i = 0; i < FProjList.Count(); ++i) {
    if (!ProjEnabled(i)) continue;
    // Disabled projects get no row, so row numbers and project indexes can differ. Each row
    // therefore carries its project's index in the object slot: if project 0 is disabled, row 0
    // carries 1.
    const Integer row = FHintListBox->Items().AddObject(ExtractFileName(ProjName(i)),
                                                        reinterpret_cast<TObject*>(static_cast<std::intptr_t>(i)));
    // Showing and reading back settles each project's defaults for the page.
    SelectOnly(*FHintListBox, row);
    SetDataToUI(Tag);
    GetDataFromUI(Tag, row);
  }
  if (FHintListBox->Items().Count() == 0) return;
  SelectOnly(*FHintListBox, 0);
  UpdateProjNameHintText(FHintListBox);
}

void TfrmLocalizedProjectWizard::RefreshButtons() {
  // The index decides the caption: below FMaxPageIndex the button leads on, from there it
  // finishes.
  NextButton->SetCaption(FCurrPageIndex < FMaxPageIndex ? sNext : sFinish);
  imgHeader->SetVisible(FCurrPage != pgStart);
  PrevButton->SetEnabled(FCurrPageIndex > 0);
}

// --- Leaving a page ---

bool TfrmLocalizedProjectWizard::OkToChange(TMoveDirection Direction) {
  switch (FCurrPage) {
    case pgSelectProjects:
      return ProjectsPageOk(Direction);
    case pgSetActiveLang:
      return LanguagesSelected(5, sNoLangSelectedToActive);
    case pgRemoveLangs:
      return LanguagesSelected(4, sNoLangSelectedToRemove);
    case pgSelectLanguages:
      return EveryProjectHasLanguages(Direction);
    case pgPath:
      return PathsBelowRoot(Direction);
    case pgMiscFiles:
      // GetDataFromUI returns true in every case, so this page and the next one only store their
      // data and never hold the user back.
      return GetDataFromUI(6, -1);
    case pgUpdateMode:
      return GetDataFromUI(3, -1);
    default:
      return true;
  }
}

// The root folders are checked in both directions, but a missing tick stops only the move forward.
// The loop ends at the first bad folder, with the rows before it already stored.
bool TfrmLocalizedProjectWizard::ProjectsPageOk(TMoveDirection Direction) {
  bool anyChecked = false;
  for (Integer i = 0; i < lvProjects->Items().Count(); ++i) {
    TListItem* row = lvProjects->Items()[i];
    const String root = row->SubItems().Strings(0);
    if (!EnsureDirectory(root, false)) {
      uvobase::ShowError(Format(sDirNotExists, {root}));
      return false;
    }
    // Unticked rows are passed on too, so that their projects learn that they are no longer
    // chosen.
    AddToProjList(row->Caption(), root, uvobase::StrToLCID(row->SubItems().Strings(1)), row->Checked(), true);
    anyChecked = anyChecked || row->Checked();
  }
  if (!anyChecked && Direction == mdNext) {
    uvobase::ShowError(sNeedToSelectProj);
    return false;
  }
  return true;
}

// One selected language in any enabled project is enough; the others may have none. The view is
// read first because the test looks at the projects, not at the controls.
bool TfrmLocalizedProjectWizard::LanguagesSelected(Integer Tag, const String& Message) {
  GetDataFromUI(Tag, -1);
  for (Integer i = 0; i < FProjList.Count(); ++i)
    if (ProjEnabled(i) && AnyLangSelected(*ProjAt(i))) return true;
  uvobase::ShowError(Message);
  return false;
}

// The ticks are stored before the direction is looked at, so going back keeps them. Going forward
// stops at the first enabled project without a language and brings it up in the list.
bool TfrmLocalizedProjectWizard::EveryProjectHasLanguages(TMoveDirection Direction) {
  GetDataFromUI(1, -1);
  if (Direction != mdNext) return true;
  for (Integer i = 0; i < FProjList.Count(); ++i) {
    if (!ProjEnabled(i) || ProjAt(i)->FLangList.Count() > 0) continue;
    uvobase::ShowError(Format(sNeedToSelectLang, {ProjName(i)}));
    SelectOnlyProject(i);
    return false;
  }
  return true;
}

// Going forward, each language path must start with its project's root folder, ignoring case, and
// must not be a project folder. With the root C:\App, the path D:\Lang\FRA is refused with the
// message about the root. The first bad path ends the check.
bool TfrmLocalizedProjectWizard::PathsBelowRoot(TMoveDirection Direction) {
  GetDataFromUI(2, -1);
  if (Direction != mdNext) return true;
  for (Integer i = 0; i < FProjList.Count(); ++i) {
    const TProj& proj = *ProjAt(i);
    if (!proj.FEnabled) continue;
    const String root = AnsiUpperCase(proj.FBaseDir);
    for (Integer k = 0; k < proj.FLangList.Count(); ++k) {
      const TLang& lang = LangAt(proj.FLangList, k);
      const bool below = AnsiUpperCase(lang.FPath).starts_with(root);
      if (below && !IsProjectFolder(lang.FPath, proj.FName)) continue;
      uvobase::ShowError(Format(below ? sPathIsProjectFolderF : sPathMustDescendFromRootF,
                                {proj.FName, lang.FPath, lang.FName, proj.FBaseDir}));
      // Must come before the row is selected: it refills the path view from this project, after
      // which row k shows language k.
      SelectOnlyProject(i);
      if (k < lvPath->Items().Count()) lvPath->Items()[k]->SetSelected(true);
      return false;
    }
  }
  return true;
}

void TfrmLocalizedProjectWizard::SelectOnlyProject(Integer Index) {
  if (FHintListBox == nullptr) return;
  for (Integer row = 0; row < FHintListBox->Items().Count(); ++row) {
    // Rows are matched through the project index they carry, since the list leaves out disabled
    // projects.
    if (HintListBoxToProj(row) != Index) continue;
    SelectOnly(*FHintListBox, row);
    UpdateProjNameHintText(FHintListBox);
    return;
  }
}

// --- The list views and the projects ---

void TfrmLocalizedProjectWizard::UpdateProjNameHintText(TObject* Sender) {
  // The tag of the sending list ties the page's controls together: tag 2 updates the status bar
  // sbProject2 and then refills the view for tag 2.
  const auto tag = static_cast<Integer>(static_cast<TComponent*>(Sender)->Tag());
  if (FHintListBox != nullptr && FHintListBox->Items().Count() > 0) {
    if (auto* bar = dynamic_cast<THintStatusBar*>(FindComponent(u"sbProject" + IntToStr(tag)))) {
      if (FHintListBox->SelCount() > 1) {
        bar->SetHint(sMultipleProjects);
        bar->SetOriginalText(sMultipleProjects);
        bar->SetSimpleText(sMultipleProjects);
      } else if (const TProj* proj = CurrProj()) {
        bar->SetHint(proj->FName);
        bar->SetOriginalText(proj->FName);
        // Only the visible text is shortened to the bar's width; the hint and the original text
        // keep the full name.
        bar->SetSimpleText(MinimizeName(proj->FName, *bar->Canvas(), bar->Width()));
      }
    }
  }
  SetDataToUI(tag);
}

void TfrmLocalizedProjectWizard::lvLanguagesClick(TObject* Sender) {
  // A click is stored at once in every project selected in the list, so several projects can be
  // given the same languages in one go.
  GetDataFromUI(static_cast<Integer>(static_cast<TComponent*>(Sender)->Tag()), -1);
}

// Shows the current project in the view for Tag and remembers it in FProj. Without a current
// project the view keeps its old rows. For the path and update mode pages the rows must stay in
// FLangList order, as GetDataFromUI pairs them by position.
void TfrmLocalizedProjectWizard::SetDataToUI(Integer Tag) {
  FProj = CurrProj();
  if (FProj == nullptr) return;
  TUVOListView* view = ListViewOf(Tag);
  if (Tag == 1) {
    ShowLanguages(*FProj);
    return;
  }
  if (Tag == 3) {
    ShowUpdateModes(*FProj);
    return;
  }
  if (Tag < 2 || view == nullptr) return;
  view->Items().Clear();
  if (Tag == 6) {
    for (Integer i = 0; i < FProj->FMiscFilesList.Count(); ++i) {
      const auto& file = *static_cast<TMiscFile*>(FProj->FMiscFilesList.Items(i));
      TListItem* row = view->Items().Add();
      row->SetCaption(file.Name);
      row->SubItems().Add(file.Kind);
    }
    return;
  }
  for (Integer i = 0; i < FProj->FLangList.Count(); ++i) {
    const TLang& lang = LangAt(FProj->FLangList, i);
    TListItem* row = view->Items().Add();
    row->SetCaption(lang.FName);
    // An empty path is shown as the root plus the language's extension: C:\App and FRA give
    // C:\App\FRA. FillListPage reads the row straight back, which makes this default the stored
    // path.
    if (Tag == 2)
      row->SubItems().Add(!lang.FPath.empty() ? lang.FPath : IncludeTrailingPathDelimiter(FProj->FBaseDir) + lang.FExt);
    if (Tag == 4) row->SetChecked(lang.FSelected);
  }
}

void TfrmLocalizedProjectWizard::ShowLanguages(TProj& AProj) {
  lvLanguages->Items().Clear();
  TStringList offered;
  GetCreatorLanguages(AProj.FName, offered);
  for (Integer i = 0; i < offered.Count(); ++i) {
    const String entry = offered.Strings(i);
    // An entry is the extension, the character 4 and the display name, with the language id in the
    // object slot. FRA and French around the separator give the caption French and the second
    // subitem FRA. Without a separator the whole entry serves as both.
    const auto separator = entry.find(u'\x04');
    const auto lcid = static_cast<Cardinal>(reinterpret_cast<std::intptr_t>(offered.Objects(i)));
    // When adding, languages the project already has are left out, matched by id against the list
    // as it was stored.
    if (FResDLLMode == rdmAddLang) {
      bool existing = false;
      for (Integer k = 0; k < AProj.FOrigLangList.Count(); ++k)
        existing = existing || LangAt(AProj.FOrigLangList, k).FLCID == lcid;
      if (existing) continue;
    }
    TListItem* row = lvLanguages->Items().Add();
    row->SetCaption(separator == String::npos ? entry : entry.substr(separator + 1));
    row->SubItems().Add(uvobase::LCIDToStr(lcid));
    row->SubItems().Add(entry.substr(0, separator));
  }
  for (Integer i = 0; i < lvLanguages->Items().Count(); ++i) {
    TListItem* row = lvLanguages->Items()[i];
    if (AProj.FLangList.Count() == 0) {
      // A project without languages takes those whose folder below the root
      // already holds a copy of the project.
      const String folder = IncludeTrailingPathDelimiter(AProj.FBaseDir) + row->SubItems().Strings(1);
      // With the root C:\App, the extension FRA and the project App.prj, the row is ticked if
      // C:\App\FRA\App.prj exists.
      const String copy = IncludeTrailingPathDelimiter(folder) + ExtractFileName(AProj.FName);
      row->SetChecked(FileExists(hostkit::MapHostPath(copy)));
      continue;
    }
    const Cardinal lcid = uvobase::StrToLCID(row->SubItems().Strings(0));
    row->SetChecked(false);
    for (Integer k = 0; k < AProj.FLangList.Count(); ++k) {
      const TLang& lang = LangAt(AProj.FLangList, k);
      if (lang.FLCID != lcid) continue;
      row->SetChecked(true);
      // The project's own extension replaces the offered one. ReadLanguages takes the extension
      // from this column, so a customised one would otherwise be overwritten.
      row->SubItems().Put(1, lang.FExt);
    }
  }
}

void TfrmLocalizedProjectWizard::ShowUpdateModes(TProj& AProj) {
  lvUpdateMode->Items().Clear();
  const String module = ChangeFileExt(ExtractFileName(AProj.FName), u"");
  for (Integer i = 0; i < AProj.FLangList.Count(); ++i) {
    const TLang& lang = LangAt(AProj.FLangList, i);
    // A mode already stored wins; the disk is consulted only for a language that has none yet.
    String mode = lang.FUpdateMode;
    if (mode.empty()) {
      const String folder = IncludeTrailingPathDelimiter(lang.FPath);
      // For App.prj and the path C:\App\FRA this looks for C:\App\FRA\App_FRA.kvwproj. The
      // trailing delimiter is removed first because ExtractFileName would return an empty name
      // with it. A copy of the project file itself in that folder counts as existing too.
      const String resDLLProject =
          folder + module + u"_" + ExtractFileName(ExcludeTrailingPathDelimiter(lang.FPath)) + u".kvwproj";
      const bool exists = FileExists(hostkit::MapHostPath(resDLLProject)) ||
                          FileExists(hostkit::MapHostPath(folder + ExtractFileName(AProj.FName)));
      mode = exists ? sUpdate : sCreateNew;
    }
    TListItem* row = lvUpdateMode->Items().Add();
    row->SetCaption(lang.FName);
    row->SubItems().Add(mode);
  }
}

// Writes the view's contents into each selected project, plus the one in row ForceGet, selected or
// not; -1 names no row. FProj is left at the last project written.
bool TfrmLocalizedProjectWizard::GetDataFromUI(Integer Tag, Integer ForceGet) {
  THintListBox* list = ProjectListOf(Tag);
  TUVOListView* view = ListViewOf(Tag);
  if (list == nullptr) return true;
  for (Integer row = 0; row < list->Items().Count(); ++row) {
    if (row != ForceGet && !list->Selected(row)) continue;
    TProj* proj = ProjAt(static_cast<Integer>(reinterpret_cast<std::intptr_t>(list->Items().Objects(row))));
    if (proj == nullptr) continue;
    FProj = proj;
    switch (Tag) {
      case 1:
        ReadLanguages(*proj);
        break;
      case 2:
      case 3:
        // Rows and languages are paired by position. The view shows one project while others may
        // be selected with it, so the loop stops at the shorter of the two.
        for (Integer i = 0; i < proj->FLangList.Count() && i < view->Items().Count(); ++i) {
          TLang& lang = LangAt(proj->FLangList, i);
          (Tag == 2 ? lang.FPath : lang.FUpdateMode) = view->Items()[i]->SubItems().Strings(0);
        }
        break;
      case 4:
      case 5:
        for (Integer i = 0; i < view->Items().Count(); ++i) {
          const TListItem* item = view->Items()[i];
          // Matched by name, because selected projects can have different languages: a name this
          // project lacks is skipped. Tag 4 reads the tick, tag 5 the row selection.
          const Integer index = IndexOfLangName(proj->FLangList, item->Caption());
          if (index >= 0) LangAt(proj->FLangList, index).FSelected = Tag == 4 ? item->Checked() : item->Selected();
        }
        break;
      case 6:
        // The list is replaced, not merged, so every selected project ends up with exactly the
        // files shown.
        proj->FMiscFilesList.Clear();
        for (Integer i = 0; i < view->Items().Count(); ++i) {
          const TListItem* item = view->Items()[i];
          proj->FMiscFilesList.Add(new TMiscFile(item->Caption(), item->SubItems().Strings(0)));
        }
        break;
      default:
        break;
    }
  }
  return true;
}

// Unticked languages are dropped first, then ticked ones are updated or added. A language of the
// project that has no row in the view is left untouched.
void TfrmLocalizedProjectWizard::ReadLanguages(TProj& AProj) {
  TListItems& rows = lvLanguages->Items();
  for (Integer i = 0; i < rows.Count(); ++i) {
    if (rows[i]->Checked()) continue;
    const Integer dropped = IndexOfLangName(AProj.FLangList, rows[i]->Caption());
    if (dropped >= 0) AProj.FLangList.Delete(dropped);
  }
  for (Integer i = 0; i < rows.Count(); ++i) {
    const TListItem& row = *rows[i];
    if (!row.Checked()) continue;
    const Integer present = IndexOfLangName(AProj.FLangList, row.Caption());
    // A language already present is changed in place, which preserves its path, update mode and
    // selection. A new one starts with the defaults of TLang.
    TLang* lang = present >= 0 ? &LangAt(AProj.FLangList, present) : new TLang;
    lang->FName = row.Caption();
    lang->FLCID = uvobase::StrToLCID(row.SubItems().Strings(0));
    lang->FExt = row.SubItems().Strings(1);
    if (present >= 0) continue;
    // Finds the place after all names that sort before or equal to the new one: French goes to
    // index 1 between English and German.
    Integer at = 0;
    while (at < AProj.FLangList.Count() && AnsiCompareText(LangAt(AProj.FLangList, at).FName, lang->FName) <= 0) ++at;
    AProj.FLangList.Insert(at, lang);
  }
  SortLangList(AProj.FLangList);
}

// --- The buttons of the project page ---

void TfrmLocalizedProjectWizard::btnSelectAllClick(TObject*) {
  // Only the rows change; the projects take over the ticks when the page is left, in
  // ProjectsPageOk.
  for (Integer i = 0; i < lvProjects->Items().Count(); ++i) lvProjects->Items()[i]->SetChecked(true);
}

void TfrmLocalizedProjectWizard::btnDeselectAllClick(TObject*) {
  for (Integer i = 0; i < lvProjects->Items().Count(); ++i) lvProjects->Items()[i]->SetChecked(false);
}

void TfrmLocalizedProjectWizard::btnEditRootDirClick(TObject*) {
  const Integer selected = lvProjects->SelCount();
  if (selected == 0) {
    uvobase::ShowError(sNoItemsAreSelected);
    return;
  }
  // A single row goes through the button for one project. For several, one folder is asked for and
  // put into every selected row; cancelling changes nothing.
  if (selected == 1) {
    btnRootDirClick(nullptr);
    return;
  }
  String dir;
  if (!uvobase::UVOSelectDirectory(sSelectRootDirForProjs, String(), 0, dir, {sdNewUI})) return;
  for (Integer i = 0; i < lvProjects->Items().Count(); ++i)
    if (lvProjects->Items()[i]->Selected()) lvProjects->Items()[i]->SubItems().Put(0, dir);
}

// --- The buttons of the extra files ---

void TfrmLocalizedProjectWizard::btnAddFileClick(TObject*) {
  OpenDialog1->SetTitle(SUVOOpenFileTitle);
  String filter;
  // Each file type's filter is closed with a bar, so that the entry for all files can be appended
  // as the last one, even when there are no types.
  for (Integer i = 0; i < uvobase::UVOFileTypes->Count(); ++i) filter += uvobase::UVOFileTypes->GetFilter(i) + u"|";
  OpenDialog1->SetFilter(filter + sAllFiles + u"|*.*");
  if (OpenDialog1->Execute()) {
    for (const String& file : OpenDialog1->Files()) {
      // An extension that no file type claims gives a negative index, and the row is labelled as
      // unknown instead of being refused.
      const Integer type = uvobase::UVOFileTypes->ExtIndexOf(ExtractFileExt(file));
      TListItem* row = lvMiscFiles->Items().Add();
      row->SetCaption(file);
      row->SubItems().Add(type >= 0 ? uvobase::UVOFileTypes->GetUVOFileType(type)->GetDesc() : sSrcFileUnknown);
    }
  }
  // Stores the rows in the selected projects at once, as the list view alone would be refilled
  // from the project on the next change of selection.
  GetDataFromUI(6, -1);
}

void TfrmLocalizedProjectWizard::btnRemoveFileClick(TObject*) {
  if (lvMiscFiles->SelCount() == 0) {
    uvobase::ShowError(sNoFilesToRemove);
  } else if (uvobase::AskQuestion(sRemoveFiles, mtConfirmation, mbYesNo) == mrYes) {
    // Runs from the end because deleting a row moves the later ones up; counting upwards would
    // skip the row after each deleted one.
    for (Integer i = lvMiscFiles->Items().Count() - 1; i >= 0; --i)
      if (lvMiscFiles->Items()[i]->Selected()) lvMiscFiles->Items().Delete(i);
  }
  GetDataFromUI(6, -1);
}

// --- The finish summary ---

void TfrmLocalizedProjectWizard::BuildSummary() {
  WizMsgLog->Lines().Clear();
  WizMsgLog->SetDualFont(false);
  // The average width of the twelve sample characters serves as the indent unit. A sample 84
  // pixels wide gives 7, so language lines start at 7 and the second indent is 14.
  const Integer w = MeasureText(*WizMsgLog->Font(), u"AaEeIiWwZz09").cx / 12;
  Integer n = 0;
  for (Integer i = 0; i < FProjList.Count(); ++i) {
    const TProj& proj = *ProjAt(i);
    if (!proj.FEnabled || (FResDLLMode == rdmRemoveLang && !AnyLangSelected(proj))) continue;
    // Counts only projects that are listed, so the numbers have no gaps, and zero at the end means
    // there is nothing to do.
    ++n;
    WizMsgLog->Paragraph() = {0, 2 * w};
    WizMsgLog->Lines().Add(Format(sFinishProject, {n, proj.FName}));
    WizMsgLog->Paragraph().FirstIndent = w;
    Integer k = 0;
    for (Integer l = 0; l < proj.FLangList.Count(); ++l) {
      const TLang& lang = LangAt(proj.FLangList, l);
      if (FResDLLMode == rdmRemoveLang && !lang.FSelected) continue;
      WizMsgLog->Lines().Add(GetCaption(lang, n, ++k, false));
    }
    // Dropped languages are reported in the normal mode only: when adding, the working list holds
    // just the new ones, and every existing language would appear as dropped.
    if (FResDLLMode != rdmNormal) continue;
    for (Integer l = 0; l < proj.FOrigLangList.Count(); ++l) {
      const TLang& orig = LangAt(proj.FOrigLangList, l);
      bool kept = false;
      for (Integer c = 0; c < proj.FLangList.Count(); ++c)
        kept = kept || AnsiSameText(LangAt(proj.FLangList, c).FExt, orig.FExt);
      if (!kept) WizMsgLog->Lines().Add(GetCaption(orig, n, ++k, true));
    }
  }
  WizMsgLog->Paragraph() = {};
  if (n == 0) WizMsgLog->Lines().Add(sNothingToDo);
  WizMsgLog->Lines().Add(u"");
}

}  // namespace uvohost
