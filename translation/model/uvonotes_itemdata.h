// What a translation item holds its texts and its history in. Files hold
// many thousands of items, most with a single history entry: both are laid
// out so that an item takes as few blocks of memory as it can.
#pragma once

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "translation/model/uvointf.h"
#include "translation/model/uvonotes_sharedblocks.h"

namespace uvobase {

// One history entry of an item: an earlier version.
class TUVOStringPair {
 public:
  String FOrigText;
  String FXlatText;
  // Label of the version, such as a build or release name; may be empty.
  String FTagName;
  // UTC.
  TDateTime FModified = 0;

  // Copies history entry Index of any item, through its interface.
  void ReadFrom(IUVONotesItem& Item, Integer Index);
};

// A history entry as read: views of its texts, which last while the entry
// does not change.
struct TUVOPrevEntry {
  StringView OrigText;
  StringView XlatText;
  StringView TagName;
  TDateTime Modified = 0;

  static TUVOPrevEntry Of(const TUVOStringPair& Entry) {
    return {Entry.FOrigText, Entry.FXlatText, Entry.FTagName, Entry.FModified};
  }
};

// A history entry as a reader hands it over: the UTF-8 of its texts.
struct TUVOUtf8Entry {
  std::string_view OrigText;
  std::string_view XlatText;
  std::string_view TagName;
  TDateTime Modified = 0;
};

// History entries 1 on of an item, in one block of memory: a record per
// entry (its date and where its texts end), then the texts back to back. An
// item's older entries are mostly read and written whole; changing one
// makes the block again.
class TUVOOlderEntries {
 public:
  TUVOOlderEntries() = default;
  // The entries from First to Last, in index order; none for an empty
  // range.
  template <class TIter>
  TUVOOlderEntries(TIter First, TIter Last) {
    std::size_t Count = 0;
    std::size_t Texts = 0;
    for (TIter It = First; It != Last; ++It, ++Count)
      Texts += It->FOrigText.size() + It->FXlatText.size() + It->FTagName.size();
    if (Count == 0) return;
    Make(Count, Texts);
    std::size_t K = 0;
    for (TIter It = First; It != Last; ++It) Put(K++, *It);
  }

  // Entries whose texts stay UTF-8 (the ends then count bytes) until
  // Converted makes them of their conversions, with the line breaks the
  // system keeps (CR LF); none for no entries. Only their number and dates
  // are read before.
  // In, when given, is memory of Utf8Size bytes, aligned for them, that
  // outlives them (the room of their item's own texts), which they then
  // take and leave.
  static TUVOOlderEntries Utf8(std::span<const TUVOUtf8Entry> Entries, std::byte* In = nullptr);
  // The bytes Utf8 takes for Entries.
  static std::size_t Utf8Size(std::span<const TUVOUtf8Entry> Entries);
  bool IsUtf8() const { return FBlock && Header().Utf8; }
  TUVOOlderEntries Converted() const;

  std::size_t size() const { return FBlock ? Header().Count : 0; }
  // Entry K, K in range, of entries not UTF-8; views of its texts, which
  // last while the entries do not change.
  TUVOPrevEntry operator[](std::size_t K) const;
  void SetModified(std::size_t K, TDateTime Modified) { Records()[K].Modified = Modified; }
  // The entries as strings of their own.
  std::vector<TUVOStringPair> Unpacked() const;

 private:
  struct THeader {
    std::uint32_t Count;
    std::uint16_t Utf8;
    // The block is another's (see Utf8).
    std::uint16_t Borrowed;
  };
  struct TRecord {
    TDateTime Modified;
    // Where the entry's source, translation and label end among the texts.
    std::uint32_t Ends[3];
  };
  static constexpr std::size_t kRecordsAt =
      (sizeof(THeader) + alignof(TRecord) - 1) / alignof(TRecord) * alignof(TRecord);
  static_assert(alignof(TRecord) <= TUVOSharedBlocks::kAlign);

  // Frees a block unless it is borrowed.
  struct TBlockRelease {
    void operator()(std::byte* Block) const;
  };

  // Room for Count entries and Texts units of text, in In when given.
  void Make(std::size_t Count, std::size_t Texts, std::byte* In = nullptr);
  // Entry K set to Entry, the entries before it set.
  void Put(std::size_t K, const TUVOStringPair& Entry);
  const THeader& Header() const { return *reinterpret_cast<const THeader*>(FBlock.get()); }
  TRecord* Records() const { return reinterpret_cast<TRecord*>(FBlock.get() + kRecordsAt); }
  Char* Texts() const { return reinterpret_cast<Char*>(Records() + Header().Count); }

  std::unique_ptr<std::byte[], TBlockRelease> FBlock;
};

// The texts of an item and its history, index 0 the most recent entry. The
// item's texts and those of entry 0 lie back to back in one block, so that
// an item with one history entry takes one block of memory for them all;
// only older entries take memory of their own, but for those a reader hands
// over with the texts, which share their block. A translation that is the
// source text itself, as that of every item not translated yet, is not
// held twice. Texts a reader hands over as UTF-8 stay so until one of them
// is first read or changed: a file's items are read whole, their texts far
// less often. Until then they lie in room shared blocks lend
// (TUVOSharedBlocks), which the item lets go as it converts them.
class TUVOItemData {
 public:
  TUVOItemData() = default;
  ~TUVOItemData();
  TUVOItemData(const TUVOItemData&) = delete;
  TUVOItemData& operator=(const TUVOItemData&) = delete;

  // The item's texts, then those of history entry 0 (empty without one).
  enum TText : std::size_t { ID, ResName, OrigText, XlatText, Comment, PrevOrigText, PrevXlatText, PrevTagName, Count };
  // Where each text ends in the block, in the order of TText. The texts of
  // an item hold fewer than 4 G units together: ends of 32 bits take half
  // the memory, which counts in files of many thousands of items.
  using TEnds = std::array<std::uint32_t, Count>;
  // At as an end; raises EOutOfMemory for one past what an end holds.
  static std::uint32_t EndAt(std::size_t At);

  StringView Get(TText Which) const {
    Settle();
    return Stored(Which == XlatText && FXlatIsOrig ? OrigText : Which);
  }
  // S may be a view of these texts. A text of entry 0 is set only while
  // there is one.
  void Set(TText Which, StringView S);
  // Replaces every text, those of entry 0 too: Texts holds them in the
  // order of TText, each ending where Ends says.
  void Assign(StringView Texts, const TEnds& Ends);
  // The same with the texts as UTF-8, in the order of TText: they are
  // converted when one of them is first read or changed, the identifier and
  // the resource name as they stand, the others with their line breaks as
  // the system keeps them (CR LF). Items may be read from several threads
  // at once, and the first to read converts. Until then the UTF-8 lies in
  // room taken from Blocks.
  using TUtf8Texts = std::array<std::string_view, Count>;
  void AssignUtf8(const TUtf8Texts& Texts, TUVOSharedBlocks& Blocks);
  // AssignUtf8 with the history as AssignHistory takes it: entry 0, whose
  // texts are among Texts, dated Modified, and the older entries after it
  // as UTF-8, converted with the texts and held until then in their room,
  // so that all the texts a reader hands over take one room.
  void AssignUtf8(const TUtf8Texts& Texts, TDateTime Modified, std::span<const TUVOUtf8Entry> Older,
                  TUVOSharedBlocks& Blocks);

  Integer PrevCount() const {
    Settle();
    return FHasLatest ? static_cast<Integer>(FOlder.size()) + 1 : 0;
  }
  // The date of the only history entry while it holds no text, as an item
  // is made with; none else.
  std::optional<TDateTime> OnlyEmptyEntry() const {
    Settle();
    if (!FHasLatest || FOlder.size() != 0 || Begin(PrevOrigText) != FEnds[PrevTagName]) return std::nullopt;
    return FLatestModified;
  }
  // Index is in range.
  TUVOPrevEntry Prev(std::size_t Index) const;
  // Which is PrevOrigText, PrevXlatText or PrevTagName; Index is in range.
  void SetPrev(std::size_t Index, TText Which, StringView S);
  void SetPrevModified(std::size_t Index, TDateTime Modified);
  // A new entry 0; the texts may be views of these.
  void InsertPrev(StringView Orig, StringView Xlat, StringView Tag, TDateTime Modified);
  // Index is in range.
  void DeletePrev(std::size_t Index);
  // Entries, in index order, replace the history.
  void AssignHistory(std::vector<TUVOStringPair>&& Entries);
  // Entry 0, whose texts Assign has set, dated Modified, and Older after it
  // in index order, replace the history.
  void AssignHistory(TDateTime Modified, TUVOOlderEntries&& Older) {
    FOlder = std::move(Older);
    FLatestModified = Modified;
    FHasLatest = true;
  }

 private:
  // Where each text ends: 16 bits each while the texts hold fewer than
  // 65,535 units together, as nearly every item's do, else 32 bits in a
  // block of their own, whose address the 16-bit ends hold, the last one
  // marked kLong.
  class TPackedEnds {
   public:
    TPackedEnds() = default;
    ~TPackedEnds() { delete[] Long(); }
    TPackedEnds(const TPackedEnds&) = delete;
    TPackedEnds& operator=(const TPackedEnds&) = delete;

    std::size_t operator[](std::size_t K) const {
      const std::uint32_t* const Ends = Long();
      return Ends ? Ends[K] : FShort[K];
    }
    TEnds Get() const;
    void Set(const TEnds& Ends);

   private:
    static constexpr std::uint16_t kLong = 0xFFFF;
    std::uint32_t* Long() const;

    std::array<std::uint16_t, Count> FShort{};
  };

  // What the block holds: the texts in UTF-16, or the UTF-8 of AssignUtf8
  // (then the ends count bytes, and kUtf8ReadPast bytes follow the last
  // text), or that UTF-8 while a reader converts it.
  enum class TForm : std::uint8_t { Utf16, Utf8, Converting };
  // The UTF-8 of AssignUtf8 in room from Blocks, with Extra bytes after the
  // texts (and after the room to read past them) on a boundary of their
  // own: answers where they start.
  std::byte* PutUtf8(const TUtf8Texts& Texts, std::size_t Extra, TUVOSharedBlocks& Blocks);
  // The texts in UTF-16 once this returns.
  void Settle() const {
    if (FForm.load(std::memory_order_acquire) != TForm::Utf16) Convert();
  }
  void Convert() const;
  // Block and ends replaced by Texts, as Assign says: answers the block
  // replaced, for the caller to let go as its form says.
  std::unique_ptr<Char[]> Put(StringView Texts, const TEnds& Ends) const;

  std::size_t Begin(TText Which) const { return Which == 0 ? 0 : FEnds[Which - 1]; }
  // Text Which as the block holds it (the translation empty while it is
  // the source text).
  StringView Stored(TText Which) const { return StringView(Block() + Begin(Which), FEnds[Which] - Begin(Which)); }
  // Text Which of the block replaced by S, which is not a view of these
  // texts.
  void Store(TText Which, StringView S);
  const Char* Block() const { return FBlock ? FBlock.get() : u""; }
  // The Length units from From on replaced by S, which is not a view of
  // these texts; the ends are left to the caller.
  void Replace(std::size_t From, std::size_t Length, StringView S);
  // The texts of entry 0, which may be views of these, replaced at once.
  void SetLatest(StringView Orig, StringView Xlat, StringView Tag);

  // The texts back to back, exactly as long as they are (FEnds[Count - 1]),
  // none while they are all empty: a string's own size and room would take
  // more than the ends do. The block, its ends and FXlatIsOrig change in a
  // read that converts the UTF-8 of AssignUtf8. While the form is not
  // UTF-16 the block is room TUVOSharedBlocks lent, which the conversion and
  // the destructor let go, not the pointer.
  mutable std::unique_ptr<Char[]> FBlock;
  mutable TPackedEnds FEnds;
  TDateTime FLatestModified = 0;
  // Entries 1 on, none for most items; none without an entry 0. Made again
  // in a read that converts the UTF-8 of AssignHistoryUtf8.
  mutable TUVOOlderEntries FOlder;
  bool FHasLatest = false;
  // The translation is the source text, and the block holds it once.
  mutable bool FXlatIsOrig = false;
  mutable std::atomic<TForm> FForm = TForm::Utf16;
};

}  // namespace uvobase
