// The browser's editing commands: their state in each kind of selection,
// and what running them does to the page and the clipboard.
#include <gtest/gtest.h>

#include <functional>

#include "platform/browser/elements.h"
#include "platform/browser/selection.h"
#include "platform/browser/serialize.h"
#include "platform/browser/style.h"
#include "platform/browser/textrange.h"
#include "platform/browser/webbrowser.h"
#include "platform/pantil/clipbrd.h"
#include "platform/rtl/utf8.h"

namespace browser {
namespace {

// The states are compared as whole masks: known but not to be run now, ready to run, and ready
// with its setting switched on.
constexpr Cardinal kSup = OLECMDF_SUPPORTED;
constexpr Cardinal kOn = OLECMDF_SUPPORTED | OLECMDF_ENABLED;
constexpr Cardinal kLatched = OLECMDF_SUPPORTED | OLECMDF_ENABLED | OLECMDF_LATCHED;

// Drives the commands of one browser. The clipboard is shared by the whole process, so it is
// emptied before and after each test; otherwise a text left by one test would enable Paste in the
// next.
class CommandTargetTest : public ::testing::Test {
 protected:
  void SetUp() override { pantil::Clipboard().Clear(); }
  void TearDown() override { pantil::Clipboard().Clear(); }
  void Load(StringView Html) { browser_.LoadFromString(Html); }
  Document& Doc() { return *browser_.GetActiveDocument(); }
  Element& InBody(std::size_t I) { return *Doc().Body()->Child(I)->AsElement(); }
  std::string BodyHtml() { return rtl::StringToUtf8(InnerHTML(*Doc().Body())); }
  OleCommandTarget& Commands() { return browser_.CommandTarget(); }
  // From and To are character offsets in Text, To not included. Equal offsets make an empty
  // selection, which the tests use to place the caret.
  void SelectChars(Node& Text, std::size_t From, std::size_t To) {
    auto start = browser_.GetMarkupServices().CreateMarkupPointer();
    auto end = browser_.GetMarkupServices().CreateMarkupPointer();
    start->MoveTo(Text, From);
    end->MoveTo(Text, To);
    Doc().Selection().SetSelectionType(SelectionType::Text, nullptr);
    Doc().Selection().AddSegment(*start, *end);
  }
  void SelectObjects(std::vector<Element*> Elements) {
    auto range = HTMLControlRange::Create(*Doc().Body());
    for (Element* e : Elements) range->add(*e);
    range->select();
  }

  TWebBrowserEx browser_{nullptr};
};

TEST_F(CommandTargetTest, EachCommandsStateFollowsTheSelectionHistoryAndClipboard) {
  // The order here is the order of the columns in each row of states below.
  const Cardinal ids[] = {IDM_UNDO,      IDM_REDO,     IDM_COPY,
                          IDM_CUT,       IDM_DELETE,   IDM_PASTE,
                          IDM_SELECTALL, IDM_FONTNAME, IDM_ABSOLUTE_POSITION,
                          IDM_OVERWRITE};
  struct Case {
    const char* situation;
    std::function<void()> make;
    Cardinal states[std::size(ids)];
  };
  // The cases build on one another: page, selection, clipboard and undo history carry over from
  // row to row, so a row cannot be moved or dropped alone. The "c" put on the clipboard in the
  // third row, for one, keeps Paste enabled to the end, even after a new page is loaded.
  const Case cases[] = {
      {"no page", [] {}, {kSup, kSup, kSup, kSup, kSup, kSup, kSup, kSup, kSup, kSup}},
      {"caret",
       [&] { Load(u"<p>abc</p><img src=a.gif style=\"position: absolute\"><img src=b.gif>"); },
       {kSup, kSup, kSup, kSup, kSup, kSup, kOn, kOn, kSup, kOn}},
      {"text selected, text on the clipboard",
       [&] {
         // Selects the "b" of "abc", which enables Copy, Cut and Delete; Paste depends on the
         // clipboard alone.
         SelectChars(*InBody(0).Child(0), 1, 2);
         pantil::Clipboard().SetAsText(u"c");
       },
       {kSup, kSup, kOn, kOn, kOn, kOn, kOn, kOn, kSup, kOn}},
      {"an empty text selection",
       [&] { SelectChars(*InBody(0).Child(0), 1, 1); },
       {kSup, kSup, kSup, kSup, kSup, kOn, kOn, kOn, kSup, kOn}},
      {"absolute object selected",
       [&] { SelectObjects({&InBody(1)}); },
       {kSup, kSup, kOn, kOn, kOn, kOn, kOn, kOn, kLatched, kOn}},
      {"absolute and flow objects selected",
       [&] {
         // Absolute positioning is latched only when every selected object has it; one object in
         // the flow leaves it merely enabled.
         SelectObjects({&InBody(1), &InBody(2)});
       },
       {kSup, kSup, kOn, kOn, kOn, kOn, kOn, kOn, kOn, kOn}},
      {"an edit made",
       [&] { InBody(0).setAttribute(u"id", u"x"); },
       {kOn, kSup, kOn, kOn, kOn, kOn, kOn, kOn, kOn, kOn}},
      {"the edit undone, overwrite on",
       [&] {
         // Undo empties its own side of the history and fills the other, so Undo and Redo swap
         // states. Overwrite is given a value here, while the next row runs it without one, which
         // flips it.
         Commands().Exec(IDM_UNDO);
         Commands().Exec(IDM_OVERWRITE, OLECMDEXECOPT_DONTPROMPTUSER, true);
       },
       {kSup, kOn, kOn, kOn, kOn, kOn, kOn, kOn, kOn, kLatched}},
      {"overwrite flipped",
       [&] { Commands().Exec(IDM_OVERWRITE); },
       {kSup, kOn, kOn, kOn, kOn, kOn, kOn, kOn, kOn, kOn}},
      {"a page loaded anew", [&] { Load(u"<p>x</p>"); }, {kSup, kSup, kSup, kSup, kSup, kOn, kOn, kOn, kSup, kOn}},
  };
  for (const Case& c : cases) {
    // The situation is made only now, just before its states are read, not when the table is
    // built.
    c.make();
    for (std::size_t i = 0; i < std::size(ids); ++i) {
      EXPECT_EQ(browser_.CommandState(ids[i]), c.states[i]) << c.situation << ", command " << ids[i];
    }
  }
  // An unknown number has no state at all, not even "supported". Running it throws, whereas
  // execCommand answers false for a name it does not carry out.
  EXPECT_EQ(browser_.CommandState(9999), 0u);
  EXPECT_THROW(Commands().Exec(9999), EOleCommandError);
  EXPECT_FALSE(Commands().execCommand(u"bold"));
}

TEST_F(CommandTargetTest, EditingCommandsChangeThePageAndTheClipboard) {
  Load(u"<p>abcd</p><img src=a.gif><img src=b.gif style=\"left: 4px\">");
  Node& text = *InBody(0).Child(0);
  // Offsets 1 to 3 of "abcd" are "bc". Cutting them leaves "ad" with the caret between the
  // letters, so two pastes give "a", "bc", "bc", "d".
  SelectChars(text, 1, 3);
  Commands().Exec(IDM_COPY);
  EXPECT_EQ(rtl::StringToUtf8(pantil::Clipboard().AsText()), "bc");
  Commands().Exec(IDM_CUT);
  EXPECT_EQ(BodyHtml(), "<p>ad</p><img src=\"a.gif\"><img src=\"b.gif\" style=\"left: 4px\">");
  EXPECT_EQ(Doc().Selection().GetSelectionType(), SelectionType::Caret);
  Commands().Exec(IDM_PASTE);
  Commands().Exec(IDM_PASTE);
  EXPECT_EQ(BodyHtml(), "<p>abcbcd</p><img src=\"a.gif\"><img src=\"b.gif\" style=\"left: 4px\">");
  // Paste over a selection replaces it.
  SelectChars(*InBody(0).Child(0), 0, 2);
  // Text that looks like a tag must arrive as characters, hence the references in the expected
  // markup. It takes the place of "ab", the first two characters of "abcbcd".
  pantil::Clipboard().SetAsText(u"<x>");
  ASSERT_TRUE(Commands().execCommand(u"Paste"));
  EXPECT_EQ(BodyHtml(), "<p>&lt;x&gt;cbcd</p><img src=\"a.gif\"><img src=\"b.gif\" style=\"left: 4px\">");

  // Objects: positioned absolutely and back, copied as markup, deleted.
  SelectObjects({&InBody(1), &InBody(2)});
  // The second image keeps its "left" and gets the position behind it. Switched off again, only
  // the position goes, and the first image, which had no style before, ends without the attribute.
  Commands().Exec(IDM_ABSOLUTE_POSITION);
  EXPECT_EQ(browser_.CommandState(IDM_ABSOLUTE_POSITION), kLatched);
  EXPECT_EQ(rtl::StringToUtf8(OuterHTML(InBody(2))), "<img src=\"b.gif\" style=\"left: 4px; position: absolute\">");
  Commands().Exec(IDM_ABSOLUTE_POSITION, OLECMDEXECOPT_DONTPROMPTUSER, false);
  EXPECT_EQ(rtl::StringToUtf8(OuterHTML(InBody(2))), "<img src=\"b.gif\" style=\"left: 4px\">");
  Commands().Exec(IDM_COPY);
  EXPECT_EQ(rtl::StringToUtf8(pantil::Clipboard().AsText()),
            "<img src=\"a.gif\"><img src=\"b.gif\" style=\"left: 4px\">");
  // Reset so that the check after the delete proves that the delete itself marks the page as
  // modified.
  browser_.SetModified(false);
  ASSERT_TRUE(Commands().execCommand(u"delete"));
  EXPECT_EQ(BodyHtml(), "<p>&lt;x&gt;cbcd</p>");
  EXPECT_TRUE(browser_.Modified());
  EXPECT_EQ(Doc().Selection().GetSelectionType(), SelectionType::Caret);

  // A command that is not enabled changes nothing, and is kept like any other.
  const std::size_t kept = Commands().ExecutedCommands().size();
  Commands().Exec(IDM_DELETE);
  EXPECT_EQ(BodyHtml(), "<p>&lt;x&gt;cbcd</p>");
  // The count can grow only while the log holds fewer than kExecutedKept commands; beyond that the
  // oldest make room.
  ASSERT_EQ(Commands().ExecutedCommands().size(), kept + 1);
  EXPECT_EQ(Commands().ExecutedCommands().back().CmdID, IDM_DELETE);

  Commands().Exec(IDM_SELECTALL);
  // The range gives characters, not markup, so the "<" is read back unescaped.
  EXPECT_EQ(rtl::StringToUtf8(HTMLTxtRange::FromSelection(Doc())->text()), "<x>cbcd");
  // One undo brings both images back: deleting them was a single step, and neither the Delete that
  // did nothing nor Select All added another.
  Commands().Exec(IDM_UNDO);
  EXPECT_EQ(BodyHtml(), "<p>&lt;x&gt;cbcd</p><img src=\"a.gif\"><img src=\"b.gif\" style=\"left: 4px\">");
  Commands().Exec(IDM_REDO);
  EXPECT_EQ(BodyHtml(), "<p>&lt;x&gt;cbcd</p>");
}

TEST_F(CommandTargetTest, PastedLinesArriveApartAndTheCaretFollowsThem) {
  Load(u"<p>ab</p>");
  SelectChars(*InBody(0).Child(0), 1, 1);
  // "\r\n" is one line break, but "\n\r" is two, which gives the empty line between "2" and "3".
  pantil::Clipboard().SetAsText(u"1\r\n2\n\r3");
  Commands().Exec(IDM_PASTE);
  // The mark shows where the caret went: it must land behind the "3", not before the "1".
  pantil::Clipboard().SetAsText(u"|");
  Commands().Exec(IDM_PASTE);
  EXPECT_EQ(BodyHtml(), "<p>a1<br>2<br><br>3|b</p>");
  // Each paste is one step back, although the first put in several texts and line breaks.
  ASSERT_TRUE(browser_.Undo());
  ASSERT_TRUE(browser_.Undo());
  EXPECT_EQ(BodyHtml(), "<p>ab</p>");
}

TEST_F(CommandTargetTest, FontAndBlockFormatAreThoseAtTheCaret) {
  struct Case {
    const char16_t* page;
    const char* block;
    const char* font;
    int size;
  };
  // Without a font in the markup the answers are "Times New Roman" and 3. A relative size counts
  // from that 3, so "+2" gives 5; a size of 9 is read as 7, and an empty face counts as none. A
  // font-family in a style is heeded as well as a face attribute.
  const Case cases[] = {
      {u"<p>x</p>", "Paragraph", "Times New Roman", 3},
      {u"<h2><font face=Arial size=5>x</font></h2>", "Heading 2", "Arial", 5},
      {u"<ul><li><span style=\"font-family: Courier\">x</span></li></ul>", "Bulleted List", "Courier", 3},
      {u"<div><font size=+2>x</font></div>", "Normal", "Times New Roman", 5},
      {u"<pre><font size=9 face=''>x</font></pre>", "Formatted", "Times New Roman", 7},
  };
  for (const Case& c : cases) {
    Load(c.page);
    // Follows the first children down to a text, so each page above must have one at the end of
    // that path.
    Node* n = Doc().Body();
    while (n->Kind() != NodeKind::Text) n = n->Child(0);
    auto at = browser_.GetMarkupServices().CreateMarkupPointer();
    at->MoveTo(*n, 1);
    browser_.GetCaret().MoveCaretToMarkupPointer(*at);
    // Run without a value, these commands only report what holds at the caret.
    EXPECT_EQ(rtl::StringToUtf8(Commands().Exec(IDM_BLOCKFMT).AsString()), c.block);
    EXPECT_EQ(rtl::StringToUtf8(Commands().Exec(IDM_FONTNAME).AsString()), c.font);
    EXPECT_EQ(Commands().Exec(IDM_FONTSIZE).AsInt64(), c.size);
  }
  const auto formats = Commands().Exec(IDM_GETBLOCKFMTS).AsArray();
  ASSERT_GE(formats.size(), 10u);
  EXPECT_EQ(formats[0].AsString(), u"Normal");
  EXPECT_NE(std::find(formats.begin(), formats.end(), rtl::Variant(u"Heading 2")), formats.end());
  // Setting one changes the font that holds the word at the caret.
  Commands().Exec(IDM_FONTNAME, OLECMDEXECOPT_DONTPROMPTUSER, u"Arial");
  EXPECT_EQ(Commands().ExecutedCommands().back().In, rtl::Variant(u"Arial"));
  // The page is still that of the last case. The existing font element takes the new face, and its
  // size stays 9 as written, since the limit of 7 applies only to what is reported.
  EXPECT_EQ(BodyHtml(), "<pre><font size=\"9\" face=\"Arial\">x</font></pre>");
}

}  // namespace
}  // namespace browser
