// The host wizard object every resource-DLL wizard derives from, and the
// module and IDE notifiers through which the host keeps the projects'
// translation options in step with the files it opens, renames, closes and
// compiles.
#include "platform/hostkit/core/host.h"
#include "platform/rtl/fileutils.h"
#include "translation/ide/uvolocalizedprojectwizardform.h"
#include "translation/ide/uvoopts.h"
#include "translation/ide/uvoproject.h"
#include "translation/model/uvoconst.h"
#include "translation/model/uvointf.h"
#include "translation/model/uvowqe.h"

namespace uvohost {

// The list is null until something creates it, so each use here tests it first. Destroying it
// detaches the notifiers it still records.
std::unique_ptr<TNotifierInfoList> NotifierInfoList;

namespace {

// The extension is compared with its dot and without regard to case, so "Main.QPG" matches
// u".qpg". A name with no extension matches none of the candidates used here.
bool HasExtension(const String& FileName, std::initializer_list<const char16_t*> Exts) {
  const String ext = ExtractFileExt(FileName);
  for (const char16_t* candidate : Exts)
    if (SameText(ext, candidate)) return true;
  return false;
}

// Translation options for the file, unless the list holds some already.
void AddOptions(const String& FileName) {
  if (!UVOOptionsList) return;
  auto options = std::make_unique<TUVOOptions>(FileName);
  Integer index = 0;
  // Add receives the unique_ptr itself, not a copy, so options that the list does not take over
  // are freed when this function returns. The index it reports is not needed here.
  UVOOptionsList->Add(options, index);
}

void DeleteOptions(const String& FileName) {
  if (UVOOptionsList) UVOOptionsList->Delete(FileName);
}

// The project group is the one module the package leaves alone.
bool IsGroup(const ComPtr<IWQEModule>& Module) {
  // With a null target, Supports only answers whether the interface is there and hands nothing
  // back.
  return Supports(Module, static_cast<ComPtr<IWQEProjectGroup>*>(nullptr));
}

// Attaches a module notifier to the module of the file and notes it; with
// KnowsIndex the notifier keeps its own index, so that it can take itself
// off when its module goes.
void AttachNotifier(hostkit::TDocModule& Module, const String& FileName, bool KnowsIndex) {
  const auto notifier = MakeInterfaced<TIWQEModuleNotifier>(FileName);
  const Integer index = Module.AddModuleNotifier(ComPtr<IInterface>(notifier));
  // The index is known only after the host has accepted the notifier, so it is filled in
  // afterwards. Destroyed detaches the notifier itself only when this field is zero or more.
  if (KnowsIndex) notifier->_FIndex = index;
  if (NotifierInfoList) NotifierInfoList->Add(index, FileName);
}

// The result is null when the host does not offer the service, so callers must test it.
ComPtr<hostkit::IWQEModuleServices> ModuleServices() {
  ComPtr<hostkit::IWQEModuleServices> services;
  Supports(hostkit::QuorvanIDEServices, &services);
  return services;
}

}  // namespace

// --- The host wizard object ---

TUVOLocalizedProjectWizard::TUVOLocalizedProjectWizard() {
  // Modules that were open before the wizard existed raise no opening notice for it, so they are
  // picked up here once. Later ones arrive through the IDE notifier added at the end.
  if (const auto services = ModuleServices()) {
    for (Integer i = 0; i < services->GetModuleCount(); ++i) {
      const ComPtr<IWQEModule> module = services->GetModule(i);
      const String file = module->GetFileName();
      hostkit::TDocModule* document = hostkit::FindDocModule(file);
      // Notifiers are added through the document, so a module without one is passed over along
      // with the two extensions.
      if (HasExtension(file, {u".qpg", u".bat"}) || document == nullptr) continue;
      // Projects get translation options and a notifier. Other modules, except the group, get only
      // the notifier, which still has to follow their saves and renames.
      if (Supports(module, static_cast<ComPtr<IWQEProject>*>(nullptr))) {
        AddOptions(file);
        AttachNotifier(*document, file, true);
      } else if (!IsGroup(module)) {
        AttachNotifier(*document, file, true);
      }
    }
  }
  ComPtr<hostkit::IWQEServices> host;
  if (Supports(hostkit::QuorvanIDEServices, &host))
    FIWQEIDENotifier50Index = host->AddNotifier(ComPtr<IInterface>(MakeInterfaced<TIWQEIDENotifier50>()));
}

TUVOLocalizedProjectWizard::~TUVOLocalizedProjectWizard() {
  RemoveNotifier();
}

// Setting the index back to -1 makes a repeated call harmless, such as the destructor's after an
// explicit one. The host is asked to remove a notifier only once.
void TUVOLocalizedProjectWizard::RemoveNotifier() {
  if (FIWQEIDENotifier50Index == -1) return;
  ComPtr<hostkit::IWQEServices> host;
  if (Supports(hostkit::QuorvanIDEServices, &host)) host->RemoveNotifier(FIWQEIDENotifier50Index);
  FIWQEIDENotifier50Index = -1;
}

bool TUVOLocalizedProjectWizard::GetInterface(const TGUID& iid, void** obj) {
  // While the group has no valid project, a query for the repository wizard interface fails as if
  // it were not implemented. The test runs at each such query, so the answer changes as projects
  // open and close. Other interfaces are not affected.
  if (iid == hostkit::IWQERepositoryWizard::IID && !ProjectExists()) return false;
  return TImplements::GetInterface(iid, obj);
}

String TUVOLocalizedProjectWizard::GetPage() {
  return uvobase::sNewPage;
}

TProjectType TUVOLocalizedProjectWizard::ProjectType(const String& FileName) {
  return GetProjectType(FileName);
}

bool TUVOLocalizedProjectWizard::ProjectExists() {
  hostkit::TProjectGroup* group = hostkit::MainProjectGroup();
  // Without a project group the loop ends before its first pass and the answer is false.
  for (Integer i = 0; group && i < group->GetProjectCount(); ++i)
    if (IsValidProject(ProjectType(group->GetProject(i)->GetFileName()))) return true;
  return false;
}

void TUVOLocalizedProjectWizard::DoAction(TObject* Sender) {
  // Sender has to be the wizard form, because the cast to a reference throws std::bad_cast for an
  // object of another type.
  auto& wizard = dynamic_cast<TfrmLocalizedProjectWizard&>(*Sender);
  wizard.ProcessRequest(wizard.cbStats->Checked(), wizard.cbSkipNotFoundMQCs->Checked());
}

// --- The notifier list ---

TNotifierInfoList::~TNotifierInfoList() {
  // Detaching needs both the index and the file name, so it must happen while the entries still
  // exist. RemoveModuleNotifier absorbs host exceptions, so one module that has gone does not stop
  // the rest from being detached.
  for (Integer i = 0; i < Count(); ++i) RemoveModuleNotifier(GetNotifierInfo(i)->Index, GetNotifierInfo(i)->FileName);
}

void TNotifierInfoList::Add(Integer AIndex, const String& AFileName) {
  TObjectList::Add(new TNotifierInfo(AIndex, AFileName));
}

Integer TNotifierInfoList::IndexOf(Integer Index) const {
  for (Integer i = 0; i < Count(); ++i)
    if (GetNotifierInfo(i)->Index == Index) return i;
  return -1;
}

// Names are compared by file-name rules, not character by character. If a file is listed more than
// once, the earliest entry is the one found.
Integer TNotifierInfoList::IndexOf(const String& AFileName) const {
  for (Integer i = 0; i < Count(); ++i)
    if (SameFileName(GetNotifierInfo(i)->FileName, AFileName)) return i;
  return -1;
}

void TNotifierInfoList::ModuleRenamed(const String& OldName, const String& NewName) {
  const Integer index = IndexOf(OldName);
  if (index >= 0) GetNotifierInfo(index)->FileName = NewName;
}

void RemoveModuleNotifier(Integer Index, const String& FileName) {
  // A negative index means that no notifier was attached, so there is nothing to take off.
  if (Index < 0) return;
  try {
    if (hostkit::TDocModule* document = hostkit::FindDocModule(FileName)) document->RemoveModuleNotifier(Index);
  } catch (const Exception&) {
    // The host may have let the module go already.
  }
}

// --- The module notifier ---

void TIWQEModuleNotifier::AfterSave() {
  // Each registered file type's updater hears of the save. No choice by the file's type is made
  // here.
  for (Integer t = 0; t < uvobase::UVOFileTypes->Count(); ++t)
    uvobase::UVOFileTypes->GetUVOFileType(t)->GetUpdater()->AfterSave(FileName);
}

void TIWQEModuleNotifier::ModuleRenamed(const String& NewName) {
  // Both lists look the entry up by its old name, so FileName must change last. Changing it first
  // would leave them searching for a name they do not hold.
  if (UVOOptionsList) UVOOptionsList->ModuleRenamed(FileName, NewName);
  if (NotifierInfoList) NotifierInfoList->ModuleRenamed(FileName, NewName);
  FileName = NewName;
}

void TIWQEModuleNotifier::Destroyed() {
  // The options go first, so they are dropped even when there is no notifier list or no entry for
  // the file.
  DeleteOptions(FileName);
  if (!NotifierInfoList) return;
  const Integer index = NotifierInfoList->IndexOf(FileName);
  if (index < 0) return;
  // The entry's file name is read here, so the entry may be deleted only afterwards. A notifier
  // without its own index skips this step and loses only its entry.
  if (_FIndex >= 0) RemoveModuleNotifier(_FIndex, NotifierInfoList->GetNotifierInfo(index)->FileName);
  NotifierInfoList->Delete(index);
}

// --- The IDE notifier ---

void TIWQEIDENotifier50::FileNotification(Integer NotifyCode, const String& FileName, bool&) {
  if (FileName.empty() || HasExtension(FileName, {u".qpg", u".bat", u".todo"})) return;
  switch (NotifyCode) {
    case 0:
      AddOptions(FileName);
      // The name is remembered so that a later code 9 can drop this file's options.
      if (HasExtension(FileName, {u".kvwproj"})) FKvwProjectFileName = FileName;
      return;
    case 2:
      DeleteOptions(FileName);
      return;
    case 9:
      // The exchange clears the remembered name while passing it on, so the deletion happens once.
      // For example, code 0 with "App.kvwproj" stores that name. A code 9 for another file then
      // drops the options of App.kvwproj and goes on to add options for the other file.
      if (!FKvwProjectFileName.empty()) DeleteOptions(std::exchange(FKvwProjectFileName, String()));
      [[fallthrough]];
    case 1: {
      AddOptions(FileName);
      ComPtr<IWQEModule> module;
      UVOFindModule(FileName, module);
      hostkit::TDocModule* document = hostkit::FindDocModule(FileName);
      if (!module || !document || IsGroup(module)) return;
      // Options were added above before the module could be examined, and they are taken back here
      // if it turns out not to be a project. When the module or document is not found, the return
      // above leaves them in place.
      if (!Supports(module, static_cast<ComPtr<IWQEProject>*>(nullptr))) DeleteOptions(FileName);
      AttachNotifier(*document, FileName, false);
      return;
    }
    default:
      return;
  }
}

void TIWQEIDENotifier50::BeforeCompile(const ComPtr<IWQEProject>& Project, bool IsCodeGlance, bool&) {
  // Clearing the handler first means that each early return below leaves AfterCompile with no
  // handler to run.
  FProjectHandler = nullptr;
  // Code-glance compiles are skipped. Others go on if there are localized languages or if
  // generation is forced.
  if (IsCodeGlance || !(HasLocalizedLanguages(false) || ForceMQCGeneration)) return;
  FProject = ProjectFromName(Project->GetFileName());
  if (!FProject) return;
  // The handler works on the object FProject holds, so FProject has to stay alive until
  // AfterCompile has run.
  FProjectHandler = FindResDLLProjectHandler(FProject.get(), false);
  if (FProjectHandler) FProjectHandler->BeforeCompile(FProject.get());
}

void TIWQEIDENotifier50::AfterCompile(bool, bool IsCodeGlance) {
  if (!IsCodeGlance && FProjectHandler) FProjectHandler->AfterCompile(FProject.get());
  // Both are let go even when no handler ran, so nothing carries over to the next compile.
  FProjectHandler = nullptr;
  FProject = nullptr;
}

}  // namespace uvohost
