// The engine's units started in process, in the core package's order, from
// the first through the one named; shut down in reverse order when the
// object goes. The engine's tests hold one for the units the code they drive
// needs.
#pragma once

#include "testing/startedunits.h"
#include "translation/model/uvomodelunits.h"

namespace uvobase {

class TStartedEngineUnits : public testing::TStartedUnits {
 public:
  explicit TStartedEngineUnits(const char* Last) : testing::TStartedUnits(EngineUnits(), Last) {}
};

}  // namespace uvobase
