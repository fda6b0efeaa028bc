/*
 * Turns a list of resource items into the bytes of a resource section in two passes. LayOut groups
 * the items with TTree and fixes the offset of each name string and data block. TDirectoryWriter
 * groups them again and derives the directory offsets from the same counts, so both passes must
 * see the same items in the same order. BuildSection runs them, checks the size before it
 * allocates, and then reads each item's data into its planned place.
 */
#include "restools/linker/resjoin_section.h"

#include <algorithm>
#include <limits>
#include <span>

#include "restools/linker/resjoin_bytes.h"
#include "restools/linker/resjoin_resfile.h"

namespace resjoin {

namespace {

constexpr std::uint32_t kDirectory = 16;
constexpr std::uint32_t kDirectoryEntry = 8;
constexpr std::uint32_t kDataEntry = 16;
constexpr std::size_t kMaxNameLength = 255;
constexpr std::uint32_t kSubdirectory = 0x80000000;  // also marks a name given as a string

// Runs of consecutive items that share a type, and within them a name.
struct TTree {
  struct TRun {
    std::size_t First = 0;
    std::size_t Count = 0;
  };
  std::vector<TRun> Types;  // of runs in Names
  std::vector<TRun> Names;  // of items

  // Only neighbours are compared, so equal types, and equal names within a type, must be adjacent
  // in Items. A new type starts a new name run even if the name repeats: (T1,N1), (T1,N1),
  // (T1,N2), (T2,N2) gives Names {0,2}, {2,1}, {3,1} and Types {0,2}, {2,1}.
  explicit TTree(const std::vector<TResItem>& items) {
    for (std::size_t i = 0; i < items.size(); ++i) {
      const bool newType = i == 0 || items[i].Type != items[i - 1].Type;
      if (newType) Types.push_back({Names.size(), 0});
      if (newType || items[i].Name != items[i - 1].Name) {
        Names.push_back({i, 0});
        ++Types.back().Count;
      }
      ++Names.back().Count;
    }
  }
};

// Layout and lookup both go through this cut, so their keys agree; names that share their first
// 255 characters share one string. The view points into Id.
rtl::StringView StoredName(const TResId& id) {
  return rtl::StringView(id.Name).substr(0, kMaxNameLength);
}

class TDirectoryWriter {
 public:
  TDirectoryWriter(std::span<rtl::Byte> section, const std::vector<TResItem>& items, const TSectionLayout& layout,
                   std::uint32_t timeStamp)
      : section_(section), items_(items), layout_(layout), timeStamp_(timeStamp) {}

  // Directories level by level: the root, every type's, every name's; then the
  // data entries and the name strings.
  void Write(std::uint32_t address) {
    // The start of each level follows from the sizes of those before it. One item gives the type
    // directory at 24, the name directory at 48 and the data entry at 72, which ends at 88, the
    // layout's DirectorySize.
    const TTree tree(items_);
    std::uint32_t next = kDirectory + kDirectoryEntry * static_cast<std::uint32_t>(tree.Types.size());
    std::uint32_t nameDirectories = next;
    for (const auto& type : tree.Types) nameDirectories += kDirectory + kDirectoryEntry * std::uint32_t(type.Count);
    std::uint32_t dataEntries = nameDirectories;
    for (const auto& name : tree.Names) dataEntries += kDirectory + kDirectoryEntry * std::uint32_t(name.Count);

    Header(0, tree.Types, [&](const TTree::TRun& type) { return items_[tree.Names[type.First].First].Type; });
    std::uint32_t entry = kDirectory;
    std::uint32_t nameDirectory = nameDirectories;
    for (const auto& type : tree.Types) {
      Entry(entry, items_[tree.Names[type.First].First].Type, kSubdirectory | next);
      entry += kDirectoryEntry;
      const std::span names(tree.Names.begin() + std::ptrdiff_t(type.First), type.Count);
      Header(next, names, [&](const TTree::TRun& name) { return items_[name.First].Name; });
      std::uint32_t nameEntry = next + kDirectory;
      for (const auto& name : names) {
        Entry(nameEntry, items_[name.First].Name, kSubdirectory | nameDirectory);
        nameEntry += kDirectoryEntry;
        Languages(nameDirectory, name, dataEntries);
        nameDirectory += kDirectory + kDirectoryEntry * std::uint32_t(name.Count);
      }
      // Type directories lie back to back, so the end of this one's entries is where the next one
      // starts.
      next = nameEntry;
    }
    for (std::size_t i = 0; i < items_.size(); ++i) {
      const std::size_t at = dataEntries + kDataEntry * i;
      // Data entries hold addresses relative to the image, unlike the directory entries, whose
      // offsets count from the section's start.
      Store32(section_, at, address + layout_.DataOffsets[i]);
      Store32(section_, at + 4, items_[i].DataSize);
    }
    std::size_t at = layout_.DirectorySize;
    for (const rtl::String& name : layout_.Names) {
      Store16(section_, at, static_cast<rtl::Word>(name.size()));
      // The step inside the call moves past the length first, then past each character. A
      // two-character name at 88 has its length at 88, characters at 90 and 92, and the next name
      // at 94, as LayOut counted.
      for (const rtl::Char c : name) Store16(section_, at += 2, c);
      at += 2;
    }
  }

 private:
  template <class Runs, class IdOf>
  void Header(std::size_t at, const Runs& runs, IdOf idOf) {
    // The format wants named entries ahead of numbered ones; this only counts them, so the items
    // must already come in that order.
    const auto named = std::ranges::count_if(runs, [&](const TTree::TRun& run) { return idOf(run).Named; });
    Store32(section_, at + 4, timeStamp_);
    Store16(section_, at + 12, static_cast<rtl::Word>(named));
    Store16(section_, at + 14, static_cast<rtl::Word>(std::size(runs) - std::size_t(named)));
  }

  void Entry(std::size_t at, const TResId& id, std::uint32_t target) {
    Store32(section_, at, id.Named ? kSubdirectory | NameOffset(id) : id.Ordinal);
    Store32(section_, at + 4, target);
  }

  void Languages(std::size_t at, const TTree::TRun& name, std::uint32_t dataEntries) {
    Store32(section_, at + 4, timeStamp_);
    // Languages are always numbers, so the count of named entries at offset 12 keeps the zero of
    // the fresh buffer. Their targets carry no kSubdirectory bit, which marks them as data
    // entries.
    Store16(section_, at + 14, static_cast<rtl::Word>(name.Count));
    for (std::size_t i = 0; i < name.Count; ++i) {
      const std::size_t item = name.First + i;
      Store32(section_, at + kDirectory + kDirectoryEntry * i, items_[item].Language);
      Store32(section_, at + kDirectory + kDirectoryEntry * i + 4,
              static_cast<std::uint32_t>(dataEntries + kDataEntry * item));
    }
  }

  // The result is dereferenced unchecked: Id must be a named one from the items that were laid
  // out.
  std::uint32_t NameOffset(const TResId& id) const { return layout_.NameOffsets.find(StoredName(id))->second; }

  std::span<rtl::Byte> section_;
  const std::vector<TResItem>& items_;
  const TSectionLayout& layout_;
  std::uint32_t timeStamp_;
};

}  // namespace

TSectionLayout LayOut(const std::vector<TResItem>& items) {
  TSectionLayout layout;
  const TTree tree(items);
  // One directory for the root, each type and each name; one directory entry for each type, name
  // and item; one data entry for each item.
  layout.DirectorySize = static_cast<std::uint32_t>(kDirectory * (1 + tree.Types.size() + tree.Names.size()) +
                                                    (kDirectoryEntry + kDataEntry) * items.size() +
                                                    kDirectoryEntry * (tree.Types.size() + tree.Names.size()));
  std::uint64_t namesEnd = layout.DirectorySize;
  for (const TResItem& item : items) {
    for (const TResId* id : {&item.Type, &item.Name}) {
      // Types and names share one pool, so a string used as both is stored once.
      if (!id->Named || layout.NameOffsets.contains(StoredName(*id))) continue;
      layout.NameOffsets.emplace(StoredName(*id), static_cast<std::uint32_t>(namesEnd));
      layout.Names.emplace_back(StoredName(*id));
      namesEnd += 2 + 2 * layout.Names.back().size();
    }
  }
  std::uint64_t offset = AlignUp(namesEnd, 4);
  for (const TResItem& item : items) {
    // Capped so that the cast cannot wrap. The running offset stays in 64 bits, so DataEnd still
    // shows the true size and SectionSize refuses it.
    layout.DataOffsets.push_back(static_cast<std::uint32_t>(std::min<std::uint64_t>(offset, UINT32_MAX)));
    offset = AlignUp(offset + item.DataSize, 4);
  }
  layout.DataEnd = offset;
  return layout;
}

std::uint32_t SectionSize(TMessages& messages, const TSectionLayout& layout, std::uint32_t fileAlignment) {
  const std::uint64_t size = AlignUp(layout.DataEnd, fileAlignment);
  if (size > static_cast<std::uint64_t>(std::numeric_limits<std::int32_t>::max())) messages.Fail(mOutOfMemory);
  return static_cast<std::uint32_t>(size);
}

std::vector<rtl::Byte> BuildSection(const THost& host, const TLink& link, std::uint32_t address,
                                    std::uint32_t fileAlignment) {
  host.Messages().Plain(mWriting);
  const TSectionLayout layout = LayOut(link.Items);
  // Starts zeroed, which the directory writer relies on for the fields it skips, and which leaves
  // the padding between data blocks zero.
  std::vector<rtl::Byte> section(SectionSize(host.Messages(), layout, fileAlignment));
  TDirectoryWriter(section, link.Items, layout, link.TimeStamp).Write(address);
  for (std::size_t i = 0; i < link.Items.size(); ++i) {
    ReadData(host, link, link.Items[i], std::span(section).subspan(layout.DataOffsets[i], link.Items[i].DataSize));
  }
  return section;
}

}  // namespace resjoin
