// The host as the bridge reaches it: the table RcInitialize copied, kept for
// the library's lifetime, and the progress the host is shown, throttled to
// one call a second.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "platform/rtl/system.h"
#include "restools/compiler/rescomp.h"

namespace rescomp {

// The host's table; every slot null until RcInitialize.
TRcHostTable& Host();

// A message to the host, when reporting and the host takes messages.
void SendMessage(bool report, std::int32_t severity, std::int32_t number, const char* fileName, std::int32_t first,
                 std::int32_t second, const char* text);

class TProgress {
 public:
  // Starts a compilation: no progress yet.
  void Start() { last_ = 0; }
  // The core's progress Current: remembered always, shown to the host (when
  // reporting) at most once a second by the clock's tick count. True when
  // the host asks the core to stop.
  bool Report(bool report, const std::string& fileName, std::int32_t current);
  // Ends a compilation: shows the last progress (when reporting) and adds it
  // to the running total.
  void Finish(bool report, const std::string& fileName);

 private:
  std::int32_t Send(const std::string& fileName, std::int32_t current) const;

  std::int32_t last_ = 0;
  // The progress of every compilation so far, for the library's lifetime.
  std::uint32_t total_ = 0;
  // The tick count from which the next progress may be shown.
  std::optional<rtl::Cardinal> next_;
};

TProgress& Progress();

}  // namespace rescomp
