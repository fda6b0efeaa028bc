#include "translation/forms/uvoformvalues.h"

#include <algorithm>

#include "platform/rtl/exceptions.h"

namespace mfm160 {

namespace {

// Units of a block (32 kB): the texts of some hundreds of values, so that a
// reader that lets the values go as it passes them, as a merge does, takes
// and gives back blocks in memory already in use.
constexpr std::size_t kBlockUnits = std::size_t(1) << 14;

std::uint32_t LengthOf(StringView S) {
  if (S.size() > UINT32_MAX) throw EOutOfMemory(u"Out of memory");
  return static_cast<std::uint32_t>(S.size());
}

}  // namespace

Integer TUVOFormValues::Add(StringView Path, StringView Text, TUVOClassName ObjClass, const String& Open,
                            const String& Close) {
  const std::size_t units = Path.size() + Text.size();
  if (FBlocks.empty() || FBlocks.back().Size - FUsed < units) {
    const std::size_t size = std::max(units, kBlockUnits);
    FBlocks.push_back({std::make_unique<Char[]>(size), size, Count()});
    FUsed = 0;
  }
  Char* texts = FBlocks.back().Texts.get() + FUsed;
  std::copy(Path.begin(), Path.end(), texts);
  std::copy(Text.begin(), Text.end(), texts + Path.size());
  FUsed += units;
  if (FCount == static_cast<Integer>(FRecords.size()) * kRecords)
    FRecords.push_back(std::make_unique<TValue[]>(kRecords));
  TValue& value = At(FCount);
  value = TValue{texts, LengthOf(Path), LengthOf(Text), std::move(ObjClass), {}};
  value.Marks.SetOpen(Open);
  value.Marks.SetClose(Close);
  return FCount++;
}

void TUVOFormValues::ReleaseBefore(Integer Index) {
  // A block of records goes once all its values lie before Index.
  const auto recordsDone = static_cast<std::size_t>(std::clamp(Index, 0, FCount)) >> kRecordShift;
  for (; FRecordsReleased < recordsDone; ++FRecordsReleased) FRecords[FRecordsReleased].reset();
  // A block of texts goes once the next one begins at or before Index; the
  // last one stays while values are added to it.
  std::size_t done = 0;
  while (done + 1 < FBlocks.size() && FBlocks[done + 1].FirstValue <= Index) ++done;
  if (done == 0) return;
  // Records still held of values whose texts go are emptied, not left
  // pointing at freed texts.
  const Integer firstRecord = static_cast<Integer>(FRecordsReleased) * kRecords;
  for (Integer v = std::max(FBlocks.front().FirstValue, firstRecord); v < FBlocks[done].FirstValue; ++v)
    At(v) = TValue{nullptr, 0, 0, nullptr, {}};
  FBlocks.erase(FBlocks.begin(), FBlocks.begin() + static_cast<std::ptrdiff_t>(done));
}

void TUVOFormValues::Clear() {
  FRecords = std::vector<std::unique_ptr<TValue[]>>();
  FRecordsReleased = 0;
  FCount = 0;
  FBlocks = std::vector<TBlock>();
  FUsed = 0;
}

}  // namespace mfm160
