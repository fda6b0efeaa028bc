// svg and math: where a browser reads a tag as theirs and where as HTML.
#include "html/designer/markup/mldombuilder.h"
#include "html/designer/markup/mldombuilder_shared.h"
#include "platform/rtl/sysutils.h"

namespace markdesk {

namespace {

// The HTML start tags a browser does not take into an svg or math element.
// A body's or a head's start tag the builder keeps as written, out of the
// browser's sight: it ends nothing.
bool IsNameEndingForeignContent(StringView Name) {
  static constexpr std::u16string_view kNames[] = {
      u"b",  u"big", u"blockquote", u"br", u"center", u"code", u"dd",     u"div",     u"dl",   u"dt",    u"em",
      u"embed", u"h1", u"h2",       u"h3", u"h4",     u"h5",   u"h6",     u"hr",      u"i",    u"img",   u"li",
      u"listing", u"menu", u"meta", u"nobr", u"ol",   u"p",    u"pre",    u"ruby",    u"s",    u"small", u"span",
      u"strong", u"strike", u"sub", u"sup", u"table", u"tt",   u"u",      u"ul",      u"var"};
  static const builder::TNameSet kSet(kNames);
  return kSet.Contains(Name);
}

}  // namespace

bool TMLDOMBuilder::ReadAsVoid(IDOMNode* Node) {
  // The schemas need not know these as empty ("frame", "source" and "wbr"
  // are none of the transitional one's); "image" a browser reads as "img".
  // In svg and math they are that language's own elements.
  static constexpr std::u16string_view kVoid[] = {
      u"area", u"base",  u"basefont", u"bgsound", u"br",   u"col",   u"embed",  u"frame", u"hr", u"image",
      u"img",  u"input", u"keygen",   u"link",    u"meta", u"param", u"source", u"track", u"wbr"};
  return KeepsWhatTheBrowserLoses() && builder::IsNameIn(tagName_, kVoid) &&
         ForeignPlaceFromParent(Node).language == lnHtml;
}

bool TMLDOMBuilder::EndsForeignContent() const {
  // A font only with the attributes that make it HTML's.
  if (SameName(tagName_, u"font"))
    return builder::HasAttribute(attributeHolder_.get(), u"color") ||
           builder::HasAttribute(attributeHolder_.get(), u"face") ||
           builder::HasAttribute(attributeHolder_.get(), u"size");
  return IsNameEndingForeignContent(tagName_);
}

TMLDOMBuilder::TLanguage TMLDOMBuilder::LanguageOfTag(IDOMNode* Parent) {
  return EndsForeignContent() ? lnHtml : ChildLanguage(ForeignPlace(Parent).language, Parent, tagName_);
}

bool TMLDOMBuilder::ReadsTagInForeign(IDOMNode* Parent) {
  return !EndsForeignContent() && ForeignPlace(Parent).language != lnHtml && !HoldsHtml(Parent);
}

bool TMLDOMBuilder::MovesOutOfTable(IDOMNode* Parent) {
  return builder::MovesOutOfTable(Parent) && ForeignPlace(Parent).language == lnHtml;
}

void TMLDOMBuilder::EndForeignBeforeHtml() {
  // Nearly every tag of a page stands outside svg and math.
  if (!InnermostOpen(builder::ForeignRootHashes()) || !EndsForeignContent()) return;
  // The browser ends svg's and math's elements open up to the nearest that
  // holds HTML, or up to HTML's: an svg in an svg ends with the outer one,
  // and so does a math in svg, which is svg's, with the mi it holds.
  IDOMNode* outermost = nullptr;
  for (IDOMNode* up = currentNode_.get(); up->Get_Parent() && ForeignPlace(up).language != lnHtml && !HoldsHtml(up);
       up = up->Get_Parent().get())
    outermost = up;
  if (outermost) EndOpenElement(outermost);
}

TMLDOMBuilder::TForeignPlace TMLDOMBuilder::PlaceOfAnswer(Integer Answer) {
  if (Answer < 0) return {lnHtml, -1};
  return {Answer % 2 ? lnMath : lnSvg, Answer / 2};
}

TMLDOMBuilder::TForeignPlace TMLDOMBuilder::ForeignPlace(IDOMNode* Element) {
  return PlaceOfAnswer(BoundaryLevel(Element, bdForeignRun));
}

TMLDOMBuilder::TForeignPlace TMLDOMBuilder::ForeignPlaceFromParent(IDOMNode* Element) {
  const ComPtr<IDOMNode> parent = Element->Get_Parent();
  return PlaceOfAnswer(parent ? ForeignRunStep(Element, BoundaryLevel(parent.get(), bdForeignRun)) : -1);
}

TMLDOMBuilder::TLanguage TMLDOMBuilder::ChildLanguage(TLanguage ParentLanguage, IDOMNode* Parent, StringView Name) {
  const bool readsHtml =
      ParentLanguage == lnHtml || (builder::HoldsHtmlInForeign(Parent, ParentLanguage == lnSvg) &&
                                   !(ParentLanguage == lnMath && builder::IsNameIn(Parent->Get_Name(), kHtmlInMath) &&
                                     builder::IsNameIn(Name, kMathInMathText)));
  if (readsHtml) return SameName(Name, u"svg") ? lnSvg : SameName(Name, u"math") ? lnMath : lnHtml;
  if (ParentLanguage == lnMath && SameName(Parent->Get_Name(), u"annotation-xml") && SameName(Name, u"svg"))
    return lnSvg;
  return ParentLanguage;
}

Integer TMLDOMBuilder::ForeignRunStep(IDOMNode* Element, Integer ParentAnswer) {
  const TForeignPlace parent = PlaceOfAnswer(ParentAnswer);
  const TLanguage language = ChildLanguage(parent.language, Element->Get_Parent().get(), Element->Get_Name());
  if (language == lnHtml) return -1;
  const Integer top = parent.language == lnHtml ? Element->Get_Level() : parent.runTop;
  return top * 2 + (language == lnMath ? 1 : 0);
}

bool TMLDOMBuilder::HoldsHtml(IDOMNode* Element) {
  // Asked of every element an end tag passes: the name first.
  const String& name = Element->Get_Name();
  if (!builder::IsNameIn(name, kHtmlInSvg) && !builder::IsNameIn(name, kHtmlInMath) &&
      !SameName(name, u"annotation-xml"))
    return false;
  const TLanguage language = ForeignPlace(Element).language;
  return language != lnHtml && builder::HoldsHtmlInForeign(Element, language == lnSvg);
}

TMLDOMBuilder::TForeignEndTag TMLDOMBuilder::ReadInForeignContent(IDOMNode* Open) {
  IDOMNode* from = currentNode_.get();
  const Integer run = ForeignPlace(from).runTop;
  if (run >= 0) {
    // Written right in svg's or math's elements, the end tag ends the one
    // of its name among them, as far up as they go unbroken by HTML, past
    // any that holds HTML. Past them a browser reads it as HTML's, which
    // ends nothing beyond the nearest of theirs that holds HTML, or
    // annotation, and none of theirs (an mi it is written in too).
    if (Open->Get_Level() >= run) return feEndsTheirs;
    return BoundaryLevel(from, bdScope) > Open->Get_Level() || ForeignPlace(Open).language != lnHtml ? feIgnored
                                                                                                     : feAsHtml;
  }
  // From the HTML inside, it ends nothing past the nearest foreignObject
  // (or mi...) around it, not even that one: it is no HTML element of its
  // name.
  const Integer boundary = BoundaryLevel(from, bdHtmlInForeign);
  return boundary >= 0 && Open->Get_Level() <= boundary ? feIgnored : feAsHtml;
}

}  // namespace markdesk
