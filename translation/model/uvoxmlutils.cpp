// The XML document routines of translation files and the repository.
#include "translation/model/uvoxmlutils.h"

#include <algorithm>
#include <utility>
#include <vector>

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

bool HasOnlyText(const xml::TXMLNode& Node) {
  const xml::TXMLNode child = Node.FirstChild();
  if (!child || child.NextSibling()) return false;
  return child.NodeType() == xml::NODE_TEXT || child.NodeType() == xml::NODE_CDATA_SECTION;
}

bool IsPrologNode(const xml::TXMLNode& Node) {
  return Node.NodeType() == xml::NODE_DOCUMENT_TYPE ||
         (Node.NodeType() == xml::NODE_PROCESSING_INSTRUCTION && SameText(Node.NodeName(), u"xml"));
}

// Copies the children of Source into Dest, each on its own line below
// Indent plus one step, and ends Dest's content at Indent. Iterative, so
// that a deeply nested document cannot exhaust the stack.
void CopyIndented(const xml::TXMLNode& Source, const xml::TXMLNode& Dest) {
  struct TFrame {
    xml::TXMLNode Next;  // the next child of the source to copy
    xml::TXMLNode Dest;
    std::size_t Depth;  // the indentation steps before Dest's end tag
  };
  // Every indentation text is made once, unattached, and copied where it
  // goes; copying a text costs less than making one.
  const xml::TXMLDocument doc = Dest.OwnerDocument();
  const xml::TXMLNode lineBreak = doc.CreateTextNode(kLineBreak);
  std::vector<xml::TXMLNode> indents;
  const auto indent = [&](std::size_t depth) -> const xml::TXMLNode& {
    while (indents.size() <= depth) {
      String text;
      for (std::size_t i = 0; i < indents.size(); ++i) text += DefaultIndentStr;
      indents.push_back(doc.CreateTextNode(text));
    }
    return indents[depth];
  };
  std::vector<TFrame> stack;
  const auto open = [&](const xml::TXMLNode& S, const xml::TXMLNode& D, std::size_t depth) {
    xml::TXMLNode first = S.FirstChild();
    if (!first) return false;
    D.AppendCopy(lineBreak, false);
    stack.push_back({std::move(first), D, depth});
    return true;
  };
  open(Source, Dest, 0);
  while (!stack.empty()) {
    TFrame& frame = stack.back();
    if (!frame.Next) {
      frame.Dest.AppendCopy(indent(frame.Depth), false);
      stack.pop_back();
      if (!stack.empty()) stack.back().Dest.AppendCopy(lineBreak, false);
      continue;
    }
    const xml::TXMLNode child = frame.Next;
    frame.Next = child.NextSibling();
    if (IsPrologNode(child)) continue;
    const xml::TXMLNode dest = frame.Dest;
    const std::size_t depth = frame.Depth + 1;
    dest.AppendCopy(indent(depth), false);
    if (HasOnlyText(child)) {
      dest.AppendCopy(child, true);
      dest.AppendCopy(lineBreak, false);
      continue;
    }
    const xml::TXMLNode copy = dest.AppendCopy(child, false);
    // open() may grow the stack, so frame is not used after it.
    if (!open(child, copy, depth)) dest.AppendCopy(lineBreak, false);
  }
}

}  // namespace

String DefaultIndentStr = kDefaultIndent;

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
  CopyIndented(source, formatted.DocumentElement());
  SaveToStream(formatted, Stream);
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
  for (xml::TXMLNode child = Node.FirstChild(); child; child = std::move(child).NextSibling())
    if (child.NodeType() == xml::NODE_ELEMENT && child.NameEquals(Name)) return child.AsElement();
  return {};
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
  String text = Node.NodeType() == xml::NODE_ELEMENT ? Node.DirectText() : Node.NodeValue();
  // Most texts hold no line break and need no second copy.
  if (std::any_of(text.begin(), text.end(), [](Char c) { return c == u'\r' || c == u'\n'; }))
    return AdjustLineBreaks(text);
  return text;
}

void SetTextToNode(const xml::TXMLNode& Node, StringView Text) {
  if (Node.NodeType() != xml::NODE_ELEMENT) {
    Node.SetNodeValue(Text);
    return;
  }
  // Saving again mostly sets the text an element already holds.
  const xml::TXMLNode first = Node.FirstChild();
  if (first && first.NodeType() == xml::NODE_TEXT && !first.NextSibling() && first.ValueEquals(Text)) return;
  while (const xml::TXMLNode child = Node.FirstChild()) Node.RemoveChild(child);
  Node.AppendText(Text);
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
