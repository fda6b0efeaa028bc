// The XML document routines through which translation files and the
// translation repository build, read and write their documents: new
// documents with the system's parse settings, loading and saving, finding
// children, element text, and the two ways of writing indented XML (while
// building, through Formatted, and after the fact, SaveFormattedDocument).
#pragma once

#include "platform/rtl/streams.h"
#include "platform/rtl/system.h"
#include "platform/xml/xmldom.h"

namespace uvobase {

using namespace rtl;

// The indentation added per nesting level, by the Formatted element
// constructors and by SaveFormattedDocument. Two spaces at start-up.
extern String DefaultIndentStr;

// A new empty document: synchronous, non-validating parsing that never
// fetches anything and drops white-space-only text (except where
// xml:space="preserve" asks to keep it).
xml::TXMLDocument CreateNewDocument();
// Parse the whole of Stream (from its position) or Text into Doc; false when
// parsing failed.
bool LoadFromStream(const xml::TXMLDocument& Doc, TStream& Stream);
bool LoadFromString(const xml::TXMLDocument& Doc, StringView Text);
// Serialises Doc into Stream in its declared encoding.
void SaveToStream(const xml::TXMLDocument& Doc, TStream& Stream);
// Writes an indented copy of Doc whose prolog and root element (with the
// root's attributes) come from the text Skeleton; Doc's root attributes are
// not copied.
void SaveFormattedDocument(const xml::TXMLDocument& Doc, TStream& Stream, StringView Skeleton);

// A new element appended as Parent's last child; with Formatted, indentation
// text around it so that it stands on its own line and its later children
// and end tag are indented below it.
xml::TXMLElement CreateNewElement(const xml::TXMLNode& Parent, StringView Name, bool Formatted);
// As CreateNewElement, for an element that will hold only text: no
// indentation inside it, so its text stays on one line with its tags.
xml::TXMLElement CreateNewTextElement(const xml::TXMLNode& Parent, StringView Name, bool Formatted);

// The first child element of Node named exactly Name, or none.
xml::TXMLElement FindChildElement(const xml::TXMLNode& Node, StringView Name);
// True when Node is an element named exactly Name; Elem is then that
// element, otherwise none.
bool IsElement(const xml::TXMLNode& Node, StringView Name, xml::TXMLElement& Elem);
// Empty when the attribute is absent.
String GetAttribute(const xml::TXMLElement& Elem, StringView Name);
// For an element the data of its direct text children joined (CDATA sections
// and deeper text do not count); for another node its value. Every line
// break of the result is CR LF.
String GetTextFromNode(const xml::TXMLNode& Node);
// GetTextFromNode(Elem) appended to Out: a reader gathering many texts into
// one string converts each straight into it.
void AppendTextFromElement(const xml::TXMLElement& Elem, String& Out);
// For an element: replaces all its children by one text node holding Text;
// for another node: sets its value.
void SetTextToNode(const xml::TXMLNode& Node, StringView Text);

namespace uvoxmlutils {
// Unit start-up and shutdown: start-up sets the default indentation,
// shutdown releases it (empty, as before start-up).
void Initialize();
void Finalize();
}  // namespace uvoxmlutils

}  // namespace uvobase
