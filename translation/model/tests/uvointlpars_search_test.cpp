/*
 * Drives the searching and stepping calls of TIntlParser over short texts and compares the
 * positions they report. The extension of the name given to Load selects Pascal, C++ or plain
 * text, and with it the rules for letter case, words, literals and comments. The parser keeps a
 * current position, from which a search given null starts. CurrToken, ArrayIndex, TokenLineNum and
 * the block bounds describe the last call, so they are read before the next one.
 */
#include <gtest/gtest.h>

#include <vector>

#include "translation/model/tests/uvointlpars_fixture.h"
#include "translation/model/uvointlpars.h"

namespace uvobase {
namespace {

TEST_F(IntlParserTest, WholeWordsAndLetterCaseDecideWhatMatches) {
  struct Case {
    const char16_t* name;
    const char* text;
    const char* token;
    bool wholeWords;
    Integer found;
  };
  // In the first row, end also occurs inside friend at 3 and at the start of ending at 7; only the
  // one at 14 has a word edge on both sides. Pascal ignores letter case and C++ does not, hence 0
  // and 4 for the rows with END.
  const Case cases[] = {
      {u"a.pas", "friend ending end;", "end", true, 14},
      {u"a.pas", "x := end", "end", true, 5},
      {u"a.pas", "friend", "end", false, 3},
      {u"a.pas", "END", "end", true, 0},
      {u"a.cpp", "END end", "end", true, 4},
      // Outside source code the underscore does not join words.
      {u"a.pas", "x_end", "end", true, -1},
      {u"a.txt", "x_end", "end", true, 2},
      // Tokens that begin or end with other characters need no word edge.
      {u"a.pas", "x:=y", ":=", true, 1},
      {u"a.pas", "Caption=x", "Caption=", true, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.text) + " / " + c.token);
    ASSERT_NE(Load(c.name, c.text, c.wholeWords), nullptr);
    EXPECT_EQ(Find(c.token), c.found);
  }
}

TEST_F(IntlParserTest, AWordAfterADoubleByteCharacterOfTheAnsiCodePageStartsThere) {
  // The second byte of this character is the letter a.
  const char text[] =
      "\x82"
      "aend";
  ASSERT_NE(Load(u"a.pas", text), nullptr);
  // Under the Western code page the letter a is a character by itself and runs into end, so no
  // word begins at 2.
  EXPECT_EQ(Find("end"), -1);
  ::testing::PinnedSettings japanese({.AnsiCodePage = 932, .UserLCID = 0x0411});
  ASSERT_NE(Load(u"a.pas", text), nullptr);
  parser_.SetCodePage(932);
  // In code page 932 the bytes 0x82 and a form one character, and the end after it counts as a
  // word.
  EXPECT_EQ(Find("end"), 2);
}

TEST_F(IntlParserTest, AMultiTokenSearchStopsAtTheFirstTokenFound) {
  ASSERT_NE(Load(u"Unit1.pas", "  TForm1 = class(TForm)\r\n  end;"), nullptr);
  const std::vector<AnsiString> tokens = {"class", ":", ";", "end"};
  EXPECT_EQ(Offset(parser_.FindToken(tokens, nullptr, false, false, false, esaNextToken)), 11);
  EXPECT_EQ(parser_.ArrayIndex(), 0);
  EXPECT_EQ(parser_.CurrToken(), "class");
  // TokenIndex counts from 1 and Offset from 0, so 12 and 11 name the same character.
  EXPECT_EQ(parser_.TokenIndex(), 12);
  // A hit is not stepped past.
  EXPECT_EQ(Offset(parser_.FindToken(tokens, nullptr, false, false, false, esaNextToken)), 11);
  parser_.SkipCurrToken();
  // The order of the list does not decide: end, its last token, wins at 27 over the semicolon at
  // 30.
  EXPECT_EQ(Offset(parser_.FindToken(tokens, nullptr, false, false, false, esaNextToken)), 27);
  EXPECT_EQ(parser_.ArrayIndex(), 3);
  EXPECT_EQ(parser_.TokenLineNum(), 2);
  // The = at 9 lies before the start at 27. A failed search leaves the parser at the end of the
  // text, so NextToken finds nothing afterwards either.
  EXPECT_EQ(parser_.FindToken({":", "="}, parser_.TokenLoc(), false, false, false, esaNextToken), nullptr);
  EXPECT_EQ(parser_.ArrayIndex(), -1);
  EXPECT_TRUE(parser_.IsEOF());
  EXPECT_EQ(parser_.TokenType(), ttEOF);
  EXPECT_EQ(parser_.NextToken(1, false, false, false), nullptr);
}

TEST_F(IntlParserTest, EmptyTokensAreRefusedOrLeftOut) {
  ASSERT_NE(Load(u"a.pas", "a; b"), nullptr);
  EXPECT_THROW(parser_.FindToken({"", ";"}, nullptr, false, false, false, esaNextToken), EEmptyString);
  EXPECT_THROW(parser_.FindSingleToken("", nullptr, false, false, false), EEmptyString);
  parser_.SetShowErrors(false);
  EXPECT_EQ(Offset(parser_.FindToken({"", ";"}, nullptr, false, false, false, esaNextToken)), 1);
  // The empty token is passed over but keeps its place in the count, so the semicolon is still
  // number 1.
  EXPECT_EQ(parser_.ArrayIndex(), 1);
}

TEST_F(IntlParserTest, NextTokenWalksIdentifiersPunctuationAndWholeLiterals) {
  struct Case {
    const char16_t* name;
    const char* text;
    std::vector<AnsiString> tokens;
  };
  // A literal carries along the punctuation that touches it, as in 'a b'; and a line comment keeps
  // its carriage return but not the line feed. In plain text a quote is just another character, so
  // b and c become separate tokens.
  const Case cases[] = {
      {u"a.pas", "  x := 'a b';", {"x", ":=", "'a b';"}},
      {u"a.pas", "if a<>b then { note } Exit;", {"if", "a", "<>", "b", "then", "{ note }", "Exit", ";"}},
      {u"a.cpp",
       "int n = f(\"a, b\"); // done\r\n#include <x>\r\nret",
       {"int", "n", "=", "f", "(\"a, b\");", "// done\r", "#include <x>\r", "ret"}},
      {u"a.txt", "a 'b c'", {"a", "'", "b", "c", "'"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    ASSERT_NE(Load(c.name, c.text), nullptr);
    std::vector<AnsiString> tokens;
    while (parser_.NextToken(1, false, false, false)) tokens.push_back(parser_.CurrToken());
    EXPECT_EQ(tokens, c.tokens);
  }
}

TEST_F(IntlParserTest, TokenTypeTellsIdentifiersFromTheRest) {
  ASSERT_NE(Load(u"a.pas", "x := 1"), nullptr);
  EXPECT_EQ(parser_.TokenType(), ttNone);
  parser_.NextToken(1, false, false, false);
  EXPECT_EQ(parser_.TokenType(), ttIdentifier);
  parser_.NextToken(1, false, false, false);
  EXPECT_EQ(parser_.TokenType(), ttNonIdentifier);
  // A number counts as an identifier too: this is the token 1.
  parser_.NextToken(1, false, false, false);
  EXPECT_EQ(parser_.TokenType(), ttIdentifier);
  EXPECT_EQ(parser_.NextToken(1, false, false, false), nullptr);
  EXPECT_EQ(parser_.TokenType(), ttEOF);
  // Several at once.
  parser_.RestoreDefaults();
  // RestoreDefaults goes back to the start, from where the third token, 1, is at 5.
  EXPECT_EQ(Offset(parser_.NextToken(3, false, false, false)), 5);
}

TEST_F(IntlParserTest, SkipTokenAndNextCharMoveOverTheCurrentToken) {
  ASSERT_NE(Load(u"a.pas", "abc:=%sx"), nullptr);
  parser_.NextToken(1, false, false, false);
  EXPECT_EQ(Offset(parser_.SkipToken(false, false, false)), 3);
  EXPECT_EQ(parser_.CurrToken(), ":");
  EXPECT_EQ(Offset(parser_.NextChar(false, false, false)), 4);
  EXPECT_EQ(parser_.CurrToken(), "=");
  // The format pair at the position is stepped over first.
  parser_.SetTokenLoc(parser_.MemStart() + 5);
  // From 5 the pair %s takes two characters and the step itself passes x, giving 8, the end of the
  // text. The pointer is not null there, though IsEOF is true.
  EXPECT_EQ(Offset(parser_.NextChar(false, false, false)), 8);
  EXPECT_EQ(parser_.CurrToken(), "");
  EXPECT_TRUE(parser_.IsEOF());
}

TEST_F(IntlParserTest, NextStringTakesTheNextLiteralWithItsQuotes) {
  struct Case {
    const char16_t* name;
    const char* text;
    AnsiString literal;
    Integer blockBegin, blockEnd;
  };
  // The bounds count from 0 and include both quotes: in the second row the literal runs from 14 to
  // 20, so the position moves to 21. Quotes in a comment or in a C++ character constant open no
  // string, and a doubled or escaped quote does not close one.
  const Case cases[] = {
      {u"a.pas", "x := 1;", "", -1, -1},
      {u"a.pas", "{ 'no' } s := 'it''s';", "'it''s'", 14, 20},
      {u"a.cpp", "c = '\"'; s = \"q\\\"r\";", "\"q\\\"r\"", 13, 18},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    ASSERT_NE(Load(c.name, c.text), nullptr);
    EXPECT_EQ(parser_.NextString(false, false, false), c.literal);
    EXPECT_EQ(parser_.BlockBegin(), c.blockBegin);
    EXPECT_EQ(parser_.BlockEnd(), c.blockEnd);
    if (!c.literal.empty()) {
      EXPECT_EQ(Offset(parser_.TokenLoc()), c.blockEnd + 1);
    }
  }
}

TEST_F(IntlParserTest, NextCommentTakesTheNextCommentWithOrWithoutItsMarkers) {
  struct Case {
    const char16_t* name;
    const char* text;
    bool excludeMarkers;
    AnsiString comment;
    Integer blockBegin, blockEnd;
  };
  const Case cases[] = {
      {u"a.pas", "x { abc } y", true, " abc ", 4, 9},
      {u"a.pas", "x { abc } y", false, "{ abc }", 3, 9},
      {u"a.pas", "x (* a *) y", true, " a ", 5, 7},
      {u"a.pas", "x // abc\r\ny", true, " abc", 5, 9},
      {u"a.pas", "x // abc\r\ny", false, "// abc\r\n", 3, 10},
      {u"a.pas", "'{ no }' (* a *)", false, "(* a *)", 10, 16},
      {u"a.cpp", "x /* a */ y", true, " a ", 5, 7},
      {u"a.cpp", "x /* a */ y", false, "/* a */", 3, 9},
      {u"a.cpp", "x { a }", true, "", -1, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.text) + (c.excludeMarkers ? " without markers" : " with markers"));
    ASSERT_NE(Load(c.name, c.text), nullptr);
    EXPECT_EQ(parser_.NextComment(c.excludeMarkers, false, false, false), c.comment);
    EXPECT_EQ(parser_.BlockBegin(), c.blockBegin);
    EXPECT_EQ(parser_.BlockEnd(), c.blockEnd);
  }
}

TEST_F(IntlParserTest, NextCommentOutsideBothLanguagesFindsNoneAndRefusesToStartInOne) {
  ASSERT_NE(Load(u"a.txt", "  a { b }"), nullptr);
  EXPECT_EQ(parser_.NextComment(true, false, false, false), "");
  EXPECT_EQ(Offset(parser_.TokenLoc()), 2);
  parser_.SetShowErrors(false);
  // With the third argument true the call raises even though errors are switched off, unlike
  // FindToken with an empty token.
  EXPECT_THROW(parser_.NextComment(true, false, true, false), Exception);
}

TEST_F(IntlParserTest, LinesAndCharactersAreFoundWithTheLineCount) {
  ASSERT_NE(Load(u"a.pas", "ab\r\n'c\r\nd=e"), nullptr);
  EXPECT_EQ(Offset(parser_.QuickFindCh('a')), 0);
  EXPECT_EQ(Offset(parser_.NextLine(false, false, false)), 4);
  EXPECT_EQ(parser_.CurrToken(), "'");
  EXPECT_EQ(parser_.TokenLineNum(), 2);
  EXPECT_EQ(parser_.TokenLineString(), "'c");
  EXPECT_EQ(Offset(parser_.FindChar(TCharSet(":="), false, false, false)), 9);
  EXPECT_EQ(parser_.TokenLineNum(), 3);
  EXPECT_EQ(parser_.TokenLineString(), "d=e");
  EXPECT_EQ(parser_.NextLine(false, false, false), nullptr);
  EXPECT_EQ(parser_.CurrToken(), "");
  parser_.RestoreDefaults();
  EXPECT_EQ(parser_.QuickFindCh('x'), nullptr);
  EXPECT_EQ(parser_.CurrToken(), "");
}

TEST_F(IntlParserTest, TheSteppersSkipCommentsOfTheirLanguage) {
  struct Case {
    const char16_t* name;
    bool pascalStepper;
    const char* text;
    std::vector<AnsiString> tokens;
    Integer lastLine;
  };
  const Case cases[] = {
      {u"a.cpp",
       false,
       "int /* c\r\n */ x; // d\r\n s = \"a\\\"b\";",
       {"int", "x", ";", "s", "=", "\"a\\\"b\"", ";"},
       3},
      {u"a.pas", true, "a {c} (* d\r\n *) b // e\r\n 'it''s' c", {"a", "b", "'it''s'", "c"}, 3},
      {u"a.pas", true, "a { never closed", {"a"}, 1},
      // A literal right after punctuation still begins a token of its own.
      {u"a.pas", true, "S := F('a, b', [x]);", {"S", ":=", "F", "(", "'a, b'", ",", "[", "x", "]);"}, 1},
      {u"a.cpp", false, "f(\"a b\");", {"f", "(", "\"a b\"", ");"}, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    ASSERT_NE(Load(c.name, c.text), nullptr);
    std::vector<AnsiString> tokens;
    for (;;) {
      if (c.pascalStepper)
        parser_.NextToken_SkippingPASComments(1);
      else
        parser_.NextToken_SkippingComments(1);
      if (parser_.CurrToken().empty()) break;
      tokens.push_back(parser_.CurrToken());
    }
    EXPECT_EQ(tokens, c.tokens);
    EXPECT_EQ(parser_.TokenLineNum(), c.lastLine);
    EXPECT_TRUE(parser_.IsEOF());
  }
}

TEST_F(IntlParserTest, TheSteppersReportAStringThatRunsOverItsLine) {
  ASSERT_NE(Load(u"Unit1.pas", "a 'b\r\nc"), nullptr);
  try {
    // The second step reaches the literal, whose line ends before a closing quote. The message
    // gives the file, the line number and the line.
    parser_.NextToken_SkippingPASComments(2);
    FAIL() << "no EQuoteError";
  } catch (const EQuoteError& e) {
    EXPECT_EQ(e.Message, u"在文件中未终止的字符串。\r\n\r\nFile = Unit1.pas\r\nLine #1\r\nLine = a 'b\r\n\r\n");
  }
}

TEST_F(IntlParserTest, SearchingBeforeLoadingOrFromOutsideTheTextFails) {
  parser_.SetShowErrors(true);
  EXPECT_THROW(parser_.FindSingleToken("x", nullptr, false, false, false), EInitNotCalled);
  // The missing text is reported even though the list of tokens is empty.
  EXPECT_THROW(parser_.FindToken({}, nullptr, false, false, false, esaNextToken), EInitNotCalled);
  ASSERT_NE(Load(u"a.pas", "abc"), nullptr);
  AnsiString elsewhere = "abc";
  // This buffer holds the same letters; what counts is the address, which lies outside the loaded
  // text.
  EXPECT_THROW(parser_.FindSingleToken("b", elsewhere.data(), false, false, false), EInvalidPointer);
}

}  // namespace
}  // namespace uvobase
