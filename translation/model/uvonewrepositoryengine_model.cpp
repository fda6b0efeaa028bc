// Records, language indexes and the operations of the repository on them.
#include "translation/model/uvonewrepositoryengine_model.h"

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <numeric>
#include <utility>

#include "platform/rtl/sysutils.h"
#include "platform/win/collation.h"
#include "translation/model/uvointlutils.h"
#include "translation/model/uvoxmlutils.h"

namespace uvobase {

using namespace tmx;

// Keeps translation records sorted by text in one index per language. A record wraps an XML unit
// and carries, for each index, a sort key and a stamp in the slot that index owns; indexes read
// the order from there, so a place must be set before a record is added or moved. The first
// language's index is the master: it numbers the records, and records made before there is a
// language wait in FWaiting. Text changes pass from the record through PutText, which announces,
// stores and moves. Listeners hear of single records only outside an update bracket.
bool UVORepositoryFormattedXML = false;

namespace {

// Eight bytes of Bytes from From on as a number, bytes past the end counting
// as zero: of the ordering bytes of keys, a coarser order that never
// contradicts the keys' own.
UInt64 NumberAt(std::string_view Bytes, std::size_t From) {
  UInt64 number = 0;
  // The first byte lands highest, so comparing the numbers compares the bytes from left to right:
  // "AB" becomes 0x4142000000000000 and comes before "AC", 0x4143000000000000.
  for (std::size_t i = From; i < From + 8; ++i)
    number = number << 8 | (i < Bytes.size() ? static_cast<unsigned char>(Bytes[i]) : 0u);
  return number;
}

}  // namespace

// --- Records ---

TUVORepositoryRecord::TUVORepositoryRecord(TUVORepository* Owner, xml::TXMLElement Unit, UInt64 Order)
    : FTU(std::move(Unit)), FOwner(Owner), FOrder(Order) {}

xml::TXMLElement TUVORepositoryRecord::FindTUV(StringView Lang) const {
  xml::TXMLElement tuv;
  for (xml::TXMLNode child = FTU.FirstChild(); child; child = child.NextSibling())
    if (IsElement(child, kTUV, tuv) && tuv.AttributeEquals(kLang, Lang)) return tuv;
  return {};
}

// A missing unit, variant or segment reads as empty text. No unit is created, so AddLanguage can
// read every record without changing the document.
String TUVORepositoryRecord::Text(StringView Lang) const {
  if (!FTU) return {};
  const xml::TXMLElement tuv = FindTUV(Lang);
  const xml::TXMLElement seg = tuv ? FindChildElement(tuv, kSeg) : xml::TXMLElement();
  return seg ? GetTextFromNode(seg) : String();
}

// Makes the unit on first use. PutText relies on this, since StoreText then writes into the unit
// without checking it.
String TUVORepositoryRecord::Get(const String& Lang) {
  if (!FTU && FOwner) FTU = FOwner->NewTU();
  return Text(Lang);
}

String TUVORepositoryRecord::GetComment(const String& Lang) {
  const xml::TXMLElement tuv = FTU ? FindTUV(Lang) : xml::TXMLElement();
  const xml::TXMLElement note = tuv ? FindChildElement(tuv, kNote) : xml::TXMLElement();
  return note ? GetTextFromNode(note) : String();
}

String TUVORepositoryRecord::GetContext() {
  return FTU ? GetAttribute(FTU, kTUID) : String();
}

// Goes through the repository because a new text can change the record's place in the language's
// index. A detached record ignores the call.
void TUVORepositoryRecord::Put(const String& Lang, const String& Value) {
  if (FOwner) FOwner->PutText(*this, Lang, Value);
}

// A comment needs an existing variant; without one the call does nothing. Detach drops unit and
// owner together, so a variant found here also means that FOwner is set.
void TUVORepositoryRecord::SetComment(const String& Lang, const String& Value) {
  const xml::TXMLElement tuv = FTU ? FindTUV(Lang) : xml::TXMLElement();
  if (!tuv) return;
  xml::TXMLElement note = FindChildElement(tuv, kNote);
  if (!note) note = CreateNewTextElement(tuv, kNote, FOwner->FFormatted);
  SetTextToNode(note, Value);
}

void TUVORepositoryRecord::SetContext(const String& Value) {
  if (!FOwner) return;
  if (!FTU) FTU = FOwner->NewTU();
  FTU.SetAttribute(kTUID, Value);
}

// Callers outside may still hold the record, so it is made inert: reads then give empty strings
// and writes are ignored. The unit is not taken out of the document here.
void TUVORepositoryRecord::Detach() {
  FTU = {};
  FOwner = nullptr;
  FKeys.clear();
  FKeys.shrink_to_fit();
}

// --- Indexes ---

namespace {

// The collator of UVOWideCompareStr in the tag's locale; the root collation
// where the locale table does not know the locale.
const rtl::TCollator& CollatorOf(const String& Lang) {
  const rtl::TCollator* collator = win::LocaleCollator(LangTagToLCID(Lang), 0);
  return collator ? *collator : rtl::TCollator::Get("root", {});
}

}  // namespace

TUVORepositoryIndex::TUVORepositoryIndex(TUVORepository* Owner, const String& Lang, Integer Slot)
    : FOwner(Owner), FCollator(CollatorOf(Lang)), FSlot(Slot), FEmptyKey(FCollator.SortKey(String())) {}

Integer TUVORepositoryIndex::GetCount() {
  return Count();
}

ComPtr<IUVORepositoryRecord> TUVORepositoryIndex::GetR(Integer Index) {
  if (Index < 0 || Index >= Count()) return nullptr;
  return ComPtr<IUVORepositoryRecord>(Item(Index));
}

Integer TUVORepositoryIndex::IndexOf(const ComPtr<IUVORepositoryRecord>& Rec) {
  const TUVORepositoryRecord* rec = FOwner ? FOwner->Own(Rec) : nullptr;
  Integer pos = -1;
  return rec && Find(*rec, pos) ? pos : -1;
}

void TUVORepositoryIndex::Changing(Integer OldPos, Integer /*NewPos*/) {
  if (FOwner && OldPos >= 0 && OldPos < Count())
    FOwner->NotifyRecord(&IUVORepositoryNotifier::RecordChanging, Item(OldPos));
}

// NewPos counts positions with the record still in place, so one is taken off when it lies behind
// OldPos. Moving 2 to 5 inserts at 4, before the entry that was at 5; moving 2 to 3 leaves the
// order as it was. NewPos may equal Count, which means the end.
void TUVORepositoryIndex::Move(Integer OldPos, Integer NewPos) {
  if (OldPos < 0 || OldPos >= Count() || NewPos < 0 || NewPos > Count()) return;
  TEntry entry = FRecords.Extract(OldPos);
  // The record's key may have changed since the entry was made.
  entry.Prefix = PrefixOf(KeyOf(*entry.Rec));
  const ComPtr<TUVORepositoryRecord> rec = entry.Rec;
  FRecords.Insert(NewPos > OldPos ? NewPos - 1 : NewPos, std::move(entry));
  if (FOwner) FOwner->NotifyRecord(&IUVORepositoryNotifier::RecordChanged, rec.get());
}

// Keys are found by slot and not by language position, which shifts when a language before it is
// deleted.
void TUVORepositoryIndex::SetPlace(TUVORepositoryRecord& Rec, TUVORepositoryPlace Place) const {
  const auto slot = static_cast<std::size_t>(FSlot);
  if (Rec.FKeys.size() <= slot) Rec.FKeys.resize(slot + 1);
  Rec.FKeys[slot] = std::move(Place);
}

// Texts that differ only in CRLF against LF get the same key. The search for a carriage return
// spares other texts the copy.
std::string TUVORepositoryIndex::TextKey(StringView Text) const {
  if (Text.empty()) return FEmptyKey;
  if (Text.find(u'\r') == StringView::npos) return FCollator.SortKey(Text);
  return FCollator.SortKey(CRLFtoLF(String(Text)));
}

UInt64 TUVORepositoryIndex::PrefixOf(std::string_view Key) {
  return NumberAt(rtl::TCollator::OrderingOf(Key).Bytes, 0);
}

// Finds the first entry whose key is not less than Key, without regard to stamps, so it lands
// before all equal texts. Equal prefixes do not prove equal keys; only then are the whole keys
// compared. The entries must be in order for this search to hold.
Integer TUVORepositoryIndex::LowerBound(const std::string& Key) const {
  const rtl::TCollator::TKeyOrdering ordering = rtl::TCollator::OrderingOf(Key);
  const UInt64 prefix = NumberAt(ordering.Bytes, 0);
  return FRecords.PartitionPoint([&](const TEntry& E) {
    return E.Prefix < prefix || (E.Prefix == prefix && FCollator.CompareKeys(KeyOf(*E.Rec), Key, ordering) < 0);
  });
}

// Among equal keys the larger stamp comes first. With stamps 9, 7 and 4 on one text, a place
// stamped 8 belongs before the 7, and a newly drawn stamp goes in front of all. For a record in
// its proper order, this is the record's own position.
Integer TUVORepositoryIndex::PositionOf(const TUVORepositoryPlace& Place) const {
  const rtl::TCollator::TKeyOrdering ordering = rtl::TCollator::OrderingOf(Place.Key);
  const UInt64 prefix = NumberAt(ordering.Bytes, 0);
  return FRecords.PartitionPoint([&](const TEntry& E) {
    if (E.Prefix != prefix) return E.Prefix < prefix;
    const TUVORepositoryPlace& place = PlaceOf(*E.Rec);
    const int order = FCollator.CompareKeys(place.Key, Place.Key, ordering);
    return order < 0 || (order == 0 && place.Stamp > Place.Stamp);
  });
}

// The search presumes sorted entries, so the entry found is compared with the record itself. False
// can also mean that a Move put the record out of order, and Pos is then not its position.
bool TUVORepositoryIndex::Find(const TUVORepositoryRecord& Rec, Integer& Pos) const {
  if (Rec.FKeys.size() <= static_cast<std::size_t>(FSlot)) return false;
  Pos = PositionOf(PlaceOf(Rec));
  return Pos < Count() && Item(Pos) == &Rec;
}

void TUVORepositoryIndex::Add(TUVORepositoryRecord* Rec) {
  const TUVORepositoryPlace& place = PlaceOf(*Rec);
  FRecords.Insert(PositionOf(place), {PrefixOf(place.Key), ComPtr<TUVORepositoryRecord>(Rec)});
}

void TUVORepositoryIndex::Remove(const TUVORepositoryRecord& Rec) {
  Integer pos = 0;
  if (!Find(Rec, pos)) {
    // Out of its place (Move takes any position): looked for entry by entry,
    // since an index that kept a record leaving the repository would read
    // the key the record no longer has.
    pos = -1;
    Integer at = 0;
    FRecords.ForEach([&](const TEntry& E) {
      if (E.Rec.get() == &Rec) pos = at;
      ++at;
    });
    if (pos < 0) return;
  }
  FRecords.Extract(pos);
}

void TUVORepositoryIndex::Build(const std::vector<TUVORepositoryRecord*>& Records,
                                const std::function<StringView(std::size_t)>& TextOf) {
  Build(Records, TextOf, [&](std::size_t At) { return Records[At]->FOrder; });
}

// Positions in TextOf and StampOf are those in Records. StampOf is asked twice for a position, for
// the sort and for the stored place, and must answer the same both times.
void TUVORepositoryIndex::Build(const std::vector<TUVORepositoryRecord*>& Records,
                                const std::function<StringView(std::size_t)>& TextOf,
                                const std::function<UInt64(std::size_t)>& StampOf) {
  // Keys are made and sorted before any record is touched, so that a
  // failure leaves the records as they were.
  std::vector<std::string> keys;
  keys.reserve(Records.size());
  for (std::size_t at = 0; at < Records.size(); ++at) keys.push_back(TextKey(TextOf(at)));
  // The sort compares the first sixteen ordering bytes of the keys as two
  // numbers and the keys themselves only where those are equal: as bytes,
  // unless either text has marks, the one case where bytes may not decide
  // alone.
  struct TSorted {
    UInt64 Prefix;
    UInt64 Next;
    UInt64 Stamp;
    std::uint32_t At;
    bool Marked;
  };
  std::vector<TSorted> order;
  order.reserve(keys.size());
  for (std::size_t at = 0; at < keys.size(); ++at) {
    const rtl::TCollator::TKeyOrdering ordering = rtl::TCollator::OrderingOf(keys[at]);
    order.push_back({NumberAt(ordering.Bytes, 0), NumberAt(ordering.Bytes, 8), StampOf(at),
                     static_cast<std::uint32_t>(at), ordering.Marked});
  }
  std::sort(order.begin(), order.end(), [&](const TSorted& a, const TSorted& b) {
    if (a.Prefix != b.Prefix) return a.Prefix < b.Prefix;
    if (a.Next != b.Next) return a.Next < b.Next;
    const std::string& keyA = keys[a.At];
    const std::string& keyB = keys[b.At];
    const int byKey = a.Marked || b.Marked ? FCollator.CompareKeys(keyA, keyB) : keyA.compare(keyB);
    // The same order as in PositionOf, larger stamp first; if the two differed, the binary
    // searches would miss records.
    return byKey != 0 ? byKey < 0 : a.Stamp > b.Stamp;
  });
  std::vector<TEntry> sorted;
  sorted.reserve(Records.size());
  for (const TSorted& entry : order) sorted.push_back({entry.Prefix, ComPtr<TUVORepositoryRecord>(Records[entry.At])});
  for (std::size_t at = 0; at < Records.size(); ++at) SetPlace(*Records[at], {std::move(keys[at]), StampOf(at)});
  FRecords.Assign(std::move(sorted));
}

void TUVORepositoryIndex::Detach() {
  const auto slot = static_cast<std::size_t>(FSlot);
  FRecords.ForEach([&](const TEntry& E) {
    // Swapping with an empty string gives the key's memory back, while the other slots keep their
    // positions. A record detached before its index has no slots left, hence the size check.
    if (E.Rec->FKeys.size() > slot) std::string().swap(E.Rec->FKeys[slot].Key);
  });
  FRecords.Clear();
  FOwner = nullptr;
}

// --- The language list ---

const TUVORepositoryIndexList::TEntry& TUVORepositoryIndexList::Entry(Integer Index) const {
  // An index of -1 from a failed lookup ends here too, as an exception and not as null.
  if (Index < 0 || Index >= Count()) throw EStringListError(u"List index out of bounds (%d)", {Index});
  return FIndexes[static_cast<std::size_t>(Index)];
}

String TUVORepositoryIndexList::GetLang(Integer Index) {
  return Entry(Index).Lang;
}

String TUVORepositoryIndexList::GetLangName(Integer Index) {
  return LCIDToLangName(LangTagToLCID(Entry(Index).Lang));
}

Integer TUVORepositoryIndexList::GetCount() {
  return Count();
}

Integer TUVORepositoryIndexList::IndexOf(const String& Lang) {
  const auto at = std::ranges::find_if(FIndexes, [&](const TEntry& E) { return SameText(E.Lang, Lang); });
  return at == FIndexes.end() ? -1 : static_cast<Integer>(at - FIndexes.begin());
}

ComPtr<IUVORepositoryIndex> TUVORepositoryIndexList::GetI(Integer Index) {
  return ComPtr<IUVORepositoryIndex>(Entry(Index).Index.get());
}

Integer TUVORepositoryIndexList::IndexOf(const ComPtr<IUVORepositoryIndex>& Index) {
  if (!Index) return -1;
  const auto at = std::ranges::find_if(
      FIndexes, [&](const TEntry& E) { return static_cast<IUVORepositoryIndex*>(E.Index.get()) == Index.get(); });
  return at == FIndexes.end() ? -1 : static_cast<Integer>(at - FIndexes.begin());
}

// --- The repository: languages, records and notifications ---

bool TUVORepository::GetInterface(const TGUID& AIID, void** Obj) {
  if (TImplements::GetInterface(AIID, Obj)) return true;
  if (AIID == IUVORepositoryLangList::IID)
    *Obj = static_cast<IUVORepositoryLangList*>(FSIndex.get());
  else if (AIID == IUVORepositoryIndexList::IID)
    *Obj = static_cast<IUVORepositoryIndexList*>(FSIndex.get());
  else
    return false;
  // Both lists are the FSIndex object, which the repository owns, so the reference is taken on the
  // repository.
  AddRef();
  return true;
}

TUVORepositoryIndex* TUVORepository::Master() const {
  return FSIndex->FIndexes.empty() ? nullptr : FSIndex->FIndexes.front().Index.get();
}

TUVORepositoryIndex* TUVORepository::IndexFor(const String& Lang) const {
  const Integer at = FSIndex->IndexOf(Lang);
  return at < 0 ? nullptr : FSIndex->FIndexes[static_cast<std::size_t>(at)].Index.get();
}

TUVORepositoryRecord* TUVORepository::Own(const ComPtr<IUVORepositoryRecord>& Rec) const {
  auto* rec = dynamic_cast<TUVORepositoryRecord*>(Rec.get());
  return rec && rec->FOwner == this ? rec : nullptr;
}

// Calls during an update bracket are dropped and not stored for later; the listener gets the
// bracket's own BeginUpdate and EndUpdate.
void TUVORepository::NotifyRecord(void (IUVORepositoryNotifier::*Event)(const ComPtr<IUVORepositoryRecord>&),
                                  TUVORepositoryRecord* Rec) {
  if (FNotifier && !Updating()) ((*FNotifier).*Event)(ComPtr<IUVORepositoryRecord>(Rec));
}

// Takes the lowest free slot, so the records' key lists stay short: with slots 0 and 2 in use it
// returns 1, and with 0 and 1 in use it returns 2.
Integer TUVORepository::AcquireSlot() {
  auto free = std::ranges::find(FSlots, false);
  if (free == FSlots.end()) free = FSlots.insert(FSlots.end(), false);
  *free = true;
  return static_cast<Integer>(free - FSlots.begin());
}

// The slot is freed only after Detach has emptied its keys, for a later index may get the same
// one.
void TUVORepository::ReleaseIndex(TUVORepositoryIndex& Index) {
  Index.Detach();
  FSlots[static_cast<std::size_t>(Index.FSlot)] = false;
}

// FSlots is left alone: indexes set aside still occupy their slots, and ones built meanwhile get
// others.
void TUVORepository::SwapContent(TContent& Content) {
  std::swap(FSIndex->FIndexes, Content.Indexes);
  std::swap(FWaiting, Content.Waiting);
}

// The indexes all list the same records, so the first one reaches all of them. Records go before
// indexes, because detaching an index empties its list.
void TUVORepository::ReleaseContent(TContent& Content) {
  if (!Content.Indexes.empty())
    Content.Indexes.front().Index->FRecords.ForEach([](const TUVORepositoryIndex::TEntry& E) { E.Rec->Detach(); });
  for (const ComPtr<TUVORepositoryRecord>& rec : Content.Waiting) rec->Detach();
  for (TUVORepositoryIndexList::TEntry& entry : Content.Indexes) ReleaseIndex(*entry.Index);
  Content = {};
}

void TUVORepository::Clear() {
  TContent content;
  SwapContent(content);
  ReleaseContent(content);
}

Integer TUVORepository::RecCount() const {
  const TUVORepositoryIndex* master = Master();
  return master ? master->Count() : 0;
}

void TUVORepository::BeginUpdate() {
  // Only the outermost pair is announced: two nested brackets give one BeginUpdate and one
  // EndUpdate.
  if (FUpdate == 0 && FNotifier) FNotifier->BeginUpdate();
  ++FUpdate;
}

void TUVORepository::EndUpdate() {
  if (FUpdate == 0) return;
  if (--FUpdate == 0 && FNotifier) FNotifier->EndUpdate();
}

// Builds the new index from the records already held, taken from the master, or from FWaiting when
// this is the first language. The index joins the list only once it is complete. On a failure it
// is taken out again, its slot is freed and the error names the language.
Integer TUVORepository::AddLanguage(const String& Lang) {
  const Integer known = FSIndex->IndexOf(Lang);
  if (known >= 0) return known;
  Integer position = -1;
  WithUpdate([&] {
    TIndexEntries& entries = FSIndex->FIndexes;
    const Integer slot = AcquireSlot();
    ComPtr<TUVORepositoryIndex> index;
    try {
      index = MakeInterfaced<TUVORepositoryIndex>(this, Lang, slot);
      std::vector<TUVORepositoryRecord*> records;
      const TUVORepositoryIndex* master = Master();
      if (master) {
        records.reserve(static_cast<std::size_t>(master->Count()));
        master->FRecords.ForEach([&](const TUVORepositoryIndex::TEntry& E) { records.push_back(E.Rec.get()); });
      } else {
        std::ranges::transform(FWaiting, std::back_inserter(records), &ComPtr<TUVORepositoryRecord>::get);
      }
      std::vector<String> texts;
      texts.reserve(records.size());
      for (const TUVORepositoryRecord* rec : records) texts.push_back(rec->Text(Lang));
      const auto textOf = [&](std::size_t At) { return StringView(texts[At]); };
      if (master) {
        // Equal texts, the empty ones above all, keep the master's order:
        // a block of new stamps, the largest for the master's first record.
        FNextOrder += records.size();
        // With FNextOrder at 10 and three records it becomes 13, and the stamps are 12, 11 and 10.
        index->Build(records, textOf, [&](std::size_t At) { return FNextOrder - 1 - At; });
      } else {
        index->Build(records, textOf);
      }
      entries.push_back({Lang, index});
      FModified = true;
      if (FNotifier) FNotifier->LanguageAdded(Lang);
      FWaiting.clear();
      position = static_cast<Integer>(entries.size()) - 1;
    } catch (...) {
      if (!entries.empty() && entries.back().Index == index) entries.pop_back();
      if (index)
        ReleaseIndex(*index);
      else
        FSlots[static_cast<std::size_t>(slot)] = false;
      throw EUVORepositoryError(sUVORepositoryCantAddLanguage, {Lang});
    }
  });
  return position;
}

// With "Close", "Open", "Open" and "Save" in the index, "Open" gives Pos 1 and true, "Print" gives
// 3 and false. An unknown language gives 0 and false.
bool TUVORepository::FindInsertPos(const String& Text, const String& Lang, Integer& Pos) {
  const TUVORepositoryIndex* index = IndexFor(Lang);
  if (!index) {
    Pos = 0;
    return false;
  }
  const std::string key = index->TextKey(Text);
  Pos = index->LowerBound(key);
  return Pos < index->Count() && index->KeyOf(*index->Item(Pos)) == key;
}

bool TUVORepository::FindRecord(const ComPtr<IUVORepositoryRecord>& Rec, const String& Lang, Integer& Pos) {
  const TUVORepositoryIndex* index = IndexFor(Lang);
  const TUVORepositoryRecord* rec = Own(Rec);
  return index && rec && index->Find(*rec, Pos);
}

ComPtr<IUVORepositoryRecord> TUVORepository::AddRecord() {
  ComPtr<TUVORepositoryRecord> rec = MakeInterfaced<TUVORepositoryRecord>(this, xml::TXMLElement(), FNextOrder++);
  FModified = true;
  // Without a master no index can hold the record, so FWaiting keeps it for the first AddLanguage.
  if (!Master()) FWaiting.push_back(rec);
  for (const TUVORepositoryIndexList::TEntry& entry : FSIndex->FIndexes) {
    // An empty key with the newest stamp puts the record before the other empty ones. The place is
    // set first because Add reads it.
    entry.Index->SetPlace(*rec, {entry.Index->FEmptyKey, rec->FOrder});
    entry.Index->Add(rec.get());
  }
  NotifyRecord(&IUVORepositoryNotifier::RecordAdded, rec.get());
  return rec;
}

void TUVORepository::PutText(TUVORepositoryRecord& Rec, const String& Lang, const String& Value) {
  // Besides skipping an unchanged text, Get makes the unit that StoreText needs. Writing an empty
  // text for a language not yet there adds neither language nor variant.
  if (Rec.Get(Lang) == Value) return;
  FModified = true;
  // Held by value: the notifier may change the language list meanwhile.
  const TUVORepositoryIndexList::TEntry entry = FSIndex->FIndexes[static_cast<std::size_t>(AddLanguage(Lang))];
  TUVORepositoryIndex& index = *entry.Index;
  Integer oldPos = 0;
  Integer newPos = 0;
  TUVORepositoryPlace newPlace;
  const bool moves = index.Find(Rec, oldPos);
  if (moves) {
    // The index is sorted by the first variant tagged exactly as the index;
    // a variant in another letter case leaves the record where it is. A new
    // text puts it before the texts equal to it.
    newPlace = Lang == entry.Lang ? TUVORepositoryPlace{index.TextKey(Value), FNextOrder++} : index.PlaceOf(Rec);
    // The position is counted while the record still stands at oldPos, as Move expects. In
    // "Close", "Open", "Save", changing "Close" to "Print" gives 0 and 2, and Move ends with
    // "Open", "Print", "Save".
    newPos = index.PositionOf(newPlace);
    index.Changing(oldPos, newPos);
  }
  // A listener may have deleted the record on hearing of the change.
  if (Rec.FOwner != this) return;
  StoreText(Rec, Lang, Value);
  if (moves) {
    // The new key must be in place before Move, which recomputes the entry's prefix from it.
    index.SetPlace(Rec, std::move(newPlace));
    index.Move(oldPos, newPos);
  }
}

void TUVORepository::StoreText(TUVORepositoryRecord& Rec, const String& Lang, const String& Value) {
  xml::TXMLElement tuv = Rec.FindTUV(Lang);
  if (!tuv) {
    tuv = CreateNewElement(Rec.FTU, kTUV, FFormatted);
    tuv.SetAttribute(kLang, Lang);
  }
  xml::TXMLElement seg = FindChildElement(tuv, kSeg);
  if (!seg) seg = CreateNewTextElement(tuv, kSeg, FFormatted);
  SetTextToNode(seg, Value);
}

void TUVORepository::DeleteRecord(Integer Index) {
  if (Index < 0 || Index >= RecCount()) return;
  const ComPtr<TUVORepositoryRecord> rec(Master()->Item(Index));
  FModified = true;
  NotifyRecord(&IUVORepositoryNotifier::RecordDeleted, rec.get());
  // A listener that removed the record itself left nothing to do.
  if (rec->FOwner != this) return;
  const TIndexEntries& entries = FSIndex->FIndexes;
  // The master is skipped here and comes last. Remove finds the record by its keys, so Detach,
  // which clears them, has to wait until all indexes are done.
  for (auto entry = std::next(entries.begin()); entry != entries.end(); ++entry) entry->Index->Remove(*rec);
  // A record that was never read or written has no unit to remove.
  if (const xml::TXMLElement unit = std::exchange(rec->FTU, {})) unit.ParentNode().RemoveChild(unit);
  // The record numbering is the master's order, whatever a Move made of it;
  // a listener that changed the records meanwhile moved the record away.
  TUVORepositoryIndex& master = *Master();
  if (Index < master.Count() && master.Item(Index) == rec.get())
    master.FRecords.Extract(Index);
  else
    master.Remove(*rec);
  rec->Detach();
}

void TUVORepository::DeleteLanguage(const String& Lang) {
  const Integer at = FSIndex->IndexOf(Lang);
  if (at < 0) return;
  // The variants that go are those of the language's own tag, however the
  // caller spelled it.
  const String tag = FSIndex->FIndexes[static_cast<std::size_t>(at)].Lang;
  WithUpdate([&] {
    FModified = true;
    Master()->FRecords.ForEach([&](const TUVORepositoryIndex::TEntry& E) {
      if (!E.Rec->FTU) return;
      while (const xml::TXMLElement tuv = E.Rec->FindTUV(tag)) E.Rec->FTU.RemoveChild(tuv);
    });
    TIndexEntries& entries = FSIndex->FIndexes;
    if (entries.size() == 1) {
      // Records can be listed only through an index, so the last language takes them all along.
      Clear();
    } else {
      ReleaseIndex(*entries[static_cast<std::size_t>(at)].Index);
      // Removing the first entry makes the next language the master, and the records are then
      // numbered in its order.
      entries.erase(entries.begin() + at);
    }
    if (FNotifier) FNotifier->LanguageDeleted(tag);
  });
}

String TUVORepository::GetFileName() {
  return FFileName;
}

Integer TUVORepository::GetLangCount() {
  return FSIndex->Count();
}

ComPtr<IUVORepositoryLangList> TUVORepository::GetLangList() {
  return ComPtr<IUVORepositoryLangList>(FSIndex.get());
}

bool TUVORepository::GetModified() {
  return FModified;
}

void TUVORepository::SetModified(bool Value) {
  FModified = Value;
}

ComPtr<IUVORepositoryNotifier> TUVORepository::GetNotifier() {
  return FNotifier;
}

void TUVORepository::SetNotifier(const ComPtr<IUVORepositoryNotifier>& Notifier) {
  FNotifier = Notifier;
}

ComPtr<IUVORepositoryRecord> TUVORepository::GetRecord(Integer Index) {
  if (Index < 0 || Index >= RecCount()) return nullptr;
  return ComPtr<IUVORepositoryRecord>(Master()->Item(Index));
}

Integer TUVORepository::GetRecCount() {
  return RecCount();
}

// An index out of range throws EStringListError, unlike GetRecord, which gives null.
ComPtr<IUVORepositoryIndex> TUVORepository::GetIndex(Integer Index) {
  return FSIndex->GetI(Index);
}

bool TUVORepository::GetUpdating() {
  return Updating();
}

Integer TUVORepository::GetVersion() {
  return FVersion;
}

// Converts nothing; Save compares this number with the last legacy version to decide on the rename
// to ".tmx".
void TUVORepository::SetVersion(Integer Value) {
  FVersion = Value;
}

bool TUVORepository::GetLoaded() {
  return FLoaded;
}

}  // namespace uvobase
