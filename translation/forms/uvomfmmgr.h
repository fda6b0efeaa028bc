// The form translator's manager: which classes count as the root of a form.
#pragma once

#include "translation/forms/uvomfmcommon.h"

namespace mfm160 {

// With FormInfo, whether ClassName is its FormClass; without, whether
// ClassName is one of the classes a form, frame or module derives from. Both
// ignore case.
bool UVOIsRootBaseClass(const String& ClassName, const TFormInfo* FormInfo);

}  // namespace mfm160
