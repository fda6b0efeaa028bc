/*
 * Answers questions about a browser's page from its current mode, elements and caret, changing
 * nothing.
 */
#include "platform/browser/insertable.h"

#include "platform/browser/editable.h"

namespace browser {

bool IsReadOnly(const TWebBrowserEx& Browser) {
  return Browser.UserMode();
}

rtl::Integer FramesLength(const Document& Doc) {
  return static_cast<rtl::Integer>(Doc.getElementsByTagName(u"frame").size() +
                                   Doc.getElementsByTagName(u"iframe").size());
}

bool CanInsertControl(const TWebBrowserEx& Browser) {
  const Document* doc = Browser.GetActiveDocument();
  const Element* body = doc ? doc->Body() : nullptr;
  if (!body || IsReadOnly(Browser)) return false;
  const MarkupPointer& caret = doc->Caret();
  if (!caret.IsPositioned() || !caret.Container()->IsWithin(body)) return false;
  // The walk includes the body itself and stops at its parent. It relies on the test above: from a
  // container outside the body it would never meet that end.
  for (const Node* n = caret.Container(); n != body->Parent(); n = n->Parent()) {
    const Element* e = n->AsElement();
    if (e && !GetIsEditableElement(*e, {efAcceptsContent})) return false;
  }
  return true;
}

}  // namespace browser
