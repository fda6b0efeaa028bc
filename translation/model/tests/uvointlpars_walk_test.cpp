// Walking a text with NextToken against the same walk made of the searches a
// step consists of: skip the current token, find where the next one begins,
// and read the token there by a skip of its own between a saved and a
// restored state. Both walks must agree after every step on position, token,
// line, flags and comment, in both languages and plain text, with the
// switches that open literals, comments and directives, with double-byte
// characters, unterminated strings, and changes made between two steps.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <iterator>
#include <optional>
#include <random>
#include <string>

#include "testing/pinnedsettings.h"
#include "translation/model/uvointlpars.h"

namespace uvobase {
namespace {

// AnsiChar may be signed; without the cast, double-byte characters such as \x81 would be negative
// and count as blanks. The terminating NUL does count as one.
bool IsWalkBlank(AnsiChar c) {
  return static_cast<unsigned char>(c) <= ' ';
}

// One step of NextToken composed of the searches it is made of.
PAnsiChar ComposedStep(TIntlParser& P, bool InQuotes, bool InComment, bool InDirective) {
  // Before the first token has been read, or when the position is on a blank, there is nothing to
  // skip and the search starts right at the position.
  if (P.TokenLoc() && !IsWalkBlank(*P.TokenLoc()) && !P.CurrToken().empty()) {
    P.SkipToken(InQuotes, InComment, InDirective);
    // The skip may end inside a literal, comment or directive, so the search that follows has to
    // continue with the flags it ended with, not with those of the caller.
    InQuotes = P.IsInQuotes();
    InComment = P.IsInComment();
    InDirective = P.IsInDirective();
  }
  const PAnsiChar at = P.FindToken({}, P.TokenLoc(), InQuotes, InComment, InDirective, esaNextToken);
  if (!at) return nullptr;
  // Kept now, because the check below overwrites the current token.
  const AnsiString read = P.CurrToken();
  // The reading skip moves the position and may change line and flags; saving here and restoring
  // after it leaves only the token text as its result.
  P.SaveState(false);
  // The first character alone tells the skip what kind of token to pass.
  P.SetCurrToken(AnsiString(1, *at));
  const PAnsiChar after = P.FindToken({}, at, false, false, false, esaSkipToken);
  // The token reaches from its start to where the skip stopped: in "def;ghi" it starts at d, stops
  // at the semicolon and gives "def". If the skip finds no stop, the token runs to the terminating
  // NUL.
  const AnsiString token(at, after ? after : at + std::strlen(at));
  P.RestoreState(-1);
  EXPECT_EQ(read, token) << "the token read where it begins";
  // The next step skips the current token, so the one just read has to be set again after the
  // restore.
  P.SetCurrToken(token);
  return at;
}

PAnsiChar ComposedNextToken(TIntlParser& P, Integer NumToAdvance, bool InQuotes, bool InComment, bool InDirective) {
  if (!P.TokenLoc()) return nullptr;
  PAnsiChar result = nullptr;
  // The result is that of the last step, even if an earlier one found nothing; a count of zero
  // gives null.
  for (Integer n = 0; n < NumToAdvance; ++n) result = ComposedStep(P, InQuotes, InComment, InDirective);
  return result;
}

// The two parsers hold their texts in separate buffers, so only offsets can be compared, with -1
// standing for null.
Integer WalkOffset(const TIntlParser& P, const AnsiChar* At) {
  return At ? static_cast<Integer>(At - P.MemStart()) : -1;
}

// Uses EXPECT throughout, so one differing step reports each differing value and not just the
// first.
void ExpectSameState(const TIntlParser& A, const TIntlParser& B) {
  EXPECT_EQ(WalkOffset(A, A.TokenLoc()), WalkOffset(B, B.TokenLoc()));
  EXPECT_EQ(A.CurrToken(), B.CurrToken());
  EXPECT_EQ(A.TokenLineNum(), B.TokenLineNum());
  EXPECT_EQ(WalkOffset(A, A.PTokenLine()), WalkOffset(B, B.PTokenLine()));
  EXPECT_EQ(A.IsInQuotes(), B.IsInQuotes());
  EXPECT_EQ(A.IsInComment(), B.IsInComment());
  EXPECT_EQ(A.IsInDirective(), B.IsInDirective());
  EXPECT_EQ(A.CurrComment(), B.CurrComment());
  EXPECT_EQ(A.QuoteCharType, B.QuoteCharType);
  EXPECT_EQ(A.TokenIndex(), B.TokenIndex());
  EXPECT_EQ(A.ArrayIndex(), B.ArrayIndex());
  EXPECT_EQ(A.IsSourceCode(), B.IsSourceCode());
}

// Runs Step and tells whether it raised an unterminated-string error.
template <typename F>
std::optional<PAnsiChar> StepOrQuoteError(F Step) {
  try {
    return Step();
  } catch (const EQuoteError&) {
    return std::nullopt;
  }
}

// Packs in a comment over two lines, a doubled apostrophe, a format pair inside a string, and
// comments that touch with no blank between them.
constexpr const char* kPascalUnit =
    "unit U;\r\n{ a comment\r\n  over lines } interface\r\n(* another\r\n*) const S = 'it''s %d'; // tail\r\n"
    "var X: Integer; {x}{y}(*z*)//w\r\nbegin Caption:=Format('%s',[X])+'a'#13'b'; end.\r\n";
// Packs in a continued directive with a comment inside it, escaped quotes in strings and character
// literals, and an escape outside a literal.
constexpr const char* kCppUnit =
    "#define A(x) \\\r\n  (x) /* c */ + 1\r\n#include <a.h> // inc\r\n"
    "int f() { return g(\"a \\\"b\\\" c\", 'q', '\\'', L\"w\", a\\nb) /* multi\r\nline */ + h; }\r\n"
    "// last line\r\nchar c = '\\\\'; s = \"%d\";\r\n";

// Walks both parsers until the text ends or a step raises, with Change
// made to both after step ChangeAfter.
void ExpectSameWalk(TIntlParser& Walked, TIntlParser& Composed, Integer Advance, bool ContinueFlags,
                    Integer ChangeAfter, const std::function<void(TIntlParser&)>& Change) {
  // The limit keeps a walk that no longer moves forward from running forever.
  for (Integer step = 1; step < 1000; ++step) {
    SCOPED_TRACE("step " + std::to_string(step) + " at \"" + Walked.CurrToken() + "\"");
    // Read before either parser moves and taken from one of them, so both steps get the same
    // arguments.
    const bool inQuotes = ContinueFlags && Walked.IsInQuotes();
    const bool inComment = ContinueFlags && Walked.IsInComment();
    const bool inDirective = ContinueFlags && Walked.IsInDirective();
    const auto a = StepOrQuoteError([&] { return Walked.NextToken(Advance, inQuotes, inComment, inDirective); });
    const auto b =
        StepOrQuoteError([&] { return ComposedNextToken(Composed, Advance, inQuotes, inComment, inDirective); });
    // Has to be an ASSERT, because *b is read below as soon as a holds a value.
    ASSERT_EQ(a.has_value(), b.has_value());
    if (a) {
      EXPECT_EQ(WalkOffset(Walked, *a), WalkOffset(Composed, *b));
    }
    // Compared after a raised error too, so both parsers must also stop in the same state.
    ExpectSameState(Walked, Composed);
    if (::testing::Test::HasFailure() || !a || !*a) return;
    // The change comes only after the comparison and after a step that found a token, so the
    // callbacks can rely on a TokenLoc that is not null.
    if (step == ChangeAfter) {
      Change(Walked);
      Change(Composed);
    }
  }
}

TEST(IntlParserWalkTest, NextTokenWalksAsTheSearchesItIsMadeOf) {
  struct Scenario {
    const char* name;
    const char16_t* file;
    const char* text;
    std::function<void(TIntlParser&)> setUp;
    // Each step passes on the flags the last one ended with.
    bool continueFlags = false;
    Integer advance = 1;
    // A change made after the given step.
    Integer changeAfter = -1;
    std::function<void(TIntlParser&)> change = {};
  };
  const auto none = [](TIntlParser&) {};
  // The scenarios with a change check that nothing remembered from the last step outlives it. In
  // "abc def;ghi" the blank behind "abc" becomes an x after step 1, so the end of the token is no
  // longer where it was when read. The double-byte text has a brace and a backslash as second
  // bytes, and a lead byte at its very end with nothing after it.
  const Scenario scenarios[] = {
      {"Object Pascal", u"u.pas", kPascalUnit, none},
      {"C++", u"u.cpp", kCppUnit, none},
      {"plain text", u"u.txt", "plain { not a comment } 'no string\r\nline two\r\n", none},
      {"Object Pascal, three at once", u"u.pas", kPascalUnit, none, false, 3},
      {"Object Pascal inside comments", u"u.pas", kPascalUnit, [](TIntlParser& p) { p.SetSearchInComments(true); }},
      {"C++ inside comments", u"u.cpp", kCppUnit, [](TIntlParser& p) { p.SetSearchInComments(true); }, true},
      {"Object Pascal inside strings", u"u.pas", kPascalUnit, [](TIntlParser& p) { p.SetSearchInQuotes(true); }, true},
      {"C++ inside strings", u"u.cpp", kCppUnit, [](TIntlParser& p) { p.SetSearchInQuotes(true); }},
      {"C++ inside directives", u"u.cpp", kCppUnit, [](TIntlParser& p) { p.SetSearchInDirectives(true); }, true},
      {"double-byte characters", u"u.pas", "x := '\x82\xA0'; y\x81{z := 1; { \x95\\ } w\x81",
       [](TIntlParser& p) { p.SetCodePage(932); }},
      {"unterminated string passed", u"u.pas", "x := 'open\r\ny := 'b;\r\nz",
       [](TIntlParser& p) { p.SetShowErrors(false); }},
      {"unterminated string raised", u"u.cpp", "int x = \"open\r\n;", none},
      {"source mode without a language", u"u.pas", "a {b} 'c' d",
       [](TIntlParser& p) {
         // Switching source mode off clears both languages, and switching it on again is how the
         // scenario gets the mode with neither of them set.
         p.SetIsSourceCode(false);
         p.SetIsSourceCode(true);
       }},
      {"text changed behind the token", u"u.pas", "abc def;ghi", none, false, 1, 1,
       [](TIntlParser& p) { p.TokenLoc()[p.CurrToken().size()] = 'x'; }},
      {"token changed to another kind", u"u.pas", "abc def;ghi", none, false, 1, 1,
       [](TIntlParser& p) { p.SetCurrToken(";"); }},
      {"comments searched from the middle", u"u.pas", kPascalUnit, none, false, 1, 4,
       [](TIntlParser& p) { p.SetSearchInComments(true); }},
      {"line count set", u"u.pas", kPascalUnit, none, false, 1, 3, [](TIntlParser& p) { p.SetTokenLineNum(100); }},
      {"text edited", u"u.pas", kPascalUnit, none, false, 1, 5, [](TIntlParser& p) { p.Replace(0, 4, "program"); }},
  };
  for (const Scenario& s : scenarios) {
    SCOPED_TRACE(s.name);
    ::testing::PinnedSettings pinned;
    TIntlParser walked;
    TIntlParser composed;
    for (TIntlParser* p : {&walked, &composed}) {
      ASSERT_NE(p->InitParser(s.file, false, s.text), nullptr);
      // Runs after the load, because loading sets the language and its default switches.
      s.setUp(*p);
    }
    ExpectSameWalk(walked, composed, s.advance, s.continueFlags, s.changeAfter, s.change);
    if (HasFailure()) break;
  }
}

TEST(IntlParserWalkTest, RandomTextsWalkAsTheSearchesTheyAreMadeOf) {
  // Pieces that open, close or pass literals, comments and directives,
  // escape and format pairs, and double-byte characters of code page 932.
  const char* const pieces[] = {"a",  "b1", "_",  " ",  "\n", "\r\n", "'",      "''",  "\"",    "#",  "(",
                                ")",  "*",  "/",  "{",  "}",  "\\",   "%",      "d",   ";",     ":=", "\x81",
                                "(*", "*)", "//", "/*", "*/", "%s",   "\\\r\n", "\\n", "\x95\\"};
  // The file name picks the rules, so one set of pieces serves Object Pascal, C++ and plain text.
  const char16_t* const files[] = {u"u.pas", u"u.cpp", u"u.txt"};
  const std::function<void(TIntlParser&)> changes[] = {
      [](TIntlParser& p) {
        AnsiChar& after = p.TokenLoc()[p.CurrToken().size()];
        // The terminating NUL must stay, or the text would lose its end. Otherwise the character
        // becomes a letter or a blank, which can join the token to what follows or part them.
        if (after != '\0') after = after == 'a' ? ' ' : 'a';
      },
      [](TIntlParser& p) { p.SetCurrToken(p.TokenType() == ttIdentifier ? ";" : "a"); },
      [](TIntlParser& p) { p.SetSearchInComments(!p.SearchInComments()); },
      [](TIntlParser& p) { p.SetTokenLineNum(p.TokenLineNum() + 1); },
  };
  ::testing::PinnedSettings pinned;
  // The seed is fixed and the numbers are reduced by a plain remainder, not by a library
  // distribution, so each run walks the same texts.
  std::mt19937 random(55);
  const auto below = [&random](std::size_t n) { return static_cast<std::size_t>(random() % n); };
  for (int n = 0; n < 400; ++n) {
    AnsiString text;
    // Joins 1 to 40 pieces; neighbours can form new pairs, such as a "/" followed by a "*".
    for (std::size_t k = below(40) + 1; k > 0; --k) text += pieces[below(std::size(pieces))];
    const char16_t* file = files[below(std::size(files))];
    const bool doubleBytes = below(3) == 0;
    const bool inComments = below(4) == 0;
    const bool inQuotes = below(4) == 0;
    const bool inDirectives = below(4) == 0;
    const bool continueFlags = below(3) == 0;
    // Gives 0 to 7; with 0 the change is never made, because steps count from 1.
    const auto changeAfter = static_cast<Integer>(below(8));
    const auto& change = changes[below(std::size(changes))];
    // Puts the number and the text into the failure message, so a failing case can be found again.
    SCOPED_TRACE("text " + std::to_string(n) + ": " + text);
    TIntlParser walked;
    TIntlParser composed;
    for (TIntlParser* p : {&walked, &composed}) {
      ASSERT_NE(p->InitParser(file, false, text.c_str()), nullptr);
      // Random quotes often stay open, and a raised error would end the walk at the first of them.
      p->SetShowErrors(false);
      if (doubleBytes) p->SetCodePage(932);
      p->SetSearchInComments(inComments);
      p->SetSearchInQuotes(inQuotes);
      p->SetSearchInDirectives(inDirectives);
    }
    ExpectSameWalk(walked, composed, 1, continueFlags, changeAfter, change);
    if (HasFailure()) break;
  }
}

}  // namespace
}  // namespace uvobase
