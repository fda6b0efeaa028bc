// The first units of the core package started in process, as its load entry
// point starts them: the units of its unit table in order, from the first
// through the one named; shut down in reverse order when the object goes.
// Tests and benchmarks hold one for the units the code they drive needs.
#pragma once

#include "testing/startedunits.h"
#include "translation/manager/uvobase.h"

namespace uvobase {

class TStartedUnits : public testing::TStartedUnits {
 public:
  explicit TStartedUnits(const char* Last) : testing::TStartedUnits(PackageUnits(), Last) {}
};

}  // namespace uvobase
