// Text ranges: a stretch of the document between two places, as the body
// and the selection make them.
#pragma once

#include <memory>

#include "platform/browser/markup.h"

namespace browser {

class HTMLTxtRange {
 public:
  // The range over the body's content; EMarkupError for any other element.
  static std::unique_ptr<HTMLTxtRange> Create(Element& Body);
  // The first segment of the document's text selection, or the caret; null
  // for a control selection.
  static std::unique_ptr<HTMLTxtRange> FromSelection(Document& Doc);

  // Over the element's content.
  void moveToElementText(Element& E);
  // Both ends at the start (or at the end).
  void collapse(bool Start = true);
  // Makes the range the document's selection (a caret when it is empty).
  void select();
  // The text between the ends, "\r\n" for each <br>.
  String text() const;
  bool IsEmpty() const { return start_.Compare(end_) == 0; }
  const MarkupPointer& StartPointer() const { return start_; }
  const MarkupPointer& EndPointer() const { return end_; }

 private:
  explicit HTMLTxtRange(Document& Doc);
  Document& doc_;
  MarkupPointer start_;
  MarkupPointer end_;
};

}  // namespace browser
