// Selecting every binding of a large bindings list in its editor and
// deleting them: the selection pushed to the designer, the bindings freed,
// the view rebuilt. Each freed binding leaves its owner's and its list's
// component lists in logarithmic time, and its owner tells only the
// components that listen to it (the bindings heed their links only), so
// the whole grows as n log n.
#include <benchmark/benchmark.h>

#include <memory>
#include <optional>

#include "bench/benchfolder.h"
#include "bindings/bindcompdesign.h"
#include "bindings/bindlisteditor.h"
#include "bindings/wirebench.h"
#include "platform/pantil/classes_components.h"
#include "platform/skarrow/bindclasses.h"
#include "platform/skarrow/bindhooks.h"
#include "testing/startedunits.h"

extern "C" void pantil_PackageLoad();
extern "C" void pantil_PackageUnload();

namespace {

void BM_SelectAllAndDelete(benchmark::State& State) {
  const TBenchFolder folder("bindlisteditor_bench");
  folder.UseOwnRegistry();
  pantil_PackageLoad();
  pantil::RegisterNoIconProc = [](pantil::TComponentClasses) {};
  std::optional<testing::TStartedUnits> units;
  units.emplace(wirebench::PackageUnits(), "BindCompDesign");
  const pantil::TClassInfo* expression = skarrow::BindClassOf<skarrow::TBindExpression>();
  skarrow::RegisterBindComponents(u"Expressions", {expression});
  for (auto _ : State) {
    State.PauseTiming();
    auto form = std::make_unique<rtl::TComponent>(nullptr);
    form->SetName(u"Form1");
    auto* list = new skarrow::TBindingsList(form.get());
    list->SetName(u"BindingsList1");
    for (int i = 0; i < State.range(0); ++i) {
      skarrow::TContainedBindComponent* binding = skarrow::CreateBindComponent(form.get(), expression);
      binding->SetName(u"BindExpression" + rtl::IntToStr(i + 1));
      binding->SetCategory(i % 2 ? u"Odd" : u"Even");
      binding->SetBindingsList(list);
    }
    const rtl::ComPtr<wirebench::IDesigner> designer(new hostkit::TFormDesigner(form.get(), u"Software\\Kvw\\Bench"));
    wirebench::TDataBindingListDesigner* window = wirebench::ShowBindCompListDesigner(designer, list);
    State.ResumeTiming();

    window->SelectAllAction->Execute();
    window->RemoveBindComp->Execute();
    benchmark::DoNotOptimize(list->BindCompCount());

    State.PauseTiming();
    delete window;
    form.reset();
    State.ResumeTiming();
  }
  State.SetComplexityN(State.range(0));
  State.SetItemsProcessed(State.iterations() * State.range(0));
  units.reset();
  pantil::RegisterNoIconProc = nullptr;
  pantil_PackageUnload();
}
BENCHMARK(BM_SelectAllAndDelete)
    ->Arg(1250)
    ->Arg(2500)
    ->Arg(5000)
    ->Arg(10000)
    ->Complexity(benchmark::oNLogN)
    ->Unit(benchmark::kMillisecond);

}  // namespace
