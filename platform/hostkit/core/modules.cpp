/*
 * Serves the in-memory host's open modules: the services keep them in one locked list in opening
 * order, and a document passes through it from opening to closing. Opening gives the document a
 * plain pointer back to the services, which saving does not use but closing and the search for
 * owners do. Closing starts at either end and always ends in the services, which take the module
 * off the list first and then make the document drop its handlers. Loops that save, close or find
 * modules run over a copy of the list.
 */
#include "platform/hostkit/core/modules.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "platform/hostkit/core/gauntlet.h"
#include "platform/hostkit/core/hostpaths.h"
#include "platform/hostkit/core/idenotifiers.h"
#include "platform/hostkit/core/projects.h"
#include "platform/hostkit/core/services.h"
#include "platform/pantil/forms.h"
#include "platform/rtl/atomicfile.h"
#include "platform/rtl/fileutils.h"

namespace hostkit {

namespace {

class TEditReader : public rtl::TInterfaced<IWQEEditReader> {
 public:
  explicit TEditReader(std::string Text) : text_(std::move(Text)) {}
  Integer GetText(Integer Position, char* Buffer, Integer Count) override {
    // Both arguments are clamped, so out-of-range requests copy less instead of failing. With 10
    // bytes of text, Position 8 and Count 5 copy 2 bytes; Position 20 becomes 10 and copies none;
    // a negative Position reads from 0.
    const std::size_t from = std::min(text_.size(), static_cast<std::size_t>(std::max(Position, 0)));
    const std::size_t count = std::min(text_.size() - from, static_cast<std::size_t>(std::max(Count, 0)));
    std::memcpy(Buffer, text_.data() + from, count);
    return static_cast<Integer>(count);
  }

 private:
  const std::string text_;
};

class TSourceEditor : public rtl::TInterfaced<IWQESourceEditor> {
 public:
  TSourceEditor(ComPtr<IWQEModule> Module, TDocModule& Doc) : module_(std::move(Module)), doc_(Doc) {}
  String GetFileName() override { return doc_.FileName(); }
  // The reader sees the text as it is when it is made.
  ComPtr<IWQEEditReader> CreateReader() override { return rtl::MakeInterfaced<TEditReader>(doc_.Text()); }
  ComPtr<IWQEEditWriter> CreateUndoableWriter() override { return DocumentWriter(doc_, module_); }
  Integer GetEditViewCount() override { return 1; }
  ComPtr<IWQEEditView> GetEditView(Integer Index) override {
    if (Index != 0) throw rtl::EListError(u"List index out of bounds (%d)", {Index});
    return DocumentEditView(doc_, module_);
  }

 private:
  // The counted reference keeps doc_ valid, so it must belong to the object that doc_ is part of.
  const ComPtr<IWQEModule> module_;
  TDocModule& doc_;
};

// The file as it is on disk when a reader is made.
class TFileEditor : public rtl::TInterfaced<IWQESourceEditor> {
 public:
  TFileEditor(String FileName, ComPtr<IWQEModule> Module)
      : fileName_(std::move(FileName)), module_(std::move(Module)) {}
  String GetFileName() override { return fileName_; }
  ComPtr<IWQEEditReader> CreateReader() override {
    // Only the disk access uses the mapped path; GetFileName goes on answering the name as given.
    const String path = MapHostPath(fileName_);
    return rtl::MakeInterfaced<TEditReader>(rtl::FileExists(path) ? rtl::ReadFileBytes(path) : std::string());
  }

 private:
  const String fileName_;
  const ComPtr<IWQEModule> module_;
};

}  // namespace

TDocModule::TDocModule(const String& FileName, std::string Text) : fileName_(FileName), text_(std::move(Text)) {}

ComPtr<IWQEEditor> TDocModule::Editor(Integer Index, const ComPtr<IWQEModule>& Self) {
  if (Index != 0) throw rtl::EListError(u"List index out of bounds (%d)", {Index});
  return rtl::MakeInterfaced<TSourceEditor>(Self, *this);
}

ComPtr<IWQEEditor> FileEditor(const String& FileName, const ComPtr<IWQEModule>& Module) {
  return rtl::MakeInterfaced<TFileEditor>(FileName, Module);
}

bool TDocModule::Close(bool ForceClosed) {
  if (refuseClose_ && !ForceClosed) return false;
  // This can release the list's last reference to the document, so the caller must hold one of its
  // own, as TDocModuleOf::CloseModule does. A document already closed has no services and just
  // answers true.
  if (services_) services_->CloseModule(fileName_);
  return true;
}

bool TDocModule::Save() {
  // An unmodified document counts as saved even when saving is refused: nothing is written, told
  // or counted.
  if (!modified_) return true;
  if (refuseSave_) return false;
  // A notifier that cannot let the save go on raises: the file is not
  // written, the failure is shown (an abort silently), and the document
  // stays modified.
  try {
    NotifyAll([](ide::IWQENotifier& N) { N.BeforeSave(); });
  } catch (...) {
    // Without an application object nobody could show the failure, so it goes on to the caller.
    if (!pantil::Application) throw;
    pantil::Application->HandleException(nullptr);
    return false;
  }
  if (!savePath_.empty()) WriteFile();
  // Cleared only after the write, so an exception from WriteFile leaves the document modified, and
  // before AfterSave, so notifiers already see it as saved.
  modified_ = false;
  ++saveCount_;
  NotifyAll([](ide::IWQENotifier& N) { N.AfterSave(); });
  return true;
}

void TDocModule::ReloadFile() {
  changedOnDisk_ = false;
  modified_ = false;
  ++reloadCount_;
}

ComPtr<rtl::IInterface> TDocModule::CodeManagerHandler() const {
  const std::lock_guard guard(handlerLock_);
  return codeManagerHandler_;
}

void TDocModule::SetCodeManagerHandler(const ComPtr<rtl::IInterface>& Handler) {
  // Declared outside the guarded block so that the old handler is released after the lock is free.
  // Its destructor may ask for CodeManagerHandler, which would block on handlerLock_.
  ComPtr<rtl::IInterface> previous;
  {
    const std::lock_guard guard(handlerLock_);
    previous = std::exchange(codeManagerHandler_, Handler);
  }
}

void TDocModule::RemoveModuleNotifier(Integer Index) {
  if (Index < 0 || Index >= static_cast<Integer>(notifiers_.size()))
    throw rtl::EListError(u"List index out of bounds (%d)", {Index});
  // The slot is emptied, not erased, so later indexes stay right: after removing 1 of 0, 1 and 2,
  // index 2 still means the third notifier. Removing the same index twice does no harm.
  notifiers_[static_cast<std::size_t>(Index)] = nullptr;
}

std::vector<ComPtr<rtl::IInterface>> TDocModule::ModuleNotifiers() const {
  std::vector<ComPtr<rtl::IInterface>> present;
  for (const auto& notifier : notifiers_)
    if (notifier) present.push_back(notifier);
  return present;
}

std::vector<ComPtr<IWQEModule>> TDocModule::Owners() const {
  std::vector<ComPtr<IWQEModule>> owners;
  if (!services_) return owners;
  for (Integer i = 0; i < services_->GetModuleCount(); ++i) {
    const auto project = services_->GetModule(i).Query<IWQEProject>();
    if (!project) continue;
    for (Integer m = 0; m < project->GetModuleCount(); ++m)
      if (rtl::SameFileName(project->GetModule(m)->GetFileName(), fileName_)) {
        owners.push_back(project);
        // A project that lists the file twice is still one owner.
        break;
      }
  }
  return owners;
}

ComPtr<IWQEModule> TDocModule::Owner(Integer Index) const {
  // The list is worked out anew on each call, so an index holds only while the open projects and
  // their lists stay the same.
  const auto owners = Owners();
  if (Index < 0 || Index >= static_cast<Integer>(owners.size()))
    throw rtl::EListError(u"List index out of bounds (%d)", {Index});
  return owners[static_cast<std::size_t>(Index)];
}

std::vector<ComPtr<IWQEModule>> TModuleServices::Snapshot() const {
  const std::lock_guard guard(lock_);
  return modules_;
}

ComPtr<IWQEModule> TModuleServices::FindModule(const String& FileName) {
  for (const auto& module : Snapshot())
    if (rtl::SameFileName(module->GetFileName(), FileName)) return module;
  return nullptr;
}

Integer TModuleServices::GetModuleCount() {
  const std::lock_guard guard(lock_);
  return static_cast<Integer>(modules_.size());
}

ComPtr<IWQEModule> TModuleServices::GetModule(Integer Index) {
  const std::lock_guard guard(lock_);
  if (Index < 0 || Index >= static_cast<Integer>(modules_.size()))
    throw rtl::EListError(u"List index out of bounds (%d)", {Index});
  return modules_[static_cast<std::size_t>(Index)];
}

bool TModuleServices::SaveAll() {
  bool saved = true;
  for (const auto& module : Snapshot())
    if (auto* doc = dynamic_cast<TDocModule*>(module.get())) saved = doc->Save() && saved;
  return saved;
}

bool TModuleServices::CloseAll() {
  bool closed = true;
  for (const auto& module : Snapshot()) {
    const bool done = module->CloseModule(false);
    // A document has already left the list through its own Close, and this finds nothing; a module
    // of another kind is taken off here.
    if (done) CloseModule(module->GetFileName());
    closed = done && closed;
  }
  return closed;
}

ComPtr<IWQEModule> TModuleServices::CurrentModule() {
  const std::lock_guard guard(lock_);
  // Opening appends, so the last entry is the current module; when it closes, the one before it
  // takes its place.
  return modules_.empty() ? nullptr : modules_.back();
}

ComPtr<IWQEProject> TModuleServices::OpenProject(const String& FileName, const String& Personality) {
  const ComPtr<IWQEProject> project = rtl::MakeInterfaced<TCustomProject>(FileName, Personality);
  OpenModule(project);
  return project;
}

void TModuleServices::OpenModule(const ComPtr<IWQEModule>& Module) {
  CloseModule(Module->GetFileName());
  // Set after the CloseModule above, which clears services_: reopening a document that is already
  // open would otherwise leave it without services.
  if (auto* doc = dynamic_cast<TDocModule*>(Module.get())) doc->services_ = this;
  {
    const std::lock_guard guard(lock_);
    modules_.push_back(Module);
  }
  // Offered last and with the lock free, so a handler can already find the module through the
  // services.
  ModuleHandlerGauntlet().Offer(Module);
}

void TModuleServices::CloseModule(const String& FileName) {
  std::vector<ComPtr<IWQEModule>> closed;
  {
    const std::lock_guard guard(lock_);
    std::erase_if(modules_, [&](const ComPtr<IWQEModule>& M) {
      if (!rtl::SameFileName(M->GetFileName(), FileName)) return false;
      closed.push_back(M);
      return true;
    });
  }
  // The closed modules and their handlers go outside the lock: a handler
  // may hold its document, and either may ask the services on its way.
  for (const auto& module : closed)
    if (auto* doc = dynamic_cast<TDocModule*>(module.get())) {
      // Cleared before the handlers are told, so a Close called from one of them does not come
      // back into the services.
      doc->services_ = nullptr;
      doc->SetCodeManagerHandler(nullptr);
      doc->Closed(true);
    }
}

// The host goes: its documents let their handlers go without telling them
// (the packages that made them may be gone already).
TModuleServices::~TModuleServices() {
  for (const ComPtr<IWQEModule>& module : modules_)
    if (auto* doc = dynamic_cast<TDocModule*>(module.get())) {
      doc->SetCodeManagerHandler(nullptr);
      doc->Closed(false);
    }
}

TDocModule* FindDocModule(const String& FileName) {
  ComPtr<IWQEModuleServices> services;
  if (!rtl::Supports(QuorvanIDEServices, &services)) return nullptr;
  // The reference from FindModule ends with this statement, so the plain pointer does not keep the
  // document alive. A missing module or one of another kind gives null.
  return dynamic_cast<TDocModule*>(services->FindModule(FileName).get());
}

}  // namespace hostkit
