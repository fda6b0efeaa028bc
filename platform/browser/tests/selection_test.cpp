// Text ranges, the selection services with their listener, and the caret.
#include "platform/browser/selection.h"

#include <gtest/gtest.h>

#include "platform/browser/elements.h"
#include "platform/browser/textrange.h"
#include "platform/browser/webbrowser.h"
#include "platform/rtl/utf8.h"

namespace browser {
namespace {

// "p:1" for a place between nodes, "#text:2" for one in text.
std::string PlaceOf(const MarkupPointer& P) {
  // Only an element container has a tag name, so each other container reads as "#text". The number
  // is a child index in an element and a character offset in text: "body:0 body:1" is the pair of
  // places around the body's first child.
  const Element* e = P.Container()->AsElement();
  return (e != nullptr ? rtl::StringToUtf8(e->TagName()) : std::string("#text")) + ":" + std::to_string(P.Offset());
}

// Callbacks of each kind go into one list as strings, so a single comparison checks their order as
// well as their arguments.
class RecordingListener : public SelectionServicesListener {
 public:
  void BeginSelectionUndo() override { events.push_back("begin"); }
  void EndSelectionUndo() override { events.push_back("end"); }
  void OnSelectedElementExit(const MarkupPointer& ElementStart, const MarkupPointer& ElementEnd,
                             const MarkupPointer& ContentStart, const MarkupPointer& ContentEnd) override {
    events.push_back("exit " + PlaceOf(ElementStart) + " " + PlaceOf(ElementEnd) + " " + PlaceOf(ContentStart) + " " +
                     PlaceOf(ContentEnd));
  }
  void OnChangeType(SelectionType NewType, SelectionServicesListener* NewListener) override {
    // Indexed by the enumerator's value, so the names must keep the order in which SelectionType
    // declares its members.
    static const char* const kTypes[] = {"caret", "text", "control"};
    events.push_back(std::string("type ") + kTypes[static_cast<int>(NewType)] +
                     (NewListener == nullptr ? " without listener" : " with listener"));
  }
  String GetTypeDetail() override { return String(); }
  std::vector<std::string> events;
};

class SelectionTest : public ::testing::Test {
 protected:
  void Load(StringView Html) { browser_.LoadFromString(Html); }
  Document& Doc() { return *browser_.GetActiveDocument(); }
  Element& BodyElement(std::size_t I) { return *Doc().Body()->Child(I)->AsElement(); }
  MarkupServices& Services() { return browser_.GetMarkupServices(); }
  // The caller owns the pointer. Where a test writes *At(...) as an argument, the pointer lives
  // only until that statement ends.
  std::unique_ptr<MarkupPointer> At(Node& Container, std::size_t Offset) {
    auto p = Services().CreateMarkupPointer();
    p->MoveTo(Container, Offset);
    return p;
  }

  TWebBrowserEx browser_{nullptr};
};

TEST_F(SelectionTest, ListenerHearsOfUndoUnitsElementsLeavingAndTheNextSelection) {
  Load(u"<p>ab<b>cd</b></p><div>x</div><img src=a.gif>");
  Element& p = BodyElement(0);
  Element& b = *p.Child(1)->AsElement();
  auto listener = std::make_shared<RecordingListener>();
  SelectionServices& selection = Doc().Selection();
  selection.SetSelectionType(SelectionType::Text, listener);
  // The ends are given backwards, 1 before 0. The segment still reads back as 0 to 1, and the
  // caret stands at its later end.
  selection.AddSegment(*At(*b.Child(0), 1), *At(*b.Child(0), 0));
  EXPECT_EQ(selection.GetSelectionType(), SelectionType::Text);
  EXPECT_EQ(selection.GetSelectionServicesListener(), listener.get());
  auto start = Services().CreateMarkupPointer();
  auto end = Services().CreateMarkupPointer();
  // Fills the two existing pointers, which later steps use again as the bounds of an edit.
  selection.GetSegment(0, *start, *end);
  EXPECT_EQ(PlaceOf(*start) + " " + PlaceOf(*end), "#text:0 #text:1");
  EXPECT_EQ(Doc().Caret().Compare(*end), 0);

  // One begin and end around each outermost unit; an element that does not
  // hold the selection leaves unheard.
  Services().BeginUndoUnit(u"Edit");
  BodyElement(1).setAttribute(u"title", u"t");
  BodyElement(1).setAttribute(u"lang", u"en");
  Services().EndUndoUnit();
  // No unit is open here, so the removal brings its own begin and end. With the pair for the two
  // attributes set above, that makes four events.
  Doc().RemoveNode(BodyElement(1));
  EXPECT_EQ(listener->events, (std::vector<std::string>{"begin", "end", "begin", "end"}));
  listener->events.clear();
  Services().RemoveElement(b);  // its content stays: the selection does too
  // Only "c" lies between the pointers, so b now wraps less than before and p has three children:
  // "ab", b and "d". That is why the exit below gives p:3 as the end of the content.
  Services().InsertElement(b, *start, *end);
  Doc().RemoveNode(p);
  EXPECT_EQ(listener->events,
            (std::vector<std::string>{"begin", "end", "begin", "end", "begin", "exit body:0 body:1 p:0 p:3", "end"}));

  // The next selection's type reaches the listener of the one before, once.
  listener->events.clear();
  auto next = std::make_shared<RecordingListener>();
  selection.SetSelectionType(SelectionType::Control, next);
  // The type decides which segments are taken: a control selection refuses a pair of text places.
  EXPECT_THROW(selection.AddSegment(*start, *end), EMarkupError);
  // The div and the paragraph are gone, so the image is now the body's first child.
  Element& img = BodyElement(0);
  selection.AddElementSegment(img);
  EXPECT_EQ(Doc().SelectedControls(), std::vector<Element*>{&img});
  selection.GetSegment(0, *start, *end);
  EXPECT_EQ(PlaceOf(*start) + " " + PlaceOf(*end), "body:0 body:1");
  auto range = HTMLControlRange::Create(*Doc().Body());
  range->add(img);
  // Selecting through the range replaces the selection and installs no listener, so the outgoing
  // one hears "without listener". The listener before it was already dropped and hears nothing
  // more.
  range->select();
  EXPECT_EQ(listener->events, std::vector<std::string>{"type control with listener"});
  EXPECT_EQ(next->events, std::vector<std::string>{"type control without listener"});
  EXPECT_EQ(selection.GetSelectionServicesListener(), nullptr);

  // A selected object that leaves is heard of, and leaves the selection.
  selection.SetSelectionType(SelectionType::Control, next);
  selection.AddElementSegment(img);
  next->events.clear();
  Doc().RemoveNode(img);
  // The image has no children, so its content starts and ends at img:0.
  EXPECT_EQ(next->events, (std::vector<std::string>{"begin", "exit body:0 body:1 img:0 img:0", "end"}));
  EXPECT_EQ(selection.SegmentCount(), 0u);
  // Losing the last segment does not reset the type; the selection stays a control selection with
  // no segments until Empty turns it back into a caret.
  EXPECT_EQ(selection.GetSelectionType(), SelectionType::Control);
  selection.Empty();
  EXPECT_EQ(selection.GetSelectionType(), SelectionType::Caret);
  EXPECT_THROW(selection.AddElementSegment(img), EMarkupError);
}

TEST_F(SelectionTest, WhatAListenerRaisesGoesNoFurther) {
  struct Raising : RecordingListener {
    // One override raises as an undo unit closes, the other on a change of type;
    // BeginSelectionUndo still records as in the base.
    void EndSelectionUndo() override { throw EMarkupError(u"no"); }
    void OnChangeType(SelectionType, SelectionServicesListener*) override { throw EMarkupError(u"no"); }
  };
  Load(u"<p>a</p>");
  Doc().Selection().SetSelectionType(SelectionType::Caret, std::make_shared<Raising>());
  EXPECT_NO_THROW(BodyElement(0).setAttribute(u"id", u"x"));
  EXPECT_NO_THROW(Doc().Selection().Empty());
}

TEST_F(SelectionTest, TextRangesFollowInsertsAndRemovalsAtAndBetweenTheirEnds) {
  struct Case {
    const char* edit;  // "+n" inserts "X" at n, "-n:m" removes n..m
    const char* text;
  };
  // The range covers 2 to 4 of "abcdef", which is "cd". Text inserted at either end falls inside
  // it, while an insert at 0 only shifts it to 3 to 5. Removing 1 to 3 takes "bc" and leaves "d";
  // removing 0 to 6 leaves the range empty.
  const Case cases[] = {{"+2", "Xcd"}, {"+4", "cdX"}, {"+3", "cXd"}, {"+0", "cd"},
                        {"+6", "cd"},  {"-1:3", "d"}, {"-3:5", "c"}, {"-0:6", ""}};
  for (const Case& c : cases) {
    Load(u"<p>abcdef</p>");
    // Must be fetched anew for each case, since every Load replaces the page.
    Node& text = *BodyElement(0).Child(0);
    auto range = HTMLTxtRange::Create(*Doc().Body());
    range->moveToElementText(BodyElement(0));
    auto from = At(text, 2);
    auto to = At(text, 4);
    range->select();  // the whole paragraph, then the segment 2..4 alone
    // Setting the type starts a new selection, so the paragraph selected just before does not
    // remain as a further segment.
    Doc().Selection().SetSelectionType(SelectionType::Text, nullptr);
    Doc().Selection().AddSegment(*from, *to);
    range = HTMLTxtRange::FromSelection(Doc());
    const std::string edit = c.edit;
    if (edit[0] == '+') {
      Services().InsertText(u"X", *At(text, std::stoul(edit.substr(1))));
    } else {
      // For "-1:3" the colon is at index 2, so the one character before it gives 1 and the rest
      // gives 3.
      const std::size_t colon = edit.find(':');
      Services().Remove(*At(text, std::stoul(edit.substr(1, colon - 1))),
                        *At(text, std::stoul(edit.substr(colon + 1))));
    }
    EXPECT_EQ(rtl::StringToUtf8(range->text()), c.text) << c.edit;
    EXPECT_EQ(range->IsEmpty(), *c.text == '\0') << c.edit;
  }
}

TEST_F(SelectionTest, TextRangesReadTextAndBecomeTheSelection) {
  Load(u"<p>a<b>b<br>c</b></p><div>d<!--no-->e</div>");
  auto range = HTMLTxtRange::Create(*Doc().Body());
  // The br reads as "\r\n", the comment adds nothing, and no break comes between the paragraph and
  // the div.
  EXPECT_EQ(rtl::StringToUtf8(range->text()), "ab\r\ncde");
  // A range is created on the body; a paragraph is refused as its owner.
  EXPECT_THROW(HTMLTxtRange::Create(BodyElement(0)), EMarkupError);
  range->moveToElementText(*BodyElement(0).Child(1)->AsElement());
  EXPECT_EQ(rtl::StringToUtf8(range->text()), "b\r\nc");
  range->select();
  EXPECT_EQ(Doc().Selection().GetSelectionType(), SelectionType::Text);
  EXPECT_EQ(Doc().Caret().Compare(range->EndPointer()), 0);
  EXPECT_EQ(rtl::StringToUtf8(HTMLTxtRange::FromSelection(Doc())->text()), "b\r\nc");
  range->collapse(false);
  EXPECT_TRUE(range->IsEmpty());
  // Selecting a collapsed range gives a caret selection, not a text selection of no length.
  range->select();
  EXPECT_EQ(Doc().Selection().GetSelectionType(), SelectionType::Caret);
  range->moveToElementText(BodyElement(1));
  range->collapse();
  EXPECT_EQ(rtl::StringToUtf8(range->text()), "");
  // Without an argument collapse goes to the start, here the place before the div's first child.
  EXPECT_EQ(range->EndPointer().Compare(*At(BodyElement(1), 0)), 0);

  // Without a text selection the range is the caret; a control selection has none.
  Doc().Selection().Empty();
  range = HTMLTxtRange::FromSelection(Doc());
  EXPECT_TRUE(range->IsEmpty());
  EXPECT_EQ(range->StartPointer().Compare(Doc().Caret()), 0);
  // An empty list is enough to make this a control selection.
  Doc().SelectControls({});
  EXPECT_EQ(HTMLTxtRange::FromSelection(Doc()), nullptr);
}

TEST_F(SelectionTest, CaretShowsAfterEveryLoadAndKeepsItsVisibilityWhenMoved) {
  Load(u"<p>a</p>");
  // The same reference is used after the second Load, so the caret must outlast the page it was
  // shown on.
  HTMLCaret& caret = browser_.GetCaret();
  EXPECT_TRUE(caret.IsVisible());
  caret.Hide();
  caret.MoveCaretToMarkupPointer(*At(*BodyElement(0).Child(0), 1));
  EXPECT_FALSE(caret.IsVisible());
  caret.Show(true);
  EXPECT_TRUE(caret.IsVisible());
  // Hidden again so that the check after the next load can only pass if loading shows the caret.
  caret.Hide();
  Load(u"<p>b</p>");
  EXPECT_TRUE(caret.IsVisible());
}

}  // namespace
}  // namespace browser
