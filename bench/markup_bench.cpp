// The markup parser tokenizing a large page, every construct reported to a
// callback that counts them, against libgumbo's full parse of the same page
// (gumbo builds its tree; the parser reports only). Bytes per second must
// stay flat from 1 MB to 10 MB, and the parser must not be slower than
// gumbo.
#include <benchmark/benchmark.h>
#include <gumbo.h>

#include <string>

#include "platform/markup/mlparser.h"

namespace {

// A page of the kinds of markup a designer page holds, repeated to the
// benchmark's size in megabytes.
std::string Page(const benchmark::State& State) {
  const auto size = static_cast<std::size_t>(State.range(0)) << 20;
  const std::string block =
      "<div class=\"row\" id=\"r\"><p>Some text with &amp; a reference and <b>bold</b>, <i>italic</i> and "
      "<a href=\"page.htm?a=1&b=2\" title='a link'>a link</a>.<p>Another paragraph, \xE4\xB8\xAD\xE6\x96\x87 "
      "text.\n<ul><li>one<li>two<li>three</ul>\n<table border=1 cellpadding=\"2\"><tr><td>1<td>2<tr><td>3<td>4"
      "</table><!-- a comment --><img src=\"a.png\" alt=\"\" width=10 height=10><br>\n"
      "<form action=\"go\"><input type=text name=q value=\"x\"><select name=s><option>a<option selected>b"
      "</select></form><script type=\"text/javascript\">if (a < b) { x = '</p>'; }</script></div>\n";
  std::string page =
      "<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.01 Transitional//EN\">\n<html><head><title>t</title></head><body>";
  while (page.size() < size) page += block;
  page += "</body></html>";
  return page;
}

class TCounter : public rtl::TInterfaced<markup::IWQEMLElementCallback> {
 public:
  void OnElement(rtl::TObject*, rtl::IInterface*, markup::TTagType, rtl::Integer, rtl::Integer, bool&) override {
    ++Count;
  }
  void InvalidateElements() override {}
  std::size_t Count = 0;
};

void BM_MarkupTokenize(benchmark::State& State) {
  const std::string page = Page(State);
  rtl::TStringStream stream{std::string_view(page)};
  const markup::TMLBufferProducer producer(stream, rtl::TStreamEncoding::UTF8, u"");
  markup::TMLSymbolManager manager;
  auto counter = rtl::MakeInterfaced<TCounter>();
  manager.Parser().AddCallback(counter.get());
  for (auto _ : State) benchmark::DoNotOptimize(manager.Parser().Parse(markup::kParseToEnd, producer));
  State.SetBytesProcessed(static_cast<std::int64_t>(State.iterations() * page.size()));
  State.counters["constructs"] = static_cast<double>(counter->Count) / static_cast<double>(State.iterations());
}

void BM_GumboParse(benchmark::State& State) {
  const std::string page = Page(State);
  for (auto _ : State) {
    GumboOutput* output = gumbo_parse_with_options(&kGumboDefaultOptions, page.data(), page.size());
    benchmark::DoNotOptimize(output->root);
    gumbo_destroy_output(&kGumboDefaultOptions, output);
  }
  State.SetBytesProcessed(static_cast<std::int64_t>(State.iterations() * page.size()));
}

BENCHMARK(BM_MarkupTokenize)->Arg(1)->Arg(3)->Arg(10)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GumboParse)->Arg(1)->Arg(3)->Arg(10)->Unit(benchmark::kMillisecond);

}  // namespace
