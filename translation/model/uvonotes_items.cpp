/*
 * Gives translation items their old text record, their history handling and their construction,
 * and writes the statistics line. Two per-thread chains of scope objects decide how an item is
 * made: operator new asks one for memory, then the constructor asks the other for a date. Every
 * text lives in FData, which the methods reach through the base class accessors, with history
 * positions checked first. OldText and ParseOldText are a pair sharing the keys below, so a change
 * to one needs the same change in the other.
 */
#include "translation/model/uvonotes_items.h"

#include <typeinfo>
#include <vector>

#include "platform/rtl/sysutils.h"
#include "translation/model/uvoutils_files.h"

namespace uvobase {

namespace {

// Keys of the old text form's item record. Every value ends with the code
// unit 4; the keys after "ID:" are sought with it in front, so that "Orig:"
// never matches inside "PrevOrig:".
constexpr StringView kEndKey = u"\x04";
constexpr StringView kIDKey = u"ID:";
constexpr StringView kOrigKey =
    u"\x04"
    u"Orig:";
constexpr StringView kStatusKey =
    u"\x04"
    u"Status:";
// In two pieces because a hex escape takes every hex digit after it: written as one, \x04C would
// be the single code unit 0x4C and the C of the key would be lost.
constexpr StringView kCurrKey =
    u"\x04"
    u"Curr:";
constexpr StringView kPrevOrigKey =
    u"\x04"
    u"PrevOrig:";
constexpr StringView kPrevCurrKey =
    u"\x04"
    u"PrevCurr:";
constexpr StringView kCreatedKey =
    u"\x04"
    u"Created:";
constexpr StringView kModifiedKey =
    u"\x04"
    u"Modified:";
constexpr StringView kCommentKey =
    u"\x04"
    u"Comment:";

// Adds no end mark: the next key brings the code unit 4 that closes this value, and OldText closes
// the last one itself.
String Field(StringView Key, StringView Value) {
  String S(Key);
  S += Value;
  return S;
}

String OldValue(const String& Text, StringView Key) {
  return GetOldNotesValue(Text, String(Key));
}

}  // namespace

TResStatus StrToResStatus(const String& S) {
  Integer Value = 0;
  // The range is tested before the cast, so "7" passes while "8" and "x" raise with the text in
  // the message.
  if (!TryStrToInt(S, Value) || Value < rsUnTranslated || Value > rsEgged) throw EConvertError(sInvalidStatus, {S});
  return static_cast<TResStatus>(Value);
}

namespace {
thread_local TUVOItemCreationTime* CurrentCreationTime = nullptr;
}  // namespace

TUVOItemCreationTime::TUVOItemCreationTime() : TUVOItemCreationTime(NowUTC()) {}

// Puts this object in front of the thread's chain, FOuter keeping the one before. They must be
// destroyed on the same thread in reverse order, as local variables are, or the chain would point
// at a dead object.
TUVOItemCreationTime::TUVOItemCreationTime(TDateTime Time) : FTime(Time), FOuter(CurrentCreationTime) {
  CurrentCreationTime = this;
}

TUVOItemCreationTime::~TUVOItemCreationTime() {
  CurrentCreationTime = FOuter;
}

TDateTime TUVOItemCreationTime::Now() {
  return CurrentCreationTime ? CurrentCreationTime->FTime : NowUTC();
}

namespace {
thread_local TUVOItemMemory* CurrentItemMemory = nullptr;
}  // namespace

TUVOItemMemory::TUVOItemMemory(TUVOSharedBlocks& Blocks) : FBlocks(Blocks), FOuter(CurrentItemMemory) {
  CurrentItemMemory = this;
}

TUVOItemMemory::~TUVOItemMemory() {
  CurrentItemMemory = FOuter;
}

// Memory from either branch goes back through TUVOSharedBlocks::Release in operator delete, which
// is not told where it came from.
void* TUVOItemMemory::Take(std::size_t Size) {
  return CurrentItemMemory ? CurrentItemMemory->FBlocks.Take(Size) : TUVOSharedBlocks::TakeAlone(Size);
}

TUVONotesItemBase* TUVONotesItemBase::Of(IUVONotesItem& Item) {
  // Most items are plain ones, known by their type alone at far less cost
  // than a cast across the class hierarchy.
  if (typeid(Item) == typeid(TUVONotesItem)) return static_cast<TUVONotesItem*>(&Item);
  return dynamic_cast<TUVONotesItemBase*>(&Item);
}

TUVONotesItemBase::TUVONotesItemBase(Integer OrigCodePage, Integer XlatCodePage)
    : FXlatCP(static_cast<std::uint16_t>(XlatCodePage)),
      FOrigCP(static_cast<std::uint16_t>(OrigCodePage)),
      FCreated(TUVOItemCreationTime::Now()) {
  // The texts, those of entry 0 too, are all empty.
  FData.AssignHistory(FCreated, {});
}

std::size_t TUVONotesItemBase::CheckedPrevIndex(Integer Index) const {
  // A negative index must be caught before the cast, which would turn -1 into a huge position.
  if (Index < 0 || Index >= PrevCount()) throw EListError(u"List index out of bounds (%d)", {Index});
  return static_cast<std::size_t>(Index);
}

void TUVONotesItemBase::InsertPrev(StringView OrigText, StringView XlatText, StringView TagName, TDateTime Modified) {
  FData.InsertPrev(OrigText, XlatText, TagName, Modified);
}

void TUVONotesItemBase::MoveToHistory(const String& TagName) {
  const TUVOPrevEntry Latest = Prev(0);
  // Only the two texts count, so an entry holding just a tag name is filled too. On a new item the
  // first call fills entry 0 and the count stays 1; once that entry holds text, the next call
  // makes it 2.
  if (!Latest.OrigText.empty() || !Latest.XlatText.empty()) {
    InsertPrev(OrigText(), XlatText(), TagName, NowUTC());
    return;
  }
  // The empty entry 0 takes the texts.
  SetPrev(0, TUVOItemData::PrevOrigText, OrigText());
  SetPrev(0, TUVOItemData::PrevXlatText, XlatText());
  SetPrev(0, TUVOItemData::PrevTagName, TagName);
  SetPrevModified(0, NowUTC());
}

void TUVONotesItemBase::AssignFrom(IUVONotesItem& Source) {
  // Everything is read before anything is written, so that an item assigned
  // to itself keeps its history.
  const String ID = Source.GetID();
  const String OrigText = Source.GetOrigText();
  const String XlatText = Source.GetXlatText();
  const TDateTime Created = Source.GetCreated();
  // For an item never changed GetModified gives the creation date, so the copy stores that date
  // rather than 0.
  const TDateTime Modified = Source.GetModified();
  const TResStatus Status = Source.GetStatus();
  const String Comment = Source.GetComment();
  std::vector<TUVOStringPair> History(static_cast<std::size_t>(Source.GetPrevCount()));
  for (Integer i = 0; i < static_cast<Integer>(History.size()); ++i) {
    History[static_cast<std::size_t>(i)].ReadFrom(Source, i);
  }

  // A resource name tied to the identifier by SetResNameToID is first turned into a copy of the
  // old identifier, so it survives this change.
  SetID(ID);
  SetOrigText(OrigText);
  SetXlatText(XlatText);
  FCreated = Created;
  FModified = Modified;
  FStatus = Status;
  SetComment(Comment);
  FData.AssignHistory(std::move(History));
}

String TUVONotesItemBase::OldText(Integer OrigCodePage, Integer XlatCodePage, bool WithXlat) {
  FOrigCP = static_cast<std::uint16_t>(OrigCodePage);
  FXlatCP = static_cast<std::uint16_t>(XlatCodePage);
  // An item whose history was emptied stores empty earlier texts.
  const bool HasPrev = PrevCount() > 0;
  String Text = Field(kIDKey, ID());
  Text += Field(kOrigKey, StrToUVO(String(OrigText())));
  Text += Field(kStatusKey, IntToStr(static_cast<Integer>(FStatus)));
  if (WithXlat) Text += Field(kCurrKey, StrToUVO(String(XlatText())));
  Text += Field(kPrevOrigKey, HasPrev ? StrToUVO(String(Prev(0).OrigText)) : String());
  Text += Field(kPrevCurrKey, HasPrev ? StrToUVO(String(Prev(0).XlatText)) : String());
  Text += Field(kCreatedKey, UVOFloatToStr(FCreated));
  // The raw field, not GetModified, so that 0 still marks an item never changed.
  Text += Field(kModifiedKey, UVOFloatToStr(FModified));
  // Written as held, unlike the texts passed through StrToUVO: a line break here spreads the
  // record over several lines, which LoadOldNotes joins again.
  Text += Field(kCommentKey, Comment());
  Text += kEndKey;
  return Text;
}

void TUVONotesItemBase::ParseOldText(const String& Text) {
  SetID(OldValue(Text, kIDKey));
  // Must follow SetID, which would otherwise turn the tie into a copy of the previous identifier.
  SetResNameToID();
  FCreated = UVOStrToFloat(OldValue(Text, kCreatedKey));
  SetOrigText(UVOToStr(OldValue(Text, kOrigKey)));
  SetXlatText(UVOToStr(OldValue(Text, kCurrKey)));
  FModified = UVOStrToFloat(OldValue(Text, kModifiedKey));
  SetPrev(0, TUVOItemData::PrevOrigText, UVOToStr(OldValue(Text, kPrevOrigKey)));
  SetPrev(0, TUVOItemData::PrevXlatText, UVOToStr(OldValue(Text, kPrevCurrKey)));
  FStatus = StrToResStatus(OldValue(Text, kStatusKey));
  SetComment(OldValue(Text, kCommentKey));
}

ComPtr<IUVONotesItem> TUVONotesItems::GetI(Integer Index) {
  return Get(Index).As<IUVONotesItem>();
}

void TUVONotesItems::PutI(Integer Index, const ComPtr<IUVONotesItem>& Item) {
  Put(Index, Item);
}

TFileStats TUVONotesStats::GetFileStats() {
  // Filled by position: the order must match the fields of TFileStats.
  return {FVersion,      FSelfDateTime, FOrigDateTime, FXlatDateTime, FTranslated,
          FUnTranslated, FOrigLCID,     FXlatLCID,     FOrigFileName};
}

void TUVONotesStats::SetFileStats(const TFileStats& Value) {
  FVersion = Value.Version;
  FSelfDateTime = Value.SelfDateTime;
  FOrigDateTime = Value.OrigDateTime;
  FXlatDateTime = Value.XlatDateTime;
  FTranslated = Value.Translated;
  FUnTranslated = Value.UnTranslated;
  FOrigLCID = Value.OrigLCID;
  FXlatLCID = Value.XlatLCID;
  FOrigFileName = Value.OrigFileName;
}

AnsiString TUVONotesStats::GetText() {
  // SetText reads these fields back by their position between blanks: marker 0, version 1, dates 2
  // to 4, counts 5 and 6, locales 7 and 8, file name 9.
  String Text = u"UVO: " + FVersion;
  for (const TDateTime Time : {FSelfDateTime, FOrigDateTime, FXlatDateTime}) Text += u' ' + UVOFloatToStr(Time);
  for (const Integer Count : {FTranslated, FUnTranslated}) Text += u' ' + IntToStr(Count);
  for (const Cardinal Locale : {FOrigLCID, FXlatLCID}) Text += u' ' + LCIDToStr(Locale);
  // The blank after the closing quote keeps the comment end, which GetOldHeaderString appends, out
  // of the file name's field.
  Text += u" \"" + FOrigFileName + u"\" ";
  return WideStringToStringCP(0, Text);
}

}  // namespace uvobase
