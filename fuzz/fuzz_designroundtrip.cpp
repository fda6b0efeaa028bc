// Takes arbitrary bytes as a page through the designer's road: built with
// its layout in markers and written for the browser, read by the browser's
// document as the Design view shows it, built again and written back by the
// restoring writer; then the saved page once more the same way. The second
// save must write the first one's bytes, and no marker may reach either.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "html/designer/markup/tests/roadfixture.h"

namespace {

// Shows what a failed check saw before stopping the run.
[[noreturn]] void Fail(const char* What, const markdesk::roadtest::TBrowserRoad& Road) {
  std::fprintf(stderr, "%s\n== first save\n%s\n== second save\n%s\n", What, Road.saved.c_str(),
               Road.savedAgain.c_str());
  std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string page(reinterpret_cast<const char*>(data), size);
  const markdesk::roadtest::TBrowserRoad road = markdesk::roadtest::RunBrowserRoad(page);
  if (road.saved.find("quor_") != std::string::npos || road.savedAgain.find("quor_") != std::string::npos)
    Fail("a marker in a saved page", road);
  if (road.savedAgain != road.saved) Fail("the second save wrote other bytes", road);
  return 0;
}
