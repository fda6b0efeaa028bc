// The tokenizer's buffer, language modes, saved states, editing and error
// path, and the shared instance.
#include "translation/model/uvointlpars.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <string_view>

#include "platform/rtl/fileutils.h"
#include "platform/rtl/sysutils.h"
#include "platform/win/codepages.h"
#include "platform/win/registry.h"
#include "translation/model/uvocommon_env.h"
#include "translation/model/uvoconst.h"

namespace uvobase {

// Loads a text from a file, a stream or memory into one buffer, readies it for the token searches,
// edits it and writes it back. InitParser drives the loading: Reload fills the buffer, ChooseMode
// picks the Pascal or C++ rules from the file extension, and SaveState records the outcome as the
// default state. The edits end in ResetPointer, which takes up the buffer's current address and
// moves the default state with it. Saved states are copies of position and switches kept in one
// list. RestoreState removes the state it restores unless it is the default one.
std::unique_ptr<TIntlParser> IntlParser;

namespace {

// Holds the form extensions of kFormExts too, so a form file is tokenized by the Pascal rules once
// it has been turned into text.
constexpr std::array<std::u16string_view, 9> kPascalExts = {u".pas", u".mqr",  u".mfm", u".~mf", u".~mfm",
                                                            u".yfm", u".~yfm", u".mqp", u".inc"};
constexpr std::array<std::u16string_view, 10> kCPPExts = {u".cpp", u".c",   u".cs",  u".hpp", u".h",
                                                          u".qpr", u".rul", u".qpk", u".rc",  u".rcp"};
// Stored in a binary, resource-wrapped or text form and read as text.
constexpr std::array<std::u16string_view, 5> kFormExts = {u".mfm", u".~mf", u".~mfm", u".yfm", u".~yfm"};

constexpr std::u16string_view kUserExtsKey = u"\\Software\\Ondrelle\\IntlPars";

// SameText ignores case, so ".PAS" matches u".pas".
template <std::size_t N>
bool InList(const std::array<std::u16string_view, N>& List, const String& Ext) {
  return std::any_of(List.begin(), List.end(), [&](std::u16string_view e) { return SameText(e, Ext); });
}

// A per-user list: extensions separated by ";", blanks in front ignored,
// empty items dropped, a missing leading "." supplied.
bool InUserList(const String& Value, const String& Ext) {
  // With "dpr; .lpr" the first pass cuts 0 to 3 and tests ".dpr"; the second starts at 4, finds no
  // further ";" and so ends at size 9, testing ".lpr". That leaves from at 10, which ends the
  // loop. An empty value gives one empty item and then stops.
  for (std::size_t from = 0; from <= Value.size();) {
    const std::size_t to = std::min(Value.find(u';', from), Value.size());
    String item = TrimLeft(StringView(Value).substr(from, to - from));
    from = to + 1;
    if (item.empty()) continue;
    if (item.front() != u'.') item.insert(0, 1, u'.');
    if (SameText(item, Ext)) return true;
  }
  return false;
}

bool IsFormFile(const String& FileName) {
  return InList(kFormExts, ExtractFileExt(FileName));
}

// The opening comment markers of each language, in the order searches
// report them (ArrayIndex).
constexpr std::array<std::string_view, 3> kPascalComments = {"//", "(*", "{"};
constexpr std::array<std::string_view, 2> kCPPComments = {"//", "/*"};

}  // namespace

TIntlParser::TIntlParser() {
  // FCodePage starts at -1, so 0 counts as a change and its lead bytes are really fetched.
  SetCodePage(0);
}

TIntlParser::TIntlParser(const String& AFileName, bool AWholeWords, const AnsiChar* AMem) : TIntlParser() {
  // ShowErrors is still off here, as InitParser turns it on only after a successful load. That is
  // why a failed load goes unreported.
  InitParser(AFileName, AWholeWords, AMem);
}

// TermParser is not called, so changes to the text that were not written before are lost.
TIntlParser::~TIntlParser() = default;

// Asked of the stream on each call rather than kept, because an edit may move the buffer.
PAnsiChar TIntlParser::MemStart() const {
  return FIntlStream ? static_cast<PAnsiChar>(FIntlStream->Memory()) : nullptr;
}

Integer TIntlParser::MemSize() const {
  return FIntlStream ? static_cast<Integer>(FIntlStream->Size()) : 0;
}

const AnsiChar* TIntlParser::TextEnd() const {
  const void* memory = MemStart();
  const Int64 size = MemSize();
  // Memory and size together are the key of the cached end: the search for a NUL is repeated only
  // when one of them differs from the last call. The initial size of -1 matches no buffer, so the
  // first call does the search.
  if (memory != FEndMemory || size != FEndSize) {
    const auto* nul = static_cast<const AnsiChar*>(std::memchr(memory, 0, static_cast<std::size_t>(size)));
    FTextEnd = nul ? nul : MemEnd();
    FEndMemory = memory;
    FEndSize = size;
  }
  return FTextEnd;
}

Integer TIntlParser::ScanLength(const AnsiChar* Start) const {
  const AnsiChar* end = TextEnd();
  // The usual case costs one subtraction. In "ab", NUL, "cd" the text ends at 2, so a start at 0
  // gives 2, while a start at 3 lies past that end and is measured on its own, also giving 2.
  if (Start <= end) return static_cast<Integer>(end - Start);
  // Past a NUL the text itself holds: up to the next one.
  const auto left = static_cast<std::size_t>(MemEnd() - Start);
  const auto* nul = static_cast<const AnsiChar*>(std::memchr(Start, 0, left));
  return static_cast<Integer>(nul ? nul - Start : static_cast<std::ptrdiff_t>(left));
}

PAnsiChar TIntlParser::CheckInText(const AnsiChar* P) const {
  // Compared as addresses: a stale position may point anywhere.
  const auto at = reinterpret_cast<std::uintptr_t>(P);
  // The end itself is accepted, since a scan may stop there; CharAt answers NUL for that position
  // instead of reading it.
  if (!FIntlStream || at < reinterpret_cast<std::uintptr_t>(MemStart()) ||
      at > reinterpret_cast<std::uintptr_t>(MemEnd()))
    throw EInvalidPointer(u"The position lies outside the parser's text");
  return const_cast<PAnsiChar>(P);
}

AnsiChar TIntlParser::CharAt(const AnsiChar* P) const {
  return CheckInText(P) < MemEnd() ? *P : '\0';
}

// --- Error path ---

void TIntlParser::ShowError(const String& Msg, std::exception_ptr E) {
  // With errors off the call simply returns, so callers must still leave by themselves, as the
  // editing methods do when LoadedOrError answers null.
  if (!FShowErrors) return;
  if (E) std::rethrow_exception(E);
  ShowErrorBox(Msg);
}

void TIntlParser::ReportUnterminatedString(bool WithCodePage, Integer LineNum, const AnsiChar* LineStart) {
  const String lineBreak = u"\r\n";
  String msg = sUnterminatedString + lineBreak + lineBreak + u"File = " + FFileName + lineBreak;
  if (WithCodePage) msg += u"Code Page = " + IntToStr(FCodePage) + lineBreak;
  msg += u"Line #" + IntToStr(LineNum) + lineBreak + u"Line = " +
         win::AnsiToString(LineStringAt(LineStart), static_cast<win::UINT>(FCodePage)) + lineBreak + lineBreak;
  ShowError(msg, std::make_exception_ptr(EQuoteError(msg)));
}

// --- Loading ---

PAnsiChar TIntlParser::Reload(const String& AFileName, const AnsiChar* AMem) {
  FCurrComment.clear();
  if (!FIntlStream) FIntlStream = std::make_unique<TAnsiIntlStream>();
  if (AMem) {
    // Copied before the buffer is touched, because AMem may point into it and Clear or a write
    // could destroy the source.
    const AnsiString text(AMem);
    // Only the size changes here, so the stored format survives and a form file still goes back to
    // the layout it came from.
    if (AMem == MemStart()) {
      // The buffer's own text, cut at its first NUL.
      FIntlStream->SetSize(static_cast<Int64>(text.size()));
    } else {
      FIntlStream->Clear();
      FIntlStream->WriteBuffer(text.data(), static_cast<Integer>(text.size()));
      FStreamOriginalFormat = pantil::sofUnknown;
    }
  } else {
    // Tested before the buffer is filled, so a direct Reload of a missing file keeps the previous
    // text.
    if (!FileExists(AFileName)) {
      ShowError(Format(sFileNotFound, {AFileName}), nullptr);
      return nullptr;
    }
    const bool form = IsFormFile(AFileName);
    TMemoryStream stored;
    try {
      (form ? stored : *FIntlStream).LoadFromFile(AFileName);
    } catch (const EStreamError&) {
      ShowError(Format(sParserCannotOpenFile, {AFileName}), nullptr);
    }
    if (form) {
      FIntlStream->Clear();
      // The converter receives this variable along with the text, and TermParser later hands it to
      // TextToObject to choose the layout written.
      FStreamOriginalFormat = pantil::sofUnknown;
      pantil::ObjectToText(stored, *FIntlStream, FStreamOriginalFormat);
    }
  }
  // Must come before ChooseMode, which reads the extension from FFileName. An empty name keeps the
  // old one, and with it the old language.
  if (!AFileName.empty()) FFileName = AFileName;
  FIntlStream->SetNullTerminator();
  return ResetPointer();
}

PAnsiChar TIntlParser::InitParser(const String& AFileName, bool AWholeWords, const AnsiChar* AMem) {
  FIsCPP = FIsPascal = FIsSourceCode = false;
  FCaseSens = FSkipEscSequences = FSkipFormatSequences = false;
  FComments.clear();
  // Skipped for a text in memory: AMem may point into the present buffer, which TermParser would
  // free. The file name and the saved states are then kept as well.
  if (!AMem) TermParser(String());
  FMem = Reload(AFileName, AMem);
  if (!FMem) return nullptr;
  // Relies on the language flags cleared above, since the setters return at once when their value
  // does not change.
  ChooseMode();
  FWholeWords = AWholeWords;
  FSearchInDirectives = FSearchInComments = FSearchInQuotes = false;
  FIsInDirective = FIsInComment = FIsInQuotes = false;
  FShowErrors = true;
  // Set before SaveState so that the default state carries it; otherwise RestoreDefaults would
  // switch it off again.
  FInitCalled = true;
  // The switches must be final by now, as this copy is what RestoreDefaults returns to. The
  // argument has to be false: after a file load FDefaultStateIndex is still -1, which RestoreState
  // would take for the last state and so remove the one just saved.
  FDefaultStateIndex = SaveState(false);
  return FMem;
}

void TIntlParser::ChooseMode() {
  const String ext = ExtractFileExt(FFileName);
  SetIsPascal(InList(kPascalExts, ext));
  if (!FIsPascal) SetIsCPP(InList(kCPPExts, ext));
  // The user's lists are read only for extensions that neither built-in list knows, so they cannot
  // reassign a built-in one.
  if (FIsSourceCode) return;
  win::TRegistry registry;
  if (!registry.OpenKeyReadOnly(String(kUserExtsKey))) return;
  // An extension in both user lists counts as Pascal.
  if (InUserList(registry.ReadString(u"Pascal"), ext))
    SetIsPascal(true);
  else
    SetIsCPP(InUserList(registry.ReadString(u"CPP"), ext));
}

PAnsiChar TIntlParser::InitParser(TStream& AStream, bool AWholeWords) {
  TMemoryStream copy;
  copy.CopyFrom(AStream, 0);
  const AnsiChar nul = '\0';
  // The text is handed on as AMem, which is read up to a NUL, so one has to follow the stream's
  // last byte. A NUL inside the stream ends the text earlier.
  copy.WriteBuffer(&nul, 1);
  return InitParser(String(), AWholeWords, static_cast<const AnsiChar*>(copy.Memory()));
}

void TIntlParser::TermParser(const String& AFileName) {
  // Writing comes before anything is freed, so an exception from the conversion or the save leaves
  // text, name and states in place.
  if (FIntlStream && !AFileName.empty()) {
    if (IsFormFile(AFileName)) {
      // Converted in full first, so a text that cannot be converted never reaches the file.
      TMemoryStream stored;
      FIntlStream->SetPosition(0);
      pantil::TextToObject(*FIntlStream, stored, FStreamOriginalFormat);
      stored.SaveToFile(AFileName);
    } else {
      FIntlStream->SaveToFile(AFileName);
    }
  }
  FIntlStream.reset();
  FStreamOriginalFormat = pantil::sofUnknown;
  FMem = nullptr;
  FInitCalled = false;
  FFileName.clear();
  // The saved states hold positions in the buffer just freed, so they go with it.
  ClearStates();
}

PAnsiChar TIntlParser::ResetPointer() {
  if (FIntlStream) FIntlStream->SetPosition(0);
  FMem = MemStart();
  if (FMem) FIntlStream->SetNullTerminator();
  FTokenIndex = 0;
  FTokenLineNum = 1;
  FPTokenLine = nullptr;
  FCurrToken.clear();
  // The default state's position points to the buffer as it was before the edit or load, so it is
  // brought up to date here. Other saved states are not, and their positions end with the change
  // of text.
  if (FDefaultStateIndex >= 0 && FInitCalled) {
    TState& defaults = *FStates[static_cast<std::size_t>(FDefaultStateIndex)];
    defaults.FMemSave = FMem;
    defaults.FPTokenLineSave = nullptr;
    defaults.FTokenLineNumSave = 1;
  }
  return FMem;
}

// --- Editing ---

PAnsiChar TIntlParser::LoadedOrError() {
  if (!FIntlStream) ShowError(sInitParserNotCalled, std::make_exception_ptr(EInitNotCalled(sInitParserNotCalled)));
  return MemStart();
}

PAnsiChar TIntlParser::Insert(Integer Start, const AnsiString& St) {
  if (!LoadedOrError()) return nullptr;
  // ResetPointer follows because the insertion may move the buffer; FMem is then counted from the
  // new MemStart. Inserting 2 characters at 3 into a text of 10 gives offset 6, and at 10 it gives
  // 12 instead of 13.
  FIntlStream->Insert(Start, St);
  ResetPointer();
  // One past the inserted text, as callers expect, except at the end of
  // the text, where there is nothing past it.
  FMem = MemStart() + std::min<Int64>(Int64{Start} + static_cast<Int64>(St.size()) + 1, MemSize());
  return FMem;
}

PAnsiChar TIntlParser::Delete(Integer Start, Integer Len) {
  if (!LoadedOrError()) return nullptr;
  FIntlStream->Delete(Start, Len);
  ResetPointer();
  FMem = MemStart() + Start;
  return FMem;
}

PAnsiChar TIntlParser::Replace(Integer Start, Integer Len, const AnsiString& St) {
  if (!LoadedOrError()) return nullptr;
  FIntlStream->Replace(Start, Len, St);
  ResetPointer();
  // Len plays no part: 5 characters put in place of 3 at offset 4 leave the position at 9.
  FMem = MemStart() + Start + St.size();
  return FMem;
}

PAnsiChar TIntlParser::Replace(const AnsiString& OldSt, const AnsiString& NewSt, bool All) {
  if (!LoadedOrError()) return nullptr;
  FIntlStream->Replace(OldSt, NewSt, All);
  return ResetPointer();
}

// --- Modes ---

void TIntlParser::SetIsSourceCode(bool Value) {
  FIsSourceCode = Value;
  if (!Value) FIsPascal = FIsCPP = false;
}

void TIntlParser::SetIsCPP(bool Value) {
  if (Value == FIsCPP) return;
  FIsCPP = Value;
  // Source mode, once on, stays on here even when C++ is switched off; only then does the next
  // line hand over to Pascal.
  SetIsSourceCode(FIsCPP || FIsSourceCode);
  // The field is written directly, because SetIsPascal would also load that language's comment
  // markers and switches.
  if (FIsSourceCode) FIsPascal = !FIsCPP;
  if (!FIsCPP) return;
  FComments.assign(kCPPComments.begin(), kCPPComments.end());
  FCaseSens = true;
  FSkipEscSequences = true;
  FSkipFormatSequences = false;
}

void TIntlParser::SetIsPascal(bool Value) {
  if (Value == FIsPascal) return;
  FIsPascal = Value;
  SetIsSourceCode(FIsPascal || FIsSourceCode);
  if (FIsSourceCode) FIsCPP = !FIsPascal;
  if (!FIsPascal) return;
  FComments.assign(kPascalComments.begin(), kPascalComments.end());
  FCaseSens = false;
  FSkipEscSequences = false;
  FSkipFormatSequences = true;
}

void TIntlParser::SetCodePage(Integer CodePage) {
  if (CodePage == FCodePage) return;
  // One earlier code page is remembered with its lead bytes, so switching back and forth between
  // two of them needs no further system call.
  if (CodePage == FPrevCodePage) {
    std::swap(FCodePage, FPrevCodePage);
    std::swap(FLeadBytes, FPrevLeadBytes);
    return;
  }
  win::CPINFO info{};
  // Returns before any field is written, so a failed lookup leaves both the current and the
  // remembered code page intact.
  if (CodePage < 0 || !win::GetCPInfo(static_cast<win::UINT>(CodePage), &info)) return;
  FPrevCodePage = FCodePage;
  FPrevLeadBytes = FLeadBytes;
  FLeadBytes = TUVOLeadBytes();
  FCodePage = CodePage;
  // The lead bytes come as low and high pairs ended by two zeros. Code page 932 gives 81-9F and
  // E0-FC, so two ranges are added and the loop stops at k = 4. A single-byte code page adds none.
  for (int k = 0; k + 1 < win::MAX_LEADBYTES && (info.LeadByte[k] != 0 || info.LeadByte[k + 1] != 0); k += 2)
    FLeadBytes = FLeadBytes + TUVOLeadBytes::Range(info.LeadByte[k], info.LeadByte[k + 1]);
}

// --- Saved states ---

void TIntlParser::CopyState(TState& To) const {
  // A new switch that is to be saved needs a field in TState and a line both here and in SetState.
  // Comment markers, code page, ArrayIndex and ShowErrors are not part of a state and keep their
  // current values when one is restored.
  To.FCaseSensSave = FCaseSens;
  To.FCurrTokenSave = FCurrToken;
  To.FInitCalledSave = FInitCalled;
  To.FFileNameSave = FFileName;
  To.FIsInDirectiveSave = FIsInDirective;
  To.FIsInCommentSave = FIsInComment;
  To.FIsInQuotesSave = FIsInQuotes;
  To.FIsCPPSave = FIsCPP;
  To.FIsPascalSave = FIsPascal;
  To.FMemSave = FMem;
  To.FPTokenLineSave = FPTokenLine;
  To.FSearchInCommentsSave = FSearchInComments;
  To.FSearchInDirectivesSave = FSearchInDirectives;
  To.FSearchInQuotesSave = FSearchInQuotes;
  To.FSkipEscSequencesSave = FSkipEscSequences;
  To.FSkipFormatSequencesSave = FSkipFormatSequences;
  To.FTokenIndexSave = FTokenIndex;
  To.FTokenLineNumSave = FTokenLineNum;
  To.FWholeWordsSave = FWholeWords;
  To.FQuoteCharTypeSave = QuoteCharType;
}

void TIntlParser::SetState(const TState& From) {
  FCaseSens = From.FCaseSensSave;
  FCurrToken = From.FCurrTokenSave;
  FInitCalled = From.FInitCalledSave;
  FFileName = From.FFileNameSave;
  FIsInDirective = From.FIsInDirectiveSave;
  FIsInComment = From.FIsInCommentSave;
  FIsInQuotes = From.FIsInQuotesSave;
  FIsCPP = From.FIsCPPSave;
  FIsPascal = From.FIsPascalSave;
  FMem = From.FMemSave;
  FPTokenLine = From.FPTokenLineSave;
  FSearchInComments = From.FSearchInCommentsSave;
  FSearchInDirectives = From.FSearchInDirectivesSave;
  FSearchInQuotes = From.FSearchInQuotesSave;
  FSkipEscSequences = From.FSkipEscSequencesSave;
  FSkipFormatSequences = From.FSkipFormatSequencesSave;
  FTokenIndex = From.FTokenIndexSave;
  FTokenLineNum = From.FTokenLineNumSave;
  FWholeWords = From.FWholeWordsSave;
  QuoteCharType = From.FQuoteCharTypeSave;
  // Not stored in the state but worked out again, so it agrees with the two language flags just
  // copied.
  FIsSourceCode = FIsCPP || FIsPascal;
}

Integer TIntlParser::SaveState(bool UseDefaults) {
  auto state = std::make_unique<TState>();
  CopyState(*state);
  FStates.push_back(std::move(state));
  const auto index = static_cast<Integer>(FStates.size()) - 1;
  // Runs after the copy is stored, so the caller's switches are safe in the list before the
  // defaults overwrite them.
  if (UseDefaults) RestoreDefaults();
  return index;
}

Integer TIntlParser::RestoreState(Integer Index) {
  if (FStates.empty()) return 0;
  const auto count = static_cast<Integer>(FStates.size());
  if (Index == -1) Index = count - 1;
  if (Index < 0 || Index >= count) throw EListError(u"List index out of bounds (%d)", {Index});
  // Copied back before the erase below, which destroys the state.
  SetState(*FStates[static_cast<std::size_t>(Index)]);
  if (Index == FDefaultStateIndex) return count;
  // Later states move down by one: with states 0, 1 and 2, restoring 1 makes the old 2 the new 1.
  // Indexes a caller holds stay right when states are restored in the reverse order of saving.
  FStates.erase(FStates.begin() + Index);
  // The default state keeps being found after a state saved before it goes.
  if (Index < FDefaultStateIndex) --FDefaultStateIndex;
  return count - 1;
}

void TIntlParser::RestoreDefaults() {
  // Without a default state the index is -1, which RestoreState reads as the last saved state, or
  // as nothing to do when the list is empty.
  RestoreState(FDefaultStateIndex);
}

// Changes the stored copy only; the running switch follows at the next RestoreDefaults.
void TIntlParser::ForceDefault(const AnsiString& AField, bool Value) {
  if (FDefaultStateIndex < 0 || !FInitCalled) return;
  TState& defaults = *FStates[static_cast<std::size_t>(FDefaultStateIndex)];
  const std::pair<std::string_view, bool TState::*> fields[] = {
      {"SearchInDirectives", &TState::FSearchInDirectivesSave},
      {"SearchInComments", &TState::FSearchInCommentsSave},
      {"SearchInQuotes", &TState::FSearchInQuotesSave},
      {"SkipEscSequences", &TState::FSkipEscSequencesSave},
      {"SkipFormatSequences", &TState::FSkipFormatSequencesSave},
      {"WholeWords", &TState::FWholeWordsSave},
      {"CaseSens", &TState::FCaseSensSave},
      {"IsCPP", &TState::FIsCPPSave},
      {"IsPascal", &TState::FIsPascalSave},
  };
  // The flag is written as it is, without the setters' rule that one language excludes the other
  // and without loading comment markers. Setting "IsCPP" leaves the saved "IsPascal" unchanged.
  for (const auto& [name, field] : fields)
    if (AField == name) defaults.*field = Value;
}

void TIntlParser::ClearStates() {
  // List and index are reset together, because the index must either be -1 or name an existing
  // state.
  FStates.clear();
  FDefaultStateIndex = -1;
}

namespace uvointlpars {

void Initialize() {
  // A second call replaces the instance and frees the earlier one with its text and saved states.
  IntlParser = std::make_unique<TIntlParser>();
}

void Finalize() {
  IntlParser.reset();
}

}  // namespace uvointlpars

}  // namespace uvobase
