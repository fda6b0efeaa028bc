// The edit buffer of an open document: edits with their undo, the
// notifications they send, the writer and the edit view, and writing the
// text back to its file in the file's encoding.
#include <algorithm>
#include <mutex>
#include <utility>

#include "platform/hostkit/core/idenotifiers.h"
#include "platform/hostkit/core/moduleevents.h"
#include "platform/hostkit/core/modules.h"
#include "platform/rtl/atomicfile.h"
#include "platform/rtl/utf8.h"
#include "platform/win/codepages.h"

namespace hostkit {

namespace {

// Matches the bytes 0x80 to 0xBF, which follow a lead byte in UTF-8 and so add nothing to a
// character count.
constexpr bool IsContinuationByte(char C) {
  return (static_cast<unsigned char>(C) & 0xC0) == 0x80;
}

// UTF-16 code units of the character whose UTF-8 lead byte is Lead.
constexpr int CodeUnitsOf(char Lead) {
  // Lead bytes from 0xF0 start a four-byte character beyond U+FFFF, which UTF-16 stores as a
  // surrogate pair: 0xE4 gives 1, 0xF0 gives 2.
  return (static_cast<unsigned char>(Lead) & 0xF8) == 0xF0 ? 2 : 1;
}

// Builds the new text in one forward pass over a copy of the old one; pos_ counts the old bytes
// already copied or deleted. On "hello", CopyTo(2), DeleteTo(4) and Insert("y") leave "hey", and
// the destructor appends the rest: "heyo".
class TEditWriter : public rtl::TInterfaced<IWQEEditWriter> {
 public:
  TEditWriter(TDocModule& Doc, ComPtr<IWQEModule> Self) : doc_(Doc), self_(std::move(Self)), old_(Doc.Text()) {}
  // The change reaches the buffer now, whole. A notifier that fails cannot
  // take it back, and no exception leaves a destructor.
  ~TEditWriter() override {
    // A pass that only copied records no undo step and sends no notification.
    if (!changed_) return;
    try {
      doc_.ApplyEdit(new_ + old_.substr(pos_));
    } catch (...) {
    }
  }

  void CopyTo(Integer Pos) override {
    const std::size_t to = Clamp(Pos);
    // The position only moves forward; going back would copy old text twice.
    if (to <= pos_) return;
    new_.append(old_, pos_, to - pos_);
    pos_ = to;
  }
  void DeleteTo(Integer Pos) override {
    const std::size_t to = Clamp(Pos);
    if (to <= pos_) return;
    pos_ = to;
    changed_ = true;
  }
  void Insert(std::string_view Text) override {
    new_.append(Text);
    changed_ = changed_ || !Text.empty();
  }
  Integer CurrentPos() override { return static_cast<Integer>(pos_); }

 private:
  // The max comes before the cast, since a negative Pos would otherwise turn into a huge offset
  // and land at the end of the text.
  std::size_t Clamp(Integer Pos) const { return std::min(old_.size(), static_cast<std::size_t>(std::max(Pos, 0))); }

  TDocModule& doc_;
  const ComPtr<IWQEModule> self_;
  const std::string old_;
  std::string new_;
  std::size_t pos_ = 0;
  bool changed_ = false;
};

class TEditView : public rtl::TInterfaced<IWQEEditView> {
 public:
  TEditView(TDocModule& Doc, ComPtr<IWQEModule> Self) : doc_(Doc), self_(std::move(Self)) {}

  TWQECharPos PosToCharPos(Integer Pos) override {
    const std::string& text = doc_.Text();
    const std::size_t end = std::min(text.size(), static_cast<std::size_t>(std::max(Pos, 0)));
    TWQECharPos at;
    std::size_t i = 0;
    while (i < end) {
      if (text[i] == '\n') {
        ++at.Line;
        at.CharIndex = 0;
      } else if (!IsContinuationByte(text[i])) {
        // Indexes count UTF-16 units while the text is UTF-8: the four bytes of "a中" add 2, one
        // per character.
        at.CharIndex += CodeUnitsOf(text[i]);
      }
      ++i;
    }
    // An offset inside a character's bytes names that character.
    if (end < text.size() && IsContinuationByte(text[end]) && at.CharIndex > 0) --at.CharIndex;
    return at;
  }

  Integer CharPosToPos(const TWQECharPos& CharPos) override {
    const std::string& text = doc_.Text();
    std::size_t i = LineStart(CharPos.Line);
    // Steps over whole characters until enough UTF-16 units are passed, so index 2 in "a中b" gives
    // byte 4. An index past the line's end stops at its '\n'.
    for (int units = 0; i < text.size() && text[i] != '\n' && units < CharPos.CharIndex;) {
      units += CodeUnitsOf(text[i]);
      ++i;
      while (i < text.size() && IsContinuationByte(text[i])) ++i;
    }
    return static_cast<Integer>(i);
  }

  void ConvertPos(bool EdPosToCharPos, TWQEEditPos& EditPos, TWQECharPos& CharPos) override {
    // Columns count from 1 and character indexes from 0, so column 1 is index 0. Only the target
    // argument is written, and the text is not consulted.
    if (EdPosToCharPos)
      CharPos = {EditPos.Col - 1, EditPos.Line};
    else
      EditPos = {CharPos.CharIndex + 1, CharPos.Line};
  }

  TWQEEditPos GetCursorPos() override { return doc_.CursorPos(); }
  void SetCursorPos(const TWQEEditPos& Value) override { doc_.SetCursorPos(Value); }
  void MoveViewToCursor() override { doc_.MoveViewToCursor(); }

  Integer GetLastColumn(Integer Line) override {
    const std::string& text = doc_.Text();
    const std::size_t start = LineStart(Line);
    const std::size_t end = std::min(text.find('\n', start), text.size());
    TWQECharPos last = PosToCharPos(static_cast<Integer>(end));
    // The '\r' of a CRLF ending was counted as a character: a line "ab\r\n" gives index 3, lowered
    // to 2, so the column is 3, just after the "b".
    if (end > start && text[end - 1] == '\r') --last.CharIndex;
    return last.CharIndex + 1;
  }

  TWQECharPos GetBlockStart() override { return doc_.BlockStart(); }
  TWQECharPos GetBlockAfter() override { return doc_.BlockAfter(); }
  bool GetBlockVisible() override { return !(doc_.BlockStart() == doc_.BlockAfter()); }
  void SetBlock(const TWQECharPos& Start, const TWQECharPos& After) override { doc_.SetBlock(Start, After); }

 private:
  // The byte offset where Line (from 1) starts; the end of the text past
  // the last line.
  std::size_t LineStart(Integer Line) const {
    const std::string& text = doc_.Text();
    std::size_t at = 0;
    // A Line of 1 or less skips the loop and gives offset 0.
    for (Integer l = 1; l < Line; ++l) {
      const std::size_t next = text.find('\n', at);
      if (next == std::string::npos) return text.size();
      at = next + 1;
    }
    return at;
  }

  TDocModule& doc_;
  const ComPtr<IWQEModule> self_;
};

}  // namespace

ComPtr<IWQEEditWriter> DocumentWriter(TDocModule& Doc, const ComPtr<IWQEModule>& Self) {
  if (Doc.ReadOnly()) throw EWQEReadOnlyBuffer(sNoFileWriter, {Doc.FileName()});
  return rtl::MakeInterfaced<TEditWriter>(Doc, Self);
}

ComPtr<IWQEEditView> DocumentEditView(TDocModule& Doc, const ComPtr<IWQEModule>& Self) {
  return rtl::MakeInterfaced<TEditView>(Doc, Self);
}

void TDocModule::NotifyAll(const std::function<void(ide::IWQENotifier&)>& Notify) {
  // A handler that is also a module notifier hears each thing once.
  std::vector<ComPtr<rtl::IInterface>> listeners = handlers_;
  for (const auto& notifier : notifiers_)
    if (notifier && std::find(listeners.begin(), listeners.end(), notifier) == listeners.end())
      listeners.push_back(notifier);
  // The loop runs over a copy, so a listener may change the module's lists while it is being told.
  // Listeners without the notifier interface are skipped.
  for (const auto& listener : listeners)
    if (const auto notifier = listener.Query<ide::IWQENotifier>()) Notify(*notifier);
}

std::string TDocModule::TextSnapshot() const {
  const std::lock_guard guard(textLock_);
  return text_;
}

// Unlike ApplyEdit, this records no undo step, leaves modified_ alone and tells no one.
void TDocModule::SetText(std::string Value) {
  const std::lock_guard guard(textLock_);
  text_ = std::move(Value);
}

void TDocModule::ApplyEdit(std::string NewText) {
  const std::size_t shorter = std::min(text_.size(), NewText.size());
  const std::size_t pre = static_cast<std::size_t>(
      std::mismatch(text_.begin(), text_.begin() + static_cast<std::ptrdiff_t>(shorter), NewText.begin()).first -
      text_.begin());
  // The common end is sought only in what the common start left over, so the two cannot overlap:
  // "aa" changed to "aaa" gives pre 2 and suf 0, and the step inserts "a" at 2.
  const std::size_t suf = static_cast<std::size_t>(
      std::mismatch(text_.rbegin(), text_.rbegin() + static_cast<std::ptrdiff_t>(shorter - pre), NewText.rbegin())
          .first -
      text_.rbegin());
  undo_.push_back({pre, text_.substr(pre, text_.size() - pre - suf), NewText.substr(pre, NewText.size() - pre - suf)});
  // The undone steps hold offsets into a text that this edit replaces, so they can no longer be
  // redone.
  redo_.clear();
  {
    // Held only for the replacement and released before the listeners run, so that they can call
    // TextSnapshot.
    const std::lock_guard guard(textLock_);
    text_ = std::move(NewText);
  }
  modified_ = true;
  NotifyAll([](ide::IWQENotifier& N) { N.Modified(); });
  EvModuleModified.Fire(fileName_);
}

bool TDocModule::Undo() {
  if (undo_.empty()) return false;
  const TUndoStep& step = undo_.back();
  {
    const std::lock_guard guard(textLock_);
    // The offset fits only the text as this step left it, which is why the newest step is undone
    // first.
    text_.replace(step.Pos, step.Inserted.size(), step.Removed);
  }
  // step refers to this element, so it is moved only after the replacement has used it.
  redo_.push_back(std::move(undo_.back()));
  undo_.pop_back();
  ChangedByUndo();
  return true;
}

bool TDocModule::Redo() {
  if (redo_.empty()) return false;
  const TUndoStep& step = redo_.back();
  {
    const std::lock_guard guard(textLock_);
    // The mirror of Undo: Removed is in the text again and gives way to Inserted at the same
    // offset.
    text_.replace(step.Pos, step.Removed.size(), step.Inserted);
  }
  undo_.push_back(std::move(redo_.back()));
  redo_.pop_back();
  ChangedByUndo();
  return true;
}

// Undo and Redo come here instead of ApplyEdit, which would record a new step and empty redo_.
// Undoing back to the saved text still counts as modified.
void TDocModule::ChangedByUndo() {
  modified_ = true;
  NotifyAll([](ide::IWQENotifier& N) { N.Modified(); });
  EvModuleModified.Fire(fileName_);
}

void TDocModule::SetCursorPos(const TWQEEditPos& Value) {
  // The new position is stored before the events fire, and each fires only when its own coordinate
  // changed.
  const TWQEEditPos was = std::exchange(cursor_, Value);
  if (was.Col != Value.Col) EvEditBufferCaretColumnChange.Fire(fileName_);
  if (was.Line != Value.Line) EvEditBufferCaretLineChange.Fire(fileName_);
}

void TDocModule::SetBlock(const TWQECharPos& Start, const TWQECharPos& After) {
  blockStart_ = Start;
  blockAfter_ = After;
}

void TDocModule::SetFileEncoding(const String& Path, rtl::TStreamEncoding Encoding, bool Bom) {
  // WriteFile writes to this path, not to fileName_.
  savePath_ = Path;
  saveEncoding_ = Encoding;
  saveBom_ = Bom;
}

void TDocModule::WriteFile() {
  std::string bytes;
  switch (saveEncoding_) {
    case rtl::TStreamEncoding::UTF8:
      // saveBom_ matters for UTF-8 only; both UTF-16 forms start with their byte order mark
      // regardless.
      if (saveBom_) bytes = "\xEF\xBB\xBF";
      bytes += text_;
      break;
    case rtl::TStreamEncoding::UTF16LE:
    case rtl::TStreamEncoding::UTF16BE: {
      const bool little = saveEncoding_ == rtl::TStreamEncoding::UTF16LE;
      bytes = little ? "\xFF\xFE" : "\xFE\xFF";
      for (const char16_t unit : rtl::Utf8ToString(text_)) {
        const char low = static_cast<char>(unit & 0xFF);
        const char high = static_cast<char>(unit >> 8);
        // "A" (0x0041) becomes the bytes 41 00 in little-endian order and 00 41 in big-endian
        // order.
        bytes += little ? low : high;
        bytes += little ? high : low;
      }
      break;
    }
    case rtl::TStreamEncoding::Ansi:
      bytes = win::StringToAnsi(rtl::Utf8ToString(text_));
      break;
  }
  // The bytes are complete before the file is touched, so a conversion that throws leaves it as it
  // was.
  rtl::WriteFileAtomically(savePath_, bytes);
}

void TDocModule::Closed(bool Tell) {
  // Must come before the lists are emptied, since NotifyAll reads its listeners from them.
  if (Tell) NotifyAll([](ide::IWQENotifier& N) { N.Destroyed(); });
  // The host let go of the module: so do its lists, which would otherwise
  // keep it alive through handlers that hold it.
  const std::vector<ComPtr<rtl::IInterface>> handlers = std::move(handlers_);
  // The local list releases the handlers when the function ends; by then the member list is
  // already empty.
  handlers_.clear();
  if (!Tell) notifiers_.clear();
}

}  // namespace hostkit
