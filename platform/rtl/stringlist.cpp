#include "platform/rtl/stringlist.h"

#include <utility>

#include "platform/rtl/lists.h"
#include "platform/rtl/sysutils.h"

namespace rtl {

namespace {

constexpr std::size_t At(Integer index) {
  return static_cast<std::size_t>(index);
}

[[noreturn]] void IndexError(Integer index) {
  throw EStringListError(u"List index out of bounds (%d)", {index});
}

[[noreturn]] void SortedListError() {
  throw EStringListError(u"Operation not allowed on sorted list");
}

}  // namespace

// --- TStrings: the operations every list gets from Get, Insert and Delete ---

void TStrings::Put(Integer Index, const String& S) {
  TObject* object = GetObject(Index);
  Delete(Index);
  InsertObject(Index, S, object);
}

void TStrings::PutObject(Integer, TObject*) {}

TObject* TStrings::GetObject(Integer) const {
  return nullptr;
}

Integer TStrings::Add(const String& S) {
  const Integer index = GetCount();
  Insert(index, S);
  return index;
}

Integer TStrings::AddObject(const String& S, TObject* AObject) {
  const Integer index = Add(S);
  PutObject(index, AObject);
  return index;
}

void TStrings::AddStrings(const TStrings& Strings) {
  // Counted once, so that a list can add itself.
  const Integer count = Strings.GetCount();
  WithUpdate([&] {
    for (Integer i = 0; i < count; ++i) AddObject(Strings.Get(i), Strings.GetObject(i));
  });
}

void TStrings::InsertObject(Integer Index, const String& S, TObject* AObject) {
  Insert(Index, S);
  PutObject(Index, AObject);
}

void TStrings::Exchange(Integer Index1, Integer Index2) {
  WithUpdate([&] {
    const String s1 = Get(Index1);
    TObject* o1 = GetObject(Index1);
    Put(Index1, Get(Index2));
    PutObject(Index1, GetObject(Index2));
    Put(Index2, s1);
    PutObject(Index2, o1);
  });
}

void TStrings::Move(Integer CurIndex, Integer NewIndex) {
  if (CurIndex == NewIndex) return;
  WithUpdate([&] {
    const String s = Get(CurIndex);
    TObject* object = GetObject(CurIndex);
    // Detached first, so that a list owning its objects does not free it.
    PutObject(CurIndex, nullptr);
    Delete(CurIndex);
    InsertObject(NewIndex, s, object);
  });
}

Integer TStrings::IndexOf(const String& S) const {
  for (Integer i = 0; i < GetCount(); ++i)
    if (CompareStrings(Get(i), S) == 0) return i;
  return -1;
}

Integer TStrings::IndexOfName(const String& Name) const {
  for (Integer i = 0; i < GetCount(); ++i) {
    const String s = Get(i);
    const auto sep = s.find(name_value_separator_);
    if (sep != String::npos && CompareStrings(s.substr(0, sep), Name) == 0) return i;
  }
  return -1;
}

Integer TStrings::IndexOfObject(const TObject* AObject) const {
  for (Integer i = 0; i < GetCount(); ++i)
    if (GetObject(i) == AObject) return i;
  return -1;
}

void TStrings::Assign(const TPersistent& Source) {
  const auto* source = dynamic_cast<const TStrings*>(&Source);
  if (!source) return TPersistent::Assign(Source);
  if (source == this) return;
  WithUpdate([&] {
    Clear();
    AddStrings(*source);
  });
}

bool TStrings::Equals(const TStrings& Strings) const {
  if (GetCount() != Strings.GetCount()) return false;
  for (Integer i = 0; i < GetCount(); ++i)
    if (Get(i) != Strings.Get(i)) return false;
  return true;
}

void TStrings::BeginUpdate() {
  if (update_count_ == 0) SetUpdateState(true);
  ++update_count_;
}

void TStrings::EndUpdate() {
  if (update_count_ == 0) return;
  if (--update_count_ == 0) SetUpdateState(false);
}

void TStrings::SetUpdateState(bool) {}

Integer TStrings::CompareStrings(const String& S1, const String& S2) const {
  return AnsiCompareText(S1, S2);
}

// --- TStringList ---

TStringList::~TStringList() {
  // No change events from a list that is going away.
  OnChange = nullptr;
  OnChanging = nullptr;
  if (owns_objects_)
    for (Item& item : items_) delete std::exchange(item.Obj, nullptr);
}

void TStringList::CheckIndex(Integer Index) const {
  if (Index < 0 || Index >= GetCount()) IndexError(Index);
}

String TStringList::Get(Integer Index) const {
  CheckIndex(Index);
  return items_[At(Index)].S;
}

TObject* TStringList::GetObject(Integer Index) const {
  CheckIndex(Index);
  return items_[At(Index)].Obj;
}

void TStringList::Put(Integer Index, const String& S) {
  if (sorted_) SortedListError();
  CheckIndex(Index);
  Changing();
  items_[At(Index)].S = S;
  Changed();
}

void TStringList::PutObject(Integer Index, TObject* AObject) {
  CheckIndex(Index);
  Changing();
  items_[At(Index)].Obj = AObject;
  Changed();
}

Integer TStringList::Add(const String& S) {
  return AddObject(S, nullptr);
}

Integer TStringList::AddObject(const String& S, TObject* AObject) {
  Integer index = GetCount();
  if (sorted_ && Find(S, index)) {
    if (duplicates_ == dupIgnore) return index;
    if (duplicates_ == dupError) throw EStringListError(u"String list does not allow duplicates");
  }
  InsertItem(index, S, AObject);
  return index;
}

void TStringList::Insert(Integer Index, const String& S) {
  InsertObject(Index, S, nullptr);
}

void TStringList::InsertObject(Integer Index, const String& S, TObject* AObject) {
  if (sorted_) SortedListError();
  if (Index < 0 || Index > GetCount()) IndexError(Index);
  InsertItem(Index, S, AObject);
}

void TStringList::InsertItem(Integer Index, const String& S, TObject* AObject) {
  Changing();
  items_.insert(items_.begin() + Index, Item{S, AObject});
  Changed();
}

void TStringList::Delete(Integer Index) {
  CheckIndex(Index);
  Changing();
  TObject* object = owns_objects_ ? items_[At(Index)].Obj : nullptr;
  items_.erase(items_.begin() + Index);
  delete object;
  Changed();
}

void TStringList::Clear() {
  if (items_.empty()) return;
  Changing();
  std::vector<Item> removed;
  removed.swap(items_);
  if (owns_objects_)
    for (Item& item : removed) delete item.Obj;
  Changed();
}

void TStringList::Exchange(Integer Index1, Integer Index2) {
  CheckIndex(Index1);
  CheckIndex(Index2);
  Changing();
  std::swap(items_[At(Index1)], items_[At(Index2)]);
  Changed();
}

void TStringList::Move(Integer CurIndex, Integer NewIndex) {
  if (CurIndex == NewIndex) return;
  if (sorted_) SortedListError();
  CheckIndex(CurIndex);
  CheckIndex(NewIndex);
  Changing();
  Item moved = std::move(items_[At(CurIndex)]);
  items_.erase(items_.begin() + CurIndex);
  items_.insert(items_.begin() + NewIndex, std::move(moved));
  Changed();
}

Integer TStringList::IndexOf(const String& S) const {
  if (!sorted_) return TStrings::IndexOf(S);
  Integer index = -1;
  return Find(S, index) ? index : -1;
}

bool TStringList::Find(const String& S, Integer& Index) const {
  bool found = false;
  Integer low = 0;
  Integer high = GetCount() - 1;
  while (low <= high) {
    const Integer mid = low + (high - low) / 2;
    const Integer c = CompareStrings(items_[At(mid)].S, S);
    if (c < 0) {
      low = mid + 1;
    } else {
      high = mid - 1;
      if (c == 0) {
        found = true;
        if (duplicates_ != dupAccept) low = mid;
      }
    }
  }
  Index = low;
  return found;
}

void TStringList::Sort() {
  CustomSort([](TStringList& list, Integer i, Integer j) {
    return list.CompareStrings(list.items_[At(i)].S, list.items_[At(j)].S);
  });
}

void TStringList::CustomSort(const TStringListSortCompare& Compare) {
  if (sorted_ || GetCount() <= 1) return;
  Changing();
  detail::QuickSort(
      GetCount(), [&](Integer i, Integer j) { return Compare(*this, i, j); },
      [&](Integer i, Integer j) { std::swap(items_[At(i)], items_[At(j)]); });
  Changed();
}

void TStringList::SetSorted(bool Value) {
  if (sorted_ == Value) return;
  if (Value) Sort();
  sorted_ = Value;
}

void TStringList::SetCaseSensitive(bool Value) {
  if (case_sensitive_ == Value) return;
  case_sensitive_ = Value;
  if (sorted_) {
    // Sort leaves a sorted list alone: switch sorting off and on again.
    SetSorted(false);
    SetSorted(true);
  }
}

void TStringList::SetUpdateState(bool Updating) {
  if (Updating)
    Changing();
  else
    Changed();
}

void TStringList::Changed() {
  if (UpdateCount() == 0 && OnChange) OnChange(this);
}

void TStringList::Changing() {
  if (UpdateCount() == 0 && OnChanging) OnChanging(this);
}

Integer TStringList::CompareStrings(const String& S1, const String& S2) const {
  return case_sensitive_ ? AnsiCompareStr(S1, S2) : AnsiCompareText(S1, S2);
}

}  // namespace rtl
