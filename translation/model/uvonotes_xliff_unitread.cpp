#include "translation/model/uvonotes_xliff_unitread.h"

#include <algorithm>
#include <functional>
#include <iterator>
#include <optional>
#include <span>

#include "platform/rtl/sysutils.h"
#include "platform/rtl/utf8.h"
#include "translation/model/uvointlutils.h"
#include "translation/model/uvonotes_file.h"
#include "translation/model/uvoutils_files.h"
#include "translation/model/uvoxmlutils.h"

namespace uvobase::xliff {

namespace {

// Whether Utf8 holds a line feed or a carriage return: looked at whole, in a
// loop that compiles to vector instructions.
bool HasLineBreak(std::string_view Utf8) {
  unsigned char Found = 0;
  for (const char c : Utf8) Found |= static_cast<unsigned char>((c == '\r') | (c == '\n'));
  return Found != 0;
}

}  // namespace

TUnitText TUnitText::Scanned(const TScannedText& Scanned, bool IsAttribute, std::string_view Bytes) {
  const std::less_equal<const char*> NotAfter;
  const bool ReadPast = NotAfter(Bytes.data(), Scanned.Utf8.data()) &&
                        NotAfter(Scanned.Utf8.data(), Bytes.data() + Bytes.size()) &&
                        static_cast<std::size_t>(Bytes.data() + Bytes.size() - Scanned.Utf8.data()) >=
                            Scanned.Utf8.size() + rtl::kUtf8ReadPast;
  return Utf8(Scanned.Present, Scanned.Utf8, ReadPast, IsAttribute);
}

void TUnitText::AppendTo(String& Out) const {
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

std::string_view TUnitText::Bytes(std::deque<std::string>& Joined) const {
  switch (FKind) {
    case TKind::None:
      return {};
    case TKind::Element:
      FElem.AppendDirectUtf8(Joined.emplace_back());
      return Joined.back();
    default:
      return FUtf8;
  }
}

namespace {

// An item other than one of the library's classes as made, read through its
// interface: its texts gathered first and then set all at once, then its
// history. "Prev" is history entry 0.
class TItemInput {
 public:
  TItemInput(IUVONotesItem& Item, TUnitTexts& Texts) : FItem(Item), FTexts(Texts) { FTexts.Clear(); }

  // The next text of the item.
  void AddText(const TUnitText& Text) {
    Text.AppendTo(FTexts.Block());
    FTexts.EndText();
  }
  void RepeatText() { FTexts.RepeatText(); }
  // The texts are added: the item takes them now, since its history is
  // made of them; the texts not added stay as they are. Once only.
  void TextsAdded() {
    if (std::exchange(FTextsAdded, true)) return;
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

  // A new entry 0 with the text of Source, or without a source the source
  // entry 0 has now: the current texts move to the history first, unless
  // the history is a single entry without texts, which takes the new one.
  void NewPrev(const TUnitText& Source) {
    String SourceText = Source ? Source.Value() : FItem.GetPrevOrigText(0);
    if (!OnlyEmptyEntry()) FItem.MoveCurrentToHistory(u"");
    FItem.SetPrevOrigText(0, SourceText);
  }
  void SetPrevXlatText(const TUnitText& Target) { FItem.SetPrevXlatText(0, Target.Value()); }
  // The text of Prop, or empty for none.
  void SetPrevTagName(const TUnitText& Prop) { FItem.SetPrevTagName(0, Prop.Value()); }
  void SetPrevModified(TDateTime Modified) { FItem.SetPrevModified(0, Modified); }

 private:
  // Whether the history is a single entry without texts.
  bool OnlyEmptyEntry() const {
    return FItem.GetPrevCount() == 1 && FItem.GetPrevOrigText(0).empty() && FItem.GetPrevXlatText(0).empty();
  }

  IUVONotesItem& FItem;
  TUnitTexts& FTexts;
  bool FTextsAdded = false;
};

// An item of the library's classes as made, read as TItemInput reads an
// item, with the same texts and history where a field fails: it takes its
// texts at the end, all at once and as the UTF-8 the unit holds them in,
// entry 0 of its history among them, and its history.
class TUtf8ItemInput {
 public:
  // Modified is the date of the item's history entry.
  TUtf8ItemInput(TUVONotesItemBase& Fields, TDateTime Modified, TUtf8Unit& Unit) : FFields(Fields), FUnit(Unit) {
    FUnit.Joined.clear();
    FUnit.Older.clear();
    FLatest.Modified = Modified;
  }

  // The text of Text, for the calls below.
  std::string_view Bytes(const TUnitText& Text) { return Text.Bytes(FUnit.Joined); }
  void AddText(std::string_view Text) { FUnit.Texts[FNext++] = Text; }
  // The resource name, after the identifier: the attribute's, else the
  // identifier. Mostly the two are the same, and the identifier is then not
  // kept twice.
  void AddResName(const TUnitText& ResName, std::string_view ID) {
    const std::string_view Name = Bytes(ResName);
    FResNameIsID = ResName && Name == ID;
    AddText(FResNameIsID ? std::string_view() : Name);
  }

  // The translation, which the texts added next follow.
  void AddXlatText(std::string_view Xlat) {
    FXlat = Xlat;
    AddText(Xlat);
  }

  // As TItemInput::NewPrev, on entry 0 and the entries moved out of it.
  void NewPrev(const TUnitText& Source) {
    const std::string_view SourceText = Source ? Bytes(Source) : FLatest.OrigText;
    if (!OnlyEmptyEntry()) {
      // As MoveCurrentToHistory: an entry 0 with texts moves on, an empty
      // one is filled.
      if (!FLatest.OrigText.empty() || !FLatest.XlatText.empty()) FUnit.Older.push_back(FLatest);
      FLatest.XlatText = FXlat;
      FLatest.TagName = {};
      // Dated as the items of this read are, which the file holds as made
      // at one instant.
      FLatest.Modified = TUVOItemCreationTime::Now();
    }
    FLatest.OrigText = SourceText;
    FChanged = true;
  }
  void SetPrevXlatText(const TUnitText& Target) { FLatest.XlatText = Bytes(Target); }
  // The text of Prop, or empty for none.
  void SetPrevTagName(const TUnitText& Prop) { FLatest.TagName = Bytes(Prop); }
  void SetPrevModified(TDateTime Modified) { FLatest.Modified = Modified; }

  // The unit is read, or its reading failed: the item takes the texts
  // added, the others empty, and its history.
  void Finish() {
    TUVOItemData::TUtf8Texts& Texts = FUnit.Texts;
    std::fill(Texts.begin() + static_cast<std::ptrdiff_t>(FNext), Texts.begin() + TUVOItemData::PrevOrigText,
              std::string_view());
    Texts[TUVOItemData::PrevOrigText] = FLatest.OrigText;
    Texts[TUVOItemData::PrevXlatText] = FLatest.XlatText;
    Texts[TUVOItemData::PrevTagName] = FLatest.TagName;
    if (!FChanged) return FFields.SetTextsUtf8(Texts, FResNameIsID, FUnit.Blocks);
    // The newest first, in the room of the texts.
    std::reverse(FUnit.Older.begin(), FUnit.Older.end());
    FFields.SetTextsUtf8(Texts, FResNameIsID, FLatest.Modified, FUnit.Older, FUnit.Blocks);
  }

 private:
  // Whether the history is a single entry without texts.
  bool OnlyEmptyEntry() const {
    return FUnit.Older.empty() && FLatest.OrigText.empty() && FLatest.XlatText.empty();
  }

  TUVONotesItemBase& FFields;
  TUtf8Unit& FUnit;
  // The texts of FUnit before FNext are added; the others are set empty at
  // the end, not cleared first only to be set.
  std::size_t FNext = TUVOItemData::ID;
  std::string_view FXlat;
  TUVOUtf8Entry FLatest;
  bool FResNameIsID = false;
  bool FChanged = false;
};

}  // namespace

// The fields of Unit, as the document holds them, into Work.Fields.
void FieldsOf(const xml::TXMLElementView& Unit, TUnitsRead& Work) {
  TUnitFields& Fields = Work.Fields;
  Fields.ID.SetAttribute(Unit, kIdAtom);
  Fields.ResName.SetAttribute(Unit, kResNameAtom);
  TUnitPartViews& Parts = Work.Parts;
  UnitParts(Unit, Parts);
  Fields.Source.SetElement(Parts.Source);
  Fields.Target.SetElement(Parts.Target);
  Fields.Note.SetElement(Parts.Note);
  Fields.HasFieldProps = static_cast<bool>(Parts.FieldProps);
  const auto PropsOf = [&](const xml::TXMLElementView& Group, std::span<const xml::TXMLAtom> Types, TUnitText& First,
                           TUnitText& Second) {
    Group.FirstChildElements(kPropAtom, kPropTypeAtom, Types, Work.Props);
    First.SetElement(Work.Props[0]);
    Second.SetElement(Work.Props[1]);
  };
  PropsOf(Parts.FieldProps, kUnitFieldProps, Fields.Created, Fields.Status);
  const std::span<TUnitFields::TAltTrans> AltTrans = Fields.SetAltTransCount(Parts.AltTrans.size());
  for (std::size_t K = 0; K < AltTrans.size(); ++K) {
    TUnitPartViews& Alt = Work.AltParts;
    UnitParts(Parts.AltTrans[K], Alt);
    TUnitFields::TAltTrans& AltFields = AltTrans[K];
    AltFields.Source.SetElement(Alt.Source);
    AltFields.Target.SetElement(Alt.Target);
    AltFields.HasFieldProps = static_cast<bool>(Alt.FieldProps);
    PropsOf(Alt.FieldProps, kAltFieldProps, AltFields.TagName, AltFields.Modified);
  }
}

// The fields the scanner found reading Bytes, into Work.Fields.
void FieldsOf(const TScannedUnit& Unit, std::string_view Bytes, TUnitsRead& Work) {
  const auto Text = [&](const TScannedText& Scanned, bool IsAttribute = false) {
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
  const std::span<TUnitFields::TAltTrans> AltTrans = Fields.SetAltTransCount(Unit.AltTrans.size());
  for (std::size_t K = 0; K < AltTrans.size(); ++K) {
    const TScannedAltTrans& Alt = Unit.AltTrans[K];
    AltTrans[K] = {Text(Alt.Source), Text(Alt.Target), Alt.HasFieldProps, Text(Alt.TagName), Text(Alt.Modified)};
  }
}

namespace {

// The field groups of Fields read into Item through Input, after its texts:
// the unit's, and from the last alt-trans to the first, each taking history
// entry 0, so the history comes out in document order. A source left out is
// that of the entry after it, which is entry 0 at this moment.
template <class TInput>
void ReadGroups(IUVONotesItem& Item, TUnitsRead& Work, TInput& Input) {
  const TUnitFields& Fields = Work.Fields;
  if (Fields.HasFieldProps) {
    Item.SetCreated(*Work.ReadTime.Read(Fields.Created, UVOStrToFloat));
    Item.SetStatus(*Work.ReadStatus.Read(Fields.Status, StrToResStatus));
  }
  for (auto Alt = Fields.AltTrans().rbegin(); Alt != Fields.AltTrans().rend(); ++Alt) {
    Input.NewPrev(Alt->Source);
    if (Alt->Target) Input.SetPrevXlatText(Alt->Target);
    if (Alt->HasFieldProps) {
      Input.SetPrevTagName(Alt->TagName);
      if (const auto Modified = Work.ReadTime.Read(Alt->Modified, UVOStrToFloat, true))
        Input.SetPrevModified(*Modified);
    }
  }
}

// Modified is the date of the item's history entry.
void ReadNewItem(IUVONotesItem& Item, TUVONotesItemBase& Fields, TDateTime Modified, TUnitsRead& Work) {
  const TUnitFields& Unit = Work.Fields;
  TUtf8ItemInput Input(Fields, Modified, Work.Utf8);
  try {
    const std::string_view ID = Input.Bytes(Unit.ID);
    Input.AddText(ID);
    Input.AddResName(Unit.ResName, ID);
    if (!Unit.Source) throw Exception(sSourceTagMissing);
    const std::string_view Source = Input.Bytes(Unit.Source);
    Input.AddText(Source);
    Input.AddXlatText(Unit.Target ? Input.Bytes(Unit.Target) : Source);
    if (Unit.Note) Input.AddText(Input.Bytes(Unit.Note));
    ReadGroups(Item, Work, Input);
  } catch (...) {
    Input.Finish();
    throw;
  }
  Input.Finish();
}

void ReadOtherItem(IUVONotesItem& Item, TUnitsRead& Work) {
  const TUnitFields& Fields = Work.Fields;
  TItemInput Input(Item, Work.Texts);
  try {
    Input.AddText(Fields.ID);
    Input.AddText(Fields.ResName);
    if (!Fields.Source) throw Exception(sSourceTagMissing);
    Input.AddText(Fields.Source);
    if (Fields.Target)
      Input.AddText(Fields.Target);
    else
      Input.RepeatText();
    if (Fields.Note) Input.AddText(Fields.Note);
    Input.TextsAdded();
    ReadGroups(Item, Work, Input);
  } catch (...) {
    Input.TextsAdded();
    throw;
  }
}

}  // namespace

// Item read from Work.Fields. On failure the item keeps what was read of
// its unit.
void ReadFields(IUVONotesItem& Item, TUnitsRead& Work) {
  // An item of the library's classes as made has one empty history entry.
  if (TUVONotesItemBase* const Fields = TUVONotesItemBase::Of(Item))
    if (const std::optional<TDateTime> Modified = Fields->OnlyEmptyEntry())
      return ReadNewItem(Item, *Fields, *Modified, Work);
  ReadOtherItem(Item, Work);
}

}  // namespace uvobase::xliff
