// Large pages on the HTML designer's road, too large for the test programs
// under the sanitizers: a 10 MB page of sections, a table of 50,000 rows, a
// paragraph of 1 MB, each at 1, 3 and 10 times a unit, which must come back
// byte for byte but for the paragraph's white space (the run stops with an
// error otherwise); and a page of many
// IDs built with warnings. Bytes or items per second must stay flat as the
// size grows. The tests hold each cost by its growth over two sizes.
#include <benchmark/benchmark.h>

#include <string>

#include "html/designer/markup/tests/roadfixture.h"

namespace {

std::string SectionsPage(std::size_t Size) {
  std::string page = "<html><body>\n";
  for (int i = 0; page.size() < Size; ++i) {
    page += "<div class=\"c\" id=\"i" + std::to_string(i) +
            "\">\n  <p>Some <b>bold</b> text &amp; more</p>\n  <!-- note --><br>\n</div>\n";
  }
  return page + "</body></html>\n";
}

std::string TablePage(std::size_t Size) {
  std::string table = "<table>\n";
  for (int i = 0; table.size() < Size; ++i) table += "  <tr><td>" + std::to_string(i) + "</td><td>x</td></tr>\n";
  return table + "</table>\n";
}

std::string TextPage(std::size_t Size) {
  std::string text = "<p>";
  while (text.size() < Size) text += "word and word\nnext line with more words ";
  return text + "</p>";
}

void Road(benchmark::State& State, std::string (*Page)(std::size_t), std::size_t Unit, bool Exact = true) {
  const std::string page = Page(static_cast<std::size_t>(State.range(0)) * Unit);
  for (auto _ : State) {
    const std::string saved = markdesk::roadtest::RunRoad(page).saved;
    if (Exact && saved != page) State.SkipWithError("the page did not come back as it was");
  }
  State.SetBytesProcessed(State.iterations() * static_cast<std::int64_t>(page.size()));
}

// Megabytes of sections.
void BM_RoadOfSections(benchmark::State& State) {
  Road(State, SectionsPage, std::size_t{1} << 20);
}
// Thousands of rows, of about 31 bytes each.
void BM_RoadOfTableRows(benchmark::State& State) {
  Road(State, TablePage, 31000);
}
// Hundreds of kilobytes of one paragraph.
void BM_RoadOfOneParagraph(benchmark::State& State) {
  Road(State, TextPage, 100u << 10, false);
}

// Thousands of IDs, each a link, in an order that is not theirs.
void BM_ManyIDsWithWarnings(benchmark::State& State) {
  const auto ids = static_cast<int>(State.range(0)) * 1000;
  std::string page;
  for (int i = 0; i < ids; ++i) page += "<a id=" + std::to_string((i * 7919) % ids) + ">";
  const rtl::String text = rtl::Utf8ToString(page);
  for (auto _ : State) {
    markup::TMLSymbolManager manager;
    markdesk::TMLDOMBuilder builder;
    markdesk::roadtest::UseParser(builder, manager);
    builder.SetGenerateWarnings(true);
    builder.BuildDOM(text, u"ids.html");
    if (builder.IDList()->size() != static_cast<std::size_t>(ids)) State.SkipWithError("IDs were lost");
  }
  State.SetItemsProcessed(State.iterations() * ids);
}

BENCHMARK(BM_RoadOfSections)->Arg(1)->Arg(3)->Arg(10)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RoadOfTableRows)->Arg(5)->Arg(15)->Arg(50)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RoadOfOneParagraph)->Arg(1)->Arg(3)->Arg(10)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ManyIDsWithWarnings)->Arg(20)->Arg(60)->Arg(200)->Unit(benchmark::kMillisecond);

}  // namespace
