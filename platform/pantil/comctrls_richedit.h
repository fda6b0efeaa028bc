// Rich edits: memos whose paragraphs carry their own indents. Only what the
// read-only logs of the system use: the indents each line took when it was
// added, and the dual-font language option.
#pragma once

#include <vector>

#include "platform/pantil/stdctrls.h"

namespace pantil {

// The indents of a paragraph, in pixels: of its first line, and of the
// lines that follow it.
struct TParaAttributes {
  Integer FirstIndent = 0;
  Integer LeftIndent = 0;

  bool operator==(const TParaAttributes&) const = default;
};

class TRichEdit : public TMemo {
 public:
  explicit TRichEdit(TComponent* AOwner);

  // The paragraph at the caret. Lines are added at the end, where the caret
  // stays while a log is written, so every line added takes the indents set
  // here at that moment.
  TParaAttributes& Paragraph() { return paragraph_; }
  // The indents line Index took; raises EStringListError "List index out
  // of bounds (<Index>)" for a bad index.
  TParaAttributes LineParagraph(Integer Index) const;

  // Whether the control switches to a second font for text of another
  // script (on by default).
  bool DualFont() const { return dualFont_; }
  void SetDualFont(bool Value) { dualFont_ = Value; }

 protected:
  void TextChanged() override;

 private:
  TParaAttributes paragraph_;
  std::vector<TParaAttributes> lines_;
  bool dualFont_ = true;
};

}  // namespace pantil
