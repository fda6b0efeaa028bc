/*
 * Interns class names so that equal names share one string.
 */
#include "translation/forms/uvoformclassnames.h"

namespace mfm160 {

const TUVOClassName& TUVOClassNames::Of(const String& Name) {
  static const TUVOClassName kNone;
  if (Name.empty()) return kNone;
  if (FLast && *FLast == Name) return FLast;
  TUVOClassName& shared = FNames[Name];
  if (!shared) shared = std::make_shared<const String>(Name);
  FLast = shared;
  // The next different non-empty name overwrites what this reference shows; copy the pointer to
  // keep it.
  return FLast;
}

}  // namespace mfm160
