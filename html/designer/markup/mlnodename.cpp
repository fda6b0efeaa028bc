#include "html/designer/markup/mlnodename.h"

#include <array>
#include <atomic>
#include <cstddef>
#include <mutex>
#include <string>
#include <type_traits>
#include <memory>
#include <stdexcept>
#include <unordered_set>
#include <vector>

#include "platform/markup/mlparserutils.h"

namespace markdesk {

using rtl::String;
using rtl::StringView;

namespace {

// A shared name and how many nodes use it (and whether a thread's recent
// names hold it). The count moves without the lock while it stays above
// zero; it reaches zero only under the lock, and leaves zero only there, so
// an entry goes only when no node and no thread can reach it.
struct TSharedName {
  explicit TSharedName(StringView Name) : text(Name), hash(markup::Hash(Name)) {}
  const String text;
  // The builder asks an element's hash at every tag.
  const rtl::Integer hash;
  mutable std::atomic<std::size_t> uses{0};
  // Its number in the nodes' table (TNodeName), given as it is made.
  mutable std::uint32_t number = 0;
};
static_assert(std::is_standard_layout_v<TSharedName> && offsetof(TSharedName, text) == 0,
              "a name's text is read through the name's pointer alone");

struct TSharedNameHash {
  using is_transparent = void;
  std::size_t operator()(StringView Text) const { return std::hash<StringView>{}(Text); }
  std::size_t operator()(const TSharedName& Name) const { return (*this)(Name.text); }
};

struct TSharedNameEqual {
  using is_transparent = void;
  static StringView TextOf(StringView Text) { return Text; }
  static StringView TextOf(const TSharedName& Name) { return Name.text; }
  bool operator()(const auto& a, const auto& b) const { return TextOf(a) == TextOf(b); }
};

}  // namespace

// The numbers of the names in use: a number let go is given again.
class TNameNumbers {
 public:
  static TNameNumbers& Of() {
    static TNameNumbers& numbers = *new TNameNumbers;
    return numbers;
  }

  std::uint32_t Take(std::uintptr_t Entry) {
    const std::lock_guard lock(mutex_);
    std::uint32_t number = 0;
    if (!free_.empty()) {
      number = free_.back();
    } else {
      if (next_ == TNodeName::kPageSize * TNodeName::kPages) throw std::length_error("Too many names");
      number = next_;
      // Room for every number to come back, so that giving one back, as a
      // node is let go, never fails.
      if (free_.capacity() < next_) free_.reserve(std::size_t{next_} * 2);
    }
    std::atomic<std::atomic<std::uintptr_t>*>& page = TNodeName::pages_[number >> TNodeName::kPageBits];
    if (!page.load(std::memory_order_relaxed))
      page.store(new std::atomic<std::uintptr_t>[TNodeName::kPageSize](), std::memory_order_release);
    page.load(std::memory_order_relaxed)[number & (TNodeName::kPageSize - 1)].store(Entry, std::memory_order_relaxed);
    if (!free_.empty()) {
      free_.pop_back();
    } else {
      ++next_;
    }
    return number;
  }

  void Give(std::uint32_t Number) {
    const std::lock_guard lock(mutex_);
    TNodeName::pages_[Number >> TNodeName::kPageBits].load(std::memory_order_relaxed)[Number & (TNodeName::kPageSize - 1)]
        .store(0, std::memory_order_relaxed);
    free_.push_back(Number);
  }

 private:
  std::mutex mutex_;
  // 0 is no name.
  std::uint32_t next_ = 1;
  std::vector<std::uint32_t> free_;
};

namespace {

// Every shared name in use: a name goes when its last node lets it go, so a
// long session holds only the names of the documents it has open (and the
// few each thread used last).
class TSharedNames {
 public:
  // Uses more uses of the name Text, made if it is new.
  const TSharedName* Acquire(StringView Text, std::size_t Uses) {
    const std::lock_guard lock(mutex_);
    auto found = names_.find(Text);
    if (found == names_.end()) {
      found = names_.emplace(Text).first;
      try {
        found->number = TNameNumbers::Of().Take(reinterpret_cast<std::uintptr_t>(&*found));
      } catch (...) {
        names_.erase(found);
        throw;
      }
    }
    found->uses.fetch_add(Uses, std::memory_order_relaxed);
    return &*found;
  }

  void Release(const TSharedName* Name) {
    // Above one, this use is not the last: counted down without the lock.
    std::size_t uses = Name->uses.load(std::memory_order_relaxed);
    while (uses > 1) {
      if (Name->uses.compare_exchange_weak(uses, uses - 1, std::memory_order_acq_rel, std::memory_order_relaxed))
        return;
    }
    const std::lock_guard lock(mutex_);
    if (Name->uses.fetch_sub(1, std::memory_order_acq_rel) == 1) {
      TNameNumbers::Of().Give(Name->number);
      names_.erase(names_.find(Name->text));
    }
  }

 private:
  // Nodes are made and freed on whichever thread builds or frees a document.
  std::mutex mutex_;
  std::unordered_set<TSharedName, TSharedNameHash, TSharedNameEqual> names_;
};

// Never destroyed: nodes held by objects of static duration (a writer kept
// for the next save) are let go at exit, after any static table would be.
TSharedNames& SharedNames() {
  static TSharedNames& names = *new TSharedNames;
  return names;
}

// The names this thread used last, each with a use of its own: a page
// names its nodes with a few names over and over, and one found here is
// taken without the lock. Plain data, so that a look here costs no check
// that the thread's copy was made.
struct TRecentNames {
  static constexpr std::size_t kSlots = 256;
  std::array<const TSharedName*, kSlots> slots;
  // Set once the thread's names are let go, as it ends: names made after
  // that are the table's alone.
  bool gone;
};

thread_local TRecentNames recentNames{};

// Lets go of the thread's recent names as the thread ends; made with the
// first name the thread keeps.
struct TRecentNamesRelease {
  ~TRecentNamesRelease() {
    recentNames.gone = true;
    for (const TSharedName*& name : recentNames.slots) {
      if (name) SharedNames().Release(name);
      name = nullptr;
    }
  }
};

std::size_t RecentSlotOf(StringView Text) {
  // Names differ mostly in their length and their ends.
  const std::size_t size = Text.size();
  return (size * 61 + Text[0] * 7 + Text[size / 2] * 3 + Text[size - 1]) % TRecentNames::kSlots;
}

// A use of the non-empty name Text.
const TSharedName* AcquireName(StringView Text) {
  TRecentNames& recent = recentNames;
  const TSharedName*& slot = recent.slots[RecentSlotOf(Text)];
  if (slot && slot->text == Text) {
    slot->uses.fetch_add(1, std::memory_order_relaxed);
    return slot;
  }
  if (recent.gone) return SharedNames().Acquire(Text, 1);
  thread_local TRecentNamesRelease release;
  // The node's use and the slot's.
  const TSharedName* const name = SharedNames().Acquire(Text, 2);
  if (slot) SharedNames().Release(slot);
  slot = name;
  return name;
}

}  // namespace

std::atomic<std::atomic<std::uintptr_t>*> TNodeName::pages_[TNodeName::kPages];

const String& TNodeName::NoName() {
  static const String none;
  return none;
}

rtl::Integer TNodeName::Hash() const {
  if (number_ == 0) return 0;
  const std::uintptr_t entry = Entry(number_);
  if (entry & kOwn) return markup::Hash(Text());
  return reinterpret_cast<const TSharedName*>(entry)->hash;
}

void TNodeName::Assign(StringView Text, bool Shared) {
  // Text may be this name itself: the new one is made before the old goes.
  std::uint32_t made = 0;
  if (Text.empty()) {
    made = 0;
  } else if (Shared) {
    made = AcquireName(Text)->number;
  } else {
    auto own = std::make_unique<String>(Text);
    made = TNameNumbers::Of().Take(reinterpret_cast<std::uintptr_t>(own.get()) | kOwn);
    own.release();
  }
  Release();
  number_ = made;
}

void TNodeName::Clear() {
  Release();
  number_ = 0;
}

void TNodeName::Release() {
  if (number_ == 0) return;
  const std::uintptr_t entry = Entry(number_);
  if (entry & kOwn) {
    TNameNumbers::Of().Give(number_);
    delete reinterpret_cast<String*>(entry & ~kOwn);
  } else {
    SharedNames().Release(reinterpret_cast<const TSharedName*>(entry));
  }
}

}  // namespace markdesk
