// Updating a localized project's options in the host: every source file of
// the project's resource-DLL projects added again (as the update run does,
// here in reverse order),
// a miscellaneous file for every tenth, and the options saved through the
// host's option event into the project's options file. Projects of 1 000,
// 10 000 and 20 000 source files; items (source files) per second should
// not fall as the project grows.
#include <benchmark/benchmark.h>

#include "bench/benchfolder.h"
#include "platform/hostkit/core/host.h"
#include "platform/rtl/packages.h"
#include "platform/rtl/sysutils.h"
#include "translation/ide/uvoopts.h"

namespace {

using namespace uvohost;

void BM_UpdateProjectOptions(benchmark::State& state) {
  const TBenchFolder folder("uvoopts_bench");
  folder.UseOwnRegistry();
  const TPackageHandle package = LoadPackage(Utf8ToString(UVOHOST_FILE));
  {
    hostkit::THost host;
    UVOOptionsList = std::make_unique<TUVOOptionsList>();
    const String project = Utf8ToString(folder.Path("App.mqproj"));
    host.OpenProject(project, u"Marosk.Personality");
    TUVOOptions& options = *UVOOptionsList->GetUVOOptions(project);
    const Integer files = static_cast<Integer>(state.range(0));
    const String root = options.GetBaseDir();
    // The files are there from an earlier run: each is added again, in
    // reverse order.
    for (Integer i = 0; i < files; ++i) options.AddSourceFile(root + u"src\\Unit" + IntToStr(i) + u".pas");
    for (auto _ : state) {
      options.DeleteAllMiscFiles();
      for (Integer i = files - 1; i >= 0; --i) {
        const String name = root + u"src\\Unit" + IntToStr(i) + u".pas";
        options.AddSourceFile(name);
        if (i % 10 == 0) options.AddMiscFile(TMiscFile(root + u"res\\f" + IntToStr(i) + u".txt", u"Text"));
      }
      options.MakeDirty();
    }
    state.SetItemsProcessed(state.iterations() * files);
    UVOOptionsList.reset();
  }
  UnloadPackage(package);
}

BENCHMARK(BM_UpdateProjectOptions)->Arg(1000)->Arg(10000)->Arg(20000)->Unit(benchmark::kMillisecond);

}  // namespace
