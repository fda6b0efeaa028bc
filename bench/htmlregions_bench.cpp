// The code editor's folding regions and Format Document on pages of 1 and
// 5 MB whose list items are never closed (50,000 of them in 5 MB), each
// measured beside the markup parser's bare pass over the same page in the
// same run. Both should grow linearly; the ratio to the bare pass is what to
// watch. Each is run once untimed first: the small page is timed over many
// runs and the large one over one or two, so without it only the large
// page's figure would hold the first touch of fresh memory (about five times
// a warm run), which made linear work look quadratic.
#include <benchmark/benchmark.h>

#include <string>

#include "bench/benchfolder.h"
#include "html/designer/htmldocumentcommands.h"
#include "html/designer/htmlmodule.h"
#include "html/designer/htmlregions.h"
#include "html/designer/markdesk.h"
#include "platform/hostkit/core/host.h"
#include "platform/rtl/atomicfile.h"
#include "platform/rtl/packages.h"
#include "platform/rtl/utf8.h"
#include "testing/startedunits.h"

RTL_DECLARE_PACKAGE(pantil)

namespace {

// About 100 bytes an item: 50,000 items in 5 MB.
std::string OpenItemsPage(std::size_t size) {
  std::string page = "<html>\n<body>\n<ul>\n";
  for (int i = 0; page.size() < size; ++i)
    page += "<li>item " + std::to_string(i) + " of the list, its end tag left out as HTML allows, <b>bold</b> text\n";
  return page + "</ul>\n</body>\n</html>\n";
}

// The class library started for the host's lifetime, on the run's own
// registry.
class TRegionsBenchClassLibrary {
 public:
  explicit TRegionsBenchClassLibrary(const TBenchFolder& Folder) {
    Folder.UseOwnRegistry();
    pantil_PackageLoad();
  }
  ~TRegionsBenchClassLibrary() { pantil_PackageUnload(); }
};

struct TBenchHost {
  explicit TBenchHost(const std::string& Page) {
    markdesk::RegisterHtmlModuleHandlers();
    path = rtl::Utf8ToString(folder.Path("page.html"));
    rtl::WriteFileAtomically(path, Page);
    hostkit::OpenFile(path);
  }
  ~TBenchHost() { markdesk::UnRegisterHtmlModuleHandlers(); }

  const TBenchFolder folder{"htmlregions_bench"};
  const TRegionsBenchClassLibrary library{folder};
  hostkit::THost host;
  // The region parser each size starts with, freed as the package unloads.
  const testing::TStartedUnits units{markdesk::PackageUnits(), "HTMLRegions"};
  rtl::String path;
};

void BM_BareParse(benchmark::State& state) {
  const std::string page = OpenItemsPage(static_cast<std::size_t>(state.range(0)) << 20);
  markup::TMLSymbolManager manager;
  const auto parse = [&] {
    return manager.Parser().Parse(markup::kParseToEnd, markup::TMLBufferProducer(rtl::Utf8ToString(page), u"p.html"));
  };
  parse();
  for (auto _ : state) benchmark::DoNotOptimize(parse());
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * page.size()));
}
BENCHMARK(BM_BareParse)->Arg(1)->Arg(5)->Unit(benchmark::kMillisecond);

void BM_Regions(benchmark::State& state) {
  const std::string page = OpenItemsPage(static_cast<std::size_t>(state.range(0)) << 20);
  TBenchHost bench(page);
  markdesk::HtmlRegionParser().GetRegions(bench.path);
  for (auto _ : state) benchmark::DoNotOptimize(markdesk::HtmlRegionParser().GetRegions(bench.path));
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * page.size()));
}
BENCHMARK(BM_Regions)->Arg(1)->Arg(5)->Unit(benchmark::kMillisecond);

void BM_FormatDocument(benchmark::State& state) {
  const std::string page = OpenItemsPage(static_cast<std::size_t>(state.range(0)) << 20);
  TBenchHost bench(page);
  markdesk::THTMLDocumentCommands().EditFormatDocumentExecute();
  for (auto _ : state) markdesk::THTMLDocumentCommands().EditFormatDocumentExecute();
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * page.size()));
}
BENCHMARK(BM_FormatDocument)->Arg(1)->Arg(5)->Unit(benchmark::kMillisecond);

}  // namespace
