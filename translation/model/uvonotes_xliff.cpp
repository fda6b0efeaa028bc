// The XLIFF 1.0 form of translation files: the header with the statistics in
// the property group "UVOHeaderProp", one "trans-unit" per item with the
// item's fields in "UVOFieldProp" and its history in "alt-trans" elements.
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/rtl/sysutils.h"
#include "translation/model/uvointlutils.h"
#include "translation/model/uvonotes_file.h"
#include "translation/model/uvoutils_files.h"
#include "translation/model/uvoxmlutils.h"

namespace uvobase {

using xml::TXMLElement;
using xml::TXMLNode;

namespace {

// What a new document starts from; also the prolog and root of the indented
// copy written of a document read from a file.
constexpr StringView kSkeleton =
    u"<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"
    u"<!DOCTYPE xliff PUBLIC \"-//XLIFF//DTD XLIFF//EN\"\r\n"
    u" \"http://www.oasis-open.org/committees/xliff/documents/xliff.dtd\" >\r\n"
    u"<xliff version=\"1.0\"></xliff>\r\n";
constexpr StringView kToolName = u"RQV v10.0";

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

TXMLElement FindPropGroup(const TXMLNode& Parent, StringView Name) {
  return Parent.FirstChildElement(kPropGroup, kName, Name);
}

TXMLElement FindProp(const TXMLElement& Group, StringView Name) {
  return Group.FirstChildElement(kProp, kPropType, Name);
}

TXMLElement NewPropGroup(const TXMLNode& Parent, StringView Name, bool Formatted) {
  const TXMLElement Group = CreateNewElement(Parent, kPropGroup, Formatted);
  Group.SetAttribute(kName, Name);
  return Group;
}

TXMLElement FindOrCreatePropGroup(const TXMLNode& Parent, StringView Name, bool Formatted) {
  const TXMLElement Group = FindPropGroup(Parent, Name);
  return Group ? Group : NewPropGroup(Parent, Name, Formatted);
}

TXMLElement FindOrCreateElement(const TXMLNode& Parent, StringView Name, bool Formatted) {
  TXMLElement Elem = FindChildElement(Parent, Name);
  return Elem ? Elem : CreateNewElement(Parent, Name, Formatted);
}

// The children of a trans-unit (or alt-trans) that the reader and the
// writer take: the first of each kind and every alt-trans, found in one walk
// over them.
struct TUnitParts {
  TXMLElement Source;
  TXMLElement Target;
  TXMLElement Note;
  TXMLElement FieldProps;
  std::vector<TXMLElement> AltTrans;
};

TUnitParts UnitParts(const TXMLElement& Unit) {
  TUnitParts Parts;
  const auto First = [](TXMLElement& Part, TXMLElement& Elem) {
    if (!Part) Part = std::move(Elem);
  };
  for (auto& [Kind, Elem] : Unit.ChildElementsNamed({kSource, kTarget, kNote, kPropGroup, kAltTrans})) {
    switch (Kind) {
      case 0:
        First(Parts.Source, Elem);
        break;
      case 1:
        First(Parts.Target, Elem);
        break;
      case 2:
        First(Parts.Note, Elem);
        break;
      case 3:
        if (Elem.AttributeEquals(kName, kFieldProp)) First(Parts.FieldProps, Elem);
        break;
      default:
        Parts.AltTrans.push_back(std::move(Elem));
    }
  }
  return Parts;
}

// True for the empty text too.
bool IsWhiteSpace(StringView Text) {
  return Text.find_first_not_of(u" \t\r\n") == StringView::npos;
}

bool IsIndentation(const TXMLNode& Node) {
  return Node && Node.NodeType() == xml::NODE_TEXT && IsWhiteSpace(Node.NodeValue());
}

// Sets the text of a source or target. A reader drops a text of white space
// only unless its element asks for white space to be kept, so exactly such
// a text gets xml:space="preserve".
void SetEntryText(const TXMLElement& Elem, const String& Text) {
  SetTextToNode(Elem, Text);
  if (!Text.empty() && IsWhiteSpace(Text))
    Elem.SetAttribute(kXmlSpace, kPreserve);
  else
    Elem.RemoveAttribute(kXmlSpace);
}

// Removes Elem together with the indentation text before and after it, which
// an element built indented has, so the layout stays as if it had never been
// there.
void RemoveIndented(const TXMLElement& Elem) {
  const TXMLNode Parent = Elem.ParentNode();
  for (const TXMLNode& Side : {Elem.PreviousSibling(), Elem.NextSibling()})
    if (IsIndentation(Side)) Parent.RemoveChild(Side);
  Parent.RemoveChild(Elem);
}

// The element Name of Parent for an optional text: Elem, the existing one
// (or none), or a new one when there is none; with no text to Keep, Elem is
// removed and the result is none.
TXMLElement OptionalElement(const TXMLNode& Parent, const TXMLElement& Elem, StringView Name, bool Keep,
                            bool Formatted) {
  if (!Keep) {
    if (Elem) RemoveIndented(Elem);
    return {};
  }
  return Elem ? Elem : CreateNewTextElement(Parent, Name, Formatted);
}

// An alt-trans element as the writer makes it of a history entry.
struct TAltTrans {
  // Without a source when it equals that of the entry after it in the
  // document.
  bool WithSource = false;
  String Source;
  String Target;
  String TagName;
  String Modified;
};

// The alt-trans elements of Item's history in the order they are made: from
// the oldest entry to the newest, leaving out entries whose source or
// translation is empty.
std::vector<TAltTrans> AltTransOf(IUVONotesItem& Item) {
  std::vector<TAltTrans> History;
  String NextSource;
  for (Integer i = Item.GetPrevCount() - 1; i >= 0; --i) {
    String Source = Item.GetPrevOrigText(i);
    String Target = Item.GetPrevXlatText(i);
    if (Source.empty() || Target.empty()) continue;
    TAltTrans& Entry = History.emplace_back();
    Entry.WithSource = Source != NextSource;
    if (Entry.WithSource) NextSource = Source;
    Entry.Source = std::move(Source);
    Entry.Target = std::move(Target);
    Entry.TagName = Item.GetPrevTagName(i);
    Entry.Modified = UVOFloatToStr(Item.GetPrevModified(i));
  }
  return History;
}

// Whether Node is a source or target as SetEntryText leaves a new one.
bool IsEntryElement(const TXMLNode& Node, StringView Name, const String& Text) {
  TXMLElement Elem;
  if (!IsElement(Node, Name, Elem) || !Elem.HoldsOnlyText(Text)) return false;
  if (!Text.empty() && IsWhiteSpace(Text))
    return Elem.AttributeCount() == 1 && Elem.AttributeEquals(kXmlSpace, kPreserve);
  return Elem.AttributeCount() == 0;
}

// Whether Node is a prop as WriteProp makes one.
bool IsProp(const TXMLNode& Node, StringView Name, const String& Value) {
  TXMLElement Elem;
  return IsElement(Node, kProp, Elem) && Elem.AttributeCount() == 1 && Elem.AttributeEquals(kPropType, Name) &&
         Elem.HoldsOnlyText(Value);
}

// Whether Alt is the alt-trans element the writer makes of Entry.
bool IsAltTransOf(const TXMLElement& Alt, const TAltTrans& Entry) {
  if (Alt.AttributeCount() != 0) return false;
  TXMLNode Child = Alt.FirstChild();
  if (Entry.WithSource) {
    if (!IsEntryElement(Child, kSource, Entry.Source)) return false;
    Child = std::move(Child).NextSibling();
  }
  if (!IsEntryElement(Child, kTarget, Entry.Target)) return false;
  Child = std::move(Child).NextSibling();
  TXMLElement Group;
  if (!IsElement(Child, kPropGroup, Group) || Child.NextSibling() || Group.AttributeCount() != 1 ||
      !Group.AttributeEquals(kName, kFieldProp))
    return false;
  TXMLNode Prop = Group.FirstChild();
  if (!Entry.TagName.empty()) {
    if (!IsProp(Prop, kTagName, Entry.TagName)) return false;
    Prop = std::move(Prop).NextSibling();
  }
  return IsProp(Prop, kModified, Entry.Modified) && !Prop.NextSibling();
}

// Whether the alt-trans elements of a unit are what removing them and
// making History would leave: its last children, in document order.
bool AreAltTransOf(const std::vector<TXMLElement>& AltTrans, const std::vector<TAltTrans>& History) {
  if (AltTrans.size() != History.size()) return false;
  for (std::size_t k = 0; k < AltTrans.size(); ++k) {
    const TXMLNode Next = AltTrans[k].NextSibling();
    if (k + 1 < AltTrans.size() ? Next != AltTrans[k + 1] : static_cast<bool>(Next)) return false;
    if (!IsAltTransOf(AltTrans[k], History[History.size() - 1 - k])) return false;
  }
  return true;
}

// The language tag of a statistics locale; Message when it has none.
String LangTagOf(Cardinal Locale, const String& Message) {
  if (!IsValidLCID(Locale)) throw Exception(Message, {Locale});
  return LCIDToLangTag(Locale);
}

}  // namespace

String ReadProp(const TXMLElement& Element, StringView Name, StringView Default) {
  const TXMLElement Prop = FindProp(Element, Name);
  return Prop ? GetTextFromNode(Prop) : String(Default);
}

void WriteProp(const TXMLElement& Element, StringView Name, StringView Value) {
  if (Value.empty()) return;
  TXMLElement Prop = FindProp(Element, Name);
  if (!Prop) {
    Prop = CreateNewTextElement(Element, kProp, false);
    Prop.SetAttribute(kPropType, Name);
  }
  SetTextToNode(Prop, Value);
}

// --- Reading ---

void TUVOCustomNotesFile::LoadNewNotesHeader(TStream& Stream) {
  // The document in memory is replaced only by one whose header was read.
  const xml::TXMLDocument Doc = CreateNewDocument();
  if (!LoadFromStream(Doc, Stream)) {
    const xml::TXMLParseError& Error = Doc.ParseError();
    throw Exception(sNotesXMLError, {FFileName, Error.Line, Error.LinePos, Error.Reason});
  }
  const TXMLElement Root = Doc.DocumentElement();
  // With several files the last one's header counts.
  const std::vector<TXMLElement> Files = Root ? Root.ChildElements(kFile) : std::vector<TXMLElement>();
  if (Files.empty()) throw Exception(sHeaderMissing, {FFileName});
  for (const TXMLElement& File : Files) ReadFileHeader(File);
  FDoc = Doc;
  FXLIFF = Root;
  FFormatted = false;
  FBodyNotLoaded = true;
}

void TUVOCustomNotesFile::ReadFileHeader(const TXMLElement& File) {
  FStats->SetOrigFileName(GetAttribute(File, kOriginal));
  const String SourceTag = GetAttribute(File, kSourceLanguage);
  if (!IsValidLangTag(SourceTag)) throw Exception(sSourceLanguageMissing, {SourceTag});
  const String TargetTag = GetAttribute(File, kTargetLanguage);
  if (!IsValidLangTag(TargetTag)) throw Exception(sTargetLanguageMissing, {TargetTag});
  FStats->SetOrigLCID(LangTagToLCID(SourceTag));
  FStats->SetXlatLCID(LangTagToLCID(TargetTag));

  const TXMLElement Header = FindChildElement(File, kHeader);
  const TXMLElement Group = Header ? FindPropGroup(Header, kHeaderProp) : TXMLElement();
  if (!Group) throw Exception(sHeaderMissing, {FFileName});
  FStats->SetVersion(ReadProp(Group, kVersion, u""));
  FStats->SetSelfDateTime(UVOStrToFloat(ReadProp(Group, kSelfDateTime, u"")));
  FStats->SetOrigDateTime(UVOStrToFloat(ReadProp(Group, kOrigDateTime, u"")));
  FStats->SetXlatDateTime(UVOStrToFloat(ReadProp(Group, kXlatDateTime, u"")));
  FStats->SetTranslated(StrToInt(ReadProp(Group, kTranslated, u"")));
  FStats->SetUnTranslated(StrToInt(ReadProp(Group, kUnTranslated, u"")));
}

void TUVOCustomNotesFile::LoadNewNotes(TStream&) {
  // A header read in the old form left no document to read items from.
  if (!FXLIFF) throw Exception(sHeaderMissing, {FFileName});
  for (const TXMLElement& File : FXLIFF.ChildElements(kFile)) {
    const TXMLElement Body = FindChildElement(File, kBody);
    if (!Body) continue;
    for (const TXMLElement& Unit : Body.ChildElements(kTransUnit)) ReadTransUnit(Unit);
  }
}

void TUVOCustomNotesFile::ReadTransUnit(const TXMLElement& Unit) {
  const ComPtr<IUVONotesItem> Item = CreateNotesItem();
  FItems->Add(Item);
  Item->SetID(GetAttribute(Unit, kId));
  Item->SetResName(GetAttribute(Unit, kResName));
  if (Item->GetResName().empty()) Item->SetResName(Item->GetID());

  const TUnitParts Parts = UnitParts(Unit);
  if (!Parts.Source) throw Exception(sSourceTagMissing);
  Item->SetOrigText(GetTextFromNode(Parts.Source));
  Item->SetXlatText(Parts.Target ? GetTextFromNode(Parts.Target) : Item->GetOrigText());
  if (Parts.Note) Item->SetComment(GetTextFromNode(Parts.Note));
  if (Parts.FieldProps) {
    Item->SetCreated(UVOStrToFloat(ReadProp(Parts.FieldProps, kCreated, u"")));
    Item->SetStatus(StrToResStatus(ReadProp(Parts.FieldProps, kStatus, u"")));
    ReadCustomProp(Parts.FieldProps, Item);
  }

  // From the last alt-trans to the first, each taking history entry 0, so
  // the history comes out in document order. A source left out is that of
  // the entry after it, which is entry 0 at this moment.
  for (auto Alt = Parts.AltTrans.rbegin(); Alt != Parts.AltTrans.rend(); ++Alt) {
    const TUnitParts AltParts = UnitParts(*Alt);
    const String AltSourceText = AltParts.Source ? GetTextFromNode(AltParts.Source) : Item->GetPrevOrigText(0);
    const bool OnlyEmptyEntry =
        Item->GetPrevCount() == 1 && Item->GetPrevOrigText(0).empty() && Item->GetPrevXlatText(0).empty();
    if (!OnlyEmptyEntry) Item->MoveCurrentToHistory(u"");
    Item->SetPrevOrigText(0, AltSourceText);
    if (AltParts.Target) Item->SetPrevXlatText(0, GetTextFromNode(AltParts.Target));
    if (AltParts.FieldProps) {
      Item->SetPrevTagName(0, ReadProp(AltParts.FieldProps, kTagName, u""));
      if (const String Modified = ReadProp(AltParts.FieldProps, kModified, u""); !Modified.empty())
        Item->SetPrevModified(0, UVOStrToFloat(Modified));
    }
  }
}

// --- Writing ---

void TUVOCustomNotesFile::SaveNewNotes(TStream& Stream) {
  const String SourceTag = LangTagOf(FStats->GetOrigLCID(), sSourceLCIDMissing);
  const String TargetTag = LangTagOf(FStats->GetXlatLCID(), sTargetLCIDMissing);
  if (!FDoc) CreateDocument();
  Stream.SetSize(0);
  UpdateDocument(SourceTag, TargetTag);
  // A document read from a file holds no indentation; it is written indented
  // through a copy, and stays as it is in memory.
  if (UVONotesFormattedXML && !FFormatted)
    SaveFormattedDocument(FDoc, Stream, kSkeleton);
  else
    SaveToStream(FDoc, Stream);
}

void TUVOCustomNotesFile::CreateDocument() {
  const xml::TXMLDocument Doc = CreateNewDocument();
  if (!LoadFromString(Doc, kSkeleton)) throw xml::EXMLDOMError(Doc.ParseError().Reason);
  FDoc = Doc;
  FXLIFF = Doc.DocumentElement();
  FFormatted = UVONotesFormattedXML;
  if (FFormatted) FXLIFF.AppendChild(FDoc.CreateTextNode(u"\r\n"));
}

void TUVOCustomNotesFile::UpdateDocument(const String& SourceTag, const String& TargetTag) {
  std::vector<TXMLElement> Files = FXLIFF.ChildElements(kFile);
  if (Files.empty()) {
    const TXMLElement File = CreateNewElement(FXLIFF, kFile, FFormatted);
    File.SetAttribute(kOriginal, FStats->GetOrigFileName());
    File.SetAttribute(kSourceLanguage, SourceTag);
    File.SetAttribute(kTargetLanguage, TargetTag);
    File.SetAttribute(kDatatype, GetType());
    File.SetAttribute(kTool, kToolName);
    File.SetAttribute(kTs, FStats->GetOrigFileName());
    Files.push_back(File);
  }
  // Every file gets the header, since a reader takes the last file's.
  for (const TXMLElement& File : Files) WriteFileHeader(File, SourceTag, TargetTag);

  // Each identifier is looked up once: its first unit in any file's body
  // (items sharing an identifier share that unit, the later one written
  // last). A later unit with the same identifier, and a unit whose item left
  // the list, is removed, so each identifier stays once in the document.
  struct TUnitSlot {
    TXMLElement Unit;
    bool Kept = false;
  };
  std::unordered_map<String, TUnitSlot> Units;
  std::vector<TXMLElement> Surplus;
  for (const TXMLElement& File : Files) {
    if (const TXMLElement Body = FindChildElement(File, kBody))
      for (const TXMLElement& Unit : Body.ChildElements(kTransUnit))
        if (!Units.try_emplace(GetAttribute(Unit, kId), TUnitSlot{Unit}).second) Surplus.push_back(Unit);
  }

  const TXMLElement Body = FindOrCreateElement(Files.front(), kBody, FFormatted);
  const ComPtr<IUVONotesItems> Items = GetItems();
  for (Integer i = 0, Count = Items->GetCount(); i < Count; ++i) {
    const ComPtr<IUVONotesItem> Item = Items->GetI(i);
    TUnitSlot& Slot = Units[Item->GetID()];
    if (!Slot.Unit) Slot.Unit = CreateNewElement(Body, kTransUnit, FFormatted);
    Slot.Kept = true;
    WriteTransUnit(Slot.Unit, Item, SourceTag);
  }
  for (const auto& [ID, Slot] : Units)
    if (!Slot.Kept) Surplus.push_back(Slot.Unit);
  for (const TXMLElement& Unit : Surplus) RemoveIndented(Unit);
}

void TUVOCustomNotesFile::WriteFileHeader(const TXMLElement& File, const String& SourceTag, const String& TargetTag) {
  // The statistics may have changed since the file was read.
  File.SetAttribute(kOriginal, FStats->GetOrigFileName());
  File.SetAttribute(kSourceLanguage, SourceTag);
  File.SetAttribute(kTargetLanguage, TargetTag);

  const TXMLElement Header = FindOrCreateElement(File, kHeader, FFormatted);
  const TXMLElement Group = FindOrCreatePropGroup(Header, kHeaderProp, FFormatted);
  const std::pair<StringView, String> Props[] = {
      {kVersion, FStats->GetVersion()},
      {kSelfDateTime, UVOFloatToStr(FStats->GetSelfDateTime())},
      {kOrigDateTime, UVOFloatToStr(FStats->GetOrigDateTime())},
      {kXlatDateTime, UVOFloatToStr(FStats->GetXlatDateTime())},
      {kTranslated, IntToStr(FStats->GetTranslated())},
      {kUnTranslated, IntToStr(FStats->GetUnTranslated())},
  };
  for (const auto& [Name, Value] : Props) {
    TXMLElement Prop = FindProp(Group, Name);
    if (!Prop) {
      Prop = CreateNewTextElement(Group, kProp, FFormatted);
      Prop.SetAttribute(kPropType, Name);
    }
    SetTextToNode(Prop, Value);
  }
}

void TUVOCustomNotesFile::WriteTransUnit(const TXMLElement& Unit, const ComPtr<IUVONotesItem>& Item,
                                         const String& SourceTag) {
  Unit.SetAttribute(kId, Item->GetID());
  Unit.SetAttribute(kResName, Item->GetResName());
  const String OrigText = Item->GetOrigText();
  const String XlatText = Item->GetXlatText();
  const String Comment = Item->GetComment();
  const TUnitParts Parts = UnitParts(Unit);
  SetEntryText(Parts.Source ? Parts.Source : CreateNewTextElement(Unit, kSource, FFormatted), OrigText);
  if (const TXMLElement Target =
          OptionalElement(Unit, Parts.Target, kTarget, !XlatText.empty() && XlatText != OrigText, FFormatted))
    SetEntryText(Target, XlatText);
  if (const TXMLElement Note = OptionalElement(Unit, Parts.Note, kNote, !Comment.empty(), FFormatted)) {
    SetTextToNode(Note, Comment);
    Note.SetAttribute(kXmlLang, SourceTag);
  }

  const TXMLElement Group = Parts.FieldProps ? Parts.FieldProps : NewPropGroup(Unit, kFieldProp, FFormatted);
  WriteProp(Group, kCreated, UVOFloatToStr(Item->GetCreated()));
  WriteProp(Group, kStatus, IntToStr(static_cast<Integer>(Item->GetStatus())));
  WriteCustomProp(Group, Item);

  // The history is written again only when the unit's alt-trans elements
  // differ from what it makes, which they mostly do not.
  const std::vector<TAltTrans> History = AltTransOf(*Item);
  if (AreAltTransOf(Parts.AltTrans, History)) return;
  for (const TXMLElement& Alt : Parts.AltTrans) Unit.RemoveChild(Alt);
  // Each inserted before the one made before it, so entry 0 comes first.
  TXMLElement Next;
  for (const TAltTrans& Entry : History) {
    const TXMLElement Alt = FDoc.CreateElement(kAltTrans);
    Unit.InsertBefore(Alt, Next);
    Next = Alt;
    if (Entry.WithSource) SetEntryText(CreateNewTextElement(Alt, kSource, false), Entry.Source);
    SetEntryText(CreateNewTextElement(Alt, kTarget, false), Entry.Target);
    const TXMLElement AltGroup = NewPropGroup(Alt, kFieldProp, false);
    WriteProp(AltGroup, kTagName, Entry.TagName);
    WriteProp(AltGroup, kModified, Entry.Modified);
  }
}

}  // namespace uvobase
