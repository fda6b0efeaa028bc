/*
 * Packs a translation item's texts, and the history entries behind them, into few memory blocks in
 * which running ends mark where one text stops and the next starts. UTF-8 from a reader is copied
 * into lent room and stays there until a call that needs the texts goes through Settle to Convert,
 * which rebuilds them, and any older entries still in UTF-8, as UTF-16. That can happen inside a
 * const read, so FForm lets one thread convert while others wait. History entry 0 is the tail of
 * the item's own block, so changing the history may touch both that block and FOlder.
 */
#include "translation/model/uvonotes_itemdata.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <functional>
#include <iterator>
#include <new>
#include <utility>

#include "platform/rtl/exceptions.h"
#include "platform/rtl/sysutils.h"
#include "platform/rtl/utf8.h"

namespace uvobase {

namespace {

// Utf8, which can be read rtl::kUtf8ReadPast bytes past its end, appended to
// Out with the line breaks the system keeps (CR LF).
void AppendElementText(String& Out, std::string_view Utf8) {
  // Only what is appended from here on has its line breaks adjusted. Convert gathers several texts
  // in one string, and the identifier and resource name at its front must stay as they are.
  const std::size_t Start = Out.size();
  if (rtl::AppendUtf8ReadPast(Out, Utf8)) Out.replace(Start, String::npos, AdjustLineBreaks(StringView(Out).substr(Start)));
}

}  // namespace

void TUVOStringPair::ReadFrom(IUVONotesItem& Item, Integer Index) {
  FOrigText = Item.GetPrevOrigText(Index);
  FXlatText = Item.GetPrevXlatText(Index);
  FTagName = Item.GetPrevTagName(Index);
  FModified = Item.GetPrevModified(Index);
}

// The flag is read from the block itself, so a header must be in place before the block can be
// released. A borrowed block is left alone because its memory goes with the item's room.
void TUVOOlderEntries::TBlockRelease::operator()(std::byte* Block) const {
  if (!reinterpret_cast<const THeader*>(Block)->Borrowed) delete[] Block;
}

// The size is checked before anything is allocated, so an oversized request raises with no block
// made. The header comes first because Texts() finds the texts by its Count.
void TUVOOlderEntries::Make(std::size_t Count, std::size_t Texts, std::byte* In) {
  TUVOItemData::EndAt(Texts);
  FBlock.reset(In ? In : new std::byte[kRecordsAt + Count * sizeof(TRecord) + Texts * sizeof(Char)]);
  new (FBlock.get()) THeader{static_cast<std::uint32_t>(Count), 0, In != nullptr};
}

namespace {

// The bytes of the texts of Entries.
std::size_t TextBytes(std::span<const TUVOUtf8Entry> Entries) {
  std::size_t Bytes = 0;
  for (const TUVOUtf8Entry& Entry : Entries) Bytes += Entry.OrigText.size() + Entry.XlatText.size() + Entry.TagName.size();
  return Bytes;
}

// Units of text for UTF-8 of Bytes, with room to read past the last text.
std::size_t Utf8Units(std::size_t Bytes) {
  // Rounds up to whole units: with two-byte units, 13 bytes including the room to read past take 7
  // units.
  return (Bytes + rtl::kUtf8ReadPast + sizeof(Char) - 1) / sizeof(Char);
}

}  // namespace

// Must add up the same parts as Make lays out, since PutUtf8 reserves exactly this much for Utf8
// to fill. No entries give 0, and then no extra room is reserved.
std::size_t TUVOOlderEntries::Utf8Size(std::span<const TUVOUtf8Entry> Entries) {
  if (Entries.empty()) return 0;
  return kRecordsAt + Entries.size() * sizeof(TRecord) + Utf8Units(TextBytes(Entries)) * sizeof(Char);
}

TUVOOlderEntries TUVOOlderEntries::Utf8(std::span<const TUVOUtf8Entry> Entries, std::byte* In) {
  TUVOOlderEntries Older;
  if (Entries.empty()) return Older;
  // Room to read past the last text, as the item's own texts have.
  Older.Make(Entries.size(), Utf8Units(TextBytes(Entries)), In);
  // Replaces the header Make wrote with one marked as UTF-8; Count stays the same, so the places
  // of records and texts do not move.
  new (Older.FBlock.get()) THeader{static_cast<std::uint32_t>(Entries.size()), 1, In != nullptr};
  char* const Texts = reinterpret_cast<char*>(Older.Texts());
  // Ends run on across entries and count bytes. Entries ("ab", "c", "") and ("d", "", "x") get the
  // ends 2, 3, 3 and 4, 4, 5.
  std::uint32_t At = 0;
  for (std::size_t K = 0; K < Entries.size(); ++K) {
    TRecord& Record = *new (Older.Records() + K) TRecord{Entries[K].Modified, {}};
    std::size_t Part = 0;
    for (const std::string_view Text : {Entries[K].OrigText, Entries[K].XlatText, Entries[K].TagName}) {
      std::copy(Text.begin(), Text.end(), Texts + At);
      At += static_cast<std::uint32_t>(Text.size());
      Record.Ends[Part++] = At;
    }
  }
  // The converter may read this far past the last text, so those bytes have to exist and hold a
  // set value.
  std::memset(Texts + At, 0, rtl::kUtf8ReadPast);
  return Older;
}

// Cuts the bytes at the recorded ends, converts each text into strings, then packs these through
// the range constructor. The result has a block of its own and borrows nothing, so the room
// holding the UTF-8 can be let go afterwards.
TUVOOlderEntries TUVOOlderEntries::Converted() const {
  std::vector<TUVOStringPair> Entries(size());
  const char* const Bytes = reinterpret_cast<const char*>(Texts());
  std::uint32_t From = 0;
  for (std::size_t K = 0; K < Entries.size(); ++K) {
    const TRecord& Record = Records()[K];
    TUVOStringPair& Entry = Entries[K];
    std::size_t Part = 0;
    for (String* Text : {&Entry.FOrigText, &Entry.FXlatText, &Entry.FTagName}) {
      AppendElementText(*Text, std::string_view(Bytes + From, Record.Ends[Part] - From));
      From = Record.Ends[Part++];
    }
    Entry.FModified = Record.Modified;
  }
  return TUVOOlderEntries(Entries.begin(), Entries.end());
}

// Entry K starts where the label of entry K - 1 ends, so entries have to be put in ascending
// order. The block must already have room for them all, as the constructor's first pass over the
// range ensures.
void TUVOOlderEntries::Put(std::size_t K, const TUVOStringPair& Entry) {
  TRecord& Record = *new (Records() + K) TRecord{Entry.FModified, {}};
  std::uint32_t At = K == 0 ? 0 : Records()[K - 1].Ends[2];
  std::size_t Part = 0;
  for (const String* Text : {&Entry.FOrigText, &Entry.FXlatText, &Entry.FTagName}) {
    std::copy(Text->begin(), Text->end(), Texts() + At);
    At += static_cast<std::uint32_t>(Text->size());
    Record.Ends[Part++] = At;
  }
}

// The source starts at the previous entry's last end, or at 0 for the first entry; the other two
// texts start where the one before them ends. An empty text has equal ends and gives an empty
// view.
TUVOPrevEntry TUVOOlderEntries::operator[](std::size_t K) const {
  const TRecord& Record = Records()[K];
  const std::uint32_t Begin = K == 0 ? 0 : Records()[K - 1].Ends[2];
  const Char* const All = Texts();
  return {StringView(All + Begin, Record.Ends[0] - Begin),
          StringView(All + Record.Ends[0], Record.Ends[1] - Record.Ends[0]),
          StringView(All + Record.Ends[1], Record.Ends[2] - Record.Ends[1]), Record.Modified};
}

// The strings are copies, so they stay valid when the block is replaced. SetPrev, InsertPrev and
// DeletePrev rely on this: they unpack, edit and pack again.
std::vector<TUVOStringPair> TUVOOlderEntries::Unpacked() const {
  std::vector<TUVOStringPair> Entries;
  Entries.reserve(size());
  for (std::size_t K = 0; K < size(); ++K) {
    const TUVOPrevEntry Entry = (*this)[K];
    Entries.push_back({String(Entry.OrigText), String(Entry.XlatText), String(Entry.TagName), Entry.Modified});
  }
  return Entries;
}

std::uint32_t TUVOItemData::EndAt(std::size_t At) {
  if (At > UINT32_MAX) throw EOutOfMemory(u"Out of memory");
  return static_cast<std::uint32_t>(At);
}

TUVOItemData::TEnds TUVOItemData::TPackedEnds::Get() const {
  TEnds Ends;
  for (std::size_t K = 0; K < Count; ++K) Ends[K] = static_cast<std::uint32_t>((*this)[K]);
  return Ends;
}

// Ends never decrease, so the last one alone decides the form. A total of 65,534 still fits the
// short form; 65,535 equals the marker kLong and must go to the wide one.
void TUVOItemData::TPackedEnds::Set(const TEnds& Ends) {
  std::uint32_t* Wide = Long();
  if (Ends[Count - 1] < kLong) {
    delete[] Wide;
    std::copy(Ends.begin(), Ends.end(), FShort.begin());
    return;
  }
  if (!Wide) {
    Wide = new std::uint32_t[Count];
    // The address takes the first bytes of FShort and the marker the last element, so neither
    // overwrites the other. It is copied with memcpy because the array is not aligned for a
    // pointer.
    std::memcpy(FShort.data(), &Wide, sizeof Wide);
    FShort[Count - 1] = kLong;
  }
  std::copy(Ends.begin(), Ends.end(), Wide);
}

// Null means the short form is in use, which callers test for. It also lets the destructor and Set
// pass the result to delete[] unchecked.
std::uint32_t* TUVOItemData::TPackedEnds::Long() const {
  if (FShort[Count - 1] != kLong) return nullptr;
  std::uint32_t* Wide = nullptr;
  std::memcpy(&Wide, FShort.data(), sizeof Wide);
  return Wide;
}

// Builds the new block beside the old one and swaps it in last, so a failed allocation or a total
// too large for an end leaves the texts as they were. Until the caller updates FEnds, block and
// ends disagree.
void TUVOItemData::Replace(std::size_t From, std::size_t Length, StringView S) {
  const std::size_t Size = FEnds[Count - 1];
  const std::size_t NewSize = EndAt(Size - Length + S.size());
  std::unique_ptr<Char[]> Texts = NewSize == 0 ? nullptr : std::make_unique_for_overwrite<Char[]>(NewSize);
  const Char* const Old = Block();
  std::copy_n(Old, From, Texts.get());
  std::copy_n(S.data(), S.size(), Texts.get() + From);
  std::copy(Old + From + Length, Old + Size, Texts.get() + From + S.size());
  FBlock = std::move(Texts);
}

void TUVOItemData::Store(TText Which, StringView S) {
  const std::size_t From = Begin(Which);
  const std::size_t Length = FEnds[Which] - From;
  if (Length == 0 && S.empty()) return;
  Replace(From, Length, S);
  TEnds Ends = FEnds.Get();
  // This text and those after it shift by the difference in length. With a text of 5 units
  // replaced by one of 3, an end of 7 becomes 5; earlier ends stay.
  for (std::size_t k = Which; k < Count; ++k) Ends[k] = static_cast<std::uint32_t>(Ends[k] - Length + S.size());
  FEnds.Set(Ends);
}

void TUVOItemData::Set(TText Which, StringView S) {
  Settle();
  // S may point into unrelated memory, where the built-in < on pointers gives no dependable order;
  // std::less does.
  const std::less<const Char*> Before;
  if (!Before(S.data(), Block()) && Before(S.data(), Block() + FEnds[Count - 1])) {
    // A view into the block would dangle once Replace swaps the block, so the call is repeated
    // with a copy. The copy lies outside the block, so this happens once.
    Set(Which, String(S));
    return;
  }
  if (Which == XlatText) {
    // The translation set to the source text gives its copy up.
    FXlatIsOrig = !S.empty() && S == Stored(OrigText);
    // A translation equal to the source is stored as empty text, with FXlatIsOrig telling Get to
    // answer the source instead.
    Store(XlatText, FXlatIsOrig ? StringView() : S);
    return;
  }
  // While the flag is set the block has no translation of its own. With "Open" for both, setting
  // the source to "Close" must first store "Open" as the translation, or the translation would
  // change along with the source.
  if (Which == OrigText && FXlatIsOrig) {
    if (S == Stored(OrigText)) return;
    // The translation keeps the source text it was.
    Store(XlatText, String(Stored(OrigText)));
    FXlatIsOrig = false;
  }
  Store(Which, S);
  // The source text set to the translation takes the translation's place.
  if (Which == OrigText && !S.empty() && S == Stored(XlatText)) {
    Store(XlatText, {});
    FXlatIsOrig = true;
  }
}

// Drops the translation from the copy when it equals a non-empty source. With ID "A", no resource
// name and "Open" as both source and translation, the ends 1, 1, 5, 9 become 1, 1, 5, 5, and later
// ends also fall by 4. The new block is allocated before any member changes, and the old one is
// returned because how it is freed depends on its form.
std::unique_ptr<Char[]> TUVOItemData::Put(StringView Texts, const TEnds& Ends) const {
  EndAt(Texts.size());
  const std::size_t OrigFrom = Ends[OrigText - 1];
  const std::size_t XlatFrom = Ends[XlatText - 1];
  const StringView Xlat = Texts.substr(XlatFrom, Ends[XlatText] - XlatFrom);
  const bool XlatIsOrig = !Xlat.empty() && Xlat == Texts.substr(OrigFrom, Ends[OrigText] - OrigFrom);
  const std::size_t Size = XlatIsOrig ? Texts.size() - Xlat.size() : Texts.size();
  std::unique_ptr<Char[]> Block = Size == 0 ? nullptr : std::make_unique_for_overwrite<Char[]>(Size);
  TEnds Kept = Ends;
  if (!XlatIsOrig) {
    std::copy(Texts.begin(), Texts.end(), Block.get());
  } else {
    std::copy_n(Texts.data(), XlatFrom, Block.get());
    std::copy(Texts.begin() + static_cast<std::ptrdiff_t>(Ends[XlatText]), Texts.end(), Block.get() + XlatFrom);
    for (std::size_t k = XlatText; k < Count; ++k) Kept[k] = static_cast<std::uint32_t>(Kept[k] - Xlat.size());
  }
  FEnds.Set(Kept);
  FXlatIsOrig = XlatIsOrig;
  return std::exchange(FBlock, std::move(Block));
}

void TUVOItemData::Assign(StringView Texts, const TEnds& Ends) {
  // Older entries borrowing room of UTF-8 texts are converted first.
  Settle();
  // The block returned here is destroyed at once with delete[], which fits because Settle has
  // already replaced any lent room by a block of the item's own.
  Put(Texts, Ends);
  FForm.store(TForm::Utf16, std::memory_order_release);
}

TUVOItemData::~TUVOItemData() {
  if (FForm.load(std::memory_order_relaxed) == TForm::Utf16) return;
  // Older entries may lie in the room, which goes after them.
  FOlder = {};
  // The pointer gives up the room first, so that its own delete[] never runs on memory that came
  // from the shared blocks.
  TUVOSharedBlocks::Release(FBlock.release());
}

std::byte* TUVOItemData::PutUtf8(const TUtf8Texts& Texts, std::size_t Extra, TUVOSharedBlocks& Blocks) {
  // Older entries borrowing the room these replace are converted first,
  // which lets it go.
  Settle();
  TEnds Ends;
  std::size_t Size = 0;
  // Each end is checked before any room is taken, so texts too long raise while the item still has
  // its settled contents.
  for (std::size_t K = 0; K < Count; ++K) Ends[K] = EndAt(Size += Texts[K].size());
  // Room to read past the last text, so that it converts as fast as those
  // before it.
  constexpr std::size_t kAlign = TUVOSharedBlocks::kAlign;
  const std::size_t TextsEnd = Utf8Units(Size) * sizeof(Char);
  // The extra part starts on a kAlign boundary because the older entries' header and records are
  // built there in place.
  const std::size_t ExtraAt = Extra == 0 ? TextsEnd : (TextsEnd + kAlign - 1) / kAlign * kAlign;
  std::byte* const Room = static_cast<std::byte*>(Blocks.Take(ExtraAt + Extra));
  FBlock.reset(reinterpret_cast<Char*>(Room));
  char* At = reinterpret_cast<char*>(Room);
  for (const std::string_view Text : Texts) At = std::copy(Text.begin(), Text.end(), At);
  std::memset(At, 0, rtl::kUtf8ReadPast);
  FEnds.Set(Ends);
  // The UTF-8 block holds the translation in full even when it equals the source; Put compares the
  // two again on conversion.
  FXlatIsOrig = false;
  FForm.store(TForm::Utf8, std::memory_order_release);
  return Room + ExtraAt;
}

void TUVOItemData::AssignUtf8(const TUtf8Texts& Texts, TUVOSharedBlocks& Blocks) {
  PutUtf8(Texts, 0, Blocks);
}

void TUVOItemData::AssignUtf8(const TUtf8Texts& Texts, TDateTime Modified, std::span<const TUVOUtf8Entry> Older,
                              TUVOSharedBlocks& Blocks) {
  // The room is sized for the item's texts and the older entries together. The entries then borrow
  // their part of it, so FOlder must be converted or cleared before the room is released.
  std::byte* const In = PutUtf8(Texts, TUVOOlderEntries::Utf8Size(Older), Blocks);
  AssignHistory(Modified, TUVOOlderEntries::Utf8(Older, In));
}

void TUVOItemData::Convert() const {
  TForm Form = TForm::Utf8;
  // Only the thread that moves the form from Utf8 to Converting goes on to the work. A failed
  // exchange puts the form it found in Form: Converting means wait, Utf16 means the texts are
  // ready.
  if (!FForm.compare_exchange_strong(Form, TForm::Converting, std::memory_order_acquire)) {
    // Another reader converts them: its texts are waited for.
    while (Form == TForm::Converting) {
      FForm.wait(Form, std::memory_order_acquire);
      Form = FForm.load(std::memory_order_acquire);
    }
    // That reader failed and left them as UTF-8: this one tries in its turn
    // rather than wait for a conversion nobody makes.
    if (Form == TForm::Utf8) Convert();
    return;
  }
  try {
    const char* const Bytes = reinterpret_cast<const char*>(FBlock.get());
    String Texts;
    TEnds Ends;
    std::size_t From = 0;
    for (std::size_t K = 0; K < Count; ++K) {
      const std::string_view Text(Bytes + From, FEnds[K] - From);
      // Relies on the order of TText: ID and ResName come before OrigText and keep their line
      // breaks, and every later text has them adjusted.
      if (K >= OrigText)
        AppendElementText(Texts, Text);
      else
        rtl::AppendUtf8ReadPast(Texts, Text);
      Ends[K] = EndAt(Texts.size());
      From = FEnds[K];
    }
    // The older entries go with them, whose texts were UTF-8 too.
    if (FOlder.IsUtf8()) FOlder = FOlder.Converted();
    // The older entries may borrow this room, so it is released only after they have been
    // converted. It goes back to the shared blocks, not through delete[].
    TUVOSharedBlocks::Release(Put(Texts, Ends).release());
  } catch (...) {
    // The block and ends still hold the UTF-8 here, so the form can go back and a later read can
    // try again. Older entries already converted are skipped then, by the IsUtf8 test. Waiters are
    // woken, or they would sleep on.
    FForm.store(TForm::Utf8, std::memory_order_release);
    FForm.notify_all();
    throw;
  }
  // Pairs with the acquire load in Settle: a thread that sees Utf16 also sees the new block, ends
  // and older entries.
  FForm.store(TForm::Utf16, std::memory_order_release);
  FForm.notify_all();
}

// FOlder starts at history entry 1, hence Index - 1. The views last only until the item's texts or
// history change.
TUVOPrevEntry TUVOItemData::Prev(std::size_t Index) const {
  Settle();
  if (Index > 0) return FOlder[Index - 1];
  return {Get(PrevOrigText), Get(PrevXlatText), Get(PrevTagName), FLatestModified};
}

void TUVOItemData::SetPrev(std::size_t Index, TText Which, StringView S) {
  Settle();
  if (Index == 0) {
    Set(Which, S);
    return;
  }
  // S may be a view of the entries: copied out before they are made again.
  std::vector<TUVOStringPair> Entries = FOlder.Unpacked();
  TUVOStringPair& Entry = Entries[Index - 1];
  (Which == PrevOrigText ? Entry.FOrigText : Which == PrevXlatText ? Entry.FXlatText : Entry.FTagName) = S;
  // The old entries live until this assignment, so S was still readable above even when it was a
  // view of them.
  FOlder = TUVOOlderEntries(Entries.begin(), Entries.end());
}

// Does not settle the texts: dates lie in the records, whose layout is the same in both forms, and
// Converted carries them over.
void TUVOItemData::SetPrevModified(std::size_t Index, TDateTime Modified) {
  if (Index == 0)
    FLatestModified = Modified;
  else
    FOlder.SetModified(Index - 1, Modified);
}

void TUVOItemData::SetLatest(StringView Orig, StringView Xlat, StringView Tag) {
  // Joined before the block changes, which the views may be of.
  String Latest;
  Latest.reserve(Orig.size() + Xlat.size() + Tag.size());
  Latest.append(Orig).append(Xlat).append(Tag);
  // Entry 0's three texts are the last in the block, so one Replace of the tail sets them all and
  // no end before them moves. From 20, texts of 2, 0 and 2 units give the ends 22, 22 and 24.
  const std::size_t From = Begin(PrevOrigText);
  Replace(From, FEnds[Count - 1] - From, Latest);
  TEnds Ends = FEnds.Get();
  Ends[PrevOrigText] = static_cast<std::uint32_t>(From + Orig.size());
  Ends[PrevXlatText] = static_cast<std::uint32_t>(Ends[PrevOrigText] + Xlat.size());
  Ends[PrevTagName] = static_cast<std::uint32_t>(Ends[PrevXlatText] + Tag.size());
  FEnds.Set(Ends);
}

void TUVOItemData::InsertPrev(StringView Orig, StringView Xlat, StringView Tag, TDateTime Modified) {
  Settle();
  if (FHasLatest) {
    // Entry 0 and the older ones copied out before the texts, which may be
    // views of them, take their place.
    const TUVOPrevEntry Latest = Prev(0);
    std::vector<TUVOStringPair> Entries;
    Entries.reserve(FOlder.size() + 1);
    Entries.push_back({String(Latest.OrigText), String(Latest.XlatText), String(Latest.TagName), Latest.Modified});
    for (TUVOStringPair& Entry : FOlder.Unpacked()) Entries.push_back(std::move(Entry));
    // Runs before FOlder is replaced, because the new texts may be views of the older entries.
    SetLatest(Orig, Xlat, Tag);
    FOlder = TUVOOlderEntries(Entries.begin(), Entries.end());
  } else {
    SetLatest(Orig, Xlat, Tag);
  }
  FLatestModified = Modified;
  FHasLatest = true;
}

// Deleting an older entry only repacks FOlder. Deleting entry 0 passes the older entries on as the
// whole history, which moves each up by one, or clears the history when there are none.
void TUVOItemData::DeletePrev(std::size_t Index) {
  Settle();
  std::vector<TUVOStringPair> Rest = FOlder.Unpacked();
  if (Index > 0) {
    Rest.erase(Rest.begin() + static_cast<std::ptrdiff_t>(Index - 1));
    FOlder = TUVOOlderEntries(Rest.begin(), Rest.end());
    return;
  }
  // Entry 1, if any, becomes entry 0.
  AssignHistory(std::move(Rest));
}

void TUVOItemData::AssignHistory(std::vector<TUVOStringPair>&& Entries) {
  Settle();
  if (Entries.empty()) {
    FOlder = {};
    // Removes entry 0's texts from the item's block, so that its tail is empty whenever FHasLatest
    // is false.
    SetLatest({}, {}, {});
    FLatestModified = 0;
    FHasLatest = false;
    return;
  }
  SetLatest(Entries.front().FOrigText, Entries.front().FXlatText, Entries.front().FTagName);
  // With a single entry this range is empty, and FOlder then holds no block at all.
  FOlder = TUVOOlderEntries(Entries.begin() + 1, Entries.end());
  FLatestModified = Entries.front().FModified;
  FHasLatest = true;
}

}  // namespace uvobase
