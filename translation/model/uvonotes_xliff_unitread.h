// Reading one unit of an XLIFF translation file into its item: the unit's
// fields where the document or the scanner finds them, and what reading the
// units of a document keeps from one unit to the next.
#pragma once

#include <array>
#include <cstddef>
#include <deque>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/xml/xmldom.h"
#include "platform/xml/xmlview.h"
#include "translation/model/uvointf.h"
#include "translation/model/uvonotes_items.h"
#include "translation/model/uvonotes_xliff.h"
#include "translation/model/uvonotes_sharedblocks.h"
#include "translation/model/uvonotes_xliff_scan.h"

namespace uvobase {

namespace xliff {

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
  // The text of Elem, or the attribute Name of Elem, set in place: a text
  // made aside and copied in is read back whole right after its members
  // were written one by one, which the processor cannot forward and waits
  // for, at every field of every unit.
  void SetElement(const xml::TXMLElementView& Elem) {
    const xml::TXMLText Only = Elem.OnlyText();
    FKind = Only.Present() ? TKind::Utf8Element : Elem ? TKind::Element : TKind::None;
    FElem = Only.Present() ? xml::TXMLElementView() : Elem;
    FUtf8 = Only.Utf8();
    FReadPast = Only.ReadPast();
  }
  void SetAttribute(const xml::TXMLElementView& Elem, const xml::TXMLAtom& Name) {
    const xml::TXMLText Value = Elem.Attribute(Name);
    FKind = Value.Present() ? TKind::Utf8Attribute : TKind::None;
    FElem = {};
    FUtf8 = Value.Utf8();
    FReadPast = Value.ReadPast();
  }
  // Bytes are those the scanner read, which the text may lie in: one with
  // enough of them after it is converted reading past its end.
  static TUnitText Scanned(const TScannedText& Scanned, bool IsAttribute, std::string_view Bytes);

  explicit operator bool() const { return FKind != TKind::None; }
  // The text as UTF-8 with XML's line breaks (LF), empty for none: where
  // the document or the scanner holds it, or an element's text in several
  // pieces joined in a new string at the end of Joined.
  std::string_view Bytes(std::deque<std::string>& Joined) const;
  // The text appended to Out: an element's with the line breaks the
  // system keeps (CR LF), an attribute's as it stands.
  void AppendTo(String& Out) const;
  String Value() const {
    String Text;
    AppendTo(Text);
    return Text;
  }
  // The text as the UTF-8 the document holds it in, where it lies in one
  // piece; empty for none or an element's text in several pieces.
  std::string_view WholeBytes() const { return FKind == TKind::None ? std::string_view() : FUtf8; }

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
  // The alt-trans of the unit.
  std::span<const TAltTrans> AltTrans() const { return {FAltTrans.data(), FAltTransCount}; }
  // The alt-trans made Count, each to be set: those made for an earlier
  // unit are kept with their memory, which costs less than making them
  // again for every unit.
  std::span<TAltTrans> SetAltTransCount(std::size_t Count) {
    if (FAltTrans.size() < Count) FAltTrans.resize(Count);
    FAltTransCount = Count;
    return {FAltTrans.data(), Count};
  }

 private:
  std::vector<TAltTrans> FAltTrans;
  std::size_t FAltTransCount = 0;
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
    const std::string_view Bytes = Prop.WholeBytes();
    if (FKnown && !Bytes.empty() && Bytes == FBytes) return FValue;
    const String Text = Prop ? Prop.Value() : String();
    if (SkipEmpty && Text.empty()) return std::nullopt;
    FValue = convert(Text);
    FBytes = Bytes;
    FKnown = true;
    return FValue;
  }

 private:
  bool FKnown = false;
  // The text read last where it lay in one piece, else empty.
  std::string FBytes;
  T FValue{};
};

// The texts of a unit read into an item through its interface, gathered
// back to back in the order of TUVOItemData::TText; the block keeps its
// memory from unit to unit.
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
    FEnds[FNext] = TUVOItemData::EndAt(FBlock.size());
    FNext = static_cast<TUVOItemData::TText>(FNext + 1);
  }
  // The next text is the one added last again.
  void RepeatText() {
    const std::size_t Begin = FNext < 2 ? 0 : FEnds[FNext - 2];
    FBlock.append(FBlock, Begin, FEnds[FNext - 1] - Begin);
    EndText();
  }
  // Whether text Which was added.
  bool Added(TUVOItemData::TText Which) const { return Which < FNext; }
  StringView Text(TUVOItemData::TText Which) const {
    const std::size_t Begin = Which == 0 ? 0 : FEnds[Which - 1];
    return StringView(FBlock).substr(Begin, FEnds[Which] - Begin);
  }

 private:
  String FBlock;
  TUVOItemData::TEnds FEnds{};
  TUVOItemData::TText FNext = TUVOItemData::ID;
};

// What reading a unit into an item of the library's classes keeps from unit
// to unit with its memory. The item takes its texts and its history as
// UTF-8, converted when first read.
struct TUtf8Unit {
  // The texts handed to the item: each is set for every unit, and making
  // the list for every unit again would only clear it.
  TUVOItemData::TUtf8Texts Texts;
  // The texts of elements in several pieces, joined.
  std::deque<std::string> Joined;
  // The entries moved out of entry 0.
  std::vector<TUVOUtf8Entry> Older;
  // Where the items take the room of their UTF-8: blocks large enough that
  // asking for one costs next to nothing per item, small enough that an
  // item whose texts are never read keeps little else alive.
  TUVOSharedBlocks Blocks{16 * 1024};
};

}  // namespace xliff

// What reading the units of one document keeps from one unit to the next:
// the conversions of times and statuses from their stored text, and the
// lists every unit fills again, which keep their memory.
class TUnitsRead {
 public:
  // Where the items made take their memory (see TUVOItemMemory): blocks
  // of a few dozen items, so that an item left keeps little else alive.
  TUVOSharedBlocks ItemBlocks{4 * 1024};
  xliff::TUnitTexts Texts;
  xliff::TUtf8Unit Utf8;
  xliff::TLastRead<TDateTime> ReadTime;
  xliff::TLastRead<TResStatus> ReadStatus;
  // The parts of the unit read from the document, those of the alt-trans
  // being read, and the props of a field group: views, which the texts of
  // the fields refer to.
  xliff::TUnitPartViews Parts;
  xliff::TUnitPartViews AltParts;
  xml::TXMLElementView Props[2];
  xliff::TUnitFields Fields;
  xliff::TUnitScanner Scanner;
  xliff::TScannedUnit Scanned;
  // The field groups of the units read by the scanner whose items have not
  // seen them yet (ReadCustomProp), each in an element of its own that
  // keeps white space where the unit kept it, and those items with their
  // places in the list.
  std::string Groups;
  std::vector<std::pair<Integer, ComPtr<IUVONotesItem>>> GroupItems;
};

namespace xliff {

// The fields of Unit, as the document holds them, into Work.Fields.
void FieldsOf(const xml::TXMLElementView& Unit, TUnitsRead& Work);
// The fields the scanner found reading Bytes, into Work.Fields.
void FieldsOf(const TScannedUnit& Unit, std::string_view Bytes, TUnitsRead& Work);
// Item read from Work.Fields. On failure the item keeps what was read of
// its unit.
void ReadFields(IUVONotesItem& Item, TUnitsRead& Work);

}  // namespace xliff

}  // namespace uvobase
