// The XML document routines of translation files and the repository.
#include "translation/model/uvoxmlutils.h"

#include <cstddef>
#include <cstdint>
#include <utility>

#include "platform/rtl/sysutils.h"

namespace uvobase {

namespace {

const String kDefaultIndent = u"  ";
const String kLineBreak = u"\r\n";

// The text that puts Elem's end tag on its own line: a line break, then one
// indentation step for every element above Elem.
String ClosingIndentation(const xml::TXMLNode& Elem) {
  String text = kLineBreak;
  for (xml::TXMLNode node = Elem.ParentNode(); node && node.NodeType() != xml::NODE_DOCUMENT; node = node.ParentNode())
    text += DefaultIndentStr;
  return text;
}

// Whether Text holds a line break. Most texts hold none and are looked at
// whole, without stopping at the first, in a loop that compiles to vector
// instructions.
bool HasLineBreak(StringView Text) {
  // Gathered in units as wide as the text's, so that the compiler checks
  // eight of them at a time without widening.
  std::uint16_t found = 0;
  for (const Char c : Text) found |= static_cast<std::uint16_t>((c == u'\r') | (c == u'\n'));
  return found != 0;
}

}  // namespace

// Empty until unit start-up, as shutdown leaves it.
String DefaultIndentStr;

xml::TXMLDocument CreateNewDocument() {
  return xml::TXMLDocument::Create();
}

bool LoadFromStream(const xml::TXMLDocument& Doc, TStream& Stream) {
  return Doc.Load(Stream);
}

bool LoadFromString(const xml::TXMLDocument& Doc, StringView Text) {
  return Doc.LoadXML(Text);
}

void SaveToStream(const xml::TXMLDocument& Doc, TStream& Stream) {
  Doc.Save(Stream);
}

void SaveFormattedDocument(const xml::TXMLDocument& Doc, TStream& Stream, StringView Skeleton) {
  const xml::TXMLDocument formatted = CreateNewDocument();
  if (!LoadFromString(formatted, Skeleton))
    throw xml::EXMLDOMError(u"The skeleton of the formatted document is not well-formed: %s",
                            {formatted.ParseError().Reason});
  const xml::TXMLElement source = Doc.DocumentElement();
  if (!source) throw xml::EXMLDOMError(u"The document to format has no root element");
  // Written straight from Doc: the indented copy is never built.
  formatted.SaveWithIndentedCopy(Stream, source, DefaultIndentStr, kLineBreak);
}

xml::TXMLElement CreateNewElement(const xml::TXMLNode& Parent, StringView Name, bool Formatted) {
  const xml::TXMLElement elem = Parent.OwnerDocument().CreateElement(Name);
  if (Formatted) Parent.AppendText(DefaultIndentStr);
  Parent.AppendChild(elem);
  if (Formatted) {
    Parent.AppendText(ClosingIndentation(Parent));
    elem.AppendText(ClosingIndentation(elem));
  }
  return elem;
}

xml::TXMLElement CreateNewTextElement(const xml::TXMLNode& Parent, StringView Name, bool Formatted) {
  const xml::TXMLElement elem = Parent.OwnerDocument().CreateElement(Name);
  Parent.AppendChild(elem);
  if (Formatted) {
    if (const xml::TXMLNode previous = elem.PreviousSibling()) Parent.AppendCopy(previous, false);
    Parent.InsertBefore(Parent.OwnerDocument().CreateTextNode(DefaultIndentStr), elem);
  }
  return elem;
}

xml::TXMLElement FindChildElement(const xml::TXMLNode& Node, StringView Name) {
  return Node.FirstChildElement(Name);
}

bool IsElement(const xml::TXMLNode& Node, StringView Name, xml::TXMLElement& Elem) {
  const bool found = Node && Node.NodeType() == xml::NODE_ELEMENT && Node.NameEquals(Name);
  Elem = found ? Node.AsElement() : xml::TXMLElement();
  return found;
}

String GetAttribute(const xml::TXMLElement& Elem, StringView Name) {
  return Elem.GetAttribute(Name);
}

String GetTextFromNode(const xml::TXMLNode& Node) {
  String text;
  if (Node.NodeType() == xml::NODE_ELEMENT) {
    AppendTextFromElement(Node.AsElement(), text);
    return text;
  }
  text = Node.NodeValue();
  return HasLineBreak(text) ? AdjustLineBreaks(text) : text;
}

void AppendTextFromElement(const xml::TXMLElement& Elem, String& Out) {
  const std::size_t start = Out.size();
  // Most texts hold no line break and need no second copy.
  if (Elem.AppendDirectText(Out)) Out.replace(start, String::npos, AdjustLineBreaks(StringView(Out).substr(start)));
}

void SetTextToNode(const xml::TXMLNode& Node, StringView Text) {
  if (Node.NodeType() != xml::NODE_ELEMENT) {
    Node.SetNodeValue(Text);
    return;
  }
  // Saving again mostly sets the text an element already holds, which
  // SetText leaves as it is.
  Node.AsElement().SetText(Text);
}

namespace uvoxmlutils {

void Initialize() {
  DefaultIndentStr = kDefaultIndent;
}

void Finalize() {
  DefaultIndentStr.clear();
}

}  // namespace uvoxmlutils

}  // namespace uvobase
