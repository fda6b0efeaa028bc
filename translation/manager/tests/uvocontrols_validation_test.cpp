/*
 * Checks how texts are classified and how translated entries and comments are validated against
 * their source. The fixture answers message boxes without a user: it records them in the order
 * shown and hands queued answers to the questions. The later fixtures build on it: one runs tables
 * of entries through ValidateEntry, the next puts the checks behind a grid whose cells are an
 * array in the test. A call can refuse a translation and still change it, so the tables compare
 * the answer, the text and the messages separately. NewString is a global that IsValidString
 * writes, so tests set it beforehand.
 */
#include "translation/manager/uvocontrols_validation.h"

#include <gtest/gtest.h>

#include <deque>
#include <vector>

#include "platform/pantil/dialogs.h"
#include "platform/pantil/forms.h"
#include "platform/rtl/format.h"
#include "testing/answerer.h"
#include "testing/pinnedsettings.h"
#include "translation/manager/tests/uvostartedunits.h"
#include "translation/manager/uvocommon.h"
#include "translation/manager/uvocontrols_grid.h"
#include "translation/model/uvoconst.h"
#include "translation/model/uvointoptionprop.h"

namespace uvobase {
namespace {

using namespace pantil;

// The class library running with the user's options loaded; every box the
// checks show is recorded and answered: error boxes with OK, questions with
// the test's answers in turn.
class ValidationTest : public ::testing::Test {
 protected:
  // The error box comes through the hook the unit of the message boxes
  // installs; the checks read the options.

  struct Box {
    TMsgDlgType Type;
    String Message;
    friend bool operator==(const Box&, const Box&) = default;
    // Lets a failed comparison print the type and the message of a box.
    friend std::ostream& operator<<(std::ostream& os, const Box& box) {
      return os << box.Type << ' ' << ::testing::PrintToString(box.Message);
    }
  };

  static Box Error(const String& Message) { return {mtError, Message}; }

  // Declared before the application object, so the pinned settings are in place when it is built
  // and stay until it is gone.
  testing::PinnedSettings pinned;
  testing::ApplicationScope app;
  // Answers are taken from the front. This queue and the list of boxes are declared before the
  // answerer that uses them, so they outlive it.
  std::deque<TModalResult> answers;
  std::vector<Box> boxes;
  testing::ModalAnswerer answerer{[this](TCustomForm& form) {
    // The cast to a reference throws if some other kind of form is shown, so an unexpected dialog
    // cannot pass unnoticed.
    const auto& box = dynamic_cast<const TMessageForm&>(form);
    boxes.push_back({box.DlgType(), box.Message()});
    // Error boxes use up no answer. A question that comes when the queue is empty gets mrOk, so
    // the test does not block; the extra box then shows up in the recorded list.
    if (box.DlgType() == mtError || answers.empty()) return mrOk;
    const TModalResult answer = answers.front();
    answers.pop_front();
    return answer;
  }};
  TStartedUnits units_{"Uvointoptionprop"};
};

// --- Classification ---

TEST_F(ValidationTest, NumericTypeOfConvertsWhatItsScanTakesForANumber) {
  struct Case {
    String S;
    // Kind is 0 for no number, 1 for an integer and 2 for a float. An exponent alone makes a
    // float, so "1e5" gives 2, but "3.0e" with no digits after the exponent gives 0. Blanks around
    // the number are accepted, a blank after the sign is not.
    Integer Kind;
  } const cases[] = {
      {u"12", 1},
      {u" 1.5 ", 2},
      {u"1e5", 2},
      {u"1E+5", 2},
      {u"-5", 1},
      {u"+5", 1},
      {u"- 5", 0},
      {u"12abc", 0},
      {u"3.0e", 0},
      {u"1.5d", 0},
      {u"12 34", 0},
      {u".5", 0},
      {u"", 0},
      {u"-", 0},
      {u"abc", 0},
      {u"1,5", 0},
      {u"0x1F", 1},
      // Wider than 32 bits, still an integer.
      {u"5000000000", 1},
  };
  for (const Case& c : cases) EXPECT_EQ(NumericTypeOf(c.S, nullptr), c.Kind) << testing::PrintToString(c.S);
}

TEST_F(ValidationTest, NumericTypeOfFollowsTheUsersDecimalSeparator) {
  // Replaces the fixture's settings for the length of this test, making the comma the decimal
  // separator.
  testing::PinnedSettings comma({.DecimalSeparator = u','});
  EXPECT_EQ(NumericTypeOf(u"1.5", nullptr), 0);
  // The scan stops at the comma, so the text is taken for an integer that
  // does not convert.
  EXPECT_EQ(NumericTypeOf(u"1,5", nullptr), 0);
  // An exponent needs no separator, so this text is a float under either setting.
  EXPECT_EQ(NumericTypeOf(u"1e5", nullptr), 2);
}

TEST_F(ValidationTest, HasOpenAndCloseCharsNeedsBothEndsOfAtLeastTwoCharacters) {
  EXPECT_TRUE(HasOpenAndCloseChars(u"(a)", u'(', u')', nullptr));
  EXPECT_TRUE(HasOpenAndCloseChars(u"()", u'(', u')', nullptr));
  EXPECT_TRUE(HasOpenAndCloseChars(u"''", u'\'', u'\'', nullptr));
  // A single character is both the first and the last one, but it must not count as a pair; the
  // length has to be checked as well as the two ends.
  EXPECT_FALSE(HasOpenAndCloseChars(u"'", u'\'', u'\'', nullptr));
  EXPECT_FALSE(HasOpenAndCloseChars(u"", u'(', u')', nullptr));
  // Blanks are not trimmed here: the opening character has to be the very first one.
  EXPECT_FALSE(HasOpenAndCloseChars(u" (a)", u'(', u')', nullptr));
}

TEST_F(ValidationTest, IsValidStringChecksLiteralsOfBothStyles) {
  struct Case {
    String S;
    Char Quote;
    // With escapes on, a backslash hides the quote after it, so the same text with an inner \" is
    // a single literal when this is true and is refused when it is false. Two backslashes pair up,
    // which leaves a following quote free to close the literal.
    bool AllowEscapes;
    // Allows bare text to be turned into a literal. Text that already holds a quoted part or a
    // character code is refused even so, as in "'a' b" and "#13 b".
    bool AutoQuote;
    // The message the call returns. Character codes end at 65535: "'a'#65535" is accepted, while
    // "'a'#65536" returns SValidateAsciiValueError.
    String Error;
    // What NewString must hold afterwards: the input unchanged, also after an error, unless the
    // text was quoted automatically. Quoting keeps the outer blanks, so " abc " becomes "' abc '".
    String NewText;
  } const cases[] = {
      // Object Pascal: doubled quotes, character codes, joined parts.
      {u"'abc'", u'\'', false, false, u"", u"'abc'"},
      {u" 'it''s' ", u'\'', false, false, u"", u" 'it''s' "},
      {u"'a'#13#10'b'", u'\'', false, false, u"", u"'a'#13#10'b'"},
      {u"'a' + 'b'", u'\'', false, false, u"", u"'a' + 'b'"},
      {u"#13 + 'x'", u'\'', false, false, u"", u"#13 + 'x'"},
      {u"#65", u'\'', false, false, u"", u"#65"},
      {u"'\"'", u'\'', false, false, u"", u"'\"'"},
      {u"'abc", u'\'', false, false, SValidateQuotesError, u"'abc"},
      {u"'a' +", u'\'', false, false, SValidateQuotesError, u"'a' +"},
      {u"", u'\'', false, false, SValidateQuotesError, u""},
      {u"   ", u'\'', false, true, SValidateQuotesError, u"   "},
      {u"#1x", u'\'', false, false, SValidateAsciiValueError, u"#1x"},
      {u"'a'#", u'\'', false, false, SValidateAsciiValueError, u"'a'#"},
      {u"'a'#'b'", u'\'', false, false, SValidateAsciiValueError, u"'a'#'b'"},
      {u"'a'#65535", u'\'', false, false, u"", u"'a'#65535"},
      {u"'a'#65536", u'\'', false, false, SValidateAsciiValueError, u"'a'#65536"},
      {u"'a'#99999999999", u'\'', false, false, SValidateAsciiValueError, u"'a'#99999999999"},
      // Bare text only by quoting it, and only when nothing of it is quoted.
      {u"abc", u'\'', false, false, SValidateQuotesError, u"abc"},
      {u" abc ", u'\'', false, true, u"", u"' abc '"},
      {u"\"abc\"", u'\'', false, true, u"", u"'\"abc\"'"},
      {u"'a' b", u'\'', false, true, SValidateQuotesError, u"'a' b"},
      {u"#13 b", u'\'', false, true, SValidateQuotesError, u"#13 b"},
      // C: backslash escapes, no character codes.
      {u"\"abc\"", u'"', true, false, u"", u"\"abc\""},
      {u"\"a\\\"b\"", u'"', true, false, u"", u"\"a\\\"b\""},
      {u"\"a\\\\\"", u'"', true, false, u"", u"\"a\\\\\""},
      {u"\"a\\\"b\"", u'"', false, false, SValidateQuotesError, u"\"a\\\"b\""},
      {u"\"abc\\\"", u'"', true, false, SValidateQuotesError, u"\"abc\\\""},
      {u"\"a\"#13", u'"', true, false, SValidateQuotesError, u"\"a\"#13"},
      {u"'a'", u'"', true, false, SValidateQuotesError, u"'a'"},
      {u"abc\\\\", u'"', true, true, u"", u"\"abc\\\\\""},
      // Quoting would let the backslash escape the closing quote.
      {u"abc\\", u'"', true, true, SValidateQuotesError, u"abc\\"},
      {u"abc\\", u'"', false, true, u"", u"\"abc\\\""},
  };
  for (const Case& c : cases) {
    // Filled with other text before each call, so a call that fails to set NewString, even on an
    // error, is noticed.
    NewString = u"stale";
    EXPECT_EQ(IsValidString(c.S, c.Quote, nullptr, c.AllowEscapes, c.AutoQuote), c.Error)
        << testing::PrintToString(c.S);
    EXPECT_EQ(NewString, c.NewText) << testing::PrintToString(c.S);
  }
}

TEST_F(ValidationTest, SameTextKindComparesWithTheKindOfTheFirstText) {
  struct Case {
    String Text1;
    String Text2;
    // The first text sets the rule. A number wants the same numeric type, so "12" does not go with
    // "1.5" while "1.5" goes with "2e3". A bracketed text wants the same pair and ignores what is
    // inside, so "(a)" goes with "(1)" but not with "[b]". Plain text accepts "True" or "(x)", but
    // neither a number nor a literal.
    bool Same;
  } const cases[] = {
      {u"12", u" 7 ", true},     {u"12", u"1.5", false},      {u"1.5", u"2e3", true},
      {u"12", u"x", false},      {u"True", u" false ", true}, {u"True", u"1", false},
      {u"True", u"(x)", false},  {u"(a)", u"(b)", true},      {u"(a)", u"[b]", false},
      {u"[a]", u"[True]", true}, {u"(a)", u"(1)", true},      {u"'a'", u"'b'#13", true},
      {u"'a'", u"\"b\"", false}, {u"'a'", u"b", false},       {u"\"a\"", u"\"b\\\"c\"", true},
      {u"\"a\"", u"'b'", false}, {u"abc", u"xyz", true},      {u"abc", u"True", true},
      {u"abc", u"(x)", true},    {u"abc", u"'x'", false},     {u"abc", u"5", false},
      {u"'a'", u"7", false},     {u"(a)", u"7", false},       {u"", u"", true},
  };
  for (const Case& c : cases)
    EXPECT_EQ(SameTextKind(c.Text1, c.Text2), c.Same)
        << testing::PrintToString(c.Text1) << " " << testing::PrintToString(c.Text2);
}

TEST_F(ValidationTest, ClassifyTextNamesThePairOrQuoteAndLeavesNewStringAlone) {
  // Some of the texts below are literals, and checking a literal with IsValidString writes
  // NewString. ClassifyText has to leave the value as it found it.
  NewString = u"kept";
  EXPECT_EQ(ClassifyText(u" 2.5 ").Class, TTextKindClass::Number);
  EXPECT_EQ(ClassifyText(u" 2.5 ").NumericType, 2);
  EXPECT_EQ(ClassifyText(u"FALSE").Class, TTextKindClass::Boolean);
  // Outer blanks are ignored when the enclosing pair is looked for, just as they are for the
  // number above.
  const TTextKind braces = ClassifyText(u" {x} ");
  EXPECT_EQ(braces.Class, TTextKindClass::Bracketed);
  EXPECT_EQ(braces.Brackets.Close, u'}');
  EXPECT_EQ(ClassifyText(u"\"x\"").Quote, u'"');
  EXPECT_EQ(ClassifyText(u"'x'").Quote, u'\'');
  EXPECT_EQ(ClassifyText(u"x").Class, TTextKindClass::Plain);
  EXPECT_EQ(NewString, u"kept");
}

// --- Entry validation ---

struct EntryCase {
  String Orig;
  String Xlat;
  // The quote character of a literal, or 0 to leave literals unchecked: with 0 the source "'abc'"
  // accepts a bare xyz unchanged.
  Char Quote;
  // The replies to the questions in the order they are asked. Error boxes take none, so a case may
  // list messages and still have no answers.
  std::vector<TModalResult> Answers;
  bool Accepted;
  // The translation after the call. It can differ from Xlat even when the entry is refused,
  // because repairs made before the refusal stay.
  String Result;
  std::vector<String> Messages;
};

class ValidateEntryTest : public ValidationTest {
 protected:
  // Runs each case with the given checks and compares the answer, the
  // translation and the messages shown, in order.
  void Check(const std::vector<EntryCase>& cases, bool CheckFormat, bool CheckEscapes) {
    for (const EntryCase& c : cases) {
      SCOPED_TRACE(testing::PrintToString(c.Orig) + " / " + testing::PrintToString(c.Xlat));
      answers.assign(c.Answers.begin(), c.Answers.end());
      boxes.clear();
      // ValidateEntry changes the translation in place, so each case works on a copy of its
      // constant row.
      String xlat = c.Xlat;
      EXPECT_EQ(ValidateEntry(nullptr, c.Orig, xlat, nullptr, nullptr, CheckFormat, CheckEscapes, c.Quote), c.Accepted);
      EXPECT_EQ(xlat, c.Result);
      std::vector<String> shown;
      for (const Box& box : boxes) shown.push_back(box.Message);
      EXPECT_EQ(shown, c.Messages);
      // Answers left over mean that an expected question never came. An unexpected question is
      // caught by the comparison of the messages above.
      EXPECT_TRUE(answers.empty()) << "questions not asked";
    }
  }
};

TEST_F(ValidateEntryTest, ANumberNeedsANumberOfTheSameKindAndNothingElse) {
  const String mismatchInteger = Format(SNumericTypeMismatch, {SInteger, u"ten"});
  // Compared with the full text once, so that a change to the resource string or to its
  // placeholders is noticed; the cases below only format the same constants again.
  EXPECT_EQ(mismatchInteger, u"数值类型不匹配: 需要整数，但找到的是'ten'。");
  // The source decides the type: "10" refuses "1.0", and "1.5" refuses "2" as well as a float in
  // brackets. These are errors, not questions, so no answer is queued. An accepted number keeps
  // its blanks, as in " 12 ".
  Check({{u"10", u"ten", u'\'', {}, false, u"ten", {mismatchInteger}},
         {u"10", u" 12 ", u'\'', {}, true, u" 12 ", {}},
         {u"10", u"1.0", u'\'', {}, false, u"1.0", {Format(SNumericTypeMismatch, {SInteger, u"1.0"})}},
         {u"1.5", u"2", u'\'', {}, false, u"2", {Format(SNumericTypeMismatch, {SFloat, u"2"})}},
         {u"1.5", u"(2.5)", u'\'', {}, false, u"(2.5)", {Format(SNumericTypeMismatch, {SFloat, u"(2.5)"})}}},
        true, true);
}

TEST_F(ValidateEntryTest, FormatSpecifiersMayMoveButNotChange) {
  // Builds the message expected for two lists of specifiers. Each specifier is written with its
  // argument index, so an implicit %s in first place appears as [%0:s].
  const auto report = [](const String& Orig, const String& Xlat) {
    return Format(SValidateFormatSpecifierError,
                  {u"- " + SOrigString + Orig + u"\r\n- " + SCurrString + Xlat + u"\r\n"});
  };
  const String changed = report(u"[%0:s]", u"[%0:d]");
  // A difference is a question: mrYes accepts the changed specifiers, mrNo refuses them, and the
  // text stays as typed either way. Specifiers are compared by argument index and without regard
  // to case, so '%1:d %0:s' matches '%s %d' and %s matches %S without a box. A doubled percent
  // sign is no specifier and may be dropped.
  Check({{u"'%s files'", u"'%d 个文件'", u'\'', {mrNo}, false, u"'%d 个文件'", {changed}},
         {u"'%s files'", u"'%d 个文件'", u'\'', {mrYes}, true, u"'%d 个文件'", {changed}},
         {u"'%s %d'", u"'%1:d %0:s'", u'\'', {}, true, u"'%1:d %0:s'", {}},
         {u"'%S'", u"'%s'", u'\'', {}, true, u"'%s'", {}},
         // Format numbers the arguments in order: swapping implicit
         // specifiers swaps the arguments they take.
         {u"'%s %d'", u"'%d %s'", u'\'', {mrNo}, false, u"'%d %s'", {report(u"[%0:s][%1:d]", u"[%0:d][%1:s]")}},
         {u"'%s of %s'", u"'%s'", u'\'', {mrNo}, false, u"'%s'", {report(u"[%0:s][%1:s]", u"[%0:s]")}},
         {u"'%s'", u"'%s %s'", u'\'', {mrNo}, false, u"'%s %s'", {report(u"[%0:s]", u"[%0:s][%1:s]")}},
         {u"'%s'", u"'x'", u'\'', {mrNo}, false, u"'x'", {report(u"[%0:s]", u"")}},
         {u"'100%%'", u"'百分之百'", u'\'', {}, true, u"'百分之百'", {}},
         // An index too large for an integer makes no specifier.
         {u"'%s'", u"'%99999999999:s'", u'\'', {mrNo}, false, u"'%99999999999:s'", {report(u"[%0:s]", u"")}}},
        true, false);
}

TEST_F(ValidateEntryTest, EscapeSequencesMustBeCompleteBeforeTheClosingQuote) {
  const std::vector<String> refused{SValidateEscapeSequencesError};
  // The unknown escape \q is refused, while \n, \t, \X41 and \0 pass. Backslashes are read in
  // pairs: two before the closing quote form one complete escape, but a single one takes the quote
  // with it and leaves the literal open.
  Check({{u"\"a\"", u"\"x\\qy\"", u'"', {}, false, u"\"x\\qy\"", refused},
         {u"\"a\"", u"\"x\\ny\\t\"", u'"', {}, true, u"\"x\\ny\\t\"", {}},
         {u"\"a\"", u"\"x\\\\y\"", u'"', {}, true, u"\"x\\\\y\"", {}},
         {u"\"a\"", u"\"x\\\\\"", u'"', {}, true, u"\"x\\\\\"", {}},
         {u"\"a\"", u"\"x\\X41\\0\"", u'"', {}, true, u"\"x\\X41\\0\"", {}},
         {u"\"a\"", u"\"x\\\"", u'"', {}, false, u"\"x\\\"", refused},
         // Quoting it would let the backslash escape the closing quote.
         {u"\"a\"", u"\\", u'"', {}, false, u"\\", {SValidateQuotesError}},
         {u"\"a\"", u"", u'"', {}, true, u"\"\"", {}}},
        false, true);
}

TEST_F(ValidateEntryTest, TheUserChoosesWhoseBlanksStayInsideTheQuotes) {
  const String leading = SValidateLeadingSpacesError;
  const String trailing = SValidateTrailingSpacesError;
  // On mrYes the translation gets the blanks of the source, which may also remove some: "'   y'"
  // becomes "'y'" for the source "'x'". On mrNo it keeps its own, and mrCancel refuses the entry.
  // Leading blanks are asked about before trailing ones. A bare y is quoted without a question,
  // although the source starts with a blank.
  Check({{u"' x'", u"'y'", u'\'', {mrYes}, true, u"' y'", {leading}},
         {u"' x'", u"'y'", u'\'', {mrNo}, true, u"'y'", {leading}},
         {u"' x'", u"'y'", u'\'', {mrCancel}, false, u"'y'", {leading}},
         {u"'x'", u"'   y'", u'\'', {mrYes}, true, u"'y'", {leading}},
         {u"'x  '", u"'y '", u'\'', {mrYes}, true, u"'y  '", {trailing}},
         {u"' x '", u"'y'", u'\'', {mrYes, mrYes}, true, u"' y '", {leading, trailing}},
         // Cancelled at the trailing blanks: the leading ones are taken.
         {u"' x '", u"'y'", u'\'', {mrYes, mrCancel}, false, u"' y'", {leading, trailing}},
         // A text of blanks counts them once, as leading blanks.
         {u"'  '", u"'a'", u'\'', {mrYes}, true, u"'  a'", {leading}},
         {u"' x'", u"y", u'\'', {}, true, u"'y'", {}},
         {u"\" x\"", u"\"y\"", u'"', {mrYes}, true, u"\" y\"", {leading}}},
        false, false);
}

TEST_F(ValidateEntryTest, ATranslationOfALiteralIsALiteral) {
  // Set here because the expected results depend on it: bare text is quoted to match a literal
  // source only while this option is on.
  UVOINTOptionProps->AutomaticQuoteStrings->SetValue(true);
  Check({{u"'abc'", u"", u'\'', {}, true, u"''", {}},
         {u"'abc'", u"xyz", u'\'', {}, true, u"'xyz'", {}},
         {u"'abc'", u"'x", u'\'', {}, false, u"'x", {SValidateQuotesError}},
         {u"'abc'", u"'x'#1x", u'\'', {}, false, u"'x'#1x", {SValidateAsciiValueError}},
         {u"'a'#13", u"'b'#10", u'\'', {}, true, u"'b'#10", {}},
         {u"\"abc\"", u"xyz", u'"', {}, true, u"\"xyz\"", {}},
         // Only a literal source makes one of the translation.
         {u"abc", u"xyz", u'\'', {}, true, u"xyz", {}},
         {u"'abc'", u"xyz", 0, {}, true, u"xyz", {}}},
        false, false);
  // The same pair that was repaired above is now refused and left as typed.
  UVOINTOptionProps->AutomaticQuoteStrings->SetValue(false);
  Check({{u"'abc'", u"xyz", u'\'', {}, false, u"xyz", {SValidateQuotesError}}}, false, false);
}

TEST_F(ValidateEntryTest, EnclosingBracketsAreAddedOrTheirPlaceRefused) {
  // The message names the bracket at fault, so the cases below also show which of the two was
  // found out of place.
  const String open = Format(SValidateCharPos, {u"("});
  const String close = Format(SValidateCharPos, {u")"});
  // A source enclosed in a pair passes that pair on: "  xyz " is trimmed and becomes "[xyz]", and
  // a bracket already there is not doubled, so "xyz}" becomes "{xyz}". Closing brackets further in
  // are limited by the source: "(a) (b)" has one before its last, so "(x) (y)" passes and "(x) (y)
  // (z)" with two does not. Only the outer pair is added, so "([a])" turns x into "(x)".
  Check({{u"(abc)", u"xyz", 0, {}, true, u"(xyz)", {}},
         {u" [abc] ", u"  xyz ", 0, {}, true, u"[xyz]", {}},
         {u"{abc}", u"xyz}", 0, {}, true, u"{xyz}", {}},
         {u"(abc)", u"", 0, {}, true, u"()", {}},
         {u"(abc)", u"x)y", 0, {}, false, u"x)y", {close}},
         {u"(abc)", u"(x)y)", 0, {}, false, u"(x)y)", {close}},
         {u"(abc)", u"x(y", 0, {}, false, u"x(y", {open}},
         {u"(abc)", u"(x(y)", 0, {}, true, u"(x(y)", {}},
         // Inner brackets of the source may be kept.
         {u"(a (b))", u"(x (y))", 0, {}, true, u"(x (y))", {}},
         {u"(a) (b)", u"(x) (y)", 0, {}, true, u"(x) (y)", {}},
         {u"(a) (b)", u"(x) (y) (z)", 0, {}, false, u"(x) (y) (z)", {close}},
         {u"([a])", u"x", 0, {}, true, u"(x)", {}},
         {u"a (b)", u" x ", 0, {}, true, u"x", {}},
         {u"(", u"x", 0, {}, true, u"x", {}}},
        false, false);
}

// A grid on a form, with the units it paints with started; its cells live
// in the owner's data: the source text in column 0, the translation in
// column 1.
class ValidateGridEntryTest : public ValidateEntryTest {
 protected:
  ValidateGridEntryTest() {
    form = new TForm(Application);
    grid = new TUVOGrid(form);
    // The cast to a reference throws if the grid uses another column class, before any column is
    // added.
    auto& colDefs = dynamic_cast<TColDefs&>(*grid->ColDefs());
    // Column 0 is marked as the source language and column 1 as the translation, the same order as
    // in cells.
    for (const TLCIDType type : {LCIDOrig, LCIDXlat})
      colDefs.Add(u"", u"", u"", stString, nullptr, 0, sdNone, etEditor, SyncNull, type);
    grid->SetColCount(2);
    grid->SetRowCount(2);
    // The row is ignored, so every row shows the same two strings.
    grid->OnGetCellValue = [this](TObject*, Integer ACol, Integer, String& Value) { Value = cells[ACol]; };
    grid->OnSetCellValue = [this](TObject*, Integer ACol, Integer, const String& Value) {
      cells[ACol] = Value;
      // Counts the writes, so a test can tell a cell that was left alone from one written back
      // with the same text.
      ++writes;
    };
  }
  // Deletes the form, and the grid with it, while the started units and the cells still exist,
  // since members are destroyed after this body has run. It also comes before the application
  // object goes.
  ~ValidateGridEntryTest() override { delete form; }

  TStartedUnits units{"Uvogridfonts"};
  TForm* form;
  TUVOGrid* grid;
  String cells[2];
  Integer writes = 0;
};

TEST_F(ValidateGridEntryTest, ARepairedTranslationIsWrittenBackEvenWhenRefused) {
  cells[0] = u"'abc'";
  cells[1] = u"'xyz'";
  EXPECT_TRUE(ValidateGridEntry(grid, 0, 1, 1, true, false, u'\''));
  // The translation needed no repair, so the cell must not be written at all.
  EXPECT_EQ(writes, 0);

  cells[1] = u"xyz";
  EXPECT_TRUE(ValidateGridEntry(grid, 0, 1, 1, true, false, u'\''));
  EXPECT_EQ(cells[1], u"'xyz'");
  EXPECT_EQ(writes, 1);

  // The leading blank is taken, then the trailing one refused.
  cells[0] = u"' x '";
  cells[1] = u"'y'";
  answers = {mrYes, mrCancel};
  // Refused as a whole, yet the leading blank accepted first is kept and written back, which
  // raises the count to 2.
  EXPECT_FALSE(ValidateGridEntry(grid, 0, 1, 1, true, false, u'\''));
  EXPECT_EQ(cells[1], u"' y'");
  EXPECT_EQ(writes, 2);

  cells[0] = u"10";
  cells[1] = u"ten";
  EXPECT_FALSE(ValidateGridEntry(grid, 0, 1, 1, true, false, u'\''));
  EXPECT_EQ(boxes.back().Message, Format(SNumericTypeMismatch, {SInteger, u"ten"}));
  // Refused without any repair, so nothing is written and the count stays at 2.
  EXPECT_EQ(writes, 2);
}

// --- Comments ---

TEST_F(ValidationTest, ValidateCommentKeepsTheSourcesMarkers) {
  struct Case {
    String Orig;
    String Xlat;
    bool Accepted;
    // An accepted comment is trimmed, so "  // b  " becomes "// b". When the source has no marker
    // the text is left alone, blanks included.
    String Result;
    // Compares the type of the box as well as its text: a wrong marker is an error that the user
    // cannot answer away.
    std::vector<Box> Shown;
  } const cases[] = {
      {u"// a", u"  // b  ", true, u"// b", {}},
      {u"// a", u"b", false, u"b", {Error(SInvalidOpeningChars)}},
      {u"// a", u"", false, u"", {Error(SInvalidOpeningChars)}},
      {u"/* a */", u" /* b */ ", true, u"/* b */", {}},
      {u"/* a */", u"/* b", false, u"/* b", {Error(SInvalidClosingChars)}},
      {u"/* a */", u"/* b */ c */", false, u"/* b */ c */", {Error(SInvalidClosingChars)}},
      {u"/* a */ /* b */", u"/* x */ /* y */", true, u"/* x */ /* y */", {}},
      {u"(* a *)", u"(*)", false, u"(*)", {Error(SInvalidClosingChars)}},
      {u"(* a *)", u"{ b }", false, u"{ b }", {Error(SInvalidOpeningChars)}},
      {u"{ a }", u"{ b }", true, u"{ b }", {}},
      // A source comment left open does not make the translation close.
      {u"{ a", u"{ b", true, u"{ b", {}},
      // Nothing to keep: the user is never stuck in the cell.
      {u"plain text", u"  anything  ", true, u"  anything  ", {}},
      {u"", u"x", true, u"x", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.Orig) + " / " + testing::PrintToString(c.Xlat));
    boxes.clear();
    String xlat = c.Xlat;
    EXPECT_EQ(ValidateComment(c.Orig, xlat), c.Accepted);
    EXPECT_EQ(xlat, c.Result);
    EXPECT_EQ(boxes, c.Shown);
  }
  // The cases compare only with the constant, so the wording and the line break inside it are
  // checked here once.
  EXPECT_EQ(SInvalidOpeningChars, u"打开字符无效:\r\n他们和原始值不匹配。");
}

}  // namespace
}  // namespace uvobase
