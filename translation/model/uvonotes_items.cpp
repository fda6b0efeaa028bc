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
constexpr StringView kEnd = u"\x04";
constexpr StringView kID = u"ID:";
constexpr StringView kOrig =
    u"\x04"
    u"Orig:";
constexpr StringView kStatus =
    u"\x04"
    u"Status:";
constexpr StringView kCurr =
    u"\x04"
    u"Curr:";
constexpr StringView kPrevOrig =
    u"\x04"
    u"PrevOrig:";
constexpr StringView kPrevCurr =
    u"\x04"
    u"PrevCurr:";
constexpr StringView kCreated =
    u"\x04"
    u"Created:";
constexpr StringView kModified =
    u"\x04"
    u"Modified:";
constexpr StringView kComment =
    u"\x04"
    u"Comment:";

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
  if (!TryStrToInt(S, Value) || Value < rsUnTranslated || Value > rsEgged) throw EConvertError(sInvalidStatus, {S});
  return static_cast<TResStatus>(Value);
}

namespace {
thread_local TUVOItemCreationTime* CurrentCreationTime = nullptr;
}  // namespace

TUVOItemCreationTime::TUVOItemCreationTime() : FTime(NowUTC()), FOuter(CurrentCreationTime) {
  CurrentCreationTime = this;
}

TUVOItemCreationTime::~TUVOItemCreationTime() {
  CurrentCreationTime = FOuter;
}

TDateTime TUVOItemCreationTime::Now() {
  return CurrentCreationTime ? CurrentCreationTime->FTime : NowUTC();
}

TUVONotesItemBase* TUVONotesItemBase::Of(IUVONotesItem& Item) {
  // Most items are plain ones, known by their type alone at far less cost
  // than a cast across the class hierarchy.
  if (typeid(Item) == typeid(TUVONotesItem)) return static_cast<TUVONotesItem*>(&Item);
  return dynamic_cast<TUVONotesItemBase*>(&Item);
}

TUVONotesItemBase::TUVONotesItemBase(Integer OrigCodePage, Integer XlatCodePage)
    : FCreated(TUVOItemCreationTime::Now()), FXlatCP(XlatCodePage), FOrigCP(OrigCodePage) {
  // The texts, those of entry 0 too, are all empty.
  FData.AssignHistory(FCreated, {});
}

std::size_t TUVONotesItemBase::CheckedPrevIndex(Integer Index) const {
  if (Index < 0 || Index >= PrevCount()) throw EListError(u"List index out of bounds (%d)", {Index});
  return static_cast<std::size_t>(Index);
}

void TUVONotesItemBase::InsertPrev(StringView OrigText, StringView XlatText, StringView TagName, TDateTime Modified) {
  FData.InsertPrev(OrigText, XlatText, TagName, Modified);
}

void TUVONotesItemBase::MoveToHistory(const String& TagName) {
  const TUVOPrevEntry Latest = Prev(0);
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
  const TDateTime Modified = Source.GetModified();
  const TResStatus Status = Source.GetStatus();
  const String Comment = Source.GetComment();
  std::vector<TUVOStringPair> History(static_cast<std::size_t>(Source.GetPrevCount()));
  for (Integer i = 0; i < static_cast<Integer>(History.size()); ++i) {
    History[static_cast<std::size_t>(i)].ReadFrom(Source, i);
  }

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
  FOrigCP = OrigCodePage;
  FXlatCP = XlatCodePage;
  // An item whose history was emptied stores empty earlier texts.
  const bool HasPrev = PrevCount() > 0;
  String Text = Field(kID, ID());
  Text += Field(kOrig, StrToUVO(String(OrigText())));
  Text += Field(kStatus, IntToStr(static_cast<Integer>(FStatus)));
  if (WithXlat) Text += Field(kCurr, StrToUVO(String(XlatText())));
  Text += Field(kPrevOrig, HasPrev ? StrToUVO(String(Prev(0).OrigText)) : String());
  Text += Field(kPrevCurr, HasPrev ? StrToUVO(String(Prev(0).XlatText)) : String());
  Text += Field(kCreated, UVOFloatToStr(FCreated));
  Text += Field(kModified, UVOFloatToStr(FModified));
  Text += Field(kComment, Comment());
  Text += kEnd;
  return Text;
}

void TUVONotesItemBase::ParseOldText(const String& Text) {
  SetID(OldValue(Text, kID));
  SetResNameToID();
  FCreated = UVOStrToFloat(OldValue(Text, kCreated));
  SetOrigText(UVOToStr(OldValue(Text, kOrig)));
  SetXlatText(UVOToStr(OldValue(Text, kCurr)));
  FModified = UVOStrToFloat(OldValue(Text, kModified));
  SetPrev(0, TUVOItemData::PrevOrigText, UVOToStr(OldValue(Text, kPrevOrig)));
  SetPrev(0, TUVOItemData::PrevXlatText, UVOToStr(OldValue(Text, kPrevCurr)));
  FStatus = StrToResStatus(OldValue(Text, kStatus));
  SetComment(OldValue(Text, kComment));
}

ComPtr<IUVONotesItem> TUVONotesItems::GetI(Integer Index) {
  return Get(Index).As<IUVONotesItem>();
}

void TUVONotesItems::PutI(Integer Index, const ComPtr<IUVONotesItem>& Item) {
  Put(Index, Item);
}

TFileStats TUVONotesStats::GetFileStats() {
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
  String Text = u"UVO: " + FVersion;
  for (const TDateTime Time : {FSelfDateTime, FOrigDateTime, FXlatDateTime}) Text += u' ' + UVOFloatToStr(Time);
  for (const Integer Count : {FTranslated, FUnTranslated}) Text += u' ' + IntToStr(Count);
  for (const Cardinal Locale : {FOrigLCID, FXlatLCID}) Text += u' ' + LCIDToStr(Locale);
  Text += u" \"" + FOrigFileName + u"\" ";
  return WideStringToStringCP(0, Text);
}

}  // namespace uvobase
