#include "platform/rtl/intflist.h"

#include <utility>

namespace rtl::detail {

namespace {

using Guard = std::lock_guard<std::recursive_mutex>;

constexpr std::size_t At(Integer index) {
  return static_cast<std::size_t>(index);
}

// The object's IInterface pointer, which identifies the object. An object
// that implements several interfaces hands out a different pointer for each,
// so comparing the pointers as given would miss an item added through one
// interface and looked up through another; the IInterface it answers to a
// query is the same whichever interface is asked.
IInterface* Identity(IInterface* item) {
  if (!item) return nullptr;
  void* unknown = nullptr;
  if (item->QueryInterface(IInterface::IID, &unknown) != S_OK || !unknown) return item;
  auto* identity = static_cast<IInterface*>(unknown);
  // The list's own reference to the item keeps the object, and so this
  // pointer, alive.
  identity->Release();
  return identity;
}

}  // namespace

TInterfaceListStore::~TInterfaceListStore() = default;

TInterfaceListStore::Entry TInterfaceListStore::MakeEntry(const ComPtr<IInterface>& Item) {
  return Entry{Item, nullptr};
}

IInterface* TInterfaceListStore::Entry::KnownIdentity() {
  if (!Identity && Item) Identity = rtl::detail::Identity(Item.get());
  return Identity;
}

void TInterfaceListStore::CheckIndex(Integer Index) const {
  if (Index < 0 || At(Index) >= items_.size()) throw EListError(u"List index out of bounds (%d)", {Index});
}

ComPtr<IInterface> TInterfaceListStore::Get(Integer Index) {
  Guard guard(mutex_);
  CheckIndex(Index);
  return items_[At(Index)].Item;
}

Integer TInterfaceListStore::GetCapacity() {
  Guard guard(mutex_);
  return static_cast<Integer>(items_.capacity());
}

Integer TInterfaceListStore::GetCount() {
  Guard guard(mutex_);
  return static_cast<Integer>(items_.size());
}

// Replaced and removed items are released only after the list is consistent
// again, so an object whose destruction calls back into the list finds it in
// order.
void TInterfaceListStore::Put(Integer Index, const ComPtr<IInterface>& Item) {
  Guard guard(mutex_);
  CheckIndex(Index);
  Entry old = std::exchange(items_[At(Index)], MakeEntry(Item));
}

void TInterfaceListStore::SetCapacity(Integer NewCapacity) {
  Guard guard(mutex_);
  if (NewCapacity < 0 || At(NewCapacity) < items_.size())
    throw EListError(u"List capacity out of bounds (%d)", {NewCapacity});
  std::vector<Entry> resized;
  resized.reserve(At(NewCapacity));
  for (Entry& e : items_) resized.push_back(std::move(e));
  items_.swap(resized);
}

void TInterfaceListStore::SetCount(Integer NewCount) {
  Guard guard(mutex_);
  if (NewCount < 0) throw EListError(u"List count out of bounds (%d)", {NewCount});
  std::vector<Entry> removed;
  for (std::size_t i = At(NewCount); i < items_.size(); ++i) removed.push_back(std::move(items_[i]));
  items_.resize(At(NewCount));
}

void TInterfaceListStore::Clear() {
  Guard guard(mutex_);
  std::vector<Entry> removed;
  removed.swap(items_);
}

void TInterfaceListStore::Delete(Integer Index) {
  Guard guard(mutex_);
  CheckIndex(Index);
  Entry removed = std::move(items_[At(Index)]);
  items_.erase(items_.begin() + Index);
}

void TInterfaceListStore::Exchange(Integer Index1, Integer Index2) {
  Guard guard(mutex_);
  CheckIndex(Index1);
  CheckIndex(Index2);
  std::swap(items_[At(Index1)], items_[At(Index2)]);
}

ComPtr<IInterface> TInterfaceListStore::Last() {
  Guard guard(mutex_);
  return Get(static_cast<Integer>(items_.size()) - 1);
}

Integer TInterfaceListStore::IndexOf(const ComPtr<IInterface>& Item) {
  Guard guard(mutex_);
  IInterface* identity = Identity(Item.get());
  for (std::size_t i = 0; i < items_.size(); ++i)
    if (items_[i].KnownIdentity() == identity) return static_cast<Integer>(i);
  return -1;
}

Integer TInterfaceListStore::Add(const ComPtr<IInterface>& Item) {
  return Add(ComPtr<IInterface>(Item));
}

Integer TInterfaceListStore::Add(ComPtr<IInterface>&& Item) {
  Guard guard(mutex_);
  items_.push_back(Entry{std::move(Item), nullptr});
  return static_cast<Integer>(items_.size()) - 1;
}

void TInterfaceListStore::Insert(Integer Index, const ComPtr<IInterface>& Item) {
  Guard guard(mutex_);
  if (Index < 0 || At(Index) > items_.size()) throw EListError(u"List index out of bounds (%d)", {Index});
  items_.insert(items_.begin() + Index, MakeEntry(Item));
}

Integer TInterfaceListStore::Remove(const ComPtr<IInterface>& Item) {
  Guard guard(mutex_);
  const Integer index = IndexOf(Item);
  if (index >= 0) Delete(index);
  return index;
}

}  // namespace rtl::detail
