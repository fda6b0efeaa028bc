// The browser's markup made the author's text again: built into the markup
// document (decoding what the load encoded) and written in the user's layout.
// The save, the tag editor and the inspector's rows all format through here.
#pragma once

#include <string>

#include "html/designer/markup/htmlwriter.h"
#include "platform/rtl/streams.h"
#include "platform/rtl/sysutils.h"

namespace browser {
class Element;
}

namespace markdesk {

class TMLDOMBuilder;

// The layout Format Document and the save share: the formatter options' own
// while the options unit is started, else the values they start from.
struct TFormatterLayout {
  rtl::Integer IndentSize = 2;
  rtl::Integer WrapMargin = 250;
  TNameCase TagCase = ncLower;
  TNameCase AttrCase = ncLower;
};
TFormatterLayout CurrentFormatterLayout();

// Formats the browser's markup for the editor: builds it (decoding what the
// load encoded) and writes it in the user's layout with the formatter
// options' indent, wrap and letter case; textareas take their text from the
// browser's Body. CaretOffset: the byte offset of the caret marker in the
// result, -1 without one. The markup is let go before the build: a save
// hands it over.
std::string FormatMarkup(const rtl::String& FileName, rtl::String Markup, bool Fragment,
                         rtl::Integer& CaretOffset, browser::Element* Body);
// The same from the markup as UTF-8, which the build takes over and lets go
// once built.
std::string FormatMarkup(const rtl::String& FileName, std::string Markup, bool Fragment,
                         rtl::Integer& CaretOffset, browser::Element* Body);
// Text from the browser as markup text: what would start a tag or a
// reference is written as a reference.
rtl::String EscapeMarkupText(rtl::StringView Text);
// The builder FormatMarkup uses, made on first use; freed with the Design
// view's unregistration.
TMLDOMBuilder& FormatMarkupBuilder();
void FreeFormatMarkup();
// The whole of Stream's bytes, which the writer gives as UTF-8.
std::string GetUTF8StringFromStream(rtl::TStream& Stream);

}  // namespace markdesk
