// The outside compiler core: where it is, loading and unloading it, its file
// hooks and its compiler interface.
#pragma once

#include <string>

#include "restools/compiler/rescomp_com.h"

namespace rescomp {

// A failure of the compilation: the number of its text in the string table.
struct ECompileFailure {
  int Number;
};

// The core's full path: RESCOMP_CORE_ENV when set, else RESCOMP_CORE_FILE
// beside the bridge.
std::string CorePath();

// One load of the core, unloaded when the object goes.
class TCoreLibrary {
 public:
  // Loads the library at Path, which must be absolute; otherwise, or when it
  // cannot be loaded, the failure Number.
  TCoreLibrary(const std::string& path, int number);
  ~TCoreLibrary();
  TCoreLibrary(const TCoreLibrary&) = delete;
  TCoreLibrary& operator=(const TCoreLibrary&) = delete;

  // The exported symbol, or null.
  void* Symbol(const char* name) const;

 private:
  void* handle_;
};

// Replaces every file hook of the core by the bridge's own.
void InstallHooks(const TCoreLibrary& core);
// The core's compiler interface through its class factory.
TComRef<IRcCompiler> CreateCompiler(const TCoreLibrary& core);

}  // namespace rescomp
