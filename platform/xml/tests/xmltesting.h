// Loading and saving documents from and to bytes, for the DOM's tests.
#pragma once

#include <string>
#include <string_view>

#include "platform/rtl/streams.h"
#include "platform/xml/xmldom.h"

namespace xmltesting {

// A new document loaded from Bytes; the load must succeed.
inline xml::TXMLDocument Parsed(std::string_view bytes) {
  const xml::TXMLDocument doc = xml::TXMLDocument::Create();
  rtl::TStringStream stream(bytes);
  if (!doc.Load(stream)) throw xml::EXMLDOMError(u"Parse failed: " + doc.ParseError().Reason);
  return doc;
}

inline std::string Saved(const xml::TXMLDocument& doc) {
  rtl::TStringStream stream{std::string_view()};
  doc.Save(stream);
  return stream.DataString();
}

}  // namespace xmltesting
