// ExpectUnitsLeaveStateAsFound starts and shuts down a package's whole unit
// table twice and checks that what State describes (the globals, hooks and
// registrations the units set up) is as it was before after each shutdown,
// and the same while started the second time as the first.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <span>
#include <string>

#include "platform/rtl/packages.h"
#include "testing/startedunits.h"

namespace testing {

inline void ExpectUnitsLeaveStateAsFound(std::span<const rtl::TUnitInfo> Units,
                                         const std::function<std::string()>& State) {
  const std::string found = State();
  std::string started;
  for (int round = 1; round <= 2; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    {
      const TStartedUnits units(Units);
      if (round == 1)
        started = State();
      else
        EXPECT_EQ(State(), started) << "started again, the units set up another state";
      EXPECT_NE(started, found) << "State describes nothing the units set up";
    }
    EXPECT_EQ(State(), found) << "shut down, the units left a changed state";
  }
}

}  // namespace testing
