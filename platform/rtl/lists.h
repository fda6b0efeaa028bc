// Lists of pointers: TList holds untyped pointers it does not own, TObjectList
// holds objects and by default frees them when they leave the list.
#pragma once

#include <functional>
#include <vector>

#include "platform/rtl/exceptions.h"
#include "platform/rtl/tobject.h"

namespace rtl {

enum TListNotification { lnAdded, lnExtracted, lnDeleted };

// < 0 when Item1 sorts before Item2, 0 when equal, > 0 after.
using TListSortCompare = std::function<Integer(Pointer Item1, Pointer Item2)>;

// Indices run from 0 to Count-1; a bad index raises EListError
// "List index out of bounds (<index>)".
class TList : public TObject {
 public:
  TList() = default;
  ~TList() override;

  Integer Count() const { return static_cast<Integer>(items_.size()); }
  // Growing adds null items; shrinking deletes the items past the new end.
  // A negative count raises EListError "List count out of bounds (<count>)".
  void SetCount(Integer NewCount);
  Integer Capacity() const { return static_cast<Integer>(items_.capacity()); }
  // Below Count raises EListError "List capacity out of bounds (<capacity>)".
  void SetCapacity(Integer NewCapacity);

  Pointer Items(Integer Index) const;
  void Put(Integer Index, Pointer Item);
  Pointer First() const { return Items(0); }
  Pointer Last() const { return Items(Count() - 1); }

  Integer Add(Pointer Item);
  // Index may be Count (appends).
  void Insert(Integer Index, Pointer Item);
  void Delete(Integer Index);
  // Deletes the first occurrence of Item; answers its former index or -1.
  Integer Remove(Pointer Item);
  // Takes the first occurrence of Item out of the list without deleting it
  // (an owning list does not free it); answers Item, or null when absent.
  Pointer Extract(Pointer Item);
  Integer IndexOf(Pointer Item) const;
  void Exchange(Integer Index1, Integer Index2);
  // Takes the item at CurIndex out and puts it back at NewIndex.
  void Move(Integer CurIndex, Integer NewIndex);
  // Removes every null item.
  void Pack();
  void Clear();
  void Sort(const TListSortCompare& Compare);

 protected:
  // Called after an item other than null entered (lnAdded) or left the list
  // (lnExtracted when taken out with Extract, lnDeleted otherwise).
  virtual void Notify(Pointer Ptr, TListNotification Action);

 private:
  void CheckIndex(Integer Index) const;

  std::vector<Pointer> items_;
};

// A list of objects that, while OwnsObjects is true (the default), frees an
// object when it is deleted, removed, replaced or cleared, and when the list
// is destroyed. Objects always go in and out as TObject*, so that the pointer
// freed is the one the object was created as.
class TObjectList : public TList {
 public:
  explicit TObjectList(bool AOwnsObjects = true) : ownsObjects_(AOwnsObjects) {}
  ~TObjectList() override;

  bool OwnsObjects() const { return ownsObjects_; }
  void SetOwnsObjects(bool Value) { ownsObjects_ = Value; }

  TObject* Items(Integer Index) const { return static_cast<TObject*>(TList::Items(Index)); }
  void Put(Integer Index, TObject* AObject) { TList::Put(Index, AObject); }
  TObject* First() const { return static_cast<TObject*>(TList::First()); }
  TObject* Last() const { return static_cast<TObject*>(TList::Last()); }
  Integer Add(TObject* AObject) { return TList::Add(AObject); }
  void Insert(Integer Index, TObject* AObject) { TList::Insert(Index, AObject); }
  Integer Remove(TObject* AObject) { return TList::Remove(AObject); }
  TObject* Extract(TObject* Item) { return static_cast<TObject*>(TList::Extract(Item)); }
  Integer IndexOf(TObject* AObject) const { return TList::IndexOf(AObject); }

 protected:
  void Notify(Pointer Ptr, TListNotification Action) override;

 private:
  bool ownsObjects_;
};

namespace detail {
// Sorts the positions 0..Count-1 of a list in place by quicksort, through
// Compare(i, j) (< 0, 0, > 0) and Exchange(i, j). Every scan stays inside the
// list and recursion goes into the smaller part, so a compare function that
// contradicts itself gives some order but never reads outside the list or
// exhausts the stack.
void QuickSort(Integer Count, const std::function<Integer(Integer, Integer)>& Compare,
               const std::function<void(Integer, Integer)>& Exchange);
}  // namespace detail

}  // namespace rtl
