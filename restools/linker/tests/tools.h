// The independent readers the tests check images with, when installed.
#pragma once

#include <string>

#include "testing/commands.h"

namespace resjoin::test {

using TToolRun = testing::TCommandResult;
using testing::RunTool;

inline bool HaveTool(const std::string& program) {
  return testing::ToolInstalled(program);
}

inline const std::string kObjdump = "i686-w64-mingw32-objdump";
inline const std::string kReadobj = "llvm-readobj";

}  // namespace resjoin::test
