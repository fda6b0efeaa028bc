// What the tag editor's tests share: a page as the Design view gives it to
// the browser.
#pragma once

#include <string>

#include "html/designer/markup/htmlwriter.h"
#include "html/designer/markup/mldombuilder.h"
#include "platform/rtl/utf8.h"

namespace markdesk::tageditortest {

// Page built with its layout recorded and what a browser would lose kept
// as written, as the Design view's load builds it, and written.
inline rtl::String DesignedPage(const std::string& Page) {
  markup::TMLSymbolManager manager;
  manager.SetIsASPEnabled(true);
  TMLDOMBuilder builder;
  builder.SetMLSymbolManager(&manager);
  builder.DOMEncoding = deEncode;
  builder.PreserveFormatting = true;
  builder.DetectOrphanedCloseTags = true;
  builder.BuildDOM(rtl::Utf8ToString(Page), u"page.htm");
  builder.SetMLSymbolManager(nullptr);
  return rtl::Utf8ToString(THTMLWriter(&builder.DOM()).GetOutputText());
}

}  // namespace markdesk::tageditortest
