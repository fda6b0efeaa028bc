// The languages the tests work in: their locale identifiers and the language
// tags of the repository. One definition, so that test sources compiled
// together share it.
#ifndef TESTING_LANGUAGES_H
#define TESTING_LANGUAGES_H

#include <cstdint>

#include "platform/rtl/system.h"

namespace testing {

inline constexpr std::uint32_t kEnglish = 0x0409;
inline constexpr std::uint32_t kGerman = 0x0407;
inline constexpr std::uint32_t kFrench = 0x040C;
inline constexpr std::uint32_t kChinese = 0x0804;

inline const rtl::String kEn = u"en-US";
inline const rtl::String kDe = u"de-DE";

}  // namespace testing

#endif
