// The translation grid with 10k and 40k rows, as a translation editor shows
// them: sorting by a column whose texts the owner hands in from its items,
// and stepping through every row with the Down key. Items are rows. Sorting
// must grow as n log n; a step must cost the same however many rows there
// are.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "bench/benchpaint.h"
#include "platform/pantil/forms.h"
#include "platform/rtl/fileutils.h"
#include "platform/rtl/sysutils.h"
#include "translation/manager/uvocontrols_grid.h"

namespace {

using namespace uvobase;

constexpr Integer kTextCol = 1;

void StartEnvironment() {
  static TPaintBenchEnvironment environment("uvogrid_bench");
}

// A translation editor's grid: the fixed column and an editable text
// column, one row per item; the owner reads its items directly to compare.
class TBenchGrid {
 public:
  explicit TBenchGrid(Integer count)
      : form_((StartEnvironment(), std::make_unique<pantil::TForm>(nullptr))), random_(42) {
    grid_ = new TUVOGrid(form_.get());
    grid_->SetBounds(0, 0, 800, 600);
    auto& defs = dynamic_cast<TColDefs&>(*grid_->ColDefs());
    defs.Add(u"", u"", u"", stInteger, nullptr, 0, sdNone, etNone, SyncNull, LCIDDefault);
    defs.Add(u"Xlat", u"Translation", u"", stString, nullptr, 1, sdNone, etEditor, SyncCurrText, LCIDXlat);
    grid_->SetColCount(2);
    for (Integer i = 0; i < count; ++i)
      texts_.push_back(u"Translated text of item " + IntToStr(i % std::max(count / 4, 1)));
    grid_->OnGetCellValue = [this](TObject*, Integer col, Integer row, String& value) {
      const Integer index = grid_->MgrIndex(row);
      if (col == kTextCol && index >= 0) value = texts_[static_cast<size_t>(index)];
    };
    grid_->OnCompareCellValues = [this](TObject*, Integer, Integer row1, Integer row2, Integer& result) {
      result = texts_[static_cast<size_t>(grid_->MgrIndex(row1))].compare(
          texts_[static_cast<size_t>(grid_->MgrIndex(row2))]);
    };
    grid_->SetRowCount(count + 1);
    for (Integer i = 0; i < count; ++i) grid_->AddRowDef(i, i, 0, i + 1, nullptr);
    grid_->SetHasData(true);
  }

  TUVOGrid& Grid() { return *grid_; }
  // New texts in a new order, so that every sort starts from a shuffle.
  void Shuffle() { std::shuffle(texts_.begin(), texts_.end(), random_); }

 private:
  std::unique_ptr<pantil::TForm> form_;
  TUVOGrid* grid_ = nullptr;
  std::vector<String> texts_;
  std::mt19937 random_;
};

void BM_SortByColumn(benchmark::State& state) {
  const auto count = static_cast<Integer>(state.range(0));
  TBenchGrid grid(count);
  for (auto _ : state) {
    state.PauseTiming();
    grid.Shuffle();
    state.ResumeTiming();
    grid.Grid().SortCol(kTextCol, sdUp);
  }
  state.SetItemsProcessed(state.iterations() * count);
  state.SetComplexityN(count);
}
BENCHMARK(BM_SortByColumn)->Arg(10000)->Arg(40000)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oNLogN);

void BM_StepDownThroughAllRows(benchmark::State& state) {
  const auto count = static_cast<Integer>(state.range(0));
  TBenchGrid grid(count);
  for (auto _ : state) {
    grid.Grid().SetRow(1);
    for (Integer row = 1; row < count; ++row) grid.Grid().SimulateKey(pantil::VK_DOWN);
    benchmark::DoNotOptimize(grid.Grid().Row());
  }
  state.SetItemsProcessed(state.iterations() * count);
  state.SetComplexityN(count);
}
BENCHMARK(BM_StepDownThroughAllRows)->Arg(10000)->Arg(40000)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);

}  // namespace
