// The independent readers the tests check images with, when installed.
#pragma once

#include <string>

namespace resjoin::test {

struct TToolRun {
  int Status = -1;
  std::string Output;  // standard output and error
};

bool HaveTool(const std::string& program);
// Runs Program with the file as its last argument.
TToolRun RunTool(const std::string& program, const std::string& arguments, const std::string& file);

inline const std::string kObjdump = "i686-w64-mingw32-objdump";
inline const std::string kReadobj = "llvm-readobj";

}  // namespace resjoin::test
