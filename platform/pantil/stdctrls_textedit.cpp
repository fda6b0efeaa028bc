/*
 * Keeps a caret and selection as positions over a text that the caller owns and passes to each
 * call. Type works out what a key removes or inserts and leaves the edit to Replace, which moves
 * the caret. Both first clamp the stored positions, as the text may have become shorter since.
 */
#include "platform/pantil/stdctrls_textedit.h"

#include <algorithm>

namespace pantil {

using rtl::Integer;
using rtl::String;

void TTextEditing::Select(const String& Text, Integer Start, Integer Length) {
  const auto size = static_cast<Integer>(Text.size());
  start_ = std::clamp(Start, 0, size);
  length_ = std::clamp(Length, 0, size - start_);
}

void TTextEditing::CaretToEnd(const String& Text) {
  Select(Text, static_cast<Integer>(Text.size()), 0);
}

String TTextEditing::SelText(const String& Text) const {
  return Text.substr(static_cast<size_t>(start_), static_cast<size_t>(length_));
}

void TTextEditing::Replace(String& Text, rtl::StringView Insert) {
  Select(Text, start_, length_);
  Text.replace(static_cast<size_t>(start_), static_cast<size_t>(length_), Insert);
  start_ += static_cast<Integer>(Insert.size());
  length_ = 0;
}

bool TTextEditing::Type(String& Text, rtl::Char Key, Integer MaxLength) {
  Select(Text, start_, length_);
  if (Key == u'\b') {
    if (length_ == 0) {
      if (start_ == 0) return false;
      const auto at = static_cast<size_t>(start_);
      const bool pair = at >= 2 && (Text[at - 1] & 0xFC00) == 0xDC00 && (Text[at - 2] & 0xFC00) == 0xD800;
      length_ = pair ? 2 : 1;
      start_ -= length_;
    }
    Replace(Text, u"");
    return true;
  }
  if (Key < u' ') return false;
  // The selection is about to be replaced, so it does not count: 5 units with 2 selected and
  // MaxLength 4 give 5 - 2 + 1 = 4, which fits.
  if (MaxLength > 0 && static_cast<Integer>(Text.size()) - length_ + 1 > MaxLength) return false;
  Replace(Text, rtl::StringView(&Key, 1));
  return true;
}

}  // namespace pantil
