// The previous notes as the merge reaches them: the group of items of one
// object read from notes indexed on disk a run of groups at a time, the
// window of the group at hand with its indexes by path and by element, the
// groups found by key, and which items of the window are taken.
#include <algorithm>
#include <utility>

#include "platform/rtl/exceptions.h"
#include "platform/rtl/format.h"
#include "platform/rtl/sysutils.h"
#include "translation/forms/uvomfmmgr.h"
#include "translation/forms/uvomfmupdater.h"
#include "translation/model/uvonotes_file.h"

namespace mfm160 {

using namespace uvobase;

ComPtr<IUVONotesItem> TMFMUpdater::PreviousItem(Integer Index) const {
  return FXlatStrings ? FXlatStrings->GetI(Index) : FRunItems->GetI(Index - FRunFirst);
}

void TMFMUpdater::ReadGroupItems(std::size_t TagIndex) {
  // A run of some 256 kB of units (about six hundred items): what it holds
  // stays small beside the form, and reading it costs little beside its
  // items (smaller runs cost more in opening and setting up than in
  // reading).
  constexpr Int64 kRunBytes = Int64(1) << 18;
  if (FXlatStrings) return;
  const TTag& tag = FTagList[TagIndex];
  const Integer held = FRunItems ? FRunItems->GetCount() : 0;
  if (tag.ReadFirst >= FRunFirst && tag.Last < FRunFirst + held) return;
  // Met in order, the groups ahead are read with it; met in reverse order,
  // the groups before it; a group met elsewhere is read alone.
  std::size_t begin = TagIndex;
  std::size_t end = TagIndex + 1;
  if (TagIndex == FRunTagEnd)
    while (end < FTagList.size() && FTagList[end].End - tag.Start <= kRunBytes) ++end;
  else if (TagIndex + 1 == FRunTagBegin)
    while (begin > 0 && tag.End - FTagList[begin - 1].Start <= kRunBytes) --begin;
  const TTag& first = FTagList[begin];
  const TTag& last = FTagList[end - 1];
  FRunItems = nullptr;
  try {
    auto* notes = dynamic_cast<TUVOCustomNotesFile*>(FIndexedNotes.get());
    FRunItems = notes->ReadUnitsAt(first.Start, last.End);
    // Notes changed on disk since they were indexed.
    if (FRunItems->GetCount() != last.Last - first.ReadFirst + 1)
      throw Exception(Format(SNotesFileProblem, {FCurrNotesName}));
  } catch (...) {
    FPreviousFailure = std::current_exception();
    throw;
  }
  FRunFirst = first.ReadFirst;
  FRunTagBegin = begin;
  FRunTagEnd = end;
}

void TMFMUpdater::OpenGroup(Integer TagIndex) {
  if (FWinTag == TagIndex) return;
  ReadGroupItems(static_cast<std::size_t>(TagIndex));
  const TTag& tag = FTagList[static_cast<std::size_t>(TagIndex)];
  FWinTag = TagIndex;
  FWinFirst = tag.First;
  const auto count = static_cast<std::size_t>(tag.Last - tag.First + 1);
  FWinItems.clear();
  FPrevFields.clear();
  FPrevIdCopies.clear();
  FIdIndex.clear();
  FElementIndex.clear();
  FWinItems.reserve(count);
  FPrevFields.resize(count);
  FNextFree.resize(count + 1);
  for (std::size_t k = 0; k < count; ++k) {
    FWinItems.push_back(PreviousItem(tag.First + static_cast<Integer>(k)));
    FNextFree[k] = static_cast<Integer>(k);
    FPrevFields[k] = TUVONotesItemBase::Of(*FWinItems.back());
    if (FPrevFields[k]) continue;
    FPrevIdCopies.resize(count);
    FPrevIdCopies[k] = FWinItems.back()->GetID();
  }
  FNextFree[count] = static_cast<Integer>(count);
  FIdIndex.reserve(count);
  for (Integer i = tag.First; i <= tag.Last; ++i) {
    const StringView id = PrevID(i);
    const std::size_t pathLength = GetFullObjectName(String(id)).size();
    for (auto close = id.find(u']', pathLength); close != StringView::npos; close = id.find(u']', close + 1))
      FElementIndex.push_back({i, static_cast<std::uint32_t>(close + 1)});
    FIdIndex.push_back({i, static_cast<std::uint32_t>(id.size())});
  }
  SortIndex(FIdIndex);
  SortIndex(FElementIndex);
}

void TMFMUpdater::CloseGroup() {
  FWinTag = -1;
  FWinItems.clear();
  FPrevFields.clear();
  FPrevIdCopies.clear();
  FIdIndex.clear();
  FElementIndex.clear();
  FNextFree.clear();
}

StringView TMFMUpdater::PrevID(Integer Index) const {
  const auto k = static_cast<std::size_t>(Index - FWinFirst);
  const auto* fields = FPrevFields[k];
  return fields ? fields->ID() : StringView(FPrevIdCopies[k]);
}

void TMFMUpdater::SortIndex(std::vector<TPrevKey>& Index) const {
  std::sort(Index.begin(), Index.end(), [this](const TPrevKey& A, const TPrevKey& B) {
    const Integer order = CompareText(KeyOf(A), KeyOf(B));
    return order != 0 ? order < 0 : A.Item < B.Item;
  });
}

std::pair<const TMFMUpdater::TPrevKey*, const TMFMUpdater::TPrevKey*> TMFMUpdater::KeyRange(
    const std::vector<TPrevKey>& Index, StringView Key) const {
  struct TByKey {
    const TMFMUpdater& Updater;
    bool operator()(const TPrevKey& Entry, StringView K) const { return CompareText(Updater.KeyOf(Entry), K) < 0; }
    bool operator()(StringView K, const TPrevKey& Entry) const { return CompareText(K, Updater.KeyOf(Entry)) < 0; }
  };
  const auto [begin, end] = std::equal_range(Index.data(), Index.data() + Index.size(), Key, TByKey{*this});
  return {begin, end};
}

Integer TMFMUpdater::FindNotTaken(StringView Key, Integer S, Integer E) const {
  const auto [begin, end] = KeyRange(FIdIndex, Key);
  for (auto at = std::lower_bound(begin, end, S, [](const TPrevKey&K, Integer I) { return K.Item < I; });
       at != end && at->Item <= E; ++at)
    if (FNextFree[static_cast<std::size_t>(at->Item - FWinFirst)] == at->Item - FWinFirst) return at->Item;
  return -1;
}

std::pair<const Integer*, const Integer*> TMFMUpdater::TagsOf(const String& Key) const {
  struct TByKey {
    const std::vector<TTag>& Tags;
    bool operator()(Integer Tag, const String& K) const { return Tags[static_cast<std::size_t>(Tag)].Key < K; }
    bool operator()(const String& K, Integer Tag) const { return K < Tags[static_cast<std::size_t>(Tag)].Key; }
  };
  const auto [begin, end] =
      std::equal_range(FTagIndex.data(), FTagIndex.data() + FTagIndex.size(), Key, TByKey{FTagList});
  return {begin, end};
}

Integer TMFMUpdater::NextNotTaken(Integer Index) {
  // The taken items of the window form chains to the next item not taken,
  // shortened as they are walked.
  Integer at = Index - FWinFirst;
  Integer root = at;
  while (FNextFree[static_cast<std::size_t>(root)] != root) root = FNextFree[static_cast<std::size_t>(root)];
  while (at != root) at = std::exchange(FNextFree[static_cast<std::size_t>(at)], root);
  return root + FWinFirst;
}

void TMFMUpdater::Take(Integer Index) {
  FNextFree[static_cast<std::size_t>(Index - FWinFirst)] = Index - FWinFirst + 1;
}

ComPtr<IUVONotesItem> TMFMUpdater::CopyOfPrevious(Integer Index) {
  return CopyOf(FWinItems[static_cast<std::size_t>(Index - FWinFirst)]);
}

}  // namespace mfm160
