// Status codes of the engine and the host's parser turned into exceptions,
// and exceptions of the package's own engine-side objects turned back into
// status codes.
#pragma once

#include "platform/rtl/exceptions.h"
#include "platform/rtl/interfaces.h"

namespace probewiz {

// A failure status, with the status's system message.
class EOleSysError : public rtl::Exception {
 public:
  explicit EOleSysError(rtl::HResult Code);
  rtl::HResult ErrorCode;
};

// The system's message text of a status code.
rtl::String SysErrorMessage(rtl::HResult Code);

// Raises EOleSysError for a failure status; answers Code otherwise.
rtl::HResult OleCheck(rtl::HResult Code);

// Runs Work and answers S_OK, or the failure status of whatever it raised
// (E_FAIL for an exception that carries none).
template <typename F>
rtl::HResult SafeCall(F&& Work) {
  try {
    Work();
    return rtl::S_OK;
  } catch (const EOleSysError& E) {
    return E.ErrorCode;
  } catch (...) {
    return rtl::E_FAIL;
  }
}

}  // namespace probewiz
