// Units of a package's unit table started in process, as the package's load
// entry point starts them: in the table's order, all of them or from the
// first through the one named; shut down in reverse order when the object
// goes. Tests and benchmarks hold one for the units the code they drive
// needs, rather than calling each unit's Initialize and Finalize in an order
// of their own.
#pragma once

#include <cstddef>
#include <cstring>
#include <span>
#include <stdexcept>
#include <string>

#include "platform/rtl/packages.h"

namespace testing {

class TStartedUnits {
 public:
  explicit TStartedUnits(std::span<const rtl::TUnitInfo> Units) : units_(Units) { Start(); }
  TStartedUnits(std::span<const rtl::TUnitInfo> Units, const char* Last) : units_(Through(Units, Last)) { Start(); }
  ~TStartedUnits() { Stop(); }
  TStartedUnits(const TStartedUnits&) = delete;
  TStartedUnits& operator=(const TStartedUnits&) = delete;

  // Shuts the units down and starts them again, as unloading the package and
  // loading it again would: what they own is made anew. Between runs while
  // they are down: what it sets is what their start-up finds.
  template <typename F>
  void Restart(F Between) {
    Stop();
    Between();
    Start();
  }
  void Restart() {
    Restart([] {});
  }

 private:
  static std::span<const rtl::TUnitInfo> Through(std::span<const rtl::TUnitInfo> Units, const char* Last) {
    for (std::size_t i = 0; i < Units.size(); ++i)
      if (std::strcmp(Units[i].Name, Last) == 0) return Units.first(i + 1);
    throw std::invalid_argument(std::string("no unit ") + Last + " in the package");
  }
  void Start() {
    try {
      for (; started_ < units_.size(); ++started_)
        if (units_[started_].Initialize) units_[started_].Initialize();
    } catch (...) {
      Stop();
      throw;
    }
  }
  void Stop() {
    for (; started_ > 0; --started_)
      if (units_[started_ - 1].Finalize) units_[started_ - 1].Finalize();
  }

  std::span<const rtl::TUnitInfo> units_;
  std::size_t started_ = 0;
};

}  // namespace testing
