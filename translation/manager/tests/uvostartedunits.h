// The first units of the core package started in process, as its load entry
// point starts them: the units of its unit table in order, from the first
// through the one named; shut down in reverse order when the object goes.
// Tests and benchmarks hold one for the units the code they drive needs.
#pragma once

#include "platform/rtl/fileutils.h"
#include "testing/startedunits.h"
#include "translation/manager/uvobase.h"
#include "translation/model/uvostrs.h"

namespace uvobase {

class TStartedUnits : public testing::TStartedUnits {
 public:
  explicit TStartedUnits(const char* Last) : testing::TStartedUnits(PackageUnits(), Last) {}
};

// The folder the package takes for the program's, set before the units
// start (a member declared before them): the test's own. The default
// repository file lies there, which the repository window's unit opens at
// start-up, rather than beside the test program.
class TProgramFolder {
 public:
  explicit TProgramFolder(const String& Folder) : FFolder(IncludeTrailingPathDelimiter(Folder)) { Set(); }
  // Again, for units restarted, whose shutdown forgets it: while they are
  // down.
  void Set() const { BinDir = FFolder; }

 private:
  String FFolder;
};

}  // namespace uvobase
