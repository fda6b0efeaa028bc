// Feeds arbitrary bytes to the executable-image reader as a file and walks
// and decodes everything it lists: the only acceptable failure is EExeError
// (or the assignment error for a destination an item cannot fill).
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <string>

#include "platform/pantil/graphics.h"
#include "platform/rtl/atomicfile.h"
#include "platform/rtl/stringlist.h"
#include "translation/model/uvoexeimage.h"

namespace {

using namespace uvobase;

void Visit(TResourceList& list) {
  for (Integer i = 0; i < list.Count(); ++i) {
    TResourceItem& item = *list.GetResourceItem(i);
    try {
      item.GetName();
      item.ResTypeStr();
      if (item.IsList()) Visit(*item.GetResourceList());
      item.Offset();
      item.Size();
      TMemoryStream stream;
      item.SaveToStream(stream);
      rtl::TStringList lines;
      try {
        lines.Assign(item);
      } catch (const EConvertError&) {
      }
      pantil::TPicture picture;
      try {
        picture.Assign(item);
      } catch (const EConvertError&) {
      }
    } catch (const EExeError&) {
    }
  }
}

const rtl::String& InputFile() {
  static const rtl::String file = rtl::Utf8ToString("/tmp/fuzz_exeimage." + std::to_string(getpid()) + ".exe");
  return file;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  rtl::WriteFileAtomically(InputFile(), {reinterpret_cast<const char*>(data), size});
  try {
    TExeImage image(nullptr, InputFile());
    Visit(image.Resources());
  } catch (const EExeError&) {
  }
  return 0;
}
