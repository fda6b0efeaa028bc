// The Design view under the mouse: a positioned element dragged over a page
// of many positioned elements (each mouse move finds the container under the
// mouse and moves the element on the grid; a move costs the same at any page
// size), and a paste of many elements at once.
#include <benchmark/benchmark.h>

#include "html/designer/htmlframedrop.h"
#include "platform/browser/droptarget.h"
#include "platform/browser/selection.h"
#include "platform/browser/style.h"
#include "platform/pantil/clipbrd.h"
#include "platform/pantil/clipbrd_html.h"
#include "platform/rtl/sysutils.h"
#include "platform/rtl/utf8.h"

namespace {

using markdesk::Element;

// A grid-layout page of Count absolutely positioned elements, every tenth
// a container.
void LoadPositionedPage(markdesk::TWebBrowserEx& Browser, int Count) {
  rtl::String page = u"<body ms_positioning=GridLayout>";
  for (int i = 0; i < Count; ++i) {
    const rtl::String place =
        u"position:absolute;left:" + rtl::IntToStr((i * 7) % 780) + u"px;top:" + rtl::IntToStr((i * 13) % 580) + u"px";
    page +=
        i % 10 == 0 ? u"<div style='" + place + u";width:20px;height:20px'></div>" : u"<input style='" + place + u"'>";
  }
  Browser.LoadFromString(page + u"<input id=dragged style='position:absolute;left:400px;top:300px'></body>");
}

void BM_DragOverPositionedPage(benchmark::State& State) {
  markdesk::TWebBrowserEx browser(nullptr);
  LoadPositionedPage(browser, static_cast<int>(State.range(0)));
  browser::Document& doc = *browser.GetActiveDocument();
  auto range = browser::HTMLControlRange::Create(*doc.Body());
  range->add(*doc.all().back());
  range->select();
  markdesk::THTMLFrameDropAccess access(browser);
  const rtl::ComPtr<win::IDropTarget> target =
      access.GetDropTarget(rtl::ComPtr<win::IDropTarget>(new browser::TBrowserDropTarget(browser)));
  const rtl::ComPtr<hostkit::IWJEPaletteOleDragItem> item(
      new markdesk::htmloledroptarget::TSnippletItem(doc.all().back()->outerHTML()));
  const rtl::ComPtr<win::IDataObject> data(
      new markdesk::TPaletteControlDataObject(item, &browser, 405, 305, false, nullptr));
  win::DWORD effect = win::DROPEFFECT_MOVE;
  target->DragEnter(data.get(), win::MK_LBUTTON, {405, 305}, effect);
  int step = 0;
  for (auto _ : State) {
    ++step;
    effect = win::DROPEFFECT_MOVE;
    // Never back at the start: the element is always away from its place.
    target->DragOver(win::MK_LBUTTON, {406 + step % 50, 306 + step % 30}, effect);
    benchmark::DoNotOptimize(effect);
  }
  const bool followed = browser::HTMLStyle(*doc.all().back()).pixelLeft() != 400;
  target->DragLeave();
  if (!followed) State.SkipWithError("the dragged element did not follow the mouse");
  State.SetItemsProcessed(State.iterations());
  State.SetComplexityN(State.range(0));
}
BENCHMARK(BM_DragOverPositionedPage)
    ->RangeMultiplier(4)
    ->Range(2500, 40000)
    ->Unit(benchmark::kMicrosecond)
    ->Complexity(benchmark::o1);

// Count elements pasted at the end of the body; with Markers, each followed
// by a layout marker element of the designer's, which the paste removes. The
// markers are closed by end tags here: written "<x/>", the parser of the
// clipboard's markup nests each in the one before, and measures its own cost
// in the depth.
void PasteManyElements(benchmark::State& State, bool Markers) {
  std::string fragment;
  for (int i = 0; i < State.range(0); ++i) {
    fragment += "<input value=" + std::to_string(i) + ">";
    if (Markers) fragment += "<quor_whitespace quor_wsp=\"%0A\" quor_nowrap=\"true\"></quor_whitespace>";
  }
  const std::string block = pantil::MakeHTMLFormat(fragment);
  markdesk::TWebBrowserEx browser(nullptr);
  for (auto _ : State) {
    State.PauseTiming();
    browser.LoadFromString(u"<p>start</p>");
    browser::Document& doc = *browser.GetActiveDocument();
    browser::MarkupPointer end(doc);
    end.MoveAdjacentToElement(*doc.Body(), browser::Adjacency::BeforeEnd);
    doc.Selection().SetSelectionType(browser::SelectionType::Text, nullptr);
    doc.Selection().AddSegment(end, end);
    pantil::Clipboard().SetAsBuffer(pantil::RegisterClipboardFormat(pantil::sHTMLFormatName),
                                    std::vector<rtl::Byte>(block.begin(), block.end()));
    markdesk::THTMLFrameDropAccess access(browser);
    State.ResumeTiming();
    access.PasteFromClipboard();
  }
  State.SetItemsProcessed(State.iterations() * State.range(0));
  State.SetComplexityN(State.range(0));
}

void BM_PasteManyElements(benchmark::State& State) {
  PasteManyElements(State, false);
}
BENCHMARK(BM_PasteManyElements)->RangeMultiplier(4)->Range(2500, 40000)->Unit(benchmark::kMillisecond)->Complexity();

void BM_PasteManyElementsWithMarkers(benchmark::State& State) {
  PasteManyElements(State, true);
}
BENCHMARK(BM_PasteManyElementsWithMarkers)
    ->RangeMultiplier(4)
    ->Range(2500, 40000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity();

}  // namespace
