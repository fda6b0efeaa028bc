// The HTML designer's main road on pages of 1, 2 and 5 MB (build with the
// layout recorded, plain write, build with decoding, restoring write)
// against libgumbo parsing the same page in the same run: both should grow
// linearly, and their ratio is what to watch.
#include <benchmark/benchmark.h>
#include <gumbo.h>

#include <string>

#include "html/designer/markup/htmlwriter.h"
#include "html/designer/markup/htmlwriterex.h"
#include "html/designer/markup/mldombuilder.h"
#include "platform/rtl/utf8.h"

namespace {

// The size is a floor: the loop tests the length before each block, so the page overshoots by at
// most one block plus the closing tags, and a size of 0 gives a page with no blocks. Each block
// takes its id from the counter, so no id repeats.
std::string DesignerPage(std::size_t size) {
  std::string page = "<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.01 Transitional//EN\">\n<html>\n<body>\n";
  for (int i = 0; page.size() < size; ++i) {
    page += "<div class=\"c\" id=\"i" + std::to_string(i) +
            "\">\n  <p>Some <b>bold</b> text &amp; more\n  on a second line</p>\n  <!-- note --><br>\n"
            "  <table><tr><td align=\"left\">cell</td></tr></table>\n</div>\n";
  }
  return page + "</body>\n</html>\n";
}

std::string DesignerLoad(const std::string& page, markup::TMLSymbolManager& manager) {
  markdesk::TMLDOMBuilder load;
  load.SetMLSymbolManager(&manager);
  // Pairs with DecodeWhitespace in DesignerSave: what is encoded here stays in the returned text
  // until that writer decodes it.
  load.DOMEncoding = markdesk::deEncode;
  load.PreserveFormatting = true;
  load.BuildDOM(rtl::Utf8ToString(page), u"page.html");
  // The writer works on the builder's own DOM through a pointer, so the builder has to live until
  // the text is returned.
  markdesk::THTMLWriter plain(&load.DOM());
  return plain.GetOutputText();
}

// Expects the text DesignerLoad returned, not the original page. The builder keeps its default
// encoding and formatting settings, since the layout already travels inside that text.
std::string DesignerSave(const std::string& loaded, markup::TMLSymbolManager& manager) {
  markdesk::TMLDOMBuilder save;
  save.SetMLSymbolManager(&manager);
  save.BuildDOM(rtl::Utf8ToString(loaded), u"page.html");
  markdesk::THTMLWriterEx restoring(&save.DOM());
  restoring.DecodeWhitespace = true;
  return restoring.GetOutputText();
}

std::string DesignerRoadOnce(const std::string& page, markup::TMLSymbolManager& manager) {
  return DesignerSave(DesignerLoad(page, manager), manager);
}

void BM_DesignerRoad(benchmark::State& state) {
  // The argument is in units of 2^20 bytes: 5 asks for 5 << 20 = 5,242,880 bytes. The page is
  // built before the loop and so is not timed.
  const std::string page = DesignerPage(static_cast<std::size_t>(state.range(0)) << 20);
  markup::TMLSymbolManager manager;
  for (auto _ : state) benchmark::DoNotOptimize(DesignerRoadOnce(page, manager));
  // Counts the source page once per iteration although the road builds two DOMs, so the rate
  // compares directly with BM_GumboParse, which counts the same bytes.
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * page.size()));
}
BENCHMARK(BM_DesignerRoad)->Arg(1)->Arg(2)->Arg(5)->Unit(benchmark::kMillisecond);

void BM_GumboParse(benchmark::State& state) {
  const std::string page = DesignerPage(static_cast<std::size_t>(state.range(0)) << 20);
  for (auto _ : state) {
    GumboOutput* output = gumbo_parse_with_options(&kGumboDefaultOptions, page.data(), page.size());
    benchmark::DoNotOptimize(output);
    // Freed inside the timed loop, as the road's builders are. It takes the same options as the
    // parse because they carry the allocator's functions.
    gumbo_destroy_output(&kGumboDefaultOptions, output);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * page.size()));
}
BENCHMARK(BM_GumboParse)->Arg(1)->Arg(2)->Arg(5)->Unit(benchmark::kMillisecond);

// Depth nested divs, then as many end tags that close nothing: each must be
// known stray without a walk up the open elements, so that the build grows
// as the markup parser's reading of the same page does.
std::string StrayEndTagsPage(std::int64_t depth) {
  // Each level of depth costs 5 bytes for the div and 7 for the stray tag, so a depth of 10000
  // gives 120,000 bytes. The divs are never closed, so all of them are still open at every stray
  // tag.
  std::string page;
  for (std::int64_t i = 0; i < depth; ++i) page += "<div>";
  for (std::int64_t i = 0; i < depth; ++i) page += "</span>";
  return page;
}

void BM_BuilderStrayEndTags(benchmark::State& state) {
  const rtl::String page = rtl::Utf8ToString(StrayEndTagsPage(state.range(0)));
  markup::TMLSymbolManager manager;
  markdesk::TMLDOMBuilder builder;
  builder.SetMLSymbolManager(&manager);
  builder.DetectOrphanedCloseTags = true;
  for (auto _ : state) benchmark::DoNotOptimize(builder.BuildDOM(page, u"page.html"));
  // The fitted N is the nesting depth, which the page's length is proportional to.
  state.SetComplexityN(state.range(0));
}
// The multiplier adds the powers of two between the bounds, so the depths run are 10000, 16384,
// 32768 and 40000.
BENCHMARK(BM_BuilderStrayEndTags)->RangeMultiplier(2)->Range(10000, 40000)->Unit(benchmark::kMillisecond)->Complexity();

// A callback with empty bodies: the parser still has someone to report to, while nothing is built
// from the reports.
class TStrayCounter : public rtl::TInterfaced<markup::IWQEMLElementCallback> {
 public:
  void OnElement(rtl::TObject*, rtl::IInterface*, markup::TTagType, rtl::Integer, rtl::Integer, bool&) override {}
  void InvalidateElements() override {}
};

void BM_ParserStrayEndTags(benchmark::State& state) {
  const std::string page = StrayEndTagsPage(state.range(0));
  rtl::TStringStream stream{std::string_view(page)};
  const markup::TMLBufferProducer producer(stream, rtl::TStreamEncoding::UTF8, u"");
  markup::TMLSymbolManager manager;
  // The parser is given a bare pointer below, and this variable's reference keeps the callback
  // alive through the loop.
  auto counter = rtl::MakeInterfaced<TStrayCounter>();
  manager.Parser().AddCallback(counter.get());
  for (auto _ : state) benchmark::DoNotOptimize(manager.Parser().Parse(markup::kParseToEnd, producer));
  state.SetComplexityN(state.range(0));
}
// Same depths as BM_BuilderStrayEndTags, so the two fitted curves can be compared point by point.
BENCHMARK(BM_ParserStrayEndTags)->RangeMultiplier(2)->Range(10000, 40000)->Unit(benchmark::kMillisecond)->Complexity();

}  // namespace
