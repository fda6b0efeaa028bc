/*
 * Remembers the indents each line was added with, in a list resized to the line count on every
 * text change.
 */
#include "platform/pantil/comctrls_richedit.h"

#include "platform/rtl/exceptions.h"

namespace pantil {

TRichEdit::TRichEdit(TComponent* AOwner) : TMemo(AOwner) {}

TParaAttributes TRichEdit::LineParagraph(Integer Index) const {
  if (Index < 0 || Index >= static_cast<Integer>(lines_.size()))
    throw rtl::EStringListError(u"List index out of bounds (%d)", {Index});
  return lines_[static_cast<std::size_t>(Index)];
}

void TRichEdit::TextChanged() {
  TMemo::TextChanged();
  // Growing copies the current paragraph_ into the new entries only.
  lines_.resize(static_cast<std::size_t>(Lines().Count()), paragraph_);
}

}  // namespace pantil
