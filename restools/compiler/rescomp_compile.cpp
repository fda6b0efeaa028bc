// The library's entry points. No exception leaves them: every failure of a
// compilation becomes one message to the host and the answer 0.
#include <optional>
#include <string>

#include "platform/rtl/exceptions.h"
#include "platform/rtl/utf8.h"
#include "restools/compiler/rescomp.h"
#include "restools/compiler/rescomp_callback.h"
#include "restools/compiler/rescomp_core.h"
#include "restools/compiler/rescomp_host.h"
#include "restools/compiler/rescomp_options.h"
#include "restools/compiler/rescomp_texts.h"

namespace rescomp {

namespace {

// A negative result fails with the core's last error number.
void Check(IRcCompiler* compiler, TRcResult result) {
  if (result >= 0) return;
  // Number 0 is what gets thrown if the core leaves the variable unfilled.
  std::int32_t number = 0;
  compiler->lpVtbl->GetLastErrorNumber(compiler, &number);
  throw ECompileFailure{number};
}

void ReportFailure(bool report, const std::string& fileName, int number, const std::string& text) {
  SendMessage(report, RC_SEVERITY_FAILURE, number, fileName.c_str(), 0, 0, text.c_str());
}

void ReportFailure(bool report, const std::string& fileName, int number) {
  ReportFailure(report, fileName, number, LoadText(number));
}

bool Compile(const std::string& fileName, const char* options, bool report) {
  // Released and unloaded in reverse order after the failure, if any, is
  // reported.
  std::optional<TCoreLibrary> core;
  TComRef<IRcCallback> callback;
  // A second load of the same path. The dynamic loader counts loads, so both objects refer to one
  // image, and the hooks installed through core also serve the compiler made through classes.
  std::optional<TCoreLibrary> classes;
  TComRef<IRcCompiler> compiler;
  try {
    const std::string path = CorePath();
    // An empty path from CorePath fails here as well, because it is not absolute, and is reported
    // as sCannotLoadCore.
    core.emplace(path, sCannotLoadCore);
    callback = NewCallback(report, fileName);
    // Comes before the compiler is created, so that its file access already goes through the
    // bridge.
    InstallHooks(*core);
    classes.emplace(path, sUnknownFatalError);
    compiler = CreateCompiler(*classes);
    IRcCompiler* const c = compiler.get();
    c->lpVtbl->SetCallback(c, callback.get());
    TOptionRecord& record = Options();
    record.Fill(fileName, options != nullptr ? options : "", BridgeModule());
    // The first negative result throws, so Prepare and Compile never run after a step that failed.
    Check(c, c->lpVtbl->SetOptions(c, &record.Record()));
    Check(c, c->lpVtbl->Prepare(c, 0, 0));
    Check(c, c->lpVtbl->Compile(c));
    return true;
  } catch (const ECompileFailure& failure) {
    ReportFailure(report, fileName, failure.Number);
  } catch (const rtl::Exception& failure) {
    // Such an exception brings its own text, so no string table number applies and 0 is passed.
    ReportFailure(report, fileName, 0, rtl::StringToUtf8(failure.Message));
  } catch (...) {
    ReportFailure(report, fileName, sUnknownFatalError);
  }
  return false;
}

}  // namespace

}  // namespace rescomp

extern "C" {

RESCOMP_API void RcInitialize(const TRcHostTable* table) {
  // A null table resets every slot to null, which sends the file operations back to the C library.
  rescomp::Host() = table != nullptr ? *table : TRcHostTable{};
}

RESCOMP_API uint8_t CompileResourceFile(const char* fileName, const char* options, int32_t report) {
  try {
    const std::string name = fileName != nullptr ? fileName : "";
    rescomp::TProgress& progress = rescomp::Progress();
    progress.Start();
    const bool compiled = rescomp::Compile(name, options, report != 0);
    // Also runs after a failed compilation, since Compile turns its failures into false instead of
    // letting them out.
    progress.Finish(report != 0, name);
    return compiled ? 1 : 0;
  } catch (...) {
    // Reached for exceptions raised outside Compile's try block, for example while a failure is
    // being reported.
    return 0;
  }
}

}  // extern "C"
