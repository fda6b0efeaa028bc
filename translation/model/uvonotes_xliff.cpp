// The XLIFF 1.0 form of translation files: the header with the statistics in
// the property group "UVOHeaderProp", one "trans-unit" per item with the
// item's fields in "UVOFieldProp" and its history in "alt-trans" elements.
#include <algorithm>
#include <bit>
#include <cstdint>
#include <deque>
#include <iterator>
#include <memory_resource>
#include <optional>
#include <unordered_map>
#include <unordered_set>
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
  // The children looked at.
  std::vector<std::pair<std::size_t, TXMLElement>> Children;
};

// Parts is reused from unit to unit, its lists keeping their memory.
void UnitParts(const TXMLElement& Unit, TUnitParts& Parts) {
  Parts.Source = {};
  Parts.Target = {};
  Parts.Note = {};
  Parts.FieldProps = {};
  Parts.AltTrans.clear();
  const auto First = [](TXMLElement& Part, TXMLElement& Elem) {
    if (!Part) Part = std::move(Elem);
  };
  Unit.ChildElementsNamed({kSource, kTarget, kNote, kPropGroup, kAltTrans}, Parts.Children);
  for (auto& [Kind, Elem] : Parts.Children) {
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
}

// True for the empty text too.
bool IsWhiteSpace(StringView Text) {
  return Text.find_first_not_of(u" \t\r\n") == StringView::npos;
}

bool IsIndentation(const TXMLNode& Node) {
  return Node && Node.NodeType() == xml::NODE_TEXT && IsWhiteSpace(Node.NodeValue());
}

// Sets the text of an element that holds a text of the file: a source,
// target, note or prop. A reader drops a text of white space only unless its
// element asks for white space to be kept, so exactly such a text gets
// xml:space="preserve".
void SetEntryText(const TXMLElement& Elem, StringView Text) {
  Elem.SetText(Text);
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

// A stored text read last and what it was read as. Items made together
// share their times to the millisecond and mostly their status, so the text
// read last is mostly the next one too: such a text is compared where it
// lies in the document rather than taken out of it and converted again.
template <class T>
class TLastRead {
 public:
  // The value of the text of Prop (the empty text for none) as Convert
  // reads it; nothing, with SkipEmpty, for an empty text.
  template <class Convert>
  std::optional<T> Read(const TXMLElement& Prop, Convert convert, bool SkipEmpty = false) {
    if (FKnown && Prop && !FText.empty() && Prop.HoldsOnlyText(FText)) return FValue;
    String Text = Prop ? GetTextFromNode(Prop) : String();
    if (SkipEmpty && Text.empty()) return std::nullopt;
    FValue = convert(Text);
    FText = std::move(Text);
    FKnown = true;
    return FValue;
  }

 private:
  bool FKnown = false;
  String FText;
  T FValue{};
};

// The texts of the unit being read, gathered back to back as an item holds
// them (TUVOItemData), in the order of TUVOItemData::TText; the block keeps
// its memory from unit to unit.
class TUnitTexts {
 public:
  void Clear() {
    FBlock.clear();
    FEnds = {};
    FNext = TUVOItemData::ID;
  }
  // Where the next text is appended, each followed by EndText.
  String& Block() { return FBlock; }
  void EndText() {
    // The texts not added yet end where the last one added does.
    for (std::size_t k = FNext; k < TUVOItemData::Count; ++k) FEnds[k] = FBlock.size();
    FNext = static_cast<TUVOItemData::TText>(FNext + 1);
  }
  // The next text is the one added last again.
  void RepeatText() {
    const std::size_t Begin = FNext < 2 ? 0 : FEnds[FNext - 2];
    FBlock.append(FBlock, Begin, FEnds[FNext - 1] - Begin);
    EndText();
  }
  // The texts before Which not added yet are empty.
  void EmptyUpTo(TUVOItemData::TText Which) {
    while (FNext < Which) EndText();
  }
  // Whether text Which was added.
  bool Added(TUVOItemData::TText Which) const { return Which < FNext; }
  StringView Text(TUVOItemData::TText Which) const {
    const std::size_t Begin = Which == 0 ? 0 : FEnds[Which - 1];
    return StringView(FBlock).substr(Begin, FEnds[Which] - Begin);
  }
  // The texts added, the others empty, into Fields.
  void StoreInto(TUVONotesItemBase& Fields) const { Fields.SetTexts(String(FBlock), FEnds); }

 private:
  String FBlock;
  TUVOItemData::TEnds FEnds{};
  TUVOItemData::TText FNext = TUVOItemData::ID;
};

// The history of an item of the library's classes while its unit is read:
// entry 0, and the entries moved out of it, the newest last. The item takes
// it at once when the unit is read, entry 0 in the block of its texts; the
// texts here keep their memory from unit to unit.
struct TUnitHistory {
  TUVOStringPair Latest;
  std::vector<TUVOStringPair> Older;
  // The source of the entry being read.
  String Source;
  bool Changed = false;
};

}  // namespace

// What reading or writing the units of one document keeps from one unit to
// the next: the conversions of times and statuses to and from their stored
// text, and the lists every unit fills again, which keep their memory.
class TUnitsWork {
 public:
  TUnitTexts Texts;
  TUnitHistory History;
  TLastRead<TDateTime> ReadTime;
  TLastRead<TResStatus> ReadStatus;
  TUnitParts Parts;
  TUnitParts AltParts;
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
  if (!IsElement(Node, Name, Elem) || !Elem.HoldsOnlyText(Text)) return false;
  if (!Text.empty() && IsWhiteSpace(Text))
    return Elem.AttributeCount() == 1 && Elem.AttributeEquals(kXmlSpace, kPreserve);
  return Elem.AttributeCount() == 0;
}

// Whether Node is a prop as WriteProp makes one.
bool IsProp(const TXMLNode& Node, StringView Name, StringView Value) {
  TXMLElement Elem;
  if (!IsElement(Node, kProp, Elem) || !Elem.AttributeEquals(kPropType, Name) || !Elem.HoldsOnlyText(Value))
    return false;
  if (!Value.empty() && IsWhiteSpace(Value))
    return Elem.AttributeCount() == 2 && Elem.AttributeEquals(kXmlSpace, kPreserve);
  return Elem.AttributeCount() == 1;
}

// Whether Alt is the alt-trans element the writer makes of Entry.
bool IsAltTransOf(const TXMLElement& Alt, const TAltTrans& Entry, TUnitsWork& Work) {
  if (Alt.AttributeCount() != 0) return false;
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
bool AreAltTransOf(const std::vector<TXMLElement>& AltTrans, const std::vector<TAltTrans>& History, TUnitsWork& Work) {
  if (AltTrans.size() != History.size()) return false;
  for (std::size_t k = 0; k < AltTrans.size(); ++k) {
    const TXMLNode Next = AltTrans[k].NextSibling();
    if (k + 1 < AltTrans.size() ? Next != AltTrans[k + 1] : static_cast<bool>(Next)) return false;
    if (!IsAltTransOf(AltTrans[k], History[History.size() - 1 - k], Work)) return false;
  }
  return true;
}

// The item a unit is read into: its texts, gathered first and then set all
// at once, and its history. An item of the library's classes, as it is made
// (with one empty history entry), takes its texts and its history directly
// and at once at the end, entry 0 in the block of its texts; any other item
// takes them through the interface as they are read. "Prev" is history
// entry 0.
class TItemInput {
 public:
  TItemInput(IUVONotesItem& Item, TUnitTexts& Texts, TUnitHistory& History)
      : FItem(Item), FFields(AsNewItem(Item)), FTexts(Texts), FHistory(History) {
    FTexts.Clear();
    if (!FFields) return;
    FHistory.Latest.FOrigText.clear();
    FHistory.Latest.FXlatText.clear();
    FHistory.Latest.FTagName.clear();
    FHistory.Latest.FModified = FFields->Prev(0).Modified;
    FHistory.Older.clear();
    FHistory.Changed = false;
  }

  // The next text of the item: the attribute Name of Elem, or the text of
  // Elem itself.
  void AddAttribute(const TXMLElement& Elem, StringView Name) {
    Elem.AppendAttribute(Name, FTexts.Block());
    FTexts.EndText();
  }
  void AddText(const TXMLElement& Elem) {
    AppendTextFromElement(Elem, FTexts.Block());
    FTexts.EndText();
  }
  void RepeatText() { FTexts.RepeatText(); }
  // The resource name, after the identifier: the attribute's, else the
  // identifier. Mostly the two are the same, and the identifier is then not
  // copied again.
  void AddResName(const TXMLElement& Unit) {
    FResNameIsID = FFields && Unit.AttributeEquals(kResName, FTexts.Text(TUVOItemData::ID));
    if (FResNameIsID)
      FTexts.EndText();
    else
      AddAttribute(Unit, kResName);
  }
  // The texts are added: an item taking them through the interface takes
  // them now, since its history is made of them; the texts not added stay
  // as they are. Once only.
  void TextsAdded() {
    if (std::exchange(FTextsAdded, true) || FFields) return;
    const auto Set = [&](TUVOItemData::TText Which, void (IUVONotesItem::*Setter)(const String&)) {
      if (FTexts.Added(Which)) (FItem.*Setter)(String(FTexts.Text(Which)));
    };
    Set(TUVOItemData::ID, &IUVONotesItem::SetID);
    Set(TUVOItemData::ResName, &IUVONotesItem::SetResName);
    if (FTexts.Added(TUVOItemData::ResName) && FItem.GetResName().empty()) FItem.SetResName(FItem.GetID());
    Set(TUVOItemData::OrigText, &IUVONotesItem::SetOrigText);
    Set(TUVOItemData::XlatText, &IUVONotesItem::SetXlatText);
    Set(TUVOItemData::Comment, &IUVONotesItem::SetComment);
  }
  // The unit is read, or its reading failed: an item of the library's
  // classes takes its texts, the others empty, and its history.
  void Finish() {
    if (!FFields) return;
    FTexts.EmptyUpTo(TUVOItemData::PrevOrigText);
    for (const String* Text : {&FHistory.Latest.FOrigText, &FHistory.Latest.FXlatText, &FHistory.Latest.FTagName}) {
      FTexts.Block() += *Text;
      FTexts.EndText();
    }
    FTexts.StoreInto(*FFields);
    if (FResNameIsID) FFields->SetResNameToID();
    if (!FHistory.Changed) return;
    std::reverse(FHistory.Older.begin(), FHistory.Older.end());
    FFields->SetHistory(FHistory.Latest.FModified, std::move(FHistory.Older));
  }

  // A new entry 0 with the text of Source, or without a source the source
  // entry 0 has now: the current texts move to the history first, unless
  // the history is a single entry without texts, which takes the new one.
  void NewPrev(const TXMLElement& Source) {
    if (!FFields) {
      String SourceText = Source ? GetTextFromNode(Source) : FItem.GetPrevOrigText(0);
      if (!OnlyEmptyEntry()) FItem.MoveCurrentToHistory(u"");
      FItem.SetPrevOrigText(0, SourceText);
      return;
    }
    TUVOStringPair& Latest = FHistory.Latest;
    FHistory.Source.clear();
    if (Source)
      AppendTextFromElement(Source, FHistory.Source);
    else
      FHistory.Source = Latest.FOrigText;
    if (!OnlyEmptyEntry()) {
      // As MoveCurrentToHistory: an entry 0 with texts moves on, an empty
      // one is filled.
      if (!Latest.FOrigText.empty() || !Latest.FXlatText.empty()) FHistory.Older.push_back(std::move(Latest));
      Latest.FXlatText = FTexts.Text(TUVOItemData::XlatText);
      Latest.FTagName.clear();
      Latest.FModified = NowUTC();
    }
    std::swap(Latest.FOrigText, FHistory.Source);
    FHistory.Changed = true;
  }
  void SetPrevXlatText(const TXMLElement& Target) {
    if (!FFields) {
      FItem.SetPrevXlatText(0, GetTextFromNode(Target));
      return;
    }
    FHistory.Latest.FXlatText.clear();
    AppendTextFromElement(Target, FHistory.Latest.FXlatText);
  }
  // The text of Prop, or empty for none.
  void SetPrevTagName(const TXMLElement& Prop) {
    if (!FFields) {
      FItem.SetPrevTagName(0, Prop ? GetTextFromNode(Prop) : String());
      return;
    }
    FHistory.Latest.FTagName.clear();
    if (Prop) AppendTextFromElement(Prop, FHistory.Latest.FTagName);
  }
  void SetPrevModified(TDateTime Modified) {
    FFields ? void(FHistory.Latest.FModified = Modified) : FItem.SetPrevModified(0, Modified);
  }

 private:
  // The item of the library's classes behind Item while it is as made;
  // null for any other.
  static TUVONotesItemBase* AsNewItem(IUVONotesItem& Item) {
    TUVONotesItemBase* const Fields = TUVONotesItemBase::Of(Item);
    if (!Fields || Fields->PrevCount() != 1) return nullptr;
    const TUVOPrevEntry Latest = Fields->Prev(0);
    return Latest.OrigText.empty() && Latest.XlatText.empty() && Latest.TagName.empty() ? Fields : nullptr;
  }
  // Whether the history is a single entry without texts.
  bool OnlyEmptyEntry() const {
    if (FFields)
      return FHistory.Older.empty() && FHistory.Latest.FOrigText.empty() && FHistory.Latest.FXlatText.empty();
    return FItem.GetPrevCount() == 1 && FItem.GetPrevOrigText(0).empty() && FItem.GetPrevXlatText(0).empty();
  }

  IUVONotesItem& FItem;
  TUVONotesItemBase* const FFields;
  TUnitTexts& FTexts;
  TUnitHistory& FHistory;
  bool FResNameIsID = false;
  bool FTextsAdded = false;
};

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
  SetEntryText(Prop, Value);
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
  FUnitsRead.reset();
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
  FReadCodePages = ItemCodePages();
  try {
    TUnitsWork Work;
    for (const TXMLElement& File : FXLIFF.ChildElements(kFile)) {
      const TXMLElement Body = FindChildElement(File, kBody);
      if (!Body) continue;
      for (TXMLElement Unit = Body.FirstChildElement(kTransUnit); Unit; Unit = Unit.NextSiblingElement(kTransUnit))
        ReadTransUnit(Unit, Work);
    }
  } catch (...) {
    FReadCodePages.reset();
    // Each unit read, the one that failed too, is an item of the list.
    FUnitsRead.emplace();
    for (Integer i = 0, Count = FItems->GetCount(); i < Count; ++i) ++(*FUnitsRead)[FItems->GetI(i)->GetID()];
    throw;
  }
  FReadCodePages.reset();
}

void TUVOCustomNotesFile::ReadTransUnit(const TXMLElement& Unit, TUnitsWork& Work) {
  const ComPtr<IUVONotesItem> Item = CreateNotesItem();
  FItems->Add(ComPtr<IInterface>(Item));
  TItemInput Input(*Item, Work.Texts, Work.History);
  try {
    Input.AddAttribute(Unit, kId);
    Input.AddResName(Unit);

    TUnitParts& Parts = Work.Parts;
    UnitParts(Unit, Parts);
    if (!Parts.Source) throw Exception(sSourceTagMissing);
    Input.AddText(Parts.Source);
    if (Parts.Target)
      Input.AddText(Parts.Target);
    else
      Input.RepeatText();
    if (Parts.Note) Input.AddText(Parts.Note);
    Input.TextsAdded();
    if (Parts.FieldProps) {
      TXMLElement Props[2];
      Parts.FieldProps.FirstChildElements(kProp, kPropType, {kCreated, kStatus}, Props);
      Item->SetCreated(*Work.ReadTime.Read(Props[0], UVOStrToFloat));
      Item->SetStatus(*Work.ReadStatus.Read(Props[1], StrToResStatus));
      ReadCustomProp(Parts.FieldProps, Item);
    }

    // From the last alt-trans to the first, each taking history entry 0, so
    // the history comes out in document order. A source left out is that of
    // the entry after it, which is entry 0 at this moment.
    TUnitParts& AltParts = Work.AltParts;
    for (auto Alt = Parts.AltTrans.rbegin(); Alt != Parts.AltTrans.rend(); ++Alt) {
      UnitParts(*Alt, AltParts);
      Input.NewPrev(AltParts.Source);
      if (AltParts.Target) Input.SetPrevXlatText(AltParts.Target);
      if (AltParts.FieldProps) {
        TXMLElement Props[2];
        AltParts.FieldProps.FirstChildElements(kProp, kPropType, {kTagName, kModified}, Props);
        Input.SetPrevTagName(Props[0]);
        if (const auto Modified = Work.ReadTime.Read(Props[1], UVOStrToFloat, true)) Input.SetPrevModified(*Modified);
      }
    }
  } catch (...) {
    // The item keeps what was read of its unit.
    Input.TextsAdded();
    Input.Finish();
    throw;
  }
  Input.Finish();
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

  const TXMLElement Body = FindOrCreateElement(Files.front(), kBody, FFormatted);
  const ComPtr<IUVONotesItems> Items = GetItems();
  TUnitsWork Work;
  if (!WriteUnitsInOrder(Files, *Items, Work, SourceTag)) WriteUnitsByID(Files, Body, *Items, Work, SourceTag);
}

bool TUVOCustomNotesFile::WriteUnitsInOrder(const std::vector<TXMLElement>& Files, IUVONotesItems& Items,
                                            TUnitsWork& Work, const String& SourceTag) {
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
    WriteTransUnit(Unit, Item, Fields, Work, SourceTag);
  }
  return !Unit;
}

void TUVOCustomNotesFile::WriteUnitsByID(const std::vector<TXMLElement>& Files, const TXMLElement& Body,
                                         IUVONotesItems& Items, TUnitsWork& Work, const String& SourceTag) {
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
    Slot.Unit.SetAttribute(kId, Fields.ID());
    WriteTransUnit(Slot.Unit, Item, Fields, Work, SourceTag);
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
}

void TUVOCustomNotesFile::WriteTransUnit(const TXMLElement& Unit, const ComPtr<IUVONotesItem>& Item,
                                         const TItemOutput& Fields, TUnitsWork& Work, const String& SourceTag) {
  Unit.SetAttribute(kResName, Fields.ResName());
  const StringView OrigText = Fields.OrigText();
  const StringView XlatText = Fields.XlatText();
  const StringView Comment = Fields.Comment();
  TUnitParts& Parts = Work.Parts;
  UnitParts(Unit, Parts);
  SetEntryText(Parts.Source ? Parts.Source : CreateNewTextElement(Unit, kSource, FFormatted), OrigText);
  if (const TXMLElement Target =
          OptionalElement(Unit, Parts.Target, kTarget, !XlatText.empty() && XlatText != OrigText, FFormatted))
    SetEntryText(Target, XlatText);
  if (const TXMLElement Note = OptionalElement(Unit, Parts.Note, kNote, !Comment.empty(), FFormatted)) {
    SetEntryText(Note, Comment);
    Note.SetAttribute(kXmlLang, SourceTag);
  }

  const TXMLElement Group = Parts.FieldProps ? Parts.FieldProps : NewPropGroup(Unit, kFieldProp, FFormatted);
  WriteProp(Group, kCreated, Work.ToText(Item->GetCreated()));
  String StatusBuffer;
  WriteProp(Group, kStatus, StatusText(Item->GetStatus(), StatusBuffer));
  WriteCustomProp(Group, Item);

  // The history is written again only when the unit's alt-trans elements
  // differ from what it makes, which they mostly do not.
  std::vector<TAltTrans>& History = Work.AltTrans;
  AltTransOf(Fields, History);
  if (AreAltTransOf(Parts.AltTrans, History, Work)) return;
  for (const TXMLElement& Alt : Parts.AltTrans) Unit.RemoveChild(Alt);
  // Each inserted before the one made before it, so entry 0 comes first.
  TXMLElement Next;
  for (const TAltTrans& Entry : History) {
    const TXMLElement Alt = FDoc.CreateElement(kAltTrans);
    Unit.InsertBefore(Alt, Next);
    Next = Alt;
    if (Entry.WithSource) SetEntryText(CreateNewTextElement(Alt, kSource, false), Entry.Entry.OrigText);
    SetEntryText(CreateNewTextElement(Alt, kTarget, false), Entry.Entry.XlatText);
    const TXMLElement AltGroup = NewPropGroup(Alt, kFieldProp, false);
    WriteProp(AltGroup, kTagName, Entry.Entry.TagName);
    WriteProp(AltGroup, kModified, Work.ToText(Entry.Entry.Modified));
  }
}

}  // namespace uvobase
