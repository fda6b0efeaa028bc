// One key typed in the tag editor with the body as the edited element, on a
// page of 1 MB: the text checked and built, and the body's content replaced
// in the browser. Against the browser loading the same page in the same run:
// a key costs about one load, and their ratio is what to watch.
#include <benchmark/benchmark.h>

#include <string>

#include "html/designer/htmltageditor.h"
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

class TTagEditorBenchClassLibrary {
 public:
  TTagEditorBenchClassLibrary() { pantil_PackageLoad(); }
  ~TTagEditorBenchClassLibrary() { pantil_PackageUnload(); }
};

void BM_TagEditorKeyOnBody(benchmark::State& state) {
  const TTagEditorBenchClassLibrary library;
  const std::string body = TagEditorBody(static_cast<std::size_t>(state.range(0)) << 20);
  browser::TWebBrowserEx browser(nullptr);
  browser.LoadFromString(rtl::Utf8ToString("<html><body>" + body + "</body></html>"));
  markdesk::TTagEditorPanel panel(browser, u"page.htm");
  panel.DesignerChanged(browser.GetActiveDocument()->Body());
  std::string text = panel.Text();
  bool typed = false;
  for (auto _ : state) {
    // Typing and deleting one letter in turn.
    if (typed)
      text.pop_back();
    else
      text += 'x';
    typed = !typed;
    panel.TagEditorChange(text);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * body.size()));
}
BENCHMARK(BM_TagEditorKeyOnBody)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

void BM_BrowserLoad(benchmark::State& state) {
  const rtl::String page = rtl::Utf8ToString(
      "<html><body>" + TagEditorBody(static_cast<std::size_t>(state.range(0)) << 20) + "</body></html>");
  browser::TWebBrowserEx browser(nullptr);
  for (auto _ : state) browser.LoadFromString(page);
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * page.size()));
}
BENCHMARK(BM_BrowserLoad)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

}  // namespace
