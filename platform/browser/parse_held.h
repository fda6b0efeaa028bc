// The designer's marker attributes ("quor_…") held back from the parser and
// given to the elements their start tags make. On a designer's page they are
// most of the attributes and most of the text, and the parser keeps each
// attribute with its name, value and four positions, many times the text:
// held back, they take a few bytes each, and the parse reads a page a
// fraction of the size.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/browser/parse_source.h"

namespace browser {

// The cuts it makes in Source are told by it to Source (see
// ParseSource::CutsKept) until put back: it lives as long.
class HeldAttributes final : private ParseSource::CutsKept {
 public:
  // Takes the marker attributes out of the start tags of Source that any
  // HTML tokenizer reads alike, attribute by attribute: names and quoted or
  // plain values without references or anything a tokenizer reads two ways,
  // no name twice. A tag that is no tag to the parser (in a comment, in
  // script or other raw text) is found by Claim not being called for it.
  // Tags are named by the offset of their "<" in Source as it is after the
  // taking.
  explicit HeldAttributes(ParseSource& Source);
  HeldAttributes(const HeldAttributes&) = delete;
  HeldAttributes& operator=(const HeldAttributes&) = delete;

  bool Empty() const { return cuts_.empty(); }
  // The tag at Offset made an element.
  void Claim(std::size_t Offset);
  // Every tag attributes were held from made an element.
  bool AllClaimed() const;
  // Source took Edits (in the order of the page, none within a tag
  // attributes were held from): the tags move with the text around them.
  void Move(const std::vector<ParseSource::Edit>& Edits);
  // The attributes go back into Source where they were written, and are
  // held no more: for a page whose parse did not take every tag.
  void PutBack(ParseSource& Source);

  struct Attribute {
    // Its place among the attributes of its tag.
    std::size_t Place;
    const rtl::String* Name;
    // Which of the few names held it has: the same for every attribute of
    // that name, below NameCount().
    std::size_t NameIndex;
    std::string_view Value;  // ASCII
    char16_t Quote;
  };
  std::size_t NameCount() const { return names_.size(); }
  // The attributes held from one tag, in the order written: read where they
  // are held, every element of a designer's page has some.
  class Range {
   public:
    class Iterator {
     public:
      Attribute operator*() const { return held_->At(cut_, marker_); }
      Iterator& operator++();
      bool operator!=(const Iterator& Other) const { return cut_ != Other.cut_ || marker_ != Other.marker_; }

     private:
      friend class Range;
      Iterator(const HeldAttributes* Held, std::size_t Cut) : held_(Held), cut_(Cut) {}
      const HeldAttributes* held_;
      std::size_t cut_;
      std::size_t marker_ = 0;
    };
    // What a tag no attribute was held from has.
    static Range None() { return {nullptr, 0, 0, 0}; }
    std::size_t size() const { return size_; }
    // A number naming the attributes held and their places, the same for
    // every range that holds the same: none for a range of no attribute or
    // of more runs of markers than it tells apart.
    std::optional<std::uint64_t> Layout() const;
    Iterator begin() const { return {held_, first_}; }
    Iterator end() const { return {held_, last_}; }

   private:
    friend class HeldAttributes;
    Range(const HeldAttributes* Held, std::size_t First, std::size_t Last, std::size_t Size)
        : held_(Held), first_(First), last_(Last), size_(Size) {}
    const HeldAttributes* held_;
    std::size_t first_;  // in cuts_
    std::size_t last_;
    std::size_t size_;
  };
  // The attributes held from the tag at Offset.
  Range Of(std::size_t Offset) const;

 private:
  // Markers side by side in a tag, as the page wrote them from the blank
  // before the first to the closing quote of the last: a designer writes
  // the same few runs of markers on most of its tags, and each is kept once
  // however many tags write it.
  struct Group {
    std::uint32_t textAt;  // in texts_
    std::uint32_t size;
    std::uint32_t firstMarker;  // in markers_
    std::uint32_t markers;
  };
  struct Marker {
    std::uint32_t valueAt;  // from its group's text
    std::uint32_t valueSize;
    std::uint16_t name;  // in names_
    char quote;
  };
  // A group taken out of a tag, at Offset in the source as it is after the
  // taking: all a tag keeps of its markers, one or two of these, which live
  // through the parse, the load's peak.
  struct Cut {
    std::uint32_t offset;
    std::uint16_t fromTag;  // bytes from its tag's "<" to Offset
    std::uint8_t place;     // of its first marker among the tag's attributes
    bool claimed;
    std::uint32_t group;  // in groups_
  };
  // Reads the start tag at At of Utf8 (At + 1 a letter), holding its
  // marker attributes: where it ends, past its ">", or npos when it is not
  // read alike by every tokenizer (nothing held then). Removed: the bytes
  // the cuts take out before At, counting this tag's.
  std::size_t ReadTag(const std::string& Utf8, std::size_t At, std::vector<ParseSource::Cut>& Cuts,
                      std::size_t& Removed);
  // Where names_ holds Name, put there when new; none when names_ is full.
  std::optional<std::uint16_t> NameIndex(std::string_view Name);
  // The slot of slots_ for the group written Text: its index plus one, or
  // 0 where it would go when new.
  std::uint32_t& Slot(std::string_view Text);
  std::string_view TextOf(const Group& G) const { return std::string_view(texts_).substr(G.textAt, G.size); }
  std::size_t TagOf(const Cut& C) const { return C.offset - C.fromTag; }
  // Marker Index of the group cuts_[InCut] took out.
  Attribute At(std::size_t InCut, std::size_t Index) const;
  std::size_t RemovedBefore(std::size_t Offset) const override;
  std::size_t SizeOf(const Cut& C) const { return groups_[C.group].size; }
  // The first of the cuts from the tag at Offset (cuts_.size() for none).
  // The tags are asked for in the order of the page, but for the few the
  // parser moves: the cut after the last tag's is looked at first.
  std::size_t Find(std::size_t Offset) const;
  std::size_t CutsEnd(std::size_t First) const;

  std::vector<Cut> cuts_;
  mutable std::size_t next_ = 0;  // in cuts_, after the last tag found
  // The bytes the cuts before each kEvery-th one took out, so that a byte
  // far from the last one asked for finds what was cut in front of it
  // without a sum over all the cuts there.
  static constexpr std::size_t kEvery = 64;
  std::vector<std::uint32_t> removedAt_;
  // The cuts in front of the byte asked for last, and the bytes they took.
  mutable std::size_t cutsBefore_ = 0;
  mutable std::size_t removedBefore_ = 0;
  std::vector<Group> groups_;
  std::vector<Marker> markers_;
  // The groups by the hash of their text, open addressed: an index into
  // groups_ plus one, 0 for a free slot; never more than half full.
  std::vector<std::uint32_t> slots_;
  std::string texts_;
  std::vector<rtl::String> names_;
};

}  // namespace browser
