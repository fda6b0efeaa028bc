// What a translation item holds its texts and its history in. Files hold
// many thousands of items, most with a single empty history entry: both are
// laid out so that an item takes as few blocks of memory as it can.
#pragma once

#include <array>
#include <cstddef>
#include <vector>

#include "translation/model/uvointf.h"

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

// The history of an item, index 0 the most recent. Entry 0 is held in
// place: only older entries take memory of their own.
class TUVOHistory {
 public:
  Integer Count() const { return FHasLatest ? static_cast<Integer>(FOlder.size()) + 1 : 0; }
  // Index is in range.
  TUVOStringPair& operator[](std::size_t Index) { return Index == 0 ? FLatest : FOlder[Index - 1]; }
  const TUVOStringPair& operator[](std::size_t Index) const { return Index == 0 ? FLatest : FOlder[Index - 1]; }
  // Entry becomes entry 0.
  void Insert(TUVOStringPair&& Entry);
  // Index is in range.
  void Delete(std::size_t Index);
  // Entries, in index order, replace the history.
  void Assign(std::vector<TUVOStringPair>&& Entries);

 private:
  TUVOStringPair FLatest;
  bool FHasLatest = false;
  // Entries 1 on; empty without FHasLatest.
  std::vector<TUVOStringPair> FOlder;
};

// The texts of an item, back to back in one string: all of them take one
// block of memory.
class TUVOItemTexts {
 public:
  enum TText : std::size_t { ID, ResName, OrigText, XlatText, Comment, Count };
  // Where each text ends in the block, in the order of TText.
  using TEnds = std::array<std::size_t, Count>;

  StringView Get(TText Which) const { return StringView(FBlock).substr(Begin(Which), FEnds[Which] - Begin(Which)); }
  // S may be a view of these texts.
  void Set(TText Which, StringView S);
  // Replaces every text: Block holds them in the order of TText, each ending
  // where Ends says.
  void Assign(String&& Block, const TEnds& Ends);

 private:
  std::size_t Begin(TText Which) const { return Which == 0 ? 0 : FEnds[Which - 1]; }

  String FBlock;
  TEnds FEnds{};
};

}  // namespace uvobase
