/*
 * Keeps two sides of a membership in step: the pointer in the collection's items_ and the item's
 * own collection_. Joining and leaving both run through SetCollection, which calls InsertItem or
 * RemoveItem, and an item's destructor leaves the same way. Every change ends in Changed, which
 * either reports it or, inside an update, remembers it for the outermost EndUpdate.
 */
#include "platform/pantil/classes_collections.h"

#include <algorithm>

namespace pantil {

TCollectionItem::TCollectionItem(TCollection* Collection) {
  SetCollection(Collection);
}

TCollectionItem::~TCollectionItem() {
  SetCollection(nullptr);
}

void TCollectionItem::SetCollection(TCollection* Value) {
  if (collection_ == Value) return;
  if (collection_) collection_->RemoveItem(*this);
  if (Value) Value->InsertItem(*this, Value->Count());
}

Integer TCollectionItem::Index() const {
  if (!collection_) return -1;
  const auto& items = collection_->items_;
  // A linear search, so the cost grows with the collection.
  return static_cast<Integer>(std::find(items.begin(), items.end(), this) - items.begin());
}

void TCollectionItem::SetIndex(Integer Value) {
  const Integer from = Index();
  if (from < 0 || from == Value) return;
  collection_->CheckIndex(Value, collection_->Count() - 1);
  auto& items = collection_->items_;
  items.erase(items.begin() + from);
  // Value is the final position, counted after the removal: moving A from 0 to 2 in A B C gives B
  // C A.
  items.insert(items.begin() + Value, this);
  collection_->Changed(nullptr);
}

String TCollectionItem::DisplayName() const {
  return ClassName();
}

TCollection::TCollection(TCollectionItemClass ItemClass) : itemClass_(std::move(ItemClass)) {}

// Each deleted item takes itself out of items_ in its destructor, which is what ends the loop.
// Going from the back spares shifting the rest.
TCollection::~TCollection() {
  // No change is reported while the collection goes.
  ++updateCount_;
  while (!items_.empty()) delete items_.back();
}

void TCollection::CheckIndex(Integer Index, Integer Last) const {
  // An empty collection passes Last = -1 from Items, so every index is refused.
  if (Index < 0 || Index > Last) throw EListError(u"List index out of bounds (%d)", {Index});
}

TCollectionItem* TCollection::Items(Integer Index) const {
  CheckIndex(Index, Count() - 1);
  return items_[static_cast<std::size_t>(Index)];
}

TCollectionItem* TCollection::Add() {
  return Insert(Count());
}

TCollectionItem* TCollection::Insert(Integer Index) {
  CheckIndex(Index, Count());
  // The new item joins at the end and is then moved; the update turns both steps into one report.
  BeginUpdate();
  TCollectionItem* item = nullptr;
  try {
    item = itemClass_(this);
    item->SetIndex(Index);
  } catch (...) {
    EndUpdate();
    throw;
  }
  EndUpdate();
  return item;
}

void TCollection::Delete(Integer Index) {
  delete Items(Index);
}

void TCollection::Clear() {
  if (items_.empty()) return;
  BeginUpdate();
  while (!items_.empty()) delete items_.back();
  EndUpdate();
}

TCollectionItem* TCollection::FindItemID(Integer ID) const {
  const auto found =
      std::find_if(items_.begin(), items_.end(), [ID](const TCollectionItem* item) { return item->id_ == ID; });
  return found == items_.end() ? nullptr : *found;
}

void TCollection::EndUpdate() {
  if (--updateCount_ > 0 || !changedInUpdate_) return;
  // Cleared before reporting, so a handler that opens its own update starts with a fresh flag.
  changedInUpdate_ = false;
  Changed(nullptr);
}

void TCollection::InsertItem(TCollectionItem& Item, Integer Index) {
  items_.insert(items_.begin() + Index, &Item);
  Item.collection_ = this;
  // Numbered on every join, so an item that leaves and comes back gets a new ID.
  Item.id_ = nextId_++;
  Changed(&Item);
}

void TCollection::RemoveItem(TCollectionItem& Item) {
  items_.erase(std::find(items_.begin(), items_.end(), &Item));
  Item.collection_ = nullptr;
  // Reports null because the item may be in the middle of its destructor.
  Changed(nullptr);
}

void TCollection::Changed(TCollectionItem* Item) {
  if (updateCount_ > 0) {
    changedInUpdate_ = true;
    return;
  }
  if (OnChanged) OnChanged(*this, Item);
}

}  // namespace pantil
