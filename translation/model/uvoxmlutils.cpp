// The XML document routines of translation files and the repository.
#include "translation/model/uvoxmlutils.h"

#include <vector>

#include "platform/rtl/sysutils.h"

namespace uvobase {

namespace {

const String kDefaultIndent = u"  ";
const String kLineBreak = u"\r\n";

void AppendText(const xml::TXMLNode& Parent, StringView Text) {
  Parent.AppendChild(Parent.OwnerDocument().CreateTextNode(Text));
}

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
    String Indent;
    String ChildIndent;
  };
  const xml::TXMLDocument doc = Dest.OwnerDocument();
  std::vector<TFrame> stack;
  const auto open = [&](const xml::TXMLNode& S, const xml::TXMLNode& D, const String& I) {
    if (!S.HasChildNodes()) return false;
    AppendText(D, kLineBreak);
    stack.push_back({S.FirstChild(), D, I, I + DefaultIndentStr});
    return true;
  };
  open(Source, Dest, String());
  while (!stack.empty()) {
    TFrame& frame = stack.back();
    if (!frame.Next) {
      AppendText(frame.Dest, frame.Indent);
      stack.pop_back();
      if (!stack.empty()) AppendText(stack.back().Dest, kLineBreak);
      continue;
    }
    const xml::TXMLNode child = frame.Next;
    frame.Next = child.NextSibling();
    if (IsPrologNode(child)) continue;
    const xml::TXMLNode dest = frame.Dest;
    AppendText(dest, frame.ChildIndent);
    if (HasOnlyText(child)) {
      dest.AppendChild(doc.ImportNode(child, true));
      AppendText(dest, kLineBreak);
      continue;
    }
    const xml::TXMLNode copy = dest.AppendChild(doc.ImportNode(child, false));
    // open() may grow the stack, so frame is not used after it.
    if (!open(child, copy, String(frame.ChildIndent))) AppendText(dest, kLineBreak);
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
  if (Formatted) AppendText(Parent, DefaultIndentStr);
  Parent.AppendChild(elem);
  if (Formatted) {
    AppendText(Parent, ClosingIndentation(Parent));
    AppendText(elem, ClosingIndentation(elem));
  }
  return elem;
}

xml::TXMLElement CreateNewTextElement(const xml::TXMLNode& Parent, StringView Name, bool Formatted) {
  const xml::TXMLElement elem = Parent.OwnerDocument().CreateElement(Name);
  Parent.AppendChild(elem);
  if (Formatted) {
    if (const xml::TXMLNode previous = elem.PreviousSibling()) Parent.AppendChild(previous.CloneNode(false));
    Parent.InsertBefore(Parent.OwnerDocument().CreateTextNode(DefaultIndentStr), elem);
  }
  return elem;
}

xml::TXMLElement FindChildElement(const xml::TXMLNode& Node, StringView Name) {
  for (xml::TXMLNode child = Node.FirstChild(); child; child = child.NextSibling())
    if (const xml::TXMLElement elem = child.AsElement(); elem && elem.NameEquals(Name)) return elem;
  return {};
}

bool IsElement(const xml::TXMLNode& Node, StringView Name, xml::TXMLElement& Elem) {
  Elem = Node.AsElement();
  if (Elem && !Elem.NameEquals(Name)) Elem = {};
  return static_cast<bool>(Elem);
}

String GetAttribute(const xml::TXMLElement& Elem, StringView Name) {
  return Elem.GetAttribute(Name);
}

String GetTextFromNode(const xml::TXMLNode& Node) {
  if (Node.NodeType() != xml::NODE_ELEMENT) return AdjustLineBreaks(Node.NodeValue());
  String text;
  for (xml::TXMLNode child = Node.FirstChild(); child; child = child.NextSibling())
    if (child.NodeType() == xml::NODE_TEXT) text += child.NodeValue();
  return AdjustLineBreaks(text);
}

void SetTextToNode(const xml::TXMLNode& Node, StringView Text) {
  if (Node.NodeType() != xml::NODE_ELEMENT) {
    Node.SetNodeValue(Text);
    return;
  }
  while (const xml::TXMLNode child = Node.FirstChild()) Node.RemoveChild(child);
  AppendText(Node, Text);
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
