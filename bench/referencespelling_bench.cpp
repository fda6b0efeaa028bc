// The save's spelling pass over a page full of character references, after
// one word typed in the Design view: the saved page (references read as
// characters, as the browser writes them) lined up with the page the editor
// holds and given back the author's spelling. Over three sizes; the growth
// should be linear, as the pass is by construction:
//  - both pages are read once by the markup parser, and their characters
//    listed once (a reference looked up in a table of the page's distinct
//    references, each read once by the browser's document);
//  - the saved page's start is looked for at no more than 16 places of the
//    written page, and its end at no more than 16, each compared once
//    character by character, so at most 32 comparisons a character;
//  - each saved character is then written once, with the spelling found.
#include <benchmark/benchmark.h>

#include <string>

#include "html/designer/htmlreferences.h"
#include "platform/hostkit/core/modules.h"
#include "platform/hostkit/core/services.h"

namespace {

// Count paragraphs, each with references in its text and a value; the page
// as its author wrote it and as the save writes it before the pass (named
// references read as characters, "&amp;" and "&lt;" kept), with a word typed
// into the middle paragraph.
struct TSpelledPages {
  std::string written;
  std::string saved;
  std::string spelled;  // what the pass should give: the written page and the word
};

TSpelledPages PagesOfReferences(std::size_t Count) {
  TSpelledPages pages;
  pages.written = pages.saved = pages.spelled = "<html>\n<body>\n";
  for (std::size_t i = 0; i < Count; ++i) {
    const std::string n = std::to_string(i);
    const std::string typed = i == Count / 2 ? "typed " : "";
    const std::string tail = "Caf&eacute; " + n + " &amp; &lt;b&gt; &#x4E2D;&#25991; &ndash; &hellip;</p>\n";
    const std::string start = "<p title=\"&quot;" + n + "&quot; &copy;\">";
    pages.written += start + tail;
    pages.spelled += start + typed + tail;
    pages.saved += "<p title=\"&quot;" + n + "&quot; \xC2\xA9\">" + typed + "Caf\xC3\xA9 " + n +
                   " &amp; &lt;b&gt; \xE4\xB8\xAD\xE6\x96\x87 \xE2\x80\x93 \xE2\x80\xA6</p>\n";
  }
  pages.written += "</body>\n</html>\n";
  pages.saved += "</body>\n</html>\n";
  pages.spelled += "</body>\n</html>\n";
  return pages;
}

void BM_SaveSpellsReferencesAsWritten(benchmark::State& State) {
  const TSpelledPages pages = PagesOfReferences(static_cast<std::size_t>(State.range(0)));
  // The editor's page, open in the in-memory host.
  const auto services = rtl::MakeInterfaced<hostkit::TModuleServices>();
  hostkit::QuorvanIDEServices = services;
  services->OpenModule(rtl::MakeInterfaced<hostkit::TDocument>(u"page.html", pages.written));
  for (auto _ : State) {
    rtl::Integer caret = static_cast<rtl::Integer>(pages.saved.size() / 2);
    const std::string spelled = markdesk::SpellCharacterReferences(u"page.html", pages.saved, caret);
    if (spelled != pages.spelled) State.SkipWithError("the pass did not give the author's spelling back");
  }
  services->CloseModule(u"page.html");
  hostkit::QuorvanIDEServices = nullptr;
  State.SetBytesProcessed(static_cast<std::int64_t>(State.iterations() * pages.written.size()));
  State.SetComplexityN(static_cast<std::int64_t>(pages.written.size()));
}
// About 100 bytes a paragraph: 0.5, 2 and 8 MB.
BENCHMARK(BM_SaveSpellsReferencesAsWritten)
    ->Arg(5000)
    ->Arg(20000)
    ->Arg(80000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);

}  // namespace
