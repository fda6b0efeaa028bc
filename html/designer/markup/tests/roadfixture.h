// The designer's main road: the page is built with formatting capture and
// encoding and written by the plain writer (what the Design view loads), then
// that text is built with decoding and written by the restoring writer (what
// the save puts back into the editor). RunRoad goes without the browser,
// RunBrowserRoad through the browser's document as the Design view does.
#pragma once

#include <string>
#include <vector>

#include "html/designer/markup/fragmentpage.h"
#include "html/designer/markup/htmlwriter.h"
#include "html/designer/markup/htmlwriterex.h"
#include "html/designer/markup/mldombuilder.h"
#include "platform/browser/dom.h"
#include "platform/rtl/sysutils.h"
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

// What named references read as, asked of the browser as the Design view's
// save asks it.
inline std::vector<std::u32string> ReadInBrowser(const std::vector<std::string>& References) {
  std::string html = "<body>";
  for (const std::string& reference : References) html += "<p>" + reference + "</p>";
  browser::Document page;
  page.Load(rtl::Utf8ToString(html));
  std::vector<std::u32string> readings(References.size());
  const std::vector<browser::Element*> paragraphs = page.getElementsByTagName(u"p");
  for (std::size_t i = 0; i < paragraphs.size() && i < readings.size(); ++i) {
    if (paragraphs[i]->ChildCount() != 1 || paragraphs[i]->Child(0)->Kind() != browser::NodeKind::Text) continue;
    const rtl::StringView text = static_cast<const browser::CharacterNode*>(paragraphs[i]->Child(0))->Data();
    for (std::size_t at = 0; at < text.size(); ++at) {
      const bool pair = at + 1 < text.size() && text[at] >= 0xD800 && text[at] < 0xDC00;
      readings[i] += pair ? 0x10000 + ((text[at] - 0xD800) << 10) + (text[at + 1] - 0xDC00) : text[at];
      at += pair ? 1 : 0;
    }
  }
  return readings;
}

inline std::string Save(const std::string& Loaded, markup::TMLSymbolManager& Manager) {
  TMLDOMBuilder builder;
  UseParser(builder, Manager);
  builder.DOMEncoding = deDecode;
  builder.BuildDOM(rtl::Utf8ToString(Loaded), u"page.html");
  THTMLWriterEx writer(&builder.DOM());
  writer.DecodeWhitespace = true;
  writer.SetReferenceReader(ReadInBrowser);
  return writer.GetOutputText();
}

inline TRoad RunRoad(const std::string& Page) {
  markup::TMLSymbolManager manager;
  TRoad road;
  road.loaded = Load(Page, manager);
  road.saved = Save(road.loaded, manager);
  return road;
}

// A fragment is shown inside a page of its own, as the frame does.
inline bool IsFragment(const std::string& Page) {
  markup::TMLSymbolManager manager;
  manager.SetIsASPEnabled(true);
  return IsFragmentPage(markup::TMLBufferProducer(rtl::Utf8ToString(Page), String()), manager);
}

// What the save takes back from the browser that was given Loaded: the
// body's content of a fragment, else the document element with its tags.
inline std::string ThroughBrowser(const std::string& Loaded, bool Fragment) {
  browser::Document doc;
  doc.Load(
      rtl::Utf8ToString(Fragment ? "<html><body ms_positioning=\"flowlayout\">" + Loaded + "</body></html>" : Loaded));
  const browser::Element* part = Fragment ? doc.Body() : doc.DocumentElement();
  if (part == nullptr) return {};
  return rtl::StringToUtf8(Fragment ? part->innerHTML() : part->outerHTML());
}

struct TBrowserRoad {
  std::string loaded;      // the plain writer's page
  std::string shown;       // what the browser gives back
  std::string saved;       // the restoring writer's page
  std::string savedAgain;  // the saved page, loaded and saved once more
};

// Pages are fragments, or begin with <html> and end with </html>: the save
// keeps what stands outside them as written, apart from this road.
inline TBrowserRoad RunBrowserRoad(const std::string& Page) {
  markup::TMLSymbolManager manager;
  const bool fragment = IsFragment(Page);
  TBrowserRoad road;
  road.loaded = Load(Page, manager);
  road.shown = ThroughBrowser(road.loaded, fragment);
  road.saved = Save(road.shown, manager);
  road.savedAgain = Save(ThroughBrowser(Load(road.saved, manager), fragment), manager);
  return road;
}

}  // namespace markdesk::roadtest
