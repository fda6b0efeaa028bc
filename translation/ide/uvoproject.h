// Host operations on projects and open files: finding a project by file
// name, making it active and remembering which one was, compiling, saving
// and reloading files, removing a project from the group, and reading a
// file's text from its open editor or from disk. Without the host's
// services every routine answers False or none.
#pragma once

#include <string>

#include "platform/hostkit/core/host.h"
#include "platform/hostkit/core/projects.h"

namespace uvohost {

using namespace rtl;
using hostkit::IWQEModule;
using hostkit::IWQEProject;
using hostkit::IWQEProjectGroup;
using hostkit::TCustomProject;

// True while CompileProject runs: the host notifier then lets the project's
// handler switch the map-file option on.
extern bool ForceMQCGeneration;

bool ActivateProject(const String& FileName);
String ActiveProjectName();
String SaveActiveProject();
void RestoreActiveProject();
TCustomProject* ProjectFromName(const String& FileName);
bool ProjectExistsInProjectGroup(const String& FileName);
bool GetWQEProject(const String& FileName, ComPtr<IWQEProject>& Project);
bool GetWQEProjectGroup(ComPtr<IWQEProjectGroup>& Group);
void UVOFindModule(const String& FileName, ComPtr<IWQEModule>& Module);
bool CompileProject(const String& FileName, bool Make);
bool UVOSaveModifiedModules();
bool CloseAll();
bool IsSaveAllEnabled();
void ReloadFile(const String& FileName);
void ReloadIDEFiles();
void RemoveProjFromPM(const String& FileName);
// Whether Folder is the folder of the project file ProjectName (through the
// host's path layer): a language's files written there would take the
// place of the project's own.
bool IsProjectFolder(const String& Folder, const String& ProjectName);
// The bytes of the file, up to the first zero byte of each 20480-byte chunk.
std::string GetSourceBuffer(const String& FileName);

namespace uvoproject {
void Finalize();
}

}  // namespace uvohost
