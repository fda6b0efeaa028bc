#include "translation/model/uvointlstrm.h"

#include <cstring>
#include <string_view>

#include "platform/rtl/exceptions.h"

namespace uvobase {

namespace {

constexpr Int64 kTerminatorRoom = 100;

char* Chars(const TAnsiIntlStream& stream) {
  return static_cast<char*>(stream.Memory());
}

std::size_t At(Int64 offset) {
  return static_cast<std::size_t>(offset);
}

// Offsets come from callers that computed them against the text; one that
// lies outside it would move memory that is not the text's.
void CheckRange(Int64 size, Integer start, Integer len) {
  if (start < 0 || len < 0 || Int64{start} + len > size)
    throw EStreamError(u"Text range out of bounds (offset %d, length %d, text length %d)",
                       {start, len, static_cast<Integer>(size)});
}

}  // namespace

void TAnsiIntlStream::SetNullTerminator() {
  if (Capacity() == Size()) SetCapacity(Capacity() + kTerminatorRoom);
  Chars(*this)[At(Size())] = '\0';
}

void TAnsiIntlStream::Insert(Integer Start, const AnsiString& St) {
  Replace(Start, 0, St);
}

void TAnsiIntlStream::Delete(Integer Start, Integer Len) {
  Replace(Start, Len, AnsiString());
}

void TAnsiIntlStream::Replace(Integer Start, Integer Len, const AnsiString& St) {
  CheckRange(Size(), Start, Len);
  const Int64 oldSize = Size();
  const Int64 newSize = oldSize - Len + static_cast<Int64>(St.size());
  // The tail moves before a shrink and after a growth, so it stays inside
  // the memory while it moves.
  const auto moveTail = [&] {
    char* text = Chars(*this);
    std::memmove(text + Start + St.size(), text + Start + Len, At(oldSize - Start - Len));
  };
  if (newSize > oldSize) {
    SetSize(newSize);
    moveTail();
  } else if (newSize < oldSize) {
    moveTail();
    SetSize(newSize);
  }
  if (!St.empty()) std::memcpy(Chars(*this) + Start, St.data(), St.size());
  SetPosition(0);
  SetNullTerminator();
}

void TAnsiIntlStream::Replace(const AnsiString& OldSt, const AnsiString& NewSt, bool All) {
  SetNullTerminator();
  SetPosition(0);
  if (OldSt.empty()) return;
  const std::string_view text = Bytes();
  std::size_t found = text.find(OldSt);
  if (found == std::string_view::npos) return;
  if (!All) {
    Replace(static_cast<Integer>(found), static_cast<Integer>(OldSt.size()), NewSt);
    return;
  }
  // Every occurrence in one pass over the text rather than one move of the
  // tail per occurrence.
  AnsiString result;
  std::size_t copied = 0;
  for (; found != std::string_view::npos; found = text.find(OldSt, copied)) {
    result.append(text, copied, found - copied).append(NewSt);
    copied = found + OldSt.size();
  }
  result.append(text, copied);
  Replace(0, static_cast<Integer>(Size()), result);
}

}  // namespace uvobase
