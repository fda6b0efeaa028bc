// Memos: the lines of the text, line breaks typed with Return and the
// modified flag.
#include "platform/pantil/stdctrls_memo.h"

#include <algorithm>
#include <vector>

#include "platform/pantil/clipbrd.h"
#include "platform/rtl/scopeguard.h"
#include "platform/rtl/sysutils.h"

namespace pantil {

namespace {

// Line breaks are found by this pair alone, so a lone CR or LF in the text stays part of its line.
constexpr rtl::StringView kLineBreak = u"\r\n";

// The memo's text seen as lines. The text's lines run between CR LF pairs;
// an empty line after the last line break is not counted as a line.
class TMemoLines : public rtl::TStrings {
 public:
  explicit TMemoLines(TMemo& Memo) : memo_(Memo) {}

  void Put(Integer Index, const String& S) override {
    CheckIndex(Index, false);
    // Only the text between the breaks is replaced, so the line keeps its own CR LF.
    const Span line = Line(Index);
    Edit([&](String& text) { text.replace(line.Start, line.End - line.Start, S); });
  }
  void Insert(Integer Index, const String& S) override {
    CheckIndex(Index, true);
    const std::vector<size_t> starts = LineStarts();
    Edit([&](String& text) {
      if (static_cast<size_t>(Index) < starts.size()) {
        text.insert(starts[static_cast<size_t>(Index)], S + String(kLineBreak));
      } else {
        text += String(kLineBreak) + S;
      }
    });
  }
  void Delete(Integer Index) override {
    CheckIndex(Index, false);
    const std::vector<size_t> starts = LineStarts();
    Edit([&](String& text) {
      const auto index = static_cast<size_t>(Index);
      if (index + 1 < starts.size()) {
        text.erase(starts[index], starts[index + 1] - starts[index]);
      } else if (index > 0) {
        // The last line goes with the line break before it.
        text.erase(starts[index] - kLineBreak.size());
      } else {
        text.clear();
      }
    });
  }
  void Clear() override { memo_.SetText(String()); }

 protected:
  String Get(Integer Index) const override {
    CheckIndex(Index, false);
    const Span line = Line(Index);
    return memo_.Text().substr(line.Start, line.End - line.Start);
  }
  Integer GetCount() const override {
    const std::vector<size_t> starts = LineStarts();
    // The last start equals the text's size when the text is empty or ends in a break. Empty text
    // thus counts 0 lines, and "a" CR LF counts 1.
    const bool emptyLast = starts.back() == memo_.Text().size();
    return static_cast<Integer>(starts.size()) - (emptyLast ? 1 : 0);
  }
  String GetTextStr() const override { return memo_.Text(); }
  void SetTextStr(rtl::StringView Value) override { memo_.SetText(rtl::AdjustLineBreaks(Value)); }

 private:
  struct Span {
    size_t Start = 0;
    size_t End = 0;
  };

  // Where each line of the text starts, the empty one after a final line
  // break included.
  std::vector<size_t> LineStarts() const {
    std::vector<size_t> starts{0};
    const String& text = memo_.Text();
    for (size_t at = text.find(kLineBreak); at != String::npos; at = text.find(kLineBreak, at + kLineBreak.size()))
      starts.push_back(at + kLineBreak.size());
    return starts;
  }
  Span Line(Integer Index) const {
    const std::vector<size_t> starts = LineStarts();
    const auto index = static_cast<size_t>(Index);
    // A line ends before its break, which the next start lies behind; the last one runs to the end
    // of the text.
    const size_t end = index + 1 < starts.size() ? starts[index + 1] - kLineBreak.size() : memo_.Text().size();
    return {starts[index], end};
  }
  // Index must lie in 0..Count-1, or 0..Count with Last.
  void CheckIndex(Integer Index, bool Last) const {
    const Integer count = Count();
    if (Index < 0 || Index > count || (Index == count && !Last))
      throw rtl::EStringListError(u"List index out of bounds (%d)", {Index});
  }
  template <class F>
  void Edit(F&& Change) {
    // Change works on a copy, and the memo receives the finished text in a single SetText.
    String text = memo_.Text();
    Change(text);
    memo_.SetText(text);
  }

  TMemo& memo_;
};

}  // namespace

TMemo::TMemo(TComponent* AOwner) : TEdit(AOwner), lines_(std::make_unique<TMemoLines>(*this)) {
  // AutoSize goes off first, since an edit's height follows its font and could override the 89
  // asked for here.
  SetAutoSize(false);
  SetBounds(Left(), Top(), 185, 89);
}

TMemo::~TMemo() = default;

void TMemo::TextChanged() {
  // Any change outside KeyPress and TypeSelText finds typing_ false and so clears the flag. It is
  // settled before the base class reacts, so code run from there sees the new value.
  modified_ = typing_;
  TEdit::TextChanged();
}

void TMemo::KeyDown(Word& Key, TShiftState Shift) {
  TEdit::KeyDown(Key, Shift);
  // The key is zeroed after the base class has seen it, so key handling there still gets Return
  // while later handling does not.
  if (Key == VK_RETURN) Key = 0;
}

void TMemo::KeyPress(Char& Key) {
  typing_ = true;
  // The reset also happens when a handler throws; otherwise later changes made in code would count
  // as typing.
  rtl::TScopeExit cleanUp([&] { typing_ = false; });
  // Return needs its own path because TTextEditing::Type refuses characters below a space. The
  // call goes to TWinControl directly, and a Key set to 0 there means the character was consumed
  // and no break is typed.
  if (Key == u'\r' && !ReadOnly()) {
    TWinControl::KeyPress(Key);
    if (Key != 0) SetSelText(String(kLineBreak));
  } else {
    TEdit::KeyPress(Key);
  }
}

void TMemo::TypeSelText(const String& Value) {
  if (ReadOnly()) return;
  typing_ = true;
  rtl::TScopeExit cleanUp([&] { typing_ = false; });
  SetSelText(Value);
}

void TMemo::CutToClipboard() {
  if (ReadOnly()) return;
  // The copy must come before the removal, which empties the selection. A read-only memo has
  // already returned, so its clipboard stays untouched too.
  CopyToClipboard();
  TypeSelText(String());
}

void TMemo::CopyToClipboard() {
  if (SelLength() > 0) Clipboard().SetAsText(SelText());
}

void TMemo::PasteFromClipboard() {
  TypeSelText(Clipboard().AsText());
}

void TMemo::ClearSelection() {
  TypeSelText(String());
}

void TMemo::WndProc(TMessage& Message) {
  const String& text = Text();
  const auto starts = [&] {
    std::vector<size_t> result{0};
    for (size_t at = text.find(kLineBreak); at != String::npos; at = text.find(kLineBreak, at + kLineBreak.size()))
      result.push_back(at + kLineBreak.size());
    return result;
  };
  const auto lineOf = [&](size_t At, const std::vector<size_t>& Starts) {
    return static_cast<Integer>(std::upper_bound(Starts.begin(), Starts.end(), At) - Starts.begin()) - 1;
  };
  const auto caret = static_cast<size_t>(SelStart());
  switch (Message.Msg) {
    case EM_LINEFROMCHAR: {
      // WParam is read as signed, so a negative value asks for the line of the caret, taken as the
      // selection's start.
      const auto at = static_cast<rtl::Int64>(Message.WParam);
      Message.Result = lineOf(at < 0 ? caret : static_cast<size_t>(at), starts());
      return;
    }
    case EM_LINEINDEX: {
      const std::vector<size_t> lines = starts();
      const auto line = static_cast<rtl::Int64>(Message.WParam);
      const auto index = static_cast<size_t>(line < 0 ? lineOf(caret, lines) : line);
      Message.Result = index < lines.size() ? static_cast<LRESULT>(lines[index]) : -1;
      return;
    }
    default:
      TEdit::WndProc(Message);
  }
}

}  // namespace pantil
