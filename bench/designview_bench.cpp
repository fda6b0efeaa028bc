// The Design view's road on a page, step by step as the frame takes it: the
// load (the designer's build with the layout recorded, its plain write, the
// browser reading the designer stream) and the write-back (the browser's
// markup with the caret's place in it, built with decoding and written in the
// user's layout). Over pages growing in size and in nesting depth, against the
// markup parser and the browser's document each reading the same page in the
// same run: the road should grow as they do, and the ratio of the road to
// their sum is what to watch (BM_DesignViewAgainstAnchors reports it, each
// cost timed on the thread's processor clock). The peak memory of each road,
// and of the builder alone, is reported as a multiple of the page.
#include <benchmark/benchmark.h>
#include <malloc.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <functional>
#include <map>
#include <regex>
#include <string>
#include <utility>
#include <vector>

#include "html/designer/htmldesignerframe.h"
#include "html/designer/htmlformatmarkup.h"
#include "html/designer/htmlutil_editor.h"
#include "platform/browser/serialize.h"
#include "platform/hostkit/core/modules.h"
#include "platform/hostkit/core/services.h"
#include "platform/rtl/utf8.h"

namespace {

using rtl::String;

// Blocks of the markup a designer page holds, to Size bytes.
std::string DesignViewWidePage(std::size_t Size) {
  std::string page = "<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.01 Transitional//EN\">\n<html>\n<body>\n";
  for (int i = 0; page.size() < Size; ++i) {
    page += "<div class=\"c\" id=\"i" + std::to_string(i) +
            "\">\n  <p>Some <b>bold</b> text &amp; more\n  on a second line</p>\n  <!-- note --><br>\n"
            "  <table><tr><td align=\"left\">cell</td></tr></table>\n</div>\n";
  }
  return page + "</body>\n</html>\n";
}

// Depth nested blocks, each holding a line of text, the caret's text at the
// bottom.
std::string DesignViewDeepPage(std::size_t Depth) {
  std::string page = "<html>\n<body>\n";
  for (std::size_t i = 0; i < Depth; ++i) page += "<div class=\"c\">text " + std::to_string(i) + "\n";
  page += "<p>the caret's text</p>\n";
  for (std::size_t i = 0; i < Depth; ++i) page += "</div>\n";
  return page + "</body>\n</html>\n";
}

// Count paragraphs side by side, as a long list of records is written.
std::string DesignViewParagraphsPage(std::size_t Count) {
  std::string page = "<html>\n<body>\n";
  for (std::size_t i = 0; i < Count; ++i) page += "<p>Paragraph " + std::to_string(i) + "</p>\n";
  return page + "</body>\n</html>\n";
}

// The pages of a row's Arg: blocks of Arg MB, or Arg thousand paragraphs.
std::string DesignViewBlocksOf(const benchmark::State& State) {
  return DesignViewWidePage(static_cast<std::size_t>(State.range(0)) << 20);
}
std::string DesignViewParagraphsOf(const benchmark::State& State) {
  return DesignViewParagraphsPage(static_cast<std::size_t>(State.range(0)) * 1000);
}

std::string DesignViewPage(const benchmark::State& State, bool Deep) {
  return Deep ? DesignViewDeepPage(static_cast<std::size_t>(State.range(0)))
              : DesignViewBlocksOf(State);
}

// The designer text the frame's load gives the browser: the builder's
// document lives for the build and the write alone.
std::string DesignViewDesignerText(const std::string& Page) {
  markdesk::TMLDOMBuilder builder;
  builder.SetMLSymbolManager(&markdesk::LocalMLSymbolManager());
  builder.DOMEncoding = markdesk::deEncode;
  builder.PreserveFormatting = true;
  // The page as the frame reads it from the code editor: a copy in UTF-8.
  builder.BuildDOM(std::string(Page), u"page.html");
  return markdesk::THTMLWriter(&builder.DOM()).GetOutputText();
}

// The frame's load: the designer text until its stream holds it, made
// UTF-16 once its UTF-8 is let go, as the frame holds them.
std::unique_ptr<rtl::TMemoryStream> DesignViewDesignerStream(const std::string& Page) {
  String text = rtl::Utf8ToString(DesignViewDesignerText(Page));
  return markdesk::CreateDesignerStream(std::exchange(text, String()));
}

void DesignViewLoad(const std::string& Page, browser::TWebBrowserEx& Browser) {
  Browser.LoadFromStream(DesignViewDesignerStream(Page));
}

// The caret at the start of the page's last paragraph, the deepest place of
// a deep page.
std::string DesignViewWriteBack(browser::TWebBrowserEx& Browser) {
  browser::Document& document = *Browser.GetActiveDocument();
  browser::MarkupPlace caret{document.Body()->getElementsByTagName(u"p").back()->Child(0), 0, {}};
  std::string html = browser::OuterHTMLUtf8(*document.DocumentElement(), &caret);
  if (caret.At) markdesk::InsertCaretMarker(html, *caret.At);
  rtl::Integer offset = -1;
  return markdesk::FormatMarkup(u"page.html", std::move(html), false, offset, document.Body());
}

// The page open in the in-memory host's editor while it lives, as the
// frame's page is: the save spells the character references as the editor's
// page does.
class TDesignViewPageOpen {
 public:
  explicit TDesignViewPageOpen(const std::string& Page) : services_(rtl::MakeInterfaced<hostkit::TModuleServices>()) {
    hostkit::QuorvanIDEServices = services_;
    services_->OpenModule(rtl::MakeInterfaced<hostkit::TDocument>(u"page.html", Page));
  }
  ~TDesignViewPageOpen() {
    services_->CloseModule(u"page.html");
    hostkit::QuorvanIDEServices = nullptr;
  }
  TDesignViewPageOpen(const TDesignViewPageOpen&) = delete;
  TDesignViewPageOpen& operator=(const TDesignViewPageOpen&) = delete;

 private:
  rtl::ComPtr<hostkit::TModuleServices> services_;
};

void DesignViewRoadLoad(benchmark::State& State, bool Deep) {
  const std::string page = DesignViewPage(State, Deep);
  for (auto _ : State) {
    auto browser = std::make_unique<browser::TWebBrowserEx>(nullptr);
    DesignViewLoad(page, *browser);
    // Freeing the browser's document is no step of the road.
    State.PauseTiming();
    browser.reset();
    State.ResumeTiming();
  }
  State.SetBytesProcessed(static_cast<std::int64_t>(State.iterations() * page.size()));
  State.SetComplexityN(State.range(0));
}

void DesignViewRoadWriteBack(benchmark::State& State, bool Deep) {
  const std::string page = DesignViewPage(State, Deep);
  const TDesignViewPageOpen open(page);
  browser::TWebBrowserEx browser(nullptr);
  DesignViewLoad(page, browser);
  for (auto _ : State) benchmark::DoNotOptimize(DesignViewWriteBack(browser));
  State.SetBytesProcessed(static_cast<std::int64_t>(State.iterations() * page.size()));
  State.SetComplexityN(State.range(0));
}

// The anchors: the markup parser reporting every construct to no one, and
// the browser's document reading the page.
void DesignViewMarkupParser(benchmark::State& State, bool Deep) {
  const std::string page = DesignViewPage(State, Deep);
  rtl::TStringStream stream{std::string_view(page)};
  const markup::TMLBufferProducer producer(stream, rtl::TStreamEncoding::UTF8, u"");
  markup::TMLSymbolManager manager;
  for (auto _ : State) benchmark::DoNotOptimize(manager.Parser().Parse(markup::kParseToEnd, producer));
  State.SetBytesProcessed(static_cast<std::int64_t>(State.iterations() * page.size()));
  State.SetComplexityN(State.range(0));
}

void DesignViewBrowserRead(benchmark::State& State, bool Deep) {
  const String page = rtl::Utf8ToString(DesignViewPage(State, Deep));
  for (auto _ : State) {
    auto browser = std::make_unique<browser::TWebBrowserEx>(nullptr);
    browser->LoadFromString(page);
    State.PauseTiming();
    browser.reset();
    State.ResumeTiming();
  }
  State.SetBytesProcessed(static_cast<std::int64_t>(State.iterations() * page.size()));
  State.SetComplexityN(State.range(0));
}

void BM_DesignViewLoad(benchmark::State& State) {
  DesignViewRoadLoad(State, false);
}
void BM_DesignViewWriteBack(benchmark::State& State) {
  DesignViewRoadWriteBack(State, false);
}
void BM_DesignViewMarkupParser(benchmark::State& State) {
  DesignViewMarkupParser(State, false);
}
void BM_DesignViewBrowserRead(benchmark::State& State) {
  DesignViewBrowserRead(State, false);
}
void BM_DesignViewLoadDeep(benchmark::State& State) {
  DesignViewRoadLoad(State, true);
}
void BM_DesignViewWriteBackDeep(benchmark::State& State) {
  DesignViewRoadWriteBack(State, true);
}
void BM_DesignViewMarkupParserDeep(benchmark::State& State) {
  DesignViewMarkupParser(State, true);
}
void BM_DesignViewBrowserReadDeep(benchmark::State& State) {
  DesignViewBrowserRead(State, true);
}

// The process's resident memory, now (VmRSS) or at its peak (VmHWM), in
// bytes.
double DesignViewMemory(const std::string& Field) {
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);)
    if (line.starts_with(Field + ":")) return std::stod(line.substr(Field.size() + 1)) * 1024;
  return 0;
}

// Road run in a child process: its peak memory above what it began with
// (the page made before), in bytes; -1 when the child failed. With Before,
// the peak is Road's alone, after Before, still above where Before began.
double DesignViewPeakOf(const std::function<void()>& Road, const std::function<void()>& Before = {}) {
  int channel[2];
  if (pipe(channel) != 0) return -1;
  const pid_t child = fork();
  if (child == 0) {
    close(channel[0]);
    // The heap the parent freed goes back to the system first, the road
    // taking it again would not show in the peak; and the peak starts anew
    // from there, not from the parent's.
    malloc_trim(0);
    std::ofstream("/proc/self/clear_refs") << "5";
    const double before = DesignViewMemory("VmRSS");
    if (Before) {
      Before();
      std::ofstream("/proc/self/clear_refs") << "5";
    }
    Road();
    const double peak = DesignViewMemory("VmHWM") - before;
    _exit(write(channel[1], &peak, sizeof peak) == sizeof peak ? 0 : 1);
  }
  close(channel[1]);
  double peak = -1;
  if (child < 0 || read(channel[0], &peak, sizeof peak) != sizeof peak) peak = -1;
  close(channel[0]);
  int status = 0;
  if (child > 0) waitpid(child, &status, 0);
  return status == 0 ? peak : -1;
}


// Peak memory of the builder alone, of the load alone, of the write-back
// alone (with the browser's document the load left) and of the whole road
// (load and write-back), as multiples of the page, which is open in the
// editor.
void DesignViewMemoryOf(benchmark::State& State, const std::string& Page) {
  const TDesignViewPageOpen open(Page);
  // The schemas are read on first use, which is no cost of the road's.
  DesignViewLoad(DesignViewDeepPage(1), *std::make_unique<browser::TWebBrowserEx>(nullptr));
  double builder = 0;
  double load = 0;
  double writeBack = 0;
  double road = 0;
  for (auto _ : State) {
    builder = DesignViewPeakOf([&] {
      markdesk::TMLDOMBuilder build;
      build.SetMLSymbolManager(&markdesk::LocalMLSymbolManager());
      build.DOMEncoding = markdesk::deEncode;
      build.PreserveFormatting = true;
      build.BuildDOM(std::string(Page), u"page.html");
    });
    load = DesignViewPeakOf([&] {
      browser::TWebBrowserEx browser(nullptr);
      DesignViewLoad(Page, browser);
    });
    std::unique_ptr<browser::TWebBrowserEx> loaded;
    writeBack = DesignViewPeakOf([&] { benchmark::DoNotOptimize(DesignViewWriteBack(*loaded)); },
                                 [&] {
                                   loaded = std::make_unique<browser::TWebBrowserEx>(nullptr);
                                   DesignViewLoad(Page, *loaded);
                                 });
    road = DesignViewPeakOf([&] {
      browser::TWebBrowserEx browser(nullptr);
      DesignViewLoad(Page, browser);
      benchmark::DoNotOptimize(DesignViewWriteBack(browser));
    });
    if (builder < 0 || load < 0 || writeBack < 0 || road < 0) State.SkipWithError("a road failed");
  }
  const auto size = static_cast<double>(Page.size());
  State.counters["page_MB"] = size / 1e6;
  State.counters["builder_x"] = builder / size;
  State.counters["load_x"] = load / size;
  State.counters["writeback_x"] = writeBack / size;
  State.counters["road_x"] = road / size;
  State.counters["road_MB"] = road / 1e6;
}

// A page of blocks of Arg MB.
void BM_DesignViewMemory(benchmark::State& State) {
  DesignViewMemoryOf(State, DesignViewBlocksOf(State));
}

// Arg thousand paragraphs.
void BM_DesignViewParagraphsMemory(benchmark::State& State) {
  DesignViewMemoryOf(State, DesignViewParagraphsOf(State));
}

// Blocks nested Arg deep.
void BM_DesignViewDeepMemory(benchmark::State& State) {
  DesignViewMemoryOf(State, DesignViewDeepPage(static_cast<std::size_t>(State.range(0))));
}

// A memory row runs its road once, in a child process, at three sizes of
// each page shape.
void MemoryRow(benchmark::internal::Benchmark* Row) { Row->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime(); }
void BlockPageSizes(benchmark::internal::Benchmark* Row) { MemoryRow(Row->Arg(2)->Arg(4)->Arg(8)); }
void ParagraphPageSizes(benchmark::internal::Benchmark* Row) { MemoryRow(Row->Arg(100)->Arg(200)->Arg(400)); }
void DeepPageSizes(benchmark::internal::Benchmark* Row) { MemoryRow(Row->Arg(2500)->Arg(5000)->Arg(10000)); }

BENCHMARK(BM_DesignViewMemory)->Apply(BlockPageSizes);
BENCHMARK(BM_DesignViewParagraphsMemory)->Apply(ParagraphPageSizes);
BENCHMARK(BM_DesignViewDeepMemory)->Apply(DeepPageSizes);

// The anchors' own peaks on the same pages, each in a child process, as
// multiples of the page: the markup parser reporting every construct to no
// one (parser_x), and the browser's document reading the page given as text
// (browser_x; libgumbo's tree of the page is most of it). The road reads
// the page with the same browser, so its peak cannot go below browser_x.
void DesignViewAnchorMemoryOf(benchmark::State& State, const std::string& Page) {
  const String text = rtl::Utf8ToString(Page);
  rtl::TStringStream stream{std::string_view(Page)};
  const markup::TMLBufferProducer producer(stream, rtl::TStreamEncoding::UTF8, u"");
  markup::TMLSymbolManager manager;
  double parser = 0;
  double browser = 0;
  for (auto _ : State) {
    parser = DesignViewPeakOf([&] { benchmark::DoNotOptimize(manager.Parser().Parse(markup::kParseToEnd, producer)); });
    browser = DesignViewPeakOf([&] { browser::TWebBrowserEx(nullptr).LoadFromString(text); });
    if (parser < 0 || browser < 0) State.SkipWithError("an anchor failed");
  }
  const auto size = static_cast<double>(Page.size());
  State.counters["parser_x"] = parser / size;
  State.counters["browser_x"] = browser / size;
}

void BM_DesignViewAnchorMemory(benchmark::State& State) {
  DesignViewAnchorMemoryOf(State, DesignViewBlocksOf(State));
}
void BM_DesignViewParagraphsAnchorMemory(benchmark::State& State) {
  DesignViewAnchorMemoryOf(State, DesignViewParagraphsOf(State));
}

BENCHMARK(BM_DesignViewAnchorMemory)->Apply(BlockPageSizes);
BENCHMARK(BM_DesignViewParagraphsAnchorMemory)->Apply(ParagraphPageSizes);

// The heap's bytes in use, with what it keeps for them.
double DesignViewHeapInUse() {
  const struct mallinfo2 heap = mallinfo2();
  return static_cast<double>(heap.uordblks + heap.hblkhd);
}

// The browser's share of the road: its peak memory reading the designer
// stream alone (made before), as a multiple of the page; document_x is what
// the document holds once read, with every block's own cost in the heap, and
// document_node_bytes the same for each of its nodes; stream_x is the
// stream's size.
void DesignViewBrowserMemoryOf(benchmark::State& State, const std::string& Page) {
  std::unique_ptr<rtl::TMemoryStream> stream = DesignViewDesignerStream(Page);
  double browser = 0;
  double document = 0;
  std::size_t nodes = 0;
  for (auto _ : State) {
    stream->SetPosition(0);
    browser = DesignViewPeakOf([&] { browser::TWebBrowserEx(nullptr).LoadFromStream(*stream); });
    if (browser < 0) State.SkipWithError("the browser's load failed");
    stream->SetPosition(0);
    const double before = DesignViewHeapInUse();
    browser::TWebBrowserEx held(nullptr);
    held.LoadFromStream(*stream);
    document = DesignViewHeapInUse() - before;
    nodes = 0;
    for (std::vector<const browser::Node*> pending{held.GetActiveDocument()}; !pending.empty(); ++nodes) {
      const browser::Node* node = pending.back();
      pending.pop_back();
      for (std::size_t i = 0; i < node->ChildCount(); ++i) pending.push_back(node->Child(i));
    }
  }
  const auto size = static_cast<double>(Page.size());
  State.counters["browser_x"] = browser / size;
  State.counters["document_x"] = document / size;
  State.counters["document_node_bytes"] = document / static_cast<double>(nodes);
  State.counters["stream_x"] = static_cast<double>(stream->Size()) / size;
}

void BM_DesignViewBrowserMemory(benchmark::State& State) {
  DesignViewBrowserMemoryOf(State, DesignViewBlocksOf(State));
}
void BM_DesignViewParagraphsBrowserMemory(benchmark::State& State) {
  DesignViewBrowserMemoryOf(State, DesignViewParagraphsOf(State));
}
void BM_DesignViewDeepBrowserMemory(benchmark::State& State) {
  DesignViewBrowserMemoryOf(State, DesignViewDeepPage(static_cast<std::size_t>(State.range(0))));
}

// The builder's document once built: document_x is what it holds, with
// every block's own cost in the heap, as a multiple of the page, and
// node_bytes the same for each of its nodes; elements, texts (any
// construct named by its content), end_tags and attributes count the nodes
// of each kind in a thousand bytes of the page (a marker shared by many
// elements counted once for each).
void DesignViewDocumentMemoryOf(benchmark::State& State, const std::string& Page) {
  double document = 0;
  std::map<std::string, double> kinds;
  double nodes = 0;
  for (auto _ : State) {
    const double before = DesignViewHeapInUse();
    markdesk::TMLDOMBuilder build;
    build.SetMLSymbolManager(&markdesk::LocalMLSymbolManager());
    build.DOMEncoding = markdesk::deEncode;
    build.PreserveFormatting = true;
    build.BuildDOM(std::string(Page), u"page.html");
    malloc_trim(0);
    document = DesignViewHeapInUse() - before;
    kinds = {{"elements", 0}, {"texts", 0}, {"end_tags", 0}, {"attributes", 0}};
    nodes = 0;
    for (std::vector<markdesk::IDOMNode*> pending{build.DOM().Root().get()}; !pending.empty(); ++nodes) {
      markdesk::IDOMNode* node = pending.back();
      pending.pop_back();
      const markup::TTagType kind = node->Get_TagType();
      ++kinds[kind == markup::ttAttribute                                ? "attributes"
              : kind == markup::ttCloseTag                               ? "end_tags"
              : kind == markup::ttOpenTag || kind == markup::ttSingleTag ? "elements"
                                                                         : "texts"];
      for (markdesk::TNodeList* list : {node->Get_Attributes(), node->Get_Children()})
        if (list)
          for (const auto& item : *list) pending.push_back(item.get());
    }
  }
  const auto size = static_cast<double>(Page.size());
  State.counters["document_x"] = document / size;
  State.counters["node_bytes"] = document / nodes;
  for (const auto& [kind, count] : kinds) State.counters[kind] = count * 1000 / size;
}

void BM_DesignViewDocumentMemory(benchmark::State& State) {
  DesignViewDocumentMemoryOf(State, DesignViewBlocksOf(State));
}
void BM_DesignViewParagraphsDocumentMemory(benchmark::State& State) {
  DesignViewDocumentMemoryOf(State, DesignViewParagraphsOf(State));
}

BENCHMARK(BM_DesignViewDocumentMemory)->Apply(BlockPageSizes);
BENCHMARK(BM_DesignViewParagraphsDocumentMemory)->Apply(ParagraphPageSizes);

BENCHMARK(BM_DesignViewBrowserMemory)->Apply(BlockPageSizes);
BENCHMARK(BM_DesignViewParagraphsBrowserMemory)->Apply(ParagraphPageSizes);
BENCHMARK(BM_DesignViewDeepBrowserMemory)->Apply(DeepPageSizes);

std::int64_t DesignViewProcessorTime(const std::function<void()>& Work) {
  timespec start{};
  timespec end{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &start);
  Work();
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &end);
  return (end.tv_sec - start.tv_sec) * 1000000000LL + (end.tv_nsec - start.tv_nsec);
}

// The road (load and write-back) against its anchors (the markup parser's
// reading of the page and the browser document's), each on the thread's
// processor clock in the same iteration; x_anchors is the road over the sum
// of the anchors. The page is open in the editor, as the frame's page is, so
// the save spells its character references as the page does. A page of
// blocks of Arg MB, or nested Arg deep.
void DesignViewAgainstAnchors(benchmark::State& State, bool Deep) {
  const std::string page = DesignViewPage(State, Deep);
  const TDesignViewPageOpen open(page);
  const String text = rtl::Utf8ToString(page);
  rtl::TStringStream stream{std::string_view(page)};
  const markup::TMLBufferProducer producer(stream, rtl::TStreamEncoding::UTF8, u"");
  markup::TMLSymbolManager manager;
  std::int64_t road = 0;
  std::int64_t parser = 0;
  std::int64_t reader = 0;
  // The schemas are read on first use, which is no cost of the road's.
  DesignViewLoad(page, *std::make_unique<browser::TWebBrowserEx>(nullptr));
  for (auto _ : State) {
    {
      browser::TWebBrowserEx browser(nullptr);
      road += DesignViewProcessorTime([&] {
        DesignViewLoad(page, browser);
        benchmark::DoNotOptimize(DesignViewWriteBack(browser));
      });
    }
    parser += DesignViewProcessorTime(
        [&] { benchmark::DoNotOptimize(manager.Parser().Parse(markup::kParseToEnd, producer)); });
    browser::TWebBrowserEx browser(nullptr);
    reader += DesignViewProcessorTime([&] { browser.LoadFromString(text); });
  }
  const auto runs = static_cast<double>(State.iterations());
  State.counters["road_ms"] = static_cast<double>(road) / 1e6 / runs;
  State.counters["parser_ms"] = static_cast<double>(parser) / 1e6 / runs;
  State.counters["browser_ms"] = static_cast<double>(reader) / 1e6 / runs;
  State.counters["x_anchors"] = static_cast<double>(road) / static_cast<double>(parser + reader);
}

// What the browser's reading of the designer stream costs over its reading
// of the page, and how much of that the markers' attributes make: the
// stream, the page and the stream with every quor_ attribute taken out, each
// read on the thread's processor clock in the same iteration. stream_x and
// bare_x are the stream's and the bare stream's time over the page's;
// stream_size_x the stream's size over the page's. A page of blocks of Arg MB.
void BM_DesignViewBrowserReadsTheStream(benchmark::State& State) {
  const std::string page = DesignViewBlocksOf(State);
  const std::string designer = DesignViewDesignerText(page);
  const std::string bare = std::regex_replace(designer, std::regex(" quor_[a-z0-9]+=\"[^\"]*\""), "");
  const String pageText = rtl::Utf8ToString(page);
  std::int64_t stream = 0;
  std::int64_t read = 0;
  std::int64_t bareRead = 0;
  for (auto _ : State) {
    for (auto [text, total] : {std::pair{&designer, &stream}, std::pair{&bare, &bareRead}}) {
      std::unique_ptr<rtl::TMemoryStream> made = markdesk::CreateDesignerStream(rtl::Utf8ToString(*text));
      browser::TWebBrowserEx browser(nullptr);
      *total += DesignViewProcessorTime([&] { browser.LoadFromStream(std::move(made)); });
    }
    browser::TWebBrowserEx browser(nullptr);
    read += DesignViewProcessorTime([&] { browser.LoadFromString(pageText); });
  }
  State.counters["stream_x"] = static_cast<double>(stream) / static_cast<double>(read);
  State.counters["bare_x"] = static_cast<double>(bareRead) / static_cast<double>(read);
  State.counters["stream_size_x"] = static_cast<double>(designer.size()) / static_cast<double>(page.size());
}

void BM_DesignViewAgainstAnchors(benchmark::State& State) {
  DesignViewAgainstAnchors(State, false);
}
void BM_DesignViewAgainstAnchorsDeep(benchmark::State& State) {
  DesignViewAgainstAnchors(State, true);
}

// The deep pages first: the wide ones leave a heap whose tidying slows what follows.
BENCHMARK(BM_DesignViewAgainstAnchorsDeep)
    ->Arg(2500)
    ->Arg(5000)
    ->Arg(10000)
    ->Iterations(2)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DesignViewAgainstAnchors)->Arg(1)->Arg(2)->Arg(4)->Iterations(2)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DesignViewBrowserReadsTheStream)->Arg(1)->Arg(2)->Arg(4)->Iterations(2)->Unit(benchmark::kMillisecond);

BENCHMARK(BM_DesignViewLoad)->RangeMultiplier(2)->Range(1, 4)->Unit(benchmark::kMillisecond)->Complexity();
BENCHMARK(BM_DesignViewWriteBack)->RangeMultiplier(2)->Range(1, 4)->Unit(benchmark::kMillisecond)->Complexity();
BENCHMARK(BM_DesignViewMarkupParser)->RangeMultiplier(2)->Range(1, 4)->Unit(benchmark::kMillisecond)->Complexity();
BENCHMARK(BM_DesignViewBrowserRead)->RangeMultiplier(2)->Range(1, 4)->Unit(benchmark::kMillisecond)->Complexity();
BENCHMARK(BM_DesignViewLoadDeep)->RangeMultiplier(2)->Range(2500, 10000)->Unit(benchmark::kMillisecond)->Complexity();
BENCHMARK(BM_DesignViewWriteBackDeep)
    ->RangeMultiplier(2)
    ->Range(2500, 10000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity();
BENCHMARK(BM_DesignViewMarkupParserDeep)
    ->RangeMultiplier(2)
    ->Range(2500, 10000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity();
BENCHMARK(BM_DesignViewBrowserReadDeep)
    ->RangeMultiplier(2)
    ->Range(2500, 10000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity();

}  // namespace
