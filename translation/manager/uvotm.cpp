// The stand-alone translation manager: starts the application, loads the
// core package from the program's folder, makes the main window, runs the
// batch run the command line asks for, runs the window until it closes and
// ends with the exit code the window set (the number of errors of a batch
// run).
#include <algorithm>
#include <cstdio>
#include <exception>
#include <memory>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include "platform/pantil/forms.h"
#include "platform/rtl/cmdline.h"
#include "platform/rtl/fileutils.h"
#include "platform/rtl/packages.h"
#include "translation/manager/uvomainform.h"

namespace {

// A failure that kept the window from running: in a batch run it is an
// error of the log like any other, which the window writes when it goes
// (or, when there is no window, the command line itself).
void ReportFailure(uvobase::TUVOfrmMain* Window, const rtl::String& Message) {
  std::fprintf(stderr, "uvotm: %s\n", rtl::StringToUtf8(Message).c_str());
  if (Window != nullptr && Window->CmdLine() != nullptr) {
    if (Window->BatchMode()) Window->ShowRQVError(Message);
    return;
  }
  const std::unique_ptr<uvobase::TRqvCommandLine> cmdLine = uvobase::TakeCommandLine();
  if (!cmdLine || !cmdLine->FBatchMode) return;
  cmdLine->LogError(Message);
  cmdLine->WriteLog();
}

}  // namespace

int main(int argc, char** argv) {
#if defined(__GLIBC__)
  // Blocks of two megabytes and more (a large form, its text, the streams
  // it is converted and built through) come from the system and go back to
  // it when freed. Left to the allocator's own rule, which raises this
  // bound to the largest block freed so far, the first large form read
  // sends every later large block to the heap, where the small blocks a
  // merge leaves between them keep the memory from going back: the run
  // over a form of 12.5 MB peaked some 20 MB higher. The heap keeps up to
  // twice the bound free at its top, as that rule would have it, so that
  // the buffers of a megabyte that every form's update takes and lets go
  // are not given back and faulted in again form after form.
  mallopt(M_MMAP_THRESHOLD, 2 << 20);
  mallopt(M_TRIM_THRESHOLD, 4 << 20);
#endif
  std::vector<rtl::String> args;
  for (int i = 0; i < argc; ++i) args.push_back(rtl::Utf8ToString(argv[i]));
  rtl::SetCommandLine(std::move(args));
  rtl::TPackageHandle core = 0;
  uvobase::TUVOfrmMain* window = nullptr;
  bool failed = false;
  try {
    core = rtl::LoadPackage(rtl::IncludeTrailingPathDelimiter(rtl::ExtractFileDir(rtl::ExeName())) + u"uvobase.qpl");
    pantil::Application->CreateForm(window);
    // A batch run goes first; the window it closes ends the message loop.
    window->RunBatch();
    pantil::Application->Run();
  } catch (const std::exception& e) {
    failed = true;
    ReportFailure(window, rtl::Utf8ToString(e.what()));
  }
  // The window, half made or not, goes while the package whose code it
  // runs is still loaded: it writes the log and sets the exit code.
  delete window;
  try {
    if (core != 0) rtl::UnloadPackage(core);
  } catch (const std::exception& e) {
    failed = true;
    std::fprintf(stderr, "uvotm: %s\n", e.what());
  }
  return failed ? std::max(rtl::ExitCode(), 1) : rtl::ExitCode();
}
