// Opening a project file by its extension, showing a project on the project
// page and writing the page back, saving, the close question, the
// completeness checks and the options dialog.
#include "platform/pantil/dialogs.h"
#include "platform/rtl/fileutils.h"
#include "platform/rtl/format.h"
#include "platform/rtl/sysutils.h"
#include "translation/manager/uvoexplorer.h"
#include "translation/manager/uvoextoptionpage.h"
#include "translation/manager/uvomainform.h"
#include "translation/manager/uvoprojectstatusform.h"
#include "translation/manager/uvotranslatorform.h"
#include "translation/manager/uvowaitcursor.h"
#include "translation/model/uvointlutils.h"
#include "translation/model/uvostrs.h"

namespace uvobase {

using namespace pantil;

namespace {

using TLoader = void (TUVOBaseProjectFileList::*)(const String&);

// Pairs a file extension, dot included and in lower case, with the list's member function that
// reads such a file.
struct TProjectKind {
  const char16_t* Ext;
  TLoader Load;
};

// OpenFile searches this table; an extension without a row here is refused with an exception. Two
// extensions may share a loader, as .mqproj and .tkproj do.
constexpr TProjectKind kProjectKinds[] = {
    {u".kvwproj", &TUVOBaseProjectFileList::LoadFromProjectFile},
    {u".kvwgroup", &TUVOBaseProjectFileList::LoadFromProjectGroup},
    {u".rqv", &TUVOBaseProjectFileList::LoadFromRQVFile},
    {u".mqproj", &TUVOBaseProjectFileList::LoadFromMSBuildProjectFile},
    {u".tkproj", &TUVOBaseProjectFileList::LoadFromMSBuildProjectFile},
    {u".groupproj", &TUVOBaseProjectFileList::LoadFromMSBProjectGroup},
};

bool IsRQVFile(const String& FileName) {
  return SameFileName(LowerCase(ExtractFileExt(FileName)), u".rqv");
}

}  // namespace

// The reference points into FBaseProjectFileList, so don't keep it across a call that replaces or
// clears the list. FProjectIndex must already be an index of that list; lvProjectSelectItem sets
// it.
TUVOBaseProjectFile& TUVOfrmMain::CurrentProject() const {
  return FBaseProjectFileList->GetProject(FProjectIndex);
}

// Shows the projects of FileName without asking about unsaved changes; callers go through
// CanProjectClose first. An unknown extension or a file without projects ends in an ERQVException.
void TUVOfrmMain::OpenFile(const String& FileName) {
  const TWaitCursor cursor(false);
  tvWorkspace->Items().Clear();
  ClearSearchResults();
  tvWorkspace->SetSelected(nullptr);
  SetCurrFileName(FileName);
  AddReopenItem(FileName);
  // "Demo.TKPROJ" gives ".tkproj" here, which picks LoadFromMSBuildProjectFile from the table.
  const String ext = LowerCase(ExtractFileExt(FileName));
  // The loader fills a separate list, which takes the place of FBaseProjectFileList after the
  // extension, the load and the project count have passed. An exception on the way leaves the
  // former projects in the member.
  auto list = std::make_unique<TUVOBaseProjectFileList>();
  const TProjectKind* kind = nullptr;
  for (const TProjectKind& k : kProjectKinds)
    if (SameFileName(ext, k.Ext)) kind = &k;
  if (kind == nullptr) throw ERQVException(Format(sRQVUnknownExt, {ext}));
  ((*list).*(kind->Load))(FileName);
  if (list->Count() == 0) throw ERQVException(Format(sRQVNoProjects, {FileName}));
  // Has to come before the rows are made, because selecting a row looks up the project's languages
  // on the page.
  DropUnknownLanguages(*list);
  FBaseProjectFileList = std::move(list);
  pcExternalTM->SetActivePage(tsEnv);
  lvProject->Items().BeginUpdate();
  lvProject->Items().Clear();
  const String directory = ExtractFilePath(FileName);
  for (Integer i = 0; i < FBaseProjectFileList->Count(); ++i)
    lvProject->Items().Add()->SetCaption(
        ExtractRelativePath(directory, FBaseProjectFileList->GetProject(i).FileName()));
  lvProject->Items().EndUpdate();
  // Selecting the row is what fills the rest of the page, through lvProjectSelectItem. Row 0
  // exists because an empty list was refused above.
  lvProject->Items().Item(0)->SetSelected(true);
}

// Removes the languages whose locale UVOLanguages doesn't have, with one message for each.
void TUVOfrmMain::DropUnknownLanguages(TUVOBaseProjectFileList& List) {
  for (Integer p = 0; p < List.Count(); ++p) {
    TUVOBaseProjectFile& project = List.GetProject(p);
    // The index moves on only past a language that stays. After a deletion the next language has
    // the same index: with the second of three dropped, l stays 1 and meets the former third.
    for (Integer l = 0; l < project.LangCount();) {
      const TUVOLang& lang = project.GetLang(l);
      if (UVOLanguages->IndexOf(lang.LocaleID()) >= 0) {
        ++l;
        continue;
      }
      // The message comes before the deletion because lang refers to the entry being deleted.
      ShowRQVError(Format(sRQVBadLanguageLocale, {project.FileName(), lang.XlatPath()}));
      project.DeleteLang(l);
    }
  }
}

void TUVOfrmMain::SetOpenExecute(const String& FileName) {
  if (CanProjectClose()) OpenFile(FileName);
}

// Loads the selected project into the controls of the page; SaveData is the way back. The event
// also comes for the row that loses the selection, which is ignored, as is a row with no project
// behind it.
void TUVOfrmMain::lvProjectSelectItem(TObject*, TListItem* Item, bool Selected) {
  if (Item == nullptr || !Selected || Item->Index() >= FBaseProjectFileList->Count()) return;
  // The lists are refilled: an editor open on a row of the project shown
  // so far has nothing left to write into.
  CloseInplaceEditor();
  // CurrentProject reads this index, so it must be set before the call below.
  FProjectIndex = Item->Index();
  const TUVOBaseProjectFile& project = CurrentProject();
  ebRootPath->SetText(ExtractFileDir(project.FileName()));
  Button1->SetEnabled(!project.ReadOnly());
  cbBaseLang->SetEnabled(!project.ReadOnly());
  // When the box offers just the languages of the project, its entries change with the project and
  // must be refilled before the base language is looked up in them.
  if (ListsProjectLanguagesOnly()) FillBaseLanguages();
  cbBaseLang->SetItemIndex(FindLangIndexFromCB(LCIDToStr(project.BaseLang())));

  lvEnv->Items().BeginUpdate();
  lvEnv->Items().Clear();
  // The check boxes are turned on before the rows are ticked, even for a read-only project, which
  // loses them again further down.
  lvEnv->SetExtendedListViewStyle(LVS_EX_CHECKBOXES, true);
  LoadLanguages();
  for (Integer i = 0; i < lvEnv->Items().Count(); ++i) {
    TListItem* row = lvEnv->Items().Item(i);
    // The first subitem of a row holds its locale as text. The next two take the extension and the
    // translation path of a language the project has.
    const Integer lang = project.IndexOfLang(StrToLCID(row->SubItems().Strings(0)));
    if (lang < 0) continue;
    row->SetChecked(true);
    row->SubItems().Put(1, project.GetLang(lang).Ext());
    row->SubItems().Put(2, project.GetLang(lang).XlatPath());
  }
  if (project.ReadOnly()) {
    // A read-only project shows its own languages and no boxes to tick. Rows are deleted from the
    // end so that the indexes still to be visited don't shift.
    lvEnv->SetExtendedListViewStyle(LVS_EX_CHECKBOXES, false);
    for (Integer i = lvEnv->Items().Count() - 1; i >= 0; --i)
      if (project.IndexOfLang(StrToLCID(lvEnv->Items().Item(i)->SubItems().Strings(0))) < 0) lvEnv->Items().Delete(i);
  }
  lvEnv->Items().EndUpdate();

  lvFiles->Items().BeginUpdate();
  lvFiles->Items().Clear();
  const TUVOStringPairList& files = project.SourceFiles();
  for (Integer i = 0; i < files.Count(); ++i) {
    const String& name = files.Strings(i);
    Integer type = UVOFileTypes->IndexOf(files.Get2(i));
    // A type name that isn't registered, for instance because its package isn't loaded, falls back
    // to the type that handles the file's extension.
    if (type < 0) type = UVOFileTypes->ExtIndexOf(UpperCase(ExtractFileExt(name)));
    AddFileRow(ExtractFileName(name), ExtractFilePath(name), type);
  }
  lvFiles->Items().EndUpdate();
}

// Writes the page back into the current project, replacing its languages and source files by what
// the rows show. A read-only project is left as it was loaded.
void TUVOfrmMain::SaveData() {
  TUVOBaseProjectFile& project = CurrentProject();
  if (project.ReadOnly()) return;
  project.SetBaseLang(GetBaseLang());
  // The languages are built anew from the ticked rows, so clearing a tick removes the language
  // from the project.
  project.ClearLang();
  for (Integer i = 0; i < lvEnv->Items().Count(); ++i) {
    if (!lvEnv->Items().Item(i)->Checked()) continue;
    TUVOLang& lang = project.AddLang(StrToLCID(GetID(i)));
    lang.SetXlatPath(GetXlatPath(i));
    lang.SetExt(GetExt(i));
  }
  TUVOStringPairList& files = project.SourceFiles();
  files.Clear();
  for (Integer i = 0; i < lvFiles->Items().Count(); ++i) {
    // The row shows the description of a type while the project stores its name. The first type
    // with that description wins; without a match the name stays empty, and lvProjectSelectItem
    // then goes by the extension.
    String typeName;
    for (Integer t = 0; t < UVOFileTypes->Count() && typeName.empty(); ++t) {
      const ComPtr<IUVOFileType> type = UVOFileTypes->GetUVOFileType(t);
      if (type->GetDesc() == GetKind(i)) typeName = type->GetName();
    }
    files.AddPair(GetFullName(i), GetFullName(i), typeName);
  }
}

void TUVOfrmMain::Save() {
  const TWaitCursor cursor(false);
  // The controls hold the latest edits, so they go into the project before the list is written.
  SaveData();
  FBaseProjectFileList->SaveAs(FCurrFileName);
}

// Passes the form as Sender, which lets FormCloseQuery ask about saving; a null Sender would ask
// the editors alone.
bool TUVOfrmMain::CanProjectClose() {
  bool result = true;
  FormCloseQuery(this, result);
  return result;
}

// Asks the open editors first, then offers to save the project. CanClose comes back false when an
// editor refuses, the user cancels or the save isn't carried out.
void TUVOfrmMain::FormCloseQuery(TObject* Sender, bool& CanClose) {
  CanClose = true;
  for (Integer i = 0; i < UVOFileTypes->Count() && CanClose; ++i) {
    TUVOTranslatorForm* form = UVOFileTypes->GetUVOFileType(i)->GetForm();
    if (form != nullptr && form->OnCloseQuery) form->OnCloseQuery(this, CanClose);
  }
  // A batch run never asks: nothing may wait for an answer there.
  if (!CanClose || InIDE || !FModified || Sender == nullptr || BatchMode()) return;
  const TModalResult answer = MessageDlg(sRQVProjectChanged, mtConfirmation, mbYesNoCancel, 0);
  if (answer == mrCancel) {
    CanClose = false;
  } else if (answer == mrNo) {
    // No gives up the changes, so a second query doesn't ask again. FileOpenExecute puts the flag
    // back if nothing is opened after all.
    FModified = false;
  } else if (answer == mrYes) {
    // Stays false until the project is saved, so that both early returns below, no name chosen and
    // no leave to replace the file, keep the project open.
    CanClose = false;
    String name = FCurrFileName;
    if (name.empty()) {
      SaveFileDialog->SetFileName(sRQVDefaultProjectName);
      SaveFileDialog->SetTitle(sRQVSaveAsTitle);
      if (SaveFileDialog->Execute()) name = SaveFileDialog->FileName();
    }
    if (name.empty()) return;
    if (FileExists(name) && MessageDlg(Format(sRQVReplaceFile, {name}), mtConfirmation, mbYesNo, 0) != mrYes) return;
    SetCurrFileName(name);
    Save();
    FModified = false;
    CanClose = true;
  }
}

// Reports the first problem found, in the order root directory, base language, ticked language,
// files. With ShowMessages it is shown at once; otherwise it is left in FProblemList, which is
// emptied at the start of each call.
bool TUVOfrmMain::AllFieldsEntered(bool ShowMessages) {
  FProblemList.clear();
  String problem;
  if (ebRootPath->Text().empty()) {
    problem = sRQVNoRootDir;
  } else if (GetBaseLang() == 0) {
    problem = sRQVNoBaseLang;
  } else {
    bool checked = false;
    for (Integer i = 0; i < lvEnv->Items().Count() && !checked; ++i) checked = lvEnv->Items().Item(i)->Checked();
    if (!checked) {
      problem = sRQVNoLanguage;
    } else if (lvFiles->Items().Count() == 0) {
      problem = sRQVNoFiles;
    }
  }
  if (problem.empty()) return true;
  if (ShowMessages) {
    ShowRQVError(problem);
  } else {
    FProblemList = problem;
  }
  return false;
}

void TUVOfrmMain::SetCurrFileName(const String& Name) {
  FCurrFileName = Name;
  // Built from the original caption, not the present one, so that names don't pile up when another
  // file is opened.
  SetCaption(Name.empty() ? FOrigCaption : FOrigCaption + u" - " + Name);
}

void TUVOfrmMain::FileNewExecute(TObject*) {
  if (!CanProjectClose()) return;
  CloseInplaceEditor();
  tvWorkspace->SetSelected(nullptr);
  // The project must be in the list before its row is selected below, since lvProjectSelectItem
  // ignores a row whose index is not less than the number of projects.
  FBaseProjectFileList->Clear();
  FBaseProjectFileList->Add(u"");
  lvProject->Items().Clear();
  lvProject->Items().Add()->SetCaption(sRQVNewProject);
  // Selecting the new project makes the rows of the languages, none checked.
  lvProject->Items().Item(0)->SetSelected(true);
  SetCurrFileName(u"");
  HideEditorForms();
  if (frmUVOExplorer != nullptr) frmUVOExplorer->Hide();
  if (frmUVOProjectStatus != nullptr) frmUVOProjectStatus->Hide();
  tvWorkspace->Items().BeginUpdate();
  tvWorkspace->Items().Clear();
  tvWorkspace->Items().EndUpdate();
  // Cleared before pcExternalTMChange runs, which would otherwise take it as a reason to run the
  // updaters.
  FFilesAddedButNotUpdated = false;
  FModified = false;
  pcExternalTMChange(nullptr);
  pcExternalTM->SetActivePage(tsEnv);
  ClearSearchResults();
}

void TUVOfrmMain::FileOpenExecute(TObject*) {
  // Answering No to the save question clears FModified. If the file dialog is then cancelled, the
  // old project stays open with its changes, so the flag is restored from this copy.
  const bool modified = FModified;
  if (!CanProjectClose()) return;
  FileOpenDialog->SetTitle(sRQVOpenTitle);
  if (FileOpenDialog->Execute()) {
    OpenFile(FileOpenDialog->FileName());
  } else {
    FModified = modified;
  }
}

void TUVOfrmMain::FileSaveExecute(TObject* Sender) {
  if (FCurrFileName.empty()) {
    FileSaveAsExecute(Sender);
    return;
  }
  Save();
  FModified = false;
}

void TUVOfrmMain::FileSaveAsExecute(TObject*) {
  // For an .rqv file the dialog starts with the same name under its default extension.
  if (IsRQVFile(FCurrFileName))
    SaveFileDialog->SetFileName(ChangeFileExt(FCurrFileName, u"." + SaveFileDialog->DefaultExt()));
  SaveFileDialog->SetTitle(sRQVSaveAsTitle);
  while (SaveFileDialog->Execute()) {
    const String name = SaveFileDialog->FileName();
    const TModalResult answer =
        FileExists(name) ? MessageDlg(Format(sRQVReplaceFile, {name}), mtConfirmation, mbYesNo, 0) : mrYes;
    if (answer == mrYes) {
      SetCurrFileName(name);
      Save();
      FModified = false;
      return;
    }
    if (answer == mrNo) return;
  }
}

// Only a list of exactly one writable project can be saved. The count is tested first, so an empty
// list gives true without asking for project 0.
bool TUVOfrmMain::GetReadOnly() {
  return FBaseProjectFileList->Count() != 1 || FBaseProjectFileList->GetProject(0).ReadOnly();
}

void TUVOfrmMain::FileSaveUpdate(TObject*) {
  FileSave->SetEnabled(!GetReadOnly());
}

void TUVOfrmMain::FileSaveAsUpdate(TObject*) {
  // An .rqv file can be saved under another name even where plain saving is disabled.
  FileSaveAs->SetEnabled(IsRQVFile(FCurrFileName) || !GetReadOnly());
}

void TUVOfrmMain::OptionsOptionsExecute(TObject*) {
  const std::unique_ptr<TfrmUVOExtOptionPage> options(CreateForm<TfrmUVOExtOptionPage>(this));
  options->ShowModal();
}

void TUVOfrmMain::Button1Click(TObject*) {
  String directory = ebRootPath->Text();
  // The dialog starts from directory and returns the choice in it. Choosing the same directory
  // again changes nothing, so FImportDirectory is forgotten only when the root really moves.
  if (UVOSelectDirectory(sRQVChooseRootDir, u"", Handle(), directory, {sdShowEdit, sdNewUI, sdValidateDir}) &&
      directory != ebRootPath->Text()) {
    FImportDirectory.clear();
    ebRootPath->SetText(directory);
  }
}

void TUVOfrmMain::UpdateStatusBar(const String& Text) {
  sbFiles->Panels().Items(1)->SetText(Text);
  // Lets the panel repaint while a long operation keeps the main thread busy.
  DoEvents();
}

// Handles the waiting messages before it returns, so other event handlers of the form may run
// inside this call. Callers must be in a state that allows that.
void TUVOfrmMain::DoEvents() {
  Application->ProcessMessages();
}

}  // namespace uvobase
