// The icon converter's program: its arguments go to Run, its texts to the
// standard output, and Run's answer is the exit status.
#include <cstdio>

#include "pixport/pixport.h"

int main(int argc, char** argv) {
  return pixport::Run(std::vector<std::string>(argv + 1, argv + argc), stdout);
}
