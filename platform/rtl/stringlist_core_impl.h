// The definitions of the string-list templates. Only the files that
// instantiate a string kind's lists include this; everyone else sees the
// declarations of stringlist_core.h and the explicit instantiations.
#pragma once

#include <algorithm>
#include <utility>

#include "platform/rtl/stringlist_core.h"

namespace rtl {

namespace detail {

// The cast checks nothing, and a negative index would wrap to a huge offset. Callers therefore run
// CheckIndex first or take the index from a search or sort bounded by the count.
constexpr std::size_t ListAt(Integer index) {
  return static_cast<std::size_t>(index);
}

[[noreturn]] inline void StringListIndexError(Integer index) {
  throw EStringListError(u"List index out of bounds (%d)", {index});
}

[[noreturn]] inline void SortedStringListError() {
  throw EStringListError(u"Operation not allowed on sorted list");
}

}  // namespace detail

// --- TStringsCore: the operations every list gets from Get, Insert and Delete ---

template <class Traits, class Self>
void TStringsCore<Traits, Self>::Put(Integer Index, const StringType& S) {
  // The object is read first because Delete removes the entry that holds it; the new entry then
  // takes the same index with the old object.
  TObject* object = GetObject(Index);
  Delete(Index);
  InsertObject(Index, S, object);
}

// Dropping the object here, with GetObject answering null, lets a list that stores no objects
// still run AddObject, Exchange and Move.
template <class Traits, class Self>
void TStringsCore<Traits, Self>::PutObject(Integer, TObject*) {}

template <class Traits, class Self>
TObject* TStringsCore<Traits, Self>::GetObject(Integer) const {
  return nullptr;
}

// Appends by inserting at the count. TStringListCore overrides this, since its Insert refuses to
// work on a sorted list.
template <class Traits, class Self>
Integer TStringsCore<Traits, Self>::Add(const StringType& S) {
  const Integer index = GetCount();
  Insert(index, S);
  return index;
}

template <class Traits, class Self>
Integer TStringsCore<Traits, Self>::AddObject(const StringType& S, TObject* AObject) {
  // The object goes to the index Add reports, not to the end, because an override of Add may place
  // the string elsewhere.
  const Integer index = Add(S);
  PutObject(index, AObject);
  return index;
}

template <class Traits, class Self>
void TStringsCore<Traits, Self>::AddStrings(const Self& Strings) {
  const TStringsCore& source = Strings;
  // Counted once, so that a list can add itself.
  const Integer count = source.GetCount();
  WithUpdate([&] {
    // When an unsorted list of three entries adds itself, indexes 0 to 2 are read while the copies
    // land at 3 to 5.
    for (Integer i = 0; i < count; ++i) AddObject(source.Get(i), source.GetObject(i));
  });
}

template <class Traits, class Self>
void TStringsCore<Traits, Self>::InsertObject(Integer Index, const StringType& S, TObject* AObject) {
  Insert(Index, S);
  PutObject(Index, AObject);
}

template <class Traits, class Self>
void TStringsCore<Traits, Self>::Exchange(Integer Index1, Integer Index2) {
  WithUpdate([&] {
    // The first entry is saved before the first Put overwrites it; the second needs no copy, as it
    // is read before it is replaced.
    const StringType s1 = Get(Index1);
    TObject* o1 = GetObject(Index1);
    Put(Index1, Get(Index2));
    PutObject(Index1, GetObject(Index2));
    Put(Index2, s1);
    PutObject(Index2, o1);
  });
}

template <class Traits, class Self>
void TStringsCore<Traits, Self>::Move(Integer CurIndex, Integer NewIndex) {
  if (CurIndex == NewIndex) return;
  WithUpdate([&] {
    const StringType s = Get(CurIndex);
    TObject* object = GetObject(CurIndex);
    // Detached first, so that a list owning its objects does not free it.
    PutObject(CurIndex, nullptr);
    Delete(CurIndex);
    // NewIndex counts positions after the removal: moving 0 to 2 in A, B, C leaves B, C and then
    // gives B, C, A.
    InsertObject(NewIndex, s, object);
  });
}

// A linear search that returns the first match. Equality is whatever CompareStrings says, so an
// override also changes what is found here.
template <class Traits, class Self>
Integer TStringsCore<Traits, Self>::IndexOf(const StringType& S) const {
  for (Integer i = 0; i < GetCount(); ++i)
    if (CompareStrings(Get(i), S) == 0) return i;
  return -1;
}

template <class Traits, class Self>
Integer TStringsCore<Traits, Self>::IndexOfName(const StringType& Name) const {
  for (Integer i = 0; i < GetCount(); ++i) {
    const StringType s = Get(i);
    const auto sep = s.find(nameValueSeparator_);
    // An entry without a separator has no name and is skipped. Only the first separator counts:
    // with '=' as separator, "a=b=c" has the name "a".
    if (sep != StringType::npos && CompareStrings(s.substr(0, sep), Name) == 0) return i;
  }
  return -1;
}

// Objects are compared by address, so passing null finds the first entry that has no object.
template <class Traits, class Self>
Integer TStringsCore<Traits, Self>::IndexOfObject(const TObject* AObject) const {
  for (Integer i = 0; i < GetCount(); ++i)
    if (GetObject(i) == AObject) return i;
  return -1;
}

template <class Traits, class Self>
void TStringsCore<Traits, Self>::Assign(const TPersistent& Source) {
  const auto* source = dynamic_cast<const Self*>(&Source);
  // A source that is not this kind of list is left to TPersistent to handle.
  if (!source) return TPersistent::Assign(Source);
  // Without this return, assigning a list to itself would clear the source before it is copied.
  if (source == this) return;
  WithUpdate([&] {
    Clear();
    AddStrings(*source);
  });
}

// Compares the strings with their own operator, not with CompareStrings, so the case setting of a
// list has no influence. Objects are not compared.
template <class Traits, class Self>
bool TStringsCore<Traits, Self>::Equals(const Self& Strings) const {
  const TStringsCore& other = Strings;
  if (GetCount() != other.GetCount()) return false;
  for (Integer i = 0; i < GetCount(); ++i)
    if (Get(i) != other.Get(i)) return false;
  return true;
}

template <class Traits, class Self>
void TStringsCore<Traits, Self>::BeginUpdate() {
  // The state is set while the count is still zero, because TStringListCore::Changing fires its
  // event only then. Nested calls just raise the count.
  if (updateCount_ == 0) SetUpdateState(true);
  ++updateCount_;
}

template <class Traits, class Self>
void TStringsCore<Traits, Self>::EndUpdate() {
  // An EndUpdate without a matching BeginUpdate is ignored, which keeps the count from going
  // negative and blocking later events.
  if (updateCount_ == 0) return;
  // The count reaches zero before the call, so that the Changed it leads to in TStringListCore is
  // no longer suppressed. Only the outermost EndUpdate gets here.
  if (--updateCount_ == 0) SetUpdateState(false);
}

template <class Traits, class Self>
void TStringsCore<Traits, Self>::SetUpdateState(bool) {}

template <class Traits, class Self>
Integer TStringsCore<Traits, Self>::CompareStrings(const StringType& S1, const StringType& S2) const {
  // The last argument is where TStringListCore passes its case setting; here the comparison is
  // fixed to ignore case.
  return Traits::Compare(S1, S2, false);
}

// --- TStringsCore: the text forms ---

template <class Traits, class Self>
auto TStringsCore<Traits, Self>::GetTextStr() const -> StringType {
  const StringType lineBreak = Traits::kTextUsesLineBreak ? lineBreak_ : StringType{Ch('\r'), Ch('\n')};
  StringType result;
  // The last entry gets a line break too: A and B give "A", CR LF, "B", CR LF. SetTextStr adds no
  // empty entry for that final break.
  for (Integer i = 0; i < GetCount(); ++i) result.append(Get(i)).append(lineBreak);
  return result;
}

template <class Traits, class Self>
void TStringsCore<Traits, Self>::SetTextStr(ViewType Value) {
  // Text read through a character pointer ends at its first NUL.
  Value = Value.substr(0, Value.find(Ch('\0')));
  const StringType crlf{Ch('\r'), Ch('\n')};
  const StringType& lineBreak = Traits::kTextUsesLineBreak ? lineBreak_ : crlf;
  WithUpdate([&] {
    Clear();
    std::size_t p = 0;
    if (lineBreak == crlf) {
      // CR and LF are never part of another character: lines split unit by unit.
      while (p < Value.size()) {
        const std::size_t start = p;
        p = std::min(Value.find_first_of(crlf, p), Value.size());
        Add(StringType(Value.substr(start, p - start)));
        // CR LF in this order is one break, and a lone CR or LF is one as well. So "a", LF, LF,
        // "b" gives three entries with an empty one in the middle.
        if (p < Value.size() && Value[p] == Ch('\r')) ++p;
        if (p < Value.size() && Value[p] == Ch('\n')) ++p;
      }
      // Leaves only the lambda; the loop below is for line breaks other than CR LF.
      return;
    }
    while (p < Value.size()) {
      // An empty line break would match at p with length zero and the loop would never advance, so
      // the whole text becomes one entry instead.
      const std::size_t found = lineBreak.empty() ? ViewType::npos : Value.find(lineBreak, p);
      const std::size_t stop = found == ViewType::npos ? Value.size() : found;
      Add(StringType(Value.substr(p, stop - p)));
      p = found == ViewType::npos ? stop : stop + lineBreak.size();
    }
  });
}

template <class Traits, class Self>
auto TStringsCore<Traits, Self>::JoinDelimited(CharType delimiter, CharType quote, bool strict) const -> StringType {
  const Integer count = GetCount();
  // A single empty entry is written as two quote characters, to tell it from an empty list, whose
  // text is empty.
  if (count == 1 && Get(0).empty()) return StringType(2, quote);
  StringType result;
  for (Integer i = 0; i < count; ++i) {
    const StringType s = Get(i);
    bool needsQuotes = false;
    // Stepping with Traits::NextChar leaves it to the string kind where the next character starts,
    // so units inside a longer one are not tested as delimiters. Blanks force quotes only when not
    // strict, because SplitDelimited would otherwise split at them.
    for (std::size_t p = 0; p < s.size() && !needsQuotes; p = Traits::NextChar(s, p))
      needsQuotes = s[p] == quote || s[p] == delimiter || (!strict && Traits::IsBlank(s[p]));
    if (i > 0) result += delimiter;
    result += needsQuotes ? Traits::Quoted(s, quote) : s;
  }
  return result;
}

template <class Traits, class Self>
void TStringsCore<Traits, Self>::SplitDelimited(ViewType value, CharType delimiter, CharType quote, bool strict) {
  value = value.substr(0, value.find(Ch('\0')));
  const std::size_t end = value.size();
  auto skipBlanks = [&](std::size_t& p) {
    if (!strict)
      while (p < end && Traits::IsBlank(value[p])) ++p;
  };
  WithUpdate([&] {
    Clear();
    std::size_t p = 0;
    skipBlanks(p);
    while (p < end) {
      if (value[p] == quote) {
        // ExtractQuoted takes p by reference and moves it past what it has read, so the code below
        // continues from there.
        Add(Traits::ExtractQuoted(value, p, quote));
      } else {
        const std::size_t start = p;
        // When not strict, a blank ends an entry just as the delimiter does: "a b,c" split at
        // commas gives a, b and c.
        while (p < end && (strict || !Traits::IsBlank(value[p])) && value[p] != delimiter)
          p = Traits::NextChar(value, p);
        Add(StringType(value.substr(start, p - start)));
      }
      skipBlanks(p);
      if (p < end && value[p] == delimiter) {
        // A delimiter at the very end stands for one more, empty entry: "a," gives "a" and "". The
        // loop would stop without adding it.
        if (p + 1 == end) Add(StringType());
        ++p;
        skipBlanks(p);
      }
    }
  });
}

template <class Traits, class Self>
auto TStringsCore<Traits, Self>::DelimitedText() const -> StringType {
  return JoinDelimited(delimiter_, quoteChar_, strictDelimiter_);
}

template <class Traits, class Self>
void TStringsCore<Traits, Self>::SetDelimitedText(ViewType Value) {
  SplitDelimited(Value, delimiter_, quoteChar_, strictDelimiter_);
}

// The comma form is fixed to comma, double quote and non-strict reading, whatever the list's own
// delimiter settings are. SetCommaText uses the same three values.
template <class Traits, class Self>
auto TStringsCore<Traits, Self>::CommaText() const -> StringType {
  return JoinDelimited(Ch(','), Ch('"'), false);
}

template <class Traits, class Self>
void TStringsCore<Traits, Self>::SetCommaText(ViewType Value) {
  SplitDelimited(Value, Ch(','), Ch('"'), false);
}

template <class Traits, class Self>
auto TStringsCore<Traits, Self>::Names(Integer Index) const -> StringType {
  const StringType s = Get(Index);
  const auto sep = s.find(nameValueSeparator_);
  return sep == StringType::npos ? StringType() : s.substr(0, sep);
}

template <class Traits, class Self>
auto TStringsCore<Traits, Self>::ValueFromIndex(Integer Index) const -> StringType {
  // IndexOfName answers -1 for an unknown name, and Values passes that straight in; the result is
  // then an empty string instead of an index error.
  if (Index < 0) return StringType();
  const StringType s = Get(Index);
  const auto sep = s.find(nameValueSeparator_);
  return sep == StringType::npos ? StringType() : s.substr(sep + 1);
}

template <class Traits, class Self>
auto TStringsCore<Traits, Self>::Values(const StringType& Name) const -> StringType {
  return ValueFromIndex(IndexOfName(Name));
}

template <class Traits, class Self>
void TStringsCore<Traits, Self>::SetValues(const StringType& Name, const StringType& Value) {
  const Integer index = IndexOfName(Name);
  // Setting an empty value removes the pair, and does nothing if the name is not there.
  if (Value.empty()) {
    if (index >= 0) Delete(index);
    return;
  }
  const StringType line = Name + nameValueSeparator_ + Value;
  if (index >= 0)
    Put(index, line);
  else
    Add(line);
}

// --- TStringListCore ---

template <class Self, class Base>
TStringListCore<Self, Base>::~TStringListCore() {
  // No change events from a list that is going away.
  OnChange = nullptr;
  OnChanging = nullptr;
  // Each slot is set to null before its object is deleted, so a destructor that looks at the list
  // does not find a pointer to the dying object.
  if (ownsObjects_)
    for (Item& item : items_) delete std::exchange(item.Obj, nullptr);
}

template <class Self, class Base>
void TStringListCore<Self, Base>::CheckIndex(Integer Index) const {
  if (Index < 0 || Index >= GetCount()) detail::StringListIndexError(Index);
}

template <class Self, class Base>
auto TStringListCore<Self, Base>::Get(Integer Index) const -> StringType {
  CheckIndex(Index);
  return items_[detail::ListAt(Index)].S;
}

template <class Self, class Base>
TObject* TStringListCore<Self, Base>::GetObject(Integer Index) const {
  CheckIndex(Index);
  return items_[detail::ListAt(Index)].Obj;
}

// A sorted list refuses the change, since new text in place could break the order Find depends on.
// Both checks come before Changing, so a refused call fires no event. The entry keeps its object.
template <class Self, class Base>
void TStringListCore<Self, Base>::Put(Integer Index, const StringType& S) {
  if (sorted_) detail::SortedStringListError();
  CheckIndex(Index);
  Changing();
  StringType& entry = items_[detail::ListAt(Index)].S;
  entry = S;
  // An entry emptied gives its memory back: a list of a large form's values
  // empties each one as it is done with.
  if (S.empty()) entry.shrink_to_fit();
  Changed();
}

// The previous object is overwritten but not freed, even if the list owns its objects. Sorted
// lists allow this, as objects play no part in the order.
template <class Self, class Base>
void TStringListCore<Self, Base>::PutObject(Integer Index, TObject* AObject) {
  CheckIndex(Index);
  Changing();
  items_[detail::ListAt(Index)].Obj = AObject;
  Changed();
}

template <class Self, class Base>
Integer TStringListCore<Self, Base>::Add(const StringType& S) {
  return AddObject(S, nullptr);
}

template <class Self, class Base>
Integer TStringListCore<Self, Base>::AddObject(const StringType& S, TObject* AObject) {
  Integer index = GetCount();
  // For an unsorted list Find is not called and index stays at the count, which appends. For a
  // sorted one Find sets index to the insertion point even when it returns false.
  if (sorted_ && Find(S, index)) {
    // The existing entry's index is returned and AObject is not stored, so it stays with the
    // caller.
    if (duplicates_ == dupIgnore) return index;
    if (duplicates_ == dupError) throw EStringListError(u"String list does not allow duplicates");
  }
  InsertItem(index, S, AObject);
  return index;
}

template <class Self, class Base>
void TStringListCore<Self, Base>::Insert(Integer Index, const StringType& S) {
  InsertObject(Index, S, nullptr);
}

template <class Self, class Base>
void TStringListCore<Self, Base>::InsertObject(Integer Index, const StringType& S, TObject* AObject) {
  if (sorted_) detail::SortedStringListError();
  // An index equal to the count is valid here and appends, unlike in CheckIndex.
  if (Index < 0 || Index > GetCount()) detail::StringListIndexError(Index);
  InsertItem(Index, S, AObject);
}

// The single place where entries enter the vector. It checks neither range nor order; AddObject
// and InsertObject have done so.
template <class Self, class Base>
void TStringListCore<Self, Base>::InsertItem(Integer Index, const StringType& S, TObject* AObject) {
  Changing();
  AsSelf().BeforeInsertItem();
  items_.insert(items_.begin() + Index, Item{S, AObject});
  Changed();
}

template <class Self, class Base>
void TStringListCore<Self, Base>::Delete(Integer Index) {
  CheckIndex(Index);
  Changing();
  TObject* object = ownsObjects_ ? items_[detail::ListAt(Index)].Obj : nullptr;
  items_.erase(items_.begin() + Index);
  // The object is freed after its entry is gone, so its destructor cannot reach it through the
  // list.
  delete object;
  Changed();
}

template <class Self, class Base>
void TStringListCore<Self, Base>::Clear() {
  // Clearing an empty list fires no events.
  if (items_.empty()) return;
  Changing();
  std::vector<Item> removed;
  // The entries are moved out first, so the list is already empty while the objects are being
  // deleted.
  removed.swap(items_);
  AsSelf().AfterClear();
  if (ownsObjects_)
    for (Item& item : removed) delete item.Obj;
  Changed();
}

template <class Self, class Base>
void TStringListCore<Self, Base>::Exchange(Integer Index1, Integer Index2) {
  CheckIndex(Index1);
  CheckIndex(Index2);
  Changing();
  // Text and object change places together, with one pair of events and without the copies the
  // base version makes.
  std::swap(items_[detail::ListAt(Index1)], items_[detail::ListAt(Index2)]);
  Changed();
}

template <class Self, class Base>
void TStringListCore<Self, Base>::Move(Integer CurIndex, Integer NewIndex) {
  if (CurIndex == NewIndex) return;
  if (sorted_) detail::SortedStringListError();
  CheckIndex(CurIndex);
  // The target must be an existing index, so the count itself is refused. It is the position after
  // the removal, as in the base version.
  CheckIndex(NewIndex);
  Changing();
  Item moved = std::move(items_[detail::ListAt(CurIndex)]);
  items_.erase(items_.begin() + CurIndex);
  // The item is carried over whole, so an owned object is neither freed nor detached on the way.
  items_.insert(items_.begin() + NewIndex, std::move(moved));
  Changed();
}

template <class Self, class Base>
Integer TStringListCore<Self, Base>::IndexOf(const StringType& S) const {
  if (!sorted_) return Base::IndexOf(S);
  Integer index = -1;
  // Find leaves an insertion point in index when nothing matches, so that value must be replaced
  // by -1.
  return Find(S, index) ? index : -1;
}

// Binary search that needs the entries in CompareStrings order. Looking for d in a, c, e: mid 1 is
// smaller, so low becomes 2; mid 2 is greater, so high becomes 1; the result is false with Index
// 2, where d belongs.
template <class Self, class Base>
bool TStringListCore<Self, Base>::Find(const StringType& S, Integer& Index) const {
  bool found = false;
  Integer low = 0;
  Integer high = GetCount() - 1;
  while (low <= high) {
    const Integer mid = low + (high - low) / 2;
    const Integer c = CompareStrings(items_[detail::ListAt(mid)].S, S);
    if (c < 0) {
      low = mid + 1;
    } else {
      high = mid - 1;
      if (c == 0) {
        found = true;
        // Without accepted duplicates one match is enough, and low = mid ends the loop. With them
        // the search goes on to the left, so Index is the first of the equal entries.
        if (duplicates_ != dupAccept) low = mid;
      }
    }
  }
  Index = low;
  return found;
}

template <class Self, class Base>
void TStringListCore<Self, Base>::Sort() {
  CustomSort([](Self& list, Integer i, Integer j) {
    TStringListCore& core = list;
    return core.CompareStrings(core.items_[detail::ListAt(i)].S, core.items_[detail::ListAt(j)].S);
  });
}

template <class Self, class Base>
void TStringListCore<Self, Base>::CustomSort(const SortCompare& Compare) {
  // A sorted list is left as it is, because another order would break Find.
  if (sorted_ || GetCount() <= 1) return;
  Changing();
  detail::QuickSort(
      GetCount(), [&](Integer i, Integer j) { return Compare(AsSelf(), i, j); },
      [&](Integer i, Integer j) { std::swap(items_[detail::ListAt(i)], items_[detail::ListAt(j)]); });
  Changed();
}

template <class Self, class Base>
void TStringListCore<Self, Base>::SetSorted(bool Value) {
  if (sorted_ == Value) return;
  // Sorting must come before the flag is set, because CustomSort does nothing once sorted_ is
  // true. Switching off keeps the present order.
  if (Value) Sort();
  sorted_ = Value;
}

template <class Self, class Base>
void TStringListCore<Self, Base>::SetCaseSensitive(bool Value) {
  if (caseSensitive_ == Value) return;
  // Changed before the re-sort below, so that it already compares under the new rule.
  caseSensitive_ = Value;
  if (sorted_) {
    // Sort leaves a sorted list alone: switch sorting off and on again.
    SetSorted(false);
    SetSorted(true);
  }
}

// Called for the outermost BeginUpdate and EndUpdate, so a whole batch fires one OnChanging and
// one OnChange.
template <class Self, class Base>
void TStringListCore<Self, Base>::SetUpdateState(bool Updating) {
  if (Updating)
    Changing();
  else
    Changed();
}

template <class Self, class Base>
void TStringListCore<Self, Base>::Changed() {
  if (this->UpdateCount() == 0 && OnChange) OnChange(this);
}

template <class Self, class Base>
void TStringListCore<Self, Base>::Changing() {
  if (this->UpdateCount() == 0 && OnChanging) OnChanging(this);
}

template <class Self, class Base>
Integer TStringListCore<Self, Base>::CompareStrings(const StringType& S1, const StringType& S2) const {
  return Base::TraitsType::Compare(S1, S2, caseSensitive_);
}

}  // namespace rtl
