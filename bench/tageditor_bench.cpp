// Keys typed in the tag editor with the body as the edited element, half
// way down a page of 512, 1024 and 2048 KB (the argument), loaded as the
// Design view loads it: the text checked and built, the body's content
// brought up to date in the browser, and the error check of the pause in
// typing that follows. The first key after the body is shown, and the keys
// after it, each against the browser loading the same page in the same run,
// on the thread's processor clock: "loads" counts what a key costs in loads
// of the page, "show" what showing the body's text did.
#include <benchmark/benchmark.h>
#include <time.h>

#include <algorithm>
#include <string>

#include "html/designer/htmltageditor.h"
#include "html/designer/tests/tageditortesting.h"
#include "platform/rtl/packages.h"
#include "platform/rtl/utf8.h"

RTL_DECLARE_PACKAGE(pantil)

namespace {

std::string TagEditorBody(std::size_t size) {
  std::string body;
  for (int i = 0; body.size() < size; ++i) {
    body += "<div class=\"c\" id=\"i" + std::to_string(i) +
            "\">\n  <p>Some <b>bold</b> text &amp; more\n  on a second line</p>\n  <!-- note --><br>\n"
            "  <table><tr><td align=\"left\">cell</td></tr></table>\n</div>\n";
  }
  return body;
}

double TagEditorThreadSeconds() {
  timespec now{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9;
}

// The fastest of a few loads of Page.
double TagEditorLoadSeconds(const rtl::String& Page) {
  double fastest = 1e9;
  for (int i = 0; i < 3; ++i) {
    browser::TWebBrowserEx browser(nullptr);
    const double start = TagEditorThreadSeconds();
    browser.LoadFromString(Page);
    fastest = std::min(fastest, TagEditorThreadSeconds() - start);
  }
  return fastest;
}

class TTagEditorBenchClassLibrary {
 public:
  TTagEditorBenchClassLibrary() { pantil_PackageLoad(); }
  ~TTagEditorBenchClassLibrary() { pantil_PackageUnload(); }
};

// The body's text shown in the tag editor of a page; the place of a
// paragraph half way down it.
struct TTagEditorOnBody {
  explicit TTagEditorOnBody(const rtl::String& page) {
    browser.LoadFromString(page);
    const double start = TagEditorThreadSeconds();
    panel.DesignerChanged(browser.GetActiveDocument()->Body());
    show = TagEditorThreadSeconds() - start;
    text = panel.Text();
    at = text.find("second line", text.size() / 2);
  }
  // Types a letter there, or deletes the one typed; the seconds the key and
  // the error check after it took.
  double Key() {
    if (typed)
      text.erase(at, 1);
    else
      text.insert(at, 1, 'x');
    typed = !typed;
    const double start = TagEditorThreadSeconds();
    panel.TagEditorChange(text);
    panel.ErrorParserTimer().Timer();
    return TagEditorThreadSeconds() - start;
  }

  browser::TWebBrowserEx browser{nullptr};
  markdesk::TTagEditorPanel panel{browser, u"page.htm"};
  double show = 0;
  std::string text;
  std::size_t at = 0;
  bool typed = false;
};

void BM_TagEditorFirstKeyOnBody(benchmark::State& state) {
  const TTagEditorBenchClassLibrary library;
  const std::string body = TagEditorBody(static_cast<std::size_t>(state.range(0)) << 10);
  const rtl::String page = markdesk::tageditortest::DesignedPage("<html><body>" + body + "</body></html>");
  const double load = TagEditorLoadSeconds(page);
  double keys = 0;
  double shows = 0;
  for (auto _ : state) {
    // A page of its own for each first key.
    TTagEditorOnBody editor(page);
    const double key = editor.Key();
    state.SetIterationTime(key);
    keys += key;
    shows += editor.show;
    if (!editor.panel.Message().empty()) state.SkipWithError("the text was not applied");
  }
  const auto iterations = static_cast<double>(state.iterations());
  state.counters["loads"] = keys / iterations / load;
  state.counters["show"] = shows / iterations / load;
}
BENCHMARK(BM_TagEditorFirstKeyOnBody)
    ->Arg(512)
    ->Arg(1024)
    ->Arg(2048)
    ->Iterations(3)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

void BM_TagEditorKeyOnBody(benchmark::State& state) {
  const TTagEditorBenchClassLibrary library;
  const std::string body = TagEditorBody(static_cast<std::size_t>(state.range(0)) << 10);
  const rtl::String page = markdesk::tageditortest::DesignedPage("<html><body>" + body + "</body></html>");
  const double load = TagEditorLoadSeconds(page);
  TTagEditorOnBody editor(page);
  // The keys measured follow a first one.
  editor.Key();
  double keys = 0;
  for (auto _ : state) keys += editor.Key();
  if (!editor.panel.Message().empty()) state.SkipWithError("the text was not applied");
  state.counters["loads"] = keys / static_cast<double>(state.iterations()) / load;
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * body.size()));
}
BENCHMARK(BM_TagEditorKeyOnBody)->Arg(512)->Arg(1024)->Arg(2048)->Unit(benchmark::kMillisecond);

void BM_BrowserLoad(benchmark::State& state) {
  const rtl::String page = markdesk::tageditortest::DesignedPage(
      "<html><body>" + TagEditorBody(static_cast<std::size_t>(state.range(0)) << 10) + "</body></html>");
  browser::TWebBrowserEx browser(nullptr);
  for (auto _ : state) browser.LoadFromString(page);
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * page.size()));
}
BENCHMARK(BM_BrowserLoad)->Arg(512)->Arg(1024)->Arg(2048)->Unit(benchmark::kMillisecond);

}  // namespace
