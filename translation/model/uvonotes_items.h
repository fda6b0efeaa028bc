// Translation items, the item list and the statistics header of a
// translation file. They are reference-counted and handed around through the
// interfaces of uvointf.h only.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <type_traits>
#include <utility>

#include "platform/rtl/clock.h"
#include "platform/rtl/interfaces.h"
#include "platform/rtl/intflist.h"
#include "translation/model/uvointf.h"
#include "translation/model/uvointlutils.h"
#include "translation/model/uvonotes_itemdata.h"
#include "translation/model/uvonotes_sharedblocks.h"

namespace uvobase {

// A stored status that is not one of the eight ordinals.
inline const String sInvalidStatus = u"'%s'不是有效的状态值";

// A status stored as its ordinal, 0 to 7; raises EConvertError (sInvalidStatus)
// for anything else.
TResStatus StrToResStatus(const String& S);

// While one of these lives, the translation items made on its thread are
// dated with the time it read from the clock when it was made, instead of
// each reading the clock itself: a reader makes the items of a file at what
// counts as one instant, at one clock reading for them all.
class TUVOItemCreationTime {
 public:
  TUVOItemCreationTime();
  // The items made on this thread dated Time: a reader making the items of
  // one file on several threads gives each of them the instant of the read.
  explicit TUVOItemCreationTime(TDateTime Time);
  ~TUVOItemCreationTime();
  TUVOItemCreationTime(const TUVOItemCreationTime&) = delete;
  TUVOItemCreationTime& operator=(const TUVOItemCreationTime&) = delete;

  // The creation time of an item made now: that of the latest of these
  // living on this thread, else the current time (UTC).
  static TDateTime Now();

 private:
  const TDateTime FTime;
  TUVOItemCreationTime* const FOuter;
};

// While one of these lives, the translation items made on its thread take
// their memory from Blocks: a reader making the items of a file asks the
// system for a block per so many items, not for one per item. An item made
// without one takes a block of its own.
class TUVOItemMemory {
 public:
  explicit TUVOItemMemory(TUVOSharedBlocks& Blocks);
  ~TUVOItemMemory();
  TUVOItemMemory(const TUVOItemMemory&) = delete;
  TUVOItemMemory& operator=(const TUVOItemMemory&) = delete;

  // Memory for an item of Size bytes, from the blocks of the latest of
  // these living on this thread.
  static void* Take(std::size_t Size);

 private:
  TUVOSharedBlocks& FBlocks;
  TUVOItemMemory* const FOuter;
};

// The fields of a translation item and what the item does with them, apart
// from the interface that TUVONotesItemImpl adds on top.
//
// The readers and writers of the stored forms handle every text of a file,
// so they reach the fields of these items directly rather than through the
// interface, which copies each text it takes or gives. The accessors below
// read and set exactly the fields that the interface's accessors of those
// fields do, which is why TUVONotesItemImpl makes those final.
class TUVONotesItemBase : public TInterfacedObject {
 public:
  // The item behind Item when it is one of these, else null.
  static TUVONotesItemBase* Of(IUVONotesItem& Item);

  // Items of every class take their memory as TUVOItemMemory says.
  static void* operator new(std::size_t Size) { return TUVOItemMemory::Take(Size); }
  static void operator delete(void* Item) { TUVOSharedBlocks::Release(Item); }

  StringView ID() const { return FData.Get(TUVOItemData::ID); }
  StringView ResName() const {
    const StringView Name = FData.Get(TUVOItemData::ResName);
    return Name.empty() ? ID() : Name;
  }
  StringView OrigText() const { return FData.Get(TUVOItemData::OrigText); }
  StringView XlatText() const { return FData.Get(TUVOItemData::XlatText); }
  StringView Comment() const { return FData.Get(TUVOItemData::Comment); }
  Integer PrevCount() const { return FData.PrevCount(); }
  // See TUVOItemData::OnlyEmptyEntry.
  std::optional<TDateTime> OnlyEmptyEntry() const { return FData.OnlyEmptyEntry(); }
  // S is not a view of the item's own texts.
  void SetID(StringView S) {
    KeepResName();
    FData.Set(TUVOItemData::ID, S);
  }
  void SetResName(StringView S) {
    FData.Set(TUVOItemData::ResName, S);
    FResNameIsID = false;
  }
  // Sets the resource name to the identifier as it is now, which it stays
  // when the identifier changes later, without keeping a copy of it while
  // the identifier does not change.
  void SetResNameToID() {
    FData.Set(TUVOItemData::ResName, {});
    FResNameIsID = true;
  }
  void SetOrigText(StringView S) { FData.Set(TUVOItemData::OrigText, S); }
  void SetXlatText(StringView S) { FData.Set(TUVOItemData::XlatText, S); }
  void SetComment(StringView S) { FData.Set(TUVOItemData::Comment, S); }
  // Replaces every text at once, those of history entry 0 too, which the
  // item must have (see TUVOItemData::Assign): one block of memory for them
  // all, where setting them one by one may take several.
  void SetTexts(StringView Block, const TUVOItemData::TEnds& Ends) {
    FData.Assign(Block, Ends);
    FResNameIsID = false;
  }
  // The same with the texts as UTF-8 in room from Blocks, converted when
  // first read (see TUVOItemData::AssignUtf8); with ResNameIsID, the
  // resource name, empty in Texts, as SetResNameToID sets it.
  void SetTextsUtf8(const TUVOItemData::TUtf8Texts& Texts, bool ResNameIsID, TUVOSharedBlocks& Blocks) {
    FData.AssignUtf8(Texts, Blocks);
    FResNameIsID = ResNameIsID;
  }
  // Entry 0 of SetTexts dated Modified, and Older after it, replace the
  // history.
  void SetHistory(TDateTime Modified, TUVOOlderEntries&& Older) { FData.AssignHistory(Modified, std::move(Older)); }
  // The same with the history too, entry 0 among Texts and dated
  // Modified, Older after it as UTF-8, converted with the texts (see
  // TUVOItemData::AssignUtf8).
  void SetTextsUtf8(const TUVOItemData::TUtf8Texts& Texts, bool ResNameIsID, TDateTime Modified,
                    std::span<const TUVOUtf8Entry> Older, TUVOSharedBlocks& Blocks) {
    FData.AssignUtf8(Texts, Modified, Older, Blocks);
    FResNameIsID = ResNameIsID;
  }
  // History entry Index, or one of its texts, set; raises EListError for an
  // index out of range.
  TUVOPrevEntry Prev(Integer Index) const { return FData.Prev(CheckedPrevIndex(Index)); }
  void SetPrev(Integer Index, TUVOItemData::TText Which, StringView S) {
    FData.SetPrev(CheckedPrevIndex(Index), Which, S);
  }
  void SetPrevModified(Integer Index, TDateTime Modified) { FData.SetPrevModified(CheckedPrevIndex(Index), Modified); }

 protected:
  // Dated TUVOItemCreationTime::Now() and holding one empty history entry
  // of the same date.
  TUVONotesItemBase(Integer OrigCodePage, Integer XlatCodePage);

  // A new entry 0 dated Modified.
  void InsertPrev(StringView OrigText, StringView XlatText, StringView TagName, TDateTime Modified);
  // Raises EListError for an index out of range.
  void DeletePrev(Integer Index) { FData.DeletePrev(CheckedPrevIndex(Index)); }
  void MoveToHistory(const String& TagName);
  // Before the identifier changes: a resource name set to it by
  // SetResNameToID becomes a copy of it.
  void KeepResName() {
    if (!FResNameIsID) return;
    FData.Set(TUVOItemData::ResName, ID());
    FResNameIsID = false;
  }
  void AssignFrom(IUVONotesItem& Source);
  // The item record of the old text form.
  String OldText(Integer OrigCodePage, Integer XlatCodePage, bool WithXlat);
  void ParseOldText(const String& Text);

  // Index as a position in the history; raises EListError for one out of
  // range.
  std::size_t CheckedPrevIndex(Integer Index) const;

  // A large file holds hundreds of thousands of items: the small fields sit
  // in the room the object's header and FData leave unused at their ends,
  // which takes an item into a smaller block of memory.
  TResStatus FStatus = rsUnTranslated;
  // The resource name is empty for the identifier the item holds now, which
  // it stays (see SetResNameToID).
  bool FResNameIsID = false;
  // The texts and the history. An empty resource name means the same as the
  // identifier.
  [[no_unique_address]] TUVOItemData FData;
  // The code pages of 8-bit conversions of the translation and the source
  // (0 is the ANSI code page); code page identifiers have 16 bits.
  std::uint16_t FXlatCP = 0;
  std::uint16_t FOrigCP = 0;
  TDateTime FCreated = 0;
  // 0 until the item is changed.
  TDateTime FModified = 0;
};

// A translation item implementing I, IUVONotesItem or an interface derived
// from it. GetText, SetText and Assign are the operations a derived item
// class overrides to add its own fields to the old text form and to copying;
// an item with the form interface, say, derives from
// TUVONotesItemImpl<IUVOFormNotesItem> and adds that interface's methods.
// No setter changes the modification date or the history by itself.
template <class I = IUVONotesItem>
class TUVONotesItemImpl : public TImplements<TUVONotesItemBase, I> {
  static_assert(std::is_base_of_v<IUVONotesItem, I>, "I must derive from IUVONotesItem");
  using Base = TImplements<TUVONotesItemBase, I>;

 public:
  TUVONotesItemImpl(Integer OrigCodePage, Integer XlatCodePage) : Base(OrigCodePage, XlatCodePage) {}

  // Keeps the two code pages for later 8-bit conversions; "Curr:" only with
  // WithXlat.
  String GetText(Integer OrigCodePage, Integer XlatCodePage, bool WithXlat) override {
    return this->OldText(OrigCodePage, XlatCodePage, WithXlat);
  }
  // The code pages are not used.
  void SetText(Integer, Integer, const String& Text) override { this->ParseOldText(Text); }
  // A new entry 0 dated now.
  void AddPrev(const String& OrigText, const String& XlatText, const String& TagName) override {
    this->InsertPrev(OrigText, XlatText, TagName, NowUTC());
  }
  void DelPrev(Integer Index) override { this->DeletePrev(Index); }
  // Fills an empty entry 0 with the current texts, else adds a new entry 0.
  void MoveCurrentToHistory(const String& TagName) final { this->MoveToHistory(TagName); }
  // Everything but the resource name; the history with its dates.
  void Assign(const ComPtr<IUVONotesItem>& Source) override {
    if (!Source) throw EInvalidPointer(u"Invalid pointer operation");
    this->AssignFrom(*Source);
  }
  String GetID() final { return String(this->ID()); }
  String GetResName() final { return String(this->ResName()); }
  TDateTime GetCreated() override { return this->FCreated; }
  String GetOrigText() final { return String(this->OrigText()); }
  AnsiString GetOrigTextCP() override {
    return WideStringToStringCP(static_cast<Cardinal>(this->FOrigCP), GetOrigText());
  }
  String GetXlatText() final { return String(this->XlatText()); }
  AnsiString GetXlatTextCP() override {
    return WideStringToStringCP(static_cast<Cardinal>(this->FXlatCP), GetXlatText());
  }
  String GetXlatEscapedText() override { return WideStringToEscapedText(GetXlatText()); }
  // The creation time while the item was never changed.
  TDateTime GetModified() override { return this->FModified == 0 ? this->FCreated : this->FModified; }
  Integer GetPrevCount() final { return this->PrevCount(); }
  String GetPrevOrigText(Integer Index) final { return String(this->Prev(Index).OrigText); }
  String GetPrevXlatText(Integer Index) final { return String(this->Prev(Index).XlatText); }
  String GetPrevTagName(Integer Index) final { return String(this->Prev(Index).TagName); }
  TDateTime GetPrevModified(Integer Index) final { return this->Prev(Index).Modified; }
  TResStatus GetStatus() override { return this->FStatus; }
  String GetComment() final { return String(this->Comment()); }
  void SetID(const String& S) final { TUVONotesItemBase::SetID(S); }
  void SetResName(const String& S) final { TUVONotesItemBase::SetResName(S); }
  void SetCreated(TDateTime DT) override { this->FCreated = DT; }
  void SetOrigText(const String& S) final { TUVONotesItemBase::SetOrigText(S); }
  void SetOrigTextCP(const AnsiString& S) override {
    TUVONotesItemBase::SetOrigText(StringToWideStringCP(static_cast<Cardinal>(this->FOrigCP), S));
  }
  void SetXlatText(const String& S) final { TUVONotesItemBase::SetXlatText(S); }
  void SetXlatTextCP(const AnsiString& S) override {
    TUVONotesItemBase::SetXlatText(StringToWideStringCP(static_cast<Cardinal>(this->FXlatCP), S));
  }
  void SetXlatEscapedText(const String& S) override { TUVONotesItemBase::SetXlatText(EscapedTextToWideString(S)); }
  void SetModified(TDateTime DT) override { this->FModified = DT; }
  void SetPrevOrigText(Integer Index, const String& S) final { this->SetPrev(Index, TUVOItemData::PrevOrigText, S); }
  void SetPrevXlatText(Integer Index, const String& S) final { this->SetPrev(Index, TUVOItemData::PrevXlatText, S); }
  void SetPrevTagName(Integer Index, const String& S) final { this->SetPrev(Index, TUVOItemData::PrevTagName, S); }
  void SetPrevModified(Integer Index, TDateTime DT) final { TUVONotesItemBase::SetPrevModified(Index, DT); }
  void SetStatus(TResStatus Status) override { this->FStatus = Status; }
  void SetComment(const String& S) final { TUVONotesItemBase::SetComment(S); }
};

// The plain translation item.
using TUVONotesItem = TUVONotesItemImpl<IUVONotesItem>;
static_assert(alignof(TUVONotesItem) <= TUVOSharedBlocks::kAlign);

// The items of a translation file; the list keeps its items alive.
class TUVONotesItems : public TInterfaceListImpl<IUVONotesItems> {
 public:
  // Raises EIntfCastError for an entry that is not a translation item and
  // EListError for an index out of range.
  ComPtr<IUVONotesItem> GetI(Integer Index) override;
  void PutI(Integer Index, const ComPtr<IUVONotesItem>& Item) override;
};

// The statistics header of a translation file: a new object holds empty
// texts and zeros. The accessors only read and store their field.
class TUVONotesStats : public TInterfaced<IUVONotesStats> {
 public:
  TFileStats GetFileStats() override;
  void SetFileStats(const TFileStats& Value) override;
  // The statistics line of the old text form, in the ANSI code page.
  AnsiString GetText() override;
  // Reads a statistics line, or the start of a file holding one: blank-
  // separated fields after the marker, the file name in double quotes.
  // Raises EStringListError for fewer than ten fields and EConvertError for
  // a malformed number; the fields read before keep their new values.
  void SetText(const AnsiString& Value) override;
  String GetVersion() override { return FVersion; }
  TDateTime GetSelfDateTime() override { return FSelfDateTime; }
  TDateTime GetOrigDateTime() override { return FOrigDateTime; }
  TDateTime GetXlatDateTime() override { return FXlatDateTime; }
  Integer GetTranslated() override { return FTranslated; }
  Integer GetUnTranslated() override { return FUnTranslated; }
  Cardinal GetOrigLCID() override { return FOrigLCID; }
  Cardinal GetXlatLCID() override { return FXlatLCID; }
  String GetOrigFileName() override { return FOrigFileName; }
  void SetVersion(const String& Value) override { FVersion = Value; }
  void SetSelfDateTime(TDateTime Value) override { FSelfDateTime = Value; }
  void SetOrigDateTime(TDateTime Value) override { FOrigDateTime = Value; }
  void SetXlatDateTime(TDateTime Value) override { FXlatDateTime = Value; }
  void SetTranslated(Integer Value) override { FTranslated = Value; }
  void SetUnTranslated(Integer Value) override { FUnTranslated = Value; }
  void SetOrigLCID(Cardinal Value) override { FOrigLCID = Value; }
  void SetXlatLCID(Cardinal Value) override { FXlatLCID = Value; }
  void SetOrigFileName(const String& Value) override { FOrigFileName = Value; }

 protected:
  // The version of the translation file format.
  String FVersion;
  // When the translation file was last saved, when the source file and the
  // translated output were made.
  TDateTime FSelfDateTime = 0;
  TDateTime FOrigDateTime = 0;
  TDateTime FXlatDateTime = 0;
  Integer FTranslated = 0;
  Integer FUnTranslated = 0;
  Cardinal FOrigLCID = 0;
  Cardinal FXlatLCID = 0;
  String FOrigFileName;
};

}  // namespace uvobase
