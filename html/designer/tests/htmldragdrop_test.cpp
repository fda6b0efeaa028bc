// The page's own elements dragged in the Design view, and what the drag
// carries: positioned elements follow the mouse on the grid, flow elements
// move as HTML through the browser's drop.
#include "html/designer/htmldragdrop.h"

#include "html/designer/tests/dropfixture.h"
#include "platform/browser/droptarget.h"
#include "platform/pantil/clipbrd.h"
#include "platform/pantil/clipbrd_html.h"

namespace markdesk {
namespace {

using droptest::TDropPage;
using win::TDragStep;

// Plays a scripted drag without a real mouse: the steps are installed as the drag input, and
// BeginOleDrag draws on them until a Release or Escape. The drag is over when the call returns, so
// tests check the page straight after it.
class DragMove : public ::testing::Test, public TDropPage {
 protected:
  // The input is set through a free function and outlives the test body, and one test installs a
  // lambda that refers to its own locals. Clearing it keeps a later drag from calling into them.
  ~DragMove() override { win::SetDragInput(nullptr); }

  // Starts a drag of the selection at From and plays the steps over the
  // Design view's drop target.
  void Drag(TPoint From, std::vector<TDragStep> Steps) {
    // MoveTo is static and cannot ask the fixture for its drop target, so it leaves Target null
    // and the moves get it here. Release and Escape go without one.
    for (TDragStep& step : Steps) {
      if (step.Action == TDragStep::TAction::Move) step.Target = DropTarget();
    }
    // The input has to be in place before BeginOleDrag, which consumes it.
    win::SetDragInput(win::DragSteps(std::move(Steps)));
    BeginOleDrag(browser, From.X, From.Y, access);
  }
  static TDragStep MoveTo(win::LONG X, win::LONG Y) { return {TDragStep::TAction::Move, nullptr, {X, Y}}; }
  static TDragStep ReleaseAt(win::LONG X, win::LONG Y) { return {TDragStep::TAction::Release, nullptr, {X, Y}}; }
  static TDragStep Escape() { return {TDragStep::TAction::Escape, nullptr, {}}; }
};

// The box covers 0 to 400 both ways and other starts at x 500, so a point's x alone tells which
// container is meant. The inputs' places are relative to box, which stands at the page's origin.
constexpr const char16_t* kAbsolutePage =
    u"<body ms_positioning=GridLayout><div id=box style='position:absolute;left:0;top:0;width:400px;height:400px'>"
    u"<input id=a style='position:absolute;left:10px;top:10px'><input id=b style='position:absolute;left:30px;"
    u"top:40px'><input id=c style='position:absolute;left:50px;top:12px'></div>"
    u"<div id=other style='position:absolute;left:500px;top:0;width:200px;height:200px'></div></body>";

TEST_F(DragMove, PositionedElementsFollowTheMouseTheFirstOnTheGrid) {
  Load(kAbsolutePage);
  Select({"a", "b", "c"});
  std::vector<TPoint> seen;
  const auto steps = win::DragSteps({MoveTo(20, 20), MoveTo(28, 24), ReleaseAt(28, 24)});
  // Samples the place before handing out each step: seen[0] is the start, seen[1] the result of
  // the first move, seen[2] that of the second, just before the release.
  win::SetDragInput([&, steps] {
    seen.push_back(Place("a"));
    TDragStep step = steps();
    if (step.Action == TDragStep::TAction::Move) step.Target = DropTarget();
    return step;
  });
  BeginOleDrag(browser, 15, 15, access);
  // Live: after the first move the anchor stands at (15, 15) snapped to (16, 16).
  ASSERT_EQ(seen.size(), 3u);
  EXPECT_EQ(seen[1], (TPoint{16, 16}));
  // The press was 5 pixels inside a, so the pointer at (28, 24) asks for (23, 19), which snaps to
  // (24, 16) on a grid of 8.
  EXPECT_EQ(Place("a"), (TPoint{24, 16}));
  // The others take the first element's snapped shift of (14, 6) and are not snapped themselves:
  // (30, 40) becomes (44, 46).
  EXPECT_EQ(Place("b"), (TPoint{44, 46}));
  EXPECT_EQ(Place("c"), (TPoint{64, 18}));
  EXPECT_EQ(Get("b")->Parent(), Get("box"));
  EXPECT_EQ(Doc().SelectedControls(), (std::vector<Element*>{Get("a"), Get("b"), Get("c")}));
}

TEST_F(DragMove, LeavingTheViewPutsTheElementsBackAndSelectsThem) {
  Load(kAbsolutePage);
  Select({"a", "b", "c"});
  // The second move lies within other's rectangle and the third is back over box, so the Escape
  // has to undo more than one change of place.
  Drag({15, 15}, {MoveTo(60, 90), MoveTo(600, 90), MoveTo(61, 91), Escape()});
  EXPECT_EQ(Place("a"), (TPoint{10, 10}));
  EXPECT_EQ(Place("b"), (TPoint{30, 40}));
  EXPECT_EQ(Place("c"), (TPoint{50, 12}));
  EXPECT_EQ(Get("c")->Parent(), Get("box"));
  EXPECT_EQ(Get("a")->IndexInParent(), 0u) << "back in their order";
  EXPECT_EQ(Doc().SelectedControls(), (std::vector<Element*>{Get("a"), Get("b"), Get("c")}));
}

TEST_F(DragMove, APositionedElementDroppedOnAnotherContainerMovesIntoIt) {
  Load(kAbsolutePage);
  Select({"b"});
  Drag({35, 45}, {MoveTo(540, 60), ReleaseAt(540, 60)});
  EXPECT_EQ(Get("b")->Parent(), Get("other"));
  // The pointer less the grab offset of 5 is (535, 55), which snaps to (536, 56) on the page; less
  // other's left edge at 500 that is (36, 56). Snapping 35 inside the container could not give 36.
  EXPECT_EQ(Place("b"), (TPoint{36, 56}));
}

// The text area is placed inside dst, so on the page its corner is at (400, 250). The spans hold
// characters beyond ASCII so that a wrong conversion on the way shows.
constexpr const char16_t* kFlowPage =
    u"<body><p id=src><span id=r1 style='position:relative;width:40px'>一é</span>"
    u"<span id=r2 style='width:40px'>二</span><span id=r3 style='width:40px'>三</span></p>"
    u"<div id=dst style='position:absolute;left:200px;top:100px;width:300px;height:200px'>"
    u"<textarea id=ta style='position:absolute;left:200px;top:150px'></textarea></div></body>";

TEST_F(DragMove, FlowElementsDroppedOnAGridContainerArriveCascadedWithEveryCharacter) {
  Load(kFlowPage);
  Select({"r1", "r2", "r3"});
  Drag({5, 5}, {MoveTo(250, 150), ReleaseAt(250, 150)});
  const std::vector<Element*> spans = Get("dst")->getElementsByTagName(u"span");
  ASSERT_EQ(spans.size(), 3u);
  EXPECT_TRUE(Get("src")->children().empty()) << "moved, not copied";
  EXPECT_EQ(spans[0]->innerText(), u"一é");
  EXPECT_EQ(spans[2]->innerText(), u"三");
  // The first span lands at the drop point less the corner of dst, 250 - 200 and 150 - 100. The
  // next two step down and right to multiples of 8 inside the container.
  const std::vector<TPoint> expected{{50, 50}, {72, 72}, {96, 96}};
  for (std::size_t i = 0; i < spans.size(); ++i) {
    const browser::HTMLStyle style(*spans[i]);
    EXPECT_EQ((TPoint{style.pixelLeft(), style.pixelTop()}), expected[i]);
    EXPECT_EQ(style.position(), u"absolute");
  }
  // The selection moves to the elements that arrived, in page order.
  EXPECT_EQ(Doc().SelectedControls(), spans);
}

TEST_F(DragMove, AFlowDropTheBrowserRefusesLeavesTheElementsWhereTheyWere) {
  Load(kFlowPage);
  Select({"r1", "r2", "r3"});
  // The whole markup is kept, so a changed style or order would show as well as a missing span.
  const String before = Get("src")->outerHTML();
  // Let go over the text area, where the page takes no dropped markup.
  Drag({5, 5}, {MoveTo(250, 150), ReleaseAt(402, 252)});
  EXPECT_EQ(Get("src")->outerHTML(), before);
  EXPECT_TRUE(Get("dst")->getElementsByTagName(u"span").empty());
}

// A window of another program under the mouse: reads what the drag
// carries, as the browser reads it, and takes nothing.
class TDataReader : public rtl::TInterfaced<win::IDropTarget> {
 public:
  // The markup is read on entry, so a drag that is escaped without a drop still leaves it in
  // Markup.
  HResult DragEnter(win::IDataObject* DataObject, win::DWORD, win::POINTL, win::DWORD& Effect) override {
    browser::DataObjectMarkup(DataObject, Markup);
    Effect = win::DROPEFFECT_NONE;
    return rtl::S_OK;
  }
  HResult DragOver(win::DWORD, win::POINTL, win::DWORD& Effect) override {
    Effect = win::DROPEFFECT_NONE;
    return rtl::S_OK;
  }
  HResult DragLeave() override { return rtl::S_OK; }
  HResult Drop(win::IDataObject*, win::DWORD, win::POINTL, win::DWORD& Effect) override {
    Effect = win::DROPEFFECT_NONE;
    return rtl::S_OK;
  }
  // Holds what the latest DragEnter read; tests look at it after the drag has ended.
  String Markup;
};

TEST_F(DragMove, TheDragTextOfAPositionedContainerIsRelativeWhileThePageKeepsItsStyle) {
  Load(u"<div id=box style='position:absolute;left:10px;top:20px;width:50px'>x</div>");
  Select({"box"});
  const ComPtr<TDataReader> reader(new TDataReader);
  // The step is built by hand because Drag would replace its target with the Design view's. The
  // ComPtr keeps the reader alive for the check after the drag.
  win::SetDragInput(win::DragSteps({{TDragStep::TAction::Move, reader.get(), {12, 22}}, Escape()}));
  BeginOleDrag(browser, 12, 22, access);
  // Left and top go and absolute becomes relative, while the width stays.
  EXPECT_EQ(reader->Markup, u"<div id=\"box\" style=\"position: relative; width: 50px\">x</div>");
  // The style is compared in the spelling it was loaded with, without spaces after the colons, so
  // even a style rewritten to the same values would fail.
  EXPECT_EQ(Get("box")->outerHTML(),
            u"<div id=\"box\" style='position:absolute;left:10px;top:20px;width:50px'>x</div>");
  EXPECT_EQ(Doc().UndoCount(), 0u);
}

// The page's layout markers stay on the page: another page's copy is
// written in its own layout.
TEST_F(DragMove, TheDragTextCarriesNoLayoutMarkers) {
  Load(
      u"<p><img id=flow quor_attrinfo=' src' src=a.gif><span id=box quor_tagcase=SPAN style='position:absolute;"
      u"width:9px'>a<quor_whitespace quor_wsp='%20'></quor_whitespace>b</span></p>");
  Select({"flow", "box"});
  const ComPtr<TDataReader> reader(new TDataReader);
  win::SetDragInput(win::DragSteps({{TDragStep::TAction::Move, reader.get(), {1, 1}}, Escape()}));
  BeginOleDrag(browser, 1, 1, access);
  // The marker element goes without splitting the text, so "a" and "b" join. Unlike the div above,
  // this span loses its position altogether.
  EXPECT_EQ(reader->Markup, u"<img id=\"flow\" src=\"a.gif\"><span id=\"box\" style=\"width: 9px\">ab</span>");
  EXPECT_NE(Get("box")->outerHTML().find(u"quor_"), String::npos) << "the page keeps them";
}

TEST_F(DragMove, APositionedCellOrRowIsDraggedWhole) {
  Load(
      u"<table><tr id=row style='position:absolute;left:0;top:0'><td id=cell style='position:absolute;left:5px;"
      u"top:5px;width:20px'>x</td></tr></table>");
  for (const char* id : {"cell", "row"}) {
    SCOPED_TRACE(id);
    Select({id});
    // A new reader for each id, so the cell's markup cannot pass for the row's.
    const ComPtr<TDataReader> reader(new TDataReader);
    win::SetDragInput(win::DragSteps({{TDragStep::TAction::Move, reader.get(), {6, 6}}, Escape()}));
    BeginOleDrag(browser, 6, 6, access);
    // The id is a char pointer, so one side is made a string to compare the text and not the
    // addresses.
    EXPECT_TRUE(reader->Markup.starts_with(id == std::string("cell") ? u"<td id=\"cell\"" : u"<tr id=\"row\""))
        << rtl::StringToUtf8(reader->Markup);
    EXPECT_NE(reader->Markup.find(u">x</td>"), String::npos);
  }
}

// Elements another page's Design view drags here arrive as a copy of
// theirs, however they were positioned; the elements selected here stay.
TEST_F(DragMove, ElementsDraggedFromAnotherPageArriveAsACopy) {
  Load(kFlowPage);
  Select({"ta"});
  TWebBrowserEx otherPage(nullptr);
  const ComPtr<hostkit::IWJEPaletteOleDragItem> item(new htmloledroptarget::TSnippletItem(u"<b id=copy>c</b>"));
  const ComPtr<win::IDataObject> data(new TPaletteControlDataObject(item, &otherPage, 5, 5, true, nullptr));
  // The loop is driven directly, since the drag starts on another page and not from this browser's
  // selection. Both effects are allowed, so the copy checked below is the view's choice; a move
  // would tell the source to give up its element.
  win::TDragLoop loop(data.get(), nullptr, win::DROPEFFECT_COPY | win::DROPEFFECT_MOVE);
  loop.MoveTo(DropTarget(), 250, 150);
  loop.MoveTo(DropTarget(), 260, 160);
  loop.Release();
  EXPECT_EQ(loop.Effect(), win::DROPEFFECT_COPY);
  EXPECT_EQ(Place("ta"), (TPoint{200, 150}));
  EXPECT_EQ(Get("ta")->Parent(), Get("dst"));
  EXPECT_EQ(Get("copy")->innerText(), u"c");
}

TEST_F(DragMove, TheDragDataIsHTMLFormatInUTF8AndUnicodeText) {
  // In UTF-8 this text is 5 bytes longer than its character count: two more for each Chinese
  // character and one for the accented letter. Fragment offsets counted in characters would cut it
  // short. The entity has to come through unexpanded.
  const String html = u"<b>汉字 é &amp;</b>";
  const ComPtr<hostkit::IWJEPaletteOleDragItem> item(new htmloledroptarget::TSnippletItem(html));
  const ComPtr<win::IDataObject> data(new TPaletteControlDataObject(item, nullptr, 0, 0, false, nullptr));
  win::FORMATETC format;
  win::STGMEDIUM medium;
  format.cfFormat = pantil::RegisterClipboardFormat(pantil::sHTMLFormatName);
  ASSERT_EQ(data->GetData(format, medium), rtl::S_OK);
  const std::string_view block = win::BytesOfGlobalBlock(medium.hGlobal);
  EXPECT_TRUE(block.starts_with("Version:0.9\r\nStartHTML:"));
  EXPECT_EQ(pantil::HTMLFormatFragment(block), rtl::StringToUtf8(html));
  format.cfFormat = pantil::CF_UNICODETEXT;
  ASSERT_EQ(data->GetData(format, medium), rtl::S_OK);
  EXPECT_EQ(win::TextOfGlobalBlock(medium.hGlobal), html);
  // The format is still Unicode text, which was served just before, so only the medium can be the
  // reason for the refusal.
  format.tymed = win::TYMED_ISTREAM;
  EXPECT_EQ(data->GetData(format, medium), win::DV_E_FORMATETC) << "only global blocks are served";
  String read;
  // This is the reader TDataReader uses too, so both ends of the exchange are checked against the
  // same text.
  ASSERT_TRUE(browser::DataObjectMarkup(data.get(), read));
  EXPECT_EQ(read, html);
}

}  // namespace
}  // namespace markdesk
