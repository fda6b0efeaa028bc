// The character references a page's author wrote, through the Design view
// and a save: the browser reads them as characters, the save gives them
// back as written; a page kept in the ANSI code page loses no character.
#include <gtest/gtest.h>

#include "html/designer/htmlreferences.h"
#include "html/designer/htmlviewframe.h"
#include "html/designer/tests/designerroads.h"
#include "html/designer/tests/designertesting.h"
#include "platform/rtl/utf8.h"
#include "testing/pinnedsettings.h"

namespace markdesk {
namespace {

using designertest::ClickInDesign;

std::string PageWith(std::string Page, const std::string& Before, const std::string& After) {
  Page.replace(Page.find(Before), Before.size(), After);
  return Page;
}

std::string SavedAfterTyping(const std::string& Page, rtl::StringView Typed) {
  testing::THostDriver driver({rtl::Utf8ToString(MARKDESK_FILE)});
  testing::TEditorDriver& editor = driver.Open(u"refs.html", Page);
  editor.ShowTab(sDesignViewCaption);
  ClickInDesign(editor, u"f", 0);
  editor.Type(Typed);
  EXPECT_TRUE(editor.Save());
  return driver.FileBytes(u"refs.html");
}

TEST(DesignerReferences, TheAuthorsReferencesComeBackAsWritten) {
  const std::string page =
      "<html>\n<head><title>t</title></head>\n<body>\n"
      "<p id=\"f\">one &#x4E2D; &copy; &eacute;t&eacute; &#160;&#38; &quot;q&quot; 2&gt;1</p>\n"
      "<p title=\"&reg; 2004 &lt;x&gt;\">two</p>\n</body>\n</html>\n";
  EXPECT_EQ(SavedAfterTyping(page, u"the "), PageWith(page, ">one", ">the one"));
}

// Opens Page as refs.html, types Typed in the Design view before the
// character Offset of the element Id's text and saves: the saved file.
std::string TypeAndSave(testing::THostDriver& Driver, testing::TEditorDriver& Editor, rtl::StringView Id,
                        std::size_t Offset, rtl::StringView Typed) {
  ClickInDesign(Editor, Id, Offset);
  Editor.Type(Typed);
  EXPECT_TRUE(Editor.Save());
  return Driver.FileBytes(u"refs.html");
}

// The references the author wrote in a text (without ";" too, and those
// that read as two characters, in a title, a textarea and a value too) stay
// as written through an edit elsewhere and an edit in that text: only what
// the user typed changes, at each save, and so after the package came back.
TEST(DesignerReferences, ReferencesOutsideTheEditStayAsWritten) {
  const String package = rtl::Utf8ToString(MARKDESK_FILE);
  const std::string page =
      "<html>\n<head><title>t&nvlt;&copy;</title></head>\n<body>\n<p id=\"e\">edit</p>\n"
      "<textarea title=\"&bne;\">&NotEqualTilde;</textarea>\n"
      "<p id=\"r\">a&#32;b&#x4E2D;c &copy 2004&#0032;&amp x&#20013;&NotEqualTilde;z&nvlt;</p>\n</body>\n</html>\n";
  testing::THostDriver driver({package});
  std::string expected = page;
  {
    testing::TEditorDriver& editor = driver.Open(u"refs.html", page);
    editor.ShowTab(sDesignViewCaption);
    expected = PageWith(expected, ">edit", ">Xedit");
    EXPECT_EQ(TypeAndSave(driver, editor, u"e", 0, u"X"), expected);
    // Before the blank after "c": in the middle of the text.
    expected = PageWith(expected, "c &copy", "cY &copy");
    EXPECT_EQ(TypeAndSave(driver, editor, u"r", 5, u"Y"), expected);
    EXPECT_TRUE(editor.Close());
  }
  driver.UnloadPackage(package);
  driver.LoadPackage(package);
  testing::TEditorDriver& editor = driver.Open(u"refs.html", driver.FileBytes(u"refs.html"));
  editor.ShowTab(sDesignViewCaption);
  expected = PageWith(expected, ">Xedit", ">ZXedit");
  EXPECT_EQ(TypeAndSave(driver, editor, u"e", 0, u"Z"), expected);
  EXPECT_EQ(TypeAndSave(driver, editor, u"r", 0, u"W"), PageWith(expected, ">a&#32;", ">Wa&#32;"));
}

// Where the author wrote a character, it stays a character, though the
// browser writes it as a reference or the page spells it so elsewhere.
TEST(DesignerReferences, TheAuthorsCharactersComeBackAsWritten) {
  const std::string page =
      "<html>\n<head><title>t</title></head>\n<body>\n"
      "<p id=\"f\">one</p>\n<p><a href=\"a?x=1&y=2\" title='\"q\"'>2 > 1</a> &quot;q&quot; \"r\" a&#95;b c_d</p>\n"
      "</body>\n</html>\n";
  const std::string once = SavedAfterTyping(page, u"the ");
  EXPECT_EQ(once, PageWith(page, ">one", ">the one"));
  EXPECT_EQ(SavedAfterTyping(once, u"so "), PageWith(page, ">one", ">so the one"));
}

// A character the code page cannot hold, typed in the Design view, is saved
// as a reference; the author's references stay as they are.
TEST(DesignerReferences, APageInTheANSICodePageKeepsEveryCharacter) {
  const testing::PinnedSettings westernCodePages;
  const std::string page =
      "<html>\n<head><title>t</title></head>\n<body>\n<p id=\"f\">Caf\xE9 &#x4E2D;</p>\n</body>\n</html>\n";
  EXPECT_EQ(SavedAfterTyping(page, u"世 "), PageWith(page, ">Caf", ">&#x4E16; Caf"));
}

// Where references mean characters, and the caret's place moved with the
// text before it.
TEST(DesignerReferences, OnlyTextAndValuesAreSpelledAndTheCaretMovesAlong) {
  const testing::PinnedSettings westernCodePages;
  struct TCase {
    const char* what;
    std::string page;  // as the file holds it
    std::string saved;
    Integer caret;
    std::string spelled;
    Integer caretAfter;
  };
  // The caret stands before "x", and before "&amp;".
  const TCase cases[] = {
      {"text and values, the caret after them", "<p title=\"&copy;\">&copy; x</p>",
       "<p title=\"\xC2\xA9\">\xC2\xA9 x</p>", 17, "<p title=\"&copy;\">&copy; x</p>", 25},
      {"script, style, comments and server blocks as they are", "<p>&copy;</p>",
       "<script>a='\xC2\xA9'</script><style>\xC2\xA9</style><!-- \xC2\xA9 --><% \xC2\xA9 %>"
       "<a title=\"<%= \xC2\xA9 %>\">\xC2\xA9</a>",
       -1,
       "<script>a='\xC2\xA9'</script><style>\xC2\xA9</style><!-- \xC2\xA9 --><% \xC2\xA9 %>"
       "<a title=\"<%= \xC2\xA9 %>\">&copy;</a>",
       -1},
      {"references to letters, digits and white space stay", "<p>&#65;&#32;&#x41;</p>", "<p>A A</p>", 3,
       "<p>&#65;&#32;&#x41;</p>", 3},
      // "&nvlt;" reads as "<" U+20D2: the user typed "y" after the second.
      {"references of two characters, the caret after them", "<title>&nvlt;&nvlt;&notit;</title>",
       "<title>&lt;\xE2\x83\x92&lt;\xE2\x83\x92y\xC2\xACit;</title>", 22, "<title>&nvlt;&nvlt;y&notit;</title>", 20},
      // The user changed a character such a reference reads as: it goes
      // as the save spells it, whole.
      {"a reference read on into letters, its end changed", "<title>&notit;</title>", "<title>\xC2\xACiX;</title>", -1,
       "<title>\xC2\xACiX;</title>", -1},
      {"a reference of two characters, its first one taken", "<title>&nvlt;</title>", "<title>\xE2\x83\x92</title>", -1,
       "<title>\xE2\x83\x92</title>", -1},
      // Beside what the user typed, the page's habits: its first
      // spelling of a character, letters, digits and white space aside.
      {"typed text between text that agrees", "<p>&quot;a&quot; \" &#65; x&amp;y</p>",
       "<p>\"a\" \" \"A\" A x&amp;y</p>", -1, "<p>&quot;a&quot; \" &quot;A&quot; &#65; x&amp;y</p>", -1},
      {"a page holding more than the part saved", "\n<p>&copy;</p>\n<p>\"a\" &quot;</p>",
       "<p>\xC2\xA9</p>\n<p>&quot;a&quot; &quot;</p>", -1, "<p>&copy;</p>\n<p>\"a\" &quot;</p>", -1},
      // The saved page's end agrees with the page's last paragraph, which
      // its start took already: only one paragraph is the page's.
      {"a paragraph repeated", "<p>&#65;</p><p>&#65;</p>", "<p>A</p><p>A</p><p>A</p>", -1,
       "<p>&#65;</p><p>&#65;</p><p>A</p>", -1},
      // The saved page is the page's bytes but where the user edited it:
      // what it shares with the page reads as there, what lies between as
      // it reads on its own.
      {"the part of a page after its document type, a word typed",
       "<!DOCTYPE html>\n<html><body><p>&copy; a</p><script>s=\"&copy;\"</script><p>&copy; b</p></body></html>\n",
       "<html><body><p>&copy; a</p><script>s=\"&copy;\"</script><p>typed \xC2\xA9 b</p></body></html>", 66,
       "<html><body><p>&copy; a</p><script>s=\"&copy;\"</script><p>typed &copy; b</p></body></html>", 70},
      {"an edit that makes a comment of what follows it", "<p>&copy; a</p><p>&copy; b</p><p>&copy; c</p>",
       "<p>&copy; a</p><!--<p>\xC2\xA9 b</p>--><p>\xC2\xA9 c</p>", -1,
       "<p>&copy; a</p><!--<p>\xC2\xA9 b</p>--><p>&copy; c</p>", -1},
      {"an edit in a script", "<script>var a=\"&copy;\";</script><p>&copy; x</p>",
       "<script>var a=\"&copy;\";var b=\"\xC2\xA9\";</script><p>\xC2\xA9 x</p>", -1,
       "<script>var a=\"&copy;\";var b=\"\xC2\xA9\";</script><p>&copy; x</p>", -1},
      // After the edit the saved page ends as the page does only from its
      // end on: what lies before reads as it does in the saved page.
      {"an end tag in the edit where the page has one", "<p>&copy;</p><b>x</b><p>&copy; &copy;</p>",
       "<p>&copy;</p><b>y</b><!--\xC2\xA9 \xC2\xA9 XXX--></p>", -1,
       "<p>&copy;</p><b>y</b><!--\xC2\xA9 \xC2\xA9 XXX--></p>", -1},
      {"a page in the ANSI code page", "<p>\xE9 \xA9</p>", "<p>\xC3\xA9 \xE4\xB8\x96 &amp; \xF0\x9F\x98\x80</p>", 10,
       "<p>\xC3\xA9 &#x4E16; &amp; &#x1F600;</p>", 15},
  };
  designertest::TDesignerHost host;
  Integer n = 0;
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.what);
    const hostkit::TDocModule& doc = host.Open(rtl::Format(u"spelled%d.html", {n++}), c.page);
    Integer caret = c.caret;
    EXPECT_EQ(SpellCharacterReferences(doc.FileName(), c.saved, caret), c.spelled);
    EXPECT_EQ(caret, c.caretAfter);
  }
}

}  // namespace
}  // namespace markdesk
