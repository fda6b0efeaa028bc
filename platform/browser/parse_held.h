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

class HeldAttributes {
 public:
  // Takes the marker attributes out of the start tags of Source that any
  // HTML tokenizer reads alike, attribute by attribute: names and quoted or
  // plain values without references or anything a tokenizer reads two ways,
  // no name twice. A tag that is no tag to the parser (in a comment, in
  // script or other raw text) is found by Claim not being called for it.
  explicit HeldAttributes(ParseSource& Source);
  HeldAttributes(const HeldAttributes&) = delete;
  HeldAttributes& operator=(const HeldAttributes&) = delete;

  bool Empty() const { return tags_.empty(); }
  // The tag at PageOffset made an element.
  void Claim(std::size_t PageOffset);
  // Every tag attributes were held from made an element.
  bool AllClaimed() const;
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
      Attribute operator*() const { return held_->At(at_); }
      Iterator& operator++() {
        ++at_;
        return *this;
      }
      bool operator!=(const Iterator& Other) const { return at_ != Other.at_; }

     private:
      friend class Range;
      Iterator(const HeldAttributes* Held, std::size_t At) : held_(Held), at_(At) {}
      const HeldAttributes* held_;
      std::size_t at_;
    };
    // What a tag no attribute was held from has.
    static Range None() { return {nullptr, 0, 0}; }
    std::size_t size() const { return last_ - first_; }
    Attribute operator[](std::size_t Index) const { return held_->At(first_ + Index); }
    Iterator begin() const { return {held_, first_}; }
    Iterator end() const { return {held_, last_}; }

   private:
    friend class HeldAttributes;
    Range(const HeldAttributes* Held, std::size_t First, std::size_t Last) : held_(Held), first_(First), last_(Last) {}
    const HeldAttributes* held_;
    std::size_t first_;
    std::size_t last_;
  };
  // The attributes held from the tag at PageOffset.
  Range Of(std::size_t PageOffset) const;

 private:
  struct Tag {
    std::uint32_t page;   // the tag's "<" in the page
    std::uint32_t first;  // its first attribute in held_
    bool claimed;
  };
  // An attribute as the page wrote it, from the blank before it to past its
  // value: a designer's page writes the same few markers on most of its
  // tags, and each spelling is kept once however many tags write it.
  struct Spelling {
    std::uint32_t textAt;  // in texts_
    std::uint32_t size;
    std::uint32_t valueAt;  // from textAt; the value ends before the last byte, its quote
    std::uint16_t name;     // in names_
    char quote;
  };
  struct Held {
    std::uint32_t spelling;  // in spellings_
    std::uint16_t place;
  };
  // Markers side by side taken out of the source in one piece at Offset (in
  // the source as it is after the taking): the attributes of held_ from
  // First to the next cut's first.
  struct Cut {
    std::uint32_t offset;
    std::uint32_t first;
  };
  // Reads the start tag at At of Utf8 (At + 1 a letter), holding its
  // marker attributes: where it ends, past its ">", or npos when it is not
  // read alike by every tokenizer (nothing held then). Removed: the bytes
  // the cuts take out before At, counting this tag's.
  std::size_t ReadTag(const std::string& Utf8, std::size_t At, std::size_t PageAt,
                      std::vector<ParseSource::Cut>& Cuts, std::size_t& Removed);
  // Where names_ holds Name, put there when new; none when names_ is full.
  std::optional<std::uint16_t> NameIndex(std::string_view Name);
  // Where spellings_ holds Text, an attribute Name="Value" (views into
  // Text) with the blanks before it, put there when new; none when it is no
  // marker to hold (not a marker's name or value, or a name too many).
  std::optional<std::uint32_t> SpellingIndex(std::string_view Text, std::string_view Name, std::string_view Value,
                                             char Quote);
  std::string_view TextOf(const Spelling& S) const { return std::string_view(texts_).substr(S.textAt, S.size); }
  // The attribute held_[Index].
  Attribute At(std::size_t Index) const;
  // The tags are asked for in the order of the page, but for the few the
  // parser moves: the one after the last found is looked at first.
  const Tag* Find(std::size_t PageOffset) const;

  std::vector<Tag> tags_;
  mutable std::size_t next_ = 0;  // in tags_, after the last found
  std::vector<Held> held_;
  std::vector<Cut> cuts_;
  std::vector<Spelling> spellings_;
  // The spellings by the hash of their text, open addressed: an index into
  // spellings_ plus one, 0 for a free slot; never more than half full.
  std::vector<std::uint32_t> slots_;
  std::string texts_;
  std::vector<rtl::String> names_;
};

}  // namespace browser
