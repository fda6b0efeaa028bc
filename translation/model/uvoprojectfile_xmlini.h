// One element of an XML document seen as an ini file, in the layout the host
// keeps its settings in inside its XML project files: a section is a child
// element of the element, named after the section; a key is a child element
// of the section, with the key's name in its attribute "Name"; the value is
// the key element's text. Blanks and backslashes in section and key names
// become underscores. Section "Options" with key "LCID" = 1033:
//
//   <Options>
//     <Options Name="LCID">1033</Options>
//   </Options>
//
// Nothing is loaded or saved here: the document's owner does that.
#pragma once

#include "platform/rtl/inifiles.h"
#include "platform/xml/xmldom.h"

namespace uvobase {

using namespace rtl;

class TXmlIniFile : public TCustomIniFile {
 public:
  explicit TXmlIniFile(const xml::TXMLElement& Node);

  // Default when the section or the key is missing.
  String ReadString(const String& Section, const String& Ident, const String& Default) override;
  // A new section is appended to the element, a new key to its section (with
  // the section's tag).
  void WriteString(const String& Section, const String& Ident, const String& Value) override;
  // The text as a decimal or "$"-hexadecimal integer; Default when the key
  // is missing or its text is no integer.
  Integer ReadInteger(const String& Section, const String& Ident, Integer Default) override;
  void WriteInteger(const String& Section, const String& Ident, Integer Value) override;
  // Default when the text is missing or empty; otherwise true exactly for
  // "True" ("true" and "1" are false).
  bool ReadBool(const String& Section, const String& Ident, bool Default) override;
  // "True" or "False".
  void WriteBool(const String& Section, const String& Ident, bool Value) override;
  // The names of the section's keys, in document order; a key is a child of
  // the section holding nothing but text (an empty one included).
  void ReadSection(const String& Section, TStrings& Strings) override;
  // Appends (without clearing) the tag of every child element.
  void ReadSections(TStrings& Strings) override;
  // "name=text" of each key of the section, in document order.
  void ReadSectionValues(const String& Section, TStrings& Strings) override;
  // Nothing happens when the section or key is missing.
  void EraseSection(const String& Section) override;
  void DeleteKey(const String& Section, const String& Ident) override;
  void UpdateFile() override {}

  // The name with every blank and backslash turned into an underscore.
  static String NormalizeIdent(StringView Name);
  // The section's element, or none; the section's element, appended when
  // missing.
  xml::TXMLElement FindXmlNode(const String& Section) const;
  xml::TXMLElement FindXmlNodeOrAdd(const String& Section) const;

 private:
  // The key's element, or none.
  xml::TXMLElement FindKey(const String& Section, const String& Ident) const;
  // The key's text; false when the section or the key is missing.
  bool ReadXmlString(const String& Section, const String& Ident, String& Value) const;
  void WriteXmlString(const String& Section, const String& Ident, StringView Value) const;

  xml::TXMLElement FNode;
};

}  // namespace uvobase
