// The expression editor refreshing a grid link of n columns, each with its
// format, cell and parse expressions, shown as the whole tree (every
// expression listed with its path). The reference is the designer alone
// describing the grid; the editor's refresh should stay within n log n.
#include <benchmark/benchmark.h>

#include <optional>

#include "bench/benchfolder.h"
#include "bindings/bindcompdesign.h"
#include "bindings/bindcompdesigners.h"
#include "bindings/bindcompexpredit.h"
#include "bindings/wirebench.h"
#include "platform/hostkit/ide/componentdesigner.h"
#include "platform/rtl/packages.h"
#include "platform/skarrow/bindgrids.h"
#include "testing/startedunits.h"

RTL_DECLARE_PACKAGE(pantil)

namespace {

class TGridBenchEnvironment {
 public:
  explicit TGridBenchEnvironment(int Columns) : folder_("bindcompexpredit_bench") {
    folder_.UseOwnRegistry();
    pantil_PackageLoad();
    units_.emplace(wirebench::PackageUnits(), "BindCompDesign");
    wirebench::bindcompdesigners::Register();
    root_ = new rtl::TComponent(nullptr);
    root_->SetName(u"Form1");
    grid_ = new skarrow::TBindGridLink(root_);
    grid_->SetName(u"BindGridLink1");
    for (int i = 0; i < Columns; ++i) {
      auto* column = static_cast<skarrow::TColumnLinkExpressionItem*>(grid_->ColumnExpressions.Add());
      column->FormatColumnExpressions.Add();
      column->FormatCellExpressions.Add();
      column->ParseCellExpressions.Add();
    }
    designer_ = rtl::ComPtr<hostkit::IDesigner>(new hostkit::TFormDesigner(root_, u"Software\\Kvw\\Bench"));
  }
  ~TGridBenchEnvironment() {
    delete root_;
    units_.reset();
    pantil_PackageUnload();
  }

  skarrow::TBindGridLink& Grid() { return *grid_; }
  wirebench::TBindCompExprDesigner& OpenEditor() {
    wirebench::ShowBindCompExprDesigner(designer_, grid_);
    wirebench::TBindCompExprDesigner& window = *wirebench::OpenExprDesigners().back();
    // The whole tree: every expression with its full path.
    window.TreeViewCollections->SetSelected(window.TreeViewCollections->Items().GetFirstNode());
    return window;
  }

 private:
  TBenchFolder folder_;
  // Started after the class library's package, stopped before it goes.
  std::optional<testing::TStartedUnits> units_;
  rtl::TComponent* root_ = nullptr;
  skarrow::TBindGridLink* grid_ = nullptr;
  rtl::ComPtr<hostkit::IDesigner> designer_;
};

void BM_GridLinkDesignerDescribes(benchmark::State& State) {
  TGridBenchEnvironment environment(static_cast<int>(State.range(0)));
  auto designer = skarrow::GetBindCompDesigner(pantil::GetClassInfo(environment.Grid()));
  for (auto _ : State) {
    skarrow::TBindCompDesignerExpressionTypes types;
    benchmark::DoNotOptimize(designer->GetExpressions(&environment.Grid(), types).size());
    benchmark::DoNotOptimize(designer->GetExpressionCollections(&environment.Grid()).size());
  }
  State.SetComplexityN(State.range(0));
}
BENCHMARK(BM_GridLinkDesignerDescribes)->Arg(125)->Arg(250)->Arg(500)->Complexity();

void BM_RefreshGridLinkEditor(benchmark::State& State) {
  TGridBenchEnvironment environment(static_cast<int>(State.range(0)));
  wirebench::TBindCompExprDesigner& window = environment.OpenEditor();
  for (auto _ : State) {
    window.UpdateView(false);
    benchmark::DoNotOptimize(window.ListView1->Items().Count());
  }
  State.SetComplexityN(State.range(0));
  delete &window;
}
BENCHMARK(BM_RefreshGridLinkEditor)->Arg(125)->Arg(250)->Arg(500)->Complexity(benchmark::oNLogN);

}  // namespace
