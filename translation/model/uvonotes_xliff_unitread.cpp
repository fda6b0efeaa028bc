#include "translation/model/uvonotes_xliff_unitread.h"

#include <functional>
#include <iterator>
#include <span>
#include <tuple>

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

}  // namespace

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
  Fields.AltTrans.resize(Unit.AltTrans.size());
  for (std::size_t i = 0; i < Unit.AltTrans.size(); ++i) {
    const TScannedAltTrans& Alt = Unit.AltTrans[i];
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

}  // namespace uvobase::xliff
