// The designer's drop-container rectangles and container growth over a
// container with many absolutely positioned children: both grow as n log n
// (the children sorted by z-index, the excluded elements looked up), not as
// each child against every element.
#include <benchmark/benchmark.h>

#include "html/designer/htmlutil.h"
#include "platform/browser/style.h"
#include "platform/rtl/sysutils.h"

namespace {

using markdesk::Element;

// A page whose one container holds Count absolutely positioned children,
// each a drop container with a z-index of its own.
void LoadPage(markdesk::TWebBrowserEx& Browser, int Count) {
  rtl::String page = u"<div style='position:absolute;left:0;top:0;width:500px;height:500px'>";
  for (int i = 0; i < Count; ++i) {
    page += u"<div style='position:absolute;left:" + rtl::IntToStr(i % 400) + u"px;top:" + rtl::IntToStr(i % 300) +
            u"px;width:8px;height:8px;z-index:" + rtl::IntToStr(i % 97) + u"'><span>x</span></div>";
  }
  Browser.LoadFromString(page + u"</div>");
}

// Half the children are being dragged: they and their content are left out.
void BM_ContainerRects(benchmark::State& State) {
  markdesk::TWebBrowserEx browser(nullptr);
  LoadPage(browser, static_cast<int>(State.range(0)));
  Element* body = browser.GetActiveDocument()->Body();
  Element* container = body->children()[0];
  auto dragged = markdesk::HTMLControlRange::Create(*body);
  const std::vector<Element*> children = container->children();
  for (std::size_t i = 0; i < children.size(); i += 2) dragged->add(*children[i]);
  for (auto _ : State) {
    markdesk::TContainerRects rects(browser);
    rects.Populate(dragged.get());
    benchmark::DoNotOptimize(rects.ElementFromScreenPos(250, 250));
  }
  State.SetItemsProcessed(State.iterations() * State.range(0));
  State.SetComplexityN(State.range(0));
}
BENCHMARK(BM_ContainerRects)->RangeMultiplier(10)->Range(100, 10000)->Complexity(benchmark::oNLogN);

// The container is shrunk, then grown round its children again.
void BM_GrowContainerAfterResize(benchmark::State& State) {
  markdesk::TWebBrowserEx browser(nullptr);
  LoadPage(browser, static_cast<int>(State.range(0)));
  Element* container = browser.GetActiveDocument()->Body()->children()[0];
  browser::HTMLStyle style(*container);
  markdesk::TContainerRects rects(browser);
  const markdesk::TIsDropContainerProc isDropContainer(&rects, &markdesk::TContainerRects::IsDropContainer);
  for (auto _ : State) {
    style.setPixelWidth(10);
    style.setPixelHeight(10);
    markdesk::GrowContainerAfterResize(container, isDropContainer);
  }
  State.SetItemsProcessed(State.iterations() * State.range(0));
  State.SetComplexityN(State.range(0));
}
BENCHMARK(BM_GrowContainerAfterResize)->RangeMultiplier(10)->Range(100, 10000)->Complexity(benchmark::oNLogN);

}  // namespace
