// The first units of the core package started in process, as its load entry
// point starts them: the units of its unit table in order, from the first
// through the one named; shut down in reverse order when the object goes.
// Tests and benchmarks hold one for the units the code they drive needs.
#pragma once

#include <cstddef>
#include <cstring>
#include <span>
#include <stdexcept>
#include <string>

#include "translation/manager/uvobase.h"

namespace uvobase {

class TStartedUnits {
 public:
  explicit TStartedUnits(const char* Last) : units_(Through(Last)) {
    try {
      for (; started_ < units_.size(); ++started_)
        if (units_[started_].Initialize) units_[started_].Initialize();
    } catch (...) {
      Stop();
      throw;
    }
  }
  ~TStartedUnits() { Stop(); }
  TStartedUnits(const TStartedUnits&) = delete;
  TStartedUnits& operator=(const TStartedUnits&) = delete;

 private:
  static std::span<const rtl::TUnitInfo> Through(const char* Last) {
    const std::span<const rtl::TUnitInfo> units = PackageUnits();
    for (std::size_t i = 0; i < units.size(); ++i)
      if (std::strcmp(units[i].Name, Last) == 0) return units.first(i + 1);
    throw std::invalid_argument(std::string("no unit ") + Last + " in the package");
  }
  void Stop() {
    for (; started_ > 0; --started_)
      if (units_[started_ - 1].Finalize) units_[started_ - 1].Finalize();
  }

  std::span<const rtl::TUnitInfo> units_;
  std::size_t started_ = 0;
};

}  // namespace uvobase
