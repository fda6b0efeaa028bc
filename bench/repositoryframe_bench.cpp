// The repository editor open while 1k and 10k string pairs are added, as
// translation editors add them: the table is sorted by a third language in
// which hardly any record has a text, so every new record joins a long run
// of equal (empty) texts in the sort index. Items are added pairs; the cost
// of one must not grow with the records already there.
#include <benchmark/benchmark.h>

#include <memory>

#include "bench/benchpaint.h"
#include "platform/pantil/forms.h"
#include "platform/rtl/sysutils.h"
#include "translation/manager/uvorepositoryframe.h"
#include "translation/model/uvonewrepositoryengine.h"

namespace {

using namespace uvobase;

constexpr win::LCID kEnglish = 0x0409;
constexpr win::LCID kGerman = 0x0407;
constexpr win::LCID kFrench = 0x040C;

void BM_AddWithEditorOpen(benchmark::State& state) {
  static TPaintBenchEnvironment environment("repositoryframe_bench", "Uvonewrepositoryengine");
  const auto count = static_cast<Integer>(state.range(0));
  for (auto _ : state) {
    state.PauseTiming();
    UVORepositoryGetRepository()->New();
    auto form = std::make_unique<pantil::TForm>(nullptr);
    form->SetBounds(0, 0, 800, 600);
    auto* frame = new TRepositoryFrame(form.get());
    form->Show();
    frame->FrameCreate(frame);
    UVORepositoryAddString(u"seed", kEnglish, u"graine", kFrench, String());
    frame->UVORepositoryGridFixedColClick(frame, 1, {}, 0, 0, 0, 0);
    state.ResumeTiming();
    for (Integer i = 0; i < count; ++i)
      UVORepositoryAddString(u"Source text " + IntToStr(i), kEnglish, u"Übersetzung " + IntToStr(i), kGerman, String());
    benchmark::DoNotOptimize(frame->UVORepositoryGrid->RowCount());
    state.PauseTiming();
    form.reset();
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_AddWithEditorOpen)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

}  // namespace
