// Format Document on pages of 1 and 5 MB (build with decoding and no layout
// recorded, then the formatter at the default settings) against HTML Tidy
// indenting the same page in the same run, as a program run on a file; and
// the formatter alone on a document built once, up to 10 MB. All should grow
// linearly; the ratio to Tidy is what to watch.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "html/designer/markup/htmlformatter.h"
#include "html/designer/markup/mldombuilder.h"
#include "platform/rtl/utf8.h"

namespace {

std::string FormatterPage(std::size_t size) {
  std::string page =
      "<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.01 Transitional//EN\">\n<html>\n<head>\n"
      "<title>t</title>\n</head>\n<body>\n";
  for (int i = 0; page.size() < size; ++i) {
    page += "<div class=\"c\" id=\"i" + std::to_string(i) +
            "\">\n  <p>Some <b>bold</b> text &amp; more\n  on a second line, long enough to wrap at the margin "
            "of the formatter's default settings once the line holds the rest of it</p>\n  <!-- note --><br>\n"
            "  <table><tr><td align=\"left\">cell</td></tr></table>\n</div>\n";
  }
  return page + "</body>\n</html>\n";
}

std::string FormatDocumentOnce(const std::string& page, markup::TMLSymbolManager& manager) {
  markdesk::TMLDOMBuilder builder;
  builder.SetMLSymbolManager(&manager);
  builder.BuildDOM(rtl::Utf8ToString(page), u"page.html");
  markdesk::THTMLFormatter formatter(&builder.DOM());
  formatter.WrapCol = 250;
  return formatter.GetOutputText();
}

void BM_FormatDocument(benchmark::State& state) {
  const std::string page = FormatterPage(static_cast<std::size_t>(state.range(0)) << 20);
  markup::TMLSymbolManager manager;
  for (auto _ : state) benchmark::DoNotOptimize(FormatDocumentOnce(page, manager));
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * page.size()));
}
BENCHMARK(BM_FormatDocument)->Arg(1)->Arg(5)->Unit(benchmark::kMillisecond);
void BM_FormatOnly(benchmark::State& state) {
  const std::string page = FormatterPage(static_cast<std::size_t>(state.range(0)) << 20);
  markup::TMLSymbolManager manager;
  markdesk::TMLDOMBuilder builder;
  builder.SetMLSymbolManager(&manager);
  builder.BuildDOM(rtl::Utf8ToString(page), u"page.html");
  for (auto _ : state) {
    markdesk::THTMLFormatter formatter(&builder.DOM());
    formatter.WrapCol = 250;
    benchmark::DoNotOptimize(formatter.GetOutputText());
  }
}
BENCHMARK(BM_FormatOnly)->Arg(1)->Arg(5)->Arg(10)->Unit(benchmark::kMillisecond);

void BM_TidyIndent(benchmark::State& state) {
  if (std::system("command -v tidy >/dev/null 2>&1") != 0) {
    state.SkipWithError("tidy is not installed");
    return;
  }
  const std::string file = "/tmp/kvw_formatter_bench.html";
  std::ofstream(file, std::ios::binary) << FormatterPage(static_cast<std::size_t>(state.range(0)) << 20);
  const std::string command = "tidy -q -i -w 250 -o /dev/null " + file + " 2>/dev/null";
  for (auto _ : state) benchmark::DoNotOptimize(std::system(command.c_str()));
  std::remove(file.c_str());
}
BENCHMARK(BM_TidyIndent)->Arg(1)->Arg(5)->Unit(benchmark::kMillisecond);

}  // namespace
