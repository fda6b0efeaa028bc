// The user's clicks and keys in the browser control, sent as a user sends
// them through the class library's input: where a click puts the caret or
// what it selects, what typed characters and editing keys do to the page and
// to its undo history, and what stops them.
#include <gtest/gtest.h>

#include "platform/browser/droptarget.h"
#include "platform/browser/layout.h"
#include "platform/browser/selection.h"
#include "platform/browser/serialize.h"
#include "platform/browser/webbrowser.h"
#include "platform/pantil/clipbrd.h"
#include "platform/pantil/forms.h"
#include "platform/rtl/utf8.h"
#include "testing/answerer.h"

namespace browser {
namespace {

using pantil::mbLeft;
using pantil::VK_BACK;
using pantil::VK_DELETE;
using pantil::VK_END;
using pantil::VK_HOME;
using pantil::VK_LEFT;
using pantil::VK_RIGHT;

// Three paragraphs on lines 0, 13 and 26 (the line breaks between them take
// no room; the button makes the third 22 high); the image on the line at 48;
// the positioned box at (300, 200); the table below the image.
constexpr char16_t kInputPage[] =
    u"<html><head><title>T</title></head><body>"
    u"<p>hello world</p>\n<p>ab<b>cd</b>ef</p>\n<p>a\U0001F600b<button>ok</button>c</p>"
    u"<img src=\"i.gif\">"
    u"<div style=\"position:absolute;left:300px;top:200px;width:100px;height:50px\">box</div>"
    u"<table><tbody><tr><td>x</td></tr></tbody></table></body></html>";

class UserInputTest : public ::testing::Test {
 protected:
  void SetUp() override {
    browser_->SetParent(&form_);
    browser_->SetBounds(0, 0, kViewportWidth, kViewportHeight);
    other_->SetParent(&form_);
    form_.Show();
    other_->SetFocus();
    browser_->OnChange = [this](rtl::TObject*) { ++changes_; };
    browser_->OnSelectionChange = [this](rtl::TObject*) { ++selectionChanges_; };
    browser_->LoadFromString(kInputPage);
  }
  // No exception went to the application on the way.
  void TearDown() override { EXPECT_TRUE(app_.Log().empty()); }

  Document& Doc() { return *browser_->GetActiveDocument(); }
  Element& Tag(StringView Name, std::size_t Index = 0) { return *Doc().getElementsByTagName(Name).at(Index); }
  // The Index-th text node inside E, in document order.
  Node& TextIn(Element& E, std::size_t Index) {
    std::vector<Node*> texts;
    std::vector<Node*> pending{&E};
    while (!pending.empty()) {
      Node* n = pending.back();
      pending.pop_back();
      if (n->Kind() == NodeKind::Text) texts.push_back(n);
      for (std::size_t i = n->ChildCount(); i > 0; --i) pending.push_back(n->Child(i - 1));
    }
    return *texts.at(Index);
  }

  void Click(rtl::Integer X, rtl::Integer Y) {
    browser_->SimulateMouseDown(mbLeft, {}, X, Y);
    browser_->SimulateMouseUp(mbLeft, {}, X, Y);
  }
  // Where the place is shown, inside its line (13 high).
  void ClickAtPlace(Node& Text, std::size_t Offset) {
    const TPoint p = PointOfPlace(Text, Offset);
    Click(p.X, p.Y + 5);
  }
  void ClickOn(Element& E) {
    const TRect r = ElementBox(E).getBoundingClientRect();
    Click((r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2);
  }
  void Type(StringView Text) {
    for (char16_t c : Text) browser_->SimulateKeyPress(c);
  }
  // The three paragraphs' content, apart by "|".
  std::string Paragraphs() {
    std::string text;
    for (std::size_t i = 0; i < 3; ++i) text += (i > 0 ? "|" : "") + rtl::StringToUtf8(InnerHTML(Tag(u"p", i)));
    return text;
  }
  bool CaretAt(const Node& Container, std::size_t Offset) {
    return Doc().Caret().Container() == &Container && Doc().Caret().Offset() == Offset;
  }

  testing::ApplicationScope app_;
  pantil::TForm form_{nullptr};
  TWebBrowserEx* browser_ = new TWebBrowserEx(&form_);
  pantil::TWinControl* other_ = new pantil::TWinControl(&form_);
  int changes_ = 0;
  int selectionChanges_ = 0;
};

// The paragraphs' content as loaded.
constexpr const char* kParagraphs[] = {"hello world", "ab<b>cd</b>ef", "a\U0001F600b<button>ok</button>c"};

// The paragraphs' content apart by "|", the one at Index being Content
// (none: as loaded).
std::string ParagraphsWith(std::size_t Index = 0, const char* Content = nullptr) {
  std::string text;
  for (std::size_t i = 0; i < 3; ++i)
    text += std::string(i > 0 ? "|" : "") + (i == Index && Content ? Content : kParagraphs[i]);
  return text;
}

TEST_F(UserInputTest, AClickPutsTheCaretInTheTextAndEachTypedCharacterIsOneUndoUnit) {
  Node& hello = TextIn(Tag(u"p"), 0);
  ClickAtPlace(hello, 5);
  EXPECT_EQ(form_.ActiveControl(), browser_);
  EXPECT_TRUE(CaretAt(hello, 5));
  EXPECT_EQ(selectionChanges_, 1);

  browser_->SimulateKeyPress(u',');
  browser_->SimulateKey(pantil::VK_SPACE);
  browser_->SimulateKey('X', {pantil::ssShift});
  EXPECT_EQ(Paragraphs(), ParagraphsWith(0, "hello, X world"));
  EXPECT_TRUE(CaretAt(hello, 8));
  EXPECT_EQ(changes_, 3);
  EXPECT_EQ(selectionChanges_, 4);
  EXPECT_TRUE(browser_->Modified());
  ASSERT_EQ(Doc().UndoCount(), 3u);
  for (std::size_t i = 0; i < 3; ++i) EXPECT_EQ(Doc().UndoTitle(i), sTypingUndo);

  EXPECT_TRUE(browser_->Undo());
  EXPECT_EQ(Paragraphs(), ParagraphsWith(0, "hello,  world"));
  EXPECT_TRUE(browser_->Undo());
  EXPECT_TRUE(browser_->Undo());
  EXPECT_EQ(Paragraphs(), ParagraphsWith());
}

struct TKeyCase {
  const char* Name;
  std::size_t Paragraph;
  std::size_t Text;  // the text node in the paragraph that is clicked
  std::size_t Offset;
  std::vector<rtl::Word> Keys;
  const char16_t* Typed;
  std::string Expected;  // the paragraphs' content afterwards
};

// Lines are not joined: Backspace and Delete take only characters of the
// caret's line, and never what is outside the body.
TEST_F(UserInputTest, EditingKeysDeleteAndMoveAsInATextEditor) {
  const TKeyCase cases[] = {
      {"backspace takes the character before", 0, 0, 5, {VK_BACK}, u"", ParagraphsWith(0, "hell world")},
      {"delete the one after", 0, 0, 5, {VK_DELETE}, u"", ParagraphsWith(0, "helloworld")},
      {"left", 0, 0, 5, {VK_LEFT}, u"X", ParagraphsWith(0, "hellXo world")},
      {"right", 0, 0, 5, {VK_RIGHT, VK_RIGHT}, u"X", ParagraphsWith(0, "hello wXorld")},
      {"home", 0, 0, 5, {VK_HOME}, u"X", ParagraphsWith(0, "Xhello world")},
      {"end", 0, 0, 5, {VK_END}, u"X", ParagraphsWith(0, "hello worldX")},
      {"end keeps to the line across tags", 1, 1, 1, {VK_END}, u"X", ParagraphsWith(1, "ab<b>cd</b>efX")},
      {"home too", 1, 1, 1, {VK_HOME}, u"X", ParagraphsWith(1, "Xab<b>cd</b>ef")},
      {"backspace into an element", 1, 2, 0, {VK_BACK}, u"", ParagraphsWith(1, "ab<b>c</b>ef")},
      {"delete into an element", 1, 0, 1, {VK_RIGHT, VK_DELETE}, u"", ParagraphsWith(1, "ab<b>d</b>ef")},
      {"backspace at the page's start", 0, 0, 0, {VK_BACK}, u"", ParagraphsWith()},
      {"delete at a line's end", 0, 0, 11, {VK_DELETE}, u"", ParagraphsWith()},
      {"backspace at a line's start", 1, 0, 0, {VK_BACK}, u"", ParagraphsWith()},
      {"right from a line's end", 0, 0, 11, {VK_RIGHT}, u"X", ParagraphsWith(1, "Xab<b>cd</b>ef")},
      {"left from a line's start", 1, 0, 0, {VK_LEFT}, u"X", ParagraphsWith(0, "hello worldX")},
      {"backspace takes a surrogate pair whole", 2, 0, 3, {VK_BACK}, u"", ParagraphsWith(2, "ab<button>ok</button>c")},
      // Delete at "b|" passes the button's text by and takes the "c".
      {"past a control", 2, 0, 3, {VK_RIGHT, VK_DELETE}, u"", ParagraphsWith(2, "a\U0001F600b<button>ok</button>")},
      {"right passes it whole", 2, 0, 1, {VK_RIGHT}, u"X", ParagraphsWith(2, "a\U0001F600Xb<button>ok</button>c")},
  };
  for (const TKeyCase& c : cases) {
    SCOPED_TRACE(c.Name);
    browser_->LoadFromString(kInputPage);
    ClickAtPlace(TextIn(Tag(u"p", c.Paragraph), c.Text), c.Offset);
    for (rtl::Word key : c.Keys) browser_->SimulateKey(key);
    Type(c.Typed);
    EXPECT_EQ(Paragraphs(), c.Expected);
    EXPECT_EQ(rtl::StringToUtf8(InnerHTML(Tag(u"title"))), "T");
    // Each edit is one undo unit, and comes back whole.
    const bool edited = Paragraphs() != ParagraphsWith();
    EXPECT_EQ(Doc().UndoCount(), edited ? 1u : 0u);
    if (edited) browser_->Undo();
    EXPECT_EQ(Paragraphs(), ParagraphsWith());
  }
}

TEST_F(UserInputTest, TypingReplacesTheSelectedTextAndBackspaceTakesItOut) {
  Node& hello = TextIn(Tag(u"p"), 0);
  Node& ab = TextIn(Tag(u"p", 1), 0);
  const auto select = [&](std::size_t From, std::size_t To) {
    MarkupPointer start(Doc());
    MarkupPointer end(Doc());
    start.MoveTo(hello, From);
    end.MoveTo(hello, To);
    Doc().Selection().SetSelectionType(SelectionType::Text, nullptr);
    Doc().Selection().AddSegment(start, end);
  };
  select(2, 7);
  Type(u"Z");
  EXPECT_EQ(Paragraphs(), ParagraphsWith(0, "heZorld"));
  EXPECT_EQ(browser_->CurrentElementType(), cetCaret);
  ASSERT_EQ(Doc().UndoCount(), 1u);
  browser_->Undo();
  EXPECT_EQ(Paragraphs(), ParagraphsWith());

  select(0, 6);
  browser_->SimulateKey(VK_BACK);
  EXPECT_EQ(Paragraphs(), ParagraphsWith(0, "world"));
  EXPECT_EQ(Doc().UndoCount(), 1u);
  // A click elsewhere ends a selection too.
  select(0, 2);
  ClickAtPlace(ab, 1);
  EXPECT_EQ(browser_->CurrentElementType(), cetCaret);
  EXPECT_TRUE(CaretAt(ab, 1));
}

TEST_F(UserInputTest, AClickSelectsAnObjectAsTheControlsAskAndDeleteRemovesIt) {
  int asked = 0;
  bool allow = true;
  browser_->OnControlSelect = [&](rtl::TObject*) {
    ++asked;
    return allow;
  };
  Element& img = Tag(u"img");
  Element& box = Tag(u"div");
  ClickOn(img);
  EXPECT_EQ(asked, 1);
  EXPECT_EQ(Doc().SelectedControls(), std::vector<Element*>{&img});
  EXPECT_EQ(form_.ActiveControl(), browser_);
  // An image stays selected when clicked again; typing and moving leave it
  // alone.
  ClickOn(img);
  Type(u"x");
  browser_->SimulateKey(VK_LEFT);
  EXPECT_EQ(asked, 1);
  EXPECT_EQ(Doc().UndoCount(), 0u);
  EXPECT_EQ(Doc().SelectedControls(), std::vector<Element*>{&img});
  // Deleted, it leaves the caret in its place, where what is typed next
  // goes, as one text.
  browser_->SimulateKey(VK_DELETE);
  EXPECT_EQ(img.Parent(), nullptr);
  Type(u"YZ");
  ASSERT_EQ(box.PreviousSibling()->Kind(), NodeKind::Text);
  EXPECT_EQ(rtl::StringToUtf8(static_cast<CharacterNode*>(box.PreviousSibling())->Data()), "YZ");
  EXPECT_EQ(Doc().UndoCount(), 3u);
  EXPECT_EQ(Doc().UndoTitle(0), sDeleteUndo);
  while (browser_->Undo()) {
  }
  EXPECT_EQ(box.PreviousSibling(), &img);

  // A refused click keeps what was selected.
  allow = false;
  ClickOn(box);
  EXPECT_EQ(asked, 2);
  EXPECT_TRUE(Doc().SelectedControls().empty());
  allow = true;
  // The second press of a double click is no second click.
  const TRect r = ElementBox(box).getBoundingClientRect();
  browser_->SimulateMouseDblClick({}, r.Left + 1, r.Top + 20);
  EXPECT_EQ(Doc().SelectedControls(), std::vector<Element*>{&box});
  // A second click goes into the text of the selected box.
  ClickAtPlace(TextIn(box, 0), 3);
  EXPECT_EQ(asked, 3);
  EXPECT_EQ(browser_->CurrentElementType(), cetCaret);
  Type(u"!");
  EXPECT_EQ(rtl::StringToUtf8(InnerHTML(box)), "box!");

  // A cell's text takes the caret at once; the backspace takes it out.
  Node& x = TextIn(Tag(u"td"), 0);
  ClickAtPlace(x, 1);
  EXPECT_EQ(asked, 3);
  EXPECT_TRUE(CaretAt(x, 1));
  browser_->SimulateKey(VK_BACK);
  EXPECT_EQ(rtl::StringToUtf8(InnerHTML(Tag(u"td"))), "");
}

// Pressed on a selected object and moved beyond the drag distance, the
// mouse starts to move it: a positioned object asks OnControlMove, from
// the screen point where the button went down. A positioned cell is an
// object of its own.
TEST_F(UserInputTest, DraggingASelectedPositionedObjectStartsItsMove) {
  form_.SetBounds(100, 50, 900, 700);
  browser_->LoadFromString(
      u"<body><img src=i.gif><div id=box style='position:absolute;left:300px;top:200px;width:100px;height:50px'>"
      u"box</div><table><tr><td style='position:absolute;left:100px;top:400px;width:40px;height:20px'>c</td>"
      u"</tr></table></body>");
  std::vector<THTMLEventObj> moves;
  browser_->OnControlMove = [&](rtl::TObject*, const THTMLEventObj& Event, rtl::Integer DispID) {
    EXPECT_EQ(DispID, DISPID_ONMOVESTART);
    moves.push_back(Event);
    return false;
  };
  const auto drag = [&](rtl::Integer X, rtl::Integer Y, rtl::Integer By) {
    browser_->SimulateMouseDown(mbLeft, {}, X, Y);
    browser_->SimulateMouseMove({pantil::ssLeft}, X + By, Y);
    browser_->SimulateMouseUp(mbLeft, {}, X + By, Y);
  };
  Element& box = *Doc().getElementsByTagName(u"div").at(0);
  drag(310, 220, 2);
  EXPECT_TRUE(moves.empty()) << "within the drag distance";
  EXPECT_EQ(Doc().SelectedControls(), std::vector<Element*>{&box});
  // A press on the selected box goes into its text: the image is selected
  // meanwhile, and the press on the box selects it.
  ClickOn(Tag(u"img"));
  drag(310, 220, 3);
  ASSERT_EQ(moves.size(), 1u);
  EXPECT_EQ(moves[0].srcElement, &box);
  EXPECT_EQ((TPoint{moves[0].offsetX, moves[0].offsetY}), (TPoint{10, 20}));
  EXPECT_EQ((TPoint{moves[0].screenX, moves[0].screenY}), browser_->ClientToScreen({310, 220}));
  // Neither an object in the flow, nor text, nor a move without the button.
  drag(5, 5, 20);
  ClickAtPlace(TextIn(box, 0), 1);
  drag(PointOfPlace(TextIn(box, 0), 1).X, 205, 20);
  browser_->SimulateMouseDown(mbLeft, {}, 310, 220);
  browser_->SimulateMouseMove({}, 330, 220);
  EXPECT_EQ(moves.size(), 1u);
  Element& cell = Tag(u"td");
  const TRect r = ElementBox(cell).getBoundingClientRect();
  drag(r.Left + 2, r.Top + 2, 10);
  ASSERT_EQ(moves.size(), 2u);
  EXPECT_EQ(moves[1].srcElement, &cell);
}

// Each page loaded gives the control's window the drop target the browser
// is handed, or else its own.
TEST_F(UserInputTest, EachPageTakesDragsThroughTheDropTargetAskedFor) {
  const win::HWND window = browser_->Handle();
  win::IDropTarget* own = win::RegisteredDropTarget(window);
  ASSERT_NE(own, nullptr);
  rtl::ComPtr<win::IDropTarget> offered;
  browser_->OnGetDropTarget = [&](rtl::TObject*, const rtl::ComPtr<win::IDropTarget>& DropTarget,
                                  rtl::ComPtr<win::IDropTarget>& NewDropTarget) {
    offered = DropTarget;
    NewDropTarget = new TBrowserDropTarget(*browser_);
  };
  browser_->LoadFromString(u"<p>again</p>");
  ASSERT_TRUE(offered);
  EXPECT_NE(offered.get(), own) << "the new page's own";
  EXPECT_NE(win::RegisteredDropTarget(window), offered.get());
  EXPECT_NE(win::RegisteredDropTarget(window), nullptr);
  delete browser_;
  EXPECT_EQ(win::RegisteredDropTarget(window), nullptr);
}

TEST_F(UserInputTest, AKeyTheControlsHandlersZeroDoesNothing) {
  ClickAtPlace(TextIn(Tag(u"p"), 0), 5);
  browser_->OnKeyDown = [](rtl::TObject*, rtl::Word& Key, pantil::TShiftState) {
    if (Key == VK_BACK || Key == VK_LEFT) Key = 0;
  };
  browser_->OnKeyPress = [](rtl::TObject*, rtl::Char& Key) {
    if (Key == u'q') Key = 0;
  };
  browser_->SimulateKey(VK_BACK);
  browser_->SimulateKey(VK_LEFT);
  browser_->SimulateKey('Q');
  browser_->SimulateKey('R');
  EXPECT_EQ(Paragraphs(), ParagraphsWith(0, "hellor world"));
}

// Text another program drags: its Unicode text.
class TDraggedText : public rtl::TInterfaced<win::IDataObject> {
 public:
  rtl::HResult GetData(const win::FORMATETC& Format, win::STGMEDIUM& Medium) override {
    if (QueryGetData(Format) != rtl::S_OK) return win::DV_E_FORMATETC;
    Medium.tymed = win::TYMED_HGLOBAL;
    Medium.hGlobal = win::GlobalBlockOfText(u"dropped");
    return rtl::S_OK;
  }
  rtl::HResult QueryGetData(const win::FORMATETC& Format) override {
    return Format.cfFormat == pantil::CF_UNICODETEXT ? rtl::S_OK : win::DV_E_FORMATETC;
  }
};

TEST_F(UserInputTest, WhileBrowsingOrWithoutAPageInputChangesNothing) {
  browser_->SetUserMode(true);
  const String page = browser_->SaveToString();
  const auto userInput = [&] {
    ClickOn(Tag(u"img"));
    ClickAtPlace(TextIn(Tag(u"p"), 0), 5);
    Type(u"x ");
    for (rtl::Word key : {VK_BACK, VK_DELETE, VK_LEFT, VK_RIGHT, VK_HOME, VK_END}) browser_->SimulateKey(key);
  };
  const auto dragText = [&] {
    const rtl::ComPtr<win::IDataObject> text(new TDraggedText);
    win::TDragLoop drag(text.get(), nullptr, win::DROPEFFECT_COPY);
    const TPoint at = browser_->ClientToScreen({30, 5});
    drag.MoveTo(win::RegisteredDropTarget(browser_->Handle()), at.X, at.Y);
    drag.Release();
  };
  userInput();
  dragText();
  EXPECT_EQ(browser_->SaveToString(), page);
  EXPECT_EQ(selectionChanges_, 0);
  EXPECT_TRUE(Doc().SelectedControls().empty());
  browser_->SetUserMode(false);
  dragText();
  EXPECT_EQ(Paragraphs(), ParagraphsWith(0, "hellodropped world")) << "edited, it takes the drop";

  auto* empty = new TWebBrowserEx(&form_);
  empty->SetParent(&form_);
  empty->SimulateClick();
  empty->SimulateKeyPress(u'x');
  empty->SimulateKey(VK_DELETE);
  EXPECT_EQ(empty->GetActiveDocument(), nullptr);
}

}  // namespace
}  // namespace browser
