/*
 * Sets up and clears the state a bridge test runs in, and gives tests short ways to compile the
 * script and read a file back.
 */
#include "restools/compiler/tests/compiletest.h"

#include <fstream>
#include <iterator>

namespace rescomp::test {

rtl::Cardinal TSteppingClock::TickCount() {
  const rtl::Cardinal now = PinnedClock::TickCount();
  // With a Step of 400, readings from a count of 0 give 0, 400, 800.
  SetTickCount(now + Step);
  return now;
}

CompileTest::CompileTest() : script(bridge.Folder() + "app.rc"), output(bridge.Folder() + "app.res") {
  // The fake core's state outlives each bridge, so leftovers of an earlier test are dropped first.
  fakecore::Reset();
  env.Set(RESCOMP_CORE_ENV, RESCOMP_FAKECORE);
  std::ofstream(script) << "1 RCDATA { 42 }\n";
  bridge.RcInitialize(&host.Table);
}

CompileTest::~CompileTest() {
  fakecore::Reset();
}

int CompileTest::Compile(const std::string& options, std::int32_t report) {
  return bridge.CompileResourceFile(script.c_str(), options.c_str(), report);
}

std::string CompileTest::ReadFile(const std::string& path) const {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace rescomp::test
