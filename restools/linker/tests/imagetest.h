// The fixture of the binder's tests: binding the two committed resource files
// into, or removing resources from, copies of the committed images, and what
// every rewritten image must keep of the original.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "restools/linker/tests/linktest.h"
#include "restools/linker/tests/peview.h"

namespace resjoin::test {

class TImageTest : public TLinkTest {
 protected:
  // BindToExe of a.res and b.res into Image, or into Output when given.
  std::int32_t Bind(const std::string& image, const std::string& output = {});
  std::int32_t Remove(const std::string& image, const std::string& output = {});
  // The test folder's temporary files left behind.
  std::vector<std::string> Leftovers() const;
  // Errors and fatal errors the host was sent.
  std::vector<std::uint32_t> Errors() const;

 private:
  std::int32_t Call(decltype(&BindToExe) action, const std::string& image, const std::string& output);

  std::string image_;
  std::string output_;
};

// Every section but ".rsrc" keeps its size and, relocated addresses aside, its
// bytes; relocated addresses, imports, exports and debug data mean what they
// meant; the overlay stays; the image's size and checksum are right.
void ExpectSameProgram(const TPEView& before, const TPEView& after);

}  // namespace resjoin::test
