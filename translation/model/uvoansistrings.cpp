#include "translation/model/uvoansistrings.h"

#include <utility>

#include "platform/rtl/lists.h"
#include "platform/win/codepages.h"
#include "platform/win/collation.h"
#include "platform/win/nls.h"

namespace uvobase {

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

Integer CompareAnsi(win::DWORD flags, const AnsiString& s1, const AnsiString& s2) {
  return win::CompareStringA(win::LOCALE_USER_DEFAULT, flags, s1.data(), static_cast<int>(s1.size()), s2.data(),
                             static_cast<int>(s2.size())) -
         win::CSTR_EQUAL;
}

}  // namespace

// --- TAnsiStrings: the operations every list gets from Get, Insert and Delete ---

void TAnsiStrings::Put(Integer Index, const AnsiString& S) {
  TObject* object = GetObject(Index);
  Delete(Index);
  InsertObject(Index, S, object);
}

void TAnsiStrings::PutObject(Integer, TObject*) {}

TObject* TAnsiStrings::GetObject(Integer) const {
  return nullptr;
}

void TAnsiStrings::DoSetCapacity(Integer) {}

Integer TAnsiStrings::Add(const AnsiString& S) {
  const Integer index = GetCount();
  Insert(index, S);
  return index;
}

Integer TAnsiStrings::Add(StringView S) {
  return Add(win::StringToAnsi(S));
}

Integer TAnsiStrings::AddObject(const AnsiString& S, TObject* AObject) {
  const Integer index = Add(S);
  PutObject(index, AObject);
  return index;
}

void TAnsiStrings::AddStrings(const TStrings& Strings) {
  WithUpdate([&] {
    for (Integer i = 0; i < Strings.Count(); ++i) AddObject(win::StringToAnsi(Strings.Strings(i)), Strings.Objects(i));
  });
}

void TAnsiStrings::AddStrings(const TAnsiStrings& Strings) {
  // Counted once, so that a list can add itself.
  const Integer count = Strings.GetCount();
  WithUpdate([&] {
    for (Integer i = 0; i < count; ++i) AddObject(Strings.Get(i), Strings.GetObject(i));
  });
}

void TAnsiStrings::InsertObject(Integer Index, const AnsiString& S, TObject* AObject) {
  Insert(Index, S);
  PutObject(Index, AObject);
}

void TAnsiStrings::Exchange(Integer Index1, Integer Index2) {
  WithUpdate([&] {
    const AnsiString s1 = Get(Index1);
    TObject* o1 = GetObject(Index1);
    Put(Index1, Get(Index2));
    PutObject(Index1, GetObject(Index2));
    Put(Index2, s1);
    PutObject(Index2, o1);
  });
}

void TAnsiStrings::Move(Integer CurIndex, Integer NewIndex) {
  if (CurIndex == NewIndex) return;
  WithUpdate([&] {
    const AnsiString s = Get(CurIndex);
    TObject* object = GetObject(CurIndex);
    Delete(CurIndex);
    InsertObject(NewIndex, s, object);
  });
}

Integer TAnsiStrings::IndexOf(const AnsiString& S) const {
  for (Integer i = 0; i < GetCount(); ++i)
    if (CompareStrings(Get(i), S) == 0) return i;
  return -1;
}

Integer TAnsiStrings::IndexOfName(const AnsiString& Name) const {
  for (Integer i = 0; i < GetCount(); ++i) {
    const AnsiString s = Get(i);
    const auto sep = s.find(name_value_separator_);
    if (sep != AnsiString::npos && CompareStrings(s.substr(0, sep), Name) == 0) return i;
  }
  return -1;
}

Integer TAnsiStrings::IndexOfObject(const TObject* AObject) const {
  for (Integer i = 0; i < GetCount(); ++i)
    if (GetObject(i) == AObject) return i;
  return -1;
}

void TAnsiStrings::Assign(const TPersistent& Source) {
  if (&Source == this) return;
  if (const auto* ansi = dynamic_cast<const TAnsiStrings*>(&Source)) {
    WithUpdate([&] {
      Clear();
      AddStrings(*ansi);
    });
  } else if (const auto* wide = dynamic_cast<const TStrings*>(&Source)) {
    WithUpdate([&] {
      Clear();
      AddStrings(*wide);
    });
  } else {
    TPersistent::Assign(Source);
  }
}

void TAnsiStrings::AssignTo(TPersistent& Dest) const {
  auto* wide = dynamic_cast<TStrings*>(&Dest);
  if (!wide) return TPersistent::AssignTo(Dest);
  wide->WithUpdate([&] {
    wide->Clear();
    for (Integer i = 0; i < GetCount(); ++i) wide->AddObject(win::AnsiToString(Get(i)), GetObject(i));
  });
}

bool TAnsiStrings::Equals(const TAnsiStrings& Strings) const {
  if (GetCount() != Strings.GetCount()) return false;
  for (Integer i = 0; i < GetCount(); ++i)
    if (Get(i) != Strings.Get(i)) return false;
  return true;
}

void TAnsiStrings::BeginUpdate() {
  if (update_count_ == 0) SetUpdateState(true);
  ++update_count_;
}

void TAnsiStrings::EndUpdate() {
  if (update_count_ == 0) return;
  if (--update_count_ == 0) SetUpdateState(false);
}

void TAnsiStrings::SetUpdateState(bool) {}

Integer TAnsiStrings::CompareStrings(const AnsiString& S1, const AnsiString& S2) const {
  return CompareAnsi(win::NORM_IGNORECASE, S1, S2);
}

// --- TAnsiStringList ---

TAnsiStringList::~TAnsiStringList() {
  // No change events from a list that is going away.
  OnChange = nullptr;
  OnChanging = nullptr;
}

void TAnsiStringList::CheckIndex(Integer Index) const {
  if (Index < 0 || Index >= GetCount()) IndexError(Index);
}

AnsiString TAnsiStringList::Get(Integer Index) const {
  CheckIndex(Index);
  return items_[At(Index)].S;
}

TObject* TAnsiStringList::GetObject(Integer Index) const {
  CheckIndex(Index);
  return items_[At(Index)].Obj;
}

void TAnsiStringList::DoSetCapacity(Integer NewCapacity) {
  if (NewCapacity < GetCount()) throw EStringListError(u"List capacity out of bounds (%d)", {NewCapacity});
  items_.reserve(At(NewCapacity));
  capacity_ = NewCapacity;
}

void TAnsiStringList::Grow() {
  const Integer delta = capacity_ > 64 ? capacity_ / 4 : capacity_ > 8 ? 16 : 4;
  DoSetCapacity(capacity_ + delta);
}

void TAnsiStringList::Put(Integer Index, const AnsiString& S) {
  if (sorted_) SortedListError();
  CheckIndex(Index);
  Changing();
  items_[At(Index)].S = S;
  Changed();
}

void TAnsiStringList::PutObject(Integer Index, TObject* AObject) {
  CheckIndex(Index);
  Changing();
  items_[At(Index)].Obj = AObject;
  Changed();
}

Integer TAnsiStringList::Add(const AnsiString& S) {
  return AddObject(S, nullptr);
}

Integer TAnsiStringList::AddObject(const AnsiString& S, TObject* AObject) {
  Integer index = GetCount();
  if (sorted_ && Find(S, index)) {
    if (duplicates_ == dupIgnore) return index;
    if (duplicates_ == dupError) throw EStringListError(u"String list does not allow duplicates");
  }
  InsertItem(index, S, AObject);
  return index;
}

void TAnsiStringList::Insert(Integer Index, const AnsiString& S) {
  InsertObject(Index, S, nullptr);
}

void TAnsiStringList::InsertObject(Integer Index, const AnsiString& S, TObject* AObject) {
  if (sorted_) SortedListError();
  if (Index < 0 || Index > GetCount()) IndexError(Index);
  InsertItem(Index, S, AObject);
}

void TAnsiStringList::InsertItem(Integer Index, const AnsiString& S, TObject* AObject) {
  Changing();
  if (GetCount() == capacity_) Grow();
  items_.insert(items_.begin() + Index, Item{S, AObject});
  Changed();
}

void TAnsiStringList::Delete(Integer Index) {
  CheckIndex(Index);
  Changing();
  items_.erase(items_.begin() + Index);
  Changed();
}

void TAnsiStringList::Clear() {
  if (items_.empty()) return;
  Changing();
  items_ = std::vector<Item>();
  capacity_ = 0;
  Changed();
}

void TAnsiStringList::Exchange(Integer Index1, Integer Index2) {
  CheckIndex(Index1);
  CheckIndex(Index2);
  Changing();
  std::swap(items_[At(Index1)], items_[At(Index2)]);
  Changed();
}

void TAnsiStringList::Move(Integer CurIndex, Integer NewIndex) {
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

Integer TAnsiStringList::IndexOf(const AnsiString& S) const {
  if (!sorted_) return TAnsiStrings::IndexOf(S);
  Integer index = -1;
  return Find(S, index) ? index : -1;
}

bool TAnsiStringList::Find(const AnsiString& S, Integer& Index) const {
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

void TAnsiStringList::Sort() {
  CustomSort([](TAnsiStringList& list, Integer i, Integer j) {
    return list.CompareStrings(list.items_[At(i)].S, list.items_[At(j)].S);
  });
}

void TAnsiStringList::CustomSort(const TAnsiStringListSortCompare& Compare) {
  if (sorted_ || GetCount() <= 1) return;
  Changing();
  detail::QuickSort(
      GetCount(), [&](Integer i, Integer j) { return Compare(*this, i, j); },
      [&](Integer i, Integer j) { std::swap(items_[At(i)], items_[At(j)]); });
  Changed();
}

void TAnsiStringList::SetSorted(bool Value) {
  if (sorted_ == Value) return;
  if (Value) Sort();
  sorted_ = Value;
}

void TAnsiStringList::SetCaseSensitive(bool Value) {
  if (case_sensitive_ == Value) return;
  case_sensitive_ = Value;
  if (sorted_) {
    // Sort leaves a sorted list alone: switch sorting off and on again.
    SetSorted(false);
    SetSorted(true);
  }
}

void TAnsiStringList::SetUpdateState(bool Updating) {
  if (Updating)
    Changing();
  else
    Changed();
}

void TAnsiStringList::Changed() {
  if (UpdateCount() == 0 && OnChange) OnChange(this);
}

void TAnsiStringList::Changing() {
  if (UpdateCount() == 0 && OnChanging) OnChanging(this);
}

Integer TAnsiStringList::CompareStrings(const AnsiString& S1, const AnsiString& S2) const {
  return CompareAnsi(case_sensitive_ ? 0 : win::NORM_IGNORECASE, S1, S2);
}

}  // namespace uvobase
