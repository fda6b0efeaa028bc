/*
 * Inflates the carried style, checks that it is a style file of the wanted name and then records
 * that name as active. The name is stored last, so a failed check leaves the earlier one in place.
 */
#include "langswap/langswapstyle.h"

#include <zlib.h>

#include <string>

#include "langswap/langswapres.h"
#include "platform/pantil/forms.h"
#include "platform/rtl/stringlist.h"
#include "platform/rtl/utf8.h"

namespace langswap {

namespace {

// Style files are small; anything that inflates beyond this is not one.
constexpr uLongf kMaxStyleSize = 1 << 20;

rtl::String& ActiveName() {
  static rtl::String name;
  return name;
}

std::string Inflate(const std::vector<win::BYTE>& packed) {
  // The stream does not tell its inflated size, so the buffer doubles from 4096 until the data
  // fit; the last try, eight doublings on, has 1 << 20 bytes.
  for (uLongf capacity = 4096;; capacity *= 2) {
    std::string out(capacity, '\0');
    // Reset for each try: uncompress takes it as the room available and returns the bytes written.
    uLongf size = capacity;
    const int status = uncompress(reinterpret_cast<Bytef*>(out.data()), &size, packed.data(), packed.size());
    if (status == Z_OK) {
      out.resize(size);
      return out;
    }
    if (status != Z_BUF_ERROR || capacity >= kMaxStyleSize) throw EStyleError(u"The style's data are damaged");
  }
}

}  // namespace

void SetStyleFromResource(const rtl::String& StyleName) {
  const std::string text = Inflate(ResourceBytes(kStyleType, kStyleName));
  rtl::TStringList settings;
  settings.SetText(rtl::Utf8ToString(text));
  if (settings.Count() == 0 || settings.Strings(0) != u"[Style]") throw EStyleError(u"The style's data are damaged");
  if (settings.Values(u"Name") != StyleName) throw EStyleError(u"Style '" + StyleName + u"' not found");
  ActiveName() = StyleName;
}

const rtl::String& ActiveStyleName() {
  return ActiveName();
}

void ApplyCarriedStyle() {
  try {
    SetStyleFromResource(kStyleTitle);
  } catch (const rtl::Exception& e) {
    pantil::Application->ShowException(e);
  }
}

}  // namespace langswap
