// Collections: ordered lists of items of one class, held by a property of a
// persistent object and streamed with it. Each item knows its collection,
// its position in it and an identifier that stays with it while it moves.
// A collection owns its items; an item freed directly leaves its collection
// first.
#pragma once

#include <functional>
#include <vector>

#include "platform/rtl/classes.h"

namespace pantil {

using namespace rtl;

class TCollection;

class TCollectionItem : public TPersistent {
 public:
  // Joins Collection at its end unless it is null.
  explicit TCollectionItem(TCollection* Collection);
  ~TCollectionItem() override;
  TCollectionItem(const TCollectionItem&) = delete;
  TCollectionItem& operator=(const TCollectionItem&) = delete;

  TCollection* Collection() const { return collection_; }
  // Leaves the present collection and joins Value at its end (null: none).
  void SetCollection(TCollection* Value);
  // Given by the collection when the item joins it, never reused by it.
  Integer ID() const { return id_; }
  // -1 outside a collection.
  Integer Index() const;
  // Moves the item to Value within its collection; raises EListError
  // "List index out of bounds (<Value>)" outside it.
  void SetIndex(Integer Value);
  // The name an editor shows; the default is the class name.
  virtual String DisplayName() const;

 private:
  friend class TCollection;
  TCollection* collection_ = nullptr;
  Integer id_ = 0;
};

class TCollection : public TPersistent {
 public:
  // Makes a new item that has joined the collection it is given.
  using TCollectionItemClass = std::function<TCollectionItem*(TCollection* Collection)>;

  explicit TCollection(TCollectionItemClass ItemClass);
  ~TCollection() override;
  TCollection(const TCollection&) = delete;
  TCollection& operator=(const TCollection&) = delete;

  template <class T>
  static TCollectionItemClass ItemClassOf() {
    return [](TCollection* Collection) -> TCollectionItem* { return new T(Collection); };
  }

  // The persistent object the collection belongs to; null for a free one.
  virtual TPersistent* Owner() const { return nullptr; }

  Integer Count() const { return static_cast<Integer>(items_.size()); }
  // Raises EListError "List index out of bounds (<Index>)" outside 0..Count-1.
  TCollectionItem* Items(Integer Index) const;
  TCollectionItem* Add();
  // A new item at Index (0..Count).
  TCollectionItem* Insert(Integer Index);
  // Frees the item at Index.
  void Delete(Integer Index);
  // Frees every item, the last first.
  void Clear();
  // Null when no item carries ID.
  TCollectionItem* FindItemID(Integer ID) const;

  // Changes between the two calls are reported once, at the outermost
  // EndUpdate.
  void BeginUpdate() { ++updateCount_; }
  void EndUpdate();
  Integer UpdateCount() const { return updateCount_; }
  // Called by the component reader once it has read the collection's items
  // from a stream (in place of those it had).
  virtual void Loaded() {}
  // Called after items were added, removed, moved or cleared (Item: the one
  // item concerned, null for several).
  TEvent<void(TCollection& Sender, TCollectionItem* Item)> OnChanged;

 private:
  friend class TCollectionItem;
  void InsertItem(TCollectionItem& Item, Integer Index);
  void RemoveItem(TCollectionItem& Item);
  void Changed(TCollectionItem* Item);
  void CheckIndex(Integer Index, Integer Last) const;

  TCollectionItemClass itemClass_;
  std::vector<TCollectionItem*> items_;
  Integer nextId_ = 0;
  Integer updateCount_ = 0;
  bool changedInUpdate_ = false;
};

// A collection that belongs to a persistent object, which Owner answers.
class TOwnedCollection : public TCollection {
 public:
  TOwnedCollection(TPersistent* AOwner, TCollectionItemClass ItemClass)
      : TCollection(std::move(ItemClass)), owner_(AOwner) {}
  TPersistent* Owner() const override { return owner_; }

 private:
  TPersistent* owner_;
};

}  // namespace pantil
