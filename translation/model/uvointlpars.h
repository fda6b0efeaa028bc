// The 8-bit tokenizer of Object Pascal and C++ source text, resource scripts
// and form text. It holds one text in an editable buffer, searches it for
// tokens or walks it token by token, character, line, string literal or
// comment, and knows enough of both languages to step over string literals,
// comments and preprocessor directives unless told to look inside them. It
// can change the text in place and write it back.
//
// Positions are pointers into the buffer (PAnsiChar). They stay valid until
// the next operation that changes the text or loads another one; a position
// handed back to the parser that lies outside its text raises
// EInvalidPointer. Offsets passed to the editing operations are 0-based from
// MemStart.
#pragma once

#include <exception>
#include <memory>
#include <string_view>
#include <vector>

#include "platform/pantil/classes_convert.h"
#include "platform/rtl/exceptions.h"
#include "translation/model/uvoansistrings.h"
#include "translation/model/uvointlstrm.h"

namespace uvobase {

using namespace rtl;

using PAnsiChar = AnsiChar*;
// Lead bytes of the double-byte characters of a code page.
using TUVOLeadBytes = TAnsiCharSet;
using TCharSet = TAnsiCharSet;

// clang-format off
inline const String sParserCannotOpenFile = u"无法打开文件： %s";
inline const String sInitParserNotCalled = u"InitParser没有被调用。";
inline const String sSearchArrayHasEmptyString = u"搜索数组包含一个空字符串。";
inline const String sUnterminatedString = u"在文件中未终止的字符串。";
inline const String sNotInComment = u"我们不能在注释中。";
// clang-format on

// A string literal is not closed before its line ends.
RTL_DECLARE_EXCEPTION(EQuoteError, Exception);
// A token list holds an empty token.
RTL_DECLARE_EXCEPTION(EEmptyString, Exception);
// A search was started with no text loaded.
RTL_DECLARE_EXCEPTION(EInitNotCalled, Exception);

// The kind of the current token.
enum TTokenType { ttNone, ttEOF, ttIdentifier, ttNonIdentifier };

// What a multi-token search does at a character when its token list is
// empty: accept the token that begins there (esaNextToken), the first
// identifier character or blank (esaSkipToken, which becomes esaSkipID when
// the current token is an identifier), the first character that is not an
// identifier character (esaSkipID), or the next character (esaNextChar).
enum TEmptySetAction { esaNextToken, esaSkipToken, esaSkipID, esaNextChar };

// A saved copy of the parser's position and switches.
class TState : public TObject {
 public:
  bool FCaseSensSave = false;
  AnsiString FCurrTokenSave;
  bool FInitCalledSave = false;
  String FFileNameSave;
  bool FIsInDirectiveSave = false;
  bool FIsInCommentSave = false;
  bool FIsInQuotesSave = false;
  bool FIsCPPSave = false;
  bool FIsPascalSave = false;
  PAnsiChar FMemSave = nullptr;
  PAnsiChar FPTokenLineSave = nullptr;
  bool FSearchInCommentsSave = false;
  bool FSearchInDirectivesSave = false;
  bool FSearchInQuotesSave = false;
  bool FSkipEscSequencesSave = false;
  bool FSkipFormatSequencesSave = false;
  Integer FTokenIndexSave = 0;
  Integer FTokenLineNumSave = 0;
  bool FWholeWordsSave = false;
  AnsiChar FQuoteCharTypeSave = '\0';
};

class TIntlParser : public TObject {
 public:
  // No text; code page 0 (the system's ANSI code page); errors discarded.
  TIntlParser();
  // TIntlParser() and InitParser; a text that cannot be loaded leaves the
  // parser empty without a report.
  TIntlParser(const String& AFileName, bool AWholeWords, const AnsiChar* AMem);
  ~TIntlParser() override;

  // --- Loading ---

  // Loads the text from AMem (read up to its first NUL; it may point into
  // the buffer) or, when AMem is null, from the file, which drops the
  // previous text unsaved. The mode follows the extension of the file name
  // (kept from the previous load when AFileName is empty): the built-in
  // lists first, then the user's lists "Pascal" and "CPP" under
  // "\Software\Ondrelle\IntlPars". Resets the switches, turns ShowErrors on
  // and saves the default state. Answers the start of the text, or null when
  // the file is missing (reported through ShowError). A form file is held
  // as form text whatever layout it is stored in (binary, behind a resource
  // header, or text); a damaged one raises the converter's EReadError,
  // EInvalidImage or EParserError.
  PAnsiChar InitParser(const String& AFileName, bool AWholeWords, const AnsiChar* AMem);
  // The whole of AStream as the text, under the file name of the previous load.
  PAnsiChar InitParser(TStream& AStream, bool AWholeWords);
  // Loads the buffer only and moves to its start.
  PAnsiChar Reload(const String& AFileName, const AnsiChar* AMem);
  // Writes the text to AFileName when it is not empty (whole or not at all),
  // frees the buffer and empties the parser. A form file is written in the
  // layout it was loaded from (form text handed over in memory stays text).
  void TermParser(const String& AFileName);
  // To the start of the text on line 1 with no current token; the default
  // state follows, so RestoreDefaults returns here.
  PAnsiChar ResetPointer();

  // --- Editing (offsets within the text, else EStreamError); each ends with
  // ResetPointer and answers the new TokenLoc ---

  // TokenLoc one past the inserted text, but never past the end of the text.
  PAnsiChar Insert(Integer Start, const AnsiString& St);
  // TokenLoc at Start.
  PAnsiChar Delete(Integer Start, Integer Len);
  // TokenLoc right after the new text.
  PAnsiChar Replace(Integer Start, Integer Len, const AnsiString& St);
  // The first occurrence of OldSt, or with All every one (resuming after each
  // replacement); an empty OldSt replaces nothing. TokenLoc at the start.
  PAnsiChar Replace(const AnsiString& OldSt, const AnsiString& NewSt, bool All);

  // --- Modes ---

  // In source mode the two languages exclude each other: switching one off
  // switches the other on (its comment markers and defaults unchanged).
  // Switching one on sets its comment markers, CaseSens, SkipEscSequences and
  // SkipFormatSequences.
  void SetIsCPP(bool Value);
  void SetIsPascal(bool Value);
  // Switching it off also clears both languages.
  void SetIsSourceCode(bool Value);
  // Takes the code page's lead bytes; the previous code page is kept and
  // swapped back without asking the system. An unknown code page changes
  // nothing.
  void SetCodePage(Integer CodePage);

  // --- Saved states ---

  // Appends a copy of the position and switches and answers its index; with
  // UseDefaults then restores the default state.
  Integer SaveState(bool UseDefaults);
  // Copies state Index (-1: the last) back and removes it unless it is the
  // default state; answers the number of states left. EListError for an
  // index out of range.
  Integer RestoreState(Integer Index);
  void RestoreDefaults();
  // Changes one switch of the default state by its name ("SearchInDirectives",
  // "SearchInComments", "SearchInQuotes", "SkipEscSequences",
  // "SkipFormatSequences", "WholeWords", "CaseSens", "IsCPP", "IsPascal");
  // other names change nothing.
  void ForceDefault(const AnsiString& AField, bool Value);
  void ClearStates();

  // The error path: with ShowErrors on, E is raised, or without one Msg is
  // shown in an error box; with ShowErrors off nothing happens.
  void ShowError(const String& Msg, std::exception_ptr E);

  // --- Searching and stepping ---
  //
  // Searches start at PSt (null: TokenLoc) and, unless a switch says
  // otherwise, find nothing inside string literals, comments and C++
  // directives. The flags InQuotes, InComment and InDirective continue a scan
  // that stopped inside a string, comment or directive (IsInQuotes,
  // IsInComment, IsInDirective tell where the last one ended). A search that
  // finds nothing sets TokenLoc to null, and every later one answers null
  // until a state is restored. A hit is not stepped past: searching again
  // from TokenLoc finds it again.

  // The next occurrence of FindSt.
  PAnsiChar FindSingleToken(const AnsiString& FindSt, PAnsiChar PSt, bool InQuotes, bool InComment, bool InDirective);
  // The next occurrence of any of Tokens (ArrayIndex: which one); with no
  // tokens, where EmptySetAction accepts.
  PAnsiChar FindToken(const std::vector<AnsiString>& Tokens, PAnsiChar PSt, bool InQuotes, bool InComment,
                      bool InDirective, TEmptySetAction EmptySetAction);
  // Moves NumToAdvance tokens on; a token is a run of identifier characters
  // or a run of other non-blank characters, which takes skipped literals,
  // comments and directives whole.
  PAnsiChar NextToken(Integer NumToAdvance, bool InQuotes, bool InComment, bool InDirective);
  // To the first character after the current token.
  PAnsiChar SkipToken(bool InQuotes, bool InComment, bool InDirective);
  // TokenLoc moved on by the length of CurrToken.
  PAnsiChar SkipCurrToken();
  PAnsiChar NextChar(bool InQuotes, bool InComment, bool InDirective);
  // The start of the next line; null on the last one. The flags are not used.
  PAnsiChar NextLine(bool InQuotes, bool InComment, bool InDirective);
  // The next Ch from TokenLoc itself, literals and comments included.
  PAnsiChar QuickFindCh(AnsiChar Ch);
  // The next character of Ch from TokenLoc itself. The flags are not used.
  PAnsiChar FindChar(const TCharSet& Ch, bool InQuotes, bool InComment, bool InDirective);
  // The next string literal with its quotes (BlockBegin and BlockEnd: the
  // 0-based offsets of the quotes); empty when there is none.
  AnsiString NextString(bool InQuotes, bool InComment, bool InDirective);
  // The next comment, without its markers when ExcludeMarkers; empty when
  // there is none. Raises Exception (sNotInComment) when InComment.
  AnsiString NextComment(bool ExcludeMarkers, bool InQuotes, bool InComment, bool InDirective);
  // Token steppers that skip comments by walking the text themselves: C and
  // C++ comments, or Object Pascal comments.
  PAnsiChar NextToken_SkippingComments(Integer NumToAdvance);
  PAnsiChar NextToken_SkippingPASComments(Integer NumToAdvance);

  TTokenType TokenType() const;
  // TokenLoc is null or at the end of the text.
  bool IsEOF() const;
  bool NotEOF() const { return !IsEOF(); }
  // The line that holds the current token, without its line end.
  AnsiString TokenLineString() const;

  // --- Properties ---

  Integer ArrayIndex() const { return FArrayIndex; }
  void SetArrayIndex(Integer Value) { FArrayIndex = Value; }
  bool CaseSens() const { return FCaseSens; }
  void SetCaseSens(bool Value) { FCaseSens = Value; }
  Integer CodePage() const { return FCodePage; }
  const AnsiString& CurrComment() const { return FCurrComment; }
  void SetCurrComment(const AnsiString& Value) { FCurrComment = Value; }
  const AnsiString& CurrToken() const { return FCurrToken; }
  void SetCurrToken(const AnsiString& Value) { FCurrToken = Value; }
  const String& TheFileName() const { return FFileName; }
  bool IsInDirective() const { return FIsInDirective; }
  bool IsInComment() const { return FIsInComment; }
  bool IsInQuotes() const { return FIsInQuotes; }
  bool IsCPP() const { return FIsCPP; }
  bool IsPascal() const { return FIsPascal; }
  bool IsSourceCode() const { return FIsSourceCode; }
  const TUVOLeadBytes& LeadBytes() const { return FLeadBytes; }
  Integer BlockBegin() const { return FBlockBegin; }
  Integer BlockEnd() const { return FBlockEnd; }
  PAnsiChar TokenLoc() const { return FMem; }
  void SetTokenLoc(PAnsiChar Value) { FMem = Value; }
  // Null while no text is loaded.
  TAnsiIntlStream* IntlStream() const { return FIntlStream.get(); }
  bool ShowErrors() const { return FShowErrors; }
  void SetShowErrors(bool Value) { FShowErrors = Value; }
  PAnsiChar PTokenLine() const { return FPTokenLine; }
  void SetPTokenLine(PAnsiChar Value) { FPTokenLine = Value; }
  bool SearchInDirectives() const { return FSearchInDirectives; }
  void SetSearchInDirectives(bool Value) { FSearchInDirectives = Value; }
  bool SearchInComments() const { return FSearchInComments; }
  void SetSearchInComments(bool Value) { FSearchInComments = Value; }
  bool SearchInQuotes() const { return FSearchInQuotes; }
  void SetSearchInQuotes(bool Value) { FSearchInQuotes = Value; }
  bool SkipEscSequences() const { return FSkipEscSequences; }
  void SetSkipEscSequences(bool Value) { FSkipEscSequences = Value; }
  bool SkipFormatSequences() const { return FSkipFormatSequences; }
  void SetSkipFormatSequences(bool Value) { FSkipFormatSequences = Value; }
  Integer TokenIndex() const { return FTokenIndex; }
  void SetTokenIndex(Integer Value) { FTokenIndex = Value; }
  Integer TokenLineNum() const { return FTokenLineNum; }
  void SetTokenLineNum(Integer Value) { FTokenLineNum = Value; }
  bool WholeWords() const { return FWholeWords; }
  void SetWholeWords(bool Value) { FWholeWords = Value; }
  // The buffer's first character; null while no text is loaded.
  PAnsiChar MemStart() const;
  Integer MemSize() const;
  PAnsiChar MemEnd() const { return MemStart() + MemSize(); }

  // The quote character that opened the string being scanned while strings
  // are searched.
  AnsiChar QuoteCharType = '\0';

 private:
  class TScan;
  // How the token steppers treat quotes and comments.
  struct TStepperSyntax;
  // The line count, line start and quote character of a scan that keeps
  // them apart from the parser's own, since its effects are not to last.
  struct TScanTrail {
    Integer LineNum = 0;
    PAnsiChar LineStart = nullptr;
    AnsiChar QuoteChar = '\0';
  };
  // Everything but the text that the scan over a token depends on.
  struct TTokenScanInputs {
    PAnsiChar Start = nullptr;
    Integer Len = 0;
    TUVOLeadBytes LeadBytes;
    Integer LineNum = 0;
    PAnsiChar LineStart = nullptr;
    AnsiChar QuoteChar = '\0';
    bool InitCalled = false;
    bool IsSourceCode = false;
    bool IsCPP = false;
    bool IsPascal = false;
    bool SearchInDirectives = false;
    bool SearchInComments = false;
    bool SearchInQuotes = false;
    bool SkipEscSequences = false;
    bool SkipFormatSequences = false;
    bool operator==(const TTokenScanInputs&) const = default;
  };
  // The outcome of the scan that found where the last token read ends,
  // which is the scan that skipping that token repeats: it stands for that
  // skip while every input and the text the scan read are unchanged.
  struct TTokenSkip {
    // Start null: nothing kept.
    TTokenScanInputs Inputs;
    // The token and the two characters after it (those within the text).
    AnsiString Read;
    // Where the skip stops; null when the token runs to the end of the text.
    PAnsiChar End = nullptr;
    TScanTrail Trail;
    AnsiString Comment;
    bool InQuotes = false;
    bool InComment = false;
    bool InDirective = false;
  };

  // P itself; EInvalidPointer when it lies outside the text.
  PAnsiChar CheckInText(const AnsiChar* P) const;
  // The position and switches to and from a saved state.
  void CopyState(TState& To) const;
  void SetState(const TState& From);
  // The character at P, the NUL at the end of the text.
  AnsiChar CharAt(const AnsiChar* P) const;
  // Where the scans stop: the first NUL of the buffer.
  const AnsiChar* TextEnd() const;
  // The length of the text a scan from Start reads.
  Integer ScanLength(const AnsiChar* Start) const;
  void ChooseMode();
  // The buffer's start; null, reported as a search before InitParser, when
  // there is none.
  PAnsiChar LoadedOrError();
  // Reported for the line LineNum that starts at LineStart.
  void ReportUnterminatedString(bool WithCodePage, Integer LineNum, const AnsiChar* LineStart);
  // The line that starts at LineStart, without its line end.
  AnsiString LineStringAt(const AnsiChar* LineStart) const;
  void ReportEmptyToken();
  // The steps every search begins with: false, or null, when it cannot run.
  bool SearchAllowed(bool InComment);
  PAnsiChar SearchStart(PAnsiChar PSt);
  // A search with no tokens: where Action accepts; null when it does not
  // before the text ends.
  PAnsiChar FindEmptySet(TScan& Scan, TEmptySetAction Action);
  // Makes the token that begins at At the current token. Its end is found
  // by a skip over it from outside literals and comments, which leaves the
  // parser as it was but for the comment it ends in, and which the next
  // step over the token reuses.
  void TokenAt(PAnsiChar At);
  // The inputs of a scan over Len characters from At.
  TTokenScanInputs TokenScanInputs(PAnsiChar At, Integer Len) const;
  // SkipToken with the outcome kept by TokenAt when it stands for it;
  // false, with nothing changed, when it does not.
  bool SkipRememberedToken(bool InQuotes, bool InComment, bool InDirective);
  PAnsiChar StepSkippingComments(Integer NumToAdvance, const TStepperSyntax& Syntax);
  // Moves P past the token there, or past a comment and on to the next
  // token; false when a comment runs to the end of the text.
  bool StepOverToken(const TStepperSyntax& Syntax);
  // The end of the string literal that opens at P.
  PAnsiChar StringEnd(PAnsiChar P, const AnsiChar* Stop, bool CStyle);
  // Moves P one on, counting the line a line feed ends.
  void PassChar(PAnsiChar& P);
  template <typename Found>
  PAnsiChar FindCharWhere(Found IsFound);

  Integer FArrayIndex = -1;
  bool FCaseSens = false;
  std::vector<AnsiString> FComments;
  Integer FCodePage = -1;
  Integer FPrevCodePage = -1;
  AnsiString FCurrComment;
  AnsiString FCurrToken;
  Integer FDefaultStateIndex = -1;
  bool FInitCalled = false;
  String FFileName;
  bool FIsInDirective = false;
  bool FIsInComment = false;
  bool FIsInQuotes = false;
  bool FIsCPP = false;
  bool FIsPascal = false;
  TUVOLeadBytes FLeadBytes;
  TUVOLeadBytes FPrevLeadBytes;
  Integer FBlockBegin = -1;
  Integer FBlockEnd = -1;
  PAnsiChar FMem = nullptr;
  std::unique_ptr<TAnsiIntlStream> FIntlStream;
  pantil::TStreamOriginalFormat FStreamOriginalFormat = pantil::sofUnknown;
  bool FIsSourceCode = false;
  bool FShowErrors = false;
  PAnsiChar FPTokenLine = nullptr;
  PAnsiChar FPTokenLineOrig = nullptr;
  std::vector<std::unique_ptr<TState>> FStates;
  bool FSearchInDirectives = false;
  bool FSearchInComments = false;
  bool FSearchInQuotes = false;
  bool FSkipEscSequences = false;
  bool FSkipFormatSequences = false;
  Integer FTokenIndex = 0;
  Integer FTokenLineNum = 0;
  bool FWholeWords = false;
  TTokenSkip FTokenSkip;

  // The first NUL of the buffer, found again whenever the buffer's memory or
  // size changed, so a search never measures the rest of the text.
  mutable const void* FEndMemory = nullptr;
  mutable Int64 FEndSize = -1;
  mutable const AnsiChar* FTextEnd = nullptr;
};

// The shared tokenizer; exists while the package is loaded.
extern std::unique_ptr<TIntlParser> IntlParser;

namespace uvointlpars {
// Unit start-up creates IntlParser; shutdown frees it.
void Initialize();
void Finalize();
}  // namespace uvointlpars

}  // namespace uvobase
