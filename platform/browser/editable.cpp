/*
 * Answers which edits an element allows. GetIsEditableElement tests the flags in the set one after
 * another and returns false at the first that fails, so an empty set gives true.
 */
#include "platform/browser/editable.h"

#include "platform/browser/elements.h"
#include "platform/browser/layout.h"
#include "platform/rtl/sysutils.h"

namespace browser {

bool TakesRawText(const Element& E) {
  for (const char16_t* tag :
       {u"script", u"style", u"xmp", u"textarea", u"title", u"iframe", u"noembed", u"noframes", u"plaintext"}) {
    if (E.IsTag(tag)) return true;
  }
  return false;
}

bool IsGridPositioning(StringView Value) {
  return rtl::SameText(rtl::Trim(Value), u"GridLayout");
}

bool GetIsEditableElement(const Element& E, TElementEditableFlags Flags) {
  const Element* body = E.OwnerDocument()->Body();
  const bool inBody = body != nullptr && E.IsWithin(body);
  if (Flags.Contains(efInBody) && !inBody) return false;
  if (Flags.Contains(efAcceptsContent) && (!inBody || E.IsVoid() || TakesRawText(E))) return false;
  // A missing attribute reads as an empty string, which counts as not locked.
  if (Flags.Contains(efNotLocked) && rtl::SameText(E.RawAttribute(u"Design_Time_Lock").value_or(String()), u"true")) {
    return false;
  }
  // The body is excluded here, though efInBody and efAcceptsContent can hold for it.
  if (Flags.Contains(efSelectableControl) && (!inBody || &E == body || !(IsControlElement(E) || HasLayout(E)))) {
    return false;
  }
  return true;
}

}  // namespace browser
