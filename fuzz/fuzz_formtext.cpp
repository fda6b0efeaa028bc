// Feeds arbitrary bytes to the form-text parser. A stream it writes must
// convert to a text that reads back into the very same stream.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "platform/pantil/classes_convert.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  rtl::TStringStream input(std::string(reinterpret_cast<const char*>(data), size));
  rtl::TStringStream binary;
  try {
    pantil::ObjectTextToBinary(input, binary);
  } catch (const rtl::Exception&) {
    return 0;
  }
  binary.SetPosition(0);
  rtl::TStringStream text, again;
  pantil::ObjectBinaryToText(binary, text);
  text.SetPosition(0);
  pantil::ObjectTextToBinary(text, again);
  if (again.DataString() != binary.DataString()) std::abort();
  return 0;
}
