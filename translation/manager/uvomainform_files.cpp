// The source files of the project page: adding single files and whole
// directory trees, removing files, and opening a file in the outside text
// editor (a form file as a readable text copy).
#include <filesystem>
#include <unordered_map>

#include "platform/pantil/classes_convert.h"
#include "platform/pantil/dialogs.h"
#include "platform/rtl/fileutils.h"
#include "platform/rtl/process.h"
#include "platform/rtl/streams.h"
#include "platform/rtl/sysutils.h"
#include "platform/rtl/tempfolder.h"
#include "platform/rtl/utf8.h"
#include "platform/win/codepages.h"
#include "translation/manager/uvomainform.h"
#include "translation/manager/uvomainform_literals.h"
#include "translation/manager/uvowaitcursor.h"
#include "translation/model/uvointoptionprop.h"
#include "translation/model/uvoutils_files.h"

namespace uvobase {

using namespace pantil;

namespace {

// How rows are found by their relative path and name: as file names,
// ignoring letter case.
String RowKey(const String& RelPath, const String& Name) {
  // The two parts are joined as they are, so a path must have the same form when a row is stored
  // and when it is looked up; the adding routines pass it through FormatPath before both.
  return AnsiUpperCase(RelPath + Name);
}

}  // namespace

// The rows of a files list by RowKey, so that adding many files does not
// scan the list once per file.
class TFileRowIndex {
 public:
  // The index keeps plain pointers to rows that the list owns, so it must not be used after one of
  // them has been deleted. If two rows share a key, emplace keeps the first.
  explicit TFileRowIndex(TListView& List) {
    for (Integer i = 0; i < List.Items().Count(); ++i) {
      TListItem* row = List.Items().Item(i);
      FRows.emplace(RowKey(row->SubItems().Strings(0), row->Caption()), row);
    }
  }
  TListItem* Find(const String& RelPath, const String& Name) const {
    const auto found = FRows.find(RowKey(RelPath, Name));
    return found == FRows.end() ? nullptr : found->second;
  }
  // Reads the key from the row itself, so the caption and the first sub-item must be set before
  // this call, as AddFileRow does.
  void Add(TListItem* Row) { FRows.emplace(RowKey(Row->SubItems().Strings(0), Row->Caption()), Row); }

 private:
  std::unordered_map<String, TListItem*> FRows;
};

namespace {

constexpr StringView kFormExts[] = {u".mfm", u".glx"};

bool IsFormFile(const String& FileName) {
  const String ext = ExtractFileExt(FileName);
  for (const StringView formExt : kFormExts)
    if (SameFileName(ext, formExt)) return true;
  return false;
}

// Every file below Directory (with its trailing delimiter), its name
// relative to BaseDir.
void CollectFiles(const String& Directory, const String& BaseDir, TStringList& List) {
  // Errors are reported here instead of thrown: a folder that cannot be opened adds nothing, and a
  // step that fails ends the walk with the names found so far kept.
  std::error_code error;
  const std::filesystem::path root(StringToUtf8(Directory));
  for (auto it = std::filesystem::recursive_directory_iterator(root, error);
       !error && it != std::filesystem::recursive_directory_iterator(); it.increment(error)) {
    if (it->is_directory(error)) continue;
    const String name = Utf8ToString(it->path().string());
    List.Add(FormatPath(ExtractRelativePath(BaseDir, ExtractFilePath(name))) + ExtractFileName(name));
  }
}

}  // namespace

// Fixes the layout that GetFileName, GetPath and GetKind read back: the name as caption, the path
// in sub-item 0, the kind in sub-item 1. A negative TypeIndex stands for an unknown kind.
TListItem* TUVOfrmMain::AddFileRow(const String& Name, const String& RelPath, Integer TypeIndex) {
  TListItem* row = lvFiles->Items().Add();
  row->SetCaption(Name);
  row->SubItems().Add(RelPath);
  row->SubItems().Add(TypeIndex >= 0 ? UVOFileTypes->GetUVOFileType(TypeIndex)->GetDesc() : sRQVUnknownKind);
  return row;
}

TListItem* TUVOfrmMain::AddItemToListView(const String& FileName, bool OnlyKnownTypes) {
  TFileRowIndex rows(*lvFiles);
  return AddItemToListView(FileName, OnlyKnownTypes, rows);
}

// Returns the row already there for a listed file, else a new one; nullptr comes back only for an
// unknown extension with OnlyKnownTypes set.
TListItem* TUVOfrmMain::AddItemToListView(const String& FileName, bool OnlyKnownTypes, TFileRowIndex& Rows) {
  FFilesAddedButNotUpdated = true;
  FModified = true;
  const String name = ExtractFileName(FileName);
  const String relPath = FormatPath(ExtractRelativePath(FormatPath(GetBaseDir()), ExtractFilePath(FileName)));
  if (TListItem* row = Rows.Find(relPath, name)) return row;
  const Integer type = UVOFileTypes->ExtIndexOf(UpperCase(ExtractFileExt(FileName)));
  if (type < 0 && OnlyKnownTypes) return nullptr;
  TListItem* row = AddFileRow(name, relPath, type);
  Rows.Add(row);
  return row;
}

// The entries are relative to the base directory, as CollectFiles makes them, and are split into
// path and name here. Files of unknown kind are passed over, as AddItemToListView does with
// OnlyKnownTypes set.
void TUVOfrmMain::AddFileListToListView(TStringList& List) {
  if (List.Count() == 0) return;
  List.Sort();
  FFilesAddedButNotUpdated = true;
  FModified = true;
  TFileRowIndex rows(*lvFiles);
  for (Integer i = 0; i < List.Count(); ++i) {
    const String& entry = List.Strings(i);
    const String relPath = FormatPath(ExtractFilePath(entry));
    const String name = ExtractFileName(entry);
    if (rows.Find(relPath, name) != nullptr) continue;
    const Integer type = UVOFileTypes->ExtIndexOf(UpperCase(ExtractFileExt(entry)));
    if (type >= 0) rows.Add(AddFileRow(name, relPath, type));
  }
}

void TUVOfrmMain::ProjectAddFileExecute(TObject*) {
  if (AddFilesToProjectDialog->InitialDir().empty()) AddFilesToProjectDialog->SetInitialDir(ebRootPath->Text());
  String filter;
  // The bar after every filter lets the all-files entry follow directly; with no file types that
  // entry stands alone.
  for (Integer i = 0; i < UVOFileTypes->Count(); ++i) filter += UVOFileTypes->GetFilter(i) + u"|";
  AddFilesToProjectDialog->SetFilter(filter + sRQVAllFiles + u"|*.*");
  if (!AddFilesToProjectDialog->Execute()) return;
  lvFiles->Items().BeginUpdate();
  TFileRowIndex rows(*lvFiles);
  // The files were picked by hand, so one of unknown kind is listed too.
  for (const String& file : AddFilesToProjectDialog->Files()) AddItemToListView(file, false, rows);
  lvFiles->Items().EndUpdate();
}

void TUVOfrmMain::ProjectAddFromDirectoryExecute(TObject* Sender) {
  if (FImportDirectory.empty()) FImportDirectory = ebRootPath->Text();
  const bool cmdLine = SenderIsCmdLine(Sender);
  if (!cmdLine &&
      !UVOSelectDirectory(sRQVChooseImportDir, u"", Handle(), FImportDirectory, {sdShowEdit, sdNewUI, sdValidateDir}))
    return;
  const String directory = IncludeTrailingPathDelimiter(cmdLine ? GetBaseDir() : FImportDirectory);
  lvFiles->Items().BeginUpdate();
  {
    const TWaitCursor cursor(false);
    TStringList files;
    CollectFiles(directory, FormatPath(GetBaseDir()), files);
    AddFileListToListView(files);
  }
  lvFiles->Items().EndUpdate();
  // -1 means that no column has been chosen yet; the names are sorted then. The null column below
  // keeps the direction and only sorts again.
  if (FLastColumnClick == -1) FLastColumnClick = 0;
  lvFilesColumnClick(Sender, nullptr);
}

void TUVOfrmMain::ProjectAddFileUpdate(TObject* Sender) {
  static_cast<TAction*>(Sender)->SetEnabled(!GetReadOnly() && pcProject->ActivePage() == tsProjFiles);
}

void TUVOfrmMain::ProjectRemoveFileExecute(TObject*) {
  if (lvFiles->SelCount() == 0) {
    ShowRQVError(sRQVNoFilesToRemove);
    return;
  }
  if (MessageDlg(sRQVRemoveFiles, mtConfirmation, mbYesNo, 0) != mrYes) return;
  // The editor's row may be among those removed.
  CommitInplaceEditor();
  // Closing after the commit clears FListItem and the exit handlers, so that no later focus change
  // writes through a pointer to a deleted row.
  CloseInplaceEditor();
  tvWorkspace->SetSelected(nullptr);
  lvFiles->Items().BeginUpdate();
  // Backwards, because deleting a row moves the later ones up: with rows 1 and 2 selected, going
  // forwards would delete row 1, find the old row 2 at index 1 and step past it.
  for (Integer i = lvFiles->Items().Count() - 1; i >= 0; --i)
    if (lvFiles->Items().Item(i)->Selected()) lvFiles->Items().Delete(i);
  lvFiles->Items().EndUpdate();
}

void TUVOfrmMain::ProjectRemoveFileUpdate(TObject*) {
  ProjectRemoveFile->SetEnabled(!GetReadOnly() && pcProject->ActivePage() == tsProjFiles &&
                                lvFiles->Items().Count() > 0 && lvFiles->SelCount() > 0);
}

String TUVOfrmMain::MakeReadableCopy(const String& Name) {
  String copy = PrivateTempDir() + ExtractFileName(Name);
  UVORemoveTempFile(copy, true);
  if (FileExists(copy)) {
    copy += sRQVCopySuffix;
    UVORemoveTempFile(copy, true);
  }
  TFileStream input(Name, fmOpenRead);
  TMemoryStream text;
  TStreamOriginalFormat format = sofUnknown;
  ObjectToText(input, text, format);
  // A view into text's memory, not a copy: text must outlive the call below.
  const std::string_view bytes(static_cast<const char*>(text.Memory()), static_cast<std::size_t>(text.Size()));
  WriteNewFile(copy, RewriteFormLiterals(bytes, win::CP_ACP));
  UVOAddTempFile(copy);
  std::error_code error;
  // The owner's write permission is taken away, since changes made in the copy are not carried
  // back to the form file here. A failure is ignored and the copy is used all the same.
  std::filesystem::permissions(StringToUtf8(copy), std::filesystem::perms::owner_write,
                               std::filesystem::perm_options::remove, error);
  return copy;
}

void TUVOfrmMain::lvFilesDblClick(TObject*) {
  const Integer index = lvFiles->Selected() != nullptr ? lvFiles->Selected()->Index() : -1;
  if (index < 0) return;
  String name = AbsoluteFileName(GetBaseDir(), GetFullName(index), u"");
  if (IsFormFile(name)) name = MakeReadableCopy(name);
  StartProcess({UVOINTOptionProps->EditorFilename->Value(), name});
}

void TUVOfrmMain::lvFilesKeyPress(TObject* Sender, Char& Key) {
  if (Key != u'\r') return;
  Key = 0;
  lvFilesDblClick(Sender);
}

}  // namespace uvobase
