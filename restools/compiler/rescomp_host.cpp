/*
 * Passes messages and progress on to the host through its table of callbacks, skipping a callback
 * whose slot is null. A compilation runs through Start, then Report calls, then Finish, which
 * sends the last value unthrottled and adds it to the total that later values are sent with.
 */
#include "restools/compiler/rescomp_host.h"

#include "platform/rtl/clock.h"

namespace rescomp {

namespace {

constexpr rtl::Cardinal kProgressInterval = 1000;

}  // namespace

TRcHostTable& Host() {
  static TRcHostTable table{};
  return table;
}

void SendMessage(bool report, std::int32_t severity, std::int32_t number, const char* fileName, std::int32_t first,
                 std::int32_t second, const char* text) {
  if (report && Host().Message) Host().Message(severity, number, fileName, first, second, 0, text);
}

bool TProgress::Report(bool report, const std::string& fileName, std::int32_t current) {
  last_ = current;
  const rtl::Cardinal now = rtl::GetTickCount();
  // The tick count wraps around: compare by the signed distance.
  if (next_ && static_cast<std::int32_t>(now - *next_) < 0) return false;
  // The next turn is claimed even when nothing is sent. After a send at tick 5000, values are held
  // back until 6000.
  next_ = now + kProgressInterval;
  return report && Host().Progress && Send(fileName, current) == RC_PROGRESS_STOP;
}

void TProgress::Finish(bool report, const std::string& fileName) {
  if (report && Host().Progress) Send(fileName, last_);
  total_ += static_cast<std::uint32_t>(last_);
}

std::int32_t TProgress::Send(const std::string& fileName, std::int32_t current) const {
  // Summed as unsigned so that an overflow wraps instead of being undefined.
  const auto total = static_cast<std::int32_t>(static_cast<std::uint32_t>(current) + total_);
  return Host().Progress(1, fileName.c_str(), current, total);
}

TProgress& Progress() {
  static TProgress progress;
  return progress;
}

}  // namespace rescomp
