// What the browser tells of the selection: the selection-change and
// command-state events as the user's moves and edits raise them, the
// current element and its type, and the command updater that follows them.
#include <gtest/gtest.h>

#include "platform/browser/elements.h"
#include "platform/browser/formatactions.h"
#include "platform/browser/selection.h"
#include "platform/browser/serialize.h"

namespace browser {
namespace {

constexpr char16_t kEventsPage[] =
    u"<p>a<b>bc</b>d</p><table><tbody><tr><td>x</td></tr></tbody></table>"
    u"<img style=\"position: absolute\"><img style=\"position: absolute\">";

class SelectionEventsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    browser_.OnSelectionChange = [this](rtl::TObject*) { heard_.push_back("selection"); };
    browser_.OnCommandStateChange = [this](rtl::TObject*, rtl::Integer Command, bool Enable) {
      EXPECT_EQ(Command, CSC_UPDATECOMMANDS);
      EXPECT_TRUE(Enable);
      heard_.push_back("commands");
    };
    browser_.LoadFromString(kEventsPage);
  }
  Document& Doc() { return *browser_.GetActiveDocument(); }
  Element& InBody(std::size_t I) { return *Doc().Body()->Child(I)->AsElement(); }
  Node& ParagraphText(std::size_t I) { return *InBody(0).Child(I); }
  Node& CellText() { return *Doc().getElementsByTagName(u"td").front()->Child(0); }
  void SelectText(Node& From, std::size_t FromOffset, Node& To, std::size_t ToOffset) {
    MarkupPointer start(Doc());
    MarkupPointer end(Doc());
    start.MoveTo(From, FromOffset);
    end.MoveTo(To, ToOffset);
    Doc().Selection().SetSelectionType(SelectionType::Text, nullptr);
    Doc().Selection().AddSegment(start, end);
  }
  void SelectObjects(std::initializer_list<std::size_t> Children) {
    auto range = HTMLControlRange::Create(*Doc().Body());
    for (std::size_t i : Children) range->add(InBody(i));
    range->select();
  }
  std::vector<std::string> Heard() { return std::exchange(heard_, {}); }

  TWebBrowserEx browser_{nullptr};
  std::vector<std::string> heard_;
};

TEST_F(SelectionEventsTest, MovesAndEditsTellOfTheSelectionOnceEach) {
  // Reading the page places the caret without a word.
  EXPECT_TRUE(Heard().empty());
  const std::vector<std::string> once{"selection", "commands"};
  Doc().Caret().MoveTo(ParagraphText(0), 1);
  EXPECT_EQ(Heard(), once);
  // A caret put where it stands is no move.
  Doc().Caret().MoveTo(ParagraphText(0), 1);
  EXPECT_TRUE(Heard().empty());
  EXPECT_TRUE(Doc().Caret().MoveUnit(MoveUnitAction::PrevChar));
  EXPECT_EQ(Heard(), once);

  SelectObjects({2});
  EXPECT_EQ(Heard(), once);
  // A new selection empties the old one and adds its segment: each tells.
  SelectText(ParagraphText(0), 0, ParagraphText(2), 1);
  EXPECT_EQ(Heard(), (std::vector<std::string>{"selection", "commands", "selection", "commands"}));

  // An edit that moves the caret and changes the page tells of each once,
  // when its undo unit closes.
  browser_.CommandTarget().Exec(IDM_DELETE);
  EXPECT_EQ(Heard(), (std::vector<std::string>{"commands", "selection", "commands"}));
  // A switch changes a command's state and nothing else.
  browser_.CommandTarget().Exec(IDM_OVERWRITE);
  EXPECT_EQ(Heard(), std::vector<std::string>{"commands"});
  // A selected object taken out of the page leaves the selection.
  SelectObjects({2});
  Heard();
  Doc().RemoveNode(InBody(2));
  EXPECT_EQ(Heard(), (std::vector<std::string>{"commands", "selection", "commands"}));
  EXPECT_TRUE(Doc().SelectedControls().empty());

  // An undo that takes the caret's element away tells of it once it is
  // done, not halfway.
  MarkupServices& services = browser_.GetMarkupServices();
  Element* span = services.CreateElement(services.GetTagIDForName(u"span"), u"");
  MarkupPointer at(Doc());
  at.MoveTo(InBody(0), 0);
  services.InsertElement(*span, at, at);
  Doc().Caret().MoveTo(*span, 0);
  std::size_t redoWhenTold = 0;
  browser_.OnSelectionChange = [&](rtl::TObject*) { redoWhenTold = Doc().RedoCount(); };
  ASSERT_TRUE(browser_.Undo());
  EXPECT_EQ(redoWhenTold, 1u);
}

TEST_F(SelectionEventsTest, TheCurrentElementIsWhereTheSelectionIs) {
  struct Case {
    const char* name;
    std::function<void()> select;
    TCurrentElementType type;
    std::function<Element*()> element;
  };
  const Case cases[] = {
      {"caret in text", [&] { Doc().Caret().MoveTo(ParagraphText(0), 1); }, cetCaret, [&] { return &InBody(0); }},
      {"caret in bold text", [&] { Doc().Caret().MoveTo(*ParagraphText(1).Child(0), 1); }, cetCaret,
       [&] { return ParagraphText(1).AsElement(); }},
      {"text within the bold", [&] { SelectText(*ParagraphText(1).Child(0), 0, *ParagraphText(1).Child(0), 1); },
       cetText, [&] { return ParagraphText(1).AsElement(); }},
      {"text across the bold", [&] { SelectText(ParagraphText(0), 0, *ParagraphText(1).Child(0), 1); }, cetText,
       [&] { return &InBody(0); }},
      {"one object", [&] { SelectObjects({2}); }, cetControl, [&] { return &InBody(2); }},
      {"several objects",
       [&] {
         SelectObjects({3, 2});
       },
       cetControls, [&] { return &InBody(3); }},
      {"caret in a cell",
       [&] {
         Doc().Selection().Empty();
         Doc().Caret().MoveTo(CellText(), 0);
       },
       cetCaret, [&] { return CellText().Parent()->AsElement(); }},
  };
  for (const Case& c : cases) {
    c.select();
    EXPECT_EQ(browser_.CurrentElementType(), c.type) << c.name;
    EXPECT_EQ(browser_.CurrentElement(), c.element()) << c.name;
  }
  TWebBrowserEx empty(nullptr);
  EXPECT_EQ(empty.CurrentElementType(), cetNone);
  EXPECT_EQ(empty.CurrentElement(), nullptr);
}

TEST_F(SelectionEventsTest, TheUpdaterFollowsTheBrowsersChanges) {
  TWebBrowserCommandUpdater updater(nullptr);
  TWebBrowserBold bold(nullptr);
  TWebBrowserTableDeleteRow deleteRow(nullptr);
  bold.SetCommandUpdater(&updater);
  deleteRow.SetCommandUpdater(&updater);
  updater.RegisterCommand(IDM_UNDO);
  // The frame's own handler reads states the updater has already brought
  // up to date.
  bool boldWhenTold = false;
  browser_.OnCommandStateChange = [&](rtl::TObject*, rtl::Integer, bool) { boldWhenTold = bold.Enabled(); };
  updater.SetBrowser(&browser_);

  Doc().Caret().MoveTo(CellText(), 0);
  EXPECT_TRUE(deleteRow.Enabled());
  EXPECT_TRUE(boldWhenTold);
  SelectObjects({2});
  EXPECT_FALSE(deleteRow.Enabled());
  EXPECT_FALSE(bold.Enabled());
  EXPECT_EQ(updater.CommandState(IDM_UNDO) & OLECMDF_ENABLED, 0u);
  browser_.CommandTarget().Exec(IDM_DELETE);
  EXPECT_NE(updater.CommandState(IDM_UNDO) & OLECMDF_ENABLED, 0u);
  // Unbound, it hears the browser no more; nor when freed while bound (a
  // stale listener would be a use after free here).
  updater.SetBrowser(nullptr);
  Doc().Selection().Empty();
  Doc().Caret().MoveTo(CellText(), 0);
  EXPECT_FALSE(deleteRow.Enabled());
  {
    TWebBrowserCommandUpdater shortLived(nullptr);
    shortLived.SetBrowser(&browser_);
  }
  Doc().Caret().MoveTo(ParagraphText(0), 0);
  EXPECT_FALSE(deleteRow.Enabled());
}

}  // namespace
}  // namespace browser
