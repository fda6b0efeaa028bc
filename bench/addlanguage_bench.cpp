// Adding a language to a large localized project in the in-memory host: the
// native personality's creator writes the language's library source and
// makes its resource-DLL project over every translated file of the project,
// and the project's translation options take every entry again (in reverse
// order, the costly one for a list searched from its start), as the update
// run does. Projects of 200 and 2 000 source files with ten option entries
// per file; items (source files) per second should not fall as the project
// grows.
#include <benchmark/benchmark.h>

#include "bench/benchfolder.h"
#include "platform/hostkit/core/host.h"
#include "platform/hostkit/core/hostpaths.h"
#include "platform/rtl/packages.h"
#include "platform/rtl/sysutils.h"
#include "translation/ide/native/uvow32personality.h"
#include "translation/ide/uvolocalizedprojectwizardform.h"
#include "translation/ide/uvoopts.h"
#include "translation/ide/uvoproject.h"

namespace {

using namespace uvohost;

void BM_AddLanguage(benchmark::State& state) {
  const TBenchFolder folder("addlanguage_bench");
  folder.UseOwnRegistry();
  const TPackageHandle host = LoadPackage(Utf8ToString(UVOHOST_FILE));
  const TPackageHandle native = LoadPackage(Utf8ToString(UVONATIVE_FILE));
  hostkit::SetHostPathRoot(Utf8ToString(folder.Path("")));
  {
    hostkit::THost ide;
    uvonative::RegisterW32ResourceDLLPersonality();
    UVOOptionsList = std::make_unique<TUVOOptionsList>();
    const String projectFile = u"C:\\Work\\App\\App.mqproj";
    const auto source = ide.OpenProject(projectFile, u"Marosk.Personality");
    source->SetTargetName(u"C:\\Work\\App\\bin\\App.exe");
    TUVOOptions& options = *UVOOptionsList->GetUVOOptions(projectFile);
    const Integer files = static_cast<Integer>(state.range(0));
    TStringList translated;
    for (Integer i = 0; i < files; ++i) translated.Add(u"C:\\Work\\App\\DEU\\src\\Unit" + IntToStr(i) + u".mfm");
    std::vector<String> entries;
    for (Integer i = 0; i < 10 * files; ++i) entries.push_back(u"src\\Unit" + IntToStr(i) + u".mfm");
    for (const String& entry : entries) options.AddSourceFile(entry);
    const ComPtr<IUVOResDLLProjectCreator> creator =
        FindResDLLProjectCreator(uvonative::sW32ResourceDLLPersonality, false);
    uvobase::TProj proj;
    proj.FName = projectFile;
    uvobase::TLang lang;
    lang.FLCID = 0x0407;
    lang.FExt = u"DEU";
    Integer run = 0;
    for (auto _ : state) {
      // A language folder of its own each time: the project is made anew.
      lang.FPath = u"C:\\Work\\App\\L" + IntToStr(run++);
      hostkit::TCustomProject* made = creator->CreateProject(source.get(), proj, lang, translated);
      for (auto it = entries.rbegin(); it != entries.rend(); ++it) options.AddSourceFile(*it);
      benchmark::DoNotOptimize(made);
      state.PauseTiming();
      if (made) RemoveProjFromPM(made->GetFileName());
      state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * files);
    state.SetComplexityN(state.range(0));
    UVOOptionsList.reset();
  }
  hostkit::SetHostPathRoot(u"");
  UnloadPackage(native);
  UnloadPackage(host);
}

BENCHMARK(BM_AddLanguage)->Arg(200)->Arg(2000)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);

}  // namespace
