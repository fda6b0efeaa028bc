/*
 * Keeps the file list of a translation project and moves it between the project XML, the container
 * tree and the dialogs. AfterConstruction loads the list when the project file exists, and
 * SaveFile writes it back. AddFiles, RemoveModule and RenameModule also pass their change on to
 * the container tree, once GetProjectContainer has made one. FFileList owns the entries, so the
 * raw pointers handed out end with the entry. Names are compared exactly as stored, and only
 * opening a file looks for another spelling on disk.
 */
#include "translation/ide/uvobaseresdllproject.h"

#include <algorithm>
#include <filesystem>
#include <unordered_set>

#include "platform/hostkit/core/host.h"
#include "platform/hostkit/core/hostpaths.h"
#include "platform/hostkit/ide/removemodules.h"
#include "platform/pantil/dialogs_file.h"
#include "platform/rtl/fileutils.h"
#include "platform/rtl/format.h"
#include "platform/rtl/sysutils.h"
#include "platform/rtl/utf8.h"
#include "translation/ide/uvotranslationeditorform.h"

namespace uvohost {

namespace {

const String kFileList = u"FileList";
const String kFile = u"File";
const String kNewProjectName = u"Project%d";
const String kNewProjectExt = u".kvwproj";
const String kProjectExts = u".kvwproj;.mqproj;.mqr;.mqp;.tkproj";

// The filter entry the add-to-project dialog chose last since the package
// was loaded.
Integer GFilterIndex = 1;

// A name from the creator's source wins. Otherwise the project group picks a name from the
// pattern, and without a group the number is 1, which gives Project1.kvwproj in the startup
// folder.
String NewProjectName(const ComPtr<hostkit::IWQEProjectCreator>& ACreator) {
  const ComPtr<hostkit::IWQEFile> source = ACreator ? ACreator->GetSource() : nullptr;
  const String name = source ? source->GetFileName() : String();
  if (!name.empty()) return name;
  const String pattern = hostkit::StartupDir() + kNewProjectName + kNewProjectExt;
  hostkit::TProjectGroup* group = hostkit::MainProjectGroup();
  return group ? group->GetNewProjectName(pattern, kProjectExts) : Format(pattern, {1});
}

// "." and ".." steps of Name resolved by text, after its drive or share;
// the separators stay the ones Name uses.
String NormalizePath(const String& Name) {
  // A single backslash anywhere makes the whole result use backslashes. Name has to be absolute:
  // each part gets a delimiter in front, so a/b would come back as /a/b.
  const Char delimiter = Name.find(u'\\') != String::npos ? u'\\' : u'/';
  const String prefix = ExtractFileDrive(Name);
  std::vector<String> parts;
  String part;
  const auto flush = [&] {
    if (part == u"..") {
      // A step above the root is dropped, so D:\..\a becomes D:\a.
      if (!parts.empty()) parts.pop_back();
    } else if (!part.empty() && part != u".") {
      parts.push_back(part);
    }
    part.clear();
  };
  // Starting after the drive or share keeps ".." from removing it. D:\tm\de\..\res.rc collects tm
  // and de, drops de again, and ends as D:\tm\res.rc.
  for (std::size_t i = prefix.size(); i < Name.size(); ++i) {
    if (Name[i] == u'\\' || Name[i] == u'/')
      flush();
    else
      part += Name[i];
  }
  // The last part has no separator after it, so it is stored here.
  flush();
  String result = prefix;
  for (const String& p : parts) result += delimiter + p;
  return result.empty() ? String(1, delimiter) : result;
}

// A "FileName" of the project file, made absolute against the project.
String ResolveFileName(const String& Name, const String& ProjectFile) {
  String full;
  if ((Name.size() > 2 && Name[1] == u':') || Name.starts_with(u"\\\\"))
    full = Name;
  else if (!Name.empty() && IsPathDelimiter(Name, 1))
    full = ExtractFileDrive(ProjectFile) + Name;
  else
    full = ExtractFilePath(ProjectFile) + Name;
  return NormalizePath(full);
}

// The name as the file on disk spells it: the folder part kept, the file
// part taken from the file found; Name itself when there is none.
String SpellingOnDisk(const String& Name) {
  const String path = hostkit::MapHostPath(Name);
  // An exact match avoids reading the folder, and it also wins over files that differ only in
  // case.
  if (FileExists(path)) return Name;
  const String wanted = ExtractFileName(Name);
  std::error_code error;
  // With the error code a missing or unreadable folder ends the search without an exception, and
  // Name is returned unchanged.
  for (const auto& item : std::filesystem::directory_iterator(StringToUtf8(ExtractFileDir(path)), error)) {
    const String found = Utf8ToString(item.path().filename().string());
    if (item.is_regular_file(error) && SameFileName(found, wanted))
      return Name.substr(0, Name.size() - wanted.size()) + found;
  }
  return Name;
}

// The fields of Text between Separators; none for an empty text.
std::vector<String> Split(const String& Text, Char Separator) {
  // Empty fields are kept: a;;b gives three fields, and a trailing separator adds an empty last
  // one.
  std::vector<String> fields;
  if (Text.empty()) return fields;
  std::size_t start = 0;
  for (std::size_t at; (at = Text.find(Separator, start)) != String::npos; start = at + 1)
    fields.push_back(Text.substr(start, at - start));
  fields.push_back(Text.substr(start));
  return fields;
}

// Whether the filter holds the entry Description|Mask.
bool FilterHolds(const String& Filter, const String& Description, const String& Mask) {
  // The fields alternate between description and mask, so the search goes in steps of two and
  // ignores a last field without a partner.
  const std::vector<String> fields = Split(Filter, u'|');
  for (std::size_t i = 0; i + 1 < fields.size(); i += 2)
    if (fields[i] == Description && fields[i + 1] == Mask) return true;
  return false;
}

}  // namespace

// The file system passed in is not used; the project creates and owns one itself.
TUVOBaseResDLLProject::TUVOBaseResDLLProject(IInterface* AOwnerProject, const String& AFileName,
                                             hostkit::TDefaultFileSystem*, const String& ProjectType,
                                             xml::TXMLDocument AProjectDocument)
    : TCustomProject(AOwnerProject, AFileName, ProjectType, std::move(AProjectDocument)),
      FFileSystem(std::make_unique<hostkit::TDefaultFileSystem>()) {}

TUVOBaseResDLLProject::TUVOBaseResDLLProject(IInterface* AOwnerProject,
                                             const ComPtr<hostkit::IWQEProjectCreator>& ACreator)
    : TCustomProject(AOwnerProject, NewProjectName(ACreator), String(), xml::TXMLDocument()),
      FFileSystem(std::make_unique<hostkit::TDefaultFileSystem>()) {}

TUVOBaseResDLLProject::~TUVOBaseResDLLProject() = default;

// Runs once the constructors are done, so LoadFileList works on a complete object. The modified
// mark is cleared last, because loading must not leave a freshly opened project looking changed.
void TUVOBaseResDLLProject::AfterConstruction() {
  if (FFileSystem->FileExists(GetFileName())) LoadFileList();
  SetModified(false);
}

void TUVOBaseResDLLProject::AddFiles(const std::vector<String>& Names) {
  for (const String& name : Names) {
    TCustomFileEntry* entry =
        AddFile(name, hostkit::ContainerManager().GetContainerId(name, GetDefaultProjectPersonality()), true);
    if (const auto container = Container()) container->AddFileEntry(entry);
  }
}

// Returns a pointer the list still owns, or null when no entry has exactly this name.
TCustomFileEntry* TUVOBaseResDLLProject::FindFileEntry(const String& FileName) {
  for (const auto& entry : FFileList)
    if (entry->FileName() == FileName) return entry.get();
  return nullptr;
}

void TUVOBaseResDLLProject::GetContents(std::vector<TCustomFileEntry*>& List) {
  for (const auto& entry : FFileList) List.push_back(entry.get());
}

// The caller gets copies, which stay valid when the list changes. Each copy is released into
// Strings, so this project no longer frees it.
void TUVOBaseResDLLProject::GetProjectFileEntries(TStrings& Strings) {
  for (const auto& entry : FFileList) {
    std::unique_ptr<TCustomFileEntry> copy = hostkit::ContainerManager().CreateFileEntry(
        entry->FileName(), entry->ContainerId(), ComPtr<ICustomProject>(this));
    // CreateFileEntry receives only the file name and container, so the form name has to be copied
    // separately.
    copy->SetFormName(entry->FormName());
    Strings.AddObject(entry->FileName(), copy.release());
  }
}

void TUVOBaseResDLLProject::AddModule(const String& AFileName, const String& AModuleName,
                                      hostkit::TStdContainer* Parent) {
  TCustomFileEntry* entry =
      AddFile(AFileName, hostkit::ContainerManager().GetContainerId(AFileName, GetDefaultProjectPersonality()), true);
  entry->SetParent(Parent);
  entry->SetModuleName(AModuleName);
}

void TUVOBaseResDLLProject::AddMissingModules(const TStrings& Files) {
  std::unordered_set<String> listed;
  for (const auto& entry : FFileList) listed.insert(entry->FileName());
  for (Integer i = 0; i < Files.Count(); ++i) {
    const String file = Files.Strings(i);
    // The insert both tests and records the name, so a file that occurs twice in Files is added
    // once.
    if (!listed.insert(file).second) continue;
    TCustomFileEntry* entry =
        AddFile(file, hostkit::ContainerManager().GetContainerId(file, GetDefaultProjectPersonality()), false);
    entry->SetParent(nullptr);
    entry->SetModuleName(ExtractFileName(file));
  }
}

void TUVOBaseResDLLProject::AddProjectModule() {
  const std::unique_ptr<pantil::TOpenDialog> dialog(new pantil::TOpenDialog(pantil::Application));
  dialog->SetDefaultExt(u"cs");
  dialog->SetTitle(hostkit::sAddToProjectTitle);
  String filter = sResDLLFileFilter;
  const std::vector<String> fields = Split(hostkit::ContainerManager().GetAdditionalFilters(), u'|');
  // Filters come in pairs of description and mask. A pair the standard filter already holds is
  // skipped, so the dialog does not show it twice.
  for (std::size_t i = 0; i + 1 < fields.size(); i += 2)
    if (!FilterHolds(filter, fields[i], fields[i + 1])) filter += u"|" + fields[i] + u"|" + fields[i + 1];
  filter += u"|" + hostkit::sAnyFileFilter;
  dialog->SetFilter(filter);
  dialog->SetFilterIndex(GFilterIndex);
  if (const String active = hostkit::ActiveModule(); !active.empty()) dialog->SetFileName(active);
  dialog->SetOptions({pantil::ofHideReadOnly, pantil::ofPathMustExist, pantil::ofFileMustExist});
  if (!dialog->Execute()) return;
  // Stored only after the dialog was confirmed, so cancelling keeps the earlier choice.
  GFilterIndex = dialog->FilterIndex();
  for (const String& file : dialog->Files()) {
    ComPtr<hostkit::IWQEModule> module;
    OpenModule(file, true, module);
  }
  AddFiles(dialog->Files());
}

void TUVOBaseResDLLProject::CanAddRemoveModule(bool& CanAdd, bool& CanRemove) {
  CanAdd = true;
  CanRemove = true;
}

// Compares addresses and never reads through Entry, so null simply gives false.
bool TUVOBaseResDLLProject::ContainsFileEntry(TCustomFileEntry* Entry) {
  return std::any_of(FFileList.begin(), FFileList.end(), [Entry](const auto& entry) { return entry.get() == Entry; });
}

// Each call makes a new container and replaces the one remembered, so later changes to the list
// reach only the newest tree.
ComPtr<hostkit::TStdProjectContainer> TUVOBaseResDLLProject::GetProjectContainer(TObject* Model) {
  FProjectContainer = MakeInterfaced<TUVOResDLLProjectContainer>(Model, GetFileName(),
                                                                 GetModuleIntf().Query<ICustomProjectGroupProject>());
  return FProjectContainer;
}

// Module is null on return in every case, because the file is shown in the translation editor tab.
// Names that are not in the list are ignored.
void TUVOBaseResDLLProject::OpenModule(const String& FileName, bool, ComPtr<hostkit::IWQEModule>& Module) {
  Module = nullptr;
  const TCustomFileEntry* entry = FindFileEntry(FileName);
  if (entry == nullptr || entry->FileName().empty()) return;
  OpenFile(SpellingOnDisk(entry->FileName()));
}

void TUVOBaseResDLLProject::RemoveModule(const String& AFileName) {
  const auto it = std::find_if(FFileList.begin(), FFileList.end(),
                               [&](const auto& entry) { return entry->FileName() == AFileName; });
  if (it == FFileList.end()) return;
  // The entry is taken out of the list but lives until the method returns, so it still exists
  // while the container drops its item. AFileName also stays valid if it refers to the entry's own
  // name.
  const std::unique_ptr<TCustomFileEntry> removed = std::move(*it);
  FFileList.erase(it);
  if (const auto container = Container()) container->RemoveItem(AFileName);
}

void TUVOBaseResDLLProject::RemoveProjectModule() {
  const std::unique_ptr<hostkit::TRemoveModulesDlg> dialog(pantil::CreateForm<hostkit::TRemoveModulesDlg>(
      pantil::Application, ComPtr<ICustomProject>(this), hostkit::ActiveModule()));
  // Nothing is removed unless the dialog was confirmed; after that the text of each selected line
  // serves as the file name.
  if (dialog->ShowModal() != pantil::mrOk) return;
  pantil::TListBox& lines = *dialog->FileList;
  for (Integer i = lines.Items().Count() - 1; i >= 0; --i)
    if (lines.Selected(i)) RemoveModule(lines.Items().Strings(i));
}

void TUVOBaseResDLLProject::RenameModule(const String& AFileName, const String& ANewFileName,
                                         const String& ANewModuleName) {
  TCustomFileEntry* entry = FindFileEntry(AFileName);
  if (entry == nullptr) return;
  entry->SetFileName(ANewFileName);
  entry->SetModuleName(ANewModuleName);
  if (const auto container = Container()) container->RenameItem(AFileName, ANewFileName, ANewModuleName);
  // The list in the document is rebuilt at once, so it already holds the new name; the file on
  // disk changes only with SaveFile.
  UpdateFileList();
  MarkModified();
}

void TUVOBaseResDLLProject::LoadFileList() {
  GetOptions()->ReloadIDEOptions();
  const xml::TXMLElement node = hostkit::GetPersonalityNode(ProjectDocument(), GetDefaultProjectPersonality());
  const xml::TXMLElement list = node.FirstChildElement(kFileList);
  // A project without a file list is valid and simply has no files.
  if (!list) return;
  const ComPtr<ICustomProject> self(this);
  for (xml::TXMLNode child = list.FirstChild(); child; child = child.NextSibling()) {
    const xml::TXMLElement file = child.AsElement();
    // Text and comments between the elements are child nodes too, and are passed over.
    if (!file) continue;
    // Both are declared outside the try block so that the handler can tell how far the entry got.
    String name;
    String identifier;
    try {
      name = ResolveFileName(file.GetAttribute(u"FileName"), GetFileName());
      identifier = file.GetAttribute(u"ContainerId");
      // The entry joins the list before its details are read, so a failing Read leaves it there
      // for the handler to remove.
      AddFile(name, identifier, false)->Read(self, file);
    } catch (const Exception& E) {
      // If the name or the container is not known, the error ends the loading. Otherwise it is
      // shown to the user, this file is dropped and the loop goes on with the next one.
      if (name.empty() || identifier.empty()) throw;
      pantil::Application->ShowException(E);
      RemoveModule(name);
    }
  }
}

void TUVOBaseResDLLProject::UpdateFileList() {
  GetOptions()->ReflectIDEOptions();
  const xml::TXMLElement node = hostkit::GetPersonalityNode(ProjectDocument(), GetDefaultProjectPersonality());
  // The old list goes first, since appending a second one would leave the outdated list in front,
  // where LoadFileList would find it. Other children of the personality node stay.
  if (const xml::TXMLElement old = node.FirstChildElement(kFileList)) node.RemoveChild(old);
  const xml::TXMLElement list = node.AppendChild(ProjectDocument().CreateElement(kFileList)).AsElement();
  const ComPtr<ICustomProject> self(this);
  for (const auto& entry : FFileList)
    entry->Write(self, list.AppendChild(ProjectDocument().CreateElement(kFile)).AsElement());
}

// The list has to enter the document before the document is saved. The modified marks are cleared
// only afterwards, so a save that throws leaves the project modified. The file time is read last,
// to record that of the file just written.
void TUVOBaseResDLLProject::SaveFile() {
  UpdateFileList();
  SaveProjectDocument();
  GetOptions()->SetModified(false);
  SetModified(false);
  SetFileTimes(FFileSystem->FileAge(GetFileName()));
}

// Null until GetProjectContainer has been called, so callers test the result before passing a
// change on.
ComPtr<hostkit::IProjectContainer> TUVOBaseResDLLProject::Container() const {
  return FProjectContainer ? ComPtr<hostkit::IProjectContainer>(FProjectContainer.get()) : nullptr;
}

String TUVOBaseResDLLCodeIProject::GetCheckinList() {
  String list = hostkit::CreateCheckinList(ComPtr<ICustomProject>(FProject));
  const hostkit::TDefaultFileSystem& files = *FProject->GetFileSystem();
  // The loop runs over a copy made by Split, so appending to list inside it is harmless and the
  // added names are not visited again.
  for (const String& field : Split(list, u';')) {
    const String file = Trim(field);
    const String ext = LowerCase(ExtractFileExt(file));
    // The notes file sits beside its source: D:\tm\de\Unit1.mfm leads to Unit1.mqn, and res.rc to
    // res.rcn. Other extensions give an empty candidate, which adds nothing.
    const String candidate = ext == u".mfm"  ? ChangeFileExt(file, u".mqn")
                             : ext == u".rc" ? ChangeFileExt(file, u".rcn")
                                             : String();
    if (!candidate.empty() && files.FileExists(candidate)) list += u";" + candidate;
  }
  String base = ChangeFileExt(FProject->GetFileName(), u"");
  if (const std::size_t cut = base.rfind(u'_'); cut != String::npos) base.resize(cut);
  for (const String ext : {u".mqr", u".mqf"})
    if (files.FileExists(base + ext)) list += u";" + base + ext;
  return list;
}

// Valid indexes run from 0 to the size less one; others throw, negative ones included. The list
// keeps ownership of the entry.
TCustomFileEntry* TUVOBaseResDLLCodeIProject::GetFileEntry(Integer Index) {
  const auto& files = FProject->FileList();
  if (Index < 0 || Index >= static_cast<Integer>(files.size()))
    throw EListError(u"List index out of bounds (%d)", {Index});
  return files[static_cast<std::size_t>(Index)].get();
}

String TUVOBaseResDLLCodeIProject::GetTargetName() {
  return FProject->GetOptions()->GetTargetName();
}

TUVOResDLLProjectContainer::TUVOResDLLProjectContainer(TObject* ModelContainer, const String& ProjectName,
                                                       const ComPtr<ICustomProjectGroupProject>& Project)
    : TStdProjectContainer(ModelContainer, ProjectName) {
  SetProject(Project);
}

// The children are built on the first call and kept for later ones, so the tree costs nothing
// until it is shown.
const std::vector<ComPtr<hostkit::TStdContainer>>& TUVOResDLLProjectContainer::GetChildren() {
  if (Children() == nullptr && !ChildrenBuilt()) {
    std::vector<ComPtr<hostkit::TStdContainer>>& children = NewChildren();
    SetRefreshPending(false);
    ValidateProject();
    // Project is tested in the condition, so a container without a project gets an empty list.
    for (Integer i = 0; Project() && i < Project()->GetModuleCount(); ++i) {
      bool flag = false;
      // Entries that yield no node are left out, so a child's position can differ from the index
      // of its file entry.
      if (auto node = CreateChildNode(Project()->GetFileEntry(i), flag)) children.push_back(node);
    }
  }
  return *Children();
}

ComPtr<hostkit::TStdContainer> TUVOResDLLProjectContainer::CreateChildNode(TCustomFileEntry* FileEntry, bool& Flag) {
  // Uses entries take the standard node. Other files get a node chosen by their container
  // identifier, and Flag is left as the caller set it.
  if (dynamic_cast<hostkit::TUsesEntry*>(FileEntry) != nullptr)
    return TStdProjectContainer::CreateChildNode(FileEntry, Flag);
  return hostkit::ContainerManager().CreateItemContainer(FileEntry->FileName(), FileEntry->ContainerId(),
                                                         FileEntry->Parent(), this);
}

// The folder name serves as the language suffix: D:\tm\de with D:\tm\app.kvwproj gives
// D:\tm\de\app_de.kvwproj. A trailing delimiter is removed before the folder name is taken, since
// it would otherwise come out empty.
String ResDLLProjectFileName(const String& LangFolder, const String& SourceProjectFile) {
  return IncludeTrailingPathDelimiter(LangFolder) + ChangeFileExt(ExtractFileName(SourceProjectFile), u"") + u"_" +
         ExtractFileName(ExcludeTrailingPathDelimiter(LangFolder)) + u".kvwproj";
}

namespace uvobaseresdllproject {

void Finalize() {
  // Same value as the initializer, so the dialog starts with its first filter again.
  GFilterIndex = 1;
}

}  // namespace uvobaseresdllproject

}  // namespace uvohost
