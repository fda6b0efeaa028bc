// The stand-alone translation manager: starts the application, loads the
// core package from the program's folder, runs the main window until it
// closes and ends with the exit code the window set (the number of errors
// of a batch run).
#include <cstdio>
#include <exception>

#include "platform/pantil/forms.h"
#include "platform/rtl/cmdline.h"
#include "platform/rtl/fileutils.h"
#include "platform/rtl/packages.h"
#include "translation/manager/uvomainform.h"

int main(int argc, char** argv) {
  std::vector<rtl::String> args;
  for (int i = 0; i < argc; ++i) args.push_back(rtl::Utf8ToString(argv[i]));
  rtl::SetCommandLine(std::move(args));
  try {
    const rtl::TPackageHandle core =
        rtl::LoadPackage(rtl::IncludeTrailingPathDelimiter(rtl::ExtractFileDir(rtl::ExeName())) + u"uvobase.qpl");
    uvobase::TUVOfrmMain* main = nullptr;
    pantil::Application->CreateForm(main);
    pantil::Application->Run();
    delete main;
    rtl::UnloadPackage(core);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "uvotm: %s\n", e.what());
    return 1;
  }
  return rtl::ExitCode();
}
