// The browser's document reading a page of deeply nested elements and
// writing it back, for each kind of element that takes the parser another
// way, up to the depth it reads. Items are nesting levels: the rate must stay
// flat as the depth grows.
// Then a large page of the kinds a designer holds, read and written back
// against libgumbo's parse alone of the same page, and an edit of it, whose
// cost must not grow with the page.
#include <benchmark/benchmark.h>
#include <gumbo.h>

#include "platform/browser/dom.h"
#include "platform/browser/elements.h"
#include "platform/browser/serialize.h"
#include "platform/rtl/utf8.h"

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

// Past the depth the document reads, a page is refused after a quick reading
// of its tags: items are nesting levels, whose rate stays flat up to any
// depth.
void BM_NestedDivRefused(benchmark::State& State) {
  const auto depth = static_cast<int>(State.range(0));
  rtl::String html;
  for (int i = 0; i < depth; ++i) html += u"<div>";
  for (auto _ : State) {
    browser::Document doc;
    try {
      doc.Load(html);
    } catch (const browser::EMarkupError&) {
      continue;
    }
    State.SkipWithError("the page was not refused");
  }
  State.SetItemsProcessed(State.iterations() * depth);
}

BENCHMARK(BM_NestedDiv)->Arg(5000)->Arg(10000)->Arg(20000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_NestedDivRefused)->Arg(25000)->Arg(100000)->Arg(400000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_NestedB)->Arg(5000)->Arg(10000)->Arg(20000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_NestedSpan)->Arg(5000)->Arg(10000)->Arg(20000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_NestedTable)->Arg(5000)->Arg(10000)->Arg(20000)->Unit(benchmark::kMillisecond);

// About Megabytes of sections of a page: headings, paragraphs with links and
// entities, a table, a form, a server block, and with Markers an unknown
// element written empty "<x/>" (whose end tag the document puts in).
rtl::String LargePage(int Megabytes, bool Markers = true) {
  rtl::String section =
      u"<div class=\"section\" id=\"s\"><h2>Heading &amp; title</h2><p>Some text with <a href=\"page.html#x\">a "
      u"link</a>, <b>bold</b> and&nbsp;<i>italic</i> words, and more words to make a paragraph.</p>"
      u"<table border=1><tr><td>cell</td><td><img src=\"a.gif\" width=3></td></tr></table>"
      u"<form action=\"<%= url %>\"><input type=text name=n value=\"v\"></form>"
      u"<p><asp:Label ID=l runat=server /> label</p><!-- note --><pre>\nline\n</pre></div>\n";
  if (!Markers) section.replace(section.find(u"<asp:Label"), 31, u"<span>x</span>");
  rtl::String page = u"<!DOCTYPE html PUBLIC \"-//W3C//DTD HTML 4.01//EN\"><html><head><title>T</title></head><body>";
  const std::size_t size = static_cast<std::size_t>(Megabytes) << 20;
  while (page.size() < size) page += section;
  return page + u"</body></html>";
}

void BM_GumboParseAlone(benchmark::State& State) {
  const std::string page = rtl::StringToUtf8(LargePage(static_cast<int>(State.range(0)), State.range(1) != 0));
  GumboOptions options = kGumboDefaultOptions;
  options.max_errors = 0;
  auto parse = [&] {
    GumboOutput* output = gumbo_parse_with_options(&options, page.data(), page.size());
    benchmark::DoNotOptimize(output);
    gumbo_destroy_output(&options, output);
  };
  // Untimed first: a single timed run must not pay for the memory the
  // process gets from the system the first time.
  parse();
  for (auto _ : State) parse();
  State.SetBytesProcessed(State.iterations() * static_cast<std::int64_t>(page.size()));
}

void BM_LoadAndWriteBack(benchmark::State& State) {
  const rtl::String page = LargePage(static_cast<int>(State.range(0)), State.range(1) != 0);
  const auto bytes = static_cast<std::int64_t>(rtl::StringToUtf8(page).size());
  auto loadAndWrite = [&] {
    browser::Document doc;
    doc.Load(page);
    benchmark::DoNotOptimize(browser::DocumentHTML(doc));
  };
  loadAndWrite();  // untimed first, as for the parse alone
  for (auto _ : State) loadAndWrite();
  State.SetBytesProcessed(State.iterations() * bytes);
}

// One attribute set and one cell inserted in the middle of the page, then
// undone: items are edits, whose rate must not fall as the page grows.
void BM_EditInLargePage(benchmark::State& State) {
  browser::Document doc;
  doc.Load(LargePage(static_cast<int>(State.range(0))));
  const std::vector<browser::Element*> rows = doc.getElementsByTagName(u"tr");
  browser::Element& row = *rows[rows.size() / 2];
  for (auto _ : State) {
    doc.BeginUndoUnit(u"edit");
    row.setAttribute(u"bgcolor", u"red");
    browser::HTMLTableRow(row).insertCell(1);
    doc.EndUndoUnit();
    doc.Undo();
  }
  State.SetItemsProcessed(State.iterations());
}

// Second argument: with the designer's markers.
BENCHMARK(BM_GumboParseAlone)->Args({10, 0})->Args({10, 1})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadAndWriteBack)->Args({10, 0})->Args({10, 1})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EditInLargePage)->Arg(1)->Arg(10);

}  // namespace
