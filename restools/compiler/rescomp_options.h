// The host's option string and the option record the core is given. The
// record is module-wide: the bridge serves one compilation at a time.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "restools/compiler/rescomp.h"

namespace rescomp {

// The option string's tokens: split at blanks and tabs; a double quote
// starts or ends a stretch in which blanks do not split, and is dropped.
// Multi-byte characters never hold a blank, a tab or a quote byte, so they
// stay whole.
std::vector<std::string> SplitOptions(std::string_view options);

class TOptionRecord {
 public:
  // Resets the record and fills it for compiling FileName with Options;
  // Module is the bridge's module handle.
  void Fill(std::string_view fileName, std::string_view options, std::uintptr_t module);
  // Valid until the next Fill.
  const TRcOptions& Record() const { return record_; }

 private:
  void Apply(const std::string& token);

  TRcOptions record_{};
  // The strings the record points to; each switch replaces its field's
  // earlier value.
  std::string input_;
  std::string output_;
  std::string includePath_;
  std::string defines_;
};

TOptionRecord& Options();

}  // namespace rescomp
