// A palette tool dragged over the Design view reaches the page through the
// command form's drag-and-drop designer, bound to the frame shown.
#include <gtest/gtest.h>

#include "html/designer/tests/designertesting.h"
#include "html/designer/tests/dropfixture.h"

namespace markdesk {
namespace {

using designertest::TCommandFormHost;

TEST(DesignerPaletteDrag, AToolDroppedThroughTheDesignerLandsOnTheShownPageUntilTheFrameGoes) {
  TCommandFormHost host;
  browser::THTMLDragDropDesigner& designer = *host.Form().HTMLDragDropDesigner;
  host.host.Palette().SetSelectedTool(
      ComPtr<hostkit::IWJEPaletteItem>(new droptest::TTestSnipplet(u"<span id=new>n</span>")));
  const browser::THTMLEventObj event{host.Browser().GetActiveDocument()->Body(), 40, 41, 40, 41};
  Integer effect = win::DROPEFFECT_COPY;
  ASSERT_TRUE(designer.DragEnter(event, effect));
  EXPECT_EQ(effect, static_cast<Integer>(win::DROPEFFECT_COPY));
  ASSERT_TRUE(designer.DragDrop(event, effect));
  EXPECT_NO_THROW(host.Named(u"new"));

  host.host.Modules().CloseModule(host.doc->FileName());
  EXPECT_FALSE(designer.DragEnter(event, effect));
}

}  // namespace
}  // namespace markdesk
