/*
 * Takes the parser through its whole cycle: a text comes in from a file, a stream or memory, is
 * searched or edited, and TermParser writes it back and clears the state. The tests share the
 * fixture's parser_, and most start with a load, because the file name given there sets the
 * language and the switches that later calls depend on. Expected places are byte offsets into the
 * text, with -1 for a token that is not found. Where one text is searched twice, RestoreDefaults
 * comes between the searches to start again from the beginning.
 */
#include "translation/model/uvointlpars.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "platform/rtl/atomicfile.h"
#include "platform/win/registry.h"
#include "testing/tempdir.h"
#include "translation/model/tests/uvointlpars_fixture.h"

namespace uvobase {
namespace {

// The test of the user's lists first checks that a load has not created this key, then writes its
// own values under it.
const String kUserExtsKey = u"\\Software\\Ondrelle\\IntlPars";

std::string ReadBytes(const String& path) {
  // Binary mode keeps each \r\n pair as stored, which the byte-for-byte comparisons rely on. A
  // file that cannot be opened reads as an empty string.
  std::ifstream in(rtl::StringToUtf8(path), std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// --- Loading and writing back ---

TEST_F(IntlParserTest, FilesLoadAndAreWrittenBackByteForByte) {
  ::testing::ScopedTempDir dir;
  // Exactly one allocation granule: the terminating NUL needs room beyond it.
  const std::string granule(static_cast<std::size_t>(TMemoryStream::MemoryDelta), 'x');
  const std::string cases[] = {"unit A;\r\nend.\r\n", "", granule};
  for (const std::string& bytes : cases) {
    SCOPED_TRACE(bytes.size());
    const String source = dir.File(u"source.pas");
    const String copy = dir.File(u"copy.pas");
    rtl::WriteFileAtomically(source, bytes);
    PAnsiChar start = parser_.InitParser(source, false, nullptr);
    ASSERT_NE(start, nullptr);
    EXPECT_EQ(start, parser_.MemStart());
    EXPECT_EQ(Text(), bytes);
    EXPECT_EQ(*parser_.MemEnd(), '\0');
    // Only the empty text is at its end straight after loading; the other two start on a
    // character.
    EXPECT_EQ(parser_.IsEOF(), bytes.empty());
    EXPECT_TRUE(parser_.IsPascal());
    EXPECT_TRUE(parser_.ShowErrors());
    parser_.TermParser(copy);
    EXPECT_EQ(ReadBytes(copy), bytes);
    // TermParser also lets go of the text, so position, stream and file name must be back to their
    // unloaded values before the next round loads again.
    EXPECT_EQ(parser_.TokenLoc(), nullptr);
    EXPECT_EQ(parser_.IntlStream(), nullptr);
    EXPECT_EQ(parser_.TheFileName(), u"");
  }
}

TEST_F(IntlParserTest, FormFilesAreHeldAsTextAndWrittenBackInTheirOwnLayout) {
  ::testing::ScopedTempDir dir;
  const std::string text = "object Form1: TForm1\r\n  Caption = 'Hi'\r\nend\r\n";
  // The length is given because the data ends in two NULs, which a plain C string would lose. The
  // literal is split after \x05 and \x07 because the F of Form1 and the C of Caption are hex
  // digits and would otherwise be read as part of the escape.
  const std::string binary(
      "TPF0\x06TForm1\x05"
      "Form1\x07"
      "Caption\x06\x02"
      "Hi\x00\x00",
      31);
  // A 16-byte resource header goes in front of the same form. Its last four bytes, 1F 00 00 00,
  // are the little-endian length 31 of the binary data that follows.
  const std::string resource = std::string("\xFF\x0A\x00TFORM1\x00\x30\x10\x1F\x00\x00\x00", 16) + binary;
  // The three layouts load as the same text, so the comparison after TermParser shows that the
  // parser remembers which layout the file had and converts back to that one.
  for (const std::string& stored : {binary, resource, text}) {
    const String form = dir.File(u"Main.mfm");
    rtl::WriteFileAtomically(form, stored);
    ASSERT_NE(parser_.InitParser(form, false, nullptr), nullptr);
    EXPECT_EQ(Text(), text);
    EXPECT_TRUE(parser_.IsPascal());
    parser_.TermParser(form);
    EXPECT_EQ(ReadBytes(form), stored);
  }
  // Form text handed over in memory is stored as text.
  const String form = dir.File(u"Other.mfm");
  ASSERT_NE(Load(u"Other.mfm", "object A: TA\r\nend\r\n"), nullptr);
  parser_.TermParser(form);
  EXPECT_EQ(ReadBytes(form), "object A: TA\r\nend\r\n");
}

TEST_F(IntlParserTest, AFormFileWhoseFirstByteAloneLooksLikeAResourceIsText) {
  ::testing::ScopedTempDir dir;
  const String form = dir.File(u"Odd.mfm");
  // The resource header above starts with FF 0A, while here a blank follows the FF, so one
  // matching byte must not start a conversion.
  rtl::WriteFileAtomically(form, "\xFF object");
  ASSERT_NE(parser_.InitParser(form, false, nullptr), nullptr);
  EXPECT_EQ(Text(), "\xFF object");
}

TEST_F(IntlParserTest, ADamagedFormFileIsRefusedWithTheConvertersError) {
  ::testing::ScopedTempDir dir;
  const String form = dir.File(u"Bad.mfm");
  // The signature selects the conversion, but the data stops after the class name, before the
  // object name and the properties, so the reader runs out of input.
  rtl::WriteFileAtomically(form, "TPF0\x06TForm1");
  EXPECT_THROW(parser_.InitParser(form, false, nullptr), EReadError);
}

TEST_F(IntlParserTest, AStreamLoadsWholeUnderThePreviousFileName) {
  ASSERT_NE(Load(u"unit.cpp", "old"), nullptr);
  TStringStream stream(std::string_view("int x;"));
  // Loading must take the stream from its beginning: from position 3 on, the text would be only "
  // x;".
  stream.SetPosition(3);
  ASSERT_NE(parser_.InitParser(stream, false), nullptr);
  EXPECT_EQ(Text(), "int x;");
  // A stream carries no name, so the language still follows from unit.cpp of the load before.
  EXPECT_TRUE(parser_.IsCPP());
  EXPECT_EQ(parser_.TheFileName(), u"unit.cpp");
}

TEST_F(IntlParserTest, TheBuffersOwnTextReloadsCutAtItsFirstNul) {
  ASSERT_NE(Load(u"a.pas", "abcdef"), nullptr);
  // The NUL cuts "abcdef" after three characters. The source of the reload is the parser's own
  // buffer, so the text has to be taken over before that memory is released or overwritten.
  parser_.MemStart()[3] = '\0';
  ASSERT_NE(parser_.Reload(u"", parser_.MemStart()), nullptr);
  EXPECT_EQ(Text(), "abc");
  // An empty text loads as an empty file does.
  ASSERT_NE(Load(u"a.pas", ""), nullptr);
  EXPECT_EQ(parser_.MemSize(), 0);
  EXPECT_TRUE(parser_.IsEOF());
}

// --- Language modes ---

TEST_F(IntlParserTest, TheExtensionChoosesTheLanguageAndItsDefaults) {
  struct Case {
    const char16_t* name;
    bool pascal, cpp, caseSens, skipEsc, skipFormat;
  };
  // The upper-case names show that the extension is compared without regard to case. Object Pascal
  // turns on the skipping of format sequences, C++ turns on case sensitivity and the skipping of
  // escapes, and an unknown or absent extension leaves all of them off.
  const Case cases[] = {
      {u"Unit1.pas", true, false, false, false, true}, {u"Project.MQP", true, false, false, false, true},
      {u"defs.inc", true, false, false, false, true},  {u"Main.~yfm", true, false, false, false, true},
      {u"main.cpp", false, true, true, true, false},   {u"Unit1.H", false, true, true, true, false},
      {u"app.rc", false, true, true, true, false},     {u"readme.txt", false, false, false, false, false},
      {u"noext", false, false, false, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(rtl::StringToUtf8(c.name));
    ASSERT_NE(Load(c.name, "x"), nullptr);
    EXPECT_EQ(parser_.IsPascal(), c.pascal);
    EXPECT_EQ(parser_.IsCPP(), c.cpp);
    EXPECT_EQ(parser_.IsSourceCode(), c.pascal || c.cpp);
    EXPECT_EQ(parser_.CaseSens(), c.caseSens);
    EXPECT_EQ(parser_.SkipEscSequences(), c.skipEsc);
    EXPECT_EQ(parser_.SkipFormatSequences(), c.skipFormat);
  }
}

TEST_F(IntlParserTest, TheUsersListsAddExtensionsAndAreOnlyRead) {
  ASSERT_NE(Load(u"a.abc", "x"), nullptr);
  EXPECT_FALSE(parser_.IsSourceCode());
  // The load above had to look for user lists because .abc is not built in, and doing so must not
  // create the key.
  EXPECT_FALSE(win::TRegistry().KeyExists(kUserExtsKey));
  {
    win::TRegistry registry;
    ASSERT_TRUE(registry.OpenKey(kUserExtsKey, true));
    // Entries may come with or without a dot and with blanks around them. The second list also has
    // empty entries between its semicolons, which must not match the empty extension of "a.", and
    // it claims .pas, which stays Object Pascal.
    registry.WriteString(u"Pascal", u"abc; .xyz");
    registry.WriteString(u"CPP", u";;qq;.pas");
  }
  struct Case {
    const char16_t* name;
    bool pascal, cpp;
  };
  const Case cases[] = {
      {u"a.abc", true, false}, {u"a.XYZ", true, false},
      {u"a.qq", false, true},  {u"a.pas", true, false},  // the built-in list comes first
      {u"a.", false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(rtl::StringToUtf8(c.name));
    ASSERT_NE(Load(c.name, "x"), nullptr);
    EXPECT_EQ(parser_.IsPascal(), c.pascal);
    EXPECT_EQ(parser_.IsCPP(), c.cpp);
  }
}

TEST_F(IntlParserTest, InSourceModeSwitchingOneLanguageOffSwitchesTheOtherOn) {
  ASSERT_NE(Load(u"a.cpp", "{ x } // y\r\n"), nullptr);
  // In source mode one of the two languages has to be on, so clearing the C++ flag sets the Object
  // Pascal one.
  parser_.SetIsCPP(false);
  EXPECT_TRUE(parser_.IsPascal());
  EXPECT_TRUE(parser_.IsSourceCode());
  // The C++ defaults and comment markers stay: the brace comment is stepped
  // over as Object Pascal, but its brace is no marker to look for.
  EXPECT_TRUE(parser_.CaseSens());
  EXPECT_TRUE(parser_.SkipEscSequences());
  EXPECT_EQ(parser_.NextComment(true, false, false, false), " y");

  // Leaving source mode is what turns both languages off at once.
  parser_.SetIsSourceCode(false);
  EXPECT_FALSE(parser_.IsPascal());
  EXPECT_FALSE(parser_.IsCPP());
}

TEST_F(IntlParserTest, CodePagesBringTheirLeadBytesAndTheLastOneSwapsBack) {
  EXPECT_EQ(parser_.CodePage(), 0);
  EXPECT_TRUE(parser_.LeadBytes().Empty());
  parser_.SetCodePage(932);
  EXPECT_EQ(parser_.CodePage(), 932);
  EXPECT_TRUE(parser_.LeadBytes().Contains('\x81'));
  EXPECT_TRUE(parser_.LeadBytes().Contains('\xFC'));
  // The lead bytes of code page 932 lie in two ranges, 81 to 9F and E0 to FC, and A0 falls into
  // the gap between them.
  EXPECT_FALSE(parser_.LeadBytes().Contains('\xA0'));
  parser_.SetCodePage(0);
  EXPECT_TRUE(parser_.LeadBytes().Empty());
  // Going back to 932 after code page 0 must bring its lead bytes along again and not leave the
  // empty set in place.
  parser_.SetCodePage(932);
  EXPECT_TRUE(parser_.LeadBytes().Contains('\x81'));
  // A code page the system does not know changes nothing.
  parser_.SetCodePage(12345);
  EXPECT_EQ(parser_.CodePage(), 932);
}

// --- States ---

TEST_F(IntlParserTest, StatesRestorePositionAndSwitchesAndTheDefaultStays) {
  ASSERT_NE(Load(u"a.pas", "a b\r\nc"), nullptr);
  parser_.FindSingleToken("c", nullptr, false, false, false);
  parser_.SetSearchInQuotes(true);
  // The result is 1 because state 0 is the default state that came with the load.
  const Integer saved = parser_.SaveState(true);
  EXPECT_EQ(saved, 1);
  // UseDefaults went back to the start.
  EXPECT_EQ(Offset(parser_.TokenLoc()), 0);
  EXPECT_FALSE(parser_.SearchInQuotes());
  // An index of -1 takes the state saved last.
  EXPECT_EQ(parser_.RestoreState(-1), 1);
  EXPECT_EQ(Offset(parser_.TokenLoc()), 5);
  EXPECT_EQ(parser_.TokenLineNum(), 2);
  EXPECT_TRUE(parser_.SearchInQuotes());
  EXPECT_EQ(parser_.CurrToken(), "c");
  // The default state is not used up.
  EXPECT_EQ(parser_.RestoreState(0), 1);
  EXPECT_EQ(parser_.RestoreState(0), 1);
  // Only the default state is left here, so index 3 names none and raises. Once ClearStates has
  // dropped the default too, -1 returns 0 and does not raise.
  EXPECT_THROW(parser_.RestoreState(3), EListError);
  parser_.ClearStates();
  EXPECT_EQ(parser_.RestoreState(-1), 0);
}

TEST_F(IntlParserTest, ForceDefaultChangesOneSwitchByItsExactName) {
  ASSERT_NE(Load(u"a.pas", "x"), nullptr);
  parser_.ForceDefault("SearchInQuotes", true);
  // The spelling differs in case, so this name matches no switch; the call is passed over without
  // an error and SearchInComments stays off below.
  parser_.ForceDefault("searchincomments", true);
  parser_.ForceDefault("IsCPP", true);
  parser_.RestoreDefaults();
  EXPECT_TRUE(parser_.SearchInQuotes());
  EXPECT_FALSE(parser_.SearchInComments());
  // The flag alone: both languages on, the Object Pascal defaults kept.
  EXPECT_TRUE(parser_.IsCPP());
  EXPECT_TRUE(parser_.IsPascal());
  EXPECT_FALSE(parser_.CaseSens());
}

// --- Editing ---

TEST_F(IntlParserTest, EditsMoveTheTokenPositionAndRestartTheDefaultState) {
  struct Case {
    const char* name;
    PAnsiChar (*edit)(TIntlParser&);
    const char* text;
    Integer tokenLoc;
  };
  // After an edit the token stands behind the new text: Replace(5, 1, "ab") gives 5 + 2 = 7.
  // Insert goes one character further, from 5 to 8, but stops at the end of the text, as 12 shows.
  // Replacing every "4" by "44" must not look at its own output again, and an empty search text
  // matches nothing; both leave the token at the start.
  const Case cases[] = {
      {"insert", [](TIntlParser& p) { return p.Insert(5, "ab"); }, "01234ab56789", 8},
      {"insert at end", [](TIntlParser& p) { return p.Insert(10, "ab"); }, "0123456789ab", 12},
      {"replace", [](TIntlParser& p) { return p.Replace(5, 1, "ab"); }, "01234ab6789", 7},
      {"replace shrinking", [](TIntlParser& p) { return p.Replace(0, 3, "x"); }, "x3456789", 1},
      {"replace growing", [](TIntlParser& p) { return p.Replace(0, 3, "abcde"); }, "abcde3456789", 5},
      {"delete", [](TIntlParser& p) { return p.Delete(5, 2); }, "01234\r\n789", 5},
      {"replace every", [](TIntlParser& p) { return p.Replace("4", "44", true); }, "01234456789", 0},
      {"replace nothing", [](TIntlParser& p) { return p.Replace("", "x", true); }, "0123456789", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_NE(Load(u"a.pas", std::string(c.name) == "delete" ? "0123456\r\n789" : "0123456789"), nullptr);
    // Puts the token near the end first, so a position that the edit failed to move would show.
    parser_.FindSingleToken("9", nullptr, false, false, false);
    PAnsiChar at = c.edit(parser_);
    EXPECT_EQ(Text(), c.text);
    EXPECT_EQ(Offset(at), c.tokenLoc);
    EXPECT_EQ(at, parser_.TokenLoc());
    EXPECT_EQ(*parser_.MemEnd(), '\0');
    parser_.RestoreDefaults();
    // An edit may move the buffer, so the default state has to point at the start of the current
    // one.
    EXPECT_EQ(parser_.TokenLoc(), parser_.MemStart());
    EXPECT_EQ(parser_.TokenLineNum(), 1);
  }
}

TEST_F(IntlParserTest, EditsOutsideTheTextOrWithoutOneFailClearly) {
  ASSERT_NE(Load(u"a.pas", "0123"), nullptr);
  // The text is four bytes long: offset 4 would still append, 5 lies outside, and deleting three
  // bytes from 2 would reach 5. Both are refused before anything changes.
  EXPECT_THROW(parser_.Insert(5, "x"), EStreamError);
  EXPECT_THROW(parser_.Delete(2, 3), EStreamError);
  EXPECT_EQ(Text(), "0123");
  parser_.TermParser(u"");
  EXPECT_THROW(parser_.Insert(0, "x"), EInitNotCalled);
}

// --- The character step ---

// Where a search from the start of the text finds the token (whole words),
// with literals, comments and directives stepped over unless searched.
TEST_F(IntlParserTest, SearchesStepOverLiteralsCommentsAndDirectives) {
  // Names the one switch a case turns on; the loop sets the other two to off.
  enum Switch { None, InQuotes, InComments, InDirectives };
  struct Case {
    const char16_t* name;
    const char* text;
    const char* token;
    Integer found;
    Switch search = None;
  };
  // Offsets tell where skipping stopped. In "(*) class *) class" the star that opens the comment
  // cannot also close it, or the result would be 4 and not 13. A backslash at the line end carries
  // a directive on to the next line, giving 21, while a comment inside a directive ends the
  // skipping, giving 18. Format pairs in Object Pascal and escapes in C++ are passed over outside
  // literals too, hence -1 for "%s" and "\\n".
  const Case cases[] = {
      // Object Pascal
      {u"a.pas", "a := 'class'; class", "class", 14},
      {u"a.pas", "'it''s class' class", "class", 14},
      {u"a.pas", "{ class } class", "class", 10},
      {u"a.pas", "(* class *) class", "class", 12},
      {u"a.pas", "(*) class *) class", "class", 13},
      {u"a.pas", "// class\r\nclass", "class", 10},
      {u"a.pas", "x := \"class\"", "class", 6},
      {u"a.pas", "Format('%s', [x]); %s", "%s", -1},
      {u"a.pas", "'class'", "class", 1, InQuotes},
      {u"a.pas", "{ class }", "class", 2, InComments},
      // The brace comment ends at its brace: the apostrophe opens a string.
      {u"a.pas", "{ x } 'class'", "class", -1, InComments},
      {u"a.pas", "(* x *) 'class' class", "class", 16, InComments},
      // C++
      {u"a.cpp", "\"class\" class", "class", 8},
      {u"a.cpp", "\"a\\\"class\" class", "class", 11},
      {u"a.cpp", "\"a\"\"class\" class", "class", 11},
      {u"a.cpp", "'\"' class", "class", 4},
      {u"a.cpp", "'\\'' class", "class", 5},
      {u"a.cpp", "/* class */ class", "class", 12},
      {u"a.cpp", "/*/ class */ class", "class", 13},
      {u"a.cpp", "// class\r\nclass", "class", 10},
      {u"a.cpp", "#define class\r\nclass", "class", 15},
      {u"a.cpp", "#define X \\\r\n class\r\nclass", "class", 21},
      {u"a.cpp", "#define X /* c */ class", "class", 18},
      {u"a.cpp", "#define class", "class", 8, InDirectives},
      {u"a.cpp", "x\\n", "\\n", -1},
      {u"a.cpp", "(* class *)", "class", 3},
      // Neither language: only line feeds count.
      {u"a.txt", "'class' {class}", "class", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.text) + " / " + c.token);
    ASSERT_NE(Load(c.name, c.text), nullptr);
    parser_.SetSearchInQuotes(c.search == InQuotes);
    parser_.SetSearchInComments(c.search == InComments);
    parser_.SetSearchInDirectives(c.search == InDirectives);
    EXPECT_EQ(Find(c.token), c.found);
  }
}

TEST_F(IntlParserTest, LeadBytesOfTheCodePageAreNeverTakenForQuotesOrEscapes) {
  // In code page 932 the second byte of this character is a backslash.
  const char text[] = "\"\x83\x5C\" class";
  ASSERT_NE(Load(u"a.cpp", text), nullptr);
  // Without lead bytes the 5C counts as an escape for the closing quote, so the string runs on to
  // the end of the text and hides "class".
  EXPECT_EQ(Find("class"), -1);
  parser_.RestoreDefaults();
  parser_.SetCodePage(932);
  EXPECT_EQ(Find("class"), 5);
}

TEST_F(IntlParserTest, LineFeedsAreCountedThroughCommentsStringsAndDirectives) {
  const char text[] =
      "#include <a>\r\n"
      "/* two\r\nlines */ // rest\r\n"
      "s = \"x\"; { not a comment in C++\r\n"
      "target";
  ASSERT_NE(Load(u"a.cpp", text), nullptr);
  // sizeof counts the final NUL, so "target" starts 6 + 1 bytes before the end of the array.
  // TokenIndex below is one higher because it counts from 1.
  ASSERT_EQ(Find("target"), static_cast<Integer>(sizeof text) - 7);
  EXPECT_EQ(parser_.TokenLineNum(), 5);
  EXPECT_EQ(parser_.TokenLineString(), "target");
  EXPECT_EQ(parser_.TokenIndex(), static_cast<Integer>(sizeof text) - 6);
}

TEST_F(IntlParserTest, AnUnterminatedStringRaisesWithItsPlaceOrIsPassedQuietly) {
  ASSERT_NE(Load(u"Unit1.pas", "x\r\ns := 'abc\r\nclass"), nullptr);
  // The exception is caught by hand because its message is checked too: file, code page, line
  // number and the line itself.
  try {
    Find("class");
    FAIL() << "no EQuoteError";
  } catch (const EQuoteError& e) {
    EXPECT_EQ(e.Message,
              u"在文件中未终止的字符串。\r\n\r\nFile = Unit1.pas\r\nCode Page = 0\r\n"
              u"Line #2\r\nLine = s := 'abc\r\n\r\n");
  }
  parser_.RestoreDefaults();
  parser_.SetShowErrors(false);
  // With errors off the open string ends at its line end, so the search goes on in the next line
  // and finds "class" at 14.
  EXPECT_EQ(Find("class"), 14);
}

TEST_F(IntlParserTest, TheSharedParserLivesFromStartUpToShutdown) {
  uvointlpars::Initialize();
  ASSERT_NE(IntlParser, nullptr);
  // Unlike a parser that has just loaded a file, the shared one starts with errors off and with no
  // text.
  EXPECT_FALSE(IntlParser->ShowErrors());
  EXPECT_EQ(IntlParser->TokenLoc(), nullptr);
  uvointlpars::Finalize();
  EXPECT_EQ(IntlParser, nullptr);
}

}  // namespace
}  // namespace uvobase
