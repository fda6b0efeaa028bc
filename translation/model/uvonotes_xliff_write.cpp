// Writing the XLIFF form of translation files: the document in memory is
// updated from the statistics and the items, then saved whole.
#include <algorithm>
#include <bit>
#include <cstdint>
#include <deque>
#include <iterator>
#include <memory_resource>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "platform/rtl/fileutils.h"
#include "platform/rtl/scopeguard.h"
#include "platform/rtl/sysutils.h"
#include "translation/model/uvointlutils.h"
#include "translation/model/uvonotes_file.h"
#include "translation/model/uvonotes_xliff.h"
#include "translation/model/uvoutils_files.h"
#include "translation/model/uvoxmlutils.h"

namespace uvobase {

using namespace xliff;
using xml::NeedsSpaceKept;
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

// True for the empty text too.
bool IsWhiteSpace(StringView Text) {
  return Text.find_first_not_of(u" \t\r\n") == StringView::npos;
}

bool IsIndentation(const TXMLNode& Node) {
  return Node && Node.NodeType() == xml::NODE_TEXT && IsWhiteSpace(Node.NodeValue());
}

// Marks Elem, a trans-unit, alt-trans or file (where the XLIFF schema has
// xml:space), to keep the white space of the texts in it, or no more.
void KeepSpace(const TXMLElement& Elem, bool Keep) {
  if (Keep)
    Elem.SetAttribute(kXmlSpace, kPreserve);
  else
    Elem.RemoveAttribute(kXmlSpace);
}

// Removes the white-space-only texts in Unit and below, but in its
// alt-trans elements, which keep their white space or not on their own.
void DropIndentation(const TXMLElement& Unit) {
  std::vector<TXMLNode> Pending{Unit};
  while (!Pending.empty()) {
    const TXMLNode Parent = std::move(Pending.back());
    Pending.pop_back();
    for (TXMLNode Child = Parent.FirstChild(), Next; Child; Child = Next) {
      Next = Child.NextSibling();
      TXMLElement Alt;
      if (IsIndentation(Child))
        Parent.RemoveChild(Child);
      else if (Child.NodeType() == xml::NODE_ELEMENT && !IsElement(Child, kAltTrans, Alt))
        Pending.push_back(Child);
    }
  }
}

// Sets the text of an element that holds a text of the file: a source,
// target, note or prop. The element that holds it keeps its white space;
// files written before marked the text's own element, which the schema does
// not allow.
void SetEntryText(const TXMLElement& Elem, StringView Text) {
  Elem.SetText(Text);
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

}  // namespace

// The fields of an item as the writer reads them: those of an item of the
// library's classes themselves, copies got through the interface of any
// other.
class TItemOutput {
 public:
  explicit TItemOutput(IUVONotesItem& Item)
      : FFields(TUVONotesItemBase::Of(Item)), FHistory(FFields ? 0 : Item.GetPrevCount()) {
    if (FFields) return;
    FID = Item.GetID();
    FResName = Item.GetResName();
    FOrigText = Item.GetOrigText();
    FXlatText = Item.GetXlatText();
    FComment = Item.GetComment();
    for (Integer i = 0; i < static_cast<Integer>(FHistory.size()); ++i) {
      FHistory[static_cast<std::size_t>(i)].ReadFrom(Item, i);
    }
  }

  // Whether the texts are copies, which live only as long as this object.
  bool HoldsCopies() const { return !FFields; }
  StringView ID() const { return FFields ? FFields->ID() : FID; }
  StringView ResName() const { return FFields ? FFields->ResName() : FResName; }
  StringView OrigText() const { return FFields ? FFields->OrigText() : FOrigText; }
  StringView XlatText() const { return FFields ? FFields->XlatText() : FXlatText; }
  StringView Comment() const { return FFields ? FFields->Comment() : FComment; }
  Integer PrevCount() const { return FFields ? FFields->PrevCount() : static_cast<Integer>(FHistory.size()); }
  TUVOPrevEntry Prev(Integer Index) const {
    return FFields ? FFields->Prev(Index) : TUVOPrevEntry::Of(FHistory[static_cast<std::size_t>(Index)]);
  }

 private:
  TUVONotesItemBase* const FFields;
  String FID;
  String FResName;
  String FOrigText;
  String FXlatText;
  String FComment;
  std::vector<TUVOStringPair> FHistory;
};

namespace {

// An alt-trans element as the writer makes it of a history entry.
struct TAltTrans {
  TUVOPrevEntry Entry;
  // Without a source when it equals that of the entry after it in the
  // document.
  bool WithSource = false;
};

}  // namespace

// What writing the units of one document keeps from one unit to the next:
// the conversion of times to their stored text, and the lists every unit
// fills again, which keep their memory.
class TUnitsWrite {
 public:
  TUnitParts Parts;
  std::vector<TAltTrans> AltTrans;

  // The stored text of Time. The time converted last is mostly the next one
  // too: it is converted once.
  const String& ToText(TDateTime Time) {
    // Compared bit for bit: 0 and -0 are equal but written differently.
    if (!FWrittenKnown || std::bit_cast<std::uint64_t>(Time) != std::bit_cast<std::uint64_t>(FWrittenTime)) {
      FWrittenText = UVOFloatToStr(Time);
      FWrittenTime = Time;
      FWrittenKnown = true;
    }
    return FWrittenText;
  }

 private:
  bool FWrittenKnown = false;
  TDateTime FWrittenTime = 0;
  String FWrittenText;
};

namespace {

// The stored text of a status: its ordinal.
StringView StatusText(TResStatus Status, String& Buffer) {
  static constexpr StringView kOrdinals[] = {u"0", u"1", u"2", u"3", u"4", u"5", u"6", u"7"};
  const auto Ordinal = static_cast<Integer>(Status);
  if (Ordinal >= 0 && Ordinal < static_cast<Integer>(std::size(kOrdinals))) return kOrdinals[Ordinal];
  Buffer = IntToStr(Ordinal);
  return Buffer;
}

// The alt-trans elements of Item's history in the order they are made: from
// the oldest entry to the newest, leaving out entries whose source or
// translation is empty.
void AltTransOf(const TItemOutput& Item, std::vector<TAltTrans>& History) {
  History.clear();
  std::optional<StringView> NextSource;
  for (Integer i = Item.PrevCount() - 1; i >= 0; --i) {
    const TUVOPrevEntry Entry = Item.Prev(i);
    if (Entry.OrigText.empty() || Entry.XlatText.empty()) continue;
    TAltTrans& Alt = History.emplace_back();
    Alt.Entry = Entry;
    Alt.WithSource = !NextSource || Entry.OrigText != *NextSource;
    if (Alt.WithSource) NextSource = Entry.OrigText;
  }
}

// Whether Node is a source or target as SetEntryText leaves a new one.
bool IsEntryElement(const TXMLNode& Node, StringView Name, StringView Text) {
  TXMLElement Elem;
  return IsElement(Node, Name, Elem) && Elem.HoldsOnlyText(Text) && Elem.AttributeCount() == 0;
}

// Whether Node is a prop as WriteProp makes one.
bool IsProp(const TXMLNode& Node, StringView Name, StringView Value) {
  TXMLElement Elem;
  return IsElement(Node, kProp, Elem) && Elem.AttributeEquals(kPropType, Name) && Elem.HoldsOnlyText(Value) &&
         Elem.AttributeCount() == 1;
}

// Whether the alt-trans made of Entry keeps its white space.
bool AltKeepsSpace(const TAltTrans& Entry) {
  return (Entry.WithSource && NeedsSpaceKept(Entry.Entry.OrigText)) || NeedsSpaceKept(Entry.Entry.XlatText) ||
         NeedsSpaceKept(Entry.Entry.TagName);
}

// Whether Alt is the alt-trans element the writer makes of Entry.
bool IsAltTransOf(const TXMLElement& Alt, const TAltTrans& Entry, TUnitsWrite& Work) {
  if (AltKeepsSpace(Entry) ? Alt.AttributeCount() != 1 || !Alt.AttributeEquals(kXmlSpace, kPreserve)
                           : Alt.AttributeCount() != 0)
    return false;
  TXMLNode Child = Alt.FirstChild();
  if (Entry.WithSource) {
    if (!IsEntryElement(Child, kSource, Entry.Entry.OrigText)) return false;
    Child = std::move(Child).NextSibling();
  }
  if (!IsEntryElement(Child, kTarget, Entry.Entry.XlatText)) return false;
  Child = std::move(Child).NextSibling();
  TXMLElement Group;
  if (!IsElement(Child, kPropGroup, Group) || Child.NextSibling() || Group.AttributeCount() != 1 ||
      !Group.AttributeEquals(kName, kFieldProp))
    return false;
  TXMLNode Prop = Group.FirstChild();
  if (!Entry.Entry.TagName.empty()) {
    if (!IsProp(Prop, kTagName, Entry.Entry.TagName)) return false;
    Prop = std::move(Prop).NextSibling();
  }
  return IsProp(Prop, kModified, Work.ToText(Entry.Entry.Modified)) && !Prop.NextSibling();
}

// Whether the alt-trans elements of a unit are what removing them and
// making History would leave: its last children, in document order.
bool AreAltTransOf(const std::vector<TXMLElement>& AltTrans, const std::vector<TAltTrans>& History, TUnitsWrite& Work) {
  if (AltTrans.size() != History.size()) return false;
  for (std::size_t k = 0; k < AltTrans.size(); ++k) {
    const TXMLNode Next = AltTrans[k].NextSibling();
    if (k + 1 < AltTrans.size() ? Next != AltTrans[k + 1] : static_cast<bool>(Next)) return false;
    if (!IsAltTransOf(AltTrans[k], History[History.size() - 1 - k], Work)) return false;
  }
  return true;
}

// Writes the unit of the item ID: a text of the item that XML cannot hold,
// which the document refuses, is reported naming the item. Nothing is
// written to the file then.
template <class TWrite>
void WriteUnitOf(StringView ID, TWrite Write) {
  try {
    Write();
  } catch (const xml::EXMLDOMError& E) {
    throw xml::EXMLDOMError(sItemTextNotXML, {String(ID), E.Message});
  }
}

// The language tag of a statistics locale; Message when it has none.
String LangTagOf(Cardinal Locale, const String& Message) {
  if (!IsValidLCID(Locale)) throw Exception(Message, {Locale});
  return LCIDToLangTag(Locale);
}

// Whether two of the items may share an identifier. Told by hashes of the
// identifiers, held in a fraction of the memory the identifiers take: a
// rare false alarm only costs the slower way of writing.
bool MayShareIdentifiers(IUVONotesItems& Items) {
  std::vector<std::size_t> Hashes;
  Hashes.reserve(static_cast<std::size_t>(Items.GetCount()));
  for (Integer i = 0, Count = Items.GetCount(); i < Count; ++i) {
    const ComPtr<IUVONotesItem> Item = Items.GetI(i);
    const TUVONotesItemBase* const Fields = TUVONotesItemBase::Of(*Item);
    Hashes.push_back(Fields ? std::hash<StringView>{}(Fields->ID()) : std::hash<String>{}(Item->GetID()));
  }
  std::sort(Hashes.begin(), Hashes.end());
  return std::adjacent_find(Hashes.begin(), Hashes.end()) != Hashes.end();
}

void WriteBytes(TStream& Stream, std::string_view Bytes) {
  Stream.WriteBuffer(Bytes.data(), static_cast<Integer>(Bytes.size()));
}

}  // namespace

void WriteProp(const TXMLElement& Element, StringView Name, StringView Value) {
  if (Value.empty()) return;
  TXMLElement Prop = FindProp(Element, Name);
  if (!Prop) {
    // In a group built indented (it ends with its closing indentation), each
    // prop stands on its own line, as the indented copy of a document read
    // from a file puts it: a new file and the same file saved again are
    // written alike.
    Prop = CreateNewTextElement(Element, kProp, IsIndentation(Element.LastChild()));
    Prop.SetAttribute(kPropType, Name);
  }
  SetEntryText(Prop, Value);
  // The prop's white space is kept by the trans-unit or alt-trans it is in.
  TXMLElement Holder;
  if (NeedsSpaceKept(Value) &&
      (IsElement(Element.ParentNode(), kTransUnit, Holder) || IsElement(Element.ParentNode(), kAltTrans, Holder)))
    KeepSpace(Holder, true);
}

void TUVOCustomNotesFile::SaveNewNotes(TStream& Stream) {
  const String SourceTag = LangTagOf(FStats->GetOrigLCID(), sSourceLCIDMissing);
  const String TargetTag = LangTagOf(FStats->GetXlatLCID(), sTargetLCIDMissing);
  Stream.SetSize(0);
  // Read before the document is looked at: reading items only lets it go.
  if (FBodyNotLoaded) LoadNotesBody();
  if (!FDoc) {
    WriteNewDocument(Stream, SourceTag, TargetTag);
    return;
  }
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

void TUVOCustomNotesFile::WriteNewDocument(TStream& Stream, const String& SourceTag, const String& TargetTag) {
  const ComPtr<IUVONotesItems> Items = GetItems();
  CreateDocument();
  // Items that share an identifier share a unit, which is found in the
  // whole document: such a document is made whole, and kept as any other.
  if (MayShareIdentifiers(*Items)) {
    UpdateDocument(SourceTag, TargetTag);
    SaveToStream(FDoc, Stream);
    return;
  }
  // Otherwise the document holds the header and one unit at a time and is
  // written as it is made, so its size never counts; it is not kept.
  const rtl::TScopeExit Drop([this] {
    FXLIFF = {};
    FDoc = {};
  });
  std::vector<TXMLElement> Files;
  const TXMLElement Body = UpdateHeader(SourceTag, TargetTag, Files);
  const auto [Before, After] = TextAroundUnits(Body);
  WriteBytes(Stream, Before);
  TUnitsWrite Work;
  std::string Piece;
  for (Integer i = 0, Count = Items->GetCount(); i < Count; ++i) {
    Piece.clear();
    AppendUnit(Body, Items->GetI(i), Work, SourceTag, Piece);
    WriteBytes(Stream, Piece);
  }
  WriteBytes(Stream, After);
}

std::pair<std::string, std::string> TUVOCustomNotesFile::TextAroundUnits(const TXMLElement& Body) {
  // A mark stands where the units go, before the body's own closing
  // indentation.
  const TXMLElement Mark = FDoc.CreateElement(u"units");
  Body.InsertBefore(Mark, Body.FirstChild());
  std::string MarkText;
  Mark.AppendSavedTo(MarkText);
  TMemoryStream Around;
  FDoc.Save(Around);
  const std::string_view Text(static_cast<const char*>(Around.Memory()), static_cast<std::size_t>(Around.Size()));
  const std::size_t At = Text.find(MarkText);
  Body.RemoveChild(Mark);
  return {std::string(Text.substr(0, At)), std::string(Text.substr(At + MarkText.size()))};
}

void TUVOCustomNotesFile::AppendUnit(const TXMLElement& Body, const ComPtr<IUVONotesItem>& Item, TUnitsWrite& Work,
                                     const String& SourceTag, std::string& Out) {
  const TItemOutput Fields(*Item);
  const TXMLElement Unit = CreateNewElement(Body, kTransUnit, FFormatted);
  // The body's closing indentation after the unit stays for the next unit
  // to follow, or the text after the units; a unit that failed goes unsaved.
  const auto TakeUnit = [&](std::string* Saved) {
    const TXMLNode Kept = FFormatted ? Body.LastChild() : TXMLNode();
    for (TXMLNode Child = Body.FirstChild(); Child != Kept;) {
      if (Saved) Child.AppendSavedTo(*Saved);
      const TXMLNode Written = std::exchange(Child, Child.NextSibling());
      Body.RemoveChild(Written);
    }
  };
  try {
    WriteUnitOf(Fields.ID(), [&] {
      Unit.SetAttribute(kId, Fields.ID());
      WriteTransUnit(Unit, Item, Fields, Work, SourceTag);
    });
  } catch (const xml::EXMLDOMError&) {
    TakeUnit(nullptr);
    throw;
  }
  TakeUnit(&Out);
}

// What BeginUnits sets up for WriteUnit and SaveUnits: the document of the
// header and the unit being made, and what the units written add up to.
struct TUVOCustomNotesFile::TUnitsOutput {
  String SourceTag;
  String TargetTag;
  TXMLElement Body;
  TUnitsWrite Work;
  std::vector<std::size_t> Hashes;
  Integer Translated = 0;
  Integer UnTranslated = 0;
};

void TUVOCustomNotesFile::BeginUnits(Cardinal OrigLCID, Cardinal XlatLCID) {
  auto Output = std::make_shared<TUnitsOutput>();
  Output->SourceTag = LangTagOf(OrigLCID, sSourceLCIDMissing);
  Output->TargetTag = LangTagOf(XlatLCID, sTargetLCIDMissing);
  CreateDocument();
  std::vector<TXMLElement> Files;
  Output->Body = UpdateHeader(Output->SourceTag, Output->TargetTag, Files);
  FUnitsOutput = std::move(Output);
}

void TUVOCustomNotesFile::WriteUnit(const ComPtr<IUVONotesItem>& Item, std::string& Out) {
  TUnitsOutput& Output = *FUnitsOutput;
  AppendUnit(Output.Body, Item, Output.Work, Output.SourceTag, Out);
  const TUVONotesItemBase* const Fields = TUVONotesItemBase::Of(*Item);
  Output.Hashes.push_back(Fields ? std::hash<StringView>{}(Fields->ID()) : std::hash<String>{}(Item->GetID()));
  CountForStats(*Item, Output.Translated, Output.UnTranslated);
}

bool TUVOCustomNotesFile::UnitsMayShareIdentifiers() {
  std::vector<std::size_t>& Hashes = FUnitsOutput->Hashes;
  std::sort(Hashes.begin(), Hashes.end());
  return std::adjacent_find(Hashes.begin(), Hashes.end()) != Hashes.end();
}

void TUVOCustomNotesFile::SaveUnits(const String& AFileName, const std::function<void(TStream&)>& WriteUnits) {
  const std::shared_ptr<TUnitsOutput> Output = std::move(FUnitsOutput);
  const rtl::TScopeExit Drop([this] {
    FXLIFF = {};
    FDoc = {};
  });
  Output->Hashes = {};
  rtl::CheckReplaceable(AFileName);
  PrepareSave(FStats->GetVersion(), Output->Translated, Output->UnTranslated);
  // The header is written with the statistics as they stand now.
  std::vector<TXMLElement> Files;
  const TXMLElement Body = UpdateHeader(Output->SourceTag, Output->TargetTag, Files);
  const std::pair<std::string, std::string> Around = TextAroundUnits(Body);
  WriteFileWithDate(
      AFileName,
      [&](TStream& Content) {
        WriteBytes(Content, Around.first);
        WriteUnits(Content);
        WriteBytes(Content, Around.second);
      },
      FStats->GetSelfDateTime());
  FFileName = AFileName;
}

TXMLElement TUVOCustomNotesFile::UpdateHeader(const String& SourceTag, const String& TargetTag,
                                              std::vector<TXMLElement>& Files) {
  Files = FXLIFF.ChildElements(kFile);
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
  return FindOrCreateElement(Files.front(), kBody, FFormatted);
}

void TUVOCustomNotesFile::UpdateDocument(const String& SourceTag, const String& TargetTag) {
  std::vector<TXMLElement> Files;
  const TXMLElement Body = UpdateHeader(SourceTag, TargetTag, Files);
  const ComPtr<IUVONotesItems> Items = GetItems();
  TUnitsWrite Work;
  if (!WriteUnitsInOrder(Files, *Items, Work, SourceTag)) WriteUnitsByID(Files, Body, *Items, Work, SourceTag);
}

bool TUVOCustomNotesFile::WriteUnitsInOrder(const std::vector<TXMLElement>& Files, IUVONotesItems& Items,
                                            TUnitsWrite& Work, const String& SourceTag) {
  // The units of every file's body in document order.
  auto File = Files.begin();
  TXMLElement Unit;
  const auto NextUnit = [&] {
    if (Unit) Unit = Unit.NextSiblingElement(kTransUnit);
    for (; !Unit && File != Files.end(); ++File)
      if (const TXMLElement Body = FindChildElement(*File, kBody)) Unit = Body.FirstChildElement(kTransUnit);
  };
  NextUnit();
  const Integer Count = Items.GetCount();
  // The identifiers seen, as views of the items' own or of copies kept here;
  // the set's memory is all released at once.
  std::pmr::monotonic_buffer_resource Memory;
  std::pmr::unordered_set<StringView> IDs(&Memory);
  IDs.reserve(static_cast<std::size_t>(Count));
  std::deque<String> CopiedIDs;
  for (Integer i = 0; i < Count; ++i, NextUnit()) {
    const ComPtr<IUVONotesItem> Item = Items.GetI(i);
    const TItemOutput Fields(*Item);
    if (!Unit || !Unit.AttributeEquals(kId, Fields.ID())) return false;
    if (!IDs.insert(Fields.HoldsCopies() ? StringView(CopiedIDs.emplace_back(Fields.ID())) : Fields.ID()).second)
      return false;
    WriteUnitOf(Fields.ID(), [&] { WriteTransUnit(Unit, Item, Fields, Work, SourceTag); });
  }
  return !Unit;
}

void TUVOCustomNotesFile::WriteUnitsByID(const std::vector<TXMLElement>& Files, const TXMLElement& Body,
                                         IUVONotesItems& Items, TUnitsWrite& Work, const String& SourceTag) {
  // Each identifier is looked up once: its first unit in any file's body
  // (items sharing an identifier share that unit, the later one written
  // last). A later unit with the same identifier, and a unit whose item left
  // the list, is removed, so each identifier stays once in the document.
  struct TUnitSlot {
    TXMLElement Unit;
    bool Kept = false;
    bool Read = true;
  };
  std::unordered_map<String, TUnitSlot> Units;
  std::vector<TXMLElement> Surplus;
  // After the items' reading stopped at an error, a unit never read is not
  // the unit of a deleted item nor a repeated one: it stays as it is.
  std::unordered_map<String, Integer> Seen;
  const auto WasRead = [&](const String& ID) {
    if (!FUnitsRead) return true;
    const auto Found = FUnitsRead->find(ID);
    return Found != FUnitsRead->end() && Seen[ID]++ < Found->second;
  };
  for (const TXMLElement& File : Files) {
    if (const TXMLElement FileBody = FindChildElement(File, kBody))
      for (TXMLElement Unit = FileBody.FirstChildElement(kTransUnit); Unit;
           Unit = Unit.NextSiblingElement(kTransUnit)) {
        String ID = GetAttribute(Unit, kId);
        const bool Read = WasRead(ID);
        if (!Units.try_emplace(std::move(ID), TUnitSlot{Unit, false, Read}).second && Read) Surplus.push_back(Unit);
      }
  }
  for (Integer i = 0, Count = Items.GetCount(); i < Count; ++i) {
    const ComPtr<IUVONotesItem> Item = Items.GetI(i);
    const TItemOutput Fields(*Item);
    TUnitSlot& Slot = Units[String(Fields.ID())];
    if (!Slot.Unit) Slot.Unit = CreateNewElement(Body, kTransUnit, FFormatted);
    Slot.Kept = true;
    WriteUnitOf(Fields.ID(), [&] {
      Slot.Unit.SetAttribute(kId, Fields.ID());
      WriteTransUnit(Slot.Unit, Item, Fields, Work, SourceTag);
    });
  }
  for (const auto& [ID, Slot] : Units)
    if (!Slot.Kept && Slot.Read) Surplus.push_back(Slot.Unit);
  for (const TXMLElement& Unit : Surplus) RemoveIndented(Unit);
}

void TUVOCustomNotesFile::WriteFileHeader(const TXMLElement& File, const String& SourceTag, const String& TargetTag) {
  // The statistics may have changed since the file was read.
  File.SetAttribute(kOriginal, FStats->GetOrigFileName());
  File.SetAttribute(kSourceLanguage, SourceTag);
  File.SetAttribute(kTargetLanguage, TargetTag);
  File.SetAttribute(kTs, FStats->GetOrigFileName());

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
    SetEntryText(Prop, Value);
  }
  // An odd version is the only header text whose white space may matter.
  if (NeedsSpaceKept(FStats->GetVersion())) KeepSpace(File, true);
}

namespace {

// The history of Fields written into Unit again only when the unit's
// alt-trans elements differ from what it makes, which they mostly do not.
void WriteHistory(const TXMLElement& Unit, const std::vector<TXMLElement>& AltTrans, const TItemOutput& Fields,
                  TUnitsWrite& Work, bool Indent) {
  std::vector<TAltTrans>& History = Work.AltTrans;
  AltTransOf(Fields, History);
  if (AreAltTransOf(AltTrans, History, Work)) return;
  for (const TXMLElement& Alt : AltTrans) {
    if (Indent)
      RemoveIndented(Alt);
    else
      Unit.RemoveChild(Alt);
  }
  // Made from the oldest entry on, appended from entry 0 on: entry 0 comes
  // first.
  for (auto Made = History.rbegin(); Made != History.rend(); ++Made) {
    const TAltTrans& Entry = *Made;
    const TXMLElement Alt = CreateNewElement(Unit, kAltTrans, Indent);
    const bool AltIndent = Indent && !AltKeepsSpace(Entry);
    if (Indent && !AltIndent) DropIndentation(Alt);
    if (AltKeepsSpace(Entry)) KeepSpace(Alt, true);
    if (Entry.WithSource) SetEntryText(CreateNewTextElement(Alt, kSource, AltIndent), Entry.Entry.OrigText);
    SetEntryText(CreateNewTextElement(Alt, kTarget, AltIndent), Entry.Entry.XlatText);
    const TXMLElement AltGroup = NewPropGroup(Alt, kFieldProp, AltIndent);
    WriteProp(AltGroup, kTagName, Entry.Entry.TagName);
    WriteProp(AltGroup, kModified, Work.ToText(Entry.Entry.Modified));
  }
}

}  // namespace

void TUVOCustomNotesFile::WriteTransUnit(const TXMLElement& Unit, const ComPtr<IUVONotesItem>& Item,
                                         const TItemOutput& Fields, TUnitsWrite& Work, const String& SourceTag) {
  // A resource name that is the identifier is left to the reader, which
  // takes the identifier for a missing one: every identifier, the item's
  // longest text as a rule, is written once.
  if (Fields.ResName() == Fields.ID())
    Unit.RemoveAttribute(kResName);
  else
    Unit.SetAttribute(kResName, Fields.ResName());
  const StringView OrigText = Fields.OrigText();
  const StringView XlatText = Fields.XlatText();
  const StringView Comment = Fields.Comment();
  TUnitParts& Parts = Work.Parts;
  UnitParts(Unit, Parts);
  const bool WithTarget = !XlatText.empty() && XlatText != OrigText;
  const bool Keep = NeedsSpaceKept(OrigText) || (WithTarget && NeedsSpaceKept(XlatText)) || NeedsSpaceKept(Comment);
  // Nothing is indented inside an element that keeps its white space, where
  // indentation would be text: the indented copy of a document read from a
  // file leaves such an element as it stands, and a new one is built alike.
  const bool Indent = FFormatted && !Keep;
  // A unit read while it kept its white space holds the indentation it was
  // written with (its line breaks as the reader leaves them), a new one the
  // indentation it was made with: it goes, and the unit's texts are all set
  // again below.
  if (FFormatted ? Keep : Unit.AttributeEquals(kXmlSpace, kPreserve)) DropIndentation(Unit);
  KeepSpace(Unit, Keep);
  SetEntryText(Parts.Source ? Parts.Source : CreateNewTextElement(Unit, kSource, Indent), OrigText);
  if (const TXMLElement Target = OptionalElement(Unit, Parts.Target, kTarget, WithTarget, Indent))
    SetEntryText(Target, XlatText);
  if (const TXMLElement Note = OptionalElement(Unit, Parts.Note, kNote, !Comment.empty(), Indent)) {
    SetEntryText(Note, Comment);
    Note.SetAttribute(kXmlLang, SourceTag);
  }

  const TXMLElement Group = Parts.FieldProps ? Parts.FieldProps : NewPropGroup(Unit, kFieldProp, Indent);
  WriteProp(Group, kCreated, Work.ToText(Item->GetCreated()));
  String StatusBuffer;
  WriteProp(Group, kStatus, StatusText(Item->GetStatus(), StatusBuffer));
  WriteCustomProp(Group, Item);
  WriteHistory(Unit, Parts.AltTrans, Fields, Work, Indent);
}

}  // namespace uvobase
