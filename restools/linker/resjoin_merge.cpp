#include "restools/linker/resjoin_merge.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <new>
#include <span>
#include <tuple>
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
struct TFontEntry {
  rtl::Word Ordinal;
  std::span<const rtl::Byte> Bytes;
};

// Both lists in ascending ordinals; on an equal ordinal Kept's entry stays.
std::vector<TFontEntry> MergeByOrdinal(const std::vector<TFontEntry>& kept, const std::vector<TFontEntry>& added) {
  std::vector<TFontEntry> merged;
  std::size_t k = 0, a = 0;
  while (k < kept.size() || a < added.size()) {
    if (a == added.size() || (k < kept.size() && kept[k].Ordinal <= added[a].Ordinal)) {
      if (a < added.size() && kept[k].Ordinal == added[a].Ordinal) ++a;
      merged.push_back(kept[k++]);
    } else {
      merged.push_back(added[a++]);
    }
  }
  return merged;
}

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
        haveCursors_ = haveCursors_ || current.Type.IsOrdinal(kTypeCursor);
        haveIcons_ = haveIcons_ || current.Type.IsOrdinal(kTypeIcon);
        previous = i;
      } else if (Resolve(items[previous], current)) {
        previous = i;
      }
    }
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
    if (previous.Name.Named) messages_.Fail(mInternal);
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

  // The first font directory collects the fonts of every later one, in
  // ascending ordinals; an ordinal it has already keeps its entry.
  void MergeFonts(TResItem& first, TResItem& current) {
    current.Dropped = true;
    const std::vector<rtl::Byte> addedData = LoadData(host_, link_, current);
    const std::vector<TFontEntry> added = ReadFonts(current, addedData);
    if (added.empty()) return;
    const std::vector<rtl::Byte> keptData = LoadData(host_, link_, first);
    const std::vector<TFontEntry> kept = ReadFonts(first, keptData);
    const std::vector<TFontEntry> merged = MergeByOrdinal(kept, added);
    if (merged.size() > 0xFFFF) messages_.Fail(mFontDirTooLong);
    std::vector<rtl::Byte> data;
    try {
      rtl::PutU16(data, static_cast<rtl::Word>(merged.size()));
      for (const TFontEntry& font : merged) data.insert(data.end(), font.Bytes.begin(), font.Bytes.end());
    } catch (const std::bad_alloc&) {
      // The collected directory is the one buffer that grows with every input.
      messages_.Fail(mFontDirTooLong);
    }
    Replace(first, std::move(data));
  }

  TResItem* FindImage(rtl::Word type, rtl::Word number, const TResItem* sameFileAs, const TResItem* except) {
    for (TResItem& item : link_.Items) {
      if (!item.Dropped && item.Type.IsOrdinal(type) && item.Name.IsOrdinal(number) && &item != except &&
          (sameFileAs == nullptr || item.File == sameFileAs->File))
        return &item;
    }
    return nullptr;
  }

  // How many images of the type hold each number, counted when a group first
  // needs them and kept up to date by FixGroup (the only place that renumbers
  // or drops images): a group of many taken numbers would otherwise scan every
  // item for every candidate number of every entry.
  std::vector<std::uint16_t>& ImageNumbers(rtl::Word imageType) {
    std::vector<std::uint16_t>& numbers = imageType == kTypeCursor ? cursorNumbers_ : iconNumbers_;
    if (numbers.empty()) {
      numbers.resize(std::size_t{0xFFFF} + 1);
      for (const TResItem& item : link_.Items) {
        if (!item.Dropped && item.Type.IsOrdinal(imageType) && !item.Name.Named) ++numbers[item.Name.Ordinal];
      }
    }
    return numbers;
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
    const rtl::Word imageType = cursors ? kTypeCursor : kTypeIcon;
    if (!(cursors ? haveCursors_ : haveIcons_)) messages_.Fail(cursors ? mCursorMissing : mIconMissing);
    std::vector<rtl::Byte> data = LoadData(host_, link_, group);
    std::size_t count = 0;
    try {
      const TResourceReader in(data, nullptr);
      count = in.U16(4);
      in.Require(kGroupHeader, count * kGroupEntry);
    } catch (const EBadResource&) {
      BadData(group);
    }
    const auto numberAt = [](std::size_t entry) { return kGroupHeader + entry * kGroupEntry + kGroupEntry - 2; };
    const auto numberOf = [&](std::size_t entry) {
      return static_cast<rtl::Word>(data[numberAt(entry)] | data[numberAt(entry) + 1] << 8);
    };
    std::vector<std::uint16_t>& numbers = ImageNumbers(imageType);
    if (previous.Name == group.Name) {
      Drop(previous, group);
      for (std::size_t entry = 0; entry < count; ++entry) {
        TResItem* own = FindImage(imageType, numberOf(entry), &group, nullptr);
        if (own == nullptr) messages_.Fail(mInternal);
        own->Dropped = true;
        --numbers[own->Name.Ordinal];
      }
      return;
    }
    bool changed = false;
    for (std::size_t entry = 0; entry < count; ++entry) {
      const rtl::Word number = numberOf(entry);
      TResItem* own = FindImage(imageType, number, &group, nullptr);
      if (FindImage(imageType, number, nullptr, own) == nullptr) continue;
      if (own == nullptr) messages_.Fail(mInternal);
      own->Name.Ordinal = NextFreeNumber(numbers, number);
      --numbers[number];
      ++numbers[own->Name.Ordinal];
      Store16(data, numberAt(entry), own->Name.Ordinal);
      changed = renumbered_ = true;
    }
    if (changed) {
      group.Memory = std::move(data);
      group.InMemory = true;
    }
  }

  const THost& host_;
  TMessages& messages_;
  TLink& link_;
  bool haveCursors_ = false;
  bool haveIcons_ = false;
  bool renumbered_ = false;
  std::vector<std::uint16_t> iconNumbers_;
  std::vector<std::uint16_t> cursorNumbers_;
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
