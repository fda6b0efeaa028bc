// The lookup3 hash of project keys, the entry indexes that keep adding
// entries to a project's lists logarithmic, and the list whose re-adds take
// constant time.
#include "platform/rtl/sysutils.h"
#include "translation/ide/uvoopts.h"

namespace uvohost {

namespace {

constexpr Cardinal Rot(Cardinal X, int K) {
  // K has to lie between 1 and 31, because a shift by the full 32 bits is undefined.
  return (X << K) | (X >> (32 - K));
}

void Mix(Cardinal& A, Cardinal& B, Cardinal& C) {
  // Each line uses what the previous one changed, so reordering the steps changes every hash
  // longer than twelve bytes.
  A -= C, A ^= Rot(C, 4), C += B;
  B -= A, B ^= Rot(A, 6), A += C;
  C -= B, C ^= Rot(B, 8), B += A;
  A -= C, A ^= Rot(C, 16), C += B;
  B -= A, B ^= Rot(A, 19), A += C;
  C -= B, C ^= Rot(B, 4), B += A;
}

void Final(Cardinal& A, Cardinal& B, Cardinal& C) {
  C ^= B, C -= Rot(B, 14);
  A ^= C, A -= Rot(C, 11);
  B ^= A, B -= Rot(A, 25);
  C ^= B, C -= Rot(B, 16);
  A ^= C, A -= Rot(C, 4);
  B ^= A, B -= Rot(A, 14);
  C ^= B, C -= Rot(B, 24);
}

Cardinal Word32(const Byte* K, std::size_t Count) {
  Cardinal value = 0;
  // Bytes are put together lowest first, so the result does not depend on the machine's byte order
  // or on alignment: 41 00 42 00 gives 0x00420041. Count may be at most 4.
  for (std::size_t i = 0; i < Count; ++i) value |= static_cast<Cardinal>(K[i]) << (8 * i);
  return value;
}

String KeyOf(const String& Name) {
  return AnsiUpperCase(Name);
}

}  // namespace

Cardinal HashLittle(const void* Key, std::size_t Length, Cardinal InitVal) {
  Cardinal a = 0xdeadbeef + static_cast<Cardinal>(Length) + InitVal;
  Cardinal b = a;
  Cardinal c = a;
  const auto* k = static_cast<const Byte*>(Key);
  // The comparison is strict so that the last 1 to 12 bytes are left for Final. A key of 14 bytes
  // takes one Mix round and leaves 2.
  for (; Length > 12; Length -= 12, k += 12) {
    a += Word32(k, 4);
    b += Word32(k + 4, 4);
    c += Word32(k + 8, 4);
    Mix(a, b, c);
  }
  if (Length == 0) return c;
  a += Word32(k, std::min<std::size_t>(Length, 4));
  // A tail of 7 bytes puts 4 into a and 3 into b; c then gets nothing.
  if (Length > 4) b += Word32(k + 4, std::min<std::size_t>(Length - 4, 4));
  if (Length > 8) c += Word32(k + 8, Length - 8);
  Final(a, b, c);
  return c;
}

bool TUVOEntryIndex::Contains(const String& Key) const {
  return FCounts.contains(KeyOf(Key));
}

void TUVOEntryIndex::Add(const String& Key) {
  ++FCounts[KeyOf(Key)];
}

void TUVOEntryIndex::Remove(const String& Key) {
  const auto it = FCounts.find(KeyOf(Key));
  // A key carried by two entries stays present until both have been removed.
  if (it != FCounts.end() && --it->second == 0) FCounts.erase(it);
}

void TUVOEntryIndex::Rebuild(const std::vector<String>& Keys) {
  FCounts.clear();
  for (const String& key : Keys) Add(key);
  FValid = true;
}

Integer TUVOReAddList::Add(const String& Name) {
  // Deleting comes first because it may close up the list, which changes the place the new name
  // gets.
  Delete(Name);
  FPlaces[KeyOf(Name)].push_back(FItems.size());
  FItems.emplace_back(Name);
  ++FCount;
  FStringsValid = false;
  // The result is the position among the names still there, not the place in FItems. Adding A
  // again to A, B, C returns 2 although the new slot is 3.
  return static_cast<Integer>(FCount) - 1;
}

bool TUVOReAddList::Delete(const String& Name) {
  const auto it = FPlaces.find(KeyOf(Name));
  if (it == FPlaces.end()) return false;
  // Places ascend, so the front one is the first equal name. Assign can leave several places under
  // one key.
  FItems[it->second.front()].reset();
  it->second.erase(it->second.begin());
  if (it->second.empty()) FPlaces.erase(it);
  --FCount;
  FStringsValid = false;
  // Gaps may grow to as many as the names before the list closes up, so
  // each change pays for a constant share of that work.
  if (FItems.size() > 2 * FCount + 64) CloseUp();
  return true;
}

void TUVOReAddList::Clear() {
  FItems.clear();
  FPlaces.clear();
  FCount = 0;
  FStringsValid = false;
}

void TUVOReAddList::Assign(const TStringList& Names) {
  Clear();
  for (Integer i = 0; i < Names.Count(); ++i) {
    // Equal names are all kept here, unlike in Add, so an assigned list comes back unchanged.
    FPlaces[KeyOf(Names.Strings(i))].push_back(FItems.size());
    FItems.emplace_back(Names.Strings(i));
  }
  FCount = FItems.size();
}

const TStringList& TUVOReAddList::Strings() const {
  // The list is rebuilt on the first read after a change, so a reference obtained earlier shows
  // the new contents from then on.
  if (!FStringsValid) {
    FStrings.Clear();
    for (const std::optional<String>& item : FItems)
      if (item) FStrings.Add(*item);
    FStringsValid = true;
  }
  return FStrings;
}

void TUVOReAddList::CloseUp() {
  std::vector<std::optional<String>> items;
  items.reserve(FCount);
  // Closing the gaps moves the names to new places, so the map is filled again. Order and count
  // stay the same, and a valid FStrings remains valid.
  FPlaces.clear();
  for (std::optional<String>& item : FItems) {
    if (!item) continue;
    FPlaces[KeyOf(*item)].push_back(items.size());
    items.push_back(std::move(item));
  }
  FItems = std::move(items);
}

}  // namespace uvohost
