#include "restools/linker/resjoin_merge.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <new>
#include <span>
#include <tuple>
#include <unordered_map>
#include <utility>

#include "platform/rtl/boundedreader.h"
#include "restools/linker/resjoin_bytes.h"
#include "restools/linker/resjoin_errors.h"
#include "restools/linker/resjoin_listing.h"
#include "restools/linker/resjoin_resfile.h"

namespace resjoin {

namespace {

constexpr std::size_t kStringsPerBlock = 16;
constexpr std::size_t kGroupHeader = 6;  // reserved, type, count
constexpr std::size_t kGroupEntry = 14;  // the image's number is its last word
constexpr rtl::Word kFontVersion2 = 0x0200;
constexpr std::size_t kFontEntryV2 = 162;  // font ordinal included
constexpr std::size_t kFontEntry = 152;

using TStringBlock = std::array<rtl::String, kStringsPerBlock>;

// A font directory entry: the font's ordinal and the whole entry's bytes.
// Where a group's entry holds its image's number, and that number.
std::size_t EntryNumberAt(std::size_t entry) {
  return kGroupHeader + entry * kGroupEntry + kGroupEntry - 2;
}

rtl::Word EntryNumber(const std::vector<rtl::Byte>& data, std::size_t entry) {
  return static_cast<rtl::Word>(data[EntryNumberAt(entry)] | data[EntryNumberAt(entry) + 1] << 8);
}

struct TFontEntry {
  rtl::Word Ordinal;
  std::span<const rtl::Byte> Bytes;
};

// The fonts the first font directory collects, by ordinal, with the data
// their entries point into. Each directory is read once and the collected one
// written once, however many directories the inputs hold.
struct TFontCollection {
  TResItem* First = nullptr;
  std::vector<std::vector<rtl::Byte>> Data;
  std::vector<std::span<const rtl::Byte>> ByOrdinal;  // empty where no font has the ordinal
  std::size_t Count = 0;
  bool Changed = false;
};

// The images of one type a file holds under one number, in table order; the
// ones before Live have been dropped or renumbered since (always the first
// live one goes), those from Live on still have the number.
struct TImageSlot {
  std::vector<TResItem*> Items;
  std::size_t Live = 0;
  TResItem* Renumbered = nullptr;  // the first that was given another number

  TResItem* Own() const { return Live < Items.size() ? Items[Live] : nullptr; }
};

class TMerger {
 public:
  TMerger(const THost& host, TLink& link) : host_(host), messages_(host.Messages()), link_(link) {}

  void Run() {
    std::vector<TResItem>& items = link_.Items;
    std::size_t previous = 0;
    for (std::size_t i = 0; i < items.size(); ++i) {
      TResItem& current = items[i];
      if (current.Dropped) continue;
      if (i == 0 || current.Type != items[previous].Type) {
        FinishFonts();
        haveCursors_ = haveCursors_ || current.Type.IsOrdinal(kTypeCursor);
        haveIcons_ = haveIcons_ || current.Type.IsOrdinal(kTypeIcon);
        previous = i;
      } else if (Resolve(items[previous], current)) {
        previous = i;
      }
    }
    FinishFonts();
    if (renumbered_) SortItems(items);
  }

 private:
  // Current follows Previous of the same type; answers whether Current is
  // the previous item from now on.
  bool Resolve(TResItem& previous, TResItem& current) {
    const bool sameKey = previous.Name == current.Name && previous.Language == current.Language;
    if (current.Type.Named) {
      // For string types the later file's resource wins.
      if (sameKey) Drop(current, previous);
      return true;
    }
    switch (current.Type.Ordinal) {
      case kTypeCursor:
      case kTypeIcon:
        return true;
      case kTypeStringTable:
        if (!sameKey) return true;
        MergeStrings(previous, current);
        return false;
      case kTypeFontDir:
        MergeFonts(previous, current);
        return false;
      case kTypeCursorGroup:
      case kTypeIconGroup:
        FixGroup(previous, current);
        return !current.Dropped;
      default:
        if (sameKey) Drop(previous, current);
        return !sameKey;
    }
  }

  const std::string& FileName(const TResItem& item) const { return link_.Files[item.File].Name; }
  bool Quiet(const TResItem& a, const TResItem& b) const {
    return link_.Files[a.File].Quiet || link_.Files[b.File].Quiet;
  }
  [[noreturn]] void BadData(const TResItem& item) const { messages_.Fail(mBadResource, FileName(item)); }

  void Drop(const TResItem& kept, TResItem& dropped) {
    dropped.Dropped = true;
    if (Quiet(kept, dropped)) return;
    messages_.Report(mDuplicate, {}, {TypeName(kept.Type), IdName(kept.Name), FileName(kept), FileName(dropped)},
                     kDuplicateRecordNumber);
  }

  static void Replace(TResItem& item, std::vector<rtl::Byte> data) {
    item.DataSize = static_cast<std::uint32_t>(data.size());
    item.Memory = std::move(data);
    item.InMemory = true;
    item.Merged = true;
  }

  TStringBlock ReadStrings(const TResItem& item) const {
    const std::vector<rtl::Byte> data = LoadData(host_, link_, item);
    TStringBlock strings;
    try {
      const TResourceReader in(data, nullptr);
      std::size_t offset = 0;
      // A block may end before its sixteenth string: the rest are empty.
      for (std::size_t i = 0; i < kStringsPerBlock && offset + 2 <= data.size(); ++i) {
        const std::size_t length = in.U16(offset);
        const auto chars = in.Bytes(offset + 2, length * 2);
        for (std::size_t c = 0; c < length; ++c)
          strings[i] += static_cast<rtl::Char>(chars[2 * c] | chars[2 * c + 1] << 8);
        offset += 2 + length * 2;
      }
    } catch (const EBadResource&) {
      BadData(item);
    }
    return strings;
  }

  // Each string of the block from the earlier file where it has one, else
  // from the later.
  void MergeStrings(TResItem& previous, TResItem& current) {
    // Only numbered blocks hold strings by number.
    if (previous.Name.Named) messages_.Fail(mInternal, FileName(current));
    const TStringBlock kept = ReadStrings(previous);
    const TStringBlock added = ReadStrings(current);
    std::vector<rtl::Byte> data;
    for (std::size_t i = 0; i < kStringsPerBlock; ++i) {
      const rtl::String& text = kept[i].empty() ? added[i] : kept[i];
      if (!kept[i].empty() && !added[i].empty() && !Quiet(previous, current)) {
        const auto id = static_cast<std::uint32_t>(previous.Name.Ordinal * kStringsPerBlock + i - kStringsPerBlock);
        messages_.Report(mDuplicateString, {}, {id, FileName(previous), kept[i], FileName(current), added[i]},
                         kDuplicateStringRecordNumber);
      }
      rtl::PutU16(data, static_cast<rtl::Word>(text.size()));
      for (const rtl::Char c : text) rtl::PutU16(data, c);
    }
    Replace(previous, std::move(data));
    current.Dropped = true;
  }

  std::vector<TFontEntry> ReadFonts(const TResItem& item, const std::vector<rtl::Byte>& data) const {
    std::vector<TFontEntry> fonts;
    try {
      const TResourceReader in(data, nullptr);
      std::size_t offset = 2;
      for (std::size_t i = in.U16(0); i > 0; --i) {
        const std::size_t size = in.U16(offset + 2) == kFontVersion2 ? kFontEntryV2 : kFontEntry;
        fonts.push_back({in.U16(offset), in.Bytes(offset, size)});
        offset += size;
      }
    } catch (const EBadResource&) {
      BadData(item);
    }
    return fonts;
  }

  // Takes the fonts whose ordinals are not collected yet; Data holds them.
  void CollectFonts(const std::vector<TFontEntry>& fonts, std::vector<rtl::Byte> data) {
    fonts_.Data.push_back(std::move(data));  // moving keeps the bytes the entries point into
    for (const TFontEntry& font : fonts) {
      std::span<const rtl::Byte>& slot = fonts_.ByOrdinal[font.Ordinal];
      if (!slot.empty()) continue;
      slot = font.Bytes;
      ++fonts_.Count;
    }
  }

  // The first font directory collects the fonts of every later one, in
  // ascending ordinals; an ordinal it has already keeps its entry. The
  // collected directory is written once, after the last one (FinishFonts).
  void MergeFonts(TResItem& first, TResItem& current) {
    current.Dropped = true;
    std::vector<rtl::Byte> addedData = LoadData(host_, link_, current);
    const std::vector<TFontEntry> added = ReadFonts(current, addedData);
    if (added.empty()) return;
    if (fonts_.First != &first) {
      fonts_ = {};
      fonts_.First = &first;
      fonts_.ByOrdinal.resize(std::size_t{0xFFFF} + 1);
      std::vector<rtl::Byte> keptData = LoadData(host_, link_, first);
      const std::vector<TFontEntry> kept = ReadFonts(first, keptData);
      CollectFonts(kept, std::move(keptData));
    }
    CollectFonts(added, std::move(addedData));
    fonts_.Changed = true;
  }

  void FinishFonts() {
    TFontCollection fonts = std::exchange(fonts_, {});
    if (!fonts.Changed) return;
    if (fonts.Count > 0xFFFF) messages_.Fail(mFontDirTooLong);
    std::vector<rtl::Byte> data;
    try {
      rtl::PutU16(data, static_cast<rtl::Word>(fonts.Count));
      for (const std::span<const rtl::Byte> font : fonts.ByOrdinal) data.insert(data.end(), font.begin(), font.end());
    } catch (const std::bad_alloc&) {
      // The collected directory is the one buffer that grows with every input.
      messages_.Fail(mFontDirTooLong);
    }
    Replace(*fonts.First, std::move(data));
  }

  // The images of one type: how many hold each number, and each file's by
  // number. Made when a group first needs them and kept up to date by FixGroup
  // (the only place that renumbers or drops images), so that no entry of a
  // group scans the items.
  struct TImages {
    std::vector<std::uint16_t> Numbers;
    std::unordered_map<std::uint64_t, TImageSlot> Slots;  // by file and number, see SlotKey

    static std::uint64_t SlotKey(std::size_t file, rtl::Word number) {
      return static_cast<std::uint64_t>(file) << 16 | number;
    }
    TImageSlot* Slot(std::size_t file, rtl::Word number) {
      const auto found = Slots.find(SlotKey(file, number));
      return found == Slots.end() ? nullptr : &found->second;
    }
    // The image leaves its number: dropped, or moved to another.
    void Remove(TImageSlot& slot) {
      --Numbers[slot.Items[slot.Live]->Name.Ordinal];
      ++slot.Live;
    }
  };

  TImages& Images(rtl::Word imageType) {
    TImages& images = imageType == kTypeCursor ? cursors_ : icons_;
    if (images.Numbers.empty()) {
      images.Numbers.resize(std::size_t{0xFFFF} + 1);
      for (TResItem& item : link_.Items) {
        if (item.Dropped || !item.Type.IsOrdinal(imageType) || item.Name.Named) continue;
        ++images.Numbers[item.Name.Ordinal];
        images.Slots[TImages::SlotKey(item.File, item.Name.Ordinal)].Items.push_back(&item);
      }
    }
    return images;
  }

  // The next number after Number that no image of the type has; 0 is skipped.
  rtl::Word NextFreeNumber(const std::vector<std::uint16_t>& numbers, rtl::Word number) {
    for (int tries = 0; tries < 0xFFFF; ++tries) {
      number = number == 0xFFFF ? 1 : static_cast<rtl::Word>(number + 1);
      if (numbers[number] == 0) return number;
    }
    messages_.Fail(mTooManyResources);
  }

  // A later icon or cursor group: under a new name its images are renumbered
  // where another file has taken their numbers; under the previous group's
  // name it is a duplicate, dropped with its own images.
  void FixGroup(const TResItem& previous, TResItem& group) {
    const bool cursors = group.Type.IsOrdinal(kTypeCursorGroup);
    if (!(cursors ? haveCursors_ : haveIcons_)) messages_.Fail(cursors ? mCursorMissing : mIconMissing);
    std::vector<rtl::Byte> data = LoadData(host_, link_, group);
    const std::size_t count = GroupCount(group, data);
    TImages& images = Images(cursors ? kTypeCursor : kTypeIcon);
    if (previous.Name == group.Name) {
      Drop(previous, group);
      DropGroupImages(group, data, count, images);
      return;
    }
    if (RenumberGroupImages(group, data, count, images)) {
      group.Memory = std::move(data);
      group.InMemory = true;
    }
  }

  // The number of images the group's data names, each entry checked there.
  std::size_t GroupCount(const TResItem& group, const std::vector<rtl::Byte>& data) {
    try {
      const TResourceReader in(data, nullptr);
      const std::size_t count = in.U16(4);
      in.Require(kGroupHeader, count * kGroupEntry);
      return count;
    } catch (const EBadResource&) {
      BadData(group);
    }
  }

  void DropGroupImages(const TResItem& group, const std::vector<rtl::Byte>& data, std::size_t count, TImages& images) {
    for (std::size_t entry = 0; entry < count; ++entry) {
      TImageSlot* slot = images.Slot(group.File, EntryNumber(data, entry));
      if (slot == nullptr) messages_.Fail(mInternal, FileName(group));  // its file lacks the image
      // A number the group names twice, or shares with another dropped
      // group of its file, has gone already.
      if (slot->Own() == nullptr) continue;
      slot->Own()->Dropped = true;
      images.Remove(*slot);
    }
  }

  // Gives the group's images whose numbers another image has taken the next
  // free ones, and its entries their new numbers; whether any entry changed.
  bool RenumberGroupImages(const TResItem& group, std::vector<rtl::Byte>& data, std::size_t count, TImages& images) {
    bool changed = false;
    for (std::size_t entry = 0; entry < count; ++entry) {
      const rtl::Word number = EntryNumber(data, entry);
      TImageSlot* slot = images.Slot(group.File, number);
      TResItem* own = slot == nullptr ? nullptr : slot->Own();
      if (images.Numbers[number] <= (own == nullptr ? 0 : 1)) continue;  // no other image has the number
      if (own == nullptr) {
        // A number the group names twice, or shares with another group of its
        // file, may have been given a new one already: the entry follows it.
        const TResItem* moved = slot == nullptr ? nullptr : slot->Renumbered;
        if (moved == nullptr || moved->Dropped) messages_.Fail(mInternal, FileName(group));
        Store16(data, EntryNumberAt(entry), moved->Name.Ordinal);
        changed = true;
        continue;
      }
      const rtl::Word free = NextFreeNumber(images.Numbers, number);
      images.Remove(*slot);
      if (slot->Renumbered == nullptr) slot->Renumbered = own;
      own->Name.Ordinal = free;
      ++images.Numbers[free];
      images.Slots[TImages::SlotKey(group.File, free)].Items.push_back(own);
      Store16(data, EntryNumberAt(entry), free);
      changed = renumbered_ = true;
    }
    return changed;
  }

  const THost& host_;
  TMessages& messages_;
  TLink& link_;
  bool haveCursors_ = false;
  bool haveIcons_ = false;
  bool renumbered_ = false;
  TImages icons_;
  TImages cursors_;
  TFontCollection fonts_;
};

}  // namespace

void SortItems(std::vector<TResItem>& items) {
  std::ranges::stable_sort(items, [](const TResItem& a, const TResItem& b) {
    return std::tie(a.Type, a.Name, a.Language, a.File) < std::tie(b.Type, b.Name, b.Language, b.File);
  });
}

void MergeResources(const THost& host, TLink& link) {
  TMerger(host, link).Run();
}

}  // namespace resjoin
