// The exception classes of the run-time library. The system's own exceptions
// derive from Exception; each carries its message as a String.
#pragma once

#include <exception>
#include <initializer_list>
#include <string>

#include "platform/rtl/format.h"
#include "platform/rtl/system.h"

namespace rtl {

class Exception : public std::exception {
 public:
  explicit Exception(String message);
  // CreateFmt: the message is Format(fmt, args).
  Exception(StringView fmt, std::initializer_list<TVarRec> args);
  ~Exception() override;

  String Message;
  // UTF-8 form of Message, for logs and test failures.
  const char* what() const noexcept override;

 private:
  mutable std::string what_;
};

// Declares an exception class that behaves exactly as its base.
#define RTL_DECLARE_EXCEPTION(Name, Base) \
  class Name : public Base {              \
   public:                                \
    using Base::Base;                     \
  }

// Silent exception: ends an operation without a message reaching the user.
RTL_DECLARE_EXCEPTION(EAbort, Exception);
RTL_DECLARE_EXCEPTION(EAbstractError, Exception);
RTL_DECLARE_EXCEPTION(EConvertError, Exception);
RTL_DECLARE_EXCEPTION(EIntfCastError, Exception);
RTL_DECLARE_EXCEPTION(EInvalidCast, Exception);
RTL_DECLARE_EXCEPTION(EInvalidOperation, Exception);
RTL_DECLARE_EXCEPTION(EInvalidPointer, Exception);
RTL_DECLARE_EXCEPTION(EOutOfMemory, Exception);
RTL_DECLARE_EXCEPTION(EInOutError, Exception);
RTL_DECLARE_EXCEPTION(EListError, Exception);
RTL_DECLARE_EXCEPTION(EStringListError, EListError);
RTL_DECLARE_EXCEPTION(EComponentError, Exception);
RTL_DECLARE_EXCEPTION(EStreamError, Exception);
RTL_DECLARE_EXCEPTION(EFCreateError, EStreamError);
RTL_DECLARE_EXCEPTION(EFOpenError, EStreamError);
RTL_DECLARE_EXCEPTION(EFilerError, EStreamError);
RTL_DECLARE_EXCEPTION(EReadError, EFilerError);
RTL_DECLARE_EXCEPTION(EWriteError, EFilerError);
// A stream that is not in the layout its reader expects.
RTL_DECLARE_EXCEPTION(EInvalidImage, EFilerError);
RTL_DECLARE_EXCEPTION(EPackageError, Exception);

// Raises EAbort.
[[noreturn]] void Abort();
// Raises EAbstractError, as a call of an operation a class leaves abstract.
[[noreturn]] void AbstractError();

}  // namespace rtl
