// A text the browser gives back is spelled as the page wrote it where the
// two agree, and the caret moves with the text before it.
#include <gtest/gtest.h>

#include "html/designer/markup/htmlwriterreferences.h"

namespace markdesk {
namespace {

TEST(SpellAsWritten, TheCaretMovesWithTheTextBeforeIt) {
  struct TCase {
    const char* name;
    std::string written, saved;
    std::size_t caret;
    std::string spelled;
    std::size_t caretAfter;
  };
  // "\xE4\xB8\xAD" is U+4E2D; the user typed "Z" between "x" and "y".
  const TCase cases[] = {
      {"unchanged, caret between references", "a&#32;b", "a b", 2, "a&#32;b", 6},
      {"unchanged, caret at the end", "a&#32;b", "a b", 3, "a&#32;b", 7},
      {"edited, caret after the edit", "&#x4E2D;xy&#169;", "\xE4\xB8\xADxZy\xC2\xA9", 5, "&#x4E2D;xZy&#169;", 10},
      {"edited, caret before the edit", "&#x4E2D;xy&#169;", "\xE4\xB8\xADxZy\xC2\xA9", 3, "&#x4E2D;xZy&#169;", 8},
      {"edited, caret at the start", "&#x4E2D;xy&#169;", "\xE4\xB8\xADxZy\xC2\xA9", 0, "&#x4E2D;xZy&#169;", 0},
      {"edited, caret in the suffix", "&#x4E2D;xy&#169;", "\xE4\xB8\xADxZy\xC2\xA9", 6, "&#x4E2D;xZy&#169;", 11},
      {"no caret", "a&#32;b", "a b", std::string::npos, "a&#32;b", std::string::npos},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.name);
    TReferenceReadings readings;
    std::size_t caret = c.caret;
    EXPECT_EQ(SpellAsWritten(c.written, c.saved, false, readings, caret), c.spelled);
    EXPECT_EQ(caret, c.caretAfter);
  }
}

// Text that follows in the output would lengthen a reference the page
// ended its text with.
TEST(SpellAsWritten, AReferenceWithoutSemicolonEndsTheTextOnlyWhereNoTextFollows) {
  TReferenceReadings readings;
  std::size_t caret = std::string::npos;
  EXPECT_EQ(SpellAsWritten("x&#32", "x ", false, readings, caret), "x&#32");
  EXPECT_EQ(SpellAsWritten("x&#32", "x ", true, readings, caret), "x ");
  // Named references are read by the reader, each name asked once.
  int asked = 0;
  TReferenceReadings named([&](const std::vector<std::string>& References) {
    asked += static_cast<int>(References.size());
    std::vector<std::u32string> read;
    for (const std::string& r : References)
      read.push_back(r == "&copy;" ? U"\u00A9" : std::u32string(r.begin(), r.end()));
    return read;
  });
  EXPECT_EQ(SpellAsWritten("&copy;&zz;&copy;", "\xC2\xA9&amp;zz;\xC2\xA9", false, named, caret), "&copy;&zz;&copy;");
  EXPECT_EQ(asked, 2);
}

}  // namespace
}  // namespace markdesk
