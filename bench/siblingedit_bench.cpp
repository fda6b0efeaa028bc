// Edits among many siblings in the browser's document: an element inserted
// between two of them, and one wrapped in a new element, each undone again.
// Items are edits, whose rate must stay flat as the siblings grow: an edit
// costs in proportion to itself, not to the siblings after it.
#include <benchmark/benchmark.h>

#include "platform/browser/markup.h"
#include "platform/rtl/system.h"

namespace {

rtl::String Siblings(std::int64_t Count) {
  rtl::String html = u"<body>";
  for (std::int64_t i = 0; i < Count; ++i) html += u"<p>x</p>";
  return html + u"</body>";
}

void BM_InsertAmongSiblings(benchmark::State& State) {
  browser::Document doc;
  doc.Load(Siblings(State.range(0)));
  browser::Element& body = *doc.Body();
  const std::size_t middle = body.ChildCount() / 2;
  for (auto _ : State) {
    doc.InsertNode(body, middle, *doc.CreateElement(u"hr"));
    doc.Undo();
  }
  State.SetItemsProcessed(State.iterations());
}

void BM_WrapAmongSiblings(benchmark::State& State) {
  browser::Document doc;
  doc.Load(Siblings(State.range(0)));
  browser::Element& body = *doc.Body();
  browser::MarkupServices services(doc);
  browser::MarkupPointer start(doc);
  browser::MarkupPointer finish(doc);
  const std::size_t middle = body.ChildCount() / 2;
  for (auto _ : State) {
    start.MoveTo(body, middle);
    finish.MoveTo(body, middle + 1);
    services.InsertElement(*doc.CreateElement(u"div"), start, finish);
    doc.Undo();
  }
  State.SetItemsProcessed(State.iterations());
}

BENCHMARK(BM_InsertAmongSiblings)->Arg(1000)->Arg(10000)->Arg(100000);
BENCHMARK(BM_WrapAmongSiblings)->Arg(1000)->Arg(10000)->Arg(100000);

}  // namespace
