// The translation repository: records that live as translation units of a
// TMX document, and per language an index of all records sorted by their
// text in that language.
//
// Lifetime. Records and indexes are handed out by reference and counted
// on their own: the repository's indexes hold one reference to every record,
// and whoever else took a record or an index (a grid, a service) holds one
// more. When a record leaves the repository (deleted, emptied, replaced by a
// load) the repository detaches it: the record forgets its unit and its
// repository, reads as empty and ignores writes, and it is freed when the
// last holder lets go. An index dropped with its language is detached the
// same way and reads as empty. The language list lives inside the repository
// and shares its reference count.
//
// Order. Each index compares the sort keys of the texts (made by the
// locale's collator, platform/rtl/collation.h), computed once per record and
// language and replaced when the text changes. Among equal texts the record
// whose text in that language changed last stands first: a new record, or a
// record given a new text, goes before the equal texts it joins, while a
// new language's index keeps the record order of the first language. Each
// record carries per index a change stamp that says so, so that every
// record has one exact place in every index, found by a binary search.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/rtl/collation.h"
#include "platform/rtl/streams.h"
#include "platform/xml/xmldom.h"
#include "translation/model/uvonewrepositoryengine_blocks.h"
#include "translation/model/uvonewrepositoryengine_intf.h"

namespace uvobase {

class TUVORepository;
class TUVORepositoryIndex;

// The element and attribute names of the TMX document.
namespace tmx {
inline const String kHeader = u"header";
inline const String kBody = u"body";
inline const String kTU = u"tu";
inline const String kTUV = u"tuv";
inline const String kSeg = u"seg";
inline const String kNote = u"note";
inline const String kLang = u"xml:lang";
inline const String kTUID = u"tuid";
}  // namespace tmx

// New repositories build their document indented, and writing re-indents a
// document that was read. Off at start-up; the repository window's settings
// switch it.
extern bool UVORepositoryFormattedXML;

// The most languages a file may bring; a file with more is not read. Every
// index holds every record, so what a file costs grows with its records
// times its languages, and a small file of many tags would take hours and
// gigabytes. Tags the locale table does not know are taken too, so the
// table does not bound the count; the limit lies above the number of
// locales the system knows, so that no file of real languages is refused.
inline constexpr Integer UVORepositoryMaxLanguages = 512;

// Where a record stands in one index: the sort key of its text and the stamp
// of its last change there; among equal keys the larger stamp stands first.
struct TUVORepositoryPlace {
  std::string Key;
  UInt64 Stamp = 0;
};

class TUVORepositoryRecord : public TImplements<TInterfacedObject, IUVORepositoryRecord> {
 public:
  TUVORepositoryRecord(TUVORepository* Owner, xml::TXMLElement Unit, UInt64 Order);

  // The text of the first variant tagged exactly Lang, line breaks as CR LF;
  // a record without a unit gets a new empty one.
  String Get(const String& Lang) override;
  String GetComment(const String& Lang) override;
  String GetContext() override;
  void Put(const String& Lang, const String& Value) override;
  // Stored only where the record has a variant in Lang.
  void SetComment(const String& Lang, const String& Value) override;
  void SetContext(const String& Value) override;

 private:
  friend class TUVORepository;
  friend class TUVORepositoryIndex;

  // Get without giving the record a unit.
  String Text(StringView Lang) const;
  xml::TXMLElement FindTUV(StringView Lang) const;
  // Forgets the unit, the repository and the places.
  void Detach();

  xml::TXMLElement FTU;
  TUVORepository* FOwner;
  // The change stamp the record is created with, its stamp in the indexes
  // that take it in as it is made.
  UInt64 FOrder;
  // The record's place in each index, by the index's slot.
  std::vector<TUVORepositoryPlace> FKeys;
};

class TUVORepositoryIndex : public TImplements<TInterfacedObject, IUVORepositoryIndex> {
 public:
  // Sorts in the locale of the tag Lang; Slot is where records keep their
  // keys for it.
  TUVORepositoryIndex(TUVORepository* Owner, const String& Lang, Integer Slot);

  Integer Count() const { return FRecords.Count(); }

  Integer GetCount() override;
  ComPtr<IUVORepositoryRecord> GetR(Integer Index) override;
  Integer IndexOf(const ComPtr<IUVORepositoryRecord>& Rec) override;
  void Changing(Integer OldPos, Integer NewPos) override;
  // Positions outside the index do nothing.
  void Move(Integer OldPos, Integer NewPos) override;

 private:
  friend class TUVORepository;

  // An entry: the record and the first bytes of its key read as a number,
  // which decide most comparisons without reaching the record.
  struct TEntry {
    UInt64 Prefix;
    ComPtr<TUVORepositoryRecord> Rec;
  };
  // The first ordering bytes of Key as a number.
  static UInt64 PrefixOf(std::string_view Key);

  TUVORepositoryRecord* Item(Integer Pos) const { return FRecords[Pos].Rec.get(); }
  const TUVORepositoryPlace& PlaceOf(const TUVORepositoryRecord& Rec) const {
    return Rec.FKeys[static_cast<std::size_t>(FSlot)];
  }
  const std::string& KeyOf(const TUVORepositoryRecord& Rec) const { return PlaceOf(Rec).Key; }
  void SetPlace(TUVORepositoryRecord& Rec, TUVORepositoryPlace Place) const;
  // The key of a text as Get returns it; every line break counts as one LF.
  std::string TextKey(StringView Text) const;
  // The first position whose key is not less than Key.
  Integer LowerBound(const std::string& Key) const;
  // Where a record at Place stands, or would stand.
  Integer PositionOf(const TUVORepositoryPlace& Place) const;
  bool Find(const TUVORepositoryRecord& Rec, Integer& Pos) const;
  // Inserts Rec, whose place is set, there.
  void Add(TUVORepositoryRecord* Rec);
  void Remove(const TUVORepositoryRecord& Rec);
  // Fills the empty index with Records sorted by their texts in the index's
  // language, TextOf(i) being the text of Records[i], held by the caller
  // until Build returns; StampOf(i) is the change stamp of Records[i] in the
  // index, which orders equal texts.
  void Build(const std::vector<TUVORepositoryRecord*>& Records, const std::function<StringView(std::size_t)>& TextOf,
             const std::function<UInt64(std::size_t)>& StampOf);
  // The same for records just made, stamped as they were made: among equal
  // texts the later made stands first.
  void Build(const std::vector<TUVORepositoryRecord*>& Records, const std::function<StringView(std::size_t)>& TextOf);
  // Empties the index and cuts it loose from the repository and its records.
  void Detach();

  TUVORepository* FOwner;
  const rtl::TCollator& FCollator;
  Integer FSlot;
  std::string FEmptyKey;
  TBlockSequence<TEntry> FRecords;
};

class TUVORepositoryIndexList : public TImplements<TAggregatedObject, IUVORepositoryLangList, IUVORepositoryIndexList> {
 public:
  using TImplements::TImplements;

  Integer Count() const { return static_cast<Integer>(FIndexes.size()); }

  // Positions outside the list raise EStringListError.
  String GetLang(Integer Index) override;
  String GetLangName(Integer Index) override;
  Integer GetCount() override;
  Integer IndexOf(const String& Lang) override;
  ComPtr<IUVORepositoryIndex> GetI(Integer Index) override;
  Integer IndexOf(const ComPtr<IUVORepositoryIndex>& Index) override;

 private:
  friend class TUVORepository;

  struct TEntry {
    String Lang;
    ComPtr<TUVORepositoryIndex> Index;
  };
  const TEntry& Entry(Integer Index) const;

  // In the order the languages were added; the first is the master.
  std::vector<TEntry> FIndexes;
};

class TUVORepository : public TImplements<TInterfacedObject, IUVORepository> {
 public:
  // Empty and unnamed; whether to ask before upgrading legacy files comes
  // from the registry.
  TUVORepository();
  // Stores whether to ask before upgrading legacy files.
  ~TUVORepository() override;

  Integer RecCount() const;
  bool Updating() const { return FUpdate > 0; }
  Integer Version() const { return FVersion; }
  // Local times of the file read last (or of New), and the tool that
  // created it.
  TDateTime DateCreated() const { return FDateCreated; }
  TDateTime DateModified() const { return FDateModified; }
  const String& Author() const { return FAuthor; }
  bool DontAskUpgrade() const { return FDontAskUpgrade; }
  void SetDontAskUpgrade(bool Value) { FDontAskUpgrade = Value; }

  Integer AddLanguage(const String& Lang) override;
  void BeginUpdate() override;
  void New() override;
  void EndUpdate() override;
  bool FindInsertPos(const String& Text, const String& Lang, Integer& Pos) override;
  String GetFileName() override;
  Integer GetLangCount() override;
  ComPtr<IUVORepositoryLangList> GetLangList() override;
  bool GetModified() override;
  ComPtr<IUVORepositoryNotifier> GetNotifier() override;
  ComPtr<IUVORepositoryRecord> GetRecord(Integer Index) override;
  Integer GetRecCount() override;
  ComPtr<IUVORepositoryIndex> GetIndex(Integer Index) override;
  bool GetUpdating() override;
  Integer GetVersion() override;
  ComPtr<IUVORepositoryRecord> AddRecord() override;
  bool GetLoaded() override;
  // Replaces the repository by the file. A failure leaves the records as they
  // were, the repository unnamed and not loaded.
  void LoadFromFile(const String& FileName) override;
  bool FindRecord(const ComPtr<IUVORepositoryRecord>& Rec, const String& Lang, Integer& Pos) override;
  void DeleteLanguage(const String& Lang) override;
  void DeleteRecord(Integer Index) override;
  // Writes a new file and puts it in place of the old one.
  void Save() override;
  // Saves under FileName, which is from then on the repository's loaded file.
  void SaveAs(const String& FileName) override;
  void SetFileName(const String& FileName) override;
  void SetModified(bool Value) override;
  void SetNotifier(const ComPtr<IUVORepositoryNotifier>& Notifier) override;
  void SetVersion(Integer Value) override;

  // The TMX document: its root, header and body (created when missing), a
  // new unit at the end of the body, reading and writing.
  xml::TXMLElement GetTMX();
  xml::TXMLElement GetHeader();
  xml::TXMLElement GetBody();
  xml::TXMLElement NewTU();
  // Reads the document into the emptied index list; on failure the previous
  // document is back and the error passes on.
  void LoadTMX(TStream& Stream);
  void WriteTMX(TStream& Stream);
  // Reads a legacy repository from the stream's position into the emptied
  // index list; on failure the previous document is back and the error
  // passes on.
  void LoadLegacyRepository(TStream& Stream);

 protected:
  // The repository answers for its language list too.
  bool GetInterface(const TGUID& AIID, void** Obj) override;

 private:
  friend class TUVORepositoryRecord;
  friend class TUVORepositoryIndex;

  using TIndexEntries = std::vector<TUVORepositoryIndexList::TEntry>;
  // A variant of a unit that was read: the unit's position, its tag as the
  // position of its spelling, and where the text of its segment lies among
  // the texts read, which are kept side by side.
  struct TTMXVariant {
    std::size_t Unit;
    std::size_t Spelling;
    std::size_t TextStart;
    std::size_t TextLength;
  };
  // The records and their indexes, as a load puts them aside.
  struct TContent {
    TIndexEntries Indexes;
    std::vector<ComPtr<TUVORepositoryRecord>> Waiting;
  };

  TUVORepositoryIndex* Master() const;
  TUVORepositoryIndex* IndexFor(const String& Lang) const;
  // Rec as a record of this repository, or null.
  TUVORepositoryRecord* Own(const ComPtr<IUVORepositoryRecord>& Rec) const;
  // Runs Body inside an update bracket that is closed whatever happens.
  template <typename F>
  void WithUpdate(F&& Body);
  void NotifyRecord(void (IUVORepositoryNotifier::*Event)(const ComPtr<IUVORepositoryRecord>&),
                    TUVORepositoryRecord* Rec);
  Integer AcquireSlot();
  // Exchanges the repository's records and indexes with Content.
  void SwapContent(TContent& Content);
  // Detaches the records and the indexes of Content and empties it.
  void ReleaseContent(TContent& Content);
  // Releases every record and index.
  void Clear();
  void ReleaseIndex(TUVORepositoryIndex& Index);
  void PutText(TUVORepositoryRecord& Rec, const String& Lang, const String& Value);
  void StoreText(TUVORepositoryRecord& Rec, const String& Lang, const String& Value);
  // The units of a file being loaded: the languages their variants are
  // tagged with, then a record for each (AddUnits).
  void LoadUnits(std::vector<xml::TXMLElement> Units);
  // A record for every unit of a file that was read, entered into every
  // index.
  void AddUnits(std::vector<xml::TXMLElement> Units, const std::vector<TTMXVariant>& Variants, StringView Texts,
                const std::vector<String>& Spellings);
  // Before a legacy repository is saved: names it after the TMX file it
  // becomes. False when the user keeps an existing file of that name.
  bool UpgradeLegacyName();

  String FFileName;
  Integer FVersion = UVORepositoryTMXVersion;
  TDateTime FDateCreated = 0;
  TDateTime FDateModified = 0;
  String FAuthor;
  bool FModified = false;
  ComPtr<IUVORepositoryNotifier> FNotifier;
  std::unique_ptr<TUVORepositoryIndexList> FSIndex;
  xml::TXMLDocument FDoc;
  xml::TXMLElement FTMX;
  Integer FUpdate = 0;
  bool FFormatted;
  bool FLoaded = false;
  bool FDontAskUpgrade = false;
  // Records added while the repository has no language; the first language
  // takes them in.
  std::vector<ComPtr<TUVORepositoryRecord>> FWaiting;
  // The next change stamp: given to a new record, to a record whose text
  // moves it in an index, and, a block at a time, to the records of a new
  // language's index.
  UInt64 FNextOrder = 0;
  // Which key slots of the records an index uses.
  std::vector<bool> FSlots;
};

template <typename F>
void TUVORepository::WithUpdate(F&& Body) {
  BeginUpdate();
  try {
    Body();
  } catch (...) {
    EndUpdate();
    throw;
  }
  EndUpdate();
}

}  // namespace uvobase
