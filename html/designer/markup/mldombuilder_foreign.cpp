// svg and math: where a browser reads a tag as theirs and where as HTML.
#include "html/designer/markup/mldombuilder.h"
#include "html/designer/markup/mldombuilder_shared.h"
#include "platform/rtl/sysutils.h"

namespace markdesk {

namespace {

// The HTML start tags a browser does not take into an svg or math element.
// A body's or a head's start tag the builder keeps as written, out of the
// browser's sight: it ends nothing.
bool EndsForeignContent(StringView Name) {
  static constexpr std::u16string_view kNames[] = {
      u"b",  u"big", u"blockquote", u"br", u"center", u"code", u"dd",     u"div",     u"dl",   u"dt",    u"em",
      u"embed", u"h1", u"h2",       u"h3", u"h4",     u"h5",   u"h6",     u"hr",      u"i",    u"img",   u"li",
      u"listing", u"menu", u"meta", u"nobr", u"ol",   u"p",    u"pre",    u"ruby",    u"s",    u"small", u"span",
      u"strong", u"strike", u"sub", u"sup", u"table", u"tt",   u"u",      u"ul",      u"var"};
  return builder::IsNameIn(Name, kNames);
}

}  // namespace

bool TMLDOMBuilder::ReadAsVoid() const {
  // The schemas need not know these as empty ("frame", "source" and "wbr"
  // are none of the transitional one's); "image" a browser reads as "img".
  static constexpr std::u16string_view kVoid[] = {
      u"area", u"base",  u"basefont", u"bgsound", u"br",   u"col",   u"embed",  u"frame", u"hr", u"image",
      u"img",  u"input", u"keygen",   u"link",    u"meta", u"param", u"source", u"track", u"wbr"};
  if (!KeepsWhatTheBrowserLoses() || !builder::IsNameIn(tagName_, kVoid)) return false;
  // In an svg or math element they are that language's own elements, but
  // in the elements of theirs that hold HTML.
  IDOMNode* foreign = InnermostOpen(builder::kForeignRoots);
  if (!foreign) return true;
  IDOMNode* html =
      rtl::SameText(foreign->Get_Name(), u"svg") ? InnermostOpen(kHtmlInSvg) : InnermostOpen(kHtmlInMath);
  return html && html->Get_Level() > foreign->Get_Level();
}

void TMLDOMBuilder::EndForeignBeforeHtml() {
  // Nearly every tag of a page stands outside svg and math.
  if (!InnermostOpen(builder::kForeignRoots)) return;
  // A font only with the attributes that make it HTML's.
  const bool font = rtl::SameText(tagName_, u"font") &&
                    (builder::HasAttribute(attributeHolder_.get(), u"color") ||
                     builder::HasAttribute(attributeHolder_.get(), u"face") ||
                     builder::HasAttribute(attributeHolder_.get(), u"size"));
  if (!font && !EndsForeignContent(tagName_)) return;
  // The browser ends the elements open up to the nearest that holds HTML,
  // or up to HTML content: an svg in an svg ends with the outer one.
  for (IDOMNode* foreign = InnermostOpen(builder::kForeignRoots); foreign;
       foreign = InnermostOpen(builder::kForeignRoots)) {
    if (BoundaryLevel(currentNode_.get(), bdHtmlInForeign) > foreign->Get_Level()) return;
    EndOpenElement(foreign);
  }
}

Integer TMLDOMBuilder::ForeignRunTop(IDOMNode* Element, Integer ParentTop) {
  if (builder::IsNameIn(Element->Get_Name(), builder::kForeignRoots))
    return ParentTop >= 0 ? ParentTop : Element->Get_Level();
  return ParentTop >= 0 && !builder::HoldsHtmlInForeign(Element->Get_Parent().get()) ? ParentTop : -1;
}

TMLDOMBuilder::TForeignEndTag TMLDOMBuilder::ReadInForeignContent(IDOMNode* Foreign, IDOMNode* Open) {
  IDOMNode* from = currentNode_.get();
  const Integer run = BoundaryLevel(from, bdForeignRun);
  if (run >= 0) {
    // Written right in svg's or math's elements, the end tag ends the one
    // of its name among them, as far up as they go unbroken by HTML, past
    // any that holds HTML. Past them a browser reads it as HTML's, which
    // ends nothing beyond the nearest of theirs that holds HTML, or
    // annotation (an mi it is written in too).
    if (Open->Get_Level() >= run) return feEndsTheirs;
    return BoundaryLevel(from, bdScope) > Open->Get_Level() ? feIgnored : feAsHtml;
  }
  // From the HTML inside, it ends nothing past the nearest foreignObject
  // (or mi...) around it, not even that one: it is no HTML element of its
  // name. An element of HTML's of such a name holds none.
  if (builder::HoldsHtmlInForeign(from) && from->Get_Parent()) from = from->Get_Parent().get();
  const Integer boundary = BoundaryLevel(from, bdHtmlInForeign);
  return boundary > Foreign->Get_Level() && Open->Get_Level() <= boundary ? feIgnored : feAsHtml;
}

}  // namespace markdesk
