/*
 * Attaches extra data to the entries of run-time-library lists: a plain integer is packed into the
 * entry's pointer slot, anything larger lives in an object created for that entry. New objects
 * pass through AttachNew, which settles whether the list or the caller's smart pointer ends up
 * owning them. Reads go through EntryObject, which checks the class, and the lists differ in how
 * they treat an entry without an object: some answer empty text, the integer-pair list raises. The
 * AdjustList methods shift stored positions after text before them has grown or shrunk. A
 * wide-string list and a string queue wrap an inner list instead.
 */
#include "translation/model/uvoutils_lists.h"

#include <cstdint>
#include <memory>
#include <utility>

#include "platform/rtl/scopeguard.h"
#include "platform/rtl/sysutils.h"

namespace uvobase {

namespace {

// Integers travel in pointer-sized slots; the slots are never dereferenced.
Pointer IntToSlot(Integer Value) {
  // Widening through intptr_t keeps the sign, so -1 comes back from SlotToInt as -1.
  return reinterpret_cast<Pointer>(static_cast<std::intptr_t>(Value));
}

Integer SlotToInt(const void* Slot) {
  // A null slot reads as 0.
  return static_cast<Integer>(reinterpret_cast<std::intptr_t>(Slot));
}

// Positions are shifted with the run-time library's integer arithmetic,
// which wraps around instead of failing.
Integer WrapAdd(Integer A, Integer B) {
  // Added as unsigned because signed overflow is undefined in C++; the largest Integer plus 1
  // gives the smallest.
  return static_cast<Integer>(static_cast<Cardinal>(A) + static_cast<Cardinal>(B));
}

// The object of entry Index as a T; null when the entry has none. An object
// of another class raises EInvalidCast, as a checked class cast does.
template <class T>
T* EntryObject(const TStrings& List, Integer Index) {
  TObject* object = List.Objects(Index);
  // Tested before the cast, since dynamic_cast also answers null for a wrong class and the two
  // cases must stay apart.
  if (!object) return nullptr;
  if (auto* typed = dynamic_cast<T*>(object)) return typed;
  throw EInvalidCast(u"Invalid class typecast");
}

// Hands a new entry object to List through Attach, which answers the index
// of the entry that should hold it. The object is freed unless the list took
// it: when adding or attaching fails, and when a sorted list keeps the equal
// string it already has instead of adding another.
template <class Attach>
Integer AttachNew(const TStrings& List, std::unique_ptr<TObject> Object, Attach attach) {
  TObject* object = Object.get();
  // A change handler may fail after the list took the object.
  rtl::TScopeFail cleanUp([&] {
    // This guard is a local, so on an exception it runs before the parameter Object is destroyed.
    // Releasing here keeps an object the list already holds from being freed under it.
    if (List.IndexOfObject(object) >= 0) static_cast<void>(Object.release());
  });
  const Integer index = attach(object);
  // A different object at index means the list kept an older entry; Object then still owns the new
  // one and frees it on return.
  if (List.Objects(index) == object) static_cast<void>(Object.release());
  return index;
}

// Attaches a new object to entry Index, which has none.
void AttachNewAt(TStrings& List, Integer Index, std::unique_ptr<TObject> Object) {
  AttachNew(List, std::move(Object), [&](TObject* created) {
    List.PutObject(Index, created);
    return Index;
  });
}

// How many entries of List carry ResName.
template <class L>
Integer CountResName(const L& List, const String& ResName) {
  // An entry without an object counts as an empty ResName in TUVOStringPairList, but raises
  // EListError in TUVOStringIntPairList.
  Integer count = 0;
  for (Integer i = 0; i < List.Count(); ++i)
    if (List.GetResName(i) == ResName) ++count;
  return count;
}

}  // namespace

// --- TUVOIntegerList, TUVODirtyList ---

Integer TUVOIntegerList::Add(Integer Value) {
  return TList::Add(IntToSlot(Value));
}

Integer TUVOIntegerList::GetInteger(Integer Index) const {
  return SlotToInt(Items(Index));
}

void TUVOIntegerList::SetInteger(Integer Index, Integer Value) {
  Put(Index, IntToSlot(Value));
}

// Answers the first position holding Value, or -1 when there is none.
Integer TUVODirtyList::IndexOf(Integer Value) const {
  for (Integer i = 0; i < Count(); ++i)
    if (GetInteger(i) == Value) return i;
  return -1;
}

// --- TUVOStringObjectList ---

TUVOStringObjectList::~TUVOStringObjectList() {
  // The handlers are detached first so that Clear does not call out from a list being destroyed.
  // Clearing must happen here: once the base destructor runs, this class's Delete no longer
  // applies.
  OnChange = nullptr;
  OnChanging = nullptr;
  Clear();
}

void TUVOStringObjectList::Delete(Integer Index) {
  // Fetched before the removal, after which Index names the following entry or none. The object is
  // freed without a search for other entries using it, so it may belong to one entry only.
  TObject* object = Objects(Index);
  {
    // A change handler may fail after the entry is gone.
    rtl::TScopeFail cleanUp([&] {
      // If the removal failed with the entry still in place, the entry keeps its object.
      if (IndexOfObject(object) < 0) delete object;
    });
    TStringList::Delete(Index);
  }
  delete object;
}

void TUVOStringObjectList::Clear() {
  // Every entry goes through Delete, so each object is freed with it; taking
  // the last entry each time keeps clearing a long list linear.
  WithUpdate([this] {
    while (Count() >= 1) Delete(Count() - 1);
  });
}

Integer TUVOStringObjectList::NextOf(const String&, Integer) const {
  AbstractError();
}

Integer TUVOStringObjectList::NumberOfResName(const String&) const {
  AbstractError();
}

// --- TUVOStringIntegerList ---

Integer TUVOStringIntegerList::AddItem(const String& S, Integer Value) {
  // The integer only poses as an object pointer, so nothing may free it or cast it to a class. A
  // stored 0 looks the same as an entry without an object.
  return AddObject(S, static_cast<TObject*>(IntToSlot(Value)));
}

Integer TUVOStringIntegerList::GetInt(Integer Index) const {
  return SlotToInt(Objects(Index));
}

void TUVOStringIntegerList::SetInt(Integer Index, Integer Value) {
  PutObject(Index, static_cast<TObject*>(IntToSlot(Value)));
}

void TUVOStringIntegerList::AdjustList(Integer Pos, Integer Delta) {
  if (Delta == 0) return;
  for (Integer i = 0; i < Count(); ++i) {
    const Integer value = GetInt(i);
    // Only values strictly beyond Pos move: with Pos 10 and Delta 3, the values 5, 10, 20 become
    // 5, 10, 23.
    if (value > Pos) SetInt(i, WrapAdd(value, Delta));
  }
}

// --- TUVOStringIntPairList ---

Integer TUVOStringIntPairList::AddItem(const String& Name, const String& ResName, Integer Start, Integer Size,
                                       const String& Str) {
  // When a sorted list keeps an equal string it already has, the index answered is that of the old
  // entry, whose pair is left unchanged.
  return AttachNew(*this, std::make_unique<TUVOIntPair>(ResName, Start, Size, Str),
                   [&](TObject* pair) { return AddObject(Name, pair); });
}

TUVOIntPair* TUVOStringIntPairList::GetIntPair(Integer Index) const {
  return EntryObject<TUVOIntPair>(*this, Index);
}

// The accessors below rely on this to turn a missing object into EListError instead of a null
// dereference.
TUVOIntPair& TUVOStringIntPairList::Pair(Integer Index) const {
  if (TUVOIntPair* pair = GetIntPair(Index)) return *pair;
  throw EListError(u"List entry %d has no object", {Index});
}

String TUVOStringIntPairList::GetResName(Integer Index) const {
  return Pair(Index).ResName();
}

void TUVOStringIntPairList::SetResName(Integer Index, const String& Value) {
  Pair(Index).SetResName(Value);
}

Integer TUVOStringIntPairList::GetStart(Integer Index) const {
  return Pair(Index).Start();
}

void TUVOStringIntPairList::SetStart(Integer Index, Integer Value) {
  Pair(Index).SetStart(Value);
}

Integer TUVOStringIntPairList::GetSize(Integer Index) const {
  return Pair(Index).Size();
}

void TUVOStringIntPairList::SetSize(Integer Index, Integer Value) {
  Pair(Index).SetSize(Value);
}

String TUVOStringIntPairList::GetStr(Integer Index) const {
  return Pair(Index).Str();
}

void TUVOStringIntPairList::SetStr(Integer Index, const String& Value) {
  Pair(Index).SetStr(Value);
}

Integer TUVOStringIntPairList::IndexOf(const String& S) const {
  // Starting from -1 makes entry 0 the first one examined.
  return NextOf(S, -1);
}

// Passing the previous answer back as From walks through all matches: for A, B, A, searching A
// from -1 gives 0, then 2, then -1. From must not be below -1, or the search would begin at a
// negative index.
Integer TUVOStringIntPairList::NextOf(const String& S, Integer From) const {
  // Counted in 64 bits so that From may be the largest Integer.
  for (Int64 i = Int64{From} + 1; i < Count(); ++i)
    if (Strings(static_cast<Integer>(i)) == S) return static_cast<Integer>(i);
  return -1;
}

Integer TUVOStringIntPairList::NumberOfResName(const String& ResName) const {
  return CountResName(*this, ResName);
}

void TUVOStringIntPairList::AdjustList(Integer FromIndex, Integer Pos, Integer Delta) {
  if (Delta == 0) return;
  for (Integer i = FromIndex; i < Count(); ++i) {
    TUVOIntPair& pair = Pair(i);
    // Start moves while Size stays. An entry without an object raises here, leaving the entries
    // before it already shifted.
    if (pair.Start() > Pos) pair.SetStart(WrapAdd(pair.Start(), Delta));
  }
}

// --- TUVOStringPairList ---

TUVOStringObject* TUVOStringPairList::StringObject(Integer Index) const {
  return EntryObject<TUVOStringObject>(*this, Index);
}

Integer TUVOStringPairList::AddPair(const String& Key, const String& ResName, const String& Value) {
  const Integer index = Add(Key);
  // Put2 creates the object if the entry has none, and PutResName then fills in the same one. If
  // Add answers an existing entry, both its texts are overwritten.
  Put2(index, Value);
  PutResName(index, ResName);
  return index;
}

String TUVOStringPairList::Get2(Integer Index) const {
  const TUVOStringObject* object = StringObject(Index);
  return object ? object->Value() : String();
}

String TUVOStringPairList::GetResName(Integer Index) const {
  const TUVOStringObject* object = StringObject(Index);
  return object ? object->Value2() : String();
}

// An existing object is updated in place, which preserves its ResName; a new one starts with an
// empty ResName.
void TUVOStringPairList::Put2(Integer Index, const String& Value) {
  if (TUVOStringObject* object = StringObject(Index))
    object->SetValue(Value);
  else
    AttachNewAt(*this, Index, std::make_unique<TUVOStringObject>(Value, String()));
}

void TUVOStringPairList::PutResName(Integer Index, const String& ResName) {
  if (TUVOStringObject* object = StringObject(Index))
    object->SetValue2(ResName);
  else
    AttachNewAt(*this, Index, std::make_unique<TUVOStringObject>(String(), ResName));
}

// An absent key and a key with an empty value both give empty text.
String TUVOStringPairList::GetV(const String& Key) const {
  const Integer index = IndexOf(Key);
  return index >= 0 ? Get2(index) : String();
}

// Changing a known key keeps its ResName, while a new key gets an empty one.
void TUVOStringPairList::SetV(const String& Key, const String& Value) {
  const Integer index = IndexOf(Key);
  if (index >= 0)
    Put2(index, Value);
  else
    AddPair(Key, String(), Value);
}

Integer TUVOStringPairList::NumberOfResName(const String& ResName) const {
  return CountResName(*this, ResName);
}

// --- TUVOStringWideStringList ---

TUVOWideStringObject* TUVOStringWideStringList::WideStringObject(Integer Index) const {
  return EntryObject<TUVOWideStringObject>(*this, Index);
}

Integer TUVOStringWideStringList::AddPair(const String& Key, const String& Value) {
  const Integer index = Add(Key);
  PutW(index, Value);
  return index;
}

String TUVOStringWideStringList::GetW(Integer Index) const {
  const TUVOWideStringObject* object = WideStringObject(Index);
  return object ? object->Value() : String();
}

void TUVOStringWideStringList::PutW(Integer Index, const String& Value) {
  if (TUVOWideStringObject* object = WideStringObject(Index))
    object->SetValue(Value);
  else
    AttachNewAt(*this, Index, std::make_unique<TUVOWideStringObject>(Value));
}

String TUVOStringWideStringList::GetV(const String& Key) const {
  const Integer index = IndexOf(Key);
  return index >= 0 ? GetW(index) : String();
}

void TUVOStringWideStringList::SetV(const String& Key, const String& Value) {
  const Integer index = IndexOf(Key);
  if (index >= 0)
    PutW(index, Value);
  else
    AddPair(Key, Value);
}

// --- TUVOWideStringList ---

TUVOWideStringObject& TUVOWideStringList::Entry(Integer Index) const {
  // The unchecked cast relies on FStrings holding nothing but TUVOWideStringObject entries, which
  // is what Add puts there.
  return *static_cast<TUVOWideStringObject*>(FStrings.Items(Index));
}

Integer TUVOWideStringList::Add(const String& S) {
  auto entry = std::make_unique<TUVOWideStringObject>(S);
  const Integer index = FStrings.Add(entry.get());
  // Released only once FStrings has the pointer; if its Add raises, entry still frees the object.
  static_cast<void>(entry.release());
  return index;
}

void TUVOWideStringList::Clear() {
  FStrings.Clear();
}

String TUVOWideStringList::Get(Integer Index) {
  return Entry(Index).Value();
}

Integer TUVOWideStringList::GetCount() {
  return Count();
}

void TUVOWideStringList::Put(Integer Index, const String& S) {
  Entry(Index).SetValue(S);
}

void TUVOWideStringList::TrimList() {
  Integer i = 0;
  while (i < Count()) {
    // After a deletion the next entry slides into position i, so i must not advance: in "a", " ",
    // "", "b" position 1 is deleted twice before "b" is kept there. Kept texts are not trimmed
    // themselves.
    if (Trim(Entry(i).Value()).empty())
      FStrings.Delete(i);
    else
      ++i;
  }
}

// --- TUVOStringQue ---

TUVOStringQue::TUVOStringQue() {
  FStringQue.SetDuplicates(dupIgnore);
}

void TUVOStringQue::Push(const String& S) {
  FStringQue.Add(S);
}

String TUVOStringQue::Pop() {
  // An empty queue and a queued empty string give the same answer; IsEmpty tells them apart.
  if (FStringQue.Count() == 0) return String();
  String result = FStringQue.Strings(0);
  FStringQue.Delete(0);
  return result;
}

bool TUVOStringQue::IsEmpty() const {
  return FStringQue.Count() == 0;
}

void TUVOStringQue::Clear() {
  FStringQue.Clear();
}

bool TUVOStringQue::AllowDuplicates() const {
  return FStringQue.Duplicates() == dupAccept;
}

void TUVOStringQue::SetAllowDuplicates(bool Value) {
  // With dupIgnore, a duplicate the list detects is skipped without an error.
  FStringQue.SetDuplicates(Value ? dupAccept : dupIgnore);
}

}  // namespace uvobase
