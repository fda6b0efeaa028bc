// Turns a form written as text into the binary form the example project
// ships (the binary stream behind its resource header), so that the binary
// form can be rebuilt from a text anyone can read and review.
#include <cstdio>
#include <exception>

#include "platform/pantil/classes_convert.h"
#include "platform/rtl/atomicfile.h"
#include "platform/rtl/streams.h"
#include "platform/rtl/utf8.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: %s <form text> <binary form>\n", argv[0]);
    return 2;
  }
  try {
    rtl::TStringStream text(rtl::ReadFileBytes(rtl::Utf8ToString(argv[1])));
    rtl::TStringStream binary;
    pantil::ObjectTextToResource(text, binary);
    rtl::WriteFileAtomically(rtl::Utf8ToString(argv[2]), binary.DataString());
  } catch (const std::exception& e) {
    std::fprintf(stderr, "%s: %s\n", argv[1], e.what());
    return 1;
  }
  return 0;
}
