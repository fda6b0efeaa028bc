// Reading the XLIFF form of translation files: the header at Open, the
// items from the document in memory on first use.
#include <algorithm>
#include <deque>
#include <exception>
#include <functional>
#include <iterator>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <tuple>
#include <utility>
#include <vector>

#include "platform/rtl/sysutils.h"
#include "platform/rtl/utf8.h"
#include "platform/rtl/workqueue.h"
#include "translation/model/uvointlutils.h"
#include "translation/model/uvonotes_file.h"
#include "translation/model/uvonotes_xliff.h"
#include "translation/model/uvonotes_xliff_pieces.h"
#include "translation/model/uvonotes_xliff_scan.h"
#include "translation/model/uvoutils_files.h"
#include "translation/model/uvoxmlutils.h"

namespace uvobase {

using namespace xliff;
using xml::TXMLElement;
using xml::TXMLNode;

namespace {

// Whether Utf8 holds a line feed or a carriage return: looked at whole, in a
// loop that compiles to vector instructions.
bool HasLineBreak(std::string_view Utf8) {
  unsigned char Found = 0;
  for (const char c : Utf8) Found |= static_cast<unsigned char>((c == '\r') | (c == '\n'));
  return Found != 0;
}

// One text of a unit, where the reader finds it: UTF-8 where the document
// or the scanner's bytes hold it, or an element whose text is in several
// pieces (or none); none when the unit does not hold the element or the
// attribute. It is copied as plain bytes.
class TUnitText {
 public:
  TUnitText() = default;
  // Utf8 may be read past its end when ReadPast says so (see
  // rtl::AppendUtf8ReadPast); none when not Present.
  static TUnitText Utf8(bool Present, std::string_view Utf8, bool ReadPast, bool IsAttribute) {
    TUnitText Text;
    if (Present) Text.FKind = IsAttribute ? TKind::Utf8Attribute : TKind::Utf8Element;
    Text.FUtf8 = Utf8;
    Text.FReadPast = ReadPast;
    return Text;
  }
  static TUnitText Element(const xml::TXMLElementView& Elem) {
    if (!Elem) return {};
    if (const xml::TXMLText Only = Elem.OnlyText(); Only.Present) return Utf8(true, Only.Utf8, Only.ReadPast, false);
    TUnitText Text;
    Text.FKind = TKind::Element;
    Text.FElem = Elem;
    return Text;
  }
  static TUnitText Attribute(const xml::TXMLElementView& Elem, const xml::TXMLAtom& Name) {
    const xml::TXMLText Value = Elem.Attribute(Name);
    return Utf8(Value.Present, Value.Utf8, Value.ReadPast, true);
  }
  // Bytes are those the scanner read, which the text may lie in: one with
  // enough of them after it is converted reading past its end.
  static TUnitText Scanned(const xliff::TScannedText& Scanned, bool IsAttribute, std::string_view Bytes) {
    const std::less_equal<const char*> NotAfter;
    const bool ReadPast = NotAfter(Bytes.data(), Scanned.Utf8.data()) &&
                          NotAfter(Scanned.Utf8.data(), Bytes.data() + Bytes.size()) &&
                          static_cast<std::size_t>(Bytes.data() + Bytes.size() - Scanned.Utf8.data()) >=
                              Scanned.Utf8.size() + rtl::kUtf8ReadPast;
    return Utf8(Scanned.Present, Scanned.Utf8, ReadPast, IsAttribute);
  }

  explicit operator bool() const { return FKind != TKind::None; }
  // The text appended to Out: an element's with the line breaks the
  // system keeps (CR LF), an attribute's as it stands.
  void AppendTo(String& Out) const {
    switch (FKind) {
      case TKind::None:
        break;
      case TKind::Element: {
        // Through the view, not a handle: units are read on several
        // threads at once (see ReadBatch).
        const std::size_t Start = Out.size();
        if (FElem.AppendDirectText(Out))
          Out.replace(Start, String::npos, AdjustLineBreaks(StringView(Out).substr(Start)));
        break;
      }
      case TKind::Utf8Element:
      case TKind::Utf8Attribute: {
        const std::size_t Start = Out.size();
        bool HasBreak = false;
        if (FReadPast) {
          HasBreak = rtl::AppendUtf8ReadPast(Out, FUtf8);
        } else {
          AppendUtf8(Out, FUtf8);
          HasBreak = FKind == TKind::Utf8Element && HasLineBreak(FUtf8);
        }
        if (FKind == TKind::Utf8Element && HasBreak)
          Out.replace(Start, String::npos, AdjustLineBreaks(StringView(Out).substr(Start)));
        break;
      }
    }
  }
  String Value() const {
    String Text;
    AppendTo(Text);
    return Text;
  }
  // Whether the text is Text as it stands: false may also mean that telling
  // would take a conversion (an element's text in several pieces, one with
  // line breaks).
  bool Is(StringView Text) const {
    switch (FKind) {
      case TKind::None:
      case TKind::Element:
        return false;
      default:
        return rtl::Utf8Equals(FUtf8, Text);
    }
  }

 private:
  enum class TKind { None, Element, Utf8Element, Utf8Attribute };
  TKind FKind = TKind::None;
  xml::TXMLElementView FElem;
  std::string_view FUtf8;
  bool FReadPast = false;
};

// What the reader takes of a unit (or of an alt-trans), found in the
// document or by the scanner: the first source, target and note, the
// first field group and in it the first prop of each type.
struct TUnitFields {
  TUnitText ID;
  TUnitText ResName;
  TUnitText Source;
  TUnitText Target;
  TUnitText Note;
  bool HasFieldProps = false;
  TUnitText Created;
  TUnitText Status;
  struct TAltTrans {
    TUnitText Source;
    TUnitText Target;
    bool HasFieldProps = false;
    TUnitText TagName;
    TUnitText Modified;
  };
  // Kept from unit to unit with its memory.
  std::vector<TAltTrans> AltTrans;
};

// The last value read of a kind of prop (a time, a status) and the text it
// was read from: most units hold the same texts, whose value is then known
// already.
template <class T>
class TLastRead {
 public:
  // The value of the text of Prop (the empty text for none) as Convert
  // reads it; nothing, with SkipEmpty, for an empty text.
  template <class Convert>
  std::optional<T> Read(const TUnitText& Prop, Convert convert, bool SkipEmpty = false) {
    if (FKnown && Prop && !FText.empty() && Prop.Is(FText)) return FValue;
    String Text = Prop ? Prop.Value() : String();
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
    const std::uint32_t End = TUVOItemData::EndAt(FBlock.size());
    for (std::size_t k = FNext; k < TUVOItemData::Count; ++k) FEnds[k] = End;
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
  void StoreInto(TUVONotesItemBase& Fields) const { Fields.SetTexts(FBlock, FEnds); }

 private:
  String FBlock;
  TUVOItemData::TEnds FEnds{};
  TUVOItemData::TText FNext = TUVOItemData::ID;
};

// The history of an item of the library's classes while its unit is read:
// entry 0, and the entries moved out of it, the newest last. The item takes
// a copy at once when the unit is read, entry 0 in the block of its texts;
// the entries and texts here keep their memory from unit to unit, so that
// reading a history allocates only what the item keeps.
struct TUnitHistory {
  TUVOStringPair Latest;
  // The first OlderCount are this unit's.
  std::vector<TUVOStringPair> Older;
  std::size_t OlderCount = 0;
  // The source of the entry being read.
  String Source;
  bool Changed = false;
};

}  // namespace

// What reading the units of one document keeps from one unit to the next:
// the conversions of times and statuses from their stored text, and the
// lists every unit fills again, which keep their memory.
class TUnitsRead {
 public:
  TUnitTexts Texts;
  TUnitHistory History;
  TLastRead<TDateTime> ReadTime;
  TLastRead<TResStatus> ReadStatus;
  // The parts of the unit read from the document, those of the alt-trans
  // being read, and the props of a field group: views, which the texts of
  // the fields refer to.
  TUnitPartViews Parts;
  TUnitPartViews AltParts;
  xml::TXMLElementView Props[2];
  TUnitFields Fields;
  xliff::TUnitScanner Scanner;
  xliff::TScannedUnit Scanned;
  // The field groups of the units read by the scanner whose items have not
  // seen them yet (ReadCustomProp), each in an element of its own that
  // keeps white space where the unit kept it, and those items with their
  // places in the list.
  std::string Groups;
  std::vector<std::pair<Integer, ComPtr<IUVONotesItem>>> GroupItems;
};

namespace {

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
    FHistory.OlderCount = 0;
    FHistory.Changed = false;
  }

  // The next text of the item.
  void AddText(const TUnitText& Text) {
    Text.AppendTo(FTexts.Block());
    FTexts.EndText();
  }
  void RepeatText() { FTexts.RepeatText(); }
  // The resource name, after the identifier: the attribute's, else the
  // identifier. Mostly the two are the same, and the identifier is then not
  // copied again.
  void AddResName(const TUnitText& ResName) {
    FResNameIsID = FFields && ResName.Is(FTexts.Text(TUVOItemData::ID));
    if (FResNameIsID)
      FTexts.EndText();
    else
      AddText(ResName);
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
    const auto Newest = FHistory.Older.begin() + static_cast<std::ptrdiff_t>(FHistory.OlderCount);
    FFields->SetHistory(
        FHistory.Latest.FModified,
        TUVOOlderEntries(std::make_reverse_iterator(Newest), std::make_reverse_iterator(FHistory.Older.begin())));
  }

  // A new entry 0 with the text of Source, or without a source the source
  // entry 0 has now: the current texts move to the history first, unless
  // the history is a single entry without texts, which takes the new one.
  void NewPrev(const TUnitText& Source) {
    if (!FFields) {
      String SourceText = Source ? Source.Value() : FItem.GetPrevOrigText(0);
      if (!OnlyEmptyEntry()) FItem.MoveCurrentToHistory(u"");
      FItem.SetPrevOrigText(0, SourceText);
      return;
    }
    TUVOStringPair& Latest = FHistory.Latest;
    FHistory.Source.clear();
    if (Source)
      Source.AppendTo(FHistory.Source);
    else
      FHistory.Source = Latest.FOrigText;
    if (!OnlyEmptyEntry()) {
      // As MoveCurrentToHistory: an entry 0 with texts moves on, an empty
      // one is filled.
      if (!Latest.FOrigText.empty() || !Latest.FXlatText.empty()) {
        if (FHistory.OlderCount == FHistory.Older.size()) FHistory.Older.emplace_back();
        FHistory.Older[FHistory.OlderCount++] = Latest;
      }
      Latest.FXlatText = FTexts.Text(TUVOItemData::XlatText);
      Latest.FTagName.clear();
      // Dated as the items of this read are, which the file holds as made
      // at one instant.
      Latest.FModified = TUVOItemCreationTime::Now();
    }
    std::swap(Latest.FOrigText, FHistory.Source);
    FHistory.Changed = true;
  }
  void SetPrevXlatText(const TUnitText& Target) {
    if (!FFields) {
      FItem.SetPrevXlatText(0, Target.Value());
      return;
    }
    FHistory.Latest.FXlatText.clear();
    Target.AppendTo(FHistory.Latest.FXlatText);
  }
  // The text of Prop, or empty for none.
  void SetPrevTagName(const TUnitText& Prop) {
    if (!FFields) {
      FItem.SetPrevTagName(0, Prop.Value());
      return;
    }
    FHistory.Latest.FTagName.clear();
    Prop.AppendTo(FHistory.Latest.FTagName);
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
      return FHistory.OlderCount == 0 && FHistory.Latest.FOrigText.empty() && FHistory.Latest.FXlatText.empty();
    return FItem.GetPrevCount() == 1 && FItem.GetPrevOrigText(0).empty() && FItem.GetPrevXlatText(0).empty();
  }

  IUVONotesItem& FItem;
  TUVONotesItemBase* const FFields;
  TUnitTexts& FTexts;
  TUnitHistory& FHistory;
  bool FResNameIsID = false;
  bool FTextsAdded = false;
};

// The fields of Unit, as the document holds them, into Work.Fields.
void FieldsOf(const xml::TXMLElementView& Unit, TUnitsRead& Work) {
  TUnitFields& Fields = Work.Fields;
  Fields.ID = TUnitText::Attribute(Unit, kIdAtom);
  Fields.ResName = TUnitText::Attribute(Unit, kResNameAtom);
  TUnitPartViews& Parts = Work.Parts;
  UnitParts(Unit, Parts);
  Fields.Source = TUnitText::Element(Parts.Source);
  Fields.Target = TUnitText::Element(Parts.Target);
  Fields.Note = TUnitText::Element(Parts.Note);
  Fields.HasFieldProps = static_cast<bool>(Parts.FieldProps);
  const auto PropsOf = [&](const xml::TXMLElementView& Group, std::span<const xml::TXMLAtom> Types) {
    Group.FirstChildElements(kPropAtom, kPropTypeAtom, Types, Work.Props);
    return std::pair(TUnitText::Element(Work.Props[0]), TUnitText::Element(Work.Props[1]));
  };
  std::tie(Fields.Created, Fields.Status) = PropsOf(Parts.FieldProps, kUnitFieldProps);
  Fields.AltTrans.resize(Parts.AltTrans.size());
  for (std::size_t i = 0; i < Parts.AltTrans.size(); ++i) {
    TUnitPartViews& Alt = Work.AltParts;
    UnitParts(Parts.AltTrans[i], Alt);
    TUnitFields::TAltTrans& AltFields = Fields.AltTrans[i];
    AltFields.Source = TUnitText::Element(Alt.Source);
    AltFields.Target = TUnitText::Element(Alt.Target);
    AltFields.HasFieldProps = static_cast<bool>(Alt.FieldProps);
    std::tie(AltFields.TagName, AltFields.Modified) = PropsOf(Alt.FieldProps, kAltFieldProps);
  }
}

// The fields the scanner found reading Bytes, into Work.Fields.
void FieldsOf(const xliff::TScannedUnit& Unit, std::string_view Bytes, TUnitsRead& Work) {
  const auto Text = [&](const xliff::TScannedText& Scanned, bool IsAttribute = false) {
    return TUnitText::Scanned(Scanned, IsAttribute, Bytes);
  };
  TUnitFields& Fields = Work.Fields;
  Fields.ID = Text(Unit.ID, true);
  Fields.ResName = Text(Unit.ResName, true);
  Fields.Source = Text(Unit.Source);
  Fields.Target = Text(Unit.Target);
  Fields.Note = Text(Unit.Note);
  Fields.HasFieldProps = Unit.HasFieldProps;
  Fields.Created = Text(Unit.Created);
  Fields.Status = Text(Unit.Status);
  Fields.AltTrans.resize(Unit.AltTrans.size());
  for (std::size_t i = 0; i < Unit.AltTrans.size(); ++i) {
    const xliff::TScannedAltTrans& Alt = Unit.AltTrans[i];
    Fields.AltTrans[i] = {Text(Alt.Source), Text(Alt.Target), Alt.HasFieldProps, Text(Alt.TagName), Text(Alt.Modified)};
  }
}

// Item read from Work.Fields. On failure the item keeps what was read of
// its unit.
void ReadFields(IUVONotesItem& Item, TUnitsRead& Work) {
  const TUnitFields& Fields = Work.Fields;
  TItemInput Input(Item, Work.Texts, Work.History);
  try {
    Input.AddText(Fields.ID);
    Input.AddResName(Fields.ResName);
    if (!Fields.Source) throw Exception(sSourceTagMissing);
    Input.AddText(Fields.Source);
    if (Fields.Target)
      Input.AddText(Fields.Target);
    else
      Input.RepeatText();
    if (Fields.Note) Input.AddText(Fields.Note);
    Input.TextsAdded();
    if (Fields.HasFieldProps) {
      Item.SetCreated(*Work.ReadTime.Read(Fields.Created, UVOStrToFloat));
      Item.SetStatus(*Work.ReadStatus.Read(Fields.Status, StrToResStatus));
    }

    // From the last alt-trans to the first, each taking history entry 0, so
    // the history comes out in document order. A source left out is that of
    // the entry after it, which is entry 0 at this moment.
    for (auto Alt = Fields.AltTrans.rbegin(); Alt != Fields.AltTrans.rend(); ++Alt) {
      Input.NewPrev(Alt->Source);
      if (Alt->Target) Input.SetPrevXlatText(Alt->Target);
      if (Alt->HasFieldProps) {
        Input.SetPrevTagName(Alt->TagName);
        if (const auto Modified = Work.ReadTime.Read(Alt->Modified, UVOStrToFloat, true))
          Input.SetPrevModified(*Modified);
      }
    }
  } catch (...) {
    Input.TextsAdded();
    Input.Finish();
    throw;
  }
  Input.Finish();
}

// The document the field groups gathered are parsed in: each group in an
// element "g" of the root.
constexpr std::string_view kGroupsOpen = "<groups>";
constexpr std::string_view kGroupsClose = "</groups>";
inline const xml::TXMLAtom kGroupAtom{u"g"};
// Groups are handed over once this many bytes of them are gathered.
constexpr std::size_t kGroupsBatch = std::size_t(1) << 20;

}  // namespace

String ReadProp(const TXMLElement& Element, StringView Name, StringView Default) {
  const TXMLElement Prop = FindProp(Element, Name);
  return Prop ? GetTextFromNode(Prop) : String(Default);
}

namespace {

// The file elements of Doc, whose headers are read; none without a root.
std::vector<TXMLElement> FilesOf(const xml::TXMLDocument& Doc) {
  const TXMLElement Root = Doc.DocumentElement();
  return Root ? Root.ChildElements(kFile) : std::vector<TXMLElement>();
}

}  // namespace

xml::TXMLDocument TUVOCustomNotesFile::ParseWhole(TStream& Stream) const {
  const xml::TXMLDocument Doc = CreateNewDocument();
  if (!LoadFromStream(Doc, Stream)) {
    const xml::TXMLParseError& Error = Doc.ParseError();
    throw Exception(sNotesXMLError, {FFileName, Error.Line, Error.LinePos, Error.Reason});
  }
  return Doc;
}

void TUVOCustomNotesFile::LoadNewNotesHeader(TStream& Stream) {
  if (FItemsOnly && LoadNewNotesHeaderInPieces(Stream)) return;
  // The document in memory is replaced only by one whose header was read.
  const xml::TXMLDocument Doc = ParseWhole(Stream);
  // With several files the last one's header counts.
  const std::vector<TXMLElement> Files = FilesOf(Doc);
  if (Files.empty()) throw Exception(sHeaderMissing, {FFileName});
  TakeHeaderOf(Doc, Files, false);
}

void TUVOCustomNotesFile::TakeHeaderOf(const xml::TXMLDocument& Doc, const std::vector<TXMLElement>& Files,
                                       bool InPieces) {
  for (const TXMLElement& File : Files) ReadFileHeader(File);
  FDoc = Doc;
  FXLIFF = Doc.DocumentElement();
  FFormatted = false;
  FUnitsRead.reset();
  FBodyNotLoaded = true;
  FInPieces = InPieces;
}

bool TUVOCustomNotesFile::LoadNewNotesHeaderInPieces(TStream& Stream) {
  const Int64 Start = Stream.Position();
  // The body is only split here, not parsed: a reader that needs the header
  // alone (an update run over forms that did not change) reads no unit. A
  // unit that is not well-formed fails when the items are read; a file this
  // way cannot split is read whole, which says what is wrong with it.
  std::string Skeleton;
  const xml::TXMLDocument Doc = CreateNewDocument();
  const bool Split = xliff::ReadInPieces(Stream, &Skeleton, {});
  std::vector<TXMLElement> Files;
  if (Split) {
    xliff::TViewStream Text(Skeleton);
    if (LoadFromStream(Doc, Text)) Files = FilesOf(Doc);
  }
  if (Files.empty()) {
    Stream.SetPosition(Start);
    return false;
  }
  TakeHeaderOf(Doc, Files, true);
  return true;
}

void TUVOCustomNotesFile::ReadFileHeader(const TXMLElement& File) {
  FStats->SetOrigFileName(GetAttribute(File, kOriginal));
  const String SourceTag = GetAttribute(File, kSourceLanguage);
  LCID SourceLCID = 0;
  if (!TryLangTagToLCID(SourceTag, SourceLCID)) throw Exception(sSourceLanguageMissing, {SourceTag});
  const String TargetTag = GetAttribute(File, kTargetLanguage);
  LCID TargetLCID = 0;
  if (!TryLangTagToLCID(TargetTag, TargetLCID)) throw Exception(sTargetLanguageMissing, {TargetTag});
  FStats->SetOrigLCID(SourceLCID);
  FStats->SetXlatLCID(TargetLCID);

  const TXMLElement Header = FindChildElement(File, kHeader);
  const TXMLElement Group = Header ? FindPropGroup(Header, kHeaderProp) : TXMLElement();
  if (!Group) throw Exception(sHeaderMissing, {FFileName});
  // The first property of each type, found in one walk over the group; an
  // absent one reads as empty.
  TXMLElement Props[std::size(kHeaderProps)];
  Group.FirstChildElements(kPropAtom, kPropTypeAtom, kHeaderProps, Props);
  const auto Prop = [&](std::size_t Index) { return Props[Index] ? GetTextFromNode(Props[Index]) : String(); };
  FStats->SetVersion(Prop(0));
  FStats->SetSelfDateTime(UVOStrToFloat(Prop(1)));
  FStats->SetOrigDateTime(UVOStrToFloat(Prop(2)));
  FStats->SetXlatDateTime(UVOStrToFloat(Prop(3)));
  FStats->SetTranslated(StrToInt(Prop(4)));
  FStats->SetUnTranslated(StrToInt(Prop(5)));
}

void TUVOCustomNotesFile::LoadNewNotes(TStream& Stream) {
  // A header read in the old form left no document to read items from.
  if (!FXLIFF) throw Exception(sHeaderMissing, {FFileName});
  FReadCodePages = ItemCodePages();
  TUnitsRead Work;
  try {
    const auto ReadUnits = [&](const TXMLElement& Body) {
      // The units read before take their groups first.
      ReadFieldGroups(Work);
      ReadTransUnits({Body});
    };
    const auto ReadUnit = [&](std::string_view Bytes) { return ReadScannedUnit(Bytes, Work); };
    if (FInPieces) {
      // Split as at Open. A unit that does not parse fails here, with what
      // the whole document says is wrong, as it would have failed at Open
      // had the file been read whole; a file changed since so that it no
      // longer splits but parses says nothing more.
      const Int64 Start = Stream.Position();
      const bool Read = xliff::ReadInPieces(Stream, nullptr, ReadUnits, {}, ReadUnit);
      ReadFieldGroups(Work);
      if (!Read) {
        Stream.SetPosition(Start);
        ParseWhole(Stream);
        throw Exception(sNotesXMLError, {FFileName, 0, 0, u""});
      }
    } else {
      std::vector<TXMLElement> Bodies;
      for (const TXMLElement& File : FXLIFF.ChildElements(kFile))
        if (TXMLElement Body = FindChildElement(File, kBody)) Bodies.push_back(std::move(Body));
      ReadTransUnits(Bodies);
    }
  } catch (...) {
    // The units read before the one that failed take their groups; a group
    // that fails then is the first failure.
    std::exception_ptr Failure = std::current_exception();
    try {
      ReadFieldGroups(Work);
    } catch (...) {
      Failure = std::current_exception();
    }
    FReadCodePages.reset();
    // Each unit read, the one that failed too, is an item of the list.
    FUnitsRead.emplace();
    for (Integer i = 0, Count = FItems->GetCount(); i < Count; ++i) ++(*FUnitsRead)[FItems->GetI(i)->GetID()];
    std::rethrow_exception(Failure);
  }
  FReadCodePages.reset();
}

namespace {

// A unit read into its item, with its field group and what failed reading
// it (the item then keeps what was read); no item for an element that is
// not a unit, or one after a failure.
struct TUnitItem {
  ComPtr<IUVONotesItem> Item;
  xml::TXMLElementView FieldProps;
  std::exception_ptr Failure;
};

// Child elements of a body, next to each other, and the items of the units
// among them; the failure of the batch when it could not be read at all.
struct TUnitBatch {
  std::vector<xml::TXMLElementView> Elements;
  std::vector<TUnitItem> Read;
  std::exception_ptr Failure;
};

// An item the list holds, lent as a reference that is not counted.
class TLentItem {
 public:
  explicit TLentItem(IUVONotesItem* Item) : FItem(ComPtr<IUVONotesItem>::Attach(Item)) {}
  ~TLentItem() { FItem.Detach(); }
  TLentItem(const TLentItem&) = delete;
  TLentItem& operator=(const TLentItem&) = delete;
  const ComPtr<IUVONotesItem>& Get() const { return FItem; }

 private:
  ComPtr<IUVONotesItem> FItem;
};

// Elements are walked and read this many at a time: enough for a task of
// its own, few enough that the helpers start soon after the walk does and
// that the elements walked are still in the cache when read on its thread.
constexpr std::size_t kBatchElements = 1024;
// A unit's memory is asked for this many units before it is read.
constexpr std::size_t kPrefetchAhead = 2;

// The units of Batch read into items of File, dated Created. Stops at the
// first unit that fails. Touches nothing that another batch read at the
// same time does: views read the document without handles (whose count of
// holds is shared), the batch has its own lists and conversions, and makes
// its items through CreateNotesItem, which makes a new item and touches
// nothing else.
void ReadBatch(TUVOCustomNotesFile& File, TUnitBatch& Batch, TDateTime Created) {
  const TUVOItemCreationTime CreatedNow(Created);
  try {
    Batch.Read.resize(Batch.Elements.size());
    TUnitsRead Work;
    for (std::size_t i = 0; i < Batch.Elements.size(); ++i) {
      // The memory of a unit read after this one is asked for meanwhile.
      if (i + kPrefetchAhead < Batch.Elements.size()) Batch.Elements[i + kPrefetchAhead].Prefetch();
      const xml::TXMLElementView& Unit = Batch.Elements[i];
      if (!Unit.NameEquals(kTransUnitAtom)) continue;
      TUnitItem& Read = Batch.Read[i];
      try {
        Read.Item = File.CreateNotesItem();
        FieldsOf(Unit, Work);
        Read.FieldProps = Work.Parts.FieldProps;
        ReadFields(*Read.Item, Work);
      } catch (...) {
        Read.Failure = std::current_exception();
        return;
      }
    }
  } catch (...) {
    Batch.Failure = std::current_exception();
  }
}

}  // namespace

void TUVOCustomNotesFile::ReadTransUnits(const std::vector<TXMLElement>& Bodies) {
  // Walking a long list of units takes a step to a new place in memory for
  // each; on a large document, helper threads read the units found meanwhile,
  // a batch at a time, with a helper more for every so many units walked.
  // A small document is read on this thread alone, each batch as soon as
  // walked.
  const TDateTime Created = TUVOItemCreationTime::Now();
  const std::size_t Processors = rtl::UsableProcessors();
  std::deque<TUnitBatch> Batches;
  // Made after the batches, so that it finishes their tasks before they go.
  rtl::TWorkQueue Readers;
  const auto HandOver = [&] {
    if (Batches.empty()) return;
    Readers.Add([this, &Batch = Batches.back(), Created] { ReadBatch(*this, Batch, Created); });
  };
  std::size_t Walked = 0;
  for (const TXMLElement& Body : Bodies)
    for (xml::TXMLElementView Element = xml::TXMLElementView(Body).FirstChildElement(); Element;
         Element = Element.NextSiblingElement()) {
      if (Batches.empty() || Batches.back().Elements.size() == kBatchElements) {
        HandOver();
        Readers.AddHelpers(xliff::ReadingThreads(Walked, Processors) - 1);
        Batches.emplace_back().Elements.reserve(kBatchElements);
      }
      Batches.back().Elements.push_back(Element);
      ++Walked;
    }
  HandOver();
  Readers.Finish();
  // In document order, on this thread, as a reader of one unit after
  // another: the list takes each item, the one whose unit failed too, then
  // the derived class reads its field group, with the item whole so that
  // what it reads or changes stays; the first failure in the document ends
  // the reading.
  for (TUnitBatch& Batch : Batches) {
    if (Batch.Failure) std::rethrow_exception(Batch.Failure);
    for (TUnitItem& Read : Batch.Read) {
      // The list takes the batch's reference over, and the derived class
      // gets the item lent: an item made on another thread is not touched
      // here just to count references.
      IUVONotesItem* const Item = Read.Item.get();
      if (Item) FItems->Add(ComPtr<IInterface>(std::move(Read.Item)));
      if (Read.Failure) std::rethrow_exception(Read.Failure);
      if (Read.FieldProps) ReadCustomProp(Read.FieldProps.Element(), TLentItem(Item).Get());
    }
  }
}

std::size_t TUVOCustomNotesFile::ReadScannedUnit(std::string_view Bytes, TUnitsRead& Work) {
  xliff::TScannedUnit& Unit = Work.Scanned;
  std::size_t Length = 0;
  if (const auto Unread = Work.Scanner.ScanForReader(Bytes, Unit, Length)) return *Unread;
  if (!Unit.IsTransUnit) return Length;
  // Without a source the unit fails, as the document read says.
  if (!Unit.Source.Present) return 0;
  const ComPtr<IUVONotesItem> Item = CreateNotesItem();
  FItems->Add(ComPtr<IInterface>(Item));
  FieldsOf(Unit, Bytes, Work);
  ReadFields(*Item, Work);
  if (Unit.HasFieldProps) {
    // The group goes to the derived class later, in a document of groups:
    // parsed a batch at a time, they cost far less than a document each.
    if (Work.Groups.empty()) Work.Groups = kGroupsOpen;
    Work.Groups += Unit.FieldPropsKeepSpace ? "<g xml:space=\"preserve\">" : "<g>";
    Work.Groups += Unit.FieldProps;
    Work.Groups += "</g>";
    Work.GroupItems.emplace_back(FItems->GetCount() - 1, Item);
    if (Work.Groups.size() >= kGroupsBatch) ReadFieldGroups(Work);
  }
  return Length;
}

void TUVOCustomNotesFile::ReadFieldGroups(TUnitsRead& Work) {
  if (Work.GroupItems.empty()) return;
  Work.Groups += kGroupsClose;
  const xml::TXMLDocument Doc = CreateNewDocument();
  const bool Parsed = [&] {
    xliff::TViewStream Input(Work.Groups);
    return LoadFromStream(Doc, Input);
  }();
  Work.Groups.clear();
  const std::vector<std::pair<Integer, ComPtr<IUVONotesItem>>> Items = std::move(Work.GroupItems);
  Work.GroupItems.clear();
  // The scanner took only groups that parse.
  if (!Parsed) throw xml::EXMLDOMError(Doc.ParseError().Reason);
  std::size_t k = 0;
  try {
    for (TXMLElement Holder = Doc.DocumentElement().FirstChildElement(kGroupAtom); Holder && k < Items.size();
         Holder = Holder.NextSiblingElement(kGroupAtom), ++k)
      ReadCustomProp(Holder.FirstChildElement(kPropGroup), Items[k].second);
  } catch (...) {
    // Reading stops at the unit whose group failed: the units after it
    // are not read.
    FItems->SetCount(Items[k].first + 1);
    throw;
  }
}

}  // namespace uvobase
