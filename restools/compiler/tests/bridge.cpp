/*
 * Loads a private copy of the bridge library for one test and looks up its exports by name. The
 * constructor copies the library into the temporary folder, opens it and fills the function
 * pointers, throwing when a step fails. The destructor unloads the library, after which those
 * pointers must not be called.
 */
#include "restools/compiler/tests/bridge.h"

#include <dlfcn.h>

#include <filesystem>
#include <stdexcept>

#include "platform/rtl/utf8.h"

namespace rescomp::test {

namespace {

template <typename F>
F Find(void* library, const char* name) {
  void* symbol = ::dlsym(library, name);
  if (symbol == nullptr) throw std::runtime_error(std::string("the bridge exports no ") + name);
  return reinterpret_cast<F>(symbol);
}

}  // namespace

TBridge::TBridge() {
  const std::string copy = Folder() + "rescomp.so";
  // The loader takes a new file for a different library, so its statics start anew even if another
  // copy is still loaded.
  std::filesystem::copy_file(RESCOMP_LIBRARY, copy);
  library_ = ::dlopen(copy.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (library_ == nullptr) throw std::runtime_error(::dlerror());
  RcInitialize = Find<decltype(RcInitialize)>(library_, "RcInitialize");
  CompileResourceFile = Find<decltype(CompileResourceFile)>(library_, "CompileResourceFile");
  Exports = TRcIOHooks{Find<decltype(Exports.Read)>(library_, "IDEReadFile"),
                       Find<decltype(Exports.Write)>(library_, "IDEWriteFile"),
                       Find<decltype(Exports.Seek)>(library_, "IDESeekFile"),
                       Find<decltype(Exports.OpenRead)>(library_, "IDEOpenRead"),
                       Find<decltype(Exports.OpenStandard)>(library_, "IDEOpenStandardFile"),
                       Find<decltype(Exports.CreateStandard)>(library_, "IDECreateStandardFile"),
                       Find<decltype(Exports.Close)>(library_, "IDECloseFile")};
}

TBridge::~TBridge() {
  // The folder is a member, so it is destroyed only after this body has closed the library lying
  // in it.
  if (library_ != nullptr) ::dlclose(library_);
}

std::string TBridge::Folder() const {
  return rtl::StringToUtf8(folder_.Path());
}

}  // namespace rescomp::test
