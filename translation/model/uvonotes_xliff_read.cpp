// Reading the XLIFF form of translation files: the header at Open, the
// items from the document in memory on first use.
#include <algorithm>
#include <optional>
#include <utility>

#include "platform/rtl/sysutils.h"
#include "translation/model/uvointlutils.h"
#include "translation/model/uvonotes_file.h"
#include "translation/model/uvonotes_xliff.h"
#include "translation/model/uvonotes_xliff_pieces.h"
#include "translation/model/uvoutils_files.h"
#include "translation/model/uvoxmlutils.h"

namespace uvobase {

using namespace xliff;
using xml::TXMLElement;
using xml::TXMLNode;

namespace {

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

// What reading the units of one document keeps from one unit to the next:
// the conversions of times and statuses from their stored text, and the
// lists every unit fills again, which keep their memory.
class TUnitsRead {
 public:
  TUnitTexts Texts;
  TUnitHistory History;
  TLastRead<TDateTime> ReadTime;
  TLastRead<TResStatus> ReadStatus;
  TUnitParts Parts;
  TUnitParts AltParts;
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
    FHistory.Older.clear();
    FHistory.Changed = false;
  }

  // The next text of the item: the attribute Name of Elem, or the text of
  // Elem itself.
  void AddAttribute(const TXMLElement& Elem, const xml::TXMLAtom& Name) {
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
    FResNameIsID = FFields && Unit.AttributeEquals(kResNameAtom, FTexts.Text(TUVOItemData::ID));
    if (FResNameIsID)
      FTexts.EndText();
    else
      AddAttribute(Unit, kResNameAtom);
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
    TMemoryStream Text;
    Text.Write(Skeleton.data(), static_cast<Integer>(Skeleton.size()));
    Text.SetPosition(0);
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

void TUVOCustomNotesFile::LoadNewNotes(TStream& Stream) {
  // A header read in the old form left no document to read items from.
  if (!FXLIFF) throw Exception(sHeaderMissing, {FFileName});
  FReadCodePages = ItemCodePages();
  try {
    TUnitsRead Work;
    const auto ReadUnits = [&](const TXMLElement& Body) {
      for (TXMLElement Unit = Body.FirstChildElement(kTransUnitAtom); Unit;
           Unit = Unit.NextSiblingElement(kTransUnitAtom))
        ReadTransUnit(Unit, Work);
    };
    if (FInPieces) {
      // Split as at Open. A unit that does not parse fails here, with what
      // the whole document says is wrong, as it would have failed at Open
      // had the file been read whole; a file changed since so that it no
      // longer splits but parses says nothing more.
      const Int64 Start = Stream.Position();
      if (!xliff::ReadInPieces(Stream, nullptr, ReadUnits)) {
        Stream.SetPosition(Start);
        ParseWhole(Stream);
        throw Exception(sNotesXMLError, {FFileName, 0, 0, u""});
      }
    } else {
      for (const TXMLElement& File : FXLIFF.ChildElements(kFile))
        if (const TXMLElement Body = FindChildElement(File, kBody)) ReadUnits(Body);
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

void TUVOCustomNotesFile::ReadTransUnit(const TXMLElement& Unit, TUnitsRead& Work) {
  const ComPtr<IUVONotesItem> Item = CreateNotesItem();
  FItems->Add(ComPtr<IInterface>(Item));
  TItemInput Input(*Item, Work.Texts, Work.History);
  try {
    Input.AddAttribute(Unit, kIdAtom);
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
      Parts.FieldProps.FirstChildElements(kPropAtom, kPropTypeAtom, kUnitFieldProps, Props);
      Item->SetCreated(*Work.ReadTime.Read(Props[0], UVOStrToFloat));
      Item->SetStatus(*Work.ReadStatus.Read(Props[1], StrToResStatus));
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
        AltParts.FieldProps.FirstChildElements(kPropAtom, kPropTypeAtom, kAltFieldProps, Props);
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
  // With the item whole, texts and history in place, so that what a derived
  // class reads or changes of them stays.
  if (Work.Parts.FieldProps) ReadCustomProp(Work.Parts.FieldProps, Item);
}

}  // namespace uvobase
