// An ordered list of distinct pointers that a long list can lose entries
// from one by one without growing quadratic: an entry leaves its slot empty
// (found through a hash of entries to slots), a Fenwick tree counts the
// filled slots, so an entry's position and the entry at a position take
// logarithmic time, and the empty slots are squeezed out once they outnumber
// the entries. A walk (ForEachBackward) may add and remove entries as it
// goes: slots keep their places until it ends.
#pragma once

#include <algorithm>
#include <bit>
#include <cstddef>
#include <unordered_map>
#include <vector>

namespace rtl {

template <class T>
class TSlotList {
 public:
  static constexpr std::size_t npos = static_cast<std::size_t>(-1);

  std::size_t Count() const { return count_; }
  bool Empty() const { return count_ == 0; }
  bool Contains(const T* Item) const { return slotOf_.contains(Item); }

  // The entry at Index, 0 to Count() - 1.
  T* At(std::size_t Index) const {
    std::size_t node = 0;
    std::size_t rest = Index + 1;
    for (std::size_t step = std::bit_floor(tree_.size()); step > 0; step >>= 1) {
      if (node + step <= tree_.size() && tree_[node + step - 1] < rest) {
        node += step;
        rest -= tree_[node - 1];
      }
    }
    return slots_[node];
  }

  // The entry's position; npos when it is not in the list.
  std::size_t IndexOf(const T* Item) const {
    const auto found = slotOf_.find(Item);
    return found == slotOf_.end() ? npos : FilledBefore(found->second);
  }

  // Appends Item, which must not be in the list.
  void Add(T* Item) {
    const std::size_t slot = slots_.size();
    slots_.push_back(Item);
    // Node slot + 1 counts the slots (slot + 1 - lowbit, slot].
    const std::size_t node = slot + 1;
    tree_.push_back(1 + FilledBefore(slot) - FilledBefore(node - (node & -node)));
    slotOf_.emplace(Item, slot);
    ++count_;
  }

  // False when Item is not in the list.
  bool Remove(const T* Item) {
    // Most components' lists are empty: no hash to ask then.
    if (count_ == 0) return false;
    const auto found = slotOf_.find(Item);
    if (found == slotOf_.end()) return false;
    const std::size_t slot = found->second;
    slotOf_.erase(found);
    slots_[slot] = nullptr;
    for (std::size_t node = slot + 1; node <= tree_.size(); node += node & -node) --tree_[node - 1];
    --count_;
    Tidy();
    return true;
  }

  // Puts Item, which is in the list, at position Index (0 to Count() - 1);
  // the entries between move up or down by one.
  void Move(const T* Item, std::size_t Index) {
    Squeeze();
    const std::size_t from = slotOf_.at(Item);
    if (from < Index)
      std::rotate(slots_.begin() + from, slots_.begin() + from + 1, slots_.begin() + Index + 1);
    else
      std::rotate(slots_.begin() + Index, slots_.begin() + from, slots_.begin() + from + 1);
    for (std::size_t slot = std::min(from, Index); slot <= std::max(from, Index); ++slot) slotOf_[slots_[slot]] = slot;
  }

  // Calls Proc on each entry, the last first, as long as it is in the list
  // when its turn comes; entries added meanwhile are not visited.
  template <class Proc>
  void ForEachBackward(Proc&& Visit) {
    // A leaf component hears of every sibling that goes: nothing to walk or tidy.
    if (slots_.empty()) return;
    ++walks_;
    struct TEnd {
      TSlotList& list;
      ~TEnd() {
        --list.walks_;
        list.Tidy();
      }
    } end{*this};
    for (std::size_t slot = slots_.size(); slot-- > 0;)
      if (T* item = slots_[slot]) Visit(item);
  }

  // Calls Proc on each entry, the first first; Proc must not change the list.
  template <class Proc>
  void ForEach(Proc&& Visit) const {
    for (T* item : slots_)
      if (item) Visit(item);
  }

 private:
  std::size_t FilledBefore(std::size_t Slot) const {
    std::size_t sum = 0;
    for (std::size_t node = Slot; node > 0; node &= node - 1) sum += tree_[node - 1];
    return sum;
  }

  // Drops empty slots at the end, and squeezes out the others once they
  // outnumber the entries; not while a walk counts on the slots' places.
  void Tidy() {
    if (walks_ > 0) return;
    while (!slots_.empty() && slots_.back() == nullptr) {
      slots_.pop_back();
      tree_.pop_back();
    }
    if (slots_.size() - count_ > count_) Squeeze();
  }

  void Squeeze() {
    if (slots_.size() == count_) return;
    std::erase(slots_, nullptr);
    tree_.resize(slots_.size());
    for (std::size_t slot = 0; slot < slots_.size(); ++slot) {
      slotOf_[slots_[slot]] = slot;
      tree_[slot] = (slot + 1) & -(slot + 1);
    }
  }

  std::vector<T*> slots_;
  std::vector<std::size_t> tree_;
  std::unordered_map<const T*, std::size_t> slotOf_;
  std::size_t count_ = 0;
  std::size_t walks_ = 0;
};

}  // namespace rtl
