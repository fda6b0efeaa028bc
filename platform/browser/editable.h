// What may be edited where: the questions the designer asks of an element
// before it drops, inserts or selects there.
#pragma once

#include "platform/browser/dom.h"

namespace browser {

// Each flag is one question; GetIsEditableElement answers whether all the
// flags of a set hold.
enum TElementEditableFlag {
  efInBody,             // the body or inside it
  efAcceptsContent,     // in the body, and new content may go inside it
  efNotLocked,          // not locked in place ("Design_Time_Lock")
  efSelectableControl,  // inside the body, and can be selected as an object
};
using TElementEditableFlags = rtl::Set<TElementEditableFlag, 4>;

bool GetIsEditableElement(const Element& E, TElementEditableFlags Flags);

// The element takes its text as it stands: nothing may be inserted in it.
bool TakesRawText(const Element& E);

// The value of "ms_positioning" names grid layout (absolute positioning of
// what is dropped in).
bool IsGridPositioning(StringView Value);

}  // namespace browser
