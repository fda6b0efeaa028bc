/*
 * Serves ini-style reads and writes straight from the children of one XML element. Names pass
 * through NormalizeIdent, FindXmlNode picks the section and FindKey the key in it; the typed
 * methods convert to and from the text that ReadXmlString and WriteXmlString move. Reads leave the
 * tree as it is, while a write creates a missing section or key on the way.
 */
#include "translation/model/uvoprojectfile_xmlini.h"

#include "platform/rtl/sysutils.h"

namespace uvobase {

using xml::TXMLElement;
using xml::TXMLNode;

namespace {

constexpr StringView kKeyName = u"Name";

// A key holds nothing but text: no element, comment or instruction inside.
bool HoldsOnlyText(const TXMLNode& Node) {
  for (TXMLNode child = Node.FirstChild(); child; child = std::move(child).NextSibling()) {
    const xml::TDOMNodeType type = child.NodeType();
    if (type != xml::NODE_TEXT && type != xml::NODE_CDATA_SECTION) return false;
  }
  return true;
}

// Calls Body(key element) for each key of Section, in document order.
template <class Body>
void ForEachKey(const TXMLElement& SectionNode, Body body) {
  // A missing section counts as one without keys, so callers pass the result of FindXmlNode
  // unchecked.
  if (!SectionNode) return;
  for (TXMLNode child = SectionNode.FirstChild(); child; child = std::move(child).NextSibling()) {
    if (const TXMLElement key = child.AsElement(); key && HoldsOnlyText(key)) body(key);
  }
}

}  // namespace

TXmlIniFile::TXmlIniFile(const TXMLElement& Node) : TCustomIniFile(String()), FNode(Node) {}

// The mapping can merge names: "Version Info\Keys" and "Version_Info_Keys" both give
// "Version_Info_Keys".
String TXmlIniFile::NormalizeIdent(StringView Name) {
  String result(Name);
  for (Char& c : result) {
    if (c == u' ' || c == u'\\') c = u'_';
  }
  return result;
}

TXMLElement TXmlIniFile::FindXmlNode(const String& Section) const {
  return FNode.FirstChildElement(NormalizeIdent(Section));
}

TXMLElement TXmlIniFile::FindXmlNodeOrAdd(const String& Section) const {
  if (TXMLElement found = FindXmlNode(Section)) return found;
  const TXMLElement added = FNode.OwnerDocument().CreateElement(NormalizeIdent(Section));
  FNode.AppendChild(added);
  return added;
}

// Takes the first child element whose Name attribute matches, whatever its tag or content;
// ForEachKey is stricter and passes over keys that hold more than text.
TXMLElement TXmlIniFile::FindKey(const String& Section, const String& Ident) const {
  const TXMLElement sectionNode = FindXmlNode(Section);
  if (!sectionNode) return {};
  const String name = NormalizeIdent(Ident);
  for (TXMLNode child = sectionNode.FirstChild(); child; child = std::move(child).NextSibling()) {
    if (const TXMLElement key = child.AsElement(); key && key.AttributeEquals(kKeyName, name)) return key;
  }
  return {};
}

// Value is left untouched on failure; an existing key without text still succeeds, so ReadString
// then gives the empty text, not its default.
bool TXmlIniFile::ReadXmlString(const String& Section, const String& Ident, String& Value) const {
  const TXMLElement key = FindKey(Section, Ident);
  if (!key) return false;
  Value = key.Text();
  return true;
}

void TXmlIniFile::WriteXmlString(const String& Section, const String& Ident, StringView Value) const {
  TXMLElement key = FindKey(Section, Ident);
  if (!key) {
    const TXMLElement sectionNode = FindXmlNodeOrAdd(Section);
    key = sectionNode.OwnerDocument().CreateElement(sectionNode.TagName());
    // The name goes in normalized because FindKey searches for the normalized form; a raw "Major
    // Ver" would not be found again, and the next write would append a second key.
    key.SetAttribute(kKeyName, NormalizeIdent(Ident));
    sectionNode.AppendChild(key);
  }
  key.SetText(Value);
}

String TXmlIniFile::ReadString(const String& Section, const String& Ident, const String& Default) {
  String value;
  return ReadXmlString(Section, Ident, value) ? value : Default;
}

void TXmlIniFile::WriteString(const String& Section, const String& Ident, const String& Value) {
  WriteXmlString(Section, Ident, Value);
}

Integer TXmlIniFile::ReadInteger(const String& Section, const String& Ident, Integer Default) {
  String value;
  if (!ReadXmlString(Section, Ident, value)) return Default;
  // Text "$409" gives 1033; text such as "abc" gives Default.
  return StrToIntDef(value, Default);
}

void TXmlIniFile::WriteInteger(const String& Section, const String& Ident, Integer Value) {
  WriteXmlString(Section, Ident, IntToStr(Value));
}

bool TXmlIniFile::ReadBool(const String& Section, const String& Ident, bool Default) {
  String value;
  if (!ReadXmlString(Section, Ident, value) || value.empty()) return Default;
  return value == u"True";
}

void TXmlIniFile::WriteBool(const String& Section, const String& Ident, bool Value) {
  WriteXmlString(Section, Ident, Value ? u"True" : u"False");
}

void TXmlIniFile::ReadSection(const String& Section, TStrings& Strings) {
  Strings.WithUpdate([&] {
    // Cleared before the lookup, so a missing section leaves an empty list rather than old
    // entries.
    Strings.Clear();
    ForEachKey(FindXmlNode(Section), [&](const TXMLElement& key) { Strings.Add(key.GetAttribute(kKeyName)); });
  });
}

void TXmlIniFile::ReadSections(TStrings& Strings) {
  Strings.WithUpdate([&] {
    for (TXMLNode child = FNode.FirstChild(); child; child = std::move(child).NextSibling()) {
      // A repeated tag is listed as often as it occurs, though FindXmlNode reaches just the first.
      if (child.NodeType() == xml::NODE_ELEMENT) Strings.Add(child.NodeName());
    }
  });
}

void TXmlIniFile::ReadSectionValues(const String& Section, TStrings& Strings) {
  Strings.WithUpdate([&] {
    Strings.Clear();
    ForEachKey(FindXmlNode(Section),
               [&](const TXMLElement& key) { Strings.Add(key.GetAttribute(kKeyName) + u"=" + key.Text()); });
  });
}

void TXmlIniFile::EraseSection(const String& Section) {
  // The section's keys go with it; a second section of the same name stays and is found from then
  // on.
  if (const TXMLElement sectionNode = FindXmlNode(Section)) FNode.RemoveChild(sectionNode);
}

void TXmlIniFile::DeleteKey(const String& Section, const String& Ident) {
  // The section element stays even when its last key is gone.
  if (const TXMLElement key = FindKey(Section, Ident)) key.ParentNode().RemoveChild(key);
}

}  // namespace uvobase
