/*
 * Carries out project and file operations through the host's project group, module services and
 * document modules. The routines look up the host object they need on each call and give up
 * quietly when it is missing. Between calls only the remembered project name, the Save All menu
 * item and the compile flag are kept; Finalize resets the first two. SaveActiveProject and
 * RestoreActiveProject form a pair around code that switches projects. Text from an editor and
 * text from disk both pass through ReadChunks, so the same chunk and zero-byte rules hold for
 * both.
 */
#include "translation/ide/uvoproject.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <filesystem>

#include "platform/hostkit/core/hostpaths.h"
#include "platform/hostkit/core/services.h"
#include "platform/pantil/actnlist.h"
#include "platform/pantil/forms.h"
#include "platform/rtl/atomicfile.h"
#include "platform/rtl/fileutils.h"
#include "platform/rtl/scopeguard.h"
#include "platform/rtl/streams.h"
#include "platform/rtl/utf8.h"

namespace uvohost {

bool ForceMQCGeneration = false;

namespace {

constexpr Integer kChunkSize = 20480;

// There is one slot, so pairs of SaveActiveProject and RestoreActiveProject cannot be nested: a
// second save replaces the first name.
String GRememberedProject;
// The File / Save All item, found once; its menu lives as long as the host.
pantil::TMenuItem* GSaveAllItem = nullptr;
// Tells "not looked for yet" from "looked for and not found", so that a host without the item is
// not searched on every call.
bool GSaveAllItemSought = false;

ComPtr<hostkit::IWQEModuleServices> ModuleServices() {
  ComPtr<hostkit::IWQEModuleServices> services;
  Supports(hostkit::QuorvanIDEServices, &services);
  return services;
}

// The bytes of one chunk up to its first zero byte.
void AppendChunk(std::string& Text, const char* Chunk, Integer Count) {
  const void* zero = std::memchr(Chunk, 0, static_cast<std::size_t>(Count));
  Text.append(Chunk, zero ? static_cast<const char*>(zero) - Chunk : Count);
}

// Read fills the buffer and returns how many bytes it put there; a count below kChunkSize ends the
// text. A source of 50000 bytes comes as 20480, 20480 and 9040, while one of exactly 20480 needs a
// second read that returns 0.
template <typename ReadChunk>
std::string ReadChunks(ReadChunk Read) {
  std::string text;
  std::array<char, kChunkSize> buffer{};
  for (;;) {
    const Integer count = Read(buffer.data());
    AppendChunk(text, buffer.data(), count);
    // The end is judged by the bytes read, not by those kept: a zero byte in a full chunk drops
    // the rest of that chunk, and reading goes on with the next.
    if (count < kChunkSize) return text;
  }
}

ComPtr<hostkit::IWQEEditor> EditorOf(const ComPtr<IWQEModule>& Module, const String& FileName) {
  ComPtr<hostkit::IWQEEditor> editor;
  for (Integer i = 0; i < Module->GetModuleFileCount(); ++i) {
    editor = Module->GetModuleFileEditor(i);
    if (SameFileName(editor->GetFileName(), FileName)) return editor;
  }
  return editor;
}

// The file read from disk as it is (opening it for reading needs no change
// of its attributes, read-only or not), in chunks as from an editor; a read
// that fails part way raises rather than giving part of the text.
std::string ReadFromDisk(const String& FileName) {
  std::string bytes;
  try {
    bytes = ReadFileBytes(hostkit::MapHostPath(FileName));
  } catch (const Exception& E) {
    // Failures leave here as EInOutError with the original message, so a caller has one exception
    // type to expect from the disk path.
    throw EInOutError(E.Message);
  }
  std::size_t at = 0;
  return ReadChunks([&](char* Buffer) {
    // At the end of the bytes this gives 0, which is the short count that stops ReadChunks.
    const std::size_t count = std::min(static_cast<std::size_t>(kChunkSize), bytes.size() - at);
    std::memcpy(Buffer, bytes.data() + at, count);
    at += count;
    return static_cast<Integer>(count);
  });
}

}  // namespace

// On False the active project is left as it was: there is no group, or the group does not hold the
// file.
bool ActivateProject(const String& FileName) {
  hostkit::TProjectGroup* group = hostkit::MainProjectGroup();
  if (!group) return false;
  const ComPtr<IWQEProject> project = group->FindProject(FileName);
  if (!project) return false;
  group->SetActiveProject(project);
  return true;
}

String ActiveProjectName() {
  hostkit::TProjectGroup* group = hostkit::MainProjectGroup();
  const ComPtr<IWQEProject> project = group ? group->GetActiveProject() : nullptr;
  return project ? project->GetFileName() : String();
}

String SaveActiveProject() {
  GRememberedProject = ActiveProjectName();
  return GRememberedProject;
}

void RestoreActiveProject() {
  // The slot is emptied before the project is activated, so a second call does nothing. An empty
  // name means that nothing was saved or that no project was active then.
  const String name = std::exchange(GRememberedProject, String());
  if (!name.empty()) ActivateProject(name);
}

TCustomProject* ProjectFromName(const String& FileName) {
  return dynamic_cast<TCustomProject*>(hostkit::FindDocModule(FileName));
}

bool ProjectExistsInProjectGroup(const String& FileName) {
  hostkit::TProjectGroup* group = hostkit::MainProjectGroup();
  return group && group->FindProject(FileName);
}

bool GetWQEProject(const String& FileName, ComPtr<IWQEProject>& Project) {
  // Cleared first, so that after a failure the caller does not go on with a project from an
  // earlier call.
  Project = nullptr;
  const auto services = ModuleServices();
  return services && Supports(services->FindModule(FileName), &Project);
}

bool GetWQEProjectGroup(ComPtr<IWQEProjectGroup>& Group) {
  Group = nullptr;
  const auto services = ModuleServices();
  if (!services) return false;
  // The group is found by asking each open module for the interface; the first one that has it
  // wins.
  for (Integer i = 0; i < services->GetModuleCount(); ++i)
    if (Supports(services->GetModule(i), &Group)) return true;
  return false;
}

void UVOFindModule(const String& FileName, ComPtr<IWQEModule>& Module) {
  Module = nullptr;
  if (hostkit::TDocModule* doc = hostkit::FindDocModule(FileName)) Module = dynamic_cast<IWQEModule*>(doc);
}

// The project stays active afterwards; a caller that wants the former one back puts
// SaveActiveProject and RestoreActiveProject around the call.
bool CompileProject(const String& FileName, bool Make) {
  ForceMQCGeneration = true;
  hostkit::DisableBackgroundCompiling(true);
  // Undoes both settings on every way out, the early returns and exceptions included. Otherwise
  // background compiling would stay off after a failed compile.
  TScopeExit restore([] {
    hostkit::DisableBackgroundCompiling(false);
    ForceMQCGeneration = false;
  });
  ComPtr<IWQEProject> project;
  if (!ActivateProject(FileName) || !GetWQEProject(FileName, project)) return false;
  ComPtr<hostkit::IWQEProjectBuilder> build;
  // A project without a builder has nothing to compile and counts as a success.
  if (!Supports(project, &build)) return true;
  return build->GetBuilder()->CompileProject(Make ? 0 : 1, false);
}

bool UVOSaveModifiedModules() {
  const auto services = ModuleServices();
  return services && services->SaveAll();
}

bool CloseAll() {
  const auto services = ModuleServices();
  return services && services->CloseAll();
}

bool IsSaveAllEnabled() {
  if (!GSaveAllItemSought) {
    ComPtr<hostkit::IWJEServices> native;
    if (!Supports(hostkit::QuorvanIDEServices, &native)) return false;
    // Set only once the services were there, so a call made too early leaves the search to a later
    // one.
    GSaveAllItemSought = true;
    auto* fileMenu = dynamic_cast<pantil::TMenuItem*>(native->GetMainMenu()->FindComponent(u"FileMenu"));
    for (Integer i = 0; fileMenu && i < fileMenu->Count(); ++i)
      if (SameText(fileMenu->Items(i)->Name(), u"FileSaveAllItem")) GSaveAllItem = fileMenu->Items(i);
  }
  if (!GSaveAllItem) return false;
  if (pantil::TBasicAction* action = GSaveAllItem->Action()) {
    // The action brings its state up to date here; without this, Enabled could still show the
    // state of an earlier update.
    action->Update();
    const auto* custom = dynamic_cast<pantil::TCustomAction*>(action);
    return custom && custom->Enabled();
  }
  return GSaveAllItem->Enabled();
}

void ReloadFile(const String& FileName) {
  if (hostkit::TDocModule* doc = hostkit::FindDocModule(FileName)) doc->ReloadFile();
}

void ReloadIDEFiles() {
  const auto services = ModuleServices();
  if (!services) return;
  for (Integer i = 0; i < services->GetModuleCount(); ++i) {
    // The handler sits inside the loop: a file that fails to reload is reported, and the remaining
    // modules still get their turn.
    try {
      auto* doc = dynamic_cast<hostkit::TDocModule*>(services->GetModule(i).get());
      if (doc && doc->CheckFileDate()) doc->ReloadFile();
    } catch (const Exception&) {
      pantil::Application->HandleException(nullptr);
    }
  }
}

void RemoveProjFromPM(const String& FileName) {
  ComPtr<IWQEProjectGroup> group;
  ComPtr<IWQEProject> project;
  // Both interfaces are fetched before anything changes, so a failure leaves the group untouched.
  // The local reference also keeps the project alive between its removal and its closing.
  if (!GetWQEProjectGroup(group) || !GetWQEProject(FileName, project)) return;
  group->RemoveProject(project);
  project->CloseModule(true);
}

bool IsProjectFolder(const String& Folder, const String& ProjectName) {
  if (Folder.empty()) return false;
  // Compared as the disk has them, "." and ".." resolved: a folder below
  // the project's and back is the project's even where it does not exist.
  const auto onDisk = [](const String& Name) {
    return StringToUtf8(ExcludeTrailingPathDelimiter(ExpandFileName(hostkit::MapHostPath(Name))));
  };
  const std::string folder = onDisk(Folder);
  const std::string own = onDisk(ExtractFilePath(ProjectName));
  std::error_code error;
  // The comparison of names also works for folders that do not exist; equivalent adds existing
  // folders reached under two different names, such as through a link. With error passed in, a
  // missing folder gives false instead of an exception.
  return SameFileName(Utf8ToString(folder), Utf8ToString(own)) || std::filesystem::equivalent(folder, own, error);
}

// An open source editor takes precedence over the disk, so changes not yet saved are part of the
// text. A file that is neither open nor on disk gives an empty string, just as an empty file does.
std::string GetSourceBuffer(const String& FileName) {
  if (const auto services = ModuleServices())
    if (const ComPtr<IWQEModule> module = services->FindModule(FileName)) {
      ComPtr<hostkit::IWQESourceEditor> editor;
      if (Supports(EditorOf(module, FileName), &editor)) {
        const auto reader = editor->CreateReader();
        Integer position = 0;
        return ReadChunks([&](char* Buffer) {
          const Integer count = reader->GetText(position, Buffer, kChunkSize);
          // The reader is told where to start on each call, so the position has to advance by what
          // was really read.
          position += count;
          return count;
        });
      }
    }
  return FileExists(hostkit::MapHostPath(FileName)) ? ReadFromDisk(FileName) : std::string();
}

namespace uvoproject {

// The menu item belongs to the host's menu, so the pointer is dropped and not deleted.
void Finalize() {
  GRememberedProject.clear();
  GSaveAllItem = nullptr;
  GSaveAllItemSought = false;
}

}  // namespace uvoproject

}  // namespace uvohost
