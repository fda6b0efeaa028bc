#include "html/designer/markup/mlnodename.h"

#include <mutex>
#include <string>
#include <unordered_map>

namespace markdesk {

using rtl::String;
using rtl::StringView;

namespace {

struct TTextHash {
  using is_transparent = void;
  std::size_t operator()(StringView Text) const { return std::hash<StringView>{}(Text); }
};

// Every shared name in use, with how many nodes use it: a name goes when
// its last node lets it go, so a long session holds only the names of the
// documents it has open.
class TSharedNames {
 public:
  using TEntry = std::pair<const String, std::size_t>;

  TEntry* Acquire(StringView Text) {
    const std::lock_guard lock(mutex_);
    auto found = names_.find(Text);
    if (found == names_.end()) found = names_.emplace(String(Text), 0).first;
    ++found->second;
    return &*found;
  }

  void Release(TEntry* Entry) {
    const std::lock_guard lock(mutex_);
    if (--Entry->second == 0) names_.erase(names_.find(Entry->first));
  }

 private:
  // Nodes are made and freed on whichever thread builds or frees a document.
  std::mutex mutex_;
  std::unordered_map<String, std::size_t, TTextHash, std::equal_to<>> names_;
};

// Never destroyed: nodes held by objects of static duration (a writer kept
// for the next save) are let go at exit, after any static table would be.
TSharedNames& SharedNames() {
  static TSharedNames& names = *new TSharedNames;
  return names;
}

const String& NoName() {
  static const String none;
  return none;
}

}  // namespace

const String& TNodeName::Text() const {
  if (bits_ == 0) return NoName();
  if (bits_ & kOwn) return *reinterpret_cast<const String*>(bits_ & ~kOwn);
  return reinterpret_cast<const TSharedNames::TEntry*>(bits_)->first;
}

void TNodeName::Assign(StringView Text, bool Shared) {
  // Text may be this name itself: the new one is made before the old goes.
  std::uintptr_t made = 0;
  if (Text.empty()) {
    made = 0;
  } else if (Shared) {
    made = reinterpret_cast<std::uintptr_t>(SharedNames().Acquire(Text));
  } else {
    made = reinterpret_cast<std::uintptr_t>(new String(Text)) | kOwn;
  }
  Release();
  bits_ = made;
}

void TNodeName::Clear() {
  Release();
  bits_ = 0;
}

void TNodeName::Release() {
  if (bits_ == 0) return;
  if (bits_ & kOwn) {
    delete reinterpret_cast<String*>(bits_ & ~kOwn);
  } else {
    SharedNames().Release(reinterpret_cast<TSharedNames::TEntry*>(bits_));
  }
}

}  // namespace markdesk
