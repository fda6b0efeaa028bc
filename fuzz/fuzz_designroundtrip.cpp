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
#include <string_view>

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
  // A page that writes "quor_" itself may keep it.
  const bool markerText = page.find("quor_") != std::string::npos;
  if (!markerText && (road.saved.find("quor_") != std::string::npos || road.savedAgain.find("quor_") != std::string::npos))
    Fail("a marker in a saved page", road);
  // The road gives the saved page back as UTF-8 without a byte order mark:
  // a saved page that begins with U+FEFF reads back with that as the mark.
  std::string_view saved = road.saved;
  if (saved.starts_with("\xEF\xBB\xBF")) saved.remove_prefix(3);
  if (road.savedAgain != saved) Fail("the second save wrote other bytes", road);
  return 0;
}
