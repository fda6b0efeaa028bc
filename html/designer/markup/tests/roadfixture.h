// The designer's main road without the browser: the page is built with
// formatting capture and encoding and written by the plain writer (what the
// Design view loads), then that text is built with decoding and written by
// the restoring writer (what the save puts back into the editor).
#pragma once

#include <string>

#include "html/designer/markup/htmlwriter.h"
#include "html/designer/markup/htmlwriterex.h"
#include "html/designer/markup/mldombuilder.h"
#include "platform/rtl/utf8.h"

namespace markdesk::roadtest {

struct TRoad {
  std::string loaded;  // the plain writer's page
  std::string saved;   // the restoring writer's page
};

inline void UseParser(TMLDOMBuilder& Builder, markup::TMLSymbolManager& Manager) {
  Manager.SetIsASPEnabled(true);
  Builder.SetMLSymbolManager(&Manager);
}

// Page is the file's bytes, in whatever encoding they are.
inline std::string Load(const std::string& Page, markup::TMLSymbolManager& Manager) {
  TMLDOMBuilder builder;
  UseParser(builder, Manager);
  builder.DOMEncoding = deEncode;
  builder.PreserveFormatting = true;
  builder.DetectOrphanedCloseTags = true;
  rtl::TStringStream file{std::string_view(Page)};
  builder.BuildDOM(&file, u"page.html");
  THTMLWriter writer(&builder.DOM());
  return writer.GetOutputText();
}

inline std::string Save(const std::string& Loaded, markup::TMLSymbolManager& Manager) {
  TMLDOMBuilder builder;
  UseParser(builder, Manager);
  builder.DOMEncoding = deDecode;
  builder.BuildDOM(rtl::Utf8ToString(Loaded), u"page.html");
  THTMLWriterEx writer(&builder.DOM());
  writer.DecodeWhitespace = true;
  return writer.GetOutputText();
}

inline TRoad RunRoad(const std::string& Page) {
  markup::TMLSymbolManager manager;
  TRoad road;
  road.loaded = Load(Page, manager);
  road.saved = Save(road.loaded, manager);
  return road;
}

}  // namespace markdesk::roadtest
