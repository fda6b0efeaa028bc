/*
 * Builds exception messages, by formatting where arguments are given, and raises the two standard
 * errors.
 */
#include "platform/rtl/exceptions.h"

#include <utility>

namespace rtl {

Exception::Exception(String message) : Message(std::move(message)) {}

Exception::Exception(StringView fmt, std::initializer_list<TVarRec> args) : Message(Format(fmt, args)) {}

Exception::~Exception() = default;

const char* Exception::what() const noexcept {
  try {
    // Kept in the object so the returned pointer stays valid until the next call.
    what_ = StringToUtf8(Message);
  } catch (...) {
    return "exception";
  }
  return what_.c_str();
}

void Abort() {
  throw EAbort(u"Operation aborted");
}

void AbstractError() {
  throw EAbstractError(u"Abstract Error");
}

}  // namespace rtl
