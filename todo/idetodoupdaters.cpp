/*
 * Reads and edits the text of to-do files and connects them to the host. The scanner splits UTF-8
 * text into tokens and yields a comment as a token only during NextTokenComment; otherwise
 * comments are skipped, though a callback may still see them. TToDoFileUpdater passes comment
 * tokens to its caller and turns additions, deletions and replacements into committed edits that
 * mark the module as modified. OpenToDoModule loads or starts a file and hands it to the host as a
 * module. The registrations made at initialization are undone at finalization before their objects
 * are released.
 */
#include "todo/idetodoupdaters.h"

#include <algorithm>
#include <array>
#include <memory>

#include "platform/hostkit/core/hostpaths.h"
#include "platform/hostkit/core/services.h"
#include "platform/hostkit/ide/editbuffers.h"
#include "platform/rtl/atomicfile.h"
#include "platform/rtl/fileutils.h"
#include "platform/rtl/sysutils.h"
#include "platform/rtl/utf8.h"
#include "todo/idetodocontainer.h"
#include "todo/idetodomodhandler.h"
#include "todo/idetodomove.h"

namespace tasknotes {

namespace {

enum TFileClass : rtl::Byte {
  fcEnd,
  fcBlank,
  fcSymbol,
  fcNumber,
  fcQuote,
  fcParen,
  fcLetter,
  fcBrace,
  fcSlash,
  fcDot,
  fcOther
};

constexpr std::array<TFileClass, 256> MakeFileClasses() {
  std::array<TFileClass, 256> table{};
  for (unsigned c = 0; c < 256; ++c) table[c] = fcOther;
  table[0] = fcEnd;
  for (unsigned c = 1; c <= 0x20; ++c) table[c] = fcBlank;
  for (const char c : std::string_view(")*+,-:;<=>[]^")) table[static_cast<unsigned char>(c)] = fcSymbol;
  for (unsigned c = '0'; c <= '9'; ++c) table[c] = fcNumber;
  // Counting these as number starts makes "$FF" and "#13" single tokens, as SkipIdent goes on over
  // letters and digits.
  table['#'] = table['$'] = fcNumber;
  table['\''] = fcQuote;
  table['('] = fcParen;
  for (unsigned c = 'A'; c <= 'Z'; ++c) table[c] = table[c + 32] = fcLetter;
  table['_'] = table['@'] = fcLetter;
  table['{'] = fcBrace;
  table['/'] = fcSlash;
  table['.'] = fcDot;
  return table;
}

constexpr std::array<TFileClass, 256> FileClasses = MakeFileClasses();

bool IsIdentByte(unsigned char c) {
  // Digits are tested by value because fcNumber also covers "#" and "$", which may start a number
  // but must not continue an identifier.
  return FileClasses[c] == fcLetter || (c >= '0' && c <= '9');
}

std::string WithCrLf(std::string_view Text) {
  std::string out;
  for (std::size_t i = 0; i < Text.size(); ++i) {
    // Steps over the CR of a CR LF pair so that the pair yields one break. A lone CR or LF also
    // becomes CR LF.
    if (Text[i] == '\r' && i + 1 < Text.size() && Text[i + 1] == '\n') ++i;
    if (Text[i] == '\r' || Text[i] == '\n')
      out += "\r\n";
    else
      out += Text[i];
  }
  return out;
}

// Gives null when the host's service is not a TModuleServices; OpenToDoModule then opens nothing.
hostkit::TModuleServices* HostModules() {
  const ComPtr<rtl::IInterface> services = hostkit::QuorvanIDEServices;
  return dynamic_cast<hostkit::TModuleServices*>(services.Query<hostkit::IWQEModuleServices>().get());
}

std::unique_ptr<TToDoCreateUpdaters> GCreateUpdaters;
ComPtr<hostkit::IContainerCreator> GToDoCreator;
std::unique_ptr<TTodoGauntletHandler> GGauntletHandler;

}  // namespace

// Reads the comment at the cursor; an empty Closer means a line comment. The cursor counts from 1
// and the stored positions from 0. For "{ab}" at cursor 1 the text runs from 1 to 3, the comment
// ends at 4 and the cursor moves to 5. False tells NextToken to go on scanning, because the
// comment was skipped or never closed.
bool TToDoFileScanner::ReadComment(Integer OpenerLength, std::string_view Closer) {
  const Integer start = cursor_;
  FCommentFound = true;
  FSingleLineComment = true;
  FCommentStart = start - 1;
  FCommentStartText = start - 1 + OpenerLength;
  const std::string& text = Text();
  std::size_t at = static_cast<std::size_t>(start - 1 + OpenerLength);
  std::size_t end;
  if (Closer.empty()) {
    // A line comment ends with its line break, or with the text on a last
    // line that has none.
    const std::size_t lf = std::min(text.find('\n', at), text.size());
    // A CR before the break is not part of the text. The test lf > at keeps an empty comment from
    // looking back into its own opener.
    FCommentEndText = static_cast<Integer>(lf > at && text[lf - 1] == '\r' ? lf - 1 : lf);
    end = std::min(lf + 1, text.size());
  } else {
    const std::size_t close = text.find(Closer, at);
    if (close == std::string::npos) {
      // The cursor goes past the end, so the next token is the end of the text. The missing closer
      // is remembered for EndSeparator.
      cursor_ = static_cast<Integer>(text.size()) + 1;
      FOpenCloser = Closer;
      return false;
    }
    if (text.find('\n', at) < close) FSingleLineComment = false;
    FCommentEndText = static_cast<Integer>(close);
    end = close + Closer.size();
  }
  FCommentEnd = static_cast<Integer>(end);
  cursor_ = static_cast<Integer>(end) + 1;
  if (FOnComment) FOnComment(*this);
  // Outside NextTokenComment the code is 0 and the comment passes like a blank. The callback has
  // run by then, so it sees the comment in both cases.
  if (FCommentToken == 0) return false;
  SetToken(FCommentToken, start, cursor_);
  return true;
}

void TToDoFileScanner::SkipIdent() {
  for (++cursor_; IsIdentByte(ByteAt(cursor_));) ++cursor_;
}

// A doubled quote stays inside, so 'it''s' is one token. A string left open ends before the line
// break, which is not consumed.
void TToDoFileScanner::SkipQuoted() {
  for (++cursor_;;) {
    const unsigned char c = ByteAt(cursor_);
    if (c == 0 || c == '\r' || c == '\n') return;
    ++cursor_;
    if (c == '\'') {
      if (ByteAt(cursor_) != '\'') return;
      ++cursor_;
    }
  }
}

void TToDoFileScanner::NextToken() {
  for (;;) {
    const unsigned char c = ByteAt(cursor_);
    // A zero byte may only mean that the loaded text is used up, so the same position is read
    // again if ReadMore brings more.
    if (c == 0 && ReadMore()) continue;
    const Integer start = cursor_;
    FSymbolPos = start - 1;
    const unsigned char next = ByteAt(cursor_ + 1);
    switch (FileClasses[c]) {
      case fcEnd:
        SetToken(0, start, start);
        return;
      case fcBlank:
        ++cursor_;
        continue;
      case fcSymbol:
        // Single characters serve as their own token codes.
        SetToken(c, start, ++cursor_);
        return;
      case fcNumber:
        SkipIdent();
        SetToken(tkFileNumber, start, cursor_);
        return;
      case fcQuote:
        SkipQuoted();
        SetToken(tkFileString, start, cursor_);
        return;
      case fcParen:
        if (next == '*') {
          if (ReadComment(2, "*)")) return;
          continue;
        }
        SetToken(c, start, ++cursor_);
        return;
      case fcLetter:
        SkipIdent();
        SetToken(tkFileIdent, start, cursor_);
        return;
      case fcBrace:
        if (ReadComment(1, "}")) return;
        continue;
      case fcSlash:
        if (next == '/') {
          if (ReadComment(2, {})) return;
          continue;
        }
        SetToken(c, start, ++cursor_);
        return;
      case fcDot:
        cursor_ += next == '.' ? 2 : 1;
        SetToken(next == '.' ? tkFileDotDot : c, start, cursor_);
        return;
      default:
        // Takes the UTF-8 continuation bytes along, so a character such as E4 BD A0 is one token
        // and not three.
        for (++cursor_; ByteAt(cursor_) >= 0x80 && ByteAt(cursor_) <= 0xBF;) ++cursor_;
        SetToken(tkFileChar, start, cursor_);
        return;
    }
  }
}

void TToDoFileScanner::NextTokenComment() {
  FCommentToken = tkFileComment;
  NextToken();
  FCommentToken = 0;
}

// Rotates 16 bits left by 5 and mixes in each character. Upper-casing first makes the hash ignore
// case: "ab" gives 0x41, then 0x820 ^ 0x42 = 0x862.
rtl::Word TToDoFileScanner::GetHashCode(const String& Ident) {
  rtl::Word hash = 0;
  for (const char16_t c : rtl::UpperCase(Ident)) hash = static_cast<rtl::Word>(((hash << 5) | (hash >> 11)) ^ c);
  return hash;
}

std::string TToDoFileScanner::GetCommentText() {
  if (!FCommentFound) return {};
  return Text().substr(static_cast<std::size_t>(FCommentStartText),
                       static_cast<std::size_t>(FCommentEndText - FCommentStartText));
}

// The column counts bytes from 1. In "ab\ncd" the "d" is at 4, the break at 2 and the line starts
// at 3, which gives column 2. Position 0 is handled apart, since a break found there would be the
// symbol itself.
Integer TToDoFileScanner::GetColumn() {
  const std::size_t lineStart = Text().rfind('\n', static_cast<std::size_t>(std::max(FSymbolPos - 1, 0)));
  const Integer from = FSymbolPos > 0 && lineStart != std::string::npos ? static_cast<Integer>(lineStart) + 1 : 0;
  return FSymbolPos - from + 1;
}

TToDoFileUpdater::TToDoFileUpdater(const ComPtr<hostkit::IWQEModule>& Module) : FModule(Module) {
  // For a module of another kind there is no updater, and the methods below return without doing
  // anything.
  if (auto* doc = dynamic_cast<hostkit::TDocModule*>(Module.get()))
    updater_ = std::make_unique<hostkit::TCodeUpdater>(*doc);
}

void TToDoFileUpdater::ParseItems(const hostkit::TToDoCommentProc& Callback) {
  if (!updater_) return;
  TToDoFileScanner scanner;
  // Scans a snapshot, so the positions given to Callback refer to the text as it was when the scan
  // began. They count from 0, hence the - 1.
  scanner.StartScannerString(updater_->Source().TextSnapshot());
  for (; scanner.Token() != 0; scanner.NextTokenComment())
    if (scanner.Token() == tkFileComment) Callback(scanner.GetTokenIdent(), scanner.GetTokenPos() - 1);
}

// Callers have already checked updater_. The commit comes first, then the module and its owner are
// marked as modified.
void TToDoFileUpdater::Committed() {
  updater_->Commit();
  if (auto* module = dynamic_cast<TToDoModule*>(FModule.get())) module->Modified();
}

namespace {

// What must stand between Text and an item added after it: the closer of a
// comment left open, and a line break unless Text ends with one (a "//"
// comment or a string runs to the line end).
std::string EndSeparator(const std::string& Text) {
  if (Text.empty()) return {};
  TToDoFileScanner scanner;
  scanner.StartScannerString(Text);
  while (scanner.Token() != 0) scanner.NextTokenComment();
  std::string separator(scanner.OpenCloser());
  // A closer is followed by a break even if the text already ended with one: "{open" gets "}" and
  // CR LF, "// x" gets CR LF alone.
  if (!separator.empty() || Text.back() != '\n') separator += "\r\n";
  return separator;
}

}  // namespace

void TToDoFileUpdater::AddText(Integer Position, const String& Text, Integer Section) {
  if (!updater_) return;
  // A negative position means the end of the text, the one place where the new item could fall
  // inside an unfinished comment or line.
  const std::string separator = Position < 0 ? EndSeparator(updater_->Source().Text()) : std::string();
  updater_->AddBySection(Section, Position, separator + rtl::StringToUtf8(Text), nullptr, 2);
  Committed();
}

void TToDoFileUpdater::DeleteText(Integer Start, Integer End, Integer Section) {
  if (!updater_) return;
  updater_->DeleteBySection(Section, Start, End);
  Committed();
}

void TToDoFileUpdater::UpdateText(Integer Start, Integer End, const String& Text, Integer Section) {
  if (!updater_) return;
  // Start stays valid for the addition because the deletion changes nothing before it. One commit
  // covers both steps.
  updater_->DeleteBySection(Section, Start, End);
  updater_->AddBySection(Section, Start, rtl::StringToUtf8(Text), nullptr, 2);
  Committed();
}

void TToDoFileUpdater::MakeComment(String& Text) {
  std::string body = WithCrLf(rtl::StringToUtf8(Text));
  std::string_view opener = "{", closer = "}";
  // A brace comment ends at the first "}", so text containing one needs the other form. There "*)"
  // is split by a space: "a}b*)" becomes "(*a}b* )*)". The search resumes at + 3, just after the
  // widened pair.
  if (body.find('}') != std::string::npos) {
    opener = "(*";
    closer = "*)";
    for (std::size_t at = body.find("*)"); at != std::string::npos; at = body.find("*)", at + 3))
      body.insert(at + 1, " ");
  }
  Text = rtl::Utf8ToString(std::string(opener) + body + std::string(closer) + "\r\n");
}

bool TToDoCreateUpdaters::CanHandleFile(const String& FileName) {
  return rtl::SameText(rtl::ExtractFileExt(FileName), u".todo");
}

ComPtr<rtl::IInterface> TToDoCreateUpdaters::CreateModuleUpdater(const ComPtr<hostkit::IWQEModule>& Module) {
  return ComPtr<rtl::IInterface>(ComPtr<hostkit::IToDoUpdater>(rtl::MakeInterfaced<TToDoFileUpdater>(Module)));
}

void TToDoModule::Modified() {
  SetModified(true);
  if (owner_) owner_->SetModified(true);
}

bool TToDoModule::Save(bool, bool ForceSave) {
  // Marks the module as modified before the base class saves. The first argument is not used.
  if (ForceSave) SetModified(true);
  return TDocModule::Save();
}

ComPtr<TToDoModule> OpenToDoModule(const TToDoFileCreator& Creator, hostkit::TDocModule* Owner,
                                   hostkit::TCustomProject* Project) {
  hostkit::TModuleServices* modules = HostModules();
  if (!modules) return nullptr;
  const String& fileName = Creator.FileName();
  std::string text;
  // A to-do file that cannot be read starts again empty under its name.
  try {
    // The mapped path serves disk access only; the project, the module and the editor view go by
    // the unmapped name.
    const String path = hostkit::MapHostPath(fileName);
    // Must run before the existence test, so that the test sees what it leaves under this path.
    CompleteToDoFileMove(path);
    if (rtl::FileExists(path))
      text = rtl::ReadFileBytes(path);
    else if (const auto source = Creator.GetSource())
      text = rtl::StringToUtf8(source->GetSource());
  } catch (const rtl::Exception&) {
    text.clear();
  }
  if (Project && Creator.GetIncludeInProject() && !Project->FileInProject(fileName)) Project->AddModule(fileName, {});
  const auto module = rtl::MakeInterfaced<TToDoModule>(fileName, std::move(text), Owner);
  modules->OpenModule(ComPtr<hostkit::IWQEModule>(module));
  if (Creator.GetShowSource()) hostkit::OpenEditorView(fileName);
  return module;
}

void InitializeIDEToDoUpdaters() {
  GGauntletHandler = std::make_unique<TTodoGauntletHandler>();
  // The handler and the updater factory are registered as plain pointers, so the globals must keep
  // them alive as long as they are registered.
  hostkit::ModuleHandlerGauntlet().Add(GGauntletHandler.get(), 1000);
  GCreateUpdaters = std::make_unique<TToDoCreateUpdaters>();
  hostkit::RegisterCreateUpdaters(GCreateUpdaters.get());
  GToDoCreator = ComPtr<hostkit::IContainerCreator>(rtl::MakeInterfaced<TToDoCreator>());
  hostkit::ContainerManager().RegisterContainerCreator(GToDoCreator);
}

// Each object is unregistered before its global is cleared; the other order would leave the host
// with a pointer to a freed object.
void FinalizeIDEToDoUpdaters() {
  hostkit::ModuleHandlerGauntlet().Remove(GGauntletHandler.get());
  GGauntletHandler.reset();
  hostkit::ContainerManager().UnregisterContainerCreator(GToDoCreator);
  GToDoCreator = nullptr;
  hostkit::UnregisterCreateUpdaters(GCreateUpdaters.get());
  GCreateUpdaters.reset();
}

}  // namespace tasknotes
