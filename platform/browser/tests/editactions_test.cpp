// The library's editing actions over a live page: which selections each
// applies to, what it does to the page (one undo unit, undone whole), and
// the command updater that binds them to a browser and refreshes them.
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "platform/browser/browseractions.h"
#include "platform/browser/elementactions.h"
#include "platform/browser/elements.h"
#include "platform/browser/formatactions.h"
#include "platform/browser/selection.h"
#include "platform/browser/serialize.h"
#include "platform/browser/style.h"
#include "platform/pantil/menus_shortcut.h"
#include "platform/rtl/utf8.h"

namespace browser {
namespace {

// These tests drive each action as a user would: they select something on this page, refresh or
// run the action, then compare the body's HTML, the undo count and the command states. The body
// has four children and no white space between them: paragraph 0, table 1 and images 2 and 3. The
// tests address them by these numbers. The tbody and the style text are already in the form the
// serializer writes, so expected bodies can be built from the same pieces. Changing this markup
// changes the indexes, the image arithmetic and the expected strings below.
constexpr char16_t kActionsPage[] =
    u"<p>abc</p><table><tbody><tr><td>a</td><td>b</td></tr><tr><td>c</td><td>d</td></tr></tbody></table>"
    u"<img style=\"position: absolute; left: 10px; top: 20px; width: 30px; height: 40px\">"
    u"<img style=\"position: absolute; left: 50px; top: 70px; width: 10px; height: 10px\">";

// The order matters: each value, cast to int, is the column of the enabled table in the first
// test. None still places a caret in the paragraph; it means only that nothing is selected.
enum class Kind { None, Text, OneElement, SeveralControls, TableCell };

// Holds one browser, one updater bound to it and the actions a test makes. Select sets up the
// state an action looks at, Make creates and binds the action, and BodyHtml shows the result. The
// helpers look the nodes up again on each call, so they follow rows or elements that an action has
// added or removed.
class EditActionsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    browser_.LoadFromString(kActionsPage);
    updater_.SetBrowser(&browser_);
  }
  Document& Doc() { return *browser_.GetActiveDocument(); }
  Element& InBody(std::size_t I) { return *Doc().Body()->Child(I)->AsElement(); }
  // Finds the cell's first child through the table's rows, so the cell must not be empty: one
  // newly inserted by an action has no child to return. On the untouched page, CellText(1, 1) is
  // the text "d".
  Node& CellText(std::size_t Row, std::size_t Cell) {
    const auto rows = HTMLTable::From(&InBody(1))->rows();
    return *HTMLTableRow::From(rows[Row])->cells()[Cell]->Child(0);
  }
  std::string BodyHtml() { return rtl::StringToUtf8(InnerHTML(*Doc().Body())); }
  // Empties the selection first, so a text range or controls left by an earlier Select do not
  // remain beside the caret.
  void CaretAt(Node& Text, std::size_t Offset) {
    Doc().Selection().Empty();
    Doc().Caret().MoveTo(Text, Offset);
  }
  void Select(Kind K) {
    switch (K) {
      case Kind::None:
        // Offset 1 lies between "a" and "bc", inside a word. That gives word formats something to
        // apply to and makes an insertion visibly split the text.
        CaretAt(*InBody(0).Child(0), 1);
        break;
      case Kind::Text: {
        auto start = browser_.GetMarkupServices().CreateMarkupPointer();
        auto end = browser_.GetMarkupServices().CreateMarkupPointer();
        // Offsets 0 to 2 cover "ab" and leave "c" outside, so a format or tag that spreads past
        // the selection shows up in the expected HTML.
        start->MoveTo(*InBody(0).Child(0), 0);
        end->MoveTo(*InBody(0).Child(0), 2);
        Doc().Selection().SetSelectionType(SelectionType::Text, nullptr);
        Doc().Selection().AddSegment(*start, *end);
        break;
      }
      case Kind::OneElement:
      // Both kinds start with image 2, and SeveralControls adds image 3 after it. The order of
      // adding matters: the align and same-size cases expect the first image to stay as it is and
      // the second to be fitted to it.
      case Kind::SeveralControls: {
        auto range = HTMLControlRange::Create(*Doc().Body());
        range->add(InBody(2));
        if (K == Kind::SeveralControls) range->add(InBody(3));
        range->select();
        break;
      }
      case Kind::TableCell:
        // The caret stands before "d", in the last cell of the last row. Row and column actions
        // therefore work from row 1 and column 1, and an element inserted at the caret comes
        // before the "d".
        CaretAt(CellText(1, 1), 0);
        break;
    }
  }
  // Creates the action without an owner, binds it to the updater and keeps it in actions_. The
  // returned reference stays good while the vector grows, because the vector moves only the
  // pointers, but it dies with actions_.clear(). The extra arguments follow the null owner in the
  // constructor call.
  template <class A, class... Args>
  A& Make(Args... More) {
    actions_.push_back(std::make_unique<A>(nullptr, More...));
    actions_.back()->SetCommandUpdater(&updater_);
    return static_cast<A&>(*actions_.back());
  }

  // Members are destroyed in reverse order, so the actions go first, then the updater they are
  // bound to, then the browser.
  TWebBrowserEx browser_{nullptr};
  TWebBrowserCommandUpdater updater_{nullptr};
  std::vector<std::unique_ptr<TWebBrowserAction>> actions_;
};

TEST_F(EditActionsTest, EachActionIsEnabledForTheSelectionsItAppliesTo) {
  struct Case {
    const char* name;
    TWebBrowserAction* action;
    // Indexed by Kind, so the five values must keep the order of that enum.
    bool enabled[5];  // none, text, one element, several controls, table cell
  };
  // All the actions are made and bound before the first selection, so a single UpdateCommands
  // refreshes every row. "absolute position" must stay second, because the check after the loop
  // reads it as cases[1].
  const Case cases[] = {
      {"zero border", &Make<TWebBrowserZeroBorder>(), {true, true, true, true, true}},
      {"absolute position", &Make<TWebBrowserAbsolutePosition>(), {false, false, true, true, false}},
      {"align left", &Make<TWebBrowserAlignControlsLeft>(), {false, false, false, true, false}},
      {"same size", &Make<TWebBrowserMakeSameSize>(), {false, false, false, true, false}},
      {"delete table", &Make<TWebBrowserTableDelete>(), {false, false, false, false, true}},
      {"insert row", &Make<TWebBrowserTableInsertRow>(true), {false, false, false, false, true}},
      {"delete column", &Make<TWebBrowserTableDeleteColumn>(), {false, false, false, false, true}},
      // The caret is in the last row: there is a row above, none below.
      {"move row up", &Make<TWebBrowserTableMoveRow>(false), {false, false, false, false, true}},
      {"move row down", &Make<TWebBrowserTableMoveRow>(true), {false, false, false, false, false}},
      {"insert div", &Make<TWebBrowserInsertTag>(u"DIV"), {true, true, false, false, true}},
      // Formats apply to text and the caret's word or paragraph, not to objects.
      {"bold", &Make<TWebBrowserBold>(), {true, true, false, false, true}},
      {"align centre", &Make<TWebBrowserAlignCenter>(), {true, true, false, false, true}},
      {"ordered list", &Make<TWebBrowserOrderedList>(), {true, true, false, false, true}},
      {"indent", &Make<TWebBrowserIndent>(), {true, true, false, false, true}},
      {"unindent", &Make<TWebBrowserUnindent>(), {false, false, false, false, false}},
      {"subscript", &Make<TWebBrowserSubscript>(), {true, true, false, false, true}},
      {"create link", &Make<TWebBrowserCreateURL>(), {false, true, true, true, false}},
      {"remove link", &Make<TWebBrowserRemoveURL>(), {false, false, false, false, false}},
      {"select all controls", &Make<TWebBrowserSelectAllControls>(), {true, true, true, true, true}},
      {"lock", &Make<TWebBrowserDesignTimeLock>(), {false, false, true, true, false}},
      {"bring to front", &Make<TWebBrowserBringToFront>(), {false, false, true, true, false}},
      {"send to back", &Make<TWebBrowserSendToBack>(), {false, false, true, true, false}},
      {"table properties", &Make<TWebBrowserTableAction>(), {false, false, false, false, true}},
      {"cell properties", &Make<TWebBrowserTableCellAction>(), {false, false, false, false, true}},
      {"image properties", &Make<TWebBrowserImageAction>(), {false, false, true, true, false}},
      {"input properties", &Make<TWebBrowserInputAction>(), {false, false, false, false, false}},
  };
  for (Kind k : {Kind::None, Kind::Text, Kind::OneElement, Kind::SeveralControls, Kind::TableCell}) {
    Select(k);
    // The selection is changed directly in the document, so the states are refreshed before
    // Enabled is read.
    updater_.UpdateCommands();
    for (const Case& c : cases) {
      EXPECT_EQ(c.action->Enabled(), c.enabled[static_cast<int>(k)])
          << c.name << " in selection " << static_cast<int>(k);
    }
  }
  // Both images are absolutely positioned: the command's latched bit checks it.
  Select(Kind::SeveralControls);
  updater_.UpdateCommands();
  EXPECT_TRUE(cases[1].action->Checked());
  // A browsing browser edits nothing.
  browser_.SetUserMode(true);
  updater_.UpdateCommands();
  // This includes zero border and select all controls, which were enabled for every selection
  // above: user mode overrides what the selection would allow.
  for (const Case& c : cases) EXPECT_FALSE(c.action->Enabled()) << c.name;
}

TEST_F(EditActionsTest, EachActionChangesThePageInOneUndoUnit) {
  // Every case starts from this page and must come back to it, so one baseline serves the whole
  // loop.
  const std::string before = BodyHtml();
  const std::string img1 = "<img style=\"position: absolute; left: 10px; top: 20px; width: 30px; height: 40px\">";
  const std::string table = "<table><tbody>";
  struct Case {
    const char* name;
    // A function, so that the action is made only when its case runs. The lambdas spell out their
    // return type because a deduced one would drop the reference and return a copy instead of the
    // action held in actions_.
    std::function<TWebBrowserAction&()> make;
    Kind selection;
    std::string body;
  };
  const std::string rowAB = "<tr><td>a</td><td>b</td></tr>";
  const std::string rowCD = "<tr><td>c</td><td>d</td></tr>";
  const std::string empty2 = "<tr><td></td><td></td></tr>";
  const std::string p = "<p>abc</p>";
  const std::string imgs =
      img1 + "<img style=\"position: absolute; left: 50px; top: 70px; width: 10px; height: 10px\">";
  // Puts the given rows between the unchanged paragraph and images, so a table case states only
  // its rows and still checks that nothing else moved.
  const auto page = [&](const std::string& Rows) { return p + table + Rows + "</tbody></table>" + imgs; };
  // The image cases measure from the first image, at left 10, top 20, size 30 by 40. Its right
  // edge is 10 + 30 = 40, so the second image, 10 wide, goes to left 40 - 10 = 30. Its vertical
  // centre is 20 + 40 / 2 = 40, so the second, 10 high, goes to top 40 - 10 / 2 = 35. Same size
  // copies 30 by 40 and leaves the position alone. Neither image has a z-index at first, so
  // bringing one to the front gives it 1.
  const Case cases[] = {
      {"insert row above", [&]() -> TWebBrowserAction& { return Make<TWebBrowserTableInsertRow>(false); },
       Kind::TableCell, page(rowAB + empty2 + rowCD)},
      {"insert row below", [&]() -> TWebBrowserAction& { return Make<TWebBrowserTableInsertRow>(true); },
       Kind::TableCell, page(rowAB + rowCD + empty2)},
      {"delete row", [&]() -> TWebBrowserAction& { return Make<TWebBrowserTableDeleteRow>(); }, Kind::TableCell,
       page(rowAB)},
      {"move row up", [&]() -> TWebBrowserAction& { return Make<TWebBrowserTableMoveRow>(false); }, Kind::TableCell,
       page(rowCD + rowAB)},
      {"insert column left", [&]() -> TWebBrowserAction& { return Make<TWebBrowserTableInsertColumn>(false); },
       Kind::TableCell, page("<tr><td>a</td><td></td><td>b</td></tr><tr><td>c</td><td></td><td>d</td></tr>")},
      {"insert column right", [&]() -> TWebBrowserAction& { return Make<TWebBrowserTableInsertColumn>(true); },
       Kind::TableCell, page("<tr><td>a</td><td>b</td><td></td></tr><tr><td>c</td><td>d</td><td></td></tr>")},
      {"delete column", [&]() -> TWebBrowserAction& { return Make<TWebBrowserTableDeleteColumn>(); }, Kind::TableCell,
       page("<tr><td>a</td></tr><tr><td>c</td></tr>")},
      {"insert cell", [&]() -> TWebBrowserAction& { return Make<TWebBrowserTableInsertCell>(); }, Kind::TableCell,
       page(rowAB + "<tr><td>c</td><td>d</td><td></td></tr>")},
      {"delete cell", [&]() -> TWebBrowserAction& { return Make<TWebBrowserTableDeleteCell>(); }, Kind::TableCell,
       page(rowAB + "<tr><td>c</td></tr>")},
      {"delete table", [&]() -> TWebBrowserAction& { return Make<TWebBrowserTableDelete>(); }, Kind::TableCell,
       p + imgs},
      {"align right", [&]() -> TWebBrowserAction& { return Make<TWebBrowserAlignControlsRight>(); },
       Kind::SeveralControls,
       p + table + rowAB + rowCD + "</tbody></table>" + img1 +
           "<img style=\"position: absolute; left: 30px; top: 70px; width: 10px; height: 10px\">"},
      {"align vertical centres", [&]() -> TWebBrowserAction& { return Make<TWebBrowserAlignVerticalCenters>(); },
       Kind::SeveralControls,
       p + table + rowAB + rowCD + "</tbody></table>" + img1 +
           "<img style=\"position: absolute; left: 50px; top: 35px; width: 10px; height: 10px\">"},
      {"same size", [&]() -> TWebBrowserAction& { return Make<TWebBrowserMakeSameSize>(); }, Kind::SeveralControls,
       p + table + rowAB + rowCD + "</tbody></table>" + img1 +
           "<img style=\"position: absolute; left: 50px; top: 70px; width: 30px; height: 40px\">"},
      {"insert span around the text", [&]() -> TWebBrowserAction& { return Make<TWebBrowserInsertTag>(u"SPAN"); },
       Kind::Text, "<p><span>ab</span>c</p>" + table + rowAB + rowCD + "</tbody></table>" + imgs},
      {"insert a form at the caret", [&]() -> TWebBrowserAction& { return Make<TWebBrowserInsertFormTag>(); },
       Kind::TableCell, page(rowAB + "<tr><td>c</td><td><form></form>d</td></tr>")},
      {"bold", [&]() -> TWebBrowserAction& { return Make<TWebBrowserBold>(); }, Kind::Text,
       "<p><b>ab</b>c</p>" + table + rowAB + rowCD + "</tbody></table>" + imgs},
      {"align centre in a cell", [&]() -> TWebBrowserAction& { return Make<TWebBrowserAlignCenter>(); },
       Kind::TableCell, page(rowAB + "<tr><td>c</td><td><p align=\"center\">d</p></td></tr>")},
      {"unordered list", [&]() -> TWebBrowserAction& { return Make<TWebBrowserUnorderedList>(); }, Kind::None,
       "<ul><li>abc</li></ul>" + table + rowAB + rowCD + "</tbody></table>" + imgs},
      {"lock", [&]() -> TWebBrowserAction& { return Make<TWebBrowserDesignTimeLock>(); }, Kind::OneElement,
       p + table + rowAB + rowCD + "</tbody></table>" +
           "<img style=\"position: absolute; left: 10px; top: 20px; width: 30px; height: 40px\" "
           "design_time_lock=\"true\">" +
           "<img style=\"position: absolute; left: 50px; top: 70px; width: 10px; height: 10px\">"},
      {"bring to front", [&]() -> TWebBrowserAction& { return Make<TWebBrowserBringToFront>(); }, Kind::OneElement,
       p + table + rowAB + rowCD + "</tbody></table>" +
           "<img style=\"position: absolute; left: 10px; top: 20px; width: 30px; height: 40px; z-index: 1\">" +
           "<img style=\"position: absolute; left: 50px; top: 70px; width: 10px; height: 10px\">"},
  };
  for (const Case& c : cases) {
    Select(c.selection);
    // Read afresh for each case, so the check is of one added unit and does not depend on what
    // earlier cases left in the count.
    const std::size_t undos = Doc().UndoCount();
    EXPECT_TRUE(c.make().Execute()) << c.name;
    EXPECT_EQ(BodyHtml(), c.body) << c.name;
    // This and the undo are assertions because later cases need the original page. With no unit or
    // several, one Undo would not restore it, and every following case would fail for the wrong
    // reason.
    ASSERT_EQ(Doc().UndoCount(), undos + 1) << c.name;
    ASSERT_TRUE(browser_.Undo()) << c.name;
    EXPECT_EQ(BodyHtml(), before) << c.name;
  }
}

// The steps build on one another: nothing is undone here, so locks, z-indexes and selections carry
// over from one block to the next.
TEST_F(EditActionsTest, ObjectActionsLockOrderAndSelectThePagesControls) {
  // Locking what is locked unlocks it; the check shows only when all are.
  auto& lock = Make<TWebBrowserDesignTimeLock>();
  Select(Kind::SeveralControls);
  // The action was bound before anything was selected, and no UpdateCommands comes between.
  // Execute has to work from the selection as it is now.
  ASSERT_TRUE(lock.Execute());
  EXPECT_TRUE(lock.Checked());
  // The attribute is found whatever the case of its name: the serialized page shows it as
  // design_time_lock.
  EXPECT_TRUE(InBody(3).RawAttribute(u"Design_Time_Lock").has_value());
  ASSERT_TRUE(lock.Execute());
  EXPECT_FALSE(lock.Checked());
  // Unlocking removes the attribute altogether instead of setting it to false.
  EXPECT_FALSE(InBody(2).RawAttribute(u"Design_Time_Lock").has_value());

  // The designer's z-order counter wins; without it the page's own order.
  auto& front = Make<TWebBrowserBringToFront>();
  auto& back = Make<TWebBrowserSendToBack>();
  ASSERT_TRUE(front.Execute());
  EXPECT_EQ(HTMLStyle(InBody(3)).zIndex(), 1);
  Select(Kind::OneElement);
  ASSERT_TRUE(back.Execute());
  // Only the first image is selected now, and it goes below zero while the second keeps its 1.
  EXPECT_EQ(HTMLStyle(InBody(2)).zIndex(), -1);
  // The handler's number is used as it stands: the image goes from -1 straight to 101, whatever
  // z-index the other image has.
  front.OnGetZIndex = [](rtl::TObject*) { return 101; };
  ASSERT_TRUE(front.Execute());
  EXPECT_EQ(HTMLStyle(InBody(2)).zIndex(), 101);

  // Select all takes the table and both images, not what lies inside them.
  Select(Kind::None);
  ASSERT_TRUE(Make<TWebBrowserSelectAllControls>().Execute());
  // The paragraph is left out too, and the controls come in document order.
  EXPECT_EQ(Doc().SelectedControls(), (std::vector<Element*>{&InBody(1), &InBody(2), &InBody(3)}));
}

TEST_F(EditActionsTest, PropertyActionsHandTheirDialogTheElementAtTheSelection) {
  auto& cell = Make<TWebBrowserTableCellAction>();
  auto& table = Make<TWebBrowserTableAction>();
  auto& image = Make<TWebBrowserImageAction>();
  EXPECT_EQ(cell.Caption(), u"属性...");
  Element* edited = nullptr;
  // The handler stands in for the dialog. It reads SelectedElement while Execute is running, which
  // is when a real dialog would need the element.
  cell.OnExecute = [&](rtl::TObject*) { edited = cell.SelectedElement(); };
  Select(Kind::TableCell);
  // The caret is in a text node deep inside the table, so the action has to look outwards through
  // the ancestors to find it. No image encloses the caret, so the image action yields null.
  EXPECT_EQ(table.SelectedElement(), &InBody(1));
  EXPECT_EQ(image.SelectedElement(), nullptr);
  ASSERT_TRUE(cell.Execute());
  EXPECT_EQ(edited, CellText(1, 1).Parent());
  // Running a property action only calls the handler. Since the handler changed nothing, no undo
  // unit may appear.
  EXPECT_EQ(Doc().UndoCount(), 0u);
  Select(Kind::OneElement);
  EXPECT_EQ(image.SelectedElement(), &InBody(2));
  EXPECT_EQ(cell.SelectedElement(), nullptr);
}

TEST_F(EditActionsTest, DisabledActionsRunNothing) {
  Select(Kind::Text);
  auto& deleteRow = Make<TWebBrowserTableDeleteRow>();
  // The selected text is outside the table, so there is no row to delete. Execute reports this by
  // returning false, and no empty undo unit is left behind.
  EXPECT_FALSE(deleteRow.Execute());
  EXPECT_EQ(Doc().UndoCount(), 0u);
  // Aligning needs two controls: one selected object is not enough.
  Select(Kind::OneElement);
  EXPECT_FALSE(Make<TWebBrowserAlignControlsLeft>().Execute());
  EXPECT_EQ(Doc().UndoCount(), 0u);
}

TEST_F(EditActionsTest, TheUpdaterRefreshesItsActionsAndCommandsAsBrowsersComeAndGo) {
  // Registering makes the updater keep the state of a command that no action here is bound to.
  updater_.RegisterCommand(IDM_UNDO);
  std::vector<std::string> heard;
  updater_.OnBrowserChanged = [&](rtl::TObject*) { heard.push_back("browser changed"); };
  // Both handlers write to one list, so it records the order of the events as well as their
  // number. SetUp bound the browser before they were attached, so that change is not in it.
  updater_.AfterCommand = [&](rtl::TObject*, rtl::Cardinal Cmd) { heard.push_back("after " + std::to_string(Cmd)); };
  auto& deleteRow = Make<TWebBrowserTableDeleteRow>();
  auto& absolute = Make<TWebBrowserAbsolutePosition>();
  auto& zero = Make<TWebBrowserZeroBorder>();
  Select(Kind::TableCell);
  updater_.UpdateCommands();
  EXPECT_TRUE(deleteRow.Enabled());
  EXPECT_EQ(updater_.CommandState(IDM_UNDO) & OLECMDF_ENABLED, 0u);

  // Running a command refreshes every state: there is now something to undo.
  EXPECT_TRUE(deleteRow.Execute());
  // No UpdateCommands is called here: the refresh comes from Execute itself.
  EXPECT_NE(updater_.CommandState(IDM_UNDO) & OLECMDF_ENABLED, 0u);
  Select(Kind::OneElement);
  EXPECT_TRUE(absolute.Execute());
  // One entry for each successful Execute: deleting the row passes 0 as its command, absolute
  // position passes 2397.
  EXPECT_EQ(heard, (std::vector<std::string>{"after 0", "after 2397"}));

  // Unbinding disables every action and forgets every state.
  updater_.SetBrowser(nullptr);
  EXPECT_FALSE(absolute.Enabled());
  EXPECT_FALSE(zero.Enabled());
  // The whole state is zero, not just the enabled bit.
  EXPECT_EQ(updater_.CommandState(IDM_UNDO), 0u);
  EXPECT_EQ(heard.back(), "browser changed");
  {
    // Declared in an inner block so that it is destroyed while the updater is still bound to it.
    TWebBrowserEx other(nullptr);
    other.LoadFromString(kActionsPage);
    updater_.SetBrowser(&other);
    // SetBrowser refreshes the actions by itself, so the one disabled by unbinding is enabled
    // again at once.
    EXPECT_TRUE(zero.Enabled());
  }
  // A browser freed while bound leaves the updater without one.
  EXPECT_EQ(updater_.Browser(), nullptr);
  EXPECT_FALSE(zero.Enabled());
  EXPECT_EQ(heard.back(), "browser changed");
  // An action freed before its updater leaves it, and an updater freed
  // before its actions leaves them without one (ASan holds the rest).
  actions_.clear();
  // Walks whatever actions are still registered, so a pointer left behind by a freed one would be
  // used here. The references deleteRow, absolute and zero are dead from this point on.
  updater_.UpdateCommands();
  // Made without Make, which would bind it to the fixture's updater: this action needs one that is
  // destroyed before it.
  auto outliving = std::make_unique<TWebBrowserZeroBorder>(nullptr);
  {
    TWebBrowserCommandUpdater shortLived(nullptr);
    outliving->SetCommandUpdater(&shortLived);
  }
  EXPECT_EQ(outliving->CommandUpdater(), nullptr);
  // Without an updater there is no browser to act on, so Execute returns false.
  EXPECT_FALSE(outliving->Execute());
}

TEST_F(EditActionsTest, InsertTagTellsOfTheNewElementWithinItsUndoUnit) {
  auto& div = Make<TWebBrowserInsertTag>(u"DIV");
  // The hint carries the tag in lower case, although it was given as "DIV".
  EXPECT_EQ(div.Hint(), u"插入 div 标签");
  std::size_t undoOpen = 0;
  // Called after the element is made but before the undo unit is closed. The id set here therefore
  // belongs to the same unit, and the count read here is still 0.
  div.OnElementCreated = [&](rtl::TObject*, Element* E) {
    EXPECT_TRUE(E->IsTag(u"div"));
    E->setAttribute(u"id", u"new");
    undoOpen = Doc().UndoCount();
  };
  Select(Kind::None);
  ASSERT_TRUE(div.Execute());
  // The caret at offset 1 splits "abc" around the new element. The expected text is 30 characters
  // long, so only the paragraph is compared.
  EXPECT_EQ(BodyHtml().substr(0, 30), "<p>a<div id=\"new\"></div>bc</p>");
  EXPECT_EQ(undoOpen, 0u);
  // A single Undo takes back both the insertion and the handler's id.
  ASSERT_TRUE(browser_.Undo());
  EXPECT_EQ(BodyHtml().substr(0, 10), "<p>abc</p>");
}

TEST_F(EditActionsTest, FormatActionsCarryTheirCaptionsAndShortcuts) {
  struct Case {
    TWebBrowserAction* action;
    const char16_t* caption;
    const char16_t* hint;
    // Empty for an action that has no shortcut.
    const char16_t* shortcut;
  };
  const Case cases[] = {
      {&Make<TWebBrowserBold>(), u"粗体", u"粗体", u"Ctrl+B"},
      {&Make<TWebBrowserItalic>(), u"斜体", u"斜体", u"Ctrl+I"},
      {&Make<TWebBrowserUnderLine>(), u"下划线", u"下划线", u"Ctrl+U"},
      {&Make<TWebBrowserUnorderedList>(), u"项目符号列表", u"未排序列表", u""},
      {&Make<TWebBrowserCreateURL>(), u"插入超链接...", u"创建链接", u""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.action->Caption(), c.caption);
    EXPECT_EQ(c.action->Hint(), c.hint);
    // Compares the readable form of the key code, so a failure shows a name such as Ctrl+B instead
    // of a number.
    EXPECT_EQ(pantil::ShortCutToText(c.action->ShortCut()), c.shortcut);
  }
}

// No Select is needed, since this action does not depend on the selection. Each Execute reverses
// the switch: on after the first, off after the second.
TEST_F(EditActionsTest, ZeroBorderFlipsItsOwnSwitchAndTellsTheBrowser) {
  auto& zero = Make<TWebBrowserZeroBorder>();
  EXPECT_EQ(zero.Caption(), u"显示边框");
  EXPECT_TRUE(zero.Execute());
  EXPECT_TRUE(zero.Checked());
  // Asks the browser directly, not the updater, which shows that the switch reached the browser
  // and was not merely kept in the action.
  EXPECT_NE(browser_.CommandState(IDM_SHOWZEROBORDERATDESIGNTIME) & OLECMDF_LATCHED, 0u);
  EXPECT_TRUE(zero.Execute());
  EXPECT_FALSE(zero.Checked());
  EXPECT_EQ(browser_.CommandState(IDM_SHOWZEROBORDERATDESIGNTIME) & OLECMDF_LATCHED, 0u);
}

}  // namespace
}  // namespace browser
