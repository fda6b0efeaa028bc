// Feeds arbitrary bytes to the XML loader. The text check taken in blocks
// must find what the check of one character at a time finds; a document that
// loads is read through: every name and value compares equal to itself as
// read back, and every text and attribute value appends as it reads, which
// drives the paths that read past a value's end inside the loaded text.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>
#include <vector>

#include "platform/rtl/streams.h"
#include "platform/xml/xmldom_internal.h"

namespace {

void Check(bool condition) {
  if (!condition) std::abort();
}

void ReadThrough(const xml::TXMLNode& root) {
  std::vector<xml::TXMLNode> pending{root};
  while (!pending.empty()) {
    const xml::TXMLNode node = pending.back();
    pending.pop_back();
    Check(node.NameEquals(node.NodeName()));
    Check(node.ValueEquals(node.NodeValue()));
    if (const xml::TXMLElement elem = node.AsElement()) {
      rtl::String appended;
      elem.AppendDirectText(appended);
      Check(appended == elem.DirectText());
      for (xml::TXMLAttribute attr = elem.FirstAttribute(); attr; attr = attr.NextAttribute()) {
        const rtl::String name = attr.Name();
        const rtl::String value = attr.Value();
        // A repeated name, which the parser lets through, is found as its
        // first attribute.
        if (elem.GetAttribute(name) != value) continue;
        Check(elem.AttributeEquals(name, value));
        Check(!elem.AttributeEquals(name, value + u"x"));
        rtl::String read;
        elem.AppendAttribute(name, read);
        Check(read == elem.GetAttribute(name));
      }
    }
    for (xml::TXMLNode child = node.FirstChild(); child; child = std::move(child).NextSibling())
      pending.push_back(child);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  xml::detail::TTextFacts inBlocks;
  xml::detail::TTextFacts oneByOne;
  Check(xml::detail::CheckedUpTo(bytes, 0, inBlocks, true) == xml::detail::CheckedUpTo(bytes, 0, oneByOne, false));
  Check(inBlocks.NamesSpaceAttribute == oneByOne.NamesSpaceAttribute);

  const xml::TXMLDocument doc = xml::TXMLDocument::Create();
  rtl::TStringStream stream(bytes);
  if (doc.Load(stream)) ReadThrough(doc);
  return 0;
}
