// The XLIFF 1.0 layout of translation files, shared by their reader
// (uvonotes_xliff_read.cpp) and their writer (uvonotes_xliff_write.cpp).
#pragma once

#include <cstddef>
#include <utility>
#include <vector>

#include "platform/xml/xmldom.h"
#include "platform/xml/xmlview.h"
#include "translation/model/uvoxmlutils.h"

namespace uvobase::xliff {

constexpr StringView kFile = u"file";
constexpr StringView kHeader = u"header";
constexpr StringView kBody = u"body";
constexpr StringView kTransUnit = u"trans-unit";
constexpr StringView kSource = u"source";
constexpr StringView kTarget = u"target";
constexpr StringView kNote = u"note";
constexpr StringView kAltTrans = u"alt-trans";
constexpr StringView kPropGroup = u"prop-group";
constexpr StringView kProp = u"prop";

constexpr StringView kOriginal = u"original";
constexpr StringView kSourceLanguage = u"source-language";
constexpr StringView kTargetLanguage = u"target-language";
constexpr StringView kDatatype = u"datatype";
constexpr StringView kTool = u"tool";
constexpr StringView kTs = u"ts";
constexpr StringView kId = u"id";
constexpr StringView kResName = u"resname";
constexpr StringView kXmlLang = u"xml:lang";
constexpr StringView kXmlSpace = u"xml:space";
constexpr StringView kPreserve = u"preserve";
constexpr StringView kName = u"name";
constexpr StringView kPropType = u"prop-type";

constexpr StringView kHeaderProp = u"UVOHeaderProp";
constexpr StringView kFieldProp = u"UVOFieldProp";
constexpr StringView kVersion = u"Version";
constexpr StringView kSelfDateTime = u"SelfDateTime";
constexpr StringView kOrigDateTime = u"OrigDateTime";
constexpr StringView kXlatDateTime = u"XlatDateTime";
constexpr StringView kTranslated = u"Translated";
constexpr StringView kUnTranslated = u"UnTranslated";
constexpr StringView kCreated = u"Created";
constexpr StringView kStatus = u"Status";
constexpr StringView kTagName = u"TagName";
constexpr StringView kModified = u"Modified";

// What is sought in every unit, as atoms made once.
inline const xml::TXMLAtom kTransUnitAtom{kTransUnit};
inline const xml::TXMLAtom kIdAtom{kId};
inline const xml::TXMLAtom kResNameAtom{kResName};
inline const xml::TXMLAtom kNameAtom{kName};
inline const xml::TXMLAtom kFieldPropAtom{kFieldProp};
inline const xml::TXMLAtom kPropAtom{kProp};
inline const xml::TXMLAtom kPropTypeAtom{kPropType};
// The properties of a unit's field group, and of an alt-trans's.
inline const xml::TXMLAtom kUnitFieldProps[] = {xml::TXMLAtom(kCreated), xml::TXMLAtom(kStatus)};
inline const xml::TXMLAtom kAltFieldProps[] = {xml::TXMLAtom(kTagName), xml::TXMLAtom(kModified)};
// The properties of a file's header group, in the order they are read.
inline const xml::TXMLAtom kHeaderProps[] = {xml::TXMLAtom(kVersion),      xml::TXMLAtom(kSelfDateTime),
                                             xml::TXMLAtom(kOrigDateTime), xml::TXMLAtom(kXlatDateTime),
                                             xml::TXMLAtom(kTranslated),   xml::TXMLAtom(kUnTranslated)};

inline xml::TXMLElement FindPropGroup(const xml::TXMLNode& Parent, StringView Name) {
  return Parent.FirstChildElement(kPropGroup, kName, Name);
}

inline xml::TXMLElement FindProp(const xml::TXMLElement& Group, StringView Name) {
  return Group.FirstChildElement(kProp, kPropType, Name);
}

// The children of a trans-unit (or alt-trans) that the reader and the
// writer take: the first of each kind and every alt-trans, found in one walk
// over them; as handles, or as views for a reader of every unit
// (xml::TXMLElementView).
template <class TElement>
struct TUnitPartsOf {
  TElement Source;
  TElement Target;
  TElement Note;
  TElement FieldProps;
  std::vector<TElement> AltTrans;
  // The children looked at.
  std::vector<std::pair<std::size_t, TElement>> Children;
};
using TUnitParts = TUnitPartsOf<xml::TXMLElement>;
using TUnitPartViews = TUnitPartsOf<xml::TXMLElementView>;

// Parts is reused from unit to unit, its lists keeping their memory.
void UnitParts(const xml::TXMLElement& Unit, TUnitParts& Parts);
void UnitParts(const xml::TXMLElementView& Unit, TUnitPartViews& Parts);

// The threads the Units units of a document are read on, when Processors
// may run this process: a unit takes about a microsecond to read, a thread
// far longer to start and its memory to come into use, so a small file is
// read on the calling thread alone, a large one on up to one thread for
// each processor.
std::size_t ReadingThreads(std::size_t Units, std::size_t Processors);

}  // namespace uvobase::xliff
