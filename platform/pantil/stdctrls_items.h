// The items of a list control (list box, combo box, check list box): strings
// with an object each and whatever per-item state the control keeps, which
// moves with its string. The control is told of every insertion and deletion
// so that its current item can follow.
#pragma once

#include <algorithm>
#include <utility>
#include <vector>

#include "platform/rtl/stringlist.h"

namespace pantil {

using rtl::Integer;
using rtl::String;
using rtl::TObject;

// What a list control learns of changes to its items.
class TListItemsOwner {
 public:
  // Whether Add puts a new string in its sorted place (letter case ignored).
  virtual bool ItemsSorted() const = 0;
  virtual void ItemInserted(Integer Index) = 0;
  virtual void ItemDeleted(Integer Index) = 0;
  virtual void ItemsCleared() = 0;
  // Strings changed or moved; the items are still the same in number.
  virtual void ItemsChanged() = 0;

 protected:
  ~TListItemsOwner() = default;
};

// The plain item: a string and its object.
struct TListControlItem {
  String S;
  TObject* Obj = nullptr;
};

// TItem has the members S and Obj of TListControlItem and is default-constructible.
// A bad index raises EStringListError "List index out of bounds (<Index>)".
template <class TItem>
class TListControlItems : public rtl::TStrings {
 public:
  explicit TListControlItems(TListItemsOwner& Owner) : owner_(Owner) {}

  Integer Add(const String& S) override { return AddObject(S, nullptr); }
  Integer AddObject(const String& S, TObject* AObject) override {
    const Integer index = owner_.ItemsSorted() ? SortedIndex(S) : Count();
    InsertObject(index, S, AObject);
    return index;
  }
  void Put(Integer Index, const String& S) override {
    Item(Index).S = S;
    owner_.ItemsChanged();
  }
  void PutObject(Integer Index, TObject* AObject) override { Item(Index).Obj = AObject; }
  void Insert(Integer Index, const String& S) override { InsertObject(Index, S, nullptr); }
  void InsertObject(Integer Index, const String& S, TObject* AObject) override {
    CheckIndex(Index, true);
    TItem item;
    item.S = S;
    item.Obj = AObject;
    items_.insert(items_.begin() + Index, std::move(item));
    owner_.ItemInserted(Index);
  }
  void Delete(Integer Index) override {
    CheckIndex(Index);
    items_.erase(items_.begin() + Index);
    owner_.ItemDeleted(Index);
  }
  void Clear() override {
    items_.clear();
    owner_.ItemsCleared();
  }
  void Exchange(Integer Index1, Integer Index2) override {
    std::swap(Item(Index1), Item(Index2));
    owner_.ItemsChanged();
  }
  void Move(Integer CurIndex, Integer NewIndex) override {
    if (CurIndex == NewIndex) return;
    CheckIndex(NewIndex);
    TItem item = std::move(Item(CurIndex));
    items_.erase(items_.begin() + CurIndex);
    items_.insert(items_.begin() + NewIndex, std::move(item));
    owner_.ItemsChanged();
  }

  // The item with its per-item state.
  TItem& Item(Integer Index) {
    CheckIndex(Index);
    return items_[static_cast<std::size_t>(Index)];
  }
  const TItem& Item(Integer Index) const {
    CheckIndex(Index);
    return items_[static_cast<std::size_t>(Index)];
  }

  // Sorts the items by their strings (letter case ignored), equal ones
  // keeping their order.
  void Sort() {
    std::stable_sort(items_.begin(), items_.end(),
                     [this](const TItem& a, const TItem& b) { return CompareStrings(a.S, b.S) < 0; });
    owner_.ItemsChanged();
  }

 protected:
  String Get(Integer Index) const override { return Item(Index).S; }
  Integer GetCount() const override { return static_cast<Integer>(items_.size()); }
  TObject* GetObject(Integer Index) const override { return Item(Index).Obj; }

 private:
  // Index must lie in 0..Count-1, or 0..Count with Last.
  void CheckIndex(Integer Index, bool Last = false) const {
    if (Index < 0 || Index > Count() || (Index == Count() && !Last))
      throw rtl::EStringListError(u"List index out of bounds (%d)", {Index});
  }
  // After the last string that does not sort after S.
  Integer SortedIndex(const String& S) const {
    const auto place = std::upper_bound(items_.begin(), items_.end(), S, [this](const String& s, const TItem& item) {
      return CompareStrings(s, item.S) < 0;
    });
    return static_cast<Integer>(place - items_.begin());
  }

  TListItemsOwner& owner_;
  std::vector<TItem> items_;
};

}  // namespace pantil
