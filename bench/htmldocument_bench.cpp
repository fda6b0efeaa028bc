// The browser's document reading a page of deeply nested elements and
// writing it back, for each kind of element that takes the parser another
// way. Items are nesting levels: the rate must stay flat as the depth grows.
#include <benchmark/benchmark.h>

#include "platform/browser/dom.h"
#include "platform/browser/serialize.h"

namespace {

void Nested(benchmark::State& State, const char16_t* Tag) {
  const auto depth = static_cast<int>(State.range(0));
  rtl::String html;
  for (int i = 0; i < depth; ++i) html += u"<" + rtl::String(Tag) + u">";
  html += u"deep";
  for (auto _ : State) {
    browser::Document doc;
    doc.Load(html);
    benchmark::DoNotOptimize(browser::DocumentHTML(doc));
  }
  State.SetItemsProcessed(State.iterations() * depth);
}

void BM_NestedDiv(benchmark::State& State) {
  Nested(State, u"div");
}
void BM_NestedB(benchmark::State& State) {
  Nested(State, u"b");
}
void BM_NestedSpan(benchmark::State& State) {
  Nested(State, u"span");
}
void BM_NestedTable(benchmark::State& State) {
  Nested(State, u"table");
}

BENCHMARK(BM_NestedDiv)->Arg(5000)->Arg(10000)->Arg(20000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_NestedB)->Arg(5000)->Arg(10000)->Arg(20000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_NestedSpan)->Arg(5000)->Arg(10000)->Arg(20000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_NestedTable)->Arg(5000)->Arg(10000)->Arg(20000)->Unit(benchmark::kMillisecond);

}  // namespace
