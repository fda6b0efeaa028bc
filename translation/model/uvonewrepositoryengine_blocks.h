// The sequence behind a language index: positional access and binary search
// like a vector, but inserting or removing one entry moves at most one block
// of entries instead of the whole tail, so that moving every record of a
// large repository once (filling in a new language) stays far from
// quadratic.
#pragma once

#include <algorithm>
#include <cstddef>
#include <utility>
#include <vector>

#include "platform/rtl/system.h"

namespace uvobase {

template <typename T>
class TBlockSequence {
 public:
  rtl::Integer Count() const { return count_; }

  // Pos in 0 .. Count - 1.
  const T& operator[](rtl::Integer Pos) const {
    const std::size_t block = BlockOf(Pos);
    return blocks_[block][static_cast<std::size_t>(Pos - starts_[block])];
  }

  // Pos in 0 .. Count.
  void Insert(rtl::Integer Pos, T Value) {
    if (blocks_.empty()) {
      blocks_.emplace_back();
      starts_.push_back(0);
    }
    const std::size_t block = Pos == count_ ? blocks_.size() - 1 : BlockOf(Pos);
    std::vector<T>& entries = blocks_[block];
    entries.insert(entries.begin() + (Pos - starts_[block]), std::move(Value));
    ++count_;
    Shift(block + 1, 1);
    if (entries.size() > kMaxBlock) Split(block);
  }

  // Removes the entry at Pos (0 .. Count - 1) and returns it.
  T Extract(rtl::Integer Pos) {
    const std::size_t block = BlockOf(Pos);
    std::vector<T>& entries = blocks_[block];
    const auto at = entries.begin() + (Pos - starts_[block]);
    T value = std::move(*at);
    entries.erase(at);
    --count_;
    Shift(block + 1, -1);
    if (entries.empty()) {
      blocks_.erase(blocks_.begin() + static_cast<std::ptrdiff_t>(block));
      starts_.erase(starts_.begin() + static_cast<std::ptrdiff_t>(block));
    }
    return value;
  }

  // Replaces the whole sequence.
  void Assign(std::vector<T> Values) {
    Clear();
    const std::size_t fill = kMaxBlock / 2;
    for (std::size_t from = 0; from < Values.size(); from += fill) {
      const std::size_t to = std::min(Values.size(), from + fill);
      starts_.push_back(static_cast<rtl::Integer>(from));
      blocks_.emplace_back(std::make_move_iterator(Values.begin() + static_cast<std::ptrdiff_t>(from)),
                           std::make_move_iterator(Values.begin() + static_cast<std::ptrdiff_t>(to)));
    }
    count_ = static_cast<rtl::Integer>(Values.size());
  }

  void Clear() {
    blocks_.clear();
    starts_.clear();
    count_ = 0;
  }

  // The first position whose entry IsBefore does not accept; IsBefore must
  // accept a prefix of the sequence and nothing after it.
  template <typename Pred>
  rtl::Integer PartitionPoint(Pred IsBefore) const {
    const auto block = std::partition_point(blocks_.begin(), blocks_.end(),
                                            [&](const std::vector<T>& entries) { return IsBefore(entries.back()); });
    if (block == blocks_.end()) return count_;
    const auto at = std::partition_point(block->begin(), block->end(), IsBefore);
    return starts_[static_cast<std::size_t>(block - blocks_.begin())] + static_cast<rtl::Integer>(at - block->begin());
  }

  template <typename F>
  void ForEach(F Visit) const {
    for (const std::vector<T>& entries : blocks_)
      for (const T& entry : entries) Visit(entry);
  }

 private:
  static constexpr std::size_t kMaxBlock = 1024;

  std::size_t BlockOf(rtl::Integer Pos) const {
    return static_cast<std::size_t>(std::upper_bound(starts_.begin(), starts_.end(), Pos) - starts_.begin()) - 1;
  }

  void Shift(std::size_t FromBlock, rtl::Integer Delta) {
    for (std::size_t b = FromBlock; b < starts_.size(); ++b) starts_[b] += Delta;
  }

  void Split(std::size_t Block) {
    std::vector<T>& entries = blocks_[Block];
    const std::size_t half = entries.size() / 2;
    std::vector<T> upper(std::make_move_iterator(entries.begin() + static_cast<std::ptrdiff_t>(half)),
                         std::make_move_iterator(entries.end()));
    entries.erase(entries.begin() + static_cast<std::ptrdiff_t>(half), entries.end());
    const rtl::Integer start = starts_[Block] + static_cast<rtl::Integer>(half);
    blocks_.insert(blocks_.begin() + static_cast<std::ptrdiff_t>(Block) + 1, std::move(upper));
    starts_.insert(starts_.begin() + static_cast<std::ptrdiff_t>(Block) + 1, start);
  }

  // Every block holds at least one entry; starts_[b] is the position of the
  // first entry of blocks_[b].
  std::vector<std::vector<T>> blocks_;
  std::vector<rtl::Integer> starts_;
  rtl::Integer count_ = 0;
};

}  // namespace uvobase
