// Feeds arbitrary bytes to the forward scan that reads a translation file's
// units without a document. Whatever the scan reads is an element the XML
// loader takes as well, its length lies within the bytes, and every text it
// hands out can be read whole (the sanitizers watch those reads).
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "platform/rtl/streams.h"
#include "platform/xml/xmldom.h"
#include "translation/model/uvonotes_xliff_scan.h"

namespace {

using uvobase::xliff::TScannedText;

void Check(bool condition) {
  if (!condition) std::abort();
}

std::size_t Touch(const TScannedText& Text) {
  std::size_t sum = 0;
  for (const char c : Text.Utf8) sum += static_cast<unsigned char>(c);
  return sum;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  static uvobase::xliff::TUnitScanner scanner;
  uvobase::xliff::TScannedUnit unit;
  std::size_t length = 0;
  if (scanner.Scan(bytes, unit, length) != uvobase::xliff::TUnitScanner::TResult::Read) return 0;
  Check(length > 0 && length <= bytes.size());
  std::size_t sum = Touch(unit.ID) + Touch(unit.ResName) + Touch(unit.Source) + Touch(unit.Target) + Touch(unit.Note) +
                    Touch(unit.Created) + Touch(unit.Status);
  for (const auto& alt : unit.AltTrans) sum += Touch(alt.Source) + Touch(alt.Target) + Touch(alt.TagName);
  Check(sum != static_cast<std::size_t>(-1));
  const xml::TXMLDocument doc = xml::TXMLDocument::Create();
  rtl::TStringStream stream(bytes.substr(0, length));
  Check(doc.Load(stream));
  return 0;
}
