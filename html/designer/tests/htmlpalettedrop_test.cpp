// Snippets from the palette: executed, dropped through the Design view's
// drop target and through the drag-and-drop designer's events.
#include <gtest/gtest.h>

#include "html/designer/tests/dropfixture.h"
#include "platform/hostkit/core/toolpalette_dragdrop.h"

namespace markdesk {
namespace {

using droptest::TDropPage;
using droptest::TTestSnipplet;

// Drops palette items on a loaded page and checks where their markup lands, what style it gets and
// whether the tool stays selected. DragFromPalette plays a whole drag through the Design view's
// drop target, while two tests go around it and call the insertion access or the designer's drag
// events directly. The selected tool is state shared by both routes: it is set before the drag or
// event, cleared by a drop that inserts something and kept by one that is refused.
class PaletteDrop : public ::testing::Test, public TDropPage {
 protected:
  // Drags Item from the palette onto the Design view at the point and lets
  // it go; answers the effect of the drop.
  win::DWORD DragFromPalette(const ComPtr<hostkit::IWJEPaletteItem>& Item, win::LONG X, win::LONG Y) {
    // The tool is selected before the drag starts, because the tests look afterwards at whether
    // the drop used it up or left it selected.
    SelectTool(Item);
    const ComPtr<win::IDataObject> data(new hostkit::TPaletteDragDataObject(nullptr, Item));
    win::TDragLoop loop(data.get(), nullptr, win::DROPEFFECT_COPY);
    // Two moves, the first 3 pixels short on both axes, let the target see the pointer arrive and
    // then move on before the release.
    loop.MoveTo(DropTarget(), X - 3, Y - 3);
    loop.MoveTo(DropTarget(), X, Y);
    // Read before the release, so that a refusal while hovering can be told from one at the drop
    // itself.
    lastOverEffect = loop.Effect();
    loop.Release();
    return loop.Effect();
  }
  ComPtr<hostkit::IWJEPaletteItem> Snipplet(const String& Html) {
    return ComPtr<hostkit::IWJEPaletteItem>(new TTestSnipplet(Html));
  }

  win::DWORD lastOverEffect = 0;
};

TEST_F(PaletteDrop, ASnippletOnAGridBodyIsPlacedAtTheDropPointAboveEverything) {
  Load(
      u"<body ms_positioning=GridLayout><div id=old style='position:absolute;z-index:7;left:300px;top:300px;"
      u"width:10px;height:10px'></div></body>");
  EXPECT_EQ(DragFromPalette(Snipplet(u"<input id=new value='名前'>"), 101, 50), win::DROPEFFECT_COPY);
  Element* added = Get("new");
  ASSERT_NE(added, nullptr);
  EXPECT_EQ(added->getAttribute(u"value"), u"名前");
  // Each coordinate goes to the nearest multiple of 8: 101 becomes 104 and 50 becomes 48. The
  // z-index is one above the 7 of the element already there.
  EXPECT_EQ(Style("new"), u"position: absolute; left: 104px; top: 48px; z-index: 8");
  EXPECT_EQ(Doc().SelectedControls(), std::vector<Element*>{added});
  EXPECT_FALSE(host.Palette().GetSelectedTool()) << "a tool that was used is no longer selected";
}

TEST_F(PaletteDrop, ASnippletOnASpanInATableCellGoesIntoTheFlow) {
  Load(
      u"<body ms_positioning=GridLayout><table><tr><td id=td><span id=s>cell text</span></td></tr></table>"
      u"</body>");
  EXPECT_EQ(
      DragFromPalette(Snipplet(u"<div id=new style='position:absolute;left:3px;top:4px;width:30px'>d</div>"), 12, 5),
      win::DROPEFFECT_COPY);
  Element* added = Get("new");
  ASSERT_NE(added, nullptr);
  EXPECT_EQ(added->Parent(), Get("s")) << "in the flow where it was let go";
  EXPECT_EQ(Style("new"), u"position: relative; width: 30px") << "a container arrives relative, without top and left";
}

TEST_F(PaletteDrop, WhatIsNotASnippletOrGoesNowhereIsRefusedAndTheToolStaysSelected) {
  Load(u"<body ms_positioning=GridLayout><p id=p>text</p></body>");
  const ComPtr<hostkit::IWJEPaletteItem> other(new hostkit::TBasePaletteItem());
  EXPECT_EQ(DragFromPalette(other, 10, 5), win::DROPEFFECT_NONE);
  EXPECT_EQ(lastOverEffect, win::DROPEFFECT_NONE);
  EXPECT_EQ(host.Palette().GetSelectedTool(), other);
  // Markup that holds nothing inserts nothing: the palette keeps its tool.
  const ComPtr<hostkit::IWJEPaletteItem> empty = Snipplet(u"</div>");
  SelectTool(empty);
  // Starts as true, so the check for false below proves that the call wrote it: the item counts as
  // handled although nothing was inserted.
  bool notHandled = true;
  const ComPtr<IHTMLEditorDropCustomItem> item(new TSelectedToolCustomItem(empty));
  EXPECT_FALSE(access.InsertCustomItem(true, item, Doc().Body(), 5, 5, notHandled));
  EXPECT_FALSE(notHandled);
  EXPECT_FALSE(access.InsertControl().InsertControlAt(true, u"", Doc().Body(), 5, 5));
  // The markup is good here, so the refusal can only come from the target element.
  EXPECT_FALSE(access.InsertControl().InsertControlAt(true, u"<b>x</b>", Doc().DocumentElement(), 5, 5))
      << "outside the body nothing is taken";
  EXPECT_EQ(host.Palette().GetSelectedTool(), empty);
}

TEST_F(PaletteDrop, TheDragAndDropDesignersEventsLetOnlySnippletsThrough) {
  Load(u"<body ms_positioning=GridLayout></body>");
  THTMLEditorPaletteDropTarget& target = access.PaletteDropTarget();
  const THTMLDragDropEvent event{Doc().Body(), 40, 41, 40, 41};
  // Starts as COPY, so NONE must come from the first DragEnter; that NONE then makes the COPY
  // after the second one just as telling.
  win::DWORD effect = win::DROPEFFECT_COPY;
  SelectTool(ComPtr<hostkit::IWJEPaletteItem>(new hostkit::TBasePaletteItem()));
  target.HTMLDragDropDesignerDragEnter(nullptr, event, effect);
  EXPECT_EQ(effect, win::DROPEFFECT_NONE);
  SelectTool(Snipplet(u"<span id=new style='width:5px'>é</span>"));
  target.HTMLDragDropDesignerDragEnter(nullptr, event, effect);
  EXPECT_EQ(effect, win::DROPEFFECT_COPY);
  target.HTMLDragDropDesignerDragDrop(nullptr, event, effect);
  // The snippet's own width stays in front and the placement is appended. The 41 snaps to 40, and
  // with no positioned element on the page the z-index starts at 1.
  EXPECT_EQ(Style("new"), u"width: 5px; position: absolute; left: 40px; top: 40px; z-index: 1");
  EXPECT_EQ(effect, win::DROPEFFECT_NONE) << "the tool was used up";
  EXPECT_FALSE(target.HTMLDragDrop());
}

TEST_F(PaletteDrop, AnExecutedSnippletGoesWhereNewFlowContentGoes) {
  Load(u"<form id=f><p>a</p></form><input id=abs style='position:absolute;left:50px;top:50px'>");
  // The selected control lies outside the form, yet the snippet is expected inside it: the
  // selection does not draw flow content to itself.
  Select({"abs"});
  access.ExecutePaletteItem(Snipplet(u"<div id=new style='position:absolute;left:1px;top:2px;width:8px'></div>"));
  Element* added = Get("new");
  ASSERT_NE(added, nullptr);
  EXPECT_EQ(added->Parent(), Get("f"));
  EXPECT_EQ(added->IndexInParent(), 0u) << "at the start of the main form's content";
  EXPECT_EQ(Style("new"), u"position: relative; width: 8px");
  EXPECT_EQ(Doc().UndoTitle(Doc().UndoCount() - 1), u"InsertControl");
}

}  // namespace
}  // namespace markdesk
