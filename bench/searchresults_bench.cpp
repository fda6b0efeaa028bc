// The search results window with 50k hits, as a find in files over a large
// workspace fills it: adding the hits (each line measured as it comes) and
// saving them as a text file, once in the ANSI code page and once as UTF-8
// when lines hold characters beyond it. Items are hits.
#include <benchmark/benchmark.h>

#include <memory>

#include "bench/benchpaint.h"
#include "platform/pantil/forms.h"
#include "platform/rtl/sysutils.h"
#include "translation/manager/uvosearchresults.h"

namespace {

using namespace uvobase;

constexpr Integer kHits = 50000;

TPaintBenchEnvironment& Environment() {
  static TPaintBenchEnvironment environment("searchresults_bench");
  return environment;
}

// Hit i of a find in files: a translation or a source text, in Chinese or
// in plain ASCII.
TSearchLineRec Hit(Integer i, bool Chinese) {
  TSearchLineRec rec;
  rec.AOrigLCID = 0x0409;
  rec.AXlatLCID = 0x0804;
  rec.AFileName = u"/work/project/zh/unit" + IntToStr(i % 200) + u".xlf";
  rec.AColAsEnum = i % 2 == 0 ? idColCurr : idColOrig;
  rec.AColInfo = {true,      i % 2 == 0 ? u"Translation" : u"Source", u"", i % 2 == 0 ? SyncCurrText : SyncOrigText, 0,
                  i % 2 != 0};
  rec.AMgrLine = i;
  rec.ADisplayLine = i + 1;
  rec.APattern = Chinese ? u"文件" : u"file";
  rec.ATemplate = Chinese ? u"打开文件 " + IntToStr(i) + u" 的对话框" : u"Open the file " + IntToStr(i) + u" dialog";
  rec.AFoundPos = Chinese ? 3 : 10;
  rec.AIsFindInFiles = true;
  return rec;
}

void Fill(TfrmUVOSearchResults& Results, bool Chinese) {
  Results.BeginUpdate();
  for (Integer i = 0; i < kHits; ++i) Results.AddSearchResult(Hit(i, Chinese));
  Results.EndUpdate();
}

void BM_AddHits(benchmark::State& state) {
  Environment();
  for (auto _ : state) {
    state.PauseTiming();
    auto results = std::make_unique<TfrmUVOSearchResults>(nullptr);
    state.ResumeTiming();
    Fill(*results, state.range(0) != 0);
    benchmark::DoNotOptimize(results->HasResults());
    state.PauseTiming();
    results.reset();
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * kHits);
}
BENCHMARK(BM_AddHits)->ArgName("chinese")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_SaveHits(benchmark::State& state) {
  const String file = rtl::Utf8ToString(Environment().Folder().Path("hits.txt"));
  TfrmUVOSearchResults results(nullptr);
  Fill(results, state.range(0) != 0);
  for (auto _ : state) results.SaveResults(file);
  state.SetItemsProcessed(state.iterations() * kHits);
}
BENCHMARK(BM_SaveHits)->ArgName("chinese")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace
