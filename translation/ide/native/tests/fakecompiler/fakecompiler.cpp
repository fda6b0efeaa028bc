// Stands in for an outside compiler in the tests:
//   native_fakecompiler --log=FILE [--fail-on=TEXT] ARGS...
// appends one line to FILE: the folder it runs in and ARGS, separated by
// tabs; writes "compiled ARG" for the first argument; ends with 1, after
// writing an error line, when an argument contains TEXT.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

int main(int argc, char** argv) {
  std::string log;
  std::string failOn;
  std::vector<std::string> args;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg.rfind("--log=", 0) == 0)
      log = arg.substr(6);
    else if (arg.rfind("--fail-on=", 0) == 0)
      failOn = arg.substr(10);
    else
      args.push_back(arg);
  }
  std::ofstream out(log, std::ios::app);
  out << std::filesystem::current_path().string();
  bool fail = false;
  for (const std::string& arg : args) {
    out << '\t' << arg;
    fail = fail || (!failOn.empty() && arg.find(failOn) != std::string::npos);
  }
  out << '\n';
  std::printf("compiled %s\n", args.empty() ? "" : args.front().c_str());
  std::fflush(stdout);
  if (fail) std::fprintf(stderr, "error in %s\n", failOn.c_str());
  return fail ? 1 : 0;
}
