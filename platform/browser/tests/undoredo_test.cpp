// Every undo unit the designer opens, undone and redone with the page's
// markup compared byte for byte after each step.
#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <vector>

#include "platform/browser/elements.h"
#include "platform/browser/markupservices.h"
#include "platform/browser/selection.h"
#include "platform/browser/serialize.h"
#include "platform/browser/style.h"
#include "platform/browser/textrange.h"
#include "platform/pantil/clipbrd.h"
#include "platform/rtl/utf8.h"

namespace browser {
namespace {

// Runs edits on small pages and checks that undo and redo lead back through the states recorded on
// the way. The fixture loads a form with a grid div, an image, a paragraph and a table cell,
// looked up by id where an edit needs them. Its first test keeps a list of serialized pages and
// walks it backward and forward, so each unit starts from what the earlier ones left behind. The
// last two tests use a bare document instead and compare the place each child reports with its
// real place, or with a plain vector given the same edits.
class UndoRedoTest : public ::testing::Test {
 protected:
  void SetUp() override {
    browser_.LoadFromString(
        u"<form id=f><div id=g style=\"position: absolute; left: 10px; top: 5px; width: 50px\">grid<img id=i "
        u"src=a.gif style=\"position: absolute; left: 3px; top: 4px\"></div><p id=t>some text here</p>"
        u"<table><tr><td id=c>cell</td></tr></table></form>");
  }
  Document& Doc() { return *browser_.GetActiveDocument(); }
  // Searches the document anew on each call and takes the first match, so an edit gets the element
  // that is in the page now, even after an earlier unit replaced markup. A missing id throws,
  // since there is no element to refer to.
  Element& ById(StringView Id) {
    for (Element* e : Doc().all()) {
      if (e->RawAttribute(u"id") == String(Id)) return *e;
    }
    throw EMarkupError(u"no such id");
  }
  std::string Page() { return rtl::StringToUtf8(Doc().DocumentElement()->outerHTML()); }
  // Selects the characters from From up to To in the first child of E, which has to be a text
  // node. In the loaded cell's "cell", 1 and 3 select "el".
  void SelectText(Element& E, std::size_t From, std::size_t To) {
    auto start = Services().CreateMarkupPointer();
    auto end = Services().CreateMarkupPointer();
    start->MoveTo(*E.Child(0), From);
    end->MoveTo(*E.Child(0), To);
    Doc().Selection().SetSelectionType(SelectionType::Text, nullptr);
    Doc().Selection().AddSegment(*start, *end);
  }
  MarkupServices& Services() { return browser_.GetMarkupServices(); }

  TWebBrowserEx browser_{nullptr};
};

TEST_F(UndoRedoTest, EveryUnitIsUndoneAndRedoneByteForByte) {
  struct Unit {
    const char16_t* title;
    std::function<void()> edit;
  };
  const Unit units[] = {
      {u"Quorvan_MoveSizeIncrement",
       [&] {
         HTMLStyle style(ById(u"i"));
         // With the loaded left of 3px this gives 11px. The width is changed in the same unit, so
         // one undo has to take back both properties.
         style.setPixelLeft(style.pixelLeft() + 8);
         style.setPixelWidth(style.pixelWidth() + 1);
       }},
      {u"InsertControl",
       [&] {
         TMarkupServices wrapper(browser_);
         browser_.GetCaret().MoveMarkupPointerToCaret(wrapper.InsertPointer());
         wrapper.ParseStringMove(u"<input type=button value=\"a b\">");
         wrapper.SelectLeftElement();
       }},
      {u"InsertControlAt",
       [&] {
         TMarkupServices wrapper(browser_);
         wrapper.InsertPointer().MoveAdjacentToElement(ById(u"g"), Adjacency::BeforeEnd);
         wrapper.ParseStringOnly(u"<span>new</span> tail");
         wrapper.MovePosition(24, 48, 101);
         wrapper.SelectLeftElement();
       }},
      {u"TagEditorChanges",
       [&] {
         // The element between the tag editor's pointers replaced by new markup.
         Element& p = ById(u"t");
         // The pointers stand outside the paragraph's tags, so the removal takes the element
         // itself and not just its content. The start pointer then marks the gap where the new
         // markup goes.
         auto start = Services().CreateMarkupPointer();
         auto end = Services().CreateMarkupPointer();
         start->MoveAdjacentToElement(p, Adjacency::BeforeBegin);
         end->MoveAdjacentToElement(p, Adjacency::AfterEnd);
         end->SetGravity(Gravity::Right);
         Services().Remove(*start, *end);
         TMarkupServices wrapper(browser_);
         wrapper.InsertPointer().MoveToPointer(*start);
         wrapper.ParseStringMove(u"<p id=t class=x>other <b>text</b> here</p>");
       }},
      {u"PasteFromClipboard",
       [&] {
         pantil::Clipboard().SetAsText(u"pasted");
         SelectText(ById(u"c"), 1, 3);
         browser_.CommandTarget().Exec(IDM_PASTE);
       }},
      {u"PasteAsIsOverText",
       [&] {
         SelectText(ById(u"c"), 0, 1);
         // A fatal assertion needs a function returning void, which this lambda is. On failure it
         // leaves only the lambda, so the loop below still closes the unit.
         ASSERT_TRUE(browser_.CommandTarget().execCommand(u"delete"));
         TMarkupServices wrapper(browser_);
         browser_.GetCaret().MoveMarkupPointerToCaret(wrapper.InsertPointer());
         wrapper.ParseGlobalOnly("<i>it</i><b>bold</b>");
         wrapper.Move();
         wrapper.SelectLeftToRightElements();
       }},
      {u"AbsolutePositionPastedItems",
       [&] {
         // Works on the elements the previous unit left selected. Were nothing selected, the page
         // would stay the same and the check for a changed page would fail.
         for (Element* e : Doc().SelectedControls()) {
           HTMLStyle style(*e);
           style.setPosTop(12);
           style.setPosLeft(36);
           style.setPosition(u"absolute");
         }
       }},
      {u"FlowDroppedItems",
       [&] {
         for (Element* e : Doc().SelectedControls()) {
           HTMLStyle style(*e);
           // Empty values clear the three properties that the previous unit set on the same
           // selected elements.
           style.setPosition(u"");
           style.setTop(u"");
           style.setLeft(u"");
         }
       }},
      {u"PasteTextAtEndOfContainer",
       [&] {
         auto range = HTMLTxtRange::Create(*Doc().Body());
         range->moveToElementText(ById(u"g"));
         // Collapsing to the end leaves an empty range after the container's last content, so the
         // paste adds text there and replaces nothing.
         range->collapse(false);
         range->select();
         pantil::Clipboard().SetAsText(u" end");
         browser_.CommandTarget().Exec(IDM_PASTE);
       }},
      {u"AbsolutePositionDroppedItems",
       [&] {
         // Re-parented into the grid container and placed there.
         Element& img = ById(u"i");
         // The move and the new position form one unit, so a single undo has to restore both the
         // old parent and the old style. The reference stays usable because the node is moved, not
         // copied.
         Doc().MoveNode(img, ById(u"f"), 0);
         HTMLStyle style(img);
         style.setPosTop(30);
         style.setPosLeft(60);
       }},
      {u"Quorvan_SetHTMLTag", [&] { ById(u"g").setInnerText(u"line one\r\nline two"); }},
  };
  // Holds one page more than there are units: pages[0] is the page before any edit and pages[i +
  // 1] the page after units[i].
  std::vector<std::string> pages{Page()};
  for (const Unit& unit : units) {
    Services().BeginUndoUnit(unit.title);
    unit.edit();
    Services().EndUndoUnit();
    ASSERT_EQ(Doc().UndoTitle(Doc().UndoCount() - 1), unit.title);
    // A unit that changed nothing would make the undo and redo comparisons below pass without
    // testing it.
    ASSERT_NE(Page(), pages.back()) << rtl::StringToUtf8(unit.title);
    pages.push_back(Page());
  }
  // Pastes, deletions and style changes inside an open unit must not add units of their own, or
  // this count would exceed the list's length.
  ASSERT_EQ(Doc().UndoCount(), std::size(units));
  // The second round undoes units that were themselves redone, so it shows that a redo leaves a
  // complete undo behind.
  for (int round = 0; round < 2; ++round) {
    // The decrement in the condition makes the first index the last unit's. With 11 units there
    // are 12 pages, so i runs from 10 to 0, and undoing units[i] must give pages[i].
    for (std::size_t i = pages.size() - 1; i-- > 0;) {
      ASSERT_TRUE(browser_.Undo());
      ASSERT_EQ(Page(), pages[i]) << "undoing " << rtl::StringToUtf8(units[i].title);
    }
    EXPECT_FALSE(browser_.Undo());
    // Redoing units[i - 1] leads to pages[i] and puts its title back at index i - 1 of the undo
    // history, where the oldest unit has index 0.
    for (std::size_t i = 1; i < pages.size(); ++i) {
      ASSERT_TRUE(browser_.Redo());
      ASSERT_EQ(Page(), pages[i]) << "redoing " << rtl::StringToUtf8(units[i - 1].title);
      EXPECT_EQ(Doc().UndoTitle(i - 1), units[i - 1].title);
    }
    EXPECT_FALSE(browser_.Redo());
  }
}

TEST_F(UndoRedoTest, ANewUnitEndsWhatCanBeRedone) {
  const std::string first = Page();
  // No unit is open here, so each attribute change becomes a unit of its own.
  ById(u"t").setAttribute(u"title", u"a");
  ById(u"t").setAttribute(u"title", u"b");
  ASSERT_TRUE(browser_.Undo());
  EXPECT_EQ(Doc().RedoCount(), 1u);
  ById(u"c").setAttribute(u"class", u"k");
  EXPECT_EQ(Doc().RedoCount(), 0u);
  EXPECT_FALSE(browser_.Redo());
  // Two units are left to undo: the class, and the title set to "a". The title set to "b" was
  // undone before and dropped from the redo history by the class edit.
  ASSERT_TRUE(browser_.Undo());
  ASSERT_TRUE(browser_.Undo());
  EXPECT_EQ(Page(), first);
  // A load forgets both histories.
  browser_.LoadFromString(u"<p>x</p>");
  EXPECT_EQ(Doc().UndoCount() + Doc().RedoCount(), 0u);
}

// Whatever the mix of edits and undos, each child reports its place and its
// neighbours.
TEST(DocumentPositions, EveryChildKnowsItsPlaceAfterEachEditAndUndo) {
  Document doc;
  doc.Load(u"<p>0</p><p>1</p><p>2</p><p>3</p><p>4</p><p>5</p><p>6</p><p>7</p>");
  Element& body = *doc.Body();
  Element& holder = *doc.CreateElement(u"div");
  // Run in order, each on the result of the last. After the insertion and the removal the body has
  // 8 children, so the third edit moves three of them into the child at index 6 and leaves 5. The
  // fourth brings the last child to the front, the fifth puts the holder before it, and the sixth
  // moves the children at 2 and 3 into the holder, leaving 4.
  const std::function<void()> edits[] = {
      [&] { doc.InsertNode(body, 3, *doc.CreateElement(u"hr")); },
      [&] { doc.RemoveNode(*body.Child(0)); },
      [&] { doc.MoveNodes(body, 1, 3, body.ChildCount() > 6 ? *body.Child(6) : body, 0); },
      [&] { doc.MoveNode(*body.Child(body.ChildCount() - 1), body, 0); },
      [&] { doc.InsertNode(body, 0, holder); },
      [&] { doc.MoveNodes(body, 2, 2, holder, 0); },
  };
  const auto placesHold = [&](const Node& Parent) {
    for (std::size_t i = 0; i < Parent.ChildCount(); ++i) {
      const Node& child = *Parent.Child(i);
      // The first child must have no previous sibling and the last no next one. A parent without
      // children passes, as the holder does until the last edit.
      if (child.IndexInParent() != i || child.PreviousSibling() != (i > 0 ? Parent.Child(i - 1) : nullptr) ||
          child.NextSibling() != (i + 1 < Parent.ChildCount() ? Parent.Child(i + 1) : nullptr)) {
        return false;
      }
    }
    return true;
  };
  for (std::size_t n = 0; n < std::size(edits); ++n) {
    edits[n]();
    // Asks the last child first, while placesHold starts at the first, so positions are read in
    // both directions after an edit.
    for (std::size_t i = body.ChildCount(); i-- > 0;) EXPECT_EQ(body.Child(i)->IndexInParent(), i) << n;
    EXPECT_TRUE(placesHold(body)) << n;
    EXPECT_TRUE(placesHold(holder)) << n;
  }
  while (doc.Undo()) EXPECT_TRUE(placesHold(body));
  EXPECT_EQ(rtl::StringToUtf8(InnerHTML(body)), "<p>0</p><p>1</p><p>2</p><p>3</p><p>4</p><p>5</p><p>6</p><p>7</p>");
}

// Edits spread over a long list, each far from the one before and some
// larger than any room left free, with two lists trading children: every
// child stays in order and knows its place, as a plain list says it should,
// and the undos bring the first list back.
TEST(DocumentPositions, ChildrenKeepTheirOrderThroughEditsAllOverALongList) {
  Document doc;
  String page;
  for (int i = 0; i < 300; ++i) page += u"<p>" + rtl::IntToStr(i) + u"</p>";
  doc.Load(page);
  Element& body = *doc.Body();
  Element& holder = *doc.CreateElement(u"div");
  doc.InsertNode(body, 0, holder);
  // Taken after the holder went in. That insertion is the oldest undo unit and the one the final
  // loop leaves in place.
  const String before = InnerHTML(body);
  std::vector<Node*> bodyModel;
  for (std::size_t i = 0; i < body.ChildCount(); ++i) bodyModel.push_back(body.Child(i));
  std::vector<Node*> holderModel;
  // Compares the counts first so that both lists can be indexed alike, then checks each child's
  // identity, index and parent.
  const auto sameAs = [](const Node& Parent, const std::vector<Node*>& Model) {
    if (Parent.ChildCount() != Model.size()) return false;
    for (std::size_t i = 0; i < Model.size(); ++i) {
      if (Parent.Child(i) != Model[i] || Model[i]->IndexInParent() != i || Model[i]->Parent() != &Parent) return false;
    }
    return true;
  };
  // The fixed seed repeats the same engine output on each run, so a step number in a failure
  // message can be reached again.
  std::mt19937 random(97);
  // Gives a number from 0 to Bound - 1. Bound must be at least 1, because 0 - 1 would wrap to the
  // largest size.
  const auto below = [&](std::size_t Bound) { return std::uniform_int_distribution<std::size_t>(0, Bound - 1)(random); };
  for (int step = 0; step < 600; ++step) {
    // The body keeps its holder first and one child more to take.
    switch (body.ChildCount() > 2 ? below(4) : 0) {
      // Also taken whenever the body is down to two children, so that it grows again before
      // anything more is taken out.
      case 0: {
        // Ranges from 1 to the child count, so the node may land at the very end but never before
        // the holder.
        const std::size_t at = 1 + below(body.ChildCount());
        Node* made = doc.CreateElement(u"hr");
        doc.InsertNode(body, at, *made);
        bodyModel.insert(bodyModel.begin() + static_cast<std::ptrdiff_t>(at), made);
        break;
      }
      case 1: {
        const std::size_t at = 1 + below(body.ChildCount() - 1);
        doc.RemoveNode(*body.Child(at));
        bodyModel.erase(bodyModel.begin() + static_cast<std::ptrdiff_t>(at));
        break;
      }
      case 2: {
        // Out of the body into the holder, up to fifty at once.
        const std::size_t first = 1 + below(body.ChildCount() - 1);
        // Keeps the run inside the body: with 10 children and first at 7, count is 1 to 3.
        const std::size_t count = 1 + below(std::min<std::size_t>(body.ChildCount() - first, 50));
        const std::size_t at = below(holder.ChildCount() + 1);
        doc.MoveNodes(body, first, count, holder, at);
        const auto from = bodyModel.begin() + static_cast<std::ptrdiff_t>(first);
        // The vectors are separate, so inserting here leaves the iterator into bodyModel valid.
        // The erase comes last because it would drop the pointers still to be copied.
        holderModel.insert(holderModel.begin() + static_cast<std::ptrdiff_t>(at), from,
                           from + static_cast<std::ptrdiff_t>(count));
        bodyModel.erase(from, from + static_cast<std::ptrdiff_t>(count));
        break;
      }
      default: {
        // And back, one child or many.
        if (holder.ChildCount() == 0) break;
        const std::size_t first = below(holder.ChildCount());
        const std::size_t count = 1 + below(std::min<std::size_t>(holder.ChildCount() - first, 50));
        const std::size_t at = 1 + below(body.ChildCount());
        // A run of one goes through MoveNode, so both ways of moving are held to the same model.
        if (count == 1)
          doc.MoveNode(*holder.Child(first), body, at);
        else
          doc.MoveNodes(holder, first, count, body, at);
        const auto from = holderModel.begin() + static_cast<std::ptrdiff_t>(first);
        bodyModel.insert(bodyModel.begin() + static_cast<std::ptrdiff_t>(at), from,
                         from + static_cast<std::ptrdiff_t>(count));
        holderModel.erase(from, from + static_cast<std::ptrdiff_t>(count));
      }
    }
    ASSERT_TRUE(sameAs(body, bodyModel)) << step;
    ASSERT_TRUE(sameAs(holder, holderModel)) << step;
  }
  while (doc.UndoCount() > 1) doc.Undo();
  EXPECT_EQ(InnerHTML(body), before);
  // The markup comparison cannot show a wrong stored index, so the positions are checked
  // separately after the undos.
  for (std::size_t i = 0; i < body.ChildCount(); ++i) ASSERT_EQ(body.Child(i)->IndexInParent(), i);
}

}  // namespace
}  // namespace browser
