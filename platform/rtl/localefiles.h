// The run-time library's lookup of a file's localized variant: for the
// user-interface locale "zh-CN", "Texts.xml" has the variants
// "Texts.zh-CN.xml" and then "Texts.zh.xml" beside it.
#pragma once

#include "platform/rtl/system.h"

namespace rtl {

// The user-interface locale as a language tag ("zh-CN"): the one set, else
// the language of the environment's LANG ("zh_CN.UTF-8" gives "zh-CN");
// empty for "C", "POSIX" or none.
String UILocaleName();
// An empty name goes back to the environment's.
void SetUILocaleName(const String& Name);

// The first variant of FileName for the user-interface locale that exists;
// empty when none does (FileName itself is not one).
String GetLocaleFile(const String& FileName);

}  // namespace rtl
