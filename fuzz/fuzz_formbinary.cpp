// Feeds arbitrary bytes to the component stream's text converter. A stream it
// reads must give a text that reads back into a stream giving the same text.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "platform/pantil/classes_convert.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  rtl::TStringStream input(std::string(reinterpret_cast<const char*>(data), size));
  rtl::TStringStream text;
  try {
    pantil::ObjectBinaryToText(input, text);
  } catch (const rtl::Exception&) {
    return 0;
  }
  text.SetPosition(0);
  rtl::TStringStream binary, again;
  pantil::ObjectTextToBinary(text, binary);
  binary.SetPosition(0);
  pantil::ObjectBinaryToText(binary, again);
  if (again.DataString() != text.DataString()) std::abort();
  return 0;
}
