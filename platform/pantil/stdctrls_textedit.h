// The editing of a one-line text box, shared by edits and the edit part of
// combo boxes: the caret and selection, and what typing does to the text.
#pragma once

#include "platform/rtl/system.h"

namespace pantil {

// Positions count UTF-16 units from 0; the caret is at the selection's start
// when nothing is selected.
class TTextEditing {
 public:
  rtl::Integer SelStart() const { return start_; }
  rtl::Integer SelLength() const { return length_; }
  // Selects Length units from Start, both brought within Text.
  void Select(const rtl::String& Text, rtl::Integer Start, rtl::Integer Length);
  // Nothing selected and the caret at the end of Text, as after new text.
  void CaretToEnd(const rtl::String& Text);
  rtl::String SelText(const rtl::String& Text) const;

  // Replaces the selection of Text by Insert and puts the caret after it.
  void Replace(rtl::String& Text, rtl::StringView Insert);
  // What a typed character does: Backspace removes the selection, else the
  // character (a surrogate pair whole) before the caret; a printable
  // character replaces the selection, unless MaxLength (when positive) would
  // be exceeded. False when Text did not change.
  bool Type(rtl::String& Text, rtl::Char Key, rtl::Integer MaxLength);

 private:
  rtl::Integer start_ = 0;
  rtl::Integer length_ = 0;
};

}  // namespace pantil
