// Internal failures of the linker. None leaves the library: the exports turn
// each into the message the host sees.
#pragma once

#include <exception>

#include "platform/rtl/boundedreader.h"
#include "platform/rtl/system.h"

namespace resjoin {

// Ends the current step once its error is pending (TMessages::Fail).
struct EAbort : std::exception {};

// The bounded readers' failures, one per kind of outside input; the message
// argument is the reader's and unused, because the number says it all.
struct EBadResource : std::exception {  // a ".res" file that is not one: 7565
  explicit EBadResource(const rtl::Char* = nullptr) {}
};
struct EBadImage : std::exception {  // an executable image that is not PE32: 7563
  explicit EBadImage(const rtl::Char* = nullptr) {}
};
struct ECannotMove : std::exception {  // an image whose sections cannot be moved: 7569
  explicit ECannotMove(const rtl::Char* = nullptr) {}
};

using TResourceReader = rtl::TBoundedReader<EBadResource>;
using TImageReader = rtl::TBoundedReader<EBadImage>;
using TMoveReader = rtl::TBoundedReader<ECannotMove>;

}  // namespace resjoin
