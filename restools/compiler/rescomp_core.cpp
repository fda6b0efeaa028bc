/*
 * Finds the core, loads it and looks up its exports by name. The path from CorePath feeds
 * TCoreLibrary; with the library loaded, InstallHooks swaps the core's file operations for the
 * bridge's, and CreateCompiler goes from the exported class object function through a factory to
 * the compiler. A failed step throws ECompileFailure with its text number, except that CorePath
 * answers an empty path.
 */
#include "restools/compiler/rescomp_core.h"

#include <dlfcn.h>

#include <cstdlib>
#include <filesystem>

#include "restools/compiler/rescomp_texts.h"

namespace rescomp {

std::string CorePath() {
  if (const char* configured = std::getenv(RESCOMP_CORE_ENV); configured != nullptr && *configured != '\0')
    return configured;
  // The address of this very function tells the loader which file the bridge came from:
  // /opt/a/bridge.so leads to /opt/a/tessel.so.
  Dl_info self{};
  if (::dladdr(reinterpret_cast<void*>(&CorePath), &self) == 0 || self.dli_fname == nullptr) return {};
  return (std::filesystem::absolute(self.dli_fname).parent_path() / RESCOMP_CORE_FILE).string();
}

TCoreLibrary::TCoreLibrary(const std::string& path, int number)
    // A name without a folder would be searched for along the library path.
    : handle_(std::filesystem::path(path).is_absolute() ? ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL) : nullptr) {
  if (handle_ == nullptr) throw ECompileFailure{number};
}

// A constructor that throws gets no destructor call, so the handle is never null here.
TCoreLibrary::~TCoreLibrary() {
  ::dlclose(handle_);
}

void* TCoreLibrary::Symbol(const char* name) const {
  return ::dlsym(handle_, name);
}

void InstallHooks(const TCoreLibrary& core) {
  const auto get = reinterpret_cast<TRcGetIOHooks>(core.Symbol("GetIOHooks"));
  const auto set = reinterpret_cast<TRcSetIOHooks>(core.Symbol("SetIOHooks"));
  if (get == nullptr || set == nullptr) throw ECompileFailure{sNoFileHooks};
  TRcIOHooks hooks{};
  get(&hooks);
  // Filled by position, in the slot order of TRcIOHooks.
  hooks = TRcIOHooks{IDEReadFile,         IDEWriteFile,          IDESeekFile, IDEOpenRead,
                     IDEOpenStandardFile, IDECreateStandardFile, IDECloseFile};
  set(&hooks);
}

TComRef<IRcCompiler> CreateCompiler(const TCoreLibrary& core) {
  const auto getClassObject = reinterpret_cast<TRcGetClassObject>(core.Symbol("DllGetClassObject"));
  if (getClassObject == nullptr) throw ECompileFailure{sUnknownFatalError};
  constexpr TRcGuid clsid = ToRcGuid(CLSID_Compiler);
  constexpr TRcGuid factoryIid = ToRcGuid(IID_IClassFactory);
  constexpr TRcGuid compilerIid = ToRcGuid(IID_ICompiler);
  TComRef<IRcClassFactory> factory;
  // Success with a null object counts as a failure too.
  if (getClassObject(&clsid, &factoryIid, factory.Out()) < 0 || !factory) throw ECompileFailure{sUnknownFatalError};
  TComRef<IRcCompiler> compiler;
  if (factory.get()->lpVtbl->CreateInstance(factory.get(), nullptr, &compilerIid, compiler.Out()) < 0 || !compiler)
    throw ECompileFailure{sUnknownFatalError};
  return compiler;
}

}  // namespace rescomp
